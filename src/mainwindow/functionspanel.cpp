/*
 * Helpers behind the functions panel that take a selection of fixtures and work out what it
 * offers, where each control goes, how each role's channels are switched, and how operator input
 * is written into the process output. BuildFunctionsContent merges the selection into role
 * availability, shared wheel value names, macro names and channel descriptions. LayoutFunctions
 * turns that content and the parameter libraries into pixel positions for two scrollable pages.
 * CountSwitches, RoleStatus and DescriptionStatuses read TProcessOutput::ChannelSwitch to caption
 * and colour each section, and FaderValue and DescriptionValues read ValuesManual to set the
 * controls. Every write except a macro goes through FaderChannel or InSpace, so it only touches
 * channels inside the channel space.
 */
#include "mainwindow/functionspanel.h"

#include "common/dmxpublic.h"
#include "common/language.h"
#include "show/classcontrols.h"
#include "show/classdevice.h"
#include "show/classprocessoutput.h"

#include <QHash>

#include <algorithm>
#include <unordered_set>

namespace {

// One row per single role. Available and Channel are member pointers, so one lookup reads the flag
// or channel of any TDevice.
struct TRoleRow {
    const char* Name;
    const QString* Label;
    const char* Key;
    bool TDevice::*Available;
    std::int32_t TDevice::*Channel;
};

// The role table: names, texts, keys and the fixture's fields, in role order.
const TRoleRow& Row(int Role)
{
    // Indexed by role number, so the rows must stay in the role enumeration's order. CMY has no
    // row here.
    static const TRoleRow rows[SINGLE_ROLE_COUNT] = {
        {"ColorI", &LColorI, "Shift+A", &TDevice::ColorIAvailable, &TDevice::ColorIChannel},
        {"ColorII", &LColorII, "Shift+S", &TDevice::ColorIIAvailable, &TDevice::ColorIIChannel},
        {"GoboI", &LGoboI, "Shift+D", &TDevice::GoboIAvailable, &TDevice::GoboIChannel},
        {"GoboII", &LGoboII, "Shift+F", &TDevice::GoboIIAvailable, &TDevice::GoboIIChannel},
        {"Prisma", &LPrisma, "Shift+G", &TDevice::PrismaAvailable, &TDevice::PrismaChannel},
        {"Special", &LSpecial, "Shift+H", &TDevice::SpecialAvailable, &TDevice::SpecialChannel},
        {"Dimmer", &LDimmer, "Shift+J", &TDevice::DimmerAvailable, &TDevice::DimmerChannel},
        {"Iris", &LIris, "Shift+K", &TDevice::IrisAvailable, &TDevice::IrisChannel},
        {"Focus", &LFocus, "Shift+L", &TDevice::FocusAvailable, &TDevice::FocusChannel},
        {"Zoom", &LZoom, "Shift+Z", &TDevice::ZoomAvailable, &TDevice::ZoomChannel},
        {"Frost", &LFrost, "Shift+X", &TDevice::FrostAvailable, &TDevice::FrostChannel},
        {"Strobe", &LStrobe, "Shift+C", &TDevice::StrobeAvailable, &TDevice::StrobeChannel},
        {"Speed", &LSpeed, "Shift+V", &TDevice::SpeedAvailable, &TDevice::SpeedChannel},
        {"GoboRot", &LGoboRot, "Shift+B", &TDevice::GoboRotAvailable, &TDevice::GoboRotChannel},
        {"PrismaRot", &LPrismaRot, "Shift+N", &TDevice::PrismaRotAvailable, &TDevice::PrismaRotChannel},
        {"SpeedGoboChange", &LSpeedGoboChange, "Shift+M", &TDevice::SpeedGoboChangeAvailable,
         &TDevice::SpeedGoboChangeChannel},
    };
    // No bounds check here; every caller tests Role against SINGLE_ROLE_COUNT first.
    return rows[Role];
}

// FNV-1a over the UTF-16 units: cheap for the short names of value ranges.
struct TViewHash {
    // Hashes the views that AddOnList keeps in its name set, so no QString copies are made.
    std::size_t operator()(QStringView S) const noexcept
    {
        std::uint64_t h = 14695981039346656037ull;
        for (QChar c : S) {
            h ^= c.unicode();
            h *= 1099511628211ull;
        }
        return static_cast<std::size_t>(h);
    }
};

bool HasMixing(const TDevice& Device) { return Device.IsCMY || Device.IsRGB; }

// Channels are 1-based. Returns nothing below 1 or above CHANNEL_COUNT, and takes a 64-bit value
// so a start channel plus an offset cannot overflow before the test.
std::optional<int> InSpace(std::int64_t Channel)
{
    if (Channel < 1 || Channel > CHANNEL_COUNT)
        return std::nullopt;
    return static_cast<int>(Channel);
}

// Non-zero means the channel plays from the scene; zero means it is under manual control, as
// StatusOf names the cases.
bool SwitchOn(const TProcessOutput& Output, int Channel) { return Output.ChannelSwitch[Channel] != 0; }

// The mixing faders whose channels a role covers: C, M and Y for mixing, else its own.
std::vector<int> FadersOf(int Role)
{
    // A single role's fader number is the role number itself.
    if (Role == frCMY)
        return {FADER_C, FADER_M, FADER_Y};
    return {Role};
}

} // namespace

