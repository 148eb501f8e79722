/*
 * Reads DMX from the input device: Connect resets the parser and opens the device at 250000 baud
 * with one stop bit in the reading state. Each Process call then measures the frame rate, reads
 * the waiting bytes and feeds them to the parser. Every completed frame goes through frameDone,
 * which copies it to WPInputDMX only on an input port and counts it for the rate; measureRate
 * turns that count into Status about once a second.
 */
#include "interfaces/classinterfaceusbinput.h"

#include "common/dmxpublic.h"

#include <algorithm>
#include <chrono>

bool TUSBInputParser::Step(std::uint8_t b)
{
    if (RecState == 0) {
        if (b == 0xBE)
            RecState = 1;
    } else if (RecState == 1) {
        // A second BE may be the real header's first byte after a stray one.
        if (b == 0xBF)
            RecState = 2;
        else if (b != 0xBE)
            RecState = 0;
    } else if (RecState == 2) {
        ReceivedChannels = b * 256;
        RecState = 3;
    } else if (RecState == 3) {
        ReceivedChannels += b;
        RecState = ReceivedChannels == 0 ? 0 : 4;
    } else if (RecState <= 515) {
        TempInput[static_cast<std::size_t>(RecState - 4)] = b;
        // Completes when the byte count reaches the channel count: with count 3 the bytes at
        // states 4, 5 and 6 fill TempInput[0..2], and 6 - 3 = 3 ends the frame.
        if (RecState - 3 == ReceivedChannels) {
            RecState = 0;
            return true;
        }
        ++RecState;
    } else if (RecState == 516) {
        // A count above 512 reaches state 516 after TempInput[511]; one more byte is skipped here
        // and the next in the else branch, which returns to the header search.
        RecState = 517;
    } else {
        RecState = 0;
    }
    return false;
}

void TUSBInputParser::Reset()
{
    RecState = 0;
    ReceivedChannels = 0;
}

namespace {
std::int64_t steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

TInterfaceUSBInput::TInterfaceUSBInput(const QString& Port, TFtdiBackendPtr Ftdi)
    : TInterfaceUSB(Port, std::move(Ftdi)), clock_(steadyMs)
{
}

std::unique_ptr<TInterfaceUSBInput> TInterfaceUSBInput::CreateInput(const QString& Port, bool IsInput,
                                                                     TFtdiBackendPtr Ftdi)
{
    auto d = CreateWithPort<TInterfaceUSBInput>(Port, std::move(Ftdi));
    d->IsInput = IsInput;
    d->StartTime = d->clock_();
    d->Frames = 0;
    d->RefreshRate = 0;
    return d;
}

void TInterfaceUSBInput::SetClock(std::function<std::int64_t()> clock)
{
    // An empty clock restores the steady clock; either way the rate window restarts from the new
    // clock's now.
    clock_ = clock ? std::move(clock) : std::function<std::int64_t()>(steadyMs);
    StartTime = clock_();
}

void TInterfaceUSBInput::Connect()
{
    RefreshRate = 0;
    USBError = false;
    // A new connection starts a new stream: no half frame of the old one carries over.
    Parser.Reset();
    ConnectUSB({"Korvane INPUT USB interface", FT_STOP_BITS_1, 250000, isReading, false});
}

void TInterfaceUSBInput::Disconnect()
{
    TInterfaceUSB::Disconnect();
    if (State != isClosed) {
        Status.clear();
        CloseThroughProcess();
    }
}

void TInterfaceUSBInput::measureRate()
{
    const std::int64_t now = clock_();
    const std::int64_t elapsed = now - StartTime;
    if (elapsed < 1000)
        return;
    // The real number of frames per second, and never 0 while frames come.
    RefreshRate = Frames == 0
        ? 0
        : static_cast<std::int32_t>(std::max<std::int64_t>(1, (Frames * 1000LL + elapsed / 2) / elapsed));
    Frames = 0;
    StartTime = now;
    Status = RefreshRate != 0 ? QString::number(Parser.ReceivedChannels) + QStringLiteral(" DMX channels / ")
            + QString::number(RefreshRate) + QStringLiteral(" FPS")
                              : QStringLiteral("NO DMX SIGNAL");
}

void TInterfaceUSBInput::frameDone(std::int32_t count)
{
    if (IsInput)
        std::copy_n(Parser.TempInput.begin(), std::min(count, INPUT_CHANNEL_COUNT), WPInputDMX.data());
    // Set and counted for every frame, on input ports and others alike.
    WPProcessInput = true;
    ++Frames;
}

void TInterfaceUSBInput::Process()
{
    switch (State) {
    case isReading: {
        measureRate();
        const std::optional<std::uint32_t> got =
            ReadWaiting(QStringLiteral("USB INPUT GETSTATUS ERR CODE: "), QStringLiteral("USB READ GETSTATUS ERR CODE: "));
        if (got && *got > 0)
            Parser.Feed(USBIN_BUFFER.data(), *got, [this](std::int32_t count) { frameDone(count); });
        break;
    }
    case isWriting:
        State = isReading;
        break;
    case mustClose:
        ProcessClose();
        break;
    case isClosed:
    case isProgramming:
        break;
    }
}
