/*
 * Adds the stand-alone device's programming exchange to the output driver: SAIsInProgramMode
 * answers the device's offer byte and waits for its confirmation, SASendPage sends each page as
 * start, address and data commands, and SAExitProgramMode ends the exchange and resumes frames if
 * the device is still open. Each command is a write followed by one reply byte that must be the
 * acknowledge byte. readPending empties the receive buffer between steps without failing the
 * connection.
 */
#include "interfaces/classinterfaceusbsa.h"

#include <chrono>
#include <thread>

namespace {
constexpr std::uint8_t kInProgramModeOffer = 0xC7;
constexpr std::uint8_t kEnterProgramMode = 0x82;
constexpr std::uint8_t kProgramModeConfirmed = 0x42;
constexpr std::uint8_t kPageStart = 0x3C;
constexpr std::uint8_t kAck = 0x3C;
constexpr std::uint8_t kPartEnd = 0x50;
constexpr std::uint8_t kExitProgramMode = 0x3D;
constexpr int kProgramModeWaitMs = 20;
} // namespace

// Sleeps for real by default; SetSleeper replaces this and ignores an empty function.
TInterfaceUSBSA::TInterfaceUSBSA(const QString& Port, TFtdiBackendPtr Ftdi)
    : TInterfaceUSBClassic(Port, std::move(Ftdi)), sleep_([](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); })
{
}

void TInterfaceUSBSA::SetSleeper(std::function<void(int)> sleeper)
{
    if (sleeper)
        sleep_ = std::move(sleeper);
}

void TInterfaceUSBSA::Connect()
{
    RefreshRate = 0;
    USBError = false;
    ConnectUSB({"Korvane SA USB interface", FT_STOP_BITS_2, 115200, isWriting, false});
}

void TInterfaceUSBSA::ReplyStatus(std::uint8_t last)
{
    if (last == 0xE0)
        Status = QStringLiteral("Communication error");
    else if (last == 0xC8)
        Status = QStringLiteral("Stand Alone mode");
    else if (!Status.isEmpty())
        Status.clear();
}

std::uint32_t TInterfaceUSBSA::readPending()
{
    std::uint32_t rx = 0, tx = 0, events = 0;
    if (FT_GetStatus(USBHandle, &rx, &tx, &events) != FT_OK || rx == 0)
        return 0;
    // Unlike ReadWaiting, a failed status or read returns 0 and leaves the connection up, and up
    // to the whole buffer may be read.
    const std::uint32_t n = std::min<std::uint32_t>(rx, USBIN_BUFFER_SIZE);
    std::uint32_t got = 0;
    if (FT_Read(USBHandle, USBIN_BUFFER.data(), n, &got) != FT_OK)
        return 0;
    return std::min(got, n);
}

bool TInterfaceUSBSA::write(const std::uint8_t* data, std::uint32_t n)
{
    std::uint32_t written = 0;
    return FT_Write(USBHandle, data, n, &written) == FT_OK;
}

int TInterfaceUSBSA::readReply()
{
    std::uint8_t b = 0;
    std::uint32_t got = 0;
    // The layer bounds the wait; a reply that does not come counts as a wrong one.
    if (FT_Read(USBHandle, &b, 1, &got) != FT_OK || got != 1)
        return -1;
    return b;
}

bool TInterfaceUSBSA::command(const std::uint8_t* data, std::uint32_t n)
{
    return write(data, n) && readReply() == kAck;
}

bool TInterfaceUSBSA::SAIsInProgramMode()
{
    std::uint32_t got = readPending();
    // Only the last byte waiting counts, so an offer followed by any other byte is no offer.
    if (got == 0 || USBIN_BUFFER[got - 1] != kInProgramModeOffer)
        return false;
    if (!write(&kEnterProgramMode, 1))
        return false;
    sleep_(kProgramModeWaitMs);
    got = readPending();
    return got > 0 && USBIN_BUFFER[got - 1] == kProgramModeConfirmed;
}

bool TInterfaceUSBSA::SASendPage(std::uint16_t Adr, const std::uint8_t* Data)
{
    // Bytes left from before (offers, late answers) must not pass for this page's replies.
    readPending();
    if (!command(&kPageStart, 1))
        return false;
    // The address goes high byte first, then the part end: Adr 0x1234 sends 12 34 50.
    const std::uint8_t address[3] = {static_cast<std::uint8_t>(Adr >> 8), static_cast<std::uint8_t>(Adr & 0xFF),
                                     kPartEnd};
    if (!command(address, 3))
        return false;
    // The page is staged in the frame buffer, so PAGE_SIZE + 1 must fit its 1025 bytes.
    std::uint8_t* page = USBOUT_BUFFER.data();
    std::copy_n(Data, PAGE_SIZE, page);
    page[PAGE_SIZE] = kPartEnd;
    return command(page, PAGE_SIZE + 1);
}

bool TInterfaceUSBSA::SAExitProgramMode()
{
    readPending();
    const bool ok = command(&kExitProgramMode, 1);
    // Frames go out again, unless the device was lost meanwhile.
    if (usbOpen_)
        State = isWriting;
    return ok;
}
