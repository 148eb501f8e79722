/*
 * Reads and writes a fixture (TDevice) as one XML element, draws the built-in fixture icons as
 * palette-letter text, names channels automatically, and writes pan/tilt and macro values into a
 * TProcessOutput. Role attributes go through tables of member pointers (WheelRoles, OtherRoles,
 * describedRoles), so reading, writing and naming loop over the same roles. Define first empties
 * the channel descriptions, range lists and macros, then reads attributes over fallback values,
 * then reads the range lists through the parameter library, then the macros. It fills in
 * descriptions only when all are blank. GetXML writes the same attribute names into a freshly made
 * element, with the library's pictures beside the ranges.
 */
#include "show/classdevice.h"

#include "common/dmxpublic.h"
#include "common/language.h"
#include "common/xmlutil.h"
#include "show/classprocessoutput.h"
#include "show/dmxcolors.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

// Ties a role's attribute prefix to the device's flag and channel members. ROLE(Pan) gives the
// name "Pan" with PanAvailable and PanChannel, and so the attributes PanAvailable and PanChannel.
struct TRole {
    const char* Name;
    bool TDevice::*Available;
    std::int32_t TDevice::*Channel;
};

#define ROLE(R) TRole{#R, &TDevice::R##Available, &TDevice::R##Channel}

// Roles whose flags the element holds first, then their channels.
const std::array<TRole, 10> WheelRoles = {ROLE(Pan),    ROLE(Tilt),    ROLE(FinePan), ROLE(FineTilt),
                                          ROLE(ColorI), ROLE(ColorII), ROLE(GoboI),   ROLE(GoboII),
                                          ROLE(GoboIII), ROLE(Prisma)};
// Roles written flag and channel in turn.
const std::array<TRole, 12> OtherRoles = {ROLE(Dimmer),  ROLE(Strobe),    ROLE(Frost),    ROLE(Focus),
                                          ROLE(Zoom),    ROLE(Iris),      ROLE(FrostI),   ROLE(GoboRot),
                                          ROLE(PrismaRot), ROLE(Speed),   ROLE(SpeedGoboChange), ROLE(Special)};
#undef ROLE

// Text points to a language string, and its contents are read each time a description is made.
struct TNamedRole {
    bool TDevice::*Available;
    std::int32_t TDevice::*Channel;
    const QString* Text;
};

// The order in which the automatic descriptions are given; a later role wins a shared channel.
const std::array<TNamedRole, 20>& describedRoles()
{
    // Built on first use. If PanChannel and DimmerChannel are both 1 and both are available,
    // channel 1 ends up described by LDimmer, because Dimmer comes later.
    static const std::array<TNamedRole, 20> roles = {{
        {&TDevice::PanAvailable, &TDevice::PanChannel, &LPan},
        {&TDevice::FinePanAvailable, &TDevice::FinePanChannel, &LFinePan},
        {&TDevice::TiltAvailable, &TDevice::TiltChannel, &LTilt},
        {&TDevice::FineTiltAvailable, &TDevice::FineTiltChannel, &LFineTilt},
        {&TDevice::ColorIAvailable, &TDevice::ColorIChannel, &LColorI},
        {&TDevice::ColorIIAvailable, &TDevice::ColorIIChannel, &LColorII},
        {&TDevice::GoboIAvailable, &TDevice::GoboIChannel, &LGoboI},
        {&TDevice::GoboIIAvailable, &TDevice::GoboIIChannel, &LGoboII},
        {&TDevice::PrismaAvailable, &TDevice::PrismaChannel, &LPrisma},
        {&TDevice::SpecialAvailable, &TDevice::SpecialChannel, &LSpecial},
        {&TDevice::DimmerAvailable, &TDevice::DimmerChannel, &LDimmer},
        {&TDevice::IrisAvailable, &TDevice::IrisChannel, &LIris},
        {&TDevice::FocusAvailable, &TDevice::FocusChannel, &LFocus},
        {&TDevice::ZoomAvailable, &TDevice::ZoomChannel, &LZoom},
        {&TDevice::FrostAvailable, &TDevice::FrostChannel, &LFrost},
        {&TDevice::StrobeAvailable, &TDevice::StrobeChannel, &LStrobe},
        {&TDevice::SpeedAvailable, &TDevice::SpeedChannel, &LSpeed},
        {&TDevice::GoboRotAvailable, &TDevice::GoboRotChannel, &LGoboRot},
        {&TDevice::PrismaRotAvailable, &TDevice::PrismaRotChannel, &LPrismaRot},
        {&TDevice::SpeedGoboChangeAvailable, &TDevice::SpeedGoboChangeChannel, &LSpeedGoboChange},
    }};
    return roles;
}

