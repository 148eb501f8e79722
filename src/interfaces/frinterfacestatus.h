#pragma once
// The interface status window: every configured port with its type, port text,
// driver status and a green or red lamp, refreshed every 500 ms, and a button that
// connects the failed ports again. The interface pump keeps running meanwhile.

#include <QColor>
#include <QDialog>
#include <QFrame>
#include <QWidget>

#include <vector>

class QLabel;
class QPushButton;
class QTimer;
class TInterfacesInfo;

// The round lamp of one port.
class TStatusLamp : public QWidget {
    Q_OBJECT
public:
    explicit TStatusLamp(QWidget* parent = nullptr);
    QColor Color() const { return color_; }
    void SetColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_;
};

// One port's row: a 480 by 25 panel.
class TInterfaceInfoCtrl : public QFrame {
    Q_OBJECT
public:
    explicit TInterfaceInfoCtrl(QWidget* AOwner = nullptr);

    // Recolours the lamp when Value differs from the shown one: red for an error,
    // lime green otherwise.
    void SetError(bool Value);

    bool FError = false;
    QLabel* LabelIntType;
    QLabel* LabelIntStatus;
    TStatusLamp* ShapeStatus;
};

class TfrmInterfaceStatus : public QDialog {
    Q_OBJECT
public:
    static constexpr int REFRESH_MS = 500;

    explicit TfrmInterfaceStatus(QWidget* parent = nullptr);

    // Builds one row per port of Interfaces (the ports there are now) and shows the
    // window modally. The list is not owned.
    void ShowInterfacesStatus(TInterfacesInfo* Interfaces);
    void ShowInterfacesStatus(TInterfacesInfo& Interfaces) { ShowInterfacesStatus(&Interfaces); }

    QPushButton* btClose;
    QPushButton* btReconnect;
    QTimer* tmrStatus;
    TInterfacesInfo* InterfacesInfo = nullptr;
    std::vector<TInterfaceInfoCtrl*> InterfaceInfoCtrls;

public slots:
    void RefreshStatus();
    void tmrStatusTimer();
    void btReconnectClick();
    void reject() override;

private:
    void placeButtons(int height);
};
