#pragma once
// A fixture of the show: its definition (channel roles, value ranges, macros, channel
// descriptions, LED-frame and 3D settings), its start channel and its place on the
// fixture panel. Role channels count from 1 at the fixture's first channel: role
// channel r sits on the absolute channel StartChannel + r - 1.

#include "common/dmxcolor.h"
#include "show/classcontrols.h"

#include <QString>
#include <QStringList>
#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <vector>

class TProcessOutput;

// Fixture types (FixtureType).
enum TFixtureType : std::int32_t {
    ftOther = 0,
    ftDimmer = 1,
    ftScan = 2,
    ftMovehead = 3,
    ftLEDRGBRound = 4,
    ftLEDRGBRect = 5,
    ftLEDRound = 6,
    ftLEDRect = 7,
    ftLEDFrame = 8,
    ftStrobe = 9,
    ftLaser = 10,
};

// The largest channel count a fixture can have: the whole channel space.
constexpr std::int32_t MAX_DEVICE_CHANNELS = 4096;

class TDevice {
public:
    QString Image; // icon text: 1024 palette letters, or one letter
    std::int32_t X = 0;
    std::int32_t Y = 0;
    QString DeviceName;
    QString Manufacturer;
    QString Model;
    std::int32_t StartChannel = 0;
    std::int32_t ChannelCount = 0;
    bool OnlyFor3D = false;
    bool IsDimmer = false; // marks a dimmer pack in elements without a fixture type
    bool IsCMY = false;
    bool IsRGB = false;
    std::uint8_t CChannel = 0; // R when IsRGB
    std::uint8_t MChannel = 0; // G when IsRGB
    std::uint8_t YChannel = 0; // B when IsRGB
    std::uint8_t CTOChannel = 0;
    bool Blackout = false;
    bool ForcedBlackout = false;
    std::int32_t BlackoutChannel = 0;
    std::uint8_t BlackoutValue = 0;

    bool PanAvailable = false;
    std::int32_t PanChannel = 0;
    bool FinePanAvailable = false;
    std::int32_t FinePanChannel = 0;
    bool TiltAvailable = false;
    std::int32_t TiltChannel = 0;
    bool FineTiltAvailable = false;
    std::int32_t FineTiltChannel = 0;
    bool ColorIAvailable = false;
    std::int32_t ColorIChannel = 0;
    TDeviceParametersValues ColorI;
    bool ColorIIAvailable = false;
    std::int32_t ColorIIChannel = 0;
    TDeviceParametersValues ColorII;
    bool GoboIAvailable = false;
    std::int32_t GoboIChannel = 0;
    TDeviceParametersValues GoboI;
    bool GoboIIAvailable = false;
    std::int32_t GoboIIChannel = 0;
    TDeviceParametersValues GoboII;
    bool GoboIIIAvailable = false;
    std::int32_t GoboIIIChannel = 0;
    TDeviceParametersValues GoboIII;
    bool PrismaAvailable = false;
    std::int32_t PrismaChannel = 0;
    TDeviceParametersValues Prisma;
    bool SpecialAvailable = false;
    std::int32_t SpecialChannel = 0;
    TDeviceParametersValues Special;
    bool DimmerAvailable = false;
    std::int32_t DimmerChannel = 0;
    bool StrobeAvailable = false;
    std::int32_t StrobeChannel = 0;
    bool FocusAvailable = false;
    std::int32_t FocusChannel = 0;
    bool IrisAvailable = false;
    std::int32_t IrisChannel = 0;
    bool ZoomAvailable = false;
    std::int32_t ZoomChannel = 0;
    bool FrostAvailable = false;
    std::int32_t FrostChannel = 0;
    bool FrostIAvailable = false;
    std::int32_t FrostIChannel = 0;
    bool GoboRotAvailable = false;
    std::int32_t GoboRotChannel = 0;
    bool PrismaRotAvailable = false;
    std::int32_t PrismaRotChannel = 0;
    bool SpeedAvailable = false;
    std::int32_t SpeedChannel = 0;
    bool SpeedGoboChangeAvailable = false;
    std::int32_t SpeedGoboChangeChannel = 0;

