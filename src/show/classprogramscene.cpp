#include "show/classprogramscene.h"

#include "common/language.h"
#include "common/names.h"
#include "common/xmlutil.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

const QString kScene = QStringLiteral("scene");

} // namespace

std::int32_t SceneRunLength(std::int32_t sceneTime, std::int32_t timeFactor)
{
    const std::int64_t length = static_cast<std::int64_t>(sceneTime) * (static_cast<std::int64_t>(timeFactor) + 100) / 100;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(length, 1, std::numeric_limits<std::int32_t>::max()));
}

std::int32_t FadeWait(std::int32_t difference, std::int32_t remaining)
{
    const std::int64_t d = difference;
    const std::int64_t r = remaining;
    if (d <= 0 || r <= d)
        return 0;
    // The stored step is m / 2^s exactly; its reciprocal 2^s / m is rounded to a
    // 64-bit significand (nearest, ties to even) and then truncated, all in integers,
    // so every platform waits the same number of ticks.
    using u128 = unsigned __int128;
    const double step = static_cast<double>(d) / static_cast<double>(r);
    int e = 0;
    const double fraction = std::frexp(step, &e);
    const auto m = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    const int s = 53 - e; // 54..84, since 2^-31 < step < 1
    const u128 reciprocal = static_cast<u128>(1) << s;
    auto whole = static_cast<std::uint64_t>(reciprocal / m);
    const u128 rest = reciprocal % m;
    const int fractionBits = 64 - std::bit_width(whole);
    const u128 scaled = rest << fractionBits;
    u128 kept = scaled / m;
    const u128 dropped = scaled % m;
    if (2 * dropped > m || (2 * dropped == m && (kept & 1) != 0))
        ++kept;
    if (kept == (static_cast<u128>(1) << fractionBits))
        ++whole; // rounding carried into the integer part
    return static_cast<std::int32_t>(whole);
}

namespace {
bool fadeBytePassAllowed = true;
} // namespace

bool UseFadeBytePass()
{
#if defined(__x86_64__)
    static const bool present = __builtin_cpu_supports("avx512vbmi");
    return present && fadeBytePassAllowed && UseAVX512();
#else
    return false;
#endif
}

void SetFadeBytePassAllowed(bool Allowed) { fadeBytePassAllowed = Allowed; }

// ---------------------------------------------------------------- TFadeWaits

namespace {

template <typename T>
std::unique_ptr<T> copyOf(const std::unique_ptr<T>& p)
{
    return p ? std::make_unique<T>(*p) : nullptr;
}

} // namespace

TFadeWaits::TFadeWaits(const TFadeWaits& Other)
{
    if (!Other.F)
        return;
    const TState& o = *Other.F;
    F = std::make_unique<TState>();
    F->Bytes = copyOf(o.Bytes);
    F->Narrow = copyOf(o.Narrow);
    F->Wide = copyOf(o.Wide);
    F->Settled = o.Settled;
    F->TargetStamp = o.TargetStamp;
    F->Width = o.Width;
    F->Zero = o.Zero;
}

TFadeWaits& TFadeWaits::operator=(const TFadeWaits& Other)
{
    if (this != &Other)
        *this = TFadeWaits(Other);
    return *this;
}

TFadeWaits::TState& TFadeWaits::state()
{
    if (!F)
        F = std::make_unique<TState>();
    return *F;
}

std::int32_t TFadeWaits::operator[](int Channel) const
{
    if (!F || F->Zero)
        return 0;
    switch (F->Width) {
    case TWidth::Byte:
        return F->Bytes ? (*F->Bytes)[Channel] : 0;
    case TWidth::Narrow:
        return F->Narrow ? (*F->Narrow)[Channel] : 0;
    case TWidth::Wide:
        break;
    }
    return (*F->Wide)[Channel];
}

void TFadeWaits::fill(std::int32_t Value)
{
    if (Value == 0) {
        // Marked rather than written: a fade starts with no wait, on every tick where
        // one begins, and the first pass of the fade writes every wait. Waits that were
        // never written read as 0 already.
        if (F) {
            F->Settled = 0;
            F->Width = TWidth::Narrow;
            F->Zero = true;
        }
        return;
    }
    TState& s = state();
    s.Settled = 0;
    s.Zero = false;
    if (Value > 0 && Value <= NARROW_MAX) {
        s.Width = TWidth::Narrow;
        if (!s.Narrow)
            s.Narrow = std::make_unique<TNarrow>();
        s.Narrow->fill(static_cast<std::uint16_t>(Value));
        return;
    }
    Widen();
    s.Wide->fill(Value);
}

std::uint8_t* TFadeWaits::Bytes()
{
    TState& s = state();
    if (!s.Bytes)
        s.Bytes = std::make_unique<TByte>();
    s.Width = TWidth::Byte;
    s.Zero = false;
    return s.Bytes->data();
}

std::uint16_t* TFadeWaits::Narrow()
{
    TState& s = state();
    if (!s.Narrow)
        s.Narrow = std::make_unique<TNarrow>();
    if (s.Width == TWidth::Byte && !s.Zero) {
        if (s.Bytes)
            std::copy(s.Bytes->data(), s.Bytes->data() + CHANNEL_COUNT, s.Narrow->data());
        else
            s.Narrow->fill(0);
    }
    s.Width = TWidth::Narrow;
    s.Zero = false;
    return s.Narrow->data();
}

std::int32_t* TFadeWaits::Widen()
{
    TState& s = state();
    if (!s.Wide)
        s.Wide = std::make_unique<TWide>();
    if (s.Width != TWidth::Wide || s.Zero) {
        if (s.Zero)
            s.Wide->fill(0);
        else if (s.Width == TWidth::Byte && s.Bytes)
            std::copy(s.Bytes->data(), s.Bytes->data() + CHANNEL_COUNT, s.Wide->data());
        else if (s.Width == TWidth::Narrow && s.Narrow)
            std::copy(s.Narrow->data(), s.Narrow->data() + CHANNEL_COUNT, s.Wide->data());
        else
            s.Wide->fill(0);
        s.Width = TWidth::Wide;
        s.Zero = false;
    }
    return s.Wide->data();
}

std::uint64_t& TFadeWaits::SettledBlocks(std::uint64_t TargetStamp)
{
    TState& s = state();
    if (TargetStamp != s.TargetStamp) {
        s.TargetStamp = TargetStamp;
        s.Settled = 0;
    }
    return s.Settled;
}

// ---------------------------------------------------------------- TTamorinScene

void TTamorinScene::SetSceneTime(std::int32_t Value)
{
    FSceneTime = std::max<std::int32_t>(1, Value);
    SetTimeFactor(FTimeFactor);
}

void TTamorinScene::SetTimeFactor(std::int32_t Value)
{
    FTimeFactor = Value;
    RealTime = SceneRunLength(FSceneTime, FTimeFactor);
}

QString TTamorinScene::AsText() const { return DMXArrayToString(Channel); }

void TTamorinScene::GetXML(pugi::xml_node Node) const
{
    if (!Node)
        return;
    pugi::xml_node scene = Node.append_child("scene");
    AppendAttributeDMXArray(scene, "value", Channel);
    AppendAttributeInteger(scene, "type", SceneType == stTransition ? 1 : 0);
    AppendAttributeInteger(scene, "time", FSceneTime);
    if (!LibName.isEmpty())
        AppendAttributeString(scene, "libname", LibName);
    if (!SceneName.isEmpty())
        AppendAttributeString(scene, "scenename", SceneName);
}