// CMY is answered before the range test because it has no row in the table; other out-of-range
// roles give an empty string.
QString RoleName(int Role)
{
    if (Role == frCMY)
        return QStringLiteral("CMY");
    if (Role < 0 || Role >= SINGLE_ROLE_COUNT)
        return QString();
    return QString::fromLatin1(Row(Role).Name);
}

QString RoleLabelText(int Role)
{
    if (Role == frCMY)
        return LColorCMY;
    if (Role < 0 || Role >= SINGLE_ROLE_COUNT)
        return QString();
    return *Row(Role).Label;
}

QString RoleKeyText(int Role)
{
    if (Role == frCMY)
        return QStringLiteral("Shift+P");
    if (Role < 0 || Role >= SINGLE_ROLE_COUNT)
        return QString();
    return QString::fromLatin1(Row(Role).Key);
}

// The short codes index the wheels in the same order as the first six roles.
QString WheelCode(int Wheel)
{
    static const char* const codes[WHEEL_COUNT] = {"c1", "c2", "g1", "g2", "p", "s"};
    if (Wheel < 0 || Wheel >= WHEEL_COUNT)
        return QString();
    return QString::fromLatin1(codes[Wheel]);
}

// A linear search that inverts WheelCode; -1 means an unknown code.
int WheelOfCode(const QString& Code)
{
    for (int w = 0; w < WHEEL_COUNT; ++w)
        if (WheelCode(w) == Code)
            return w;
    return -1;
}

bool HasRole(const TDevice& Device, int Role)
{
    if (Role == frCMY)
        return HasMixing(Device);
    if (Role < 0 || Role >= SINGLE_ROLE_COUNT)
        return false;
    return Device.*(Row(Role).Available);
}

// Gives 0 for any role without a table row; FaderChannel only calls it after HasRole has answered
// true.
std::int32_t RoleChannel(const TDevice& Device, int Role)
{
    if (Role < 0 || Role >= SINGLE_ROLE_COUNT)
        return 0;
    return Device.*(Row(Role).Channel);
}

// Mixing faders read the fixture's C, M or Y field; any other fader is treated as a role. Both are
// made absolute and then range-checked, so a fixture without the function, or one patched past the
// end, yields nothing.
std::optional<int> FaderChannel(const TDevice& Device, int Fader)
{
    if (Fader >= FADER_C && Fader <= FADER_Y) {
        if (!HasMixing(Device))
            return std::nullopt;
        const std::uint8_t c = Fader == FADER_C ? Device.CChannel : Fader == FADER_M ? Device.MChannel : Device.YChannel;
        return InSpace(Device.AbsoluteChannel(c));
    }
    if (!HasRole(Device, Fader))
        return std::nullopt;
    return InSpace(Device.AbsoluteChannel(RoleChannel(Device, Fader)));
}

