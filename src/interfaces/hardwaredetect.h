#pragma once
// What the hardware setup, the add-interface dialog and the interface status window
// compute, without a window: the discovery of the maker's IP interfaces, the USB
// detection, the ping of a USB output interface, the address check, the rows of the
// port list and of the status window, and the holding of the interface pump.

#include "interfaces/udpsocket.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TInterfaceInfo;
class TInterfacesInfo;

// ---- Discovery of the IP interfaces ----------------------------------------------
constexpr std::uint16_t DISCOVERY_PORT = 33455;
constexpr int DISCOVERY_REQUEST_SIZE = 513;

// "p" followed by 512 zero bytes.
QByteArray DiscoveryRequest();
// Exactly "E3" CR LF.
bool IsDiscoveryAnswer(const QByteArray& Data);

// The socket of the hardware setup on port 33455, made by the list's socket factory:
// sends the discovery request and adds an IP port for each interface that answers. An address already listed as an
// IP port is not added again, however often it answers.
class THardwareDiscovery {
public:
    explicit THardwareDiscovery(TInterfacesInfo& Interfaces);
    ~THardwareDiscovery();
    THardwareDiscovery(const THardwareDiscovery&) = delete;
    THardwareDiscovery& operator=(const THardwareDiscovery&) = delete;

    // Binds port 33455 on every local IPv4 address; false when that failed or the
    // list has no network (the discovery then sends and receives nothing).
    bool Open();
    bool IsOpen() const;
    // The request to the broadcast address, port 33455; false when it did not go out.
    bool SendRequest();
    // Takes every waiting datagram and adds the answering interfaces; returns how
    // many ports were added. Runs by itself when datagrams arrive.
    int TakeAnswers();
    // Answers that arrive afterwards are not read.
    void Close();

    // Called with the list index of each port an answer added.
    std::function<void(int Index)> OnAdded;

private:
    TInterfacesInfo& interfaces_;
    std::unique_ptr<TUdpSocket> socket_;
};

// Adds one port per FTDI device (of the list's backend) whose description is a type
// name of the maker's USB interfaces, with the device's listing index; an input
// interface becomes the input port. A device whose description cannot be read is skipped.
void DetectUSBInterfaces(TInterfacesInfo& Interfaces);

// The automatic detection: every USB, serial and IP port leaves the list (Art-Net
// ports stay), the discovery request goes out when Discovery is given, and the USB
// interfaces present are added.
void AutoDetectInterfaces(TInterfacesInfo& Interfaces, THardwareDiscovery* Discovery);

// ---- Ping ------------------------------------------------------------------------
constexpr int PING_FRAME_SIZE = 515;
constexpr std::uint32_t PING_BAUD_RATE = 115200;

// The output interface's frame with every channel at 0: 6A B2, 512 x 00, A6.
QByteArray PingFrame();
// Sends the ping frame twice to the USB output interface of Port (type 0 only; any
// other port, or a port text without a device index, does nothing). The device is
// opened, reset, set to 115200 baud, 8 data bits, 1 stop bit, no parity, written and
// closed, through the port's FTDI backend. Failures are not reported; true when both
// frames were handed over.
bool PingInterface(const TInterfaceInfo& Port);

// ---- Address check ---------------------------------------------------------------
// The canonical text of Address when it is exactly four dot-separated decimal
// numbers 0..255 of one to three digits ("010" reads as 10); nullopt otherwise.
std::optional<QString> CheckIPAddress(const QString& Address);

// ---- Rows --------------------------------------------------------------------------
// The hardware setup's seven columns of a port: port text, type name, channel count,
// start, end, "IN" for the input port, Art-Net universe.
QStringList HardwareSetupRow(const TInterfaceInfo& Port);

// One row of the interface status window.
struct TInterfaceStatusRow {
    bool Error = false;
    QString TypeText;   // type name "-" port text, at most 255 characters
    QString StatusText; // the driver's status, "ERROR" without a driver
};
TInterfaceStatusRow InterfaceStatusRow(const TInterfaceInfo& Port);
// Connects again every port that reports an error; the others are left alone.
// Returns how many ports were connected.
int ReconnectFailedInterfaces(TInterfacesInfo& Interfaces);

// ---- Holding the pump ----------------------------------------------------------------
// What the hardware setup needs of the window that runs the interface pump. The
// pump runs on the user-interface thread; a run is under way only when a driver let
// window events through, so the setup never waits for it on that thread: it tries
// again later, from the event loop.
class TInterfacePumpHolder {
public:
    virtual ~TInterfacePumpHolder() = default;
    // True while a pump run (or anything else holding the pump) is under way.
    virtual bool PumpBusy() const = 0;
    // Keeps the pump idle and disconnects (destroys) every driver, so the list can
    // be edited without freeing a driver the pump still uses.
    virtual void HoldPump() = 0;
    // Connects every port again and lets the pump run.
    virtual void ReleasePump() = 0;
};

// Runs Work with the pump held and releases it afterwards, also when Work throws
// (the error then goes to PErr). Does nothing and returns false while the pump is busy.
bool RunWithPumpHeld(TInterfacePumpHolder& Holder, const std::function<void()>& Work);