void TTamorinScene::Define(pugi::xml_node Node)
{
    GetAttributeDMXArray(Node, QStringLiteral("value"), Channel.Edit());
    SceneType = GetAttributeInteger(Node, QStringLiteral("type")) == 0 ? stValue : stTransition;
    SetSceneTime(HasAttribute(Node, QStringLiteral("time")) ? GetAttributeInteger(Node, QStringLiteral("time")) : 50);
    LibName = ShortText(GetAttributeString(Node, QStringLiteral("libname")));
    SceneName = ShortText(GetAttributeString(Node, QStringLiteral("scenename")));
}

void TTamorinScene::Duplicate(TTamorinScene* Dest) const
{
    if (!Dest)
        return;
    Dest->Channel = Channel; // shared until either side writes
    Dest->SceneType = SceneType;
    Dest->SetSceneTime(FSceneTime);
}

namespace {

// The wait after a step of one for every distance 1..255 under one count of ticks
// left, shared by all fades of the engine. FadeWait(d, r) is the integer quotient
// r div d unless d divides r: the stored step then lies within 2^-52 of d / r, while
// the nearest whole number is at least 1/255 away. Only where d divides r does the
// rounding of the step decide, and there the exact function is asked.
struct TFadeWaitRow {
    std::int32_t Remaining = -1;
    std::array<std::int32_t, 256> Wait{};
    // The same waits in 16 bits, for fewer than 65536 ticks left (held at 65535 beyond).
    std::array<std::uint16_t, 256> Wait16{};
    // With fewer than 256 ticks left: the step of each distance (d div r, at least 1
    // for a distance above 0) and its wait, in bytes, for the byte-lane pass.
    std::array<std::uint8_t, 256> Step8{};
    std::array<std::uint8_t, 256> Wait8{};
};

class TFadeWaitRows {
public:
    const TFadeWaitRow& Row(std::int32_t Remaining)
    {
        TFadeWaitRow& e = FEntries[static_cast<std::uint32_t>(Remaining) % ROWS];
        if (e.Remaining != Remaining) {
            e.Remaining = Remaining;
            e.Wait[0] = 0;
            const std::int32_t slow = std::min<std::int32_t>(Remaining, 256);
            for (std::int32_t d = 1; d < 256; ++d) {
                if (d >= slow) {
                    e.Wait[d] = 0; // a big step: no wait
                    continue;
                }
                const std::int32_t q = Remaining / d;
                e.Wait[d] = q * d == Remaining ? FadeWait(d, Remaining) : q;
            }
            for (std::size_t d = 0; d < 256; ++d)
                e.Wait16[d] = static_cast<std::uint16_t>(std::min(e.Wait[d], TFadeWaits::NARROW_MAX));
            if (Remaining > 0 && Remaining <= TFadeWaits::BYTE_MAX) {
                for (std::int32_t d = 0; d < 256; ++d) {
                    e.Step8[static_cast<std::size_t>(d)] =
                        static_cast<std::uint8_t>(d >= Remaining ? d / Remaining : (d != 0 ? 1 : 0));
                    e.Wait8[static_cast<std::size_t>(d)] = static_cast<std::uint8_t>(e.Wait[static_cast<std::size_t>(d)]);
                }
            }
        }
        return e;
    }

private:
    static constexpr std::uint32_t ROWS = 256;
    std::array<TFadeWaitRow, ROWS> FEntries;
};

const TFadeWaitRow& fadeWaitRow(std::int32_t Remaining)
{
    // The engine runs on one thread; tests may fade on others.
    thread_local std::unique_ptr<TFadeWaitRows> rows;
    if (!rows)
        rows = std::make_unique<TFadeWaitRows>();
    return rows->Row(Remaining);
}

// One tick of a fade over every channel. Each channel that is not waiting moves toward
// its target: a distance d of at least r (the ticks left) by d div r, toward zero and
// never past the target; a shorter one by 1, after which it waits waitAfterOne[d]
// ticks. d div r = (d * m) >> 16 exactly for d, r below 256 with m = 65536 div r + 1,
// since d * (m * r - 65536) < 65536. The loop has no branch and no division.
//
// Every pass goes by blocks of 64 channels and passes over the blocks marked settled
// (each channel on its target with no wait: a step there changes nothing), marking
// those that settle. With out given, the running values are written there as well,
// for a filter that copies the fade whole.
constexpr int FADE_BLOCKS = CHANNEL_COUNT / TFadeWaits::BLOCK;
static_assert(CHANNEL_COUNT % TFadeWaits::BLOCK == 0 && FADE_BLOCKS <= 64);

struct TFadePass {
    std::uint8_t* running;
    const std::uint8_t* target;
    std::int32_t r;
    std::int32_t m;
    bool zeroWaits;
    std::uint8_t* out; // none: the filter writes the frame afterwards
    std::uint64_t* settled;
};

// Copies a settled block's values to the frame.
inline void copySettled(const TFadePass& p, int first)
{
    if (p.out)
        std::memcpy(p.out + first, p.running + first, TFadeWaits::BLOCK);
}

template <typename TWait>
void fadeStepChannels(const TFadePass& p, TWait* __restrict wait, const std::int32_t* __restrict waitAfterOne)
{
    std::uint8_t* __restrict running = p.running;
    const std::uint8_t* __restrict target = p.target;
    for (int b = 0; b < FADE_BLOCKS; ++b) {
        const int first = b * TFadeWaits::BLOCK;
        const std::uint64_t bit = std::uint64_t{1} << b;
        if (*p.settled & bit) {
            copySettled(p, first);
            continue;
        }
        bool settled = true;
        for (int i = first; i < first + TFadeWaits::BLOCK; ++i) {
            const std::int32_t w = p.zeroWaits ? 0 : static_cast<std::int32_t>(wait[i]);
            const std::int32_t from = running[i];
            const std::int32_t d = static_cast<std::int32_t>(target[i]) - from;
            const std::int32_t a = d < 0 ? -d : d;
            const std::int32_t step = a >= p.r ? (a * p.m) >> 16 : (a != 0 ? 1 : 0);
            const std::int32_t moved = from + (d < 0 ? -step : step);
            const std::int32_t after = waitAfterOne[a];
            const std::int32_t run = w == 0 ? moved : from;
            const std::int32_t nextWait = w == 0 ? after : w - 1;
            running[i] = static_cast<std::uint8_t>(run);
            wait[i] = static_cast<TWait>(nextWait);
            if (p.out)
                p.out[i] = static_cast<std::uint8_t>(run);
            settled = settled && run == target[i] && nextWait == 0;
        }
        if (settled)
            *p.settled |= bit;
    }
}

#if defined(__x86_64__)
// The same rule sixteen channels at a time in 16-bit lanes (fewer than 65536 ticks
// left), the waits held in 8 or 16 bits. d div r is the high half of d * m; with one
// tick left every moving channel lands (m would not fit 16 bits). The waits are
// gathered from the table only when one of the sixteen takes a step of one.
template <typename TWait>
__attribute__((target("avx2"))) void fadeStepAVX2(const TFadePass& p, TWait* __restrict wait,
                                                  const std::int32_t* __restrict waitAfterOne)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i one = _mm256_set1_epi16(1);
    // a > shortest: a big step; no distance exceeds 255.
    const __m256i shortest = _mm256_set1_epi16(static_cast<std::int16_t>(std::min(p.r - 1, 255)));
    const __m256i multiplier = _mm256_set1_epi16(static_cast<std::int16_t>(p.r == 1 ? 0 : p.m));
    const bool lastTick = p.r == 1;
    for (int b = 0; b < FADE_BLOCKS; ++b) {
        const int first = b * TFadeWaits::BLOCK;
        const std::uint64_t bit = std::uint64_t{1} << b;
        if (*p.settled & bit) {
            copySettled(p, first);
            continue;
        }
        __m256i still = _mm256_set1_epi16(-1);
        for (int i = first; i < first + TFadeWaits::BLOCK; i += 16) {
            __m256i w = zero;
            if (!p.zeroWaits) {
                if constexpr (sizeof(TWait) == 1)
                    w = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(wait + i)));
                else
                    w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(wait + i));
            }
            const __m256i from =
                _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p.running + i)));
            const __m256i to = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p.target + i)));
            const __m256i d = _mm256_sub_epi16(to, from);
            const __m256i a = _mm256_abs_epi16(d);
            const __m256i big = lastTick ? a : _mm256_mulhi_epu16(a, multiplier);
            const __m256i isBig = _mm256_cmpgt_epi16(a, shortest);
            const __m256i step = _mm256_blendv_epi8(_mm256_min_epu16(a, one), big, isBig);
            const __m256i moved = _mm256_add_epi16(from, _mm256_sign_epi16(step, d));
            const __m256i moving = _mm256_cmpeq_epi16(w, zero);
            const __m256i slow = _mm256_andnot_si256(_mm256_or_si256(isBig, _mm256_cmpeq_epi16(a, zero)), moving);
            __m256i after = zero;
            if (!_mm256_testz_si256(slow, slow)) {
                const __m256i low =
                    _mm256_i32gather_epi32(waitAfterOne, _mm256_cvtepu16_epi32(_mm256_castsi256_si128(a)), 4);
                const __m256i high =
                    _mm256_i32gather_epi32(waitAfterOne, _mm256_cvtepu16_epi32(_mm256_extracti128_si256(a, 1)), 4);
                after = _mm256_permute4x64_epi64(_mm256_packus_epi32(low, high), 0xD8);
            }
            const __m256i run = _mm256_blendv_epi8(from, moved, moving);
            const __m256i nextWait = _mm256_blendv_epi8(_mm256_sub_epi16(w, one), after, moving);
            if constexpr (sizeof(TWait) == 1) {
                const __m256i waitBytes = _mm256_permute4x64_epi64(_mm256_packus_epi16(nextWait, nextWait), 0xD8);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(wait + i), _mm256_castsi256_si128(waitBytes));
            } else {
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(wait + i), nextWait);
            }
            const __m128i bytes =
                _mm256_castsi256_si128(_mm256_permute4x64_epi64(_mm256_packus_epi16(run, run), 0xD8));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p.running + i), bytes);
            if (p.out)
                _mm_storeu_si128(reinterpret_cast<__m128i*>(p.out + i), bytes);
            still = _mm256_and_si256(still, _mm256_and_si256(_mm256_cmpeq_epi16(run, to),
                                                             _mm256_cmpeq_epi16(nextWait, zero)));
        }
        if (_mm256_movemask_epi8(still) == -1)
            *p.settled |= bit;
    }
}

