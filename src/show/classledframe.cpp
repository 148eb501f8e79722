/*
 * Maps the 50 x 50 LED image into DMX values, keeps the LED frames in step with the show's
 * LED-panel fixtures, and carries frame placements to and from a state's XML. VerifyDevices marks
 * every frame, revisits or creates one frame per LED-frame fixture with that fixture's geometry
 * and channels, and then drops the frames left marked. Process walks the active frames in list
 * order, and each writes its pixels into the output's manual values, so a later frame overwrites
 * an earlier one on shared channels. TLedFramesConfig snapshots names, positions and Active with
 * GetConfig, and SetConfig matches them back by exact name.
 */
#include "show/classledframe.h"

#include "common/dmxpublic.h"
#include "common/xmlutil.h"
#include "show/classdevice.h"
#include "show/classprocessoutput.h"

#include <QImage>

#include <algorithm>
#include <cstring>

namespace {

// Grey by the BT.601 luma weights, rounded half to even on the exact value.
std::uint8_t greyOf(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    // The weights sum to 1000, so s/1000 is the exact luma and never exceeds 255. For example, s
    // 2500 rounds to 2 and s 3500 to 4 on the tie, while s 2501 gives 3.
    const std::int32_t s = 299 * r + 587 * g + 114 * b;
    std::int32_t q = s / 1000;
    const std::int32_t rest = s % 1000;
    if (rest > 500 || (rest == 500 && (q % 2) != 0))
        ++q;
    return static_cast<std::uint8_t>(q);
}

// Where a position limited to the image ends up: a frame larger than the image
// ends on the far edge, at a negative position.
std::int32_t fitted(std::int64_t pos, std::int64_t size)
{
    // Only the far edge is checked: pos 45 with size 10 becomes 40, size 60 gives -10, and a
    // negative position that fits is kept. The sum is taken in 64 bits, and the clamp keeps the
    // result in int32.
    if (pos + size > 50)
        pos = 50 - size;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(pos, INT32_MIN, INT32_MAX));
}

} // namespace

std::int32_t TLedFrame::ColorWidth() const
{
    switch (ColorMode) {
    case 0:
    case 1:
        return 1;
    case 2:
        return 3;
    case 3:
    case 4:
        return 4;
    default:
        return 0;
    }
}

void TLedFrame::Fit()
{
    PosX = fitted(PosX, Cols);
    PosY = fitted(PosY, Rows);
}

void TLedFrame::Process(TProcessOutput* Output, const QImage* Image) const
{
    if (!Output || !Image)
        return;
    const std::int32_t width = ColorWidth();
    if (width == 0 || FillMode < 0 || FillMode > 3 || Rows <= 0 || Cols <= 0)
        return;
    const bool byColumns = FillMode == 1 || FillMode == 3;
    const bool serpentine = FillMode == 2 || FillMode == 3;
    // Lines are the rows (or columns) in the order visited; steps run along a line.
    const std::int64_t lines = byColumns ? Cols : Rows;
    const std::int64_t steps = byColumns ? Rows : Cols;
    // Advances by the colour width per LED, in 64 bits so a large frame cannot wrap the counter.
    std::int64_t c = StartChannel;
    for (std::int64_t line = 0; line < lines; ++line) {
        // Serpentine lines alternate direction; for example, serpentine rows of 3 columns visit x
        // 0,1,2, then 2,1,0, then 0,1,2.
        const bool backward = serpentine && (line % 2) == 1;
        for (std::int64_t step = 0; step < steps; ++step) {
            // Checked before every LED, so a StartChannel of 0 or less writes nothing, and a frame
            // running past the last channel writes only the LEDs that fit. For example, RGB
            // starting at CHANNEL_COUNT-1 stops at once.
            if (c < 1 || c + width - 1 > CHANNEL_COUNT)
                return;
            const std::int64_t along = backward ? steps - 1 - step : step;
            std::int64_t x = byColumns ? line : along;
            std::int64_t y = byColumns ? along : line;
            // Inversion mirrors within the frame after the wiring order is chosen; the frame's
            // position then places it on the image.
            if (InvertHorizontal)
                x = Cols - 1 - x;
            if (InvertVertical)
                y = Rows - 1 - y;
            x += PosX;
            y += PosY;
            std::uint8_t r = 0, g = 0, b = 0;
            if (x >= 0 && y >= 0 && x < Image->width() && y < Image->height()) {
                const QRgb px = Image->pixel(static_cast<int>(x), static_cast<int>(y));
                r = static_cast<std::uint8_t>(qRed(px));
                g = static_cast<std::uint8_t>(qGreen(px));
                b = static_cast<std::uint8_t>(qBlue(px));
            }
            const auto ch = static_cast<int>(c);
            TDMXArray& v = Output->ValuesManual;
            switch (ColorMode) {
            case 0:
                v[ch] = greyOf(r, g, b);
                break;
            case 1:
                // Keeps the top 3 bits of red, the top 3 of green in bits 4..2 and the top 2 of
                // blue; for example, (255, 0, 255) gives 0xE3.
                v[ch] = static_cast<std::uint8_t>((r & 0xE0) | ((g >> 3) & 0x1C) | (b >> 6));
                break;
            case 2:
                v[ch] = r;
                v[ch + 1] = g;
                v[ch + 2] = b;
                break;
            case 3:
                v[ch] = r;
                v[ch + 1] = g;
                v[ch + 2] = b;
                v[ch + 3] = Dimmer;
                break;
            case 4:
                v[ch] = Dimmer;
                v[ch + 1] = r;
                v[ch + 2] = g;
                v[ch + 3] = b;
                break;
            }
            c += width;
        }
    }
}