    QStringList ChannelDesc; // entry k - 1 describes role channel k
    std::int32_t FixtureType = ftOther;
    std::int32_t Angle3DPan = 170;
    bool InvertPan3D = false;
    std::int32_t Angle3DTilt = 110;
    bool InvertTilt3D = false;
    std::int32_t Strobe3DChannel = 0;
    std::int32_t Strobe3DCloseStart = 0;
    std::int32_t Strobe3DCloseEnd = 0;
    std::int32_t Strobe3DStrobeStart = 0;
    std::int32_t Strobe3DStrobeEnd = 0;
    std::int32_t Strobe3DOpenStart = 0;
    std::int32_t Strobe3DOpenEnd = 0;
    TColor Color3D = 0;
    QString LaserType;
    std::int32_t LEDFrameRows = 0;
    std::int32_t LEDFrameCols = 0;
    std::int32_t LEDFrameColorMode = 0; // 0 one colour, 1 RGB in 8 bits, 2 RGB, 3 RGB+dimmer, 4 dimmer+RGB
    std::int32_t LEDFrameFillMode = 0;
    std::int32_t LEDFrameStartChannel = 0;
    bool LEDFrameInvertHorizontal = false;
    bool LEDFrameInvertVertical = false;
    TMacros Macros;
    QString ErrorMessage;

    TDevice() = default;
    TDevice(const TDevice&) = delete;
    TDevice& operator=(const TDevice&) = delete;

    // Reads a "device" element. An empty NewName takes name, x and y from the element;
    // otherwise the fixture is named NewName and keeps its place. Ranges are read
    // with the program's parameter library. A blackout value or mixing channel outside
    // 0..255 (and the range errors of the value lists and macros) end the reading with
    // std::out_of_range, keeping what was read.
    void Define(const QString& NewName, pugi::xml_node Node);
    void Define(const QString& NewName, pugi::xml_node Node, TParameterLibraries& Library);
    // Appends a "device" element to Parent.
    void GetXML(pugi::xml_node Parent) const;
    void GetXML(pugi::xml_node Parent, const TParameterLibraries& Library) const;

    // Writes pan, tilt, fine pan and fine tilt into Output's manual values, for the roles
    // the fixture has; channels outside 1..4096 are skipped.
    void SetPanTilt(TProcessOutput& Output, std::uint8_t Pan, std::uint8_t Tilt, std::uint8_t FinePan,
                    std::uint8_t FineTilt) const;
    // Writes the steps of the macro named Name into Output's manual values.
    void SetMacro(TProcessOutput& Output, const QString& Name) const;

    // Fills the channel descriptions from the fixture type and the roles.
    void PAutoChannelName();
    // Image becomes the built-in icon of the fixture type.
    void PDefaultImage();
    // There is no 3D view.
    void Refresh3D() {}

    // Fill the fixture from an Avolites personality or a Regia fixture text; range
    // names go into the program's parameter library (or Library). In classdeviceimport.cpp.
    void LoadFromAvolites(const QString& Text);
    void LoadFromAvolites(const QString& Text, TParameterLibraries& Library);
    void LoadFromRegia(const QString& Text);

    // The absolute channel of a role channel.
    std::int64_t AbsoluteChannel(std::int32_t RoleChannel) const
    {
        return std::int64_t(StartChannel) + RoleChannel - 1;
    }
};

// The name of a fixture type in the chosen language ("Other" for unknown types).
QString FixtureTypeName(std::int32_t FixtureType);

// The built-in icon of a fixture type (the generic one for unknown types).
const QString& DefaultDeviceImage(std::int32_t FixtureType);

// The show's fixture list; it owns its fixtures.
using TDeviceList = std::vector<std::unique_ptr<TDevice>>;

// The first fixture whose DeviceName is exactly pName (letter case counts); nullptr
// when there is none or no list.
TDevice* GetDevice(const TDeviceList* DeviceList, const QString& pName);
// GetDevice for each of Names, in order, leaving out the names no fixture has; one
// pass over the list whatever the number of names.
std::vector<TDevice*> GetDevices(const TDeviceList& DeviceList, const QStringList& Names);
inline TDevice* GetDevice(const TDeviceList& DeviceList, const QString& pName)
{
    return GetDevice(&DeviceList, pName);
}
