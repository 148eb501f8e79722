#pragma once
// The channel space, its constants and the program-wide buffers through which the
// engine, the interface drivers and the windows exchange data.

#include <QString>

#include <algorithm>
#include <array>
#include <atomic>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <functional>

constexpr int CHANNEL_COUNT = 4096;
constexpr int INPUT_CHANNEL_COUNT = 512;
// Older files give channels as a universe (counted from 0) and a channel in it:
// universe u starts after u whole universes of this many channels. 64 bits, so
// a universe number read from a file cannot overflow the product.
constexpr std::int64_t UNIVERSE_SIZE = 512;
constexpr int CLOCK_TIME = 20;
constexpr int INTERFACE_INTERVAL = 50;
constexpr int LED_IMAGE_WIDTH = 50;
constexpr int LED_IMAGE_HEIGHT = 50;
constexpr int LED_IMAGE_SIZE = LED_IMAGE_WIDTH * LED_IMAGE_HEIGHT;
constexpr int MAX_QUICK_MACRO_PLAYBACK = 4;
constexpr int MAX_QUICK_MACRO_PLAYBACK_MINUS1 = MAX_QUICK_MACRO_PLAYBACK - 1;
constexpr int MAXPOINTS = 499;
constexpr int MAXWIDTHHINT = 50;
constexpr int SHORT_TEXT_LENGTH = 255;

// Places and sizes read from a file (fixture and LED frame positions, panels, the
// window, the pad grid) are kept within a million either way, so no sum over a few
// of them overflows.
constexpr std::int32_t GEOMETRY_LIMIT = 1000000;
constexpr std::int32_t GeometryPosition(std::int64_t Value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(Value, -GEOMETRY_LIMIT, GEOMETRY_LIMIT));
}
constexpr std::int32_t GeometrySize(std::int64_t Value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(Value, 0, GEOMETRY_LIMIT));
}

// A 1-based array of channels: index k holds channel k, index 0 is never used.
// It is a plain value: copying it copies every channel.
template <typename T, int N>
class TChannelArray {
public:
    static constexpr int Count = N;

    T& operator[](int channel)
    {
        assert(channel >= 1 && channel <= N);
        return values_[static_cast<std::size_t>(channel)];
    }
    const T& operator[](int channel) const
    {
        assert(channel >= 1 && channel <= N);
        return values_[static_cast<std::size_t>(channel)];
    }
    static constexpr bool IsChannel(int channel) { return channel >= 1 && channel <= N; }

    // Channels 1..N as one contiguous block, for bulk copies and sends.
    T* data() { return values_.data() + 1; }
    const T* data() const { return values_.data() + 1; }

    void fill(const T& value) { std::fill(values_.begin() + 1, values_.end(), value); }
    bool operator==(const TChannelArray& other) const = default;

private:
    std::array<T, static_cast<std::size_t>(N) + 1> values_{};
};

// A channel array that knows when it may have changed: every access that could
// write (a non-const index, data(), fill, an assignment, Edit) gives it a new write
// stamp, never given to any other array. Whoever keeps something worked out from
// the channels keeps the stamp with it, and knows it still holds while the stamp
// is the same. A reference from Edit() or a pointer from data() is for one write
// and must not be kept: a later write through it would go unnoticed.
inline std::atomic<std::uint64_t> NextChannelWriteStamp{1};

template <typename T, int N>
class TWatchedChannelArray {
public:
    using TArray = TChannelArray<T, N>;
    static constexpr int Count = N;

    TWatchedChannelArray() : stamp_(newStamp()) {}
    TWatchedChannelArray(const TWatchedChannelArray& other) : values_(other.values_), stamp_(newStamp()) {}
    TWatchedChannelArray& operator=(const TWatchedChannelArray& other)
    {
        Edit() = other.values_;
        return *this;
    }
    TWatchedChannelArray& operator=(const TArray& values)
    {
        Edit() = values;
        return *this;
    }

    const TArray& Values() const { return values_; }
    operator const TArray&() const { return values_; }
    TArray& Edit()
    {
        stamp_ = newStamp();
        return values_;
    }
    std::uint64_t Stamp() const { return stamp_; }

    T& operator[](int channel) { return Edit()[channel]; }
    const T& operator[](int channel) const { return values_[channel]; }
    static constexpr bool IsChannel(int channel) { return TArray::IsChannel(channel); }
    T* data() { return Edit().data(); }
    const T* data() const { return values_.data(); }
    void fill(const T& value) { Edit().fill(value); }
    bool operator==(const TWatchedChannelArray& other) const { return values_ == other.values_; }
    bool operator==(const TArray& other) const { return values_ == other; }

private:
    static std::uint64_t newStamp() { return NextChannelWriteStamp.fetch_add(1, std::memory_order_relaxed); }

    TArray values_;
    std::uint64_t stamp_;
};

using TDMXArray = TChannelArray<std::uint8_t, CHANNEL_COUNT>;
using TInputArray = TChannelArray<std::uint8_t, INPUT_CHANNEL_COUNT>;
using TChannelFlags = TChannelArray<bool, CHANNEL_COUNT>;
using TWatchedDMXArray = TWatchedChannelArray<std::uint8_t, CHANNEL_COUNT>;

enum TProgramMode { pmZezeDIR = 0, pmPlayback = 1 };

struct TQuickMacroChannelOutput {
    bool ChangeValue = false;
    bool CopyProcessedValue = false;
    std::uint8_t Value = 0;
    std::uint8_t BeforeApply = 0;
    bool operator==(const TQuickMacroChannelOutput&) const = default;
};

struct padPoint {
    std::uint8_t X = 0;
    std::uint8_t Y = 0;
    std::uint8_t FineX = 0;
    std::uint8_t FineY = 0;
    bool operator==(const padPoint&) const = default;
};