// The same rule 32 channels at a time in 16-bit lanes of AVX-512: the waits come from
// the 16-bit table held in eight registers, four two-register permutes and a choice
// by bits 6 and 7 of the distance, with no gather, and only when one of the 32 takes
// a step of one.
// Each 16-bit lane's low byte (the values are below 256). The zeroing form, so that no
// lane of the result is left undefined.
__attribute__((target("avx512f,avx512bw"))) inline __m256i narrowLanes(__m512i Lanes)
{
    return _mm512_maskz_cvtepi16_epi8(~__mmask32{0}, Lanes);
}

template <typename TWait>
__attribute__((target("avx512f,avx512bw"))) void fadeStepAVX512(const TFadePass& p, TWait* __restrict wait,
                                                                const std::uint16_t* __restrict waitAfterOne)
{
    __m512i table[8];
    for (int k = 0; k < 8; ++k)
        table[k] = _mm512_loadu_si512(waitAfterOne + 32 * k);
    const __m512i zero = _mm512_setzero_si512();
    const __m512i one = _mm512_set1_epi16(1);
    const __m512i shortest = _mm512_set1_epi16(static_cast<std::int16_t>(std::min(p.r - 1, 255)));
    const __m512i multiplier = _mm512_set1_epi16(static_cast<std::int16_t>(p.r == 1 ? 0 : p.m));
    const __m512i bit6 = _mm512_set1_epi16(64);
    const __m512i bit7 = _mm512_set1_epi16(128);
    const bool lastTick = p.r == 1;
    for (int b = 0; b < FADE_BLOCKS; ++b) {
        const int first = b * TFadeWaits::BLOCK;
        const std::uint64_t bit = std::uint64_t{1} << b;
        if (*p.settled & bit) {
            copySettled(p, first);
            continue;
        }
        __mmask32 still = ~__mmask32{0};
        for (int i = first; i < first + TFadeWaits::BLOCK; i += 32) {
            __m512i w = zero;
            if (!p.zeroWaits) {
                if constexpr (sizeof(TWait) == 1)
                    w = _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(wait + i)));
                else
                    w = _mm512_loadu_si512(wait + i);
            }
            const __m512i from =
                _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p.running + i)));
            const __m512i to = _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p.target + i)));
            const __m512i d = _mm512_sub_epi16(to, from);
            const __m512i a = _mm512_abs_epi16(d);
            const __m512i big = lastTick ? a : _mm512_mulhi_epu16(a, multiplier);
            const __mmask32 isBig = _mm512_cmpgt_epi16_mask(a, shortest);
            const __m512i step = _mm512_mask_blend_epi16(isBig, _mm512_min_epu16(a, one), big);
            const __mmask32 down = _mm512_cmplt_epi16_mask(d, zero);
            const __m512i moved = _mm512_mask_sub_epi16(_mm512_add_epi16(from, step), down, from, step);
            const __mmask32 moving = _mm512_cmpeq_epi16_mask(w, zero);
            const __mmask32 slow = moving & ~isBig & _mm512_test_epi16_mask(a, a);
            __m512i after = zero;
            if (slow != 0) {
                const __m512i p0 = _mm512_permutex2var_epi16(table[0], a, table[1]);
                const __m512i p1 = _mm512_permutex2var_epi16(table[2], a, table[3]);
                const __m512i p2 = _mm512_permutex2var_epi16(table[4], a, table[5]);
                const __m512i p3 = _mm512_permutex2var_epi16(table[6], a, table[7]);
                const __mmask32 high6 = _mm512_test_epi16_mask(a, bit6);
                const __mmask32 high7 = _mm512_test_epi16_mask(a, bit7);
                after = _mm512_mask_blend_epi16(high7, _mm512_mask_blend_epi16(high6, p0, p1),
                                                _mm512_mask_blend_epi16(high6, p2, p3));
            }
            const __m512i run = _mm512_mask_blend_epi16(moving, from, moved);
            const __m512i nextWait = _mm512_mask_blend_epi16(moving, _mm512_sub_epi16(w, one), after);
            if constexpr (sizeof(TWait) == 1)
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(wait + i), narrowLanes(nextWait));
            else
                _mm512_storeu_si512(wait + i, nextWait);
            const __m256i bytes = narrowLanes(run);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(p.running + i), bytes);
            if (p.out)
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(p.out + i), bytes);
            still &= _mm512_cmpeq_epi16_mask(run, to) & _mm512_cmpeq_epi16_mask(nextWait, zero);
        }
        if (still == ~__mmask32{0})
            *p.settled |= bit;
    }
}

