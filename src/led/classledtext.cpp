/*
 * Computes, without drawing anything, how a text scrolls across an LED area. LedTextFrameCount
 * gives the number of steps in closed form. TLedTextScroller holds the moving position: Start
 * places the text just outside the area, and each Step moves it by S, putting it back at its start
 * and setting EndTextCicle once it has left. A recording must call Start before stepping, because
 * Step only resets the position when the text wraps.
 */
#include "led/classledtext.h"

#include "common/dmxpublic.h"
#include "common/dmxutils.h"
#include "show/classprogramscene.h"

#include <algorithm>

std::int32_t LedTextFrameCount(bool Empty, std::int32_t W, std::int32_t H, std::int32_t TW, std::int32_t TH,
                               std::int32_t S, TLedTextDirection Direction)
{
    std::int64_t fc = -1;
    if (Empty)
        return -1;
    // A step below 1 counts as 1, so a zero or negative S cannot divide by zero.
    const std::int64_t s = std::max(1, S);
    // The counting loops, in closed form: n steps while the condition holds.
    auto steps = [s](std::int64_t span) { return span < 0 ? 0 : span / s + 1; };
    switch (Direction) {
    case tdLeft: // x := W; while TW + x >= 0: x -= s
    case tdRight: // x := -TW; while x <= W: x += s
        // Example: W=50, TW=20, s=1 gives a span of 70, so 71 steps and fc = 70. A negative span
        // gives 0 steps and keeps -1.
        fc += steps(std::int64_t(W) + TW);
        break;
    case tdDown: // y := -TH; while y <= H: y += s
    case tdUp: // y := H; while TH + y >= 0: y -= s
        fc += steps(std::int64_t(H) + TH);
        break;
    }
    // The sums are done in 64 bits so they cannot overflow, and a result too large for 32 bits is
    // clamped to INT32_MAX.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(fc, -1, INT32_MAX));
}

void TLedTextScroller::Start(std::int32_t W, std::int32_t H, std::int32_t TW, std::int32_t TH,
                             TLedTextDirection Direction)
{
    EndTextCicle = false;
    switch (Direction) {
    case tdLeft:
        PosX = W;
        break;
    case tdRight:
        PosX = -TW;
        break;
    case tdDown:
        PosY = -TH;
        break;
    case tdUp:
        PosY = H;
        break;
    }
}

void TLedTextScroller::Step(std::int32_t W, std::int32_t H, std::int32_t TW, std::int32_t TH, std::int32_t S,
                            TLedTextDirection Direction)
{
    switch (Direction) {
    case tdLeft:
        PosX -= S;
        // The text wraps only once its right edge (PosX + TW) is left of 0. The sum is taken in 64
        // bits so it cannot overflow.
        if (std::int64_t(PosX) + TW < 0) {
            PosX = W;
            EndTextCicle = true;
        }
        PosY = TH;
        DrawX = PosX;
        // The other axis is centred: for example, H=16 and TH=10 give DrawY = 3.
        DrawY = (H - TH) / 2;
        break;
    case tdRight:
        PosX += S;
        if (PosX > W) {
            PosX = -TW;
            EndTextCicle = true;
        }
        PosY = TH;
        DrawX = PosX;
        DrawY = (H - TH) / 2;
        break;
    case tdDown:
        PosY += S;
        if (PosY > H) {
            PosY = -TH;
            EndTextCicle = true;
        }
        PosX = TW;
        DrawX = (W - TW) / 2;
        DrawY = PosY;
        break;
    case tdUp:
        PosY -= S;
        if (std::int64_t(PosY) + TH < 0) {
            PosY = H;
            EndTextCicle = true;
        }
        PosX = TW;
        DrawX = (W - TW) / 2;
        DrawY = PosY;
        break;
    }
}

bool LedProgramNameInUse(const TPrograms* Programs, const QString& Name)
{
    if (!Programs)
        return false;
    // The name is shortened and cleaned before both the blank test and the lookup.
    const QString cleaned = Clear(ShortText(Name));
    if (cleaned.trimmed().isEmpty())
        return false;
    return Programs->ProgramNameInUse(cleaned);
}
