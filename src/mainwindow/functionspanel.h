#pragma once
// What the functions panel computes without a display: which role sections the
// selected fixtures offer, the value names, macro names and channel descriptions
// they share, where every control of both pages stands, the status of each role
// and description (manual, scene or a mixture), and the writes of its controls
// into the main output processor.
//
// The fixtures are always given as the found ones in panel order: names that
// find no fixture are dropped by the caller, so "the first fixture" is the first
// fixture found.

#include "common/dmxcolor.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class TDevice;
class TDeviceParametersValues;
class TParameterLibrary;
class TProcessOutput;
struct TParameterLibraries;

// The role sections of the functions page, in the order of the role table: the
// six wheels, the ten single faders, then mixing.
enum TFunctionRole : int {
    frColorI,
    frColorII,
    frGoboI,
    frGoboII,
    frPrisma,
    frSpecial,
    frDimmer,
    frIris,
    frFocus,
    frZoom,
    frFrost,
    frStrobe,
    frSpeed,
    frGoboRot,
    frPrismaRot,
    frSpeedGoboChange,
    frCMY,
};
constexpr int ROLE_COUNT = 17;
// The roles with one channel each (all but mixing).
constexpr int SINGLE_ROLE_COUNT = 16;
constexpr int WHEEL_COUNT = 6;
// The faders: one per single role, then C, M and Y.
constexpr int FADER_COUNT = 19;
constexpr int FADER_C = 16;
constexpr int FADER_M = 17;
constexpr int FADER_Y = 18;

// The role's name as the controls are named after it ("ColorI" for lbColorI).
QString RoleName(int Role);
// The role label's text in the current language ("color I") and its key ("Shift+A").
QString RoleLabelText(int Role);
QString RoleKeyText(int Role);
// The parameter code of a wheel's value-range buttons ("c1", "c2", "g1", "g2", "p", "s");
// -1 / "" for other roles and codes.
QString WheelCode(int Wheel);
int WheelOfCode(const QString& Code);

bool HasRole(const TDevice& Device, int Role);
// The role channel (1-based within the fixture) of a single role.
std::int32_t RoleChannel(const TDevice& Device, int Role);
// The absolute channel of a single role, or of C/M/Y (FADER_C..FADER_Y) for mixing;
// nullopt when it lies outside 1..4096 or the fixture lacks the role.
std::optional<int> FaderChannel(const TDevice& Device, int Fader);
const TDeviceParametersValues& WheelValues(const TDevice& Device, int Wheel);
const TParameterLibrary& WheelLibrary(const TParameterLibraries& Library, int Wheel);

// ---- What a rebuild shows

struct TParameterGroup {
    std::int32_t NameIndex = 0;
    std::uint16_t Channel = 0; // 1..4096
};

struct TFunctionsContent {
    std::array<bool, ROLE_COUNT> Available{};
    // The value names of the six wheels, in the first fixture's order.
    std::array<QStringList, WHEEL_COUNT> Lists;
    // Macro names and channel descriptions, merged ignoring case, as first met.
    QStringList MacroNames;
    QStringList ParameterDescription;
    std::vector<TParameterGroup> ParameterGroups;
    int Found = 0;
};

// Merges a fixture's value names into List: the first fixture's names replace it;
// later ones remove (when CanRemove) the names that fixture lacks (exact case).
void AddOnList(bool FirstTime, QStringList& List, const TDeviceParametersValues& Parameters, bool CanRemove);

TFunctionsContent BuildFunctionsContent(const std::vector<const TDevice*>& Devices);

// ---- Where everything stands

struct TScrollRange {
    int Maximum = 0;
    int LargeChange = 1;
    int SmallChange = 1;
    bool operator==(const TScrollRange&) const = default;
};
// The range of a page WTop high shown in a panel Height high; steps never below 1.
TScrollRange PageScrollRange(int WTop, int Height);

struct TValueButtonPlace {
    int Wheel = 0;
    QString Value;
    int LibraryIndex = 0;
    QRect Rect;
};

// A rebuild's places, in pnlF (functions) and pnlD (descriptions) coordinates,
// unscrolled. A top of -1 means the control is hidden.
struct TFunctionsLayout {
    std::array<int, ROLE_COUNT> LabelTop{};
    std::array<int, FADER_COUNT> FaderTop{}; // the value label stands 2 lower
    int PictureTop = -1;
    std::vector<QRect> MacroButtons; // one per macro name
    std::vector<TValueButtonPlace> ValueButtons; // in creation order
    int FunctionsHeight = 0;
    TScrollRange FunctionsScroll;
    std::vector<int> DescriptionTops; // one per description
    int DescriptionsHeight = 0;
    TScrollRange DescriptionsScroll;
};

