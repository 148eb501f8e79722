#pragma once
// What the fixture editor computes, apart from its widgets: the tables that drive
// its role rows and value-range pages, the name check, the last-channel rule, the
// page and panel visibility, and the edits of value ranges and macro steps.

#include "show/classcontrols.h"
#include "show/classdevice.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

class TProcessOutput;

// One role row of the Basic page: a check box for the role's availability and a
// spin edit for its channel within the fixture.
struct TRoleRow {
    const char* Name; // the controls are "ck" + Name and "ed" + Name
    bool TDevice::*Available;
    std::int32_t TDevice::*Channel;
    const QString* CheckText;
    const QString* LabelText;
};
constexpr int ROLE_ROW_COUNT = 20;
const std::array<TRoleRow, ROLE_ROW_COUNT>& RoleRows();

// The six value-range pages, in page order.
enum TRangePage { rpColorI, rpColorII, rpGoboI, rpGoboII, rpPrisma, rpSpecial };
constexpr int RANGE_PAGE_COUNT = 6;

struct TRangePageInfo {
    const char* Name; // "ColorI": page "tb" + Name, list "lst" + Name, picture "imgSel" + Name
    const char* MinName; // the spin edits' names
    const char* MaxName;
    const QString* Caption;
    TDeviceParametersValues TDevice::*Values;
    bool TDevice::*Available; // the role whose channel previews the values
    std::int32_t TDevice::*Channel;
    TParameterLibrary TParameterLibraries::*Library;
};
const std::array<TRangePageInfo, RANGE_PAGE_COUNT>& RangePages();

// The index of the first library entry named Name (exact), -1 when none.
inline int SearchInList(const TParameterLibrary& Library, const QString& Name) { return Library.IndexOf(Name); }

// Whether a value-range page is shown for the fixture: its wheel is available
// (colour wheel I also for CMY and RGB fixtures).
bool RangePageShown(const TDevice& Device, TRangePage Page);

// The 3D panels and the fixture types that show them.
enum T3DPanel { p3dAngles, p3dColor, p3dStrobe, p3dLaser };
constexpr int PANEL_3D_COUNT = 4;
bool Panel3DShown(T3DPanel Panel, std::int32_t FixtureType);

// The fixed items of the laser type list.
const QStringList& LaserTypes();

// The start channel that keeps a block of Count channels inside 1..4096: a block
// that would reach past channel 4096 starts at 4097 - Count.
std::int32_t FitStartChannel(std::int32_t Start, std::int32_t Count);

// The name check: a name is accepted when it is not empty and is either the name
// the fixture had when the editor opened or no fixture's name (letter case counts).
struct TNameCheck {
    bool Taken = false; // another fixture bears it: the editor shows its note
    bool Accepted = false;
};
TNameCheck CheckFixtureName(const QString& Name, const QString& OpeningName, const TDeviceList& Devices);

// The colour of a new value range from its library picture: its 612th letter (row 20,
// column 4), or its only letter; black for a text of another length.
TColor NewRangeColor(const QString& Icon);

// The absolute channel on which a value-range page previews its values; none when the
// fixture lacks the page's role or the channel lies outside 1..4096.
std::optional<std::int32_t> PreviewChannel(const TDevice& Device, TRangePage Page);

// Appends a range of the library entry's name (0, 0, colour of its picture) unless
// the fixture's list already holds that name. False when nothing was added.
bool AddRangeFromLibrary(TDeviceParametersValues& Values, const TDeviceParameter& Entry);

// Stores a changed minimum (IsMin) or maximum into range Row of the page's list and
// previews it on the page's channel of Output (switch 0, manual value). The value is
// stored even when there is no channel to preview on. False for a row outside the list.
bool ChangeParameterChannelValue(TDevice& Device, TRangePage Page, int Row, bool IsMin, std::uint8_t Value,
                                 TProcessOutput& Output);

// A macro step for Channel with Value: an older step of that channel is removed
// first, so the step ends up last.
void SetMacroStep(TMacro& Macro, std::int32_t Channel, std::uint8_t Value);
// The last step of Channel takes Value; false when the macro has no such step.
bool SetLastMacroStepValue(TMacro& Macro, std::int32_t Channel, std::uint8_t Value);