void TLedFrames::StartVerify()
{
    for (auto& frame : LedFrames)
        frame->DeleteFrame = true;
}

void TLedFrames::Verify(const TDevice& Device)
{
    TLedFrame* frame = GetFrame(Device.DeviceName);
    // A new frame starts at (0, 0), switched off, with the list's current dimmer; an existing
    // frame keeps its position and Active.
    if (!frame) {
        auto created = std::make_unique<TLedFrame>();
        created->LedFrameName = ShortText(Device.DeviceName);
        created->Dimmer = FDimmer;
        LedFrames.push_back(std::move(created));
        frame = LedFrames.back().get();
    }
    frame->DeleteFrame = false;
    frame->Rows = Device.LEDFrameRows;
    frame->Cols = Device.LEDFrameCols;
    frame->ColorMode = Device.LEDFrameColorMode;
    frame->FillMode = Device.LEDFrameFillMode;
    frame->InvertHorizontal = Device.LEDFrameInvertHorizontal;
    frame->InvertVertical = Device.LEDFrameInvertVertical;
    // This is the fixture's start plus the frame's offset inside it, counted from 1: start 100
    // with offset 4 gives channel 103. It is summed in 64 bits and clamped into int32.
    frame->StartChannel = static_cast<std::int32_t>(std::clamp<std::int64_t>(
        std::int64_t(Device.StartChannel) + Device.LEDFrameStartChannel - 1, INT32_MIN, INT32_MAX));
    // Refitted because the new size may push the kept position past the image's edge.
    frame->Fit();
}

void TLedFrames::EndVerify()
{
    // Walks backwards so an erase does not shift the entries still to visit; erased frames are
    // freed, so pointers to them obtained earlier no longer hold.
    for (auto i = LedFrames.size(); i-- > 0;)
        if (LedFrames[i]->DeleteFrame)
            LedFrames.erase(LedFrames.begin() + static_cast<std::ptrdiff_t>(i));
}

void TLedFrames::VerifyDevices(const std::vector<std::unique_ptr<TDevice>>& Devices)
{
    StartVerify();
    for (const auto& device : Devices)
        if (device && device->FixtureType == ftLEDFrame && !device->OnlyFor3D)
            Verify(*device);
    EndVerify();
}

void TLedFrames::RenameFrame(const QString& OldName, const QString& NewName)
{
    if (TLedFrame* frame = GetFrame(OldName))
        frame->LedFrameName = ShortText(NewName);
}

TLedFrame* TLedFrames::GetFrame(const QString& Name) const
{
    for (const auto& frame : LedFrames)
        if (frame->LedFrameName == Name)
            return frame.get();
    return nullptr;
}

TLedFrame* TLedFrames::GetLedFrameAtPos(std::int32_t X, std::int32_t Y) const
{
    for (auto i = LedFrames.size(); i-- > 0;) {
        const TLedFrame& f = *LedFrames[i];
        // The bounds are inclusive, so a 2 x 2 frame at (0, 0) also answers for (2, 2). Walking
        // backwards means the later of two overlapping frames wins.
        if (f.PosX <= X && X <= std::int64_t(f.PosX) + f.Cols && f.PosY <= Y && Y <= std::int64_t(f.PosY) + f.Rows)
            return LedFrames[i].get();
    }
    return nullptr;
}

void TLedFrames::Process(TProcessOutput* Output, const QImage* Image) const
{
    for (const auto& frame : LedFrames)
        if (frame->Active)
            frame->Process(Output, Image);
}

void TLedFrames::SetDimmer(std::uint8_t Value)
{
    // Stored so that frames Verify creates later start with it.
    FDimmer = Value;
    for (auto& frame : LedFrames)
        frame->Dimmer = Value;
}

std::int32_t TLedFrames::GetActiveFramesCount() const
{
    return static_cast<std::int32_t>(
        std::count_if(LedFrames.begin(), LedFrames.end(), [](const auto& f) { return f->Active; }));
}