// Any wheel other than the five named ones, Special included, falls to Special.
const TDeviceParametersValues& WheelValues(const TDevice& Device, int Wheel)
{
    switch (Wheel) {
    case frColorI:
        return Device.ColorI;
    case frColorII:
        return Device.ColorII;
    case frGoboI:
        return Device.GoboI;
    case frGoboII:
        return Device.GoboII;
    case frPrisma:
        return Device.Prisma;
    default:
        return Device.Special;
    }
}

// Both colour wheels share one colour library, and both gobo wheels share the gobo library.
const TParameterLibrary& WheelLibrary(const TParameterLibraries& Library, int Wheel)
{
    switch (Wheel) {
    case frColorI:
    case frColorII:
        return Library.Color;
    case frGoboI:
    case frGoboII:
        return Library.Gobo;
    case frPrisma:
        return Library.Prisma;
    default:
        return Library.Special;
    }
}

// ---------------------------------------------------------------------------
// Content

void AddOnList(bool FirstTime, QStringList& List, const TDeviceParametersValues& Parameters, bool CanRemove)
{
    // The first fixture seeds the list with its value names in its own order.
    if (FirstTime) {
        List.clear();
        for (const TDeviceParameterValue& v : Parameters.ParametersValues)
            List.append(v.ParameterName);
        return;
    }
    // Later fixtures only narrow the list, keeping the names they also have. Example: list {Red,
    // Blue, Green} against a fixture with {Blue, Red}. Red misses at cursor 0, so the set is built
    // and Red kept; Blue matches at cursor 0; Green misses at cursor 1 and is not in the set. The
    // result is {Red, Blue}.
    if (!CanRemove || List.isEmpty())
        return;
    // Fixtures of one kind list their ranges in the same order: each name is first
    // looked for where the last one was found, so alike fixtures merge in linear
    // time; a fixture in another order is looked up through a set of its names.
    const auto& values = Parameters.ParametersValues;
    const std::size_t n = values.size();
    std::size_t cursor = 0;
    // Built at most once per call, and only when the ordered match first fails. The views point
    // into Parameters, which outlives the set.
    std::optional<std::unordered_set<QStringView, TViewHash>> names;
    List.removeIf([&](const QString& name) {
        if (cursor < n && values[cursor].ParameterName == name) {
            ++cursor;
            return false;
        }
        if (!names) {
            names.emplace();
            names->reserve(n);
            for (const TDeviceParameterValue& v : values)
                names->insert(QStringView(v.ParameterName));
        }
        return !names->contains(QStringView(name));
    });
}