// With fewer than 256 ticks left, the same rule 64 channels at a time in byte lanes
// (AVX-512 VBMI): the distance is at most 255, and both its step and its wait come
// from 256-entry byte tables, each looked up with two 128-entry permutes chosen by
// bit 7 of the distance.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) void fadeStepBytes(const TFadePass& p,
                                                                         std::uint8_t* __restrict wait,
                                                                         const TFadeWaitRow& row)
{
    const __m512i step0 = _mm512_loadu_si512(row.Step8.data());
    const __m512i step1 = _mm512_loadu_si512(row.Step8.data() + 64);
    const __m512i step2 = _mm512_loadu_si512(row.Step8.data() + 128);
    const __m512i step3 = _mm512_loadu_si512(row.Step8.data() + 192);
    const __m512i wait0 = _mm512_loadu_si512(row.Wait8.data());
    const __m512i wait1 = _mm512_loadu_si512(row.Wait8.data() + 64);
    const __m512i wait2 = _mm512_loadu_si512(row.Wait8.data() + 128);
    const __m512i wait3 = _mm512_loadu_si512(row.Wait8.data() + 192);
    const __m512i zero = _mm512_setzero_si512();
    const __m512i one = _mm512_set1_epi8(1);
    static_assert(TFadeWaits::BLOCK == 64);
    for (int b = 0; b < FADE_BLOCKS; ++b) {
        const int i = b * TFadeWaits::BLOCK;
        const std::uint64_t bit = std::uint64_t{1} << b;
        if (*p.settled & bit) {
            copySettled(p, i);
            continue;
        }
        const __m512i w = p.zeroWaits ? zero : _mm512_loadu_si512(wait + i);
        const __m512i from = _mm512_loadu_si512(p.running + i);
        const __m512i to = _mm512_loadu_si512(p.target + i);
        const __mmask64 down = _mm512_cmplt_epu8_mask(to, from);
        const __m512i a = _mm512_sub_epi8(_mm512_max_epu8(to, from), _mm512_min_epu8(to, from));
        const __mmask64 high = _mm512_movepi8_mask(a);
        const __m512i step = _mm512_mask_blend_epi8(high, _mm512_permutex2var_epi8(step0, a, step1),
                                                    _mm512_permutex2var_epi8(step2, a, step3));
        const __m512i after = _mm512_mask_blend_epi8(high, _mm512_permutex2var_epi8(wait0, a, wait1),
                                                     _mm512_permutex2var_epi8(wait2, a, wait3));
        const __m512i moved = _mm512_mask_sub_epi8(_mm512_add_epi8(from, step), down, from, step);
        const __mmask64 moving = _mm512_cmpeq_epi8_mask(w, zero);
        const __m512i run = _mm512_mask_blend_epi8(moving, from, moved);
        const __m512i nextWait = _mm512_mask_blend_epi8(moving, _mm512_sub_epi8(w, one), after);
        _mm512_storeu_si512(wait + i, nextWait);
        _mm512_storeu_si512(p.running + i, run);
        if (p.out)
            _mm512_storeu_si512(p.out + i, run);
        if ((_mm512_cmpeq_epi8_mask(run, to) & _mm512_cmpeq_epi8_mask(nextWait, zero)) == ~__mmask64{0})
            *p.settled |= bit;
    }
}
#endif

template <typename TWait>
void fadeStepIn(const TFadePass& p, TWait* wait, const TFadeWaitRow& row)
{
#if defined(__x86_64__)
    if constexpr (sizeof(TWait) == 1) {
        if (UseFadeBytePass()) {
            fadeStepBytes(p, wait, row);
            return;
        }
    }
    if (UseAVX512())
        fadeStepAVX512(p, wait, row.Wait16.data());
    else if (UseAVX2())
        fadeStepAVX2(p, wait, row.Wait.data());
    else
#endif
        fadeStepChannels(p, wait, row.Wait.data());
}

void fadeStep(const TFadePass& p, TFadeWaits& waits, const TFadeWaitRow& row)
{
    if (waits.Wide() || p.r > TFadeWaits::NARROW_MAX) {
        TFadePass pass = p;
        pass.zeroWaits = false; // widening writes the zeros
        fadeStepChannels(pass, waits.Widen(), row.Wait.data());
        return;
    }
    // A fade that has just started has no wait anywhere: the pass reads none. One of
    // fewer than 256 ticks keeps its waits in 8 bits for as long as that holds.
    TFadePass pass = p;
    pass.zeroWaits = waits.Zeroed() || !waits.Allocated(); // never written: all 0
    if (p.r <= TFadeWaits::BYTE_MAX && (pass.zeroWaits || waits.Width() == TFadeWaits::TWidth::Byte))
        fadeStepIn(pass, waits.Bytes(), row);
    else
        fadeStepIn(pass, waits.Narrow(), row);
}

} // namespace

void TTamorinScene::ProcessTransitionDMX(TDMXArray& DMX, std::int32_t SceneTimeCount, const TFilter& Filter)
{
    // Ticks that remain; a count below 0 (never passed by the clock) cannot make it overflow.
    const std::int64_t remaining = static_cast<std::int64_t>(RealTime) - SceneTimeCount;
    const auto r = static_cast<std::int32_t>(std::min<std::int64_t>(remaining, std::numeric_limits<std::int32_t>::max()));
    std::uint8_t* running = StartDMXValues.data();
    const std::uint8_t* target = Channel.data();
    // A filter that copies the fade whole: the fade writes the frame itself.
    std::uint8_t* out = Filter.CopiesWhole() ? DMX.data() : nullptr;
    if (r <= 0) {
        // No tick remains (a run length of 1, or one shortened during the fade):
        // the fade lands on its target, as the last tick of a full fade does.
        std::copy(target, target + CHANNEL_COUNT, running);
        ChannelDelay.fill(0);
        if (out)
            std::copy(target, target + CHANNEL_COUNT, out);
    } else {
        const TFadePass pass{running, target, r, r < 256 ? 65536 / r + 1 : 0, false, out,
                             &ChannelDelay.SettledBlocks(Channel.Stamp())};
        fadeStep(pass, ChannelDelay, fadeWaitRow(r));
    }
    if (!out)
        Filter.ProcessDMXData(DMX, StartDMXValues.Array());
}

void TTamorinScene::ProcessValueDMX(TDMXArray& DMX, const TFilter& Filter, bool PUseFilter) const
{
    if (PUseFilter)
        Filter.ProcessDMXData(DMX, Channel);
    else
        DMX = Channel.Get();
}

// ---------------------------------------------------------------- TTamorinProgram

TTamorinProgram::TTamorinProgram(const TDeviceList* Devices, const TGroups* Groups) : Filter(Devices, Groups) {}

TTamorinScene* TTamorinProgram::GetScene(std::int32_t Index) const
{
    if (Index < 0 || static_cast<std::size_t>(Index) >= Scenes.size())
        return nullptr;
    return Scenes[static_cast<std::size_t>(Index)].get();
}

