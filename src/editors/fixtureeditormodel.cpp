/*
 * The fixture editor's fixed tables and the rules behind its controls. RoleRows pairs each channel
 * role with the TDevice flag and channel fields and its labels through member pointers. RangePages
 * does the same for the six range pages, adding the spin box names, the range values and the
 * library each page draws from. The other functions read these tables by page index: they decide
 * which pages and 3D panels show, fit start channels, check names, and change ranges and macro
 * steps. When a range value moves, they also write it to the preview channel of the output.
 */
#include "editors/fixtureeditormodel.h"

#include "common/language.h"
#include "show/classprocessoutput.h"
#include "show/dmxcolors.h"

#include <algorithm>

const std::array<TRoleRow, ROLE_ROW_COUNT>& RoleRows()
{
    // Member pointers let one loop read or write any role's flag and channel on a given TDevice
    // without a case per role; the static is built on the first call.
    static const std::array<TRoleRow, ROLE_ROW_COUNT> rows{{
        {"Pan", &TDevice::PanAvailable, &TDevice::PanChannel, &LCkPan, &LLbPanChannel},
        {"FinePan", &TDevice::FinePanAvailable, &TDevice::FinePanChannel, &LCkFinePan, &LChannel},
        {"Tilt", &TDevice::TiltAvailable, &TDevice::TiltChannel, &LCkTilt, &LLbTiltChannel},
        {"FineTilt", &TDevice::FineTiltAvailable, &TDevice::FineTiltChannel, &LCkFineTilt, &LChannel},
        {"ColorI", &TDevice::ColorIAvailable, &TDevice::ColorIChannel, &LCkColorI, &LLbColorIChannel},
        {"ColorII", &TDevice::ColorIIAvailable, &TDevice::ColorIIChannel, &LCkColorII, &LLbColorIIChannel},
        {"GoboI", &TDevice::GoboIAvailable, &TDevice::GoboIChannel, &LCkGoboI, &LLbGoboIChannel},
        {"GoboII", &TDevice::GoboIIAvailable, &TDevice::GoboIIChannel, &LCkGoboII, &LLbGoboIIChannel},
        {"Prisma", &TDevice::PrismaAvailable, &TDevice::PrismaChannel, &LCkPrisma, &LLbPrismaChannel},
        {"Special", &TDevice::SpecialAvailable, &TDevice::SpecialChannel, &LCkSpecial, &LLbSpecialChannel},
        {"Dimmer", &TDevice::DimmerAvailable, &TDevice::DimmerChannel, &LCkDimmer, &LLbDimmerChannel},
        {"Strobe", &TDevice::StrobeAvailable, &TDevice::StrobeChannel, &LCkStrobe, &LLbStroboChannel},
        {"Speed", &TDevice::SpeedAvailable, &TDevice::SpeedChannel, &LCkSpeed, &LLbSpeedChannel},
        {"GoboRot", &TDevice::GoboRotAvailable, &TDevice::GoboRotChannel, &LCkGoboRot, &LLbGoboRotChannel},
        {"PrismaRot", &TDevice::PrismaRotAvailable, &TDevice::PrismaRotChannel, &LCkPrimasRot, &LLbPrismaRotChannel},
        {"SpeedGoboChange", &TDevice::SpeedGoboChangeAvailable, &TDevice::SpeedGoboChangeChannel,
         &LCkSpeedGoboChange, &LLbSpeedGoboChange},
        {"Iris", &TDevice::IrisAvailable, &TDevice::IrisChannel, &LCkIris, &LLbIrisChannel},
        {"Focus", &TDevice::FocusAvailable, &TDevice::FocusChannel, &LCkFocus, &LLbFocusChannel},
        {"Zoom", &TDevice::ZoomAvailable, &TDevice::ZoomChannel, &LCkZoom, &LLbZoomChannel},
        {"Frost", &TDevice::FrostAvailable, &TDevice::FrostChannel, &LCkFrost, &LLbFrostChannel},
    }};
    return rows;
}

const std::array<TRangePageInfo, RANGE_PAGE_COUNT>& RangePages()
{
    // Each page is read through Device.*info.Available, .Channel and .Values; the spin box names
    // identify that page's min and max controls.
    static const std::array<TRangePageInfo, RANGE_PAGE_COUNT> pages{{
        {"ColorI", "spinColorImin", "spinColorImax", &LTbColorI, &TDevice::ColorI, &TDevice::ColorIAvailable,
         &TDevice::ColorIChannel, &TParameterLibraries::Color},
        {"ColorII", "spinColorIImin", "spinColorIImax", &LTbColorII, &TDevice::ColorII, &TDevice::ColorIIAvailable,
         &TDevice::ColorIIChannel, &TParameterLibraries::Color},
        {"GoboI", "spinGoboImin", "spinGoboImax", &LTbGoboI, &TDevice::GoboI, &TDevice::GoboIAvailable,
         &TDevice::GoboIChannel, &TParameterLibraries::Gobo},
        {"GoboII", "spinGoboIImin", "spinGoboIImax", &LTbGoboII, &TDevice::GoboII, &TDevice::GoboIIAvailable,
         &TDevice::GoboIIChannel, &TParameterLibraries::Gobo},
        {"Prisma", "spinPrismaMin", "spinPrismaMax", &LTbPrisma, &TDevice::Prisma, &TDevice::PrismaAvailable,
         &TDevice::PrismaChannel, &TParameterLibraries::Prisma},
        {"Special", "spinSpecialMin", "spinSpecialMax", &LTbSpecial, &TDevice::Special, &TDevice::SpecialAvailable,
         &TDevice::SpecialChannel, &TParameterLibraries::Special},
    }};
    return pages;
}