TFunctionsContent BuildFunctionsContent(const std::vector<const TDevice*>& Devices)
{
    // Single roles start available and are ANDed over the selection, so they end up available only
    // if every fixture has them. CMY starts off and is ORed, so any one mixing fixture turns it
    // on.
    TFunctionsContent c;
    for (int r = 0; r < SINGLE_ROLE_COUNT; ++r)
        c.Available[static_cast<std::size_t>(r)] = true;
    c.Available[frCMY] = false;
    bool firstHasColorI = false;
    bool firstHasColorII = false;
    // Case-folded names to their index, so that large selections merge in one pass.
    QHash<QString, std::int32_t> descriptions;
    QHash<QString, bool> macros;

    for (const TDevice* d : Devices) {
        // Found still 0 means this is the first fixture, whose wheel names seed the lists.
        const bool first = c.Found == 0;
        // Only channels that have both a description and a place within ChannelCount are grouped.
        const qsizetype described = std::min<qsizetype>(d->ChannelCount, d->ChannelDesc.size());
        for (qsizetype j = 0; j < described; ++j) {
            const QString& text = d->ChannelDesc[j];
            if (text.isEmpty())
                continue;
            // A channel beyond the channel space can be neither written nor shown.
            const std::optional<int> channel = InSpace(std::int64_t(d->StartChannel) + j);
            if (!channel)
                continue;
            // Case folding lets "Dimmer" and "dimmer" share one entry, shown with the spelling met
            // first.
            const QString key = text.toCaseFolded();
            auto it = descriptions.constFind(key);
            std::int32_t index;
            if (it == descriptions.constEnd()) {
                index = static_cast<std::int32_t>(c.ParameterDescription.size());
                c.ParameterDescription.append(text);
                descriptions.insert(key, index);
            } else {
                index = it.value();
            }
            // One group per channel, so one description can drive many channels across fixtures.
            c.ParameterGroups.push_back({index, static_cast<std::uint16_t>(*channel)});
        }
        // Macros are also merged case-insensitively; unlike the wheel lists this is a union, not
        // an intersection.
        for (const auto& m : d->Macros.Macros) {
            const QString key = m->MacroName.toCaseFolded();
            if (macros.contains(key))
                continue;
            macros.insert(key, true);
            c.MacroNames.append(m->MacroName);
        }
        for (int w = 0; w < WHEEL_COUNT; ++w)
            AddOnList(first, c.Lists[static_cast<std::size_t>(w)], WheelValues(*d, w), true);

        // firstHasColorI can only be set while the role is still available, and the first fixture
        // lacking the wheel turns it off for good. So the flag ends true exactly when the first
        // fixture has colour I.
        if (c.Available[frColorI]) {
            if (d->ColorIAvailable)
                firstHasColorI = true;
            else
                c.Available[frColorI] = false;
        }
        if (c.Available[frColorII]) {
            if (d->ColorIIAvailable)
                firstHasColorII = true;
            else
                c.Available[frColorII] = false;
        }
        if (HasMixing(*d))
            c.Available[frCMY] = true;
        for (int r = frGoboI; r < SINGLE_ROLE_COUNT; ++r)
            c.Available[static_cast<std::size_t>(r)] = c.Available[static_cast<std::size_t>(r)] && HasRole(*d, r);
        ++c.Found;
    }

    // With an empty selection the loop never ran, so the initial "available" flags are cleared
    // here.
    if (c.Found == 0) {
        for (QStringList& l : c.Lists)
            l.clear();
        c.Available.fill(false);
        return c;
    }

    // A selection that mixes CMY/RGB fixtures with colour wheels shows the first
    // fixture's wheel, with the first fixture's value names, beside the mixing.
    if (c.Available[frCMY]) {
        if (firstHasColorI) {
            c.Available[frColorI] = true;
            AddOnList(true, c.Lists[frColorI], Devices.front()->ColorI, false);
        }
        if (firstHasColorII) {
            c.Available[frColorII] = true;
            AddOnList(true, c.Lists[frColorII], Devices.front()->ColorII, false);
        }
    }
    return c;
}

// ---------------------------------------------------------------------------
// Layout

TScrollRange PageScrollRange(int WTop, int Height)
{
    TScrollRange r;
    // Only content taller than the page scrolls. Example: WTop 700 and Height 400 give Maximum
    // 300, LargeChange 100 and SmallChange 50, with 1 as the floor for tiny excesses.
    if (WTop > Height) {
        r.Maximum = WTop - Height;
        r.LargeChange = std::max(1, r.Maximum / 3);
        r.SmallChange = std::max(1, r.Maximum / 6);
    }
    return r;
}

