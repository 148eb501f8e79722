#pragma once
// The scrolling text of the LED text generator, without a display: how many steps a
// text takes to cross the area, where it stands at each step, and the name checks
// of the two LED dialogs.

#include <QString>

#include <cstdint>

class TPrograms;

enum TLedTextDirection { tdLeft = 0, tdRight = 1, tdUp = 2, tdDown = 3 };

// The scene count of a text TW x TH pixels crossing an area W x H by S pixels per
// step: -1 for an empty text (Empty), otherwise the steps after the first until
// the text has left the area.
std::int32_t LedTextFrameCount(bool Empty, std::int32_t W, std::int32_t H, std::int32_t TW, std::int32_t TH,
                               std::int32_t S, TLedTextDirection Direction);

// The position of the text in the preview, moved one step at a time.
class TLedTextScroller {
public:
    std::int32_t PosX = 0;
    std::int32_t PosY = 0;
    bool EndTextCicle = false;

    // Puts the text at its start, just outside the area on the side it comes from.
    void Start(std::int32_t W, std::int32_t H, std::int32_t TW, std::int32_t TH, TLedTextDirection Direction);
    // One step; sets EndTextCicle when the text has left the area and been put back
    // at its start. The text is then drawn at (DrawX, DrawY).
    void Step(std::int32_t W, std::int32_t H, std::int32_t TW, std::int32_t TH, std::int32_t S,
              TLedTextDirection Direction);
    std::int32_t DrawX = 0;
    std::int32_t DrawY = 0;
};

// Whether the main window's AddProgram would refuse a new program named Name (as it
// cleans it, comparing names ignoring letter case). A blank name is not "in use".
bool LedProgramNameInUse(const TPrograms* Programs, const QString& Name);