constexpr int PICKER_WIDTH = 220;
constexpr int PICKER_HEIGHT = 208;
constexpr int DESCRIPTION_HEIGHT = 51;

TFunctionsLayout LayoutFunctions(const TFunctionsContent& Content, const TParameterLibraries& Library, int FWidth,
                                 int FHeight, int DHeight);

// ---- Status

enum class TChannelStatus { Manual, Scene, NotAll };
// Sum switches on out of Total: none → manual, all → scene, else not all.
TChannelStatus StatusOf(int Sum, int Total);

struct TSwitchCounts {
    int Found = 0;
    std::array<int, ROLE_COUNT> Sum{}; // mixing sums C, M and Y
    int PadChannels = 0;
    int PadSum = 0;
};
TSwitchCounts CountSwitches(const std::vector<const TDevice*>& Devices, const TProcessOutput& Output);
TChannelStatus RoleStatus(const TSwitchCounts& Counts, int Role);

// "color I [manual] Shift+A" and its colour: manual navy, scene green, not all red.
QString RoleCaption(int Role, TChannelStatus Status);
QString StatusSuffix(TChannelStatus Status);
TColor RoleStatusColor(TChannelStatus Status);
// The pad label: "pan/tilt" + suffix + "Shift+Esc".
QString PadCaption(TChannelStatus Status);

// A description's channels: whether any is on manual, any on scene.
struct TDescriptionStatus {
    bool Manual = false;
    bool Scene = false;
};
// By description number (Count of them), in one walk over the channels.
std::vector<TDescriptionStatus> DescriptionStatuses(const std::vector<TParameterGroup>& Groups, int Count,
                                                    const TProcessOutput& Output);
// The caption suffix and colour of a description fader: scene only red, manual
// only green, both or neither navy.
QString DescriptionSuffix(bool Manual, bool Scene);
TColor DescriptionColor(bool Manual, bool Scene);

// ---- What the faders show

// A role fader's channel value: the manual value of the first fixture that has the
// role (C, M or Y for mixing); nullopt when none has it.
std::optional<std::uint8_t> FaderValue(const std::vector<const TDevice*>& Devices, const TProcessOutput& Output,
                                       int Fader);
// The description faders', by description number (Count of them): the manual value
// of each description's first channel; nullopt for a description without one.
std::vector<std::optional<std::uint8_t>> DescriptionValues(const std::vector<TParameterGroup>& Groups, int Count,
                                                           const TProcessOutput& Output);

// ---- Writes

// A role fader: every fixture with the role gets Value on that channel; for C, M
// and Y with FromPicker a CMY fixture gets 255 - Value.
void WriteFader(const std::vector<const TDevice*>& Devices, TProcessOutput& Output, int Fader, std::uint8_t Value,
                bool FromPicker);
// A role label click: all its channels to scene unless all are already on scene,
// then all to manual.
void ToggleRoleSwitch(const std::vector<const TDevice*>& Devices, TProcessOutput& Output, int Role);
// A value-range button of Wheel with its name and glyph colour: each fixture with
// the wheel gets its own range's minimum; mixing fixtures get the colour (colour
// wheels only, CMY fixtures inverted). Returns the first fixture's value when it has the wheel.
std::optional<std::uint8_t> WriteValueRange(const std::vector<const TDevice*>& Devices, TProcessOutput& Output,
                                            int Wheel, const QString& Name, TColor Color);
void WriteMacro(const std::vector<const TDevice*>& Devices, TProcessOutput& Output, const QString& Name);
void WriteDescription(const std::vector<TParameterGroup>& Groups, TProcessOutput& Output, int NameIndex,
                      std::uint8_t Value);
// A description caption click: scene when some channel was on manual, else manual.
void SetDescriptionSwitch(const std::vector<TParameterGroup>& Groups, TProcessOutput& Output, int NameIndex,
                          bool WasManual);

// The next-value step: the button to click among Count buttons of one code for a
// counter, and the counter after. nullopt without buttons.
struct TNextValue {
    int Button = 0;
    std::int32_t Counter = 0;
};
std::optional<TNextValue> NextValue(std::int32_t Counter, int Count);

// ---- The colour picker

// The picker's colour field: hues across, from near white at the top to near black.
QImage PickerImage();
// The colour at a point of the picture, the point clamped onto it.
TColor PickerColor(const QImage& Picture, int X, int Y);

// ---- The edit-control strip beside the fixture panel

struct TEditStripLayout {
    int Width = 32;
    // btShowConfig, btZezeDIR1..5, btEditMode; a height of 0 keeps the design height.
    std::array<QRect, 7> Buttons;
};
TEditStripLayout EditStripLayout(int Height);
