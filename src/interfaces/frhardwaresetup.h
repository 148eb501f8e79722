#pragma once
// The hardware setup: the operator edits the list of configured interface ports in
// place, detects the maker's USB and IP interfaces, adds network ports by hand and
// pings a USB output interface. It runs while the interface pump is held and every
// driver disconnected; the ports are connected again when it closes.

#include <QDialog>

#include <functional>
#include <memory>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class TInterfaceInfo;
class TInterfacesInfo;
class TInterfacePumpHolder;
class THardwareDiscovery;

class TfrmHardwareSetup : public QDialog {
    Q_OBJECT
public:
    // The highest start channel the edit offers.
    static constexpr int MAX_START_CHANNEL = 2048;

    explicit TfrmHardwareSetup(TInterfacesInfo& Interfaces, QWidget* parent = nullptr);
    ~TfrmHardwareSetup() override;

    // Shows the dialog modally.
    void Setup();
    // The port of the selected row, nullptr without a selection.
    TInterfaceInfo* GetSelected() const;
    // One row per port in list order; the start-channel edit and Input wait for a selection.
    void RefreshList();
    // Takes the discovery answers still waiting on the dialog's socket; the socket
    // hands them over by itself as they arrive.
    void UDPOnReceive();

    QLabel* lbWait;
    QLabel* lbConfiguredInterfaces;
    QLabel* lbStartChannel;
    QSpinBox* edChannel;
    QFrame* shape;
    QLabel* lbInterfacesText;
    QPushButton* btOk;
    QPushButton* btAuto;
    QPushButton* btRemove;
    QPushButton* btAdd;
    QPushButton* btRemoveAll;
    QTreeWidget* lstInterfaces;
    QPushButton* btPing;
    QPushButton* btInput;
    QPushButton* bt5121024;
    QMenu* mnuAdd;
    QAction* mnuKorvaneIP;
    QAction* mnuArtNetServer;
    QAction* mnuArtNetNode;
    // The socket on port 33455, open from creation to closing.
    std::unique_ptr<THardwareDiscovery> UDPServer;

public slots:
    void btAutoClick();
    void btOkClick();
    void btAddClick();
    void btRemoveClick();
    void btRemoveAllClick();
    void btPingClick();
    void btInputClick();
    void bt5121024Click();
    void edChannelChange(int Value);
    void lstInterfacesSelectItem();
    void mnuKorvaneIPClick();
    void mnuArtNetServerClick();
    void mnuArtNetNodeClick();
    void done(int result) override;
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillRow(int index);
    void closeSocket();

    TInterfacesInfo& interfaces_;
};

// The interfaces button of the main window. Opens the hardware setup as soon as the
// pump is idle, with the pump held and every driver disconnected, and has the ports
// connected again when it closes. While the pump is busy the opening is tried again
// from the event loop through Later (a 1 ms single-shot timer on Owner unless given),
// at most Attempts times, so the user-interface thread never sleeps waiting for the
// pump it runs itself. True when the setup ran in this call.
bool OpenHardwareSetup(QWidget* Owner, TInterfacesInfo& Interfaces, TInterfacePumpHolder& Holder,
                       std::function<void(std::function<void()>)> Later = {}, int Attempts = 2000);
