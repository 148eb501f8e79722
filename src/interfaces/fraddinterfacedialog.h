#pragma once
// The dialog that asks for the settings of a network port before the hardware setup
// adds it: the IPv4 address of the maker's IP interface, or the universe of an
// Art-Net server or node.

#include <QDialog>
#include <QString>

#include <cstdint>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TfrmAddInterfaceDialog : public QDialog {
    Q_OBJECT
public:
    // The address the address edit starts with, on a private network.
    static constexpr char DEFAULT_IP_ADDRESS[] = "192.168.0.100";

    explicit TfrmAddInterfaceDialog(QWidget* parent = nullptr);

    // Each shows the dialog modally and returns true when the user confirmed with OK.
    // The address: OK is offered only for four dot-separated numbers 0..255, and
    // IPAddress gets the address in its plain form ("010.0.0.1" gives "10.0.0.1").
    bool ExecuteIP();
    // The universe 0..15; IPAddress is "0.0.0.0".
    bool ExecuteArtNetServer();
    bool ExecuteArtNetNode();
    // A serial port "COM0".."COM15"; SerialPort is its position in the list.
    bool ExecuteSerial();

    QLabel* lbIP;
    QLineEdit* edIP;
    QLabel* lbSerial;
    QComboBox* cbComPort;
    QLabel* lbUniverse;
    QComboBox* cbUniverse;
    QPushButton* btOK;
    QPushButton* btCancel;

    std::int32_t SerialPort = 0;
    QString IPAddress;
    std::int32_t Universe = 0;

public slots:
    void edIPChange();
    void done(int result) override;
    void reject() override;

private:
    bool executeArtNet();
    bool run();
};