// Maps an XML child element to the device's range list and to the library list that names its
// ranges. ColorFromIcon is true only for colori.
struct TRangeList {
    const char* Element;
    TDeviceParametersValues TDevice::*List;
    TParameterLibrary TParameterLibraries::*Library;
    bool ColorFromIcon;
};

// This order is the order in which GetXML writes the children. Define looks each child up by name,
// so reading does not depend on it.
const std::array<TRangeList, 7> RangeLists = {{
    {"colori", &TDevice::ColorI, &TParameterLibraries::Color, true},
    {"colorii", &TDevice::ColorII, &TParameterLibraries::Color, false},
    {"goboi", &TDevice::GoboI, &TParameterLibraries::Gobo, false},
    {"goboii", &TDevice::GoboII, &TParameterLibraries::Gobo, false},
    {"goboiii", &TDevice::GoboIII, &TParameterLibraries::Gobo, false},
    {"prisma", &TDevice::Prisma, &TParameterLibraries::Prisma, false},
    {"special", &TDevice::Special, &TParameterLibraries::Special, false},
}};

QString name(const char* s) { return QString::fromLatin1(s); }

// These readers change the field only when the attribute exists, so whatever the field held before
// the call acts as the default.
void readInt(pugi::xml_node node, const char* attr, std::int32_t& field)
{
    if (HasAttribute(node, name(attr)))
        field = GetAttributeInteger(node, name(attr));
}

void readBool(pugi::xml_node node, const char* attr, bool& field)
{
    if (HasAttribute(node, name(attr)))
        field = GetAttributeBoolean(node, name(attr));
}

void readByte(pugi::xml_node node, const char* attr, std::uint8_t& field)
{
    // Like the readers above, a missing attribute keeps the field, but a present value outside
    // 0..255 throws and stops the whole Define.
    if (!HasAttribute(node, name(attr)))
        return;
    const std::int32_t v = GetAttributeInteger(node, name(attr));
    if (v < 0 || v > 255)
        throw std::out_of_range(std::string("device attribute ") + attr + " out of range 0..255");
    field = static_cast<std::uint8_t>(v);
}

void readText(pugi::xml_node node, const char* attr, QString& field)
{
    // Texts are shortened with ShortText on the way in.
    if (HasAttribute(node, name(attr)))
        field = ShortText(GetAttributeString(node, name(attr)));
}

// Only for the device element GetXML has just made, where each name is written once.
void writeInt(pugi::xml_node node, const char* attr, std::int32_t v) { AppendAttributeInteger(node, attr, v); }
void writeBool(pugi::xml_node node, const char* attr, bool v) { AppendAttributeBoolean(node, attr, v); }
void writeText(pugi::xml_node node, const char* attr, const QString& v) { AppendAttributeString(node, attr, v); }

// A description of only whitespace counts as blank, so it does not stop automatic naming.
bool isBlank(const QString& s) { return s.trimmed().isEmpty(); }

// ---- built-in icons, drawn once in palette letters on white

class TIconCanvas {
public:
    // Every letter starts as 'A', the white background that normalIcon also uses. Rows are stored
    // one after another, so (x, y) is letter y * ICON_SIZE + x.
    TIconCanvas() : pixels_(ICON_LETTERS, QChar(u'A')) {}
    const QString& text() const { return pixels_; }
    void pixel(int x, int y, char c)
    {
        // Points outside the square are dropped, so shapes may run past the edge without the
        // callers checking.
        if (x >= 0 && x < ICON_SIZE && y >= 0 && y < ICON_SIZE)
            pixels_[y * ICON_SIZE + x] = QChar(c);
    }
    // Columns x0..x1 and rows y0..y1, both included, counted from 0.
    void rect(int x0, int y0, int x1, int y1, char c)
    {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                pixel(x, y, c);
    }
    // Draws the four one-letter-wide edges with rect; frame(8, 9, 23, 22) outlines the can that
    // the rect with the same corners fills.
    void frame(int x0, int y0, int x1, int y1, char c)
    {
        rect(x0, y0, x1, y0, c);
        rect(x0, y1, x1, y1, c);
        rect(x0, y0, x0, y1, c);
        rect(x1, y0, x1, y1, c);
    }
    // Tests each pixel's centre, (x + 0.5, y + 0.5), against the ellipse. For ellipse(16, 28, 7,
    // 3), pixel (16, 28) has offsets 0.5/7 and 0.5/3 and is well inside.
    void ellipse(double cx, double cy, double rx, double ry, char c)
    {
        for (int y = 0; y < ICON_SIZE; ++y)
            for (int x = 0; x < ICON_SIZE; ++x) {
                const double dx = (x + 0.5 - cx) / rx;
                const double dy = (y + 0.5 - cy) / ry;
                if (dx * dx + dy * dy <= 1.0)
                    pixel(x, y, c);
            }
    }
    void line(int x0, int y0, int x1, int y1, char c)
    {
        // Takes as many steps as the longer axis span and rounds each point, so line(24, 8, 29,
        // 20) takes 12 steps with one pixel per row. Equal ends draw a single pixel.
        const int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
        for (int i = 0; i <= n; ++i) {
            const double t = n == 0 ? 0.0 : double(i) / n;
            pixel(int(std::lround(x0 + t * (x1 - x0))), int(std::lround(y0 + t * (y1 - y0))), c);
        }
    }

private:
    QString pixels_;
};