std::int32_t TTamorinProgram::indexOf(const TTamorinScene* Scene) const
{
    if (!Scene)
        return -1;
    for (std::size_t i = 0; i < Scenes.size(); ++i)
        if (Scenes[i].get() == Scene)
            return static_cast<std::int32_t>(i);
    return -1;
}

std::int32_t TTamorinProgram::GetSceneIndex(const TTamorinScene* Scene) const { return indexOf(Scene); }

void TTamorinProgram::refreshRoles()
{
    FStartSceneIndex = indexOf(FStartScene);
    FStopSceneIndex = indexOf(FStopScene);
    FLoopSceneIndex = indexOf(FLoopScene);
    // The active position follows its scene when scenes are inserted, moved or
    // deleted, so the next and prior scenes stay those around the active one.
    FActiveSceneIndex = indexOf(FActiveScene);
    for (const auto& scene : Scenes) {
        scene->StartScene = scene.get() == FStartScene;
        scene->StopScene = scene.get() == FStopScene;
        scene->LoopScene = scene.get() == FLoopScene;
        scene->ActiveScene = scene.get() == FActiveScene;
    }
}

void TTamorinProgram::Clear()
{
    Scenes.clear();
    PlayScenes.clear();
    FStartScene = FStopScene = FLoopScene = FActiveScene = nullptr;
    FStartSceneIndex = FStopSceneIndex = FLoopSceneIndex = FActiveSceneIndex = -1;
}

void TTamorinProgram::insertScene(std::unique_ptr<TTamorinScene> Scene, std::size_t Pos)
{
    Scene->SetTimeFactor(FTimeFactor);
    TTamorinScene* added = Scene.get();
    const bool appended = Pos >= Scenes.size();
    Scenes.insert(Scenes.begin() + static_cast<std::ptrdiff_t>(std::min(Pos, Scenes.size())), std::move(Scene));
    if (!FStartScene)
        FStartScene = added;
    if (!appended) {
        refreshRoles();
        return;
    }
    // A scene added at the end moves no other scene: only its own marks are set, so a
    // recording that appends scene after scene costs the same at any length.
    if (FStartScene == added)
        FStartSceneIndex = static_cast<std::int32_t>(Scenes.size()) - 1;
    added->StartScene = FStartScene == added;
    added->StopScene = added->LoopScene = added->ActiveScene = false;
}

TTamorinScene* TTamorinProgram::AddScene(std::unique_ptr<TTamorinScene> Scene)
{
    if (!Scene)
        return nullptr;
    TTamorinScene* added = Scene.get();
    insertScene(std::move(Scene), Scenes.size());
    return added;
}

TTamorinScene* TTamorinProgram::AddSceneAtPosition(std::unique_ptr<TTamorinScene> Scene, std::int32_t Pos)
{
    if (!Scene)
        return nullptr;
    TTamorinScene* added = Scene.get();
    insertScene(std::move(Scene), static_cast<std::size_t>(std::max<std::int32_t>(0, Pos)));
    return added;
}

TTamorinScene* TTamorinProgram::AddSceneAfter(std::unique_ptr<TTamorinScene>&& NewScene, const TTamorinScene* Existing)
{
    const std::int32_t at = indexOf(Existing);
    if (at < 0 || !NewScene)
        return nullptr;
    return AddSceneAtPosition(std::move(NewScene), at + 1);
}

void TTamorinProgram::DeleteScene(const TTamorinScene* Scene)
{
    const std::int32_t at = indexOf(Scene);
    if (at < 0)
        return;
    if (FStopScene == Scene)
        FStopScene = nullptr;
    if (FLoopScene == Scene)
        FLoopScene = nullptr;
    if (FActiveScene == Scene)
        SetActiveScene(nullptr);
    const bool wasStart = FStartScene == Scene;
    Scenes.erase(Scenes.begin() + at);
    if (wasStart)
        FStartScene = Scenes.empty() ? nullptr : Scenes.front().get();
    refreshRoles();
}

bool TTamorinProgram::MoveSceneLeft(const TTamorinScene* Scene)
{
    const std::int32_t at = indexOf(Scene);
    if (at <= 0)
        return false;
    std::swap(Scenes[static_cast<std::size_t>(at)], Scenes[static_cast<std::size_t>(at - 1)]);
    refreshRoles();
    return true;
}

bool TTamorinProgram::MoveSceneRight(const TTamorinScene* Scene)
{
    const std::int32_t at = indexOf(Scene);
    if (at < 0 || at >= SceneCount() - 1)
        return false;
    std::swap(Scenes[static_cast<std::size_t>(at)], Scenes[static_cast<std::size_t>(at + 1)]);
    refreshRoles();
    return true;
}

TTamorinScene* TTamorinProgram::GetSceneWithLibName(const QString& Name) const
{
    for (const auto& scene : Scenes)
        if (scene->LibName == Name)
            return scene.get();
    return nullptr;
}

std::int32_t TTamorinProgram::GetValueScenesCount() const
{
    return static_cast<std::int32_t>(
        std::count_if(Scenes.begin(), Scenes.end(), [](const auto& s) { return s->SceneType == stValue; }));
}

void TTamorinProgram::Duplicate(TTamorinProgram* Dest, bool CopyFilter) const
{
    if (!Dest)
        return;
    Dest->ProgramName = ProgramName;
    Dest->PlayCount = PlayCount;
    // Appended as AddScene would, with the roles refreshed once at the end, so a copy
    // costs its scene count rather than its square.
    Dest->Scenes.reserve(Dest->Scenes.size() + Scenes.size());
    for (const auto& scene : Scenes) {
        auto copy = std::make_unique<TTamorinScene>();
        scene->Duplicate(copy.get());
        copy->SetTimeFactor(Dest->FTimeFactor);
        Dest->Scenes.push_back(std::move(copy));
    }
    if (!Dest->FStartScene && !Dest->Scenes.empty())
        Dest->FStartScene = Dest->Scenes.front().get();
    Dest->refreshRoles();
    if (CopyFilter)
        Filter.Duplicate(&Dest->Filter);
}

void TTamorinProgram::DuplicateForPlay(TTamorinProgram* Dest) const
{
    if (!Dest)
        return;
    Dest->ProgramName = ProgramName;
    Dest->PlayCount = PlayCount;
    Dest->PlayScenes.reserve(Dest->PlayScenes.size() + Scenes.size());
    for (const auto& scene : Scenes)
        Dest->PlayScenes.push_back(TPlayScene{scene->Channel, scene->SceneTime(), scene->SceneType});
    // As Duplicate leaves a copy: starting at the first scene, no other role, none active.
    Dest->FStartSceneIndex = Dest->PlayScenes.empty() ? -1 : 0;
    Dest->FStopSceneIndex = Dest->FLoopSceneIndex = -1;
    Dest->activatePlayScene(-1);
}

void TTamorinProgram::Define(pugi::xml_node Node)
{
    Clear();
    ProgramName = ShortText(GetAttributeString(Node, QStringLiteral("name")));
    // A program element without its scenes is read as a program without scenes.
    const pugi::xml_node scenes = FindNode(Node, QStringLiteral("scenes"));
    // The scenes are appended as read and the roles refreshed once at the end, so
    // opening a program costs its scene count, not its square.
    for (pugi::xml_node child : ElementChildren(scenes)) {
        auto scene = std::make_unique<TTamorinScene>();
        scene->Define(child);
        scene->SetTimeFactor(FTimeFactor);
        Scenes.push_back(std::move(scene));
    }
    if (!Scenes.empty())
        FStartScene = Scenes.front().get();
    refreshRoles();
}

