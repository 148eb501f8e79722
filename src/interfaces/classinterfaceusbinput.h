#pragma once
// The driver of the maker's USB DMX input interface, and the parser of the stream it
// sends: BE BF, the channel count (high byte first), then the channel values.

#include "interfaces/classinterfaceusb.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

// One byte at a time; the state lasts between reads, so a frame may span several.
// A count of 0 carries no frame; a count above 512 is stored but never complete, its
// two bytes after the 512th are skipped, and the parser waits for a header again.
class TUSBInputParser {
public:
    // Called for each complete frame: TempInput[0..count-1] hold its values.
    template <class F>
    void Feed(const std::uint8_t* data, std::size_t n, F&& onFrame)
    {
        for (std::size_t i = 0; i < n; ++i)
            if (Step(data[i]))
                onFrame(ReceivedChannels);
    }
    // True when b completed a frame.
    bool Step(std::uint8_t b);
    void Reset();

    std::array<std::uint8_t, 512> TempInput{};
    std::int32_t RecState = 0;
    std::int32_t ReceivedChannels = 0;
};

class TInterfaceUSBInput : public TInterfaceUSB {
public:
    static std::unique_ptr<TInterfaceUSBInput> CreateInput(const QString& Port, bool IsInput, TFtdiBackendPtr Ftdi);

    void Connect() override;
    void Process() override;
    void Disconnect() override;

    // A monotonic clock in ms for the rate measurement; tests set their own.
    void SetClock(std::function<std::int64_t()> clock);

    TUSBInputParser Parser;
    std::int32_t Frames = 0;
    std::int64_t StartTime = 0;
    bool IsInput = false;

protected:
    friend class TInterfaceBase;
    TInterfaceUSBInput(const QString& Port, TFtdiBackendPtr Ftdi);

private:
    void measureRate();
    void frameDone(std::int32_t count);

    std::function<std::int64_t()> clock_;
};
