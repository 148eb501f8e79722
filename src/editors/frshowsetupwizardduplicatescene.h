#pragma once
// The duplicate scenes wizard: copies a fixture's channel data in every scene (the
// scene library's too), channel group and state onto other fixtures of its model.

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;
class TShow;
class TTamorinProgram;

class TfrmShowSetUpWizardDuplicateScene : public QDialog {
    Q_OBJECT
public:
    explicit TfrmShowSetUpWizardDuplicateScene(QWidget* parent = nullptr);

    // The wizard on the fixture named Name of the show; SceneLibrary is the main
    // window's library program (none allowed). Lists the other fixtures of the same
    // manufacturer and model, all checked. Returns at once, showing nothing, when no
    // fixture bears the name. On OK the channels are copied and the counts shown with PMsg.
    void DuplicateScene(TShow& Show, TTamorinProgram* SceneLibrary, const QString& Name);
    // The first half, without showing the window: false when no fixture bears the name.
    bool Load(TShow& Show, TTamorinProgram* SceneLibrary, const QString& Name);
    // What OK does.
    void Apply();
    QStringList CheckedNames() const;

    QLabel* lbCopyScenes;
    QListWidget* lst;
    QPushButton* btOK;
    QPushButton* btCancel;

    void lstClick();

private:
    TShow* show_ = nullptr;
    TTamorinProgram* library_ = nullptr;
    QString source_;
};