QString genericIcon()
{
    TIconCanvas c;
    c.rect(14, 15, 18, 17, 'X');
    return c.text();
}

QString dimmerIcon()
{
    TIconCanvas c;
    c.rect(6, 3, 25, 4, 'W'); // hanging bar
    c.rect(15, 5, 16, 8, 'W');
    c.rect(8, 9, 23, 22, 'X'); // can
    // Later shapes overwrite earlier ones, so this frame replaces the border pixels of the can
    // filled just before.
    c.frame(8, 9, 23, 22, 'T');
    c.rect(10, 23, 21, 25, 'K'); // front rim
    c.ellipse(16, 28, 7, 3, 'E'); // light
    return c.text();
}

QString scanIcon()
{
    TIconCanvas c;
    c.rect(2, 10, 20, 18, 'X'); // body
    c.frame(2, 10, 20, 18, 'T');
    c.rect(4, 12, 6, 16, 'H'); // lamp
    c.rect(21, 12, 23, 16, 'K'); // lens
    c.line(24, 8, 29, 20, 'L'); // mirror
    c.line(25, 8, 30, 20, 'L');
    c.line(26, 20, 18, 29, 'E'); // reflected beam
    c.line(27, 21, 20, 30, 'E');
    c.rect(6, 19, 16, 21, 'W'); // bracket
    return c.text();
}

QString moveheadIcon()
{
    TIconCanvas c;
    c.rect(7, 25, 24, 30, 'W'); // base
    c.rect(8, 10, 10, 24, 'T'); // yoke
    c.rect(21, 10, 23, 24, 'T');
    c.rect(11, 22, 20, 24, 'T');
    c.ellipse(16, 13, 5.5, 8, 'K'); // head
    c.ellipse(16, 7, 3.5, 2.5, 'E'); // lens
    return c.text();
}

QString roundLedIcon()
{
    TIconCanvas c;
    c.rect(14, 1, 17, 4, 'W'); // bracket
    c.ellipse(16, 17, 13, 13, 'X');
    // Each ellipse is drawn smaller over the last, leaving rings of X and P around a T face.
    c.ellipse(16, 17, 11.5, 11.5, 'P'); // rim
    c.ellipse(16, 17, 10, 10, 'T');
    const char leds[] = {'E', 'L', 'K'};
    int n = 0;
    // LED spots sit on a grid of x 9, 13, 17, 21 and y 10, 14, 18, 22, and a spot is kept only
    // within 8 of the centre. (13, 14) has offsets -2.5 and -2.5, and 12.5 <= 64; the corner (9,
    // 10) gives 84.5 and is skipped.
    for (int y = 10; y <= 24; y += 4)
        for (int x = 9; x <= 23; x += 4) {
            const double dx = x + 0.5 - 16, dy = y + 0.5 - 17;
            if (dx * dx + dy * dy <= 64)
                c.rect(x, y, x + 1, y + 1, leds[n++ % 3]);
        }
    return c.text();
}

QString ledPanelIcon()
{
    TIconCanvas c;
    c.rect(4, 27, 27, 29, 'W'); // bracket
    c.rect(6, 24, 7, 26, 'W');
    c.rect(24, 24, 25, 26, 'W');
    c.rect(2, 4, 29, 23, 'K'); // panel
    c.frame(2, 4, 29, 23, 'T');
    int n = 0;
    // Spots lie at x 4 to 24 and y 6 to 18 in steps of 4, six to a row. With an even count per row
    // every row starts with E, so the colours run in vertical stripes.
    for (int y = 6; y <= 20; y += 4)
        for (int x = 4; x <= 26; x += 4)
            c.rect(x, y, x + 1, y + 1, (n++ % 2) ? 'L' : 'E');
    return c.text();
}