TFunctionsLayout LayoutFunctions(const TFunctionsContent& Content, const TParameterLibraries& Library, int FWidth,
                                 int FHeight, int DHeight)
{
    TFunctionsLayout l;
    // -1 marks a role with no label or fader on the page.
    l.LabelTop.fill(-1);
    l.FaderTop.fill(-1);
    int top = 0;
    // Macro buttons come first, 20 px high on a 21 px pitch.
    for (qsizetype i = 0; i < Content.MacroNames.size(); ++i) {
        l.MacroButtons.emplace_back(0, top, FWidth, 20);
        top += 21;
    }
    for (int w = 0; w < WHEEL_COUNT; ++w) {
        const auto ws = static_cast<std::size_t>(w);
        if (Content.Available[ws]) {
            l.LabelTop[ws] = top;
            top += 18;
        }
        if (!Content.Lists[ws].isEmpty()) {
            // The first library entry of each name.
            const TParameterLibrary& lib = WheelLibrary(Library, w);
            QHash<QString, int> index;
            index.reserve(lib.Count());
            // Walking from last to first lets earlier entries overwrite later ones, so each name
            // maps to its first index.
            for (int k = lib.Count() - 1; k >= 0; --k)
                index.insert(lib.Items()[static_cast<std::size_t>(k)].ParameterName, k);
            int x = 0;
            for (const QString& name : Content.Lists[ws]) {
                // A value name that the library lacks gets no button.
                const int k = index.value(name, -1);
                if (k < 0)
                    continue;
                // Buttons sit on a 33 px pitch and wrap once x passes FWidth - 20. At FWidth 100,
                // x runs 0, 33, 66, then 99 wraps, so three fit per row.
                if (x > FWidth - 20) {
                    top += 33;
                    x = 0;
                }
                l.ValueButtons.push_back({w, name, k, QRect(x + 4, top + 5, 32, 32)});
                x += 33;
            }
            // Room for the last row of buttons plus a gap. A wheel with names but no availability
            // still shows its buttons, without a label or fader.
            top += 39;
        }
        if (Content.Available[ws]) {
            l.FaderTop[ws] = top;
            top += 32;
        }
    }
    // The remaining single roles each take a 18 px label and a 32 px fader.
    for (int r = frDimmer; r < SINGLE_ROLE_COUNT; ++r) {
        const auto rs = static_cast<std::size_t>(r);
        if (!Content.Available[rs])
            continue;
        l.LabelTop[rs] = top;
        top += 18;
        l.FaderTop[rs] = top;
        top += 32;
    }
    if (Content.Available[frCMY]) {
        l.LabelTop[frCMY] = top;
        top += 18;
        // FaderTop is also indexed by fader number, and the C, M and Y faders follow one another.
        for (int f = FADER_C; f <= FADER_Y; ++f) {
            l.FaderTop[static_cast<std::size_t>(f)] = top;
            top += 32;
        }
        l.PictureTop = top + 2;
        // The whole picture and a little room below it can be scrolled into view.
        top += PICKER_HEIGHT + 2;
    }
    // Spare room at the foot of each page.
    top += 30;
    l.FunctionsHeight = top;
    l.FunctionsScroll = PageScrollRange(top, FHeight);

    // The descriptions page is laid out from the top again and scrolls on its own.
    top = 0;
    for (qsizetype i = 0; i < Content.ParameterDescription.size(); ++i) {
        l.DescriptionTops.push_back(top);
        top += DESCRIPTION_HEIGHT + 1;
    }
    top += 30;
    l.DescriptionsHeight = top;
    l.DescriptionsScroll = PageScrollRange(top, DHeight);
    return l;
}

// ---------------------------------------------------------------------------
// Status

TChannelStatus StatusOf(int Sum, int Total)
{
    // Sum is tested first, so a total of 0 also reads as Manual.
    if (Sum == 0)
        return TChannelStatus::Manual;
    if (Sum == Total)
        return TChannelStatus::Scene;
    return TChannelStatus::NotAll;
}