TLedFrames::TLedRect TLedFrames::GetActiveFramesPosition() const
{
    TLedRect r;
    for (const auto& frame : LedFrames) {
        const TLedFrame& f = *frame;
        if (!f.Active)
            continue;
        // A frame at a negative position does not lower Left or Top, and an edge past 50 does not
        // raise Right or Bottom. For example, active frames at (2, 3) sized 4 x 4 and at (10, 1)
        // sized 5 x 5 give (2, 1, 15, 8).
        if (f.PosX >= 0 && f.PosX < r.Left)
            r.Left = f.PosX;
        if (f.PosY >= 0 && f.PosY < r.Top)
            r.Top = f.PosY;
        const std::int64_t right = std::int64_t(f.PosX) + f.Cols;
        const std::int64_t bottom = std::int64_t(f.PosY) + f.Rows;
        if (right <= 50 && right > r.Right)
            r.Right = static_cast<std::int32_t>(right);
        if (bottom <= 50 && bottom > r.Bottom)
            r.Bottom = static_cast<std::int32_t>(bottom);
    }
    return r;
}

TLedFrameConfig* TLedFramesConfig::Add(const QString& Name, std::int32_t PosX, std::int32_t PosY, bool Active)
{
    auto entry = std::make_unique<TLedFrameConfig>();
    entry->LedFrameName = ShortText(Name);
    entry->PosX = PosX;
    entry->PosY = PosY;
    entry->Active = Active;
    LedFrameConfig.push_back(std::move(entry));
    return LedFrameConfig.back().get();
}

TLedFrameConfig* TLedFramesConfig::GetLedFrameConfigByName(const QString& Name) const
{
    for (const auto& entry : LedFrameConfig)
        if (entry->LedFrameName == Name)
            return entry.get();
    return nullptr;
}

void TLedFramesConfig::Define(pugi::xml_node StateNode)
{
    // Cleared first, so a state without the element leaves no placements from before.
    Clear();
    const pugi::xml_node config = FindNode(StateNode, QStringLiteral("ledFramesConfig"));
    if (!config)
        return;
    for (pugi::xml_node child : ElementChildren(config)) {
        if (std::strcmp(child.name(), "ledFrameConfig") != 0)
            continue;
        Add(GetAttributeString(child, QStringLiteral("ledFrameName")),
            GeometryPosition(GetAttributeInteger(child, QStringLiteral("posX"))),
            GeometryPosition(GetAttributeInteger(child, QStringLiteral("posY"))),
            GetAttributeBoolean(child, QStringLiteral("active")));
    }
}

void TLedFramesConfig::GetXML(pugi::xml_node StateNode) const
{
    pugi::xml_node config = AddChild(StateNode, QStringLiteral("ledFramesConfig"));
    for (const auto& entry : LedFrameConfig) {
        pugi::xml_node item = AddChild(config, QStringLiteral("ledFrameConfig"));
        AppendAttributeInteger(item, "posX", entry->PosX);
        AppendAttributeInteger(item, "posY", entry->PosY);
        AppendAttributeBoolean(item, "active", entry->Active);
        AppendAttributeString(item, "ledFrameName", entry->LedFrameName);
    }
}

void TLedFramesConfig::RenameFrame(const QString& OldName, const QString& NewName)
{
    for (auto& entry : LedFrameConfig)
        if (entry->LedFrameName == OldName)
            entry->LedFrameName = ShortText(NewName);
}

void TLedFramesConfig::GetConfig(const TLedFrames& Frames)
{
    Clear();
    for (const auto& frame : Frames.LedFrames)
        Add(frame->LedFrameName, frame->PosX, frame->PosY, frame->Active);
}

void TLedFramesConfig::SetConfig(TLedFrames& Frames) const
{
    for (auto& frame : Frames.LedFrames) {
        // Takes the first entry with exactly the frame's name; positions stored before a size
        // change are refitted.
        if (const TLedFrameConfig* entry = GetLedFrameConfigByName(frame->LedFrameName)) {
            frame->PosX = entry->PosX;
            frame->PosY = entry->PosY;
            frame->Active = entry->Active;
            frame->Fit();
        } else {
            frame->PosX = 0;
            frame->PosY = 0;
            frame->Active = false;
        }
    }
}

// Order matters: the same entries in another order compare unequal.
bool TLedFramesConfig::operator==(const TLedFramesConfig& other) const
{
    if (LedFrameConfig.size() != other.LedFrameConfig.size())
        return false;
    for (std::size_t i = 0; i < LedFrameConfig.size(); ++i)
        if (!(*LedFrameConfig[i] == *other.LedFrameConfig[i]))
            return false;
    return true;
}
