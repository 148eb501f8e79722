#include "common/dmxpublic.h"
#include "common/sharedchannels.h"

#include <atomic>

#include <algorithm>
#include <array>
#include <bit>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstring>
#include <vector>

TWatchedChannelArray<TQuickMacroChannelOutput, CHANNEL_COUNT> WPQuickMacroChannelOutputs;
QString WPProgram;
QString WPVersion;
QString WPBaseDir;
bool WPShowDMXAsPercent = false;
TProgramMode WPMode = pmZezeDIR;
TDMXArray ChannelOut;
TInputArray ChannelIn;
TWatchedChannelArray<bool, CHANNEL_COUNT> ChannelReset;
std::uint8_t ChannelResetValue = 0;
TInputArray WPInputDMX;
bool WPProcessInput = false;
bool WPRecordingDMX = false;
bool WPRecordingDMXFirstScene = false;
bool WPRecordingDMXStop = false;
std::int32_t WPRecordDMXStartChannel = 0;
std::int32_t WPRecordDMXCount = 0;
std::int32_t WPRecordDMXTime = 0;

namespace {

std::vector<std::function<void()>>& resets()
{
    static std::vector<std::function<void()>> list;
    return list;
}

constexpr char kHex[] = "0123456789ABCDEF";

// The value of each character as a hex digit: lower-case digits read as their values
// too (the program itself writes upper case); anything else reads as 15.
constexpr std::array<std::uint8_t, 256> kDigitOf = [] {
    std::array<std::uint8_t, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[static_cast<std::size_t>(c)] = 15;
    for (int c = 0; c < 10; ++c)
        t[static_cast<std::size_t>('0' + c)] = static_cast<std::uint8_t>(c);
    for (int c = 0; c < 6; ++c) {
        t[static_cast<std::size_t>('A' + c)] = static_cast<std::uint8_t>(10 + c);
        t[static_cast<std::size_t>('a' + c)] = static_cast<std::uint8_t>(10 + c);
    }
    return t;
}();

// The two hex characters of every byte value, first character in the low half.
constexpr std::array<std::uint16_t, 256> kPairOf = [] {
    std::array<std::uint16_t, 256> t{};
    for (int v = 0; v < 256; ++v)
        t[static_cast<std::size_t>(v)] = static_cast<std::uint16_t>(kHex[v >> 4] | (kHex[v & 15] << 8));
    return t;
}();

inline int hexDigit(char16_t u) { return u < 256 ? kDigitOf[u] : 15; }

int hexDigit(QChar c) { return hexDigit(c.unicode()); }

} // namespace

void CopyDMXArray(const TDMXArray& Source, TDMXArray& Dest) { Dest = Source; }

void ResetDMXArray(TDMXArray& Source) { Source.fill(0); }

std::uint8_t HexToByte(QChar P1, QChar P2)
{
    return static_cast<std::uint8_t>(16 * hexDigit(P1) + hexDigit(P2));
}

namespace {
bool avx2Allowed = true;
bool avx512Allowed = true;
} // namespace

bool UseAVX2()
{
#if defined(__x86_64__)
    static const bool present = __builtin_cpu_supports("avx2");
    return present && avx2Allowed;
#else
    return false;
#endif
}

void SetAVX2Allowed(bool Allowed) { avx2Allowed = Allowed; }

bool UseAVX512()
{
#if defined(__x86_64__)
    static const bool present = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
    return present && avx512Allowed && UseAVX2();
#else
    return false;
#endif
}

void SetAVX512Allowed(bool Allowed) { avx512Allowed = Allowed; }

int ChannelValuesUsed(const std::uint8_t* values, int count)
{
    // The last block of 64 channels holding a value, found in one forward pass that
    // ORs eight words per block (no branch, so it streams at memory speed); then the
    // last non-zero word of that block and its highest non-zero byte.
    constexpr int BLOCK = 64;
    const int blocks = count / BLOCK;
    int end = 0; // channels up to the end of the last block with a value
    for (int b = 0; b < blocks; ++b) {
        std::uint64_t words[BLOCK / 8];
        std::memcpy(words, values + b * BLOCK, BLOCK);
        std::uint64_t any = 0;
        for (std::uint64_t w : words)
            any |= w;
        end = any != 0 ? (b + 1) * BLOCK : end;
    }
    for (int c = blocks * BLOCK; c < count; ++c)
        end = values[c] != 0 ? c + 1 : end;
    int last = end;
    while (last >= 8) {
        std::uint64_t word;
        std::memcpy(&word, values + last - 8, 8);
        if (word != 0) {
            // Little-endian: the highest channel of the word is its top byte.
            static_assert(std::endian::native == std::endian::little);
            return last - std::countl_zero(word) / 8;
        }
        last -= 8;
    }
    while (last > 0 && values[last - 1] == 0)
        --last;
    return last;
}