bool RangePageShown(const TDevice& Device, TRangePage Page)
{
    const TRangePageInfo& info = RangePages()[Page];
    // A CMY or RGB fixture always shows the first colour page, even when its ColorI flag is off;
    // every other page follows its own flag.
    if (Page == rpColorI && (Device.IsCMY || Device.IsRGB))
        return true;
    return Device.*info.Available;
}

bool Panel3DShown(T3DPanel Panel, std::int32_t FixtureType)
{
    switch (Panel) {
    case p3dAngles:
        return FixtureType == ftScan || FixtureType == ftMovehead;
    case p3dColor:
        return FixtureType == ftLEDRound || FixtureType == ftLEDRect;
    case p3dStrobe:
        return FixtureType == ftScan || FixtureType == ftMovehead || FixtureType == ftLaser;
    case p3dLaser:
        return FixtureType == ftLaser;
    }
    // Reached only for a T3DPanel value outside the cases above.
    return false;
}

const QStringList& LaserTypes()
{
    static const QStringList types{QStringLiteral("G"),  QStringLiteral("R"),   QStringLiteral("B"),
                                   QStringLiteral("RG"), QStringLiteral("RGY"), QStringLiteral("RGB")};
    return types;
}

std::int32_t FitStartChannel(std::int32_t Start, std::int32_t Count)
{
    // Count is forced into 1..MAX_DEVICE_CHANNELS first, so the result never drops below 1.
    Count = std::clamp(Count, 1, MAX_DEVICE_CHANNELS);
    // The sum is widened to 64 bits so a large Start can't overflow. Example with M for
    // MAX_DEVICE_CHANNELS: Start M - 1 with Count 4 would end at M + 2, so M - 3 is returned and
    // the last channel lands on M.
    if (std::int64_t(Start) + Count - 1 >= MAX_DEVICE_CHANNELS)
        return MAX_DEVICE_CHANNELS - Count + 1;
    return Start;
}

TNameCheck CheckFixtureName(const QString& Name, const QString& OpeningName, const TDeviceList& Devices)
{
    TNameCheck check;
    // The name the editor opened with is not looked up, so keeping a fixture's own name is never
    // reported as taken.
    if (Name != OpeningName)
        check.Taken = GetDevice(Devices, Name) != nullptr;
    // An empty name is refused but not marked as taken.
    check.Accepted = !check.Taken && !Name.isEmpty();
    return check;
}

TColor NewRangeColor(const QString& Icon)
{
    // The index of one character of an icon string laid out in rows of ICON_SIZE: row 20, column
    // 4, counting from 1.
    constexpr int COLOR_LETTER = (20 - 1) * ICON_SIZE + (4 - 1);
    if (Icon.size() == 1)
        return TamorinCToC(Icon.at(0));
    if (Icon.size() > COLOR_LETTER)
        return TamorinCToC(Icon.at(COLOR_LETTER));
    // A string too short for that index, including an empty one, gives colour 0.
    return 0;
}

std::optional<std::int32_t> PreviewChannel(const TDevice& Device, TRangePage Page)
{
    const TRangePageInfo& info = RangePages()[Page];
    // There is no preview channel when the role is off, or when its absolute channel falls outside
    // 1..CHANNEL_COUNT.
    if (!(Device.*info.Available))
        return std::nullopt;
    const std::int64_t c = Device.AbsoluteChannel(Device.*info.Channel);
    if (c < 1 || c > CHANNEL_COUNT)
        return std::nullopt;
    return static_cast<std::int32_t>(c);
}

bool AddRangeFromLibrary(TDeviceParametersValues& Values, const TDeviceParameter& Entry)
{
    // A parameter already listed by name is left alone and false is returned; a new one starts at
    // 0..0 with the colour taken from its image.
    if (Values.IsInList(Entry.ParameterName))
        return false;
    Values.AddParameterValue(Entry.ParameterName, 0, 0, NewRangeColor(Entry.Image));
    return true;
}

bool ChangeParameterChannelValue(TDevice& Device, TRangePage Page, int Row, bool IsMin, std::uint8_t Value,
                                 TProcessOutput& Output)
{
    std::vector<TDeviceParameterValue>& ranges = (Device.*RangePages()[Page].Values).ParametersValues;
    if (Row < 0 || Row >= static_cast<int>(ranges.size()))
        return false;
    // An invalid row has already returned without touching the output. Otherwise any preview
    // channel gets its switch cleared and the value written to ValuesManual before the range
    // changes.
    if (const std::optional<std::int32_t> c = PreviewChannel(Device, Page)) {
        Output.ChannelSwitch[*c] = 0;
        Output.ValuesManual[*c] = Value;
    }
    TDeviceParameterValue& range = ranges[static_cast<std::size_t>(Row)];
    (IsMin ? range.MinValue : range.MaxValue) = Value;
    return true;
}

void SetMacroStep(TMacro& Macro, std::int32_t Channel, std::uint8_t Value)
{
    // An existing step is removed first, so the new value replaces it instead of being added as a
    // second step for the channel.
    if (Macro.Get(Channel))
        Macro.Remove(Channel);
    Macro.Add(Channel, Value);
}

bool SetLastMacroStepValue(TMacro& Macro, std::int32_t Channel, std::uint8_t Value)
{
    // The search runs from the end, so the latest step of the channel is the one changed; false
    // when there is none.
    for (auto it = Macro.MacroItems.rbegin(); it != Macro.MacroItems.rend(); ++it)
        if (it->Channel == Channel) {
            it->Value = Value;
            return true;
        }
    return false;
}