void TTamorinProgram::GetXML(pugi::xml_node Node) const
{
    pugi::xml_node program = AddChild(Node, QStringLiteral("program"));
    SetAttributeString(program, QStringLiteral("name"), ProgramName);
    pugi::xml_node scenes = AddChild(program, QStringLiteral("scenes"));
    for (const auto& scene : Scenes)
        scene->GetXML(scenes);
}

void TTamorinProgram::SetStartScene(const TTamorinScene* Scene)
{
    if (PlayCopy()) {
        setPlayRole(FStartSceneIndex, -1, true); // its scenes are no scene objects
        return;
    }
    const std::int32_t at = indexOf(Scene);
    TTamorinScene* member = at < 0 ? nullptr : Scenes[static_cast<std::size_t>(at)].get();
    FStartScene = (member == FStartScene) ? nullptr : member;
    if (!FStartScene && !Scenes.empty())
        FStartScene = Scenes.front().get();
    refreshRoles();
}

void TTamorinProgram::SetStopScene(const TTamorinScene* Scene)
{
    if (PlayCopy()) {
        setPlayRole(FStopSceneIndex, -1, false);
        return;
    }
    const std::int32_t at = indexOf(Scene);
    TTamorinScene* member = at < 0 ? nullptr : Scenes[static_cast<std::size_t>(at)].get();
    FStopScene = (member == FStopScene) ? nullptr : member;
    refreshRoles();
}

void TTamorinProgram::SetLoopScene(const TTamorinScene* Scene)
{
    if (PlayCopy()) {
        setPlayRole(FLoopSceneIndex, -1, false);
        return;
    }
    const std::int32_t at = indexOf(Scene);
    TTamorinScene* member = at < 0 ? nullptr : Scenes[static_cast<std::size_t>(at)].get();
    FLoopScene = (member == FLoopScene) ? nullptr : member;
    refreshRoles();
}

void TTamorinProgram::SetStartSceneIndex(std::int32_t Index)
{
    if (PlayCopy())
        setPlayRole(FStartSceneIndex, Index, true);
    else
        SetStartScene(GetScene(Index));
}

void TTamorinProgram::SetStopSceneIndex(std::int32_t Index)
{
    if (PlayCopy())
        setPlayRole(FStopSceneIndex, Index, false);
    else
        SetStopScene(GetScene(Index));
}

void TTamorinProgram::SetLoopSceneIndex(std::int32_t Index)
{
    if (PlayCopy())
        setPlayRole(FLoopSceneIndex, Index, false);
    else
        SetLoopScene(GetScene(Index));
}

void TTamorinProgram::setPlayRole(std::int32_t& Role, std::int32_t Index, bool FallBackToFirst)
{
    // The same toggle as for scene objects: naming the scene that holds the role clears it.
    const std::int32_t member = Index >= 0 && Index < SceneCount() ? Index : -1;
    Role = member == Role ? -1 : member;
    if (Role < 0 && FallBackToFirst && SceneCount() > 0)
        Role = 0;
}

void TTamorinProgram::SetActiveScene(const TTamorinScene* Scene)
{
    if (PlayCopy()) {
        activatePlayScene(-1); // its scenes are no scene objects
        return;
    }
    // The fade state goes back to the program, and on to the scene that becomes active
    // when that is a transition.
    if (FActiveScene && FActiveScene->StartDMXValues.Allocated()) {
        FFadeRunning.Swap(FActiveScene->StartDMXValues);
        FFadeWait.Swap(FActiveScene->ChannelDelay);
    }
    const std::int32_t at = indexOf(Scene);
    // Only the active scene carries the flag (every change of the scenes refreshes
    // them all), so only the old and the new one change.
    if (FActiveScene)
        FActiveScene->ActiveScene = false;
    FActiveScene = at < 0 ? nullptr : Scenes[static_cast<std::size_t>(at)].get();
    FActiveSceneIndex = at;
    if (FActiveScene)
        FActiveScene->ActiveScene = true;
    if (!FActiveScene)
        return;
    if (FActiveScene->SceneType == stTransition) {
        if (!FActiveScene->StartDMXValues.Allocated()) {
            FFadeRunning.Swap(FActiveScene->StartDMXValues);
            FFadeWait.Swap(FActiveScene->ChannelDelay);
        }
        // A transition fades from the value scene before it to the value scene after it.
        const TTamorinScene* next = NextScene();
        const TTamorinScene* prior = PriorScene();
        if (prior->SceneType == stValue)
            FActiveScene->StartDMXValues = prior->Channel;
        else
            FActiveScene->StartDMXValues.fill(0);
        if (next->SceneType == stValue)
            FActiveScene->Channel = next->Channel;
        else
            FActiveScene->Channel.fill(0);
    }
    FActiveScene->ChannelDelay.fill(0);
}

void TTamorinProgram::SetActiveSceneIndex(std::int32_t Index)
{
    if (PlayCopy())
        activatePlayScene(Index >= 0 && Index < SceneCount() ? Index : -1);
    else
        SetActiveScene(GetScene(Index));
}

// SetActiveScene for a playback's copy, step for step: FPlaying takes the scene's type,
// time and values, or for a transition the values it fades from and to.
void TTamorinProgram::activatePlayScene(std::int32_t Index)
{
    if (FActiveScene && FActiveScene->StartDMXValues.Allocated()) {
        FFadeRunning.Swap(FActiveScene->StartDMXValues);
        FFadeWait.Swap(FActiveScene->ChannelDelay);
    }
    FActiveSceneIndex = Index;
    FPlaying.ActiveScene = Index >= 0;
    if (Index < 0) {
        FActiveScene = nullptr;
        return;
    }
    const TPlayScene& scene = PlayScenes[static_cast<std::size_t>(Index)];
    FActiveScene = &FPlaying;
    FPlaying.SceneType = scene.SceneType;
    FPlaying.SetSceneTime(scene.SceneTime);
    if (scene.SceneType == stTransition) {
        if (!FPlaying.StartDMXValues.Allocated()) {
            FFadeRunning.Swap(FPlaying.StartDMXValues);
            FFadeWait.Swap(FPlaying.ChannelDelay);
        }
        const TPlayScene& next = PlayScenes[static_cast<std::size_t>(nextPlayIndex())];
        const TPlayScene& prior = PlayScenes[static_cast<std::size_t>(priorPlayIndex())];
        if (prior.SceneType == stValue)
            FPlaying.StartDMXValues = prior.Channel;
        else
            FPlaying.StartDMXValues.fill(0);
        if (next.SceneType == stValue)
            FPlaying.Channel = next.Channel;
        else
            FPlaying.Channel.fill(0);
    } else {
        FPlaying.Channel = scene.Channel;
    }
    FPlaying.ChannelDelay.fill(0);
}

// As NextScene and PriorScene, for a playback's copy with at least one scene.
std::int32_t TTamorinProgram::nextPlayIndex() const
{
    const std::int32_t next = FActiveSceneIndex + 1;
    if (next < SceneCount())
        return next;
    return FLoopSceneIndex >= 0 ? FLoopSceneIndex : 0;
}

std::int32_t TTamorinProgram::priorPlayIndex() const
{
    const std::int32_t prior = FActiveSceneIndex - 1;
    if (prior >= 0 && prior < SceneCount())
        return prior;
    return SceneCount() - 1;
}

