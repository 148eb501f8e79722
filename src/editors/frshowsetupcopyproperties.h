#pragma once
// The copy-properties dialog: gives other fixtures of the show the selected
// fixture's definition; each keeps its name, start channel and panel place.

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;
class TShow;

class TfrmShowSetUpCopyProperties : public QDialog {
    Q_OBJECT
public:
    explicit TfrmShowSetUpCopyProperties(QWidget* parent = nullptr);

    // The dialog on the fixture named Name: lists every other fixture, those of the
    // same manufacturer and model checked; on OK the checked ones take its definition
    // (and the show is marked modified). Returns at once, showing nothing, when no
    // fixture bears the name.
    void CopyProperties(TShow& Show, const QString& Name);
    // The first half, without showing the window: false when no fixture bears the name.
    bool Load(TShow& Show, const QString& Name);
    // What OK does; the number of fixtures changed.
    int Apply();
    // The names checked, in list order.
    QStringList CheckedNames() const;

    QLabel* lbCopyProperties;
    QListWidget* lst;
    QPushButton* btOK;
    QPushButton* btCancel;

    void lstClick();

private:
    TShow* show_ = nullptr;
    QString source_;
};