TSwitchCounts CountSwitches(const std::vector<const TDevice*>& Devices, const TProcessOutput& Output)
{
    TSwitchCounts c;
    for (const TDevice* d : Devices) {
        ++c.Found;
        // Each role's faders, as FadersOf gives them, without a list per fixture and role.
        for (int r = 0; r < ROLE_COUNT; ++r) {
            // CMY spans the three mixing faders, so one fixture can add up to 3 to its sum.
            const int first = r == frCMY ? FADER_C : r;
            const int last = r == frCMY ? FADER_Y : r;
            for (int f = first; f <= last; ++f)
                if (const auto ch = FaderChannel(*d, f); ch && SwitchOn(Output, *ch))
                    ++c.Sum[static_cast<std::size_t>(r)];
        }
        // The pad counts pan, tilt and their fine channels over all fixtures: PadChannels is how
        // many exist in the space, PadSum how many are switched on.
        const std::pair<bool, std::int32_t> pad[] = {{d->PanAvailable, d->PanChannel},
                                                     {d->TiltAvailable, d->TiltChannel},
                                                     {d->FinePanAvailable, d->FinePanChannel},
                                                     {d->FineTiltAvailable, d->FineTiltChannel}};
        for (const auto& [has, channel] : pad) {
            if (!has)
                continue;
            if (const auto ch = InSpace(d->AbsoluteChannel(channel))) {
                ++c.PadChannels;
                if (SwitchOn(Output, *ch))
                    ++c.PadSum;
            }
        }
    }
    return c;
}

TChannelStatus RoleStatus(const TSwitchCounts& Counts, int Role)
{
    // Example: two CMY fixtures give a total of 6; with 4 mixing channels switched on the status
    // is NotAll.
    const int total = Role == frCMY ? 3 * Counts.Found : Counts.Found;
    return StatusOf(Counts.Sum[static_cast<std::size_t>(Role)], total);
}

QString StatusSuffix(TChannelStatus Status)
{
    switch (Status) {
    case TChannelStatus::Manual:
        return LPManual;
    case TChannelStatus::Scene:
        return LPProgram;
    default:
        return LPNotAll;
    }
}

QString RoleCaption(int Role, TChannelStatus Status)
{
    // The caption is the label text, then the status suffix, then the shortcut text.
    return RoleLabelText(Role) + StatusSuffix(Status) + RoleKeyText(Role);
}

TColor RoleStatusColor(TChannelStatus Status)
{
    switch (Status) {
    case TChannelStatus::Manual:
        return 0x800000; // navy
    case TChannelStatus::Scene:
        return 0x008000; // green
    default:
        return 0x0000FF; // red
    }
}

QString PadCaption(TChannelStatus Status) { return LPad + StatusSuffix(Status) + QStringLiteral("Shift+Esc"); }

std::vector<TDescriptionStatus> DescriptionStatuses(const std::vector<TParameterGroup>& Groups, int Count,
                                                    const TProcessOutput& Output)
{
    // One walk over the channels: the descriptions page can hold thousands of faders.
    std::vector<TDescriptionStatus> statuses(static_cast<std::size_t>(std::max(0, Count)));
    // A description is Scene if any of its channels is switched on and Manual if any is off;
    // having both makes DescriptionSuffix answer NotAll.
    for (const TParameterGroup& g : Groups) {
        if (g.NameIndex < 0 || g.NameIndex >= Count)
            continue;
        TDescriptionStatus& s = statuses[static_cast<std::size_t>(g.NameIndex)];
        if (SwitchOn(Output, g.Channel))
            s.Scene = true;
        else
            s.Manual = true;
    }
    return statuses;
}

QString DescriptionSuffix(bool Manual, bool Scene)
{
    if (Scene && !Manual)
        return LPProgram;
    if (Manual && !Scene)
        return LPManual;
    return LPNotAll;
}

TColor DescriptionColor(bool Manual, bool Scene)
{
    if (Scene && !Manual)
        return 0x0000FF; // red
    if (Manual && !Scene)
        return 0x008000; // green
    return 0x800000; // navy
}

// ---------------------------------------------------------------------------
// Writes

std::optional<std::uint8_t> FaderValue(const std::vector<const TDevice*>& Devices, const TProcessOutput& Output,
                                       int Fader)
{
    // Only the first fixture that has the fader sets the shown value; the others may differ.
    for (const TDevice* d : Devices)
        if (const auto ch = FaderChannel(*d, Fader))
            return Output.ValuesManual[*ch];
    return std::nullopt;
}