// Program-wide variables. All are zero (false, 0, empty) until their writers run.
extern TWatchedChannelArray<TQuickMacroChannelOutput, CHANNEL_COUNT> WPQuickMacroChannelOutputs;
extern QString WPProgram;
extern QString WPVersion;
extern QString WPBaseDir;
extern bool WPShowDMXAsPercent;
extern TProgramMode WPMode;
extern TDMXArray ChannelOut;
extern TInputArray ChannelIn;
extern TWatchedChannelArray<bool, CHANNEL_COUNT> ChannelReset;
extern std::uint8_t ChannelResetValue;
extern TInputArray WPInputDMX;
extern bool WPProcessInput;
extern bool WPRecordingDMX;
extern bool WPRecordingDMXFirstScene;
extern bool WPRecordingDMXStop;
extern std::int32_t WPRecordDMXStartChannel;
extern std::int32_t WPRecordDMXCount;
extern std::int32_t WPRecordDMXTime;

void CopyDMXArray(const TDMXArray& Source, TDMXArray& Dest);
void ResetDMXArray(TDMXArray& Source);
QString DMXArrayToString(const TDMXArray& Source);
void StringToDMXArray(TDMXArray& Source, const QString& S);
std::uint8_t HexToByte(QChar P1, QChar P2);

// Hex text of any run of channel values (scene values use the same form as DMXArrayToString).
QString ChannelValuesToHex(const std::uint8_t* values, int count);
// Fills values[0..count-1] from a hex text; false (and all zero) for an odd or too long text.
bool HexToChannelValues(std::uint8_t* values, int count, const QString& S);
// Whether the hand-written AVX2 passes of the engine may run on this processor (they
// give the same results as the portable passes). Tests switch them off to run the
// portable passes as well.
bool UseAVX2();
void SetAVX2Allowed(bool Allowed);
// Marks a function whose loops the compiler builds twice, for AVX2 and for any
// processor, the loader picking one (x86-64 only).
#if defined(__x86_64__)
#define KORVANE_AVX2_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define KORVANE_AVX2_CLONES
#endif
// The same for the AVX-512 (F and BW) passes, where there are any; off with AVX2 too.
bool UseAVX512();
void SetAVX512Allowed(bool Allowed);

// The number of channels up to the last non-zero one.
int ChannelValuesUsed(const std::uint8_t* values, int count);
// The same hex text as ChannelValuesToHex into out (room for 2 * count characters, no
// terminator written); returns the number of characters.
int ChannelValuesToHexAscii(const std::uint8_t* values, int count, char* out);
// HexToChannelValues over a text of length single-byte characters (each byte one character).
bool HexAsciiToChannelValues(std::uint8_t* values, int count, const char* text, std::size_t length);

// The offsets i in [0, count) of the block of channels starting at base for which
// base + i is a channel of the space, as the half-open range [first, last); empty
// (first == last) when none is. Block moves and copies clip with it.
struct TChannelOffsets {
    std::int64_t first;
    std::int64_t last;
};
TChannelOffsets ChannelBlockOffsets(std::int64_t base, std::int64_t count);

// Moves a block of count channels from origin to dest: each destination channel takes
// the origin's value as it was before the move (the blocks may overlap), and origin
// channels outside the destination block become zero. Channels outside the space are
// skipped (so a destination whose source does not exist keeps its value).
template <typename T>
void MoveChannelBlock(TChannelArray<T, CHANNEL_COUNT>& a, std::int64_t origin, std::int64_t dest, std::int64_t count)
{
    const TChannelOffsets fromOrigin = ChannelBlockOffsets(origin, count);
    const TChannelOffsets toDest = ChannelBlockOffsets(dest, count);
    const std::int64_t first = std::max(fromOrigin.first, toDest.first);
    const std::int64_t last = std::max(first, std::min(fromOrigin.last, toDest.last));
    const TChannelArray<T, CHANNEL_COUNT> before = a;
    for (std::int64_t i = first; i < last; ++i)
        a[static_cast<int>(dest + i)] = before[static_cast<int>(origin + i)];
    for (std::int64_t i = fromOrigin.first; i < fromOrigin.last; ++i) {
        const std::int64_t c = origin + i;
        if (c < dest || c > dest + count - 1)
            a[static_cast<int>(c)] = T{};
    }
}

// Copies a block of count channels from origin to dest one by one in ascending order,
// so an overlapping copy forward repeats the pattern. Channels outside the space are skipped.
template <typename T>
void DuplicateChannelBlock(TChannelArray<T, CHANNEL_COUNT>& a, std::int64_t origin, std::int64_t dest,
                           std::int64_t count)
{
    const TChannelOffsets fromOrigin = ChannelBlockOffsets(origin, count);
    const TChannelOffsets toDest = ChannelBlockOffsets(dest, count);
    const std::int64_t first = std::max(fromOrigin.first, toDest.first);
    const std::int64_t last = std::min(fromOrigin.last, toDest.last);
    for (std::int64_t i = first; i < last; ++i)
        a[static_cast<int>(dest + i)] = a[static_cast<int>(origin + i)];
}

// Cuts a text to at most 255 characters without splitting a surrogate pair.
QString ShortText(const QString& s);
// Base followed by Number, Base cut (never inside a surrogate pair) so that the
// whole fits 255 characters: a numbered name stays itself when a file cuts names.
QString NumberedName(const QString& Base, std::int64_t Number);

// Returns every program-wide buffer and setting to its start value. Modules with
// program-wide state of their own add their reset with RegisterGlobalsReset.
void ResetGlobals();
void RegisterGlobalsReset(std::function<void()> reset);
