/*
 * Sends the output frame on every pump: Connect opens the device at 115200 baud with two stop bits
 * in the writing state, and Process builds and writes a 515-byte frame. The last reply byte of the
 * tick sets Status, and a failed write, status or read disconnects the driver.
 */
#include "interfaces/classinterfaceusbclassic.h"

#include "show/classchannelpatches.h"

void TInterfaceUSBClassic::Connect()
{
    RefreshRate = 0;
    ConnectUSB({"Korvane USB interface", FT_STOP_BITS_2, 115200, isWriting, true});
}

void TInterfaceUSBClassic::Disconnect()
{
    TInterfaceUSB::Disconnect();
    Status.clear();
    if (State != isClosed)
        CloseThroughProcess();
}

void TInterfaceUSBClassic::Process()
{
    switch (State) {
    case isWriting:
        ProcessWriting();
        break;
    case isReading:
        State = isWriting;
        break;
    case mustClose:
        ProcessClose();
        break;
    case isClosed:
    case isProgramming:
        break;
    }
}

void TInterfaceUSBClassic::ProcessWriting()
{
    USBOUT_BUFFER[0] = 0x6A;
    USBOUT_BUFFER[1] = 0xB2;
    PatchChannelWindow(StartChannel, &USBOUT_BUFFER[2], 512);
    USBOUT_BUFFER[514] = 0xA6;

    std::uint32_t written = 0;
    // Only the first FRAME_SIZE bytes of the 1025-byte buffer go out: 2 header bytes, 512 channels
    // and 1 trailer.
    FT_STATUS st = FT_Write(USBHandle, USBOUT_BUFFER.data(), FRAME_SIZE, &written);
    if (st != FT_OK) {
        FailRunning(QStringLiteral("USB WRITE ERR CODE: "), st);
        return;
    }
    const std::optional<std::uint32_t> got =
        ReadWaiting(QStringLiteral("USB GET STATUS ERR CODE: "), QStringLiteral("USB READ ERR CODE: "));
    if (got && *got > 0)
        ReplyStatus(USBIN_BUFFER[*got - 1]);
}

void TInterfaceUSBClassic::ReplyStatus(std::uint8_t last)
{
    if (last == 0xE0)
        Status = QStringLiteral("Communication error");
    else
        Status.clear();
}