std::vector<std::optional<std::uint8_t>> DescriptionValues(const std::vector<TParameterGroup>& Groups, int Count,
                                                           const TProcessOutput& Output)
{
    // One walk over the channels: the descriptions page can hold thousands of faders.
    std::vector<std::optional<std::uint8_t>> values(static_cast<std::size_t>(std::max(0, Count)));
    for (const TParameterGroup& g : Groups) {
        if (g.NameIndex < 0 || g.NameIndex >= Count || !InSpace(g.Channel))
            continue;
        auto& value = values[static_cast<std::size_t>(g.NameIndex)];
        // The first group of each description, in Groups order, gives its value.
        if (!value)
            value = Output.ValuesManual[g.Channel];
    }
    return values;
}

void WriteFader(const std::vector<const TDevice*>& Devices, TProcessOutput& Output, int Fader, std::uint8_t Value,
                bool FromPicker)
{
    for (const TDevice* d : Devices) {
        const auto ch = FaderChannel(*d, Fader);
        if (!ch)
            continue;
        // Picker values are RGB, so a CMY fixture gets the complement. Example: 200 from the
        // picker writes 55.
        const bool invert = FromPicker && Fader >= FADER_C && d->IsCMY;
        Output.ValuesManual[*ch] = invert ? static_cast<std::uint8_t>(255 - Value) : Value;
    }
}

void ToggleRoleSwitch(const std::vector<const TDevice*>& Devices, TProcessOutput& Output, int Role)
{
    const TSwitchCounts counts = CountSwitches(Devices, Output);
    const int total = Role == frCMY ? 3 * counts.Found : counts.Found;
    // If any counted channel is off, every channel of the role is switched on; only when all are
    // on are they all switched off.
    const std::uint8_t to = counts.Sum[static_cast<std::size_t>(Role)] < total ? 1 : 0;
    for (const TDevice* d : Devices)
        for (int f : FadersOf(Role))
            if (const auto ch = FaderChannel(*d, f))
                Output.ChannelSwitch[*ch] = to;
}

std::optional<std::uint8_t> WriteValueRange(const std::vector<const TDevice*>& Devices, TProcessOutput& Output,
                                            int Wheel, const QString& Name, TColor Color)
{
    std::optional<std::uint8_t> shown;
    bool first = true;
    for (const TDevice* d : Devices) {
        const bool has = HasRole(*d, Wheel);
        if (has) {
            // Each fixture looks up Name in its own value ranges, so alike names may land on
            // different DMX values.
            const std::uint8_t v = WheelValues(*d, Wheel).GetValue(Name);
            if (const auto ch = FaderChannel(*d, Wheel))
                Output.ValuesManual[*ch] = v;
            // first is cleared after the first fixture whether or not it has the wheel, so the
            // shown value comes only from the first fixture in the list, and is empty if that
            // fixture lacks the wheel.
            if (first)
                shown = v;
        }
        // Colour I buttons colour every mixing fixture; colour II ones only those with the wheel.
        const bool colour = (Wheel == frColorI || (Wheel == frColorII && has)) && HasMixing(*d);
        if (colour) {
            // Red, green and blue go to the C, M and Y faders, inverted for CMY fixtures. Example:
            // colour (255, 0, 128) on a CMY fixture writes 0, 255, 127.
            const int parts[3] = {TColorRed(Color), TColorGreen(Color), TColorBlue(Color)};
            for (int i = 0; i < 3; ++i) {
                const int v = d->IsCMY ? 255 - parts[i] : parts[i];
                if (const auto ch = FaderChannel(*d, FADER_C + i))
                    Output.ValuesManual[*ch] = static_cast<std::uint8_t>(v);
            }
        }
        first = false;
    }
    return shown;
}

void WriteMacro(const std::vector<const TDevice*>& Devices, TProcessOutput& Output, const QString& Name)
{
    // The fixture itself decides which channels a macro sets.
    for (const TDevice* d : Devices)
        d->SetMacro(Output, Name);
}