int ChannelValuesToHexAscii(const std::uint8_t* values, int count, char* out)
{
    const int last = ChannelValuesUsed(values, count);
    int i = 0;
#if defined(__SSE2__)
    // Sixteen channels at a time: split each byte into its two digits, interleave
    // them high digit first, and make each digit a character ("A" is 7 past "9" + 1).
    const __m128i lowNibble = _mm_set1_epi8(0x0F);
    const __m128i nine = _mm_set1_epi8(9);
    const __m128i zeroChar = _mm_set1_epi8('0');
    const __m128i letterGap = _mm_set1_epi8('A' - '9' - 1);
    const auto characters = [&](__m128i digits) {
        const __m128i letters = _mm_and_si128(_mm_cmpgt_epi8(digits, nine), letterGap);
        return _mm_add_epi8(_mm_add_epi8(digits, zeroChar), letters);
    };
    for (; i + 16 <= last; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(values + i));
        const __m128i high = _mm_and_si128(_mm_srli_epi16(v, 4), lowNibble);
        const __m128i low = _mm_and_si128(v, lowNibble);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i), characters(_mm_unpacklo_epi8(high, low)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i + 16), characters(_mm_unpackhi_epi8(high, low)));
    }
#endif
    // The rest one table word per channel: two characters in one store.
    for (; i < last; ++i)
        std::memcpy(out + 2 * i, &kPairOf[values[i]], 2);
    return 2 * last;
}

QString ChannelValuesToHex(const std::uint8_t* values, int count)
{
    // The characters go through a buffer on the stack for a channel array; Latin-1
    // text widens to a QString in blocks.
    char onStack[2 * CHANNEL_COUNT];
    std::vector<char> onHeap;
    char* text = onStack;
    if (count > CHANNEL_COUNT) {
        onHeap.resize(2 * static_cast<std::size_t>(count));
        text = onHeap.data();
    }
    return QString::fromLatin1(text, ChannelValuesToHexAscii(values, count, text));
}

bool HexToChannelValues(std::uint8_t* values, int count, const QString& S)
{
    std::fill(values, values + count, std::uint8_t{0});
    const qsizetype len = S.size();
    if (len % 2 != 0 || len > 2 * static_cast<qsizetype>(count))
        return false;
    const auto* in = reinterpret_cast<const char16_t*>(S.constData());
    for (qsizetype k = 0; k < len / 2; ++k)
        values[k] = static_cast<std::uint8_t>(16 * hexDigit(in[2 * k]) + hexDigit(in[2 * k + 1]));
    return true;
}

bool HexAsciiToChannelValues(std::uint8_t* values, int count, const char* text, std::size_t length)
{
    std::fill(values, values + count, std::uint8_t{0});
    if (length % 2 != 0 || length > 2 * static_cast<std::size_t>(count))
        return false;
    const auto* in = reinterpret_cast<const unsigned char*>(text);
    for (std::size_t k = 0; k < length / 2; ++k)
        values[k] = static_cast<std::uint8_t>(16 * kDigitOf[in[2 * k]] + kDigitOf[in[2 * k + 1]]);
    return true;
}

QString DMXArrayToString(const TDMXArray& Source)
{
    return ChannelValuesToHex(Source.data(), CHANNEL_COUNT);
}

void StringToDMXArray(TDMXArray& Source, const QString& S)
{
    HexToChannelValues(Source.data(), CHANNEL_COUNT, S);
}

TChannelOffsets ChannelBlockOffsets(std::int64_t base, std::int64_t count)
{
    const std::int64_t first = std::max<std::int64_t>(0, 1 - base);
    const std::int64_t last = std::min<std::int64_t>(count, CHANNEL_COUNT + 1 - base);
    return {first, std::max(first, last)};
}

QString ShortText(const QString& s)
{
    if (s.size() <= SHORT_TEXT_LENGTH)
        return s;
    qsizetype n = SHORT_TEXT_LENGTH;
    if (s.at(n - 1).isHighSurrogate())
        --n;
    return s.left(n);
}

QString NumberedName(const QString& Base, std::int64_t Number)
{
    const QString number = QString::number(Number);
    qsizetype n = std::max<qsizetype>(0, SHORT_TEXT_LENGTH - number.size());
    if (Base.size() <= n)
        return Base + number;
    if (n > 0 && Base.at(n - 1).isHighSurrogate())
        --n;
    return Base.left(n) + number;
}

void RegisterGlobalsReset(std::function<void()> reset) { resets().push_back(std::move(reset)); }

void ResetGlobals()
{
    SetAVX2Allowed(true);
    SetAVX512Allowed(true);
    WPQuickMacroChannelOutputs.fill(TQuickMacroChannelOutput{});
    WPProgram.clear();
    WPVersion.clear();
    WPBaseDir.clear();
    WPShowDMXAsPercent = false;
    WPMode = pmZezeDIR;
    ChannelOut.fill(0);
    ChannelIn.fill(0);
    ChannelReset.fill(false);
    ChannelResetValue = 0;
    WPInputDMX.fill(0);
    WPProcessInput = false;
    WPRecordingDMX = false;
    WPRecordingDMXFirstScene = false;
    WPRecordingDMXStop = false;
    WPRecordDMXStartChannel = 0;
    WPRecordDMXCount = 0;
    WPRecordDMXTime = 0;
    for (const auto& reset : resets())
        reset();
}

std::uint64_t NextChannelsStamp()
{
    static std::atomic<std::uint64_t> stamp{0};
    return stamp.fetch_add(1, std::memory_order_relaxed) + 1;
}