TTamorinScene* TTamorinProgram::NextScene() const
{
    if (Scenes.empty())
        return nullptr;
    const std::int32_t next = FActiveSceneIndex + 1;
    if (next < SceneCount())
        return Scenes[static_cast<std::size_t>(next)].get();
    return FLoopScene ? FLoopScene : Scenes.front().get();
}

TTamorinScene* TTamorinProgram::PriorScene() const
{
    if (Scenes.empty())
        return nullptr;
    const std::int32_t prior = FActiveSceneIndex - 1;
    if (prior >= 0 && prior < SceneCount())
        return Scenes[static_cast<std::size_t>(prior)].get();
    return Scenes.back().get();
}

void TTamorinProgram::Reset()
{
    SceneTimeCount = 0;
    if (PlayCopy())
        activatePlayScene(FStartSceneIndex);
    else
        SetActiveScene(FStartScene);
}

void TTamorinProgram::SetTimeFactor(std::int32_t Factor)
{
    FTimeFactor = Factor;
    FPlaying.SetTimeFactor(Factor);
    for (const auto& scene : Scenes)
        scene->SetTimeFactor(Factor);
}

void TTamorinProgram::ClockCicle(TDMXArray& DMX, bool& ChangeScene, bool PUseFilter, bool& EndedProgram,
                                 bool CanChangeScene, bool ChangeNow)
{
    const bool playCopy = PlayCopy();
    if (Scenes.empty() && !playCopy)
        return;
    if (!FActiveScene) {
        if (playCopy)
            activatePlayScene(0);
        else
            SetActiveScene(Scenes.front().get());
    }
    if (ChangeNow)
        SceneTimeCount = FActiveScene->RealTime;
    const bool atStop = playCopy ? FActiveSceneIndex == FStopSceneIndex : FActiveScene == FStopScene;
    if (CanChangeScene && SceneTimeCount >= FActiveScene->RealTime && !atStop) {
        ChangeScene = true;
        if (playCopy)
            activatePlayScene(nextPlayIndex());
        else
            SetActiveScene(NextScene());
        if (FActiveSceneIndex == 0)
            EndedProgram = true;
        SceneTimeCount = 0;
    }
    if (SceneTimeCount < FActiveScene->RealTime)
        ++SceneTimeCount;
    if (FActiveScene->SceneType == stTransition)
        FActiveScene->ProcessTransitionDMX(DMX, SceneTimeCount, Filter);
    else
        FActiveScene->ProcessValueDMX(DMX, Filter, PUseFilter);
}

std::int32_t TTamorinProgram::ChangeSceneChannel(std::int32_t Origin, std::int32_t Dest, std::int32_t Count)
{
    for (const auto& scene : Scenes)
        MoveChannelBlock(scene->Channel.Edit(), Origin, Dest, Count);
    return SceneCount();
}

std::int32_t TTamorinProgram::DuplicateSceneChannel(std::int32_t Origin, std::int32_t Dest, std::int32_t Count)
{
    for (const auto& scene : Scenes)
        DuplicateChannelBlock(scene->Channel.Edit(), Origin, Dest, Count);
    return SceneCount();
}

std::int32_t TTamorinProgram::MaxChannelUse(std::int32_t StartChannel, std::int32_t Count) const
{
    const TChannelOffsets offsets = ChannelBlockOffsets(StartChannel, Count);
    for (std::int64_t i = offsets.last - 1; i >= offsets.first; --i) {
        const int c = static_cast<int>(StartChannel + i);
        for (const auto& scene : Scenes)
            if (scene->Channel[c] != 0)
                return static_cast<std::int32_t>(i + 1);
    }
    return 0;
}

// ---------------------------------------------------------------- TPrograms

TPrograms::TPrograms(const TDeviceList* Devices, const TGroups* Groups) : FDeviceList(Devices), FGroups(Groups) {}

std::unique_ptr<TTamorinProgram> TPrograms::CreateProgram() const
{
    return std::make_unique<TTamorinProgram>(FDeviceList, FGroups);
}

TTamorinProgram* TPrograms::Add(std::unique_ptr<TTamorinProgram> Program)
{
    if (!Program)
        return nullptr;
    Program->SetTimeFactor(FTimeFactor);
    Programs.push_back(std::move(Program));
    return Programs.back().get();
}

TTamorinProgram* TPrograms::Add(const QString& Name)
{
    auto program = CreateProgram();
    program->ProgramName = ShortText(Name);
    return Add(std::move(program));
}

TTamorinProgram* TPrograms::GetProgram(const QString& Name) const
{
    for (const auto& program : Programs)
        if (program->ProgramName == Name)
            return program.get();
    return nullptr;
}

bool TPrograms::ProgramNameInUse(const QString& Name) const
{
    return std::any_of(Programs.begin(), Programs.end(), [&](const auto& p) {
        return SameName(p->ProgramName, Name);
    });
}

void TPrograms::DeleteProgram(const QString& Name)
{
    auto it = std::find_if(Programs.begin(), Programs.end(), [&](const auto& p) { return p->ProgramName == Name; });
    if (it == Programs.end())
        return;
    // Exact match: "a" and "A" may be two programs of an older file.
    const qsizetype entry = ProgramSequence.indexOf(Name);
    if (entry >= 0)
        ProgramSequence.removeAt(entry);
    Programs.erase(it);
}

void TPrograms::RenameProgram(const QString& OldName, const QString& NewName)
{
    const qsizetype entry = ProgramSequence.indexOf(OldName);
    if (entry >= 0)
        ProgramSequence[entry] = NewName;
    ProgramFilter.RenameIndex(OldName, NewName);
}

QString TPrograms::NewName(const QString& Name) const
{
    QString base = Name;
    while (base.size() > 1 && base.back().isDigit() && base.back().unicode() < 128)
        base.chop(1);
    // Names differing only in letter case are refused, so none is proposed. A long
    // base is cut before the number, so that every candidate differs from the last.
    for (std::int64_t n = 1;; ++n) {
        const QString candidate = NumberedName(base, n);
        if (!ProgramNameInUse(candidate))
            return candidate;
    }
}

void TPrograms::Clear() { Programs.clear(); }

void TPrograms::Duplicate(TPrograms* Dest, const QStringList* Names, bool CopyFilters, bool ForPlay) const
{
    if (!Dest || Dest == this)
        return;
    Dest->Clear();
    // Programs are named by the one name rule: the same name up to ASCII letter case.
    std::optional<QSet<QString>> names;
    if (Names) {
        names.emplace();
        names->reserve(Names->size());
        for (const QString& n : *Names)
            names->insert(AsciiUpper(n));
    }
    for (const auto& program : Programs) {
        if (names && !names->contains(AsciiUpper(program->ProgramName)))
            continue;
        auto copy = CreateProgram();
        if (ForPlay)
            program->DuplicateForPlay(copy.get());
        else
            program->Duplicate(copy.get(), CopyFilters);
        Dest->Add(std::move(copy));
    }
    Dest->Reset();
}

void TPrograms::GetXML(pugi::xml_node Node) const
{
    for (const auto& program : Programs)
        program->GetXML(Node);
}

void TPrograms::Define(pugi::xml_node Node)
{
    for (pugi::xml_node child : ElementChildren(Node)) {
        auto program = CreateProgram();
        program->Define(child);
        Add(std::move(program));
    }
}