void WriteDescription(const std::vector<TParameterGroup>& Groups, TProcessOutput& Output, int NameIndex,
                      std::uint8_t Value)
{
    // Writes to every channel that carries the description, across all fixtures.
    for (const TParameterGroup& g : Groups)
        if (g.NameIndex == NameIndex && InSpace(g.Channel))
            Output.ValuesManual[g.Channel] = Value;
}

void SetDescriptionSwitch(const std::vector<TParameterGroup>& Groups, TProcessOutput& Output, int NameIndex,
                          bool WasManual)
{
    // WasManual is the status before the click: a manual description moves to the scene (1), and
    // any other moves to manual (0).
    const std::uint8_t to = WasManual ? 1 : 0;
    for (const TParameterGroup& g : Groups)
        if (g.NameIndex == NameIndex && InSpace(g.Channel))
            Output.ChannelSwitch[g.Channel] = to;
}

std::optional<TNextValue> NextValue(std::int32_t Counter, int Count)
{
    if (Count <= 0)
        return std::nullopt;
    // Example with Count 5: Counter 4 gives (4, 5), and Counter 5 or -1 restarts at (0, 1).
    // Feeding the second value back in makes the calls cycle through 0..4.
    if (Counter >= 0 && Counter < Count)
        return TNextValue{Counter, Counter + 1};
    return TNextValue{0, 1};
}

// ---------------------------------------------------------------------------
// Picker

QImage PickerImage()
{
    QImage image(PICKER_WIDTH, PICKER_HEIGHT, QImage::Format_RGB32);
    for (int y = 0; y < PICKER_HEIGHT; ++y) {
        // Lightness runs from 0.95 on the top row down to 0.05 on the bottom row; this needs
        // PICKER_HEIGHT above 1.
        const double lightness = 0.95 - 0.9 * y / (PICKER_HEIGHT - 1);
        for (int x = 0; x < PICKER_WIDTH; ++x) {
            // Hue runs from 0 at the left edge to just under 1 at the right, at full saturation.
            const double hue = double(x) / PICKER_WIDTH;
            image.setPixel(x, y, QColor::fromHslF(static_cast<float>(hue), 1.0f, static_cast<float>(lightness)).rgb());
        }
    }
    return image;
}

TColor PickerColor(const QImage& Picture, int X, int Y)
{
    if (Picture.isNull())
        return 0;
    // Coordinates are clamped, so a drag past the edge picks the edge pixel; a null picture gives
    // 0.
    const int x = std::clamp(X, 0, Picture.width() - 1);
    const int y = std::clamp(Y, 0, Picture.height() - 1);
    return RgbToTColor(Picture.pixel(x, y));
}

// ---------------------------------------------------------------------------
// Edit strip

TEditStripLayout EditStripLayout(int Height)
{
    const int h = Height;
    // Clamps a height that would go negative on a very short strip to zero.
    auto high = [](int v) { return std::max(0, v); };
    TEditStripLayout l;
    // Below 192 px the seven buttons share two 32 px columns; otherwise they stack in one column.
    // Example: at h = 300 the first button is 156 px tall, and the others follow at 156, 188, 220,
    // 236, 252 and 268, reaching the bottom.
    if (h < 192) {
        l.Width = 64;
        l.Buttons = {QRect(0, 0, 32, high(h - 64)),  QRect(32, 0, 32, high(h - 48)), QRect(0, h - 64, 32, 32),
                     QRect(32, h - 48, 32, 16),      QRect(0, h - 32, 32, 16),      QRect(0, h - 16, 32, 16),
                     QRect(32, h - 32, 32, 32)};
    } else {
        l.Width = 32;
        l.Buttons = {QRect(0, 0, 32, high(h - 144)), QRect(0, h - 144, 32, 32), QRect(0, h - 112, 32, 32),
                     QRect(0, h - 80, 32, 16),       QRect(0, h - 64, 32, 16),  QRect(0, h - 48, 32, 16),
                     QRect(0, h - 32, 32, 32)};
    }
    return l;
}