QString strobeIcon()
{
    TIconCanvas c;
    c.rect(2, 9, 29, 22, 'X'); // housing
    c.rect(4, 11, 27, 20, 'E'); // flash window
    // Draws five dark bars, at x 6, 10, 14, 18 and 22, across the flash window.
    for (int x = 6; x <= 25; x += 4)
        c.rect(x, 11, x, 20, 'K');
    c.rect(14, 23, 17, 27, 'W'); // bracket
    c.rect(8, 28, 23, 29, 'T');
    return c.text();
}

QString laserIcon()
{
    TIconCanvas c;
    c.rect(1, 18, 16, 28, 'X'); // housing
    c.frame(1, 18, 16, 28, 'T');
    c.rect(3, 20, 6, 22, 'L'); // controls
    c.rect(3, 24, 6, 26, 'K');
    c.rect(14, 21, 16, 23, 'E'); // aperture
    // All five beams start at (17, 22), just right of the aperture, and fan out in different
    // letters.
    c.line(17, 22, 30, 2, 'N'); // beams
    c.line(17, 22, 31, 8, 'M');
    c.line(17, 22, 31, 14, 'Q');
    c.line(17, 22, 31, 20, 'S');
    c.line(17, 22, 31, 26, 'P');
    return c.text();
}

QString ledFrameIcon()
{
    // Blocks of colour, fixed letter by letter.
    QString s;
    s.reserve(ICON_LETTERS);
    auto run = [&s](int n, char c) { s.append(QString(n, QChar(c))); };
    // Each row is a sum of runs: 7 + 7 + 6 + 12, 16 + 16 and 9 + 7 + 16 each make 32. So 32 rows
    // give 1024 letters, written row by row.
    for (int row = 1; row <= 7; ++row) {
        run(7, 'H');
        run(7, 'C');
        run(6, 'N');
        run(12, 'R');
    }
    for (int row = 8; row <= 16; ++row) {
        run(16, 'E');
        run(16, 'V');
    }
    for (int row = 17; row <= 32; ++row) {
        run(9, 'R');
        run(7, 'H');
        run(16, 'D');
    }
    return s;
}

} // namespace

QString FixtureTypeName(std::int32_t FixtureType)
{
    // The table is indexed by fixture type number and has to follow the ft constants up to
    // ftLaser. Any number outside 0..ftLaser reads as the other type.
    const QString* names[] = {&LFixtureOther,       &LFixtureDimmer,     &LFixtureScan,     &LFixtureMovehead,
                              &LFixtureLEDRGBRound, &LFixtureLEDRGBRect, &LFixtureLEDRound, &LFixtureLEDRect,
                              &LFixtureLEDFrame,    &LFixtureStrobe,     &LFixtureLaser};
    if (FixtureType < 0 || FixtureType > ftLaser)
        return LFixtureOther;
    return *names[FixtureType];
}

const QString& DefaultDeviceImage(std::int32_t FixtureType)
{
    // Built once, on the first call. Types 4 and 6 share the round LED icon, and 5 and 7 share the
    // panel icon. An out-of-range type gets the generic icon, and the reference returned lasts
    // until the program ends.
    static const std::array<QString, 11> icons = {
        genericIcon(), dimmerIcon(),   scanIcon(),     moveheadIcon(), roundLedIcon(), ledPanelIcon(),
        roundLedIcon(), ledPanelIcon(), ledFrameIcon(), strobeIcon(),   laserIcon(),
    };
    if (FixtureType < 0 || FixtureType >= static_cast<std::int32_t>(icons.size()))
        return icons[0];
    return icons[static_cast<std::size_t>(FixtureType)];
}

// Reads against the program-wide library, so names new to it are added there.
void TDevice::Define(const QString& NewName, pugi::xml_node Node) { Define(NewName, Node, ParameterLibrary()); }

