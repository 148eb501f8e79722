#include "interfaces/classinterfaceusb.h"

#include <algorithm>

void TInterfaceUSB::CloseUSB()
{
    if (usbOpen_)
        Close_USB_Device(USBHandle);
    usbOpen_ = false;
}

bool TInterfaceUSB::ConnectUSB(const TUSBLine& line)
{
    Status.clear();
    Error = false;
    LogInfo(QStringLiteral("CONNECT PORT: ") + Port);
    // A reconnection of a working port first lets go of its device, which would
    // otherwise refuse to open a second time.
    CloseUSB();
    if (line.ForgetHandle)
        USBHandle = 0;
    USBError = false;

    const std::optional<std::int32_t> index = GetIntPort();
    if (!index || *index < 0) {
        // A port that names no device fails, so the operator sees it.
        LogError(QStringLiteral("USB PORT ERR: no device index in ") + Port);
        Status = QStringLiteral("Invalid port");
        WaitCounter = 0;
        Error = true;
        State = isClosed;
        return false;
    }

    if (GetFTDeviceDescription(Ftdi, *index) != FT_OK || FT_Device_String != QLatin1String(line.Description)) {
        USBError = true;
    } else {
        LogInfo(QStringLiteral("OPEN HANDLE: ") + QString::number(USBHandle));
        FT_STATUS st = FT_Open(Ftdi, *index, &USBHandle);
        if (st != FT_OK) {
            LogError(QStringLiteral("USB OPEN ERR CODE: ") + QString::number(st));
            USBError = true;
        } else {
            usbOpen_ = true;
        }
        // Every step is tried, so the log shows each one that fails.
        st = Reset_USB_Device(USBHandle);
        if (st != FT_OK) {
            LogError(QStringLiteral("USB RESETDEVICE ERR CODE: ") + QString::number(st));
            USBError = true;
        }
        st = FT_SetDataCharacteristics(USBHandle, FT_BITS_8, line.StopBits, FT_PARITY_NONE);
        if (st != FT_OK) {
            LogError(QStringLiteral("USB SETDATA ERR CODE: ") + QString::number(st));
            USBError = true;
        }
        st = FT_SetBaudRate(USBHandle, line.BaudRate);
        if (st != FT_OK) {
            LogError(QStringLiteral("USB SETBAUD ERR CODE: ") + QString::number(st));
            USBError = true;
        }
    }

    if (USBError) {
        // A device opened for a failed connection is let go, so a later one can open it.
        CloseUSB();
        WaitCounter = 0;
        Error = true;
        State = isClosed;
        return false;
    }
    State = line.WorkingState;
    return true;
}

void TInterfaceUSB::ProcessClose()
{
    CloseUSB();
    State = isClosed;
}

void TInterfaceUSB::CloseThroughProcess()
{
    State = mustClose;
    for (int i = 0; i < 4 && State != isClosed; ++i)
        Process();
    if (State != isClosed)
        ProcessClose();
}

void TInterfaceUSB::FailRunning(const QString& text, FT_STATUS status)
{
    LogError(text + QString::number(status));
    Error = true;
    Disconnect();
}

std::optional<std::uint32_t> TInterfaceUSB::ReadWaiting(const QString& statusErrorText, const QString& readErrorText)
{
    std::uint32_t rx = 0, tx = 0, events = 0;
    FT_STATUS st = FT_GetStatus(USBHandle, &rx, &tx, &events);
    if (st != FT_OK) {
        FailRunning(statusErrorText, st);
        return std::nullopt;
    }
    const std::uint32_t n = std::min(rx, MAX_READ);
    if (n == 0)
        return 0u;
    std::uint32_t got = 0;
    st = FT_Read(USBHandle, USBIN_BUFFER.data(), n, &got);
    if (st != FT_OK) {
        FailRunning(readErrorText, st);
        return std::nullopt;
    }
    // Only bytes that really arrived count; an older byte left in the buffer does not.
    return std::min(got, n);
}
