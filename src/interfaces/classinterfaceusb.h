#pragma once
// What the drivers of the maker's USB interfaces share: the device handle, the
// receive buffer, the connection through the FTDI layer and the close.

#include "interfaces/classinterfacebase.h"

#include <optional>
#include "interfaces/d2xx.h"

#include <cstdint>
#include <vector>

class TInterfaceUSB : public TInterfaceBase {
public:
    static constexpr std::uint32_t USBIN_BUFFER_SIZE = 65536;
    // Process reads at most this many reply bytes in one tick.
    static constexpr std::uint32_t MAX_READ = 65534;

    // A driver destroyed without a disconnection still lets go of its device.
    ~TInterfaceUSB() override { CloseUSB(); }

    QString GetFileName() const override { return QStringLiteral("LOG_") + Port; }

    // Closes the device; a failure of the close is of no interest.
    void CloseUSB();

    std::vector<std::uint8_t> USBIN_BUFFER = std::vector<std::uint8_t>(USBIN_BUFFER_SIZE);
    FT_HANDLE USBHandle = 0;
    bool USBError = false;
    std::int32_t RefreshRate = 0;
    // The FTDI backend the driver opens its device through.
    const TFtdiBackendPtr Ftdi;

protected:
    TInterfaceUSB(const QString& Port, TFtdiBackendPtr Ftdi) : TInterfaceBase(Port), Ftdi(std::move(Ftdi)) {}

    struct TUSBLine {
        const char* Description; // the type name the device must report
        std::uint8_t StopBits;
        std::uint32_t BaudRate;
        TInterfaceState WorkingState;
        bool ForgetHandle; // the log shows 0 rather than the previous connection's handle
    };
    // The connection all USB drivers make; true when the device is open and set up.
    bool ConnectUSB(const TUSBLine& line);
    // mustClose: close the device, then isClosed.
    void ProcessClose();
    // Runs Process until the close has happened (one call does it).
    void CloseThroughProcess();
    // Logs a failed call of the running connection and disconnects the driver.
    void FailRunning(const QString& text, FT_STATUS status);
    // Reads the bytes waiting on the device (at most MAX_READ) into USBIN_BUFFER and
    // returns how many arrived; a failed status or read fails the connection with the
    // given log text and returns nullopt.
    std::optional<std::uint32_t> ReadWaiting(const QString& statusErrorText, const QString& readErrorText);

    bool usbOpen_ = false;
};