void TDevice::Define(const QString& NewName, pugi::xml_node Node, TParameterLibraries& Library)
{
    // The element is the whole definition: a list it lacks is empty afterwards, so a
    // fixture read over an older definition keeps none of its ranges or macros.
    ChannelDesc.clear();
    for (const TRangeList& list : RangeLists)
        (this->*list.List).ParametersValues.clear();
    Macros.Macros.clear();
    // An empty NewName takes the name and position from the element. A given NewName replaces the
    // name and leaves X and Y as they were.
    if (NewName.isEmpty()) {
        DeviceName = ShortText(GetAttributeString(Node, QStringLiteral("name")));
        X = GeometryPosition(GetAttributeInteger(Node, QStringLiteral("x")));
        Y = GeometryPosition(GetAttributeInteger(Node, QStringLiteral("y")));
    } else {
        DeviceName = ShortText(NewName);
    }

    readText(Node, "manufacturer", Manufacturer);
    readText(Node, "model", Model);
    // The image is taken as is, unlike the other texts, which go through ShortText.
    if (HasAttribute(Node, QStringLiteral("image")))
        Image = GetAttributeString(Node, QStringLiteral("image"));
    readInt(Node, "StartChannel", StartChannel);
    // A nonzero Universe adds whole universes to the start channel, and the sum is clamped to the
    // int32 range. For example, start 10 in universe 2 gives 2 * UNIVERSE_SIZE + 10.
    if (const std::int32_t universe = GetAttributeInteger(Node, QStringLiteral("Universe")); universe != 0) {
        const std::int64_t start = StartChannel + universe * UNIVERSE_SIZE;
        StartChannel = static_cast<std::int32_t>(std::clamp<std::int64_t>(
            start, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    }
    readBool(Node, "IsDimmer", IsDimmer);
    readInt(Node, "ChannelCount", ChannelCount);
    // The count sizes the description list: a file cannot ask for more than the
    // whole channel space.
    ChannelCount = std::clamp(ChannelCount, 0, MAX_DEVICE_CHANNELS);
    // Each attribute is looked up by name, so the order of reading does not matter. A missing
    // attribute keeps the device's previous flag or channel.
    for (const TRole& role : WheelRoles) {
        readBool(Node, (std::string(role.Name) + "Available").c_str(), this->*role.Available);
        readInt(Node, (std::string(role.Name) + "Channel").c_str(), this->*role.Channel);
    }
    for (const TRole& role : OtherRoles) {
        readBool(Node, (std::string(role.Name) + "Available").c_str(), this->*role.Available);
        readInt(Node, (std::string(role.Name) + "Channel").c_str(), this->*role.Channel);
    }
    readInt(Node, "BlackOutChannel", BlackoutChannel);
    readByte(Node, "BlackOutValue", BlackoutValue);
    readBool(Node, "IsCMY", IsCMY);
    readBool(Node, "IsRGB", IsRGB);
    // The colour-mixing channels are bytes; a value past 255 throws.
    readByte(Node, "CChannel", CChannel);
    readByte(Node, "MChannel", MChannel);
    readByte(Node, "YChannel", YChannel);
    readByte(Node, "CTOChannel", CTOChannel);

    // LED frame, with the values of a missing attribute.
    LEDFrameRows = 1;
    LEDFrameCols = 1;
    LEDFrameColorMode = 0;
    LEDFrameFillMode = 0;
    LEDFrameStartChannel = 1;
    LEDFrameInvertHorizontal = false;
    LEDFrameInvertVertical = false;
    readInt(Node, "LedFrameRows", LEDFrameRows);
    readInt(Node, "LedFrameCols", LEDFrameCols);
    readInt(Node, "LedFrameColorMode", LEDFrameColorMode);
    readInt(Node, "LedFrameFillMode", LEDFrameFillMode);
    readInt(Node, "LedFrameStartChannel", LEDFrameStartChannel);
    readBool(Node, "LedFrameInvertHorizontal", LEDFrameInvertHorizontal);
    readBool(Node, "LedFrameInvertVertical", LEDFrameInvertVertical);
    // Rows and columns outside the range from 1 to the LED image size fall back to 1, so a stored
    // 0 reads as a frame one pixel high or wide.
    if (LEDFrameRows < 1 || LEDFrameRows > LED_IMAGE_HEIGHT)
        LEDFrameRows = 1;
    if (LEDFrameCols < 1 || LEDFrameCols > LED_IMAGE_WIDTH)
        LEDFrameCols = 1;

    // Fixture type: older elements name it by their 3D model or the dimmer flag.
    FixtureType = ftOther;
    // Precedence rises downward: the 3D model name first, then IsDimmer, then an explicit
    // FixtureType attribute, which wins over both.
    const QString model3d = GetAttributeString(Node, QStringLiteral("Model3dType"));
    if (model3d == QLatin1String("simple_scan"))
        FixtureType = ftScan;
    else if (model3d == QLatin1String("simple_movehead"))
        FixtureType = ftMovehead;
    if (IsDimmer)
        FixtureType = ftDimmer;
    readInt(Node, "FixtureType", FixtureType);

    // The 3D values are reset first, so a missing attribute gives these defaults and not the
    // values of whatever fixture was read before.
    InvertPan3D = false;
    InvertTilt3D = false;
    Angle3DPan = 0;
    Angle3DTilt = 0;
    Strobe3DChannel = 0;
    Strobe3DCloseStart = 0;
    Strobe3DCloseEnd = 0;
    Strobe3DStrobeStart = 0;
    Strobe3DStrobeEnd = 0;
    Strobe3DOpenStart = 0;
    Strobe3DOpenEnd = 255;
    readBool(Node, "InvertPan3d", InvertPan3D);
    readBool(Node, "InvertTilt3d", InvertTilt3D);
    readInt(Node, "Angle3dPan", Angle3DPan);
    readInt(Node, "Angle3dTilt", Angle3DTilt);
    readInt(Node, "Strobe3dchannel", Strobe3DChannel);
    readInt(Node, "Strobe3dCloseStart", Strobe3DCloseStart);
    readInt(Node, "Strobe3dCloseEnd", Strobe3DCloseEnd);
    readInt(Node, "Strobe3dStrobeStart", Strobe3DStrobeStart);
    readInt(Node, "Strobe3dStrobeEnd", Strobe3DStrobeEnd);
    readInt(Node, "Strobe3dOpenStart", Strobe3DOpenStart);
    readInt(Node, "Strobe3dOpenEnd", Strobe3DOpenEnd);
    if (HasAttribute(Node, QStringLiteral("color3d")))
        Color3D = static_cast<TColor>(GetAttributeInteger(Node, QStringLiteral("color3d")));
    LaserType = QStringLiteral("G");
    readText(Node, "laserType", LaserType);
    // For scans and moving heads a pan angle of 0 counts as unset and is replaced, along with
    // tilt, by the type's defaults.
    if (FixtureType == ftScan && Angle3DPan == 0) {
        Angle3DPan = 170;
        Angle3DTilt = 100;
    } else if (FixtureType == ftMovehead && Angle3DPan == 0) {
        Angle3DPan = 540;
        Angle3DTilt = 270;
    }
    // Read every time, unlike the flags read through readBool.
    OnlyFor3D = GetAttributeBoolean(Node, QStringLiteral("OnlyFor3d"));

    // A longer list than the count is kept (a larger count shows it again), but never
    // past the largest count a fixture can have: a hand-edited pixel wall of a million
    // descriptions would otherwise hold a gigabyte that no channel can reach.
    for (pugi::xml_node desc : ElementChildren(FindNode(Node, QStringLiteral("ChannelDescription")))) {
        if (ChannelDesc.size() >= MAX_DEVICE_CHANNELS)
            break;
        // Each child's text is taken whatever the child's name; a child without text gives an
        // empty string.
        ChannelDesc.append(QString::fromUtf8(desc.child_value()));
    }
    // Padding to ChannelCount lets later code index the description of every channel from 1 to
    // ChannelCount.
    while (ChannelDesc.size() < ChannelCount)
        ChannelDesc.append(QString());

    // A missing range child leaves its list emptied above. Each child present fills its list and
    // may add names to the library.
    for (const TRangeList& list : RangeLists)
        if (pugi::xml_node child = FindNode(Node, name(list.Element)))
            (this->*list.List).Define(child, Library.*list.Library, list.ColorFromIcon);
    if (pugi::xml_node macros = FindNode(Node, QStringLiteral("macros")))
        Macros.Define(macros);

    // Only a list whose descriptions are all blank, including a list with none, gets automatic
    // names. One hand-written description therefore keeps the rest blank.
    if (std::all_of(ChannelDesc.cbegin(), ChannelDesc.cend(), isBlank))
        PAutoChannelName();
}

void TDevice::GetXML(pugi::xml_node Parent) const { GetXML(Parent, ParameterLibrary()); }

void TDevice::GetXML(pugi::xml_node Parent, const TParameterLibraries& Library) const
{
    // AddChild makes a new element, which is what the Append-based writers need.
    pugi::xml_node e = AddChild(Parent, QStringLiteral("device"));
    writeText(e, "name", DeviceName);
    writeText(e, "manufacturer", Manufacturer);
    writeText(e, "model", Model);
    writeText(e, "image", Image);
    writeInt(e, "x", X);
    writeInt(e, "y", Y);
    writeInt(e, "ChannelCount", ChannelCount);
    writeInt(e, "StartChannel", StartChannel);
    // Wheel roles write all their flags and then all their channels; other roles write flag and
    // channel in turn. Reading finds them by name either way.
    for (const TRole& role : WheelRoles)
        writeBool(e, (std::string(role.Name) + "Available").c_str(), this->*role.Available);
    for (const TRole& role : WheelRoles)
        writeInt(e, (std::string(role.Name) + "Channel").c_str(), this->*role.Channel);
    writeInt(e, "BlackOutChannel", BlackoutChannel);
    writeInt(e, "BlackOutValue", BlackoutValue);
    for (const TRole& role : OtherRoles) {
        writeBool(e, (std::string(role.Name) + "Available").c_str(), this->*role.Available);
        writeInt(e, (std::string(role.Name) + "Channel").c_str(), this->*role.Channel);
    }
    writeBool(e, "IsDimmer", IsDimmer);
    writeBool(e, "IsCMY", IsCMY);
    writeBool(e, "IsRGB", IsRGB);
    writeInt(e, "CChannel", CChannel);
    writeInt(e, "MChannel", MChannel);
    writeInt(e, "YChannel", YChannel);
    writeInt(e, "CTOChannel", CTOChannel);
    writeInt(e, "FixtureType", FixtureType);
    writeBool(e, "InvertPan3d", InvertPan3D);
    writeBool(e, "InvertTilt3d", InvertTilt3D);
    writeInt(e, "Angle3dPan", Angle3DPan);
    writeInt(e, "Angle3dTilt", Angle3DTilt);
    writeInt(e, "Strobe3dchannel", Strobe3DChannel);
    writeInt(e, "Strobe3dCloseStart", Strobe3DCloseStart);
    writeInt(e, "Strobe3dCloseEnd", Strobe3DCloseEnd);
    writeInt(e, "Strobe3dStrobeStart", Strobe3DStrobeStart);
    writeInt(e, "Strobe3dStrobeEnd", Strobe3DStrobeEnd);
    writeInt(e, "Strobe3dOpenStart", Strobe3DOpenStart);
    writeInt(e, "Strobe3dOpenEnd", Strobe3DOpenEnd);
    writeInt(e, "color3d", static_cast<std::int32_t>(Color3D));
    writeText(e, "laserType", LaserType);
    writeInt(e, "LedFrameRows", LEDFrameRows);
    writeInt(e, "LedFrameCols", LEDFrameCols);
    writeInt(e, "LedFrameColorMode", LEDFrameColorMode);
    writeInt(e, "LedFrameFillMode", LEDFrameFillMode);
    writeInt(e, "LedFrameStartChannel", LEDFrameStartChannel);
    writeBool(e, "LedFrameInvertHorizontal", LEDFrameInvertHorizontal);
    writeBool(e, "LedFrameInvertVertical", LEDFrameInvertVertical);
    writeBool(e, "OnlyFor3d", OnlyFor3D);

    for (const TRangeList& list : RangeLists)
        (this->*list.List).GetXML(e, name(list.Element), Library.*list.Library);

    pugi::xml_node descs = AddChild(e, QStringLiteral("ChannelDescription"));
    // Exactly count desc elements are written, with empty ones for missing or empty descriptions.
    // Descriptions kept beyond ChannelCount are not saved.
    const std::int32_t count = std::clamp(ChannelCount, 0, MAX_DEVICE_CHANNELS);
    for (std::int32_t k = 0; k < count; ++k) {
        pugi::xml_node d = AddChild(descs, QStringLiteral("desc"));
        if (k < ChannelDesc.size() && !ChannelDesc.at(k).isEmpty())
            d.text().set(ChannelDesc.at(k).toUtf8().constData());
    }
    Macros.GetXML(e);
}

void TDevice::SetPanTilt(TProcessOutput& Output, std::uint8_t Pan, std::uint8_t Tilt, std::uint8_t FinePan,
                         std::uint8_t FineTilt) const
{
    // A write needs its role available and its absolute channel in 1..CHANNEL_COUNT; any other
    // write is skipped. So a fixture without fine pan leaves that output channel alone.
    const struct {
        bool available;
        std::int32_t channel;
        std::uint8_t value;
    } writes[] = {
        {PanAvailable, PanChannel, Pan},
        {TiltAvailable, TiltChannel, Tilt},
        {FinePanAvailable, FinePanChannel, FinePan},
        {FineTiltAvailable, FineTiltChannel, FineTilt},
    };
    for (const auto& w : writes) {
        const std::int64_t c = AbsoluteChannel(w.channel);
        if (w.available && c >= 1 && c <= CHANNEL_COUNT)
            Output.ValuesManual[static_cast<int>(c)] = w.value;
    }
}

void TDevice::SetMacro(TProcessOutput& Output, const QString& Name) const
{
    // Uses the last macro of that name. Its steps are applied in order, so a later step on the
    // same channel wins, as TMacro::Get reports.
    const TMacro* macro = Macros.Get(Name);
    if (!macro)
        return;
    for (const TMacroItem& step : macro->MacroItems) {
        const std::int64_t c = AbsoluteChannel(step.Channel);
        if (c >= 1 && c <= CHANNEL_COUNT)
            Output.ValuesManual[static_cast<int>(c)] = step.Value;
    }
}

void TDevice::PAutoChannelName()
{
    // Channels count from 1. A number outside the description list is ignored, so a role channel
    // of 0 names nothing.
    auto describe = [this](std::int64_t k, const QString& text) {
        if (k >= 1 && k <= ChannelDesc.size())
            ChannelDesc[static_cast<qsizetype>(k - 1)] = text;
    };

    // Only blank descriptions are replaced, each with the dimmer text and its number; channel 3
    // becomes LDimmer followed by 3.
    if (FixtureType == ftDimmer) {
        for (std::int32_t k = 1; k <= ChannelCount; ++k)
            if (k > ChannelDesc.size() || isBlank(ChannelDesc.at(k - 1)))
                describe(k, LDimmer + QString::number(k));
        return;
    }

    if (FixtureType == ftLEDFrame) {
        static const QString rgb[] = {QStringLiteral("B"), QStringLiteral("R"), QStringLiteral("G")};
        static const QString rgbd[] = {QStringLiteral("Dimmer"), QStringLiteral("R"), QStringLiteral("G"),
                                       QStringLiteral("B")};
        static const QString drgb[] = {QStringLiteral("B"), QStringLiteral("Dimmer"), QStringLiteral("R"),
                                       QStringLiteral("G")};
        // Channels before LEDFrameStartChannel keep their descriptions, and p counts from 1 at the
        // start channel.
        const std::int64_t first = std::max<std::int64_t>(LEDFrameStartChannel, 1);
        for (std::int64_t k = first; k <= ChannelCount; ++k) {
            const std::int64_t p = k - LEDFrameStartChannel + 1;
            switch (LEDFrameColorMode) {
            case 0: describe(k, QStringLiteral("LED")); break;
            case 1: describe(k, QStringLiteral("RGB")); break;
            // Mode 2 cycles by p % 3: p = 1, 2, 3 gives R, G, B.
            case 2: describe(k, rgb[p % 3]); break;
            // Mode 3 gives R, G, B, Dimmer for p = 1 to 4, and mode 4 gives Dimmer, R, G, B.
            case 3: describe(k, rgbd[p % 4]); break;
            case 4: describe(k, drgb[p % 4]); break;
            // An unknown colour mode returns at the first channel, so every description stays as
            // it was.
            default: return;
            }
        }
        return;
    }

    // Unlike the dimmer case, these overwrite any description, and later roles in describedRoles
    // replace earlier ones on a shared channel.
    for (const TNamedRole& role : describedRoles())
        if (this->*role.Available)
            describe(this->*role.Channel, *role.Text);
    if (IsCMY) {
        describe(CChannel, QStringLiteral("C"));
        describe(MChannel, QStringLiteral("M"));
        describe(YChannel, QStringLiteral("Y"));
    }
    // With both flags set, the RGB letters are written last and win.
    if (IsRGB) {
        describe(CChannel, QStringLiteral("R"));
        describe(MChannel, QStringLiteral("G"));
        describe(YChannel, QStringLiteral("B"));
    }
}

// Replaces any image, including one read from the file, with the built-in icon for the current
// FixtureType.
void TDevice::PDefaultImage() { Image = DefaultDeviceImage(FixtureType); }

std::vector<TDevice*> GetDevices(const TDeviceList& DeviceList, const QStringList& Names)
{
    std::vector<TDevice*> found;
    found.reserve(static_cast<std::size_t>(Names.size()));
    // For fewer than 8 names a linear GetDevice runs per name; from 8 names on, a hash is built
    // once.
    if (Names.size() < 8) {
        for (const QString& name : Names)
            if (TDevice* d = GetDevice(&DeviceList, name))
                found.push_back(d);
        return found;
    }
    // The first fixture of each name, as GetDevice finds it.
    QHash<QString, TDevice*> byName;
    byName.reserve(static_cast<qsizetype>(DeviceList.size()));
    // The hash keeps the first fixture of each name and skips null entries, so both paths return
    // the same fixture. Unknown names are left out, so found can be shorter than Names.
    for (const auto& d : DeviceList)
        if (d && !byName.contains(d->DeviceName))
            byName.insert(d->DeviceName, d.get());
    for (const QString& name : Names)
        if (TDevice* d = byName.value(name))
            found.push_back(d);
    return found;
}

TDevice* GetDevice(const TDeviceList* DeviceList, const QString& pName)
{
    // A null list gives nullptr, as does a name no fixture has.
    if (!DeviceList)
        return nullptr;
    for (const auto& d : *DeviceList)
        if (d && d->DeviceName == pName)
            return d.get();
    return nullptr;
}