void TPrograms::SetActive(bool Value)
{
    if (Value == FActive)
        return;
    Reset();
    FActive = Value;
}

void TPrograms::SetCont(bool Value) { FCont = Value; }

void TPrograms::SetTimeFactor(std::int32_t Factor)
{
    FTimeFactor = Factor;
    for (const auto& program : Programs)
        program->SetTimeFactor(Factor);
}

void TPrograms::Reset()
{
    FCurrentProgIndex = 0;
    FCurrentProgCount = 0;
    for (const auto& program : Programs)
        program->Reset();
}

void TPrograms::CompleteProgramsList()
{
    for (qsizetype i = ProgramSequence.size() - 1; i >= 0; --i)
        if (ProgramSequence[i].trimmed().isEmpty() || !GetProgram(ProgramSequence[i]))
            ProgramSequence.removeAt(i);
}

void TPrograms::ClockCicle(TDMXArray& DMX, bool& ChangeScene, bool CanChangeScene, bool ChangeNow)
{
    ChangeScene = false;
    if (!FActive || ProgramSequence.isEmpty())
        return;
    if (FCont) {
        clockContinuous(DMX, ChangeScene, CanChangeScene, ChangeNow);
        return;
    }
    DMX.fill(0);
    for (TTamorinProgram* program : sequencePrograms()) {
        if (!program || program->Filter.FAsText.isEmpty())
            continue;
        bool ended = false; // every program loops on its own here
        program->ClockCicle(DMX, ChangeScene, true, ended, CanChangeScene, ChangeNow);
    }
}

const std::vector<TTamorinProgram*>& TPrograms::sequencePrograms()
{
    TSequenceLookup& l = FLookup;
    bool same = l.Sequence == ProgramSequence && l.Programs.size() == Programs.size();
    for (std::size_t i = 0; same && i < Programs.size(); ++i)
        same = l.Programs[i] == Programs[i].get() && l.Names[static_cast<qsizetype>(i)] == Programs[i]->ProgramName;
    if (same)
        return l.Resolved;
    l.Sequence = ProgramSequence;
    l.Programs.clear();
    l.Names.clear();
    QHash<QString, TTamorinProgram*> first;
    for (const auto& program : Programs) {
        l.Programs.push_back(program.get());
        l.Names.append(program->ProgramName);
    }
    // Backwards, so that of two programs with one name the first is kept.
    for (auto it = Programs.rbegin(); it != Programs.rend(); ++it)
        first.insert((*it)->ProgramName, it->get());
    l.Resolved.clear();
    for (const QString& name : ProgramSequence)
        l.Resolved.push_back(first.value(name, nullptr));
    return l.Resolved;
}

void TPrograms::nextInSequence()
{
    ++FCurrentProgIndex;
    FCurrentProgCount = 0;
}

void TPrograms::clockContinuous(TDMXArray& DMX, bool& ChangeScene, bool CanChangeScene, bool ChangeNow)
{
    const std::vector<TTamorinProgram*>& resolved = sequencePrograms();
    bool zeroPlayCount = true;
    for (const TTamorinProgram* p : resolved)
        if (p && p->PlayCount != 0) {
            zeroPlayCount = false;
            break;
        }
    if (FCurrentProgIndex < 0 || FCurrentProgIndex >= ProgramSequence.size()) {
        FCurrentProgIndex = 0;
        FCurrentProgCount = 0;
    }
    TTamorinProgram* program = resolved[static_cast<std::size_t>(FCurrentProgIndex)];
    if (!program) {
        // An entry that names no program is stepped over, as the skip below does,
        // rather than halting the sequence there for good.
        nextInSequence();
        return;
    }
    bool ended = false;
    if (zeroPlayCount) {
        program->ClockCicle(DMX, ChangeScene, false, ended, CanChangeScene, ChangeNow);
        if (ended) {
            program->Reset();
            nextInSequence();
        }
        return;
    }
    while (program->PlayCount == 0) {
        program->Reset();
        nextInSequence();
        if (FCurrentProgIndex >= ProgramSequence.size())
            return;
        program = resolved[static_cast<std::size_t>(FCurrentProgIndex)];
        if (!program) {
            nextInSequence();
            return;
        }
    }
    program->ClockCicle(DMX, ChangeScene, false, ended, CanChangeScene, ChangeNow);
    if (ended) {
        if (FCurrentProgCount >= static_cast<std::int64_t>(program->PlayCount) - 1) {
            program->Reset();
            nextInSequence();
        } else {
            ++FCurrentProgCount;
        }
    }
}

std::int32_t TPrograms::GetMaxSceneCount() const
{
    std::int32_t result = 0;
    for (const QString& name : ProgramSequence)
        if (const TTamorinProgram* p = GetProgram(name))
            result = std::max(result, p->SceneCount());
    return result;
}

std::int32_t TPrograms::ChangeSceneChannel(std::int32_t Origin, std::int32_t Dest, std::int32_t Count)
{
    std::int32_t scenes = 0;
    for (const auto& program : Programs)
        scenes += program->ChangeSceneChannel(Origin, Dest, Count);
    return scenes;
}

std::int32_t TPrograms::DuplicateSceneChannel(std::int32_t Origin, std::int32_t Dest, std::int32_t Count)
{
    std::int32_t scenes = 0;
    for (const auto& program : Programs)
        scenes += program->DuplicateSceneChannel(Origin, Dest, Count);
    return scenes;
}

void TPrograms::RenameLibName(const QString& OldName, const QString& NewName)
{
    for (const auto& program : Programs)
        for (const auto& scene : program->Scenes)
            if (scene->LibName == OldName)
                scene->LibName = NewName;
}

void TPrograms::RemoveLibName(const QString& LibName, const TTamorinProgram& Library)
{
    const TTamorinScene* libraryScene = Library.GetSceneWithLibName(LibName);
    if (!libraryScene)
        return;
    for (const auto& program : Programs)
        for (const auto& scene : program->Scenes)
            if (scene->LibName == LibName) {
                scene->LibName.clear();
                scene->Channel = libraryScene->Channel;
            }
}

void TPrograms::UpdateScenesWithLibrary(const TTamorinProgram& Library, TProgressSink* Progress)
{
    if (Library.Scenes.empty())
        return;
    const std::int64_t max = static_cast<std::int64_t>(Programs.size()) * Library.SceneCount();
    const QString maxText = QString::number(max);
    if (Progress)
        Progress->Start(LUpdatingScenes, static_cast<std::int32_t>(std::min<std::int64_t>(max, INT32_MAX)));
    std::int64_t done = 0;
    for (const auto& libraryScene : Library.Scenes) {
        for (const auto& program : Programs) {
            for (const auto& scene : program->Scenes)
                if (scene->LibName == libraryScene->LibName)
                    scene->Channel = libraryScene->Channel;
            ++done;
            if (Progress)
                Progress->MoveNext(QString::number(done) + QLatin1Char('/') + maxText);
        }
    }
    if (Progress)
        Progress->Finish();
}

QStringList TPrograms::ProgramsUsingLib(const QString& LibName) const
{
    QStringList lines;
    for (const auto& program : Programs) {
        QString line;
        for (std::size_t i = 0; i < program->Scenes.size(); ++i)
            if (program->Scenes[i]->LibName == LibName)
                line += QLatin1Char('/') + QString::number(i);
        if (!line.isEmpty())
            lines << ShortText(program->ProgramName + line);
    }
    return lines;
}
