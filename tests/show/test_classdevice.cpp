/*
 * Tests how TDevice reads a fixture definition with Define and writes it with GetXML. It also
 * covers the automatic channel descriptions, pan, tilt and macro values written into a
 * TProcessOutput's manual values, built-in icons by fixture type, type names, and lookup by name.
 * The fixture switches to English before each test, since type names are compared as English text.
 * Define sends ranges to the program-wide ParameterLibrary unless a TParameterLibraries is passed,
 * and GetXML takes icons from the same place, so the round-trip tests fill that library first. An
 * out-of-range byte throws std::out_of_range and keeps what was already read.
 */
#include "support/testsupport.h"

#include "common/dmxpublic.h"
#include "common/language.h"
#include "show/classdevice.h"
#include "show/classprocessoutput.h"
#include "show/dmxcolors.h"

#include <memory>
#include <sstream>
#include <string>
#include <stdexcept>

namespace {

class DeviceTest : public KorvaneTest {
protected:
    void SetUp() override
    {
        KorvaneTest::SetUp();
        PSetEnglish();
    }
    pugi::xml_node parse(const std::string& xml)
    {
        EXPECT_TRUE(doc_.load_string(xml.c_str()));
        return doc_.document_element();
    }
    static std::string save(const pugi::xml_document& doc)
    {
        std::ostringstream os;
        doc.save(os, "", pugi::format_raw);
        return os.str();
    }
    static std::string write(const TDevice& d)
    {
        pugi::xml_document doc;
        d.GetXML(doc);
        return save(doc);
    }
    // A new TDevice is created on every call. A non-empty newName replaces the element's name and
    // keeps the device's position.
    std::unique_ptr<TDevice> read(const std::string& xml, const QString& newName = {})
    {
        auto d = std::make_unique<TDevice>();
        d->Define(newName, parse(xml));
        return d;
    }
    pugi::xml_document doc_;
};

// A moving head with a bit of everything a definition holds.
std::unique_ptr<TDevice> richDevice()
{
    // Sets many fields away from their reading defaults, including characters pugixml must escape,
    // a non-ASCII description, a space-padded description, a blank one, and macro steps out of
    // channel order. A round trip would therefore show any value that is lost, trimmed or
    // reordered.
    auto d = std::make_unique<TDevice>();
    d->DeviceName = "Spot <1> & \"A\"";
    d->Manufacturer = "Acme";
    d->Model = "Spot 250";
    d->Image = DefaultDeviceImage(ftMovehead);
    d->X = 40;
    d->Y = -3;
    d->StartChannel = 101;
    d->ChannelCount = 6;
    d->PanAvailable = true;
    d->PanChannel = 1;
    d->TiltAvailable = true;
    d->TiltChannel = 3;
    d->FinePanAvailable = true;
    d->FinePanChannel = 2;
    d->ColorIAvailable = true;
    d->ColorIChannel = 5;
    d->ColorI.AddParameterValue("Red", 10, 19, 0x0000FF);
    d->ColorI.AddParameterValue("Open", 0, 9, 0xFFFFFF);
    d->GoboIIAvailable = true;
    d->GoboIIChannel = 6;
    d->GoboII.AddParameterValue("Dots", 20, 29, 0);
    d->SpeedGoboChangeAvailable = true;
    d->SpeedGoboChangeChannel = 4;
    d->BlackoutChannel = 6;
    d->BlackoutValue = 10;
    d->IsCMY = true;
    d->CChannel = 2;
    d->MChannel = 3;
    d->YChannel = 4;
    d->CTOChannel = 5;
    d->FixtureType = ftMovehead;
    d->Angle3DPan = 540;
    d->Angle3DTilt = 270;
    d->InvertTilt3D = true;
    d->Strobe3DChannel = 2;
    d->Strobe3DOpenEnd = 200;
    d->Color3D = 0x00FF8000;
    d->LaserType = "RGB";
    d->LEDFrameRows = 4;
    d->LEDFrameCols = 8;
    d->LEDFrameColorMode = 2;
    d->LEDFrameStartChannel = 1;
    d->LEDFrameInvertVertical = true;
    d->ChannelDesc = QStringList{"Pan", "Fine pan", " tilt ", "Ç speed", "colour", ""};
    TMacro* m = d->Macros.Add("Reset");
    m->Add(6, 255);
    m->Add(1, 0);
    return d;
}

// Even a default device gets every attribute, in this fixed order and with this mixed letter case
// (BlackOutChannel, Angle3dPan, color3d, laserType). The range lists, descriptions and macros
// follow as children, in the order of the second check.
TEST_F(DeviceTest, WritesEveryAttributeInOrderWithItsOwnLetterCase)
{
    pugi::xml_document doc;
    TDevice().GetXML(doc);
    std::string names;
    for (pugi::xml_attribute a : doc.child("device").attributes())
        names += std::string(a.name()) + " ";
    EXPECT_EQ(names,
              "name manufacturer model image x y ChannelCount StartChannel "
              "PanAvailable TiltAvailable FinePanAvailable FineTiltAvailable ColorIAvailable ColorIIAvailable "
              "GoboIAvailable GoboIIAvailable GoboIIIAvailable PrismaAvailable "
              "PanChannel TiltChannel FinePanChannel FineTiltChannel ColorIChannel ColorIIChannel GoboIChannel "
              "GoboIIChannel GoboIIIChannel PrismaChannel BlackOutChannel BlackOutValue "
              "DimmerAvailable DimmerChannel StrobeAvailable StrobeChannel FrostAvailable FrostChannel "
              "FocusAvailable FocusChannel ZoomAvailable ZoomChannel IrisAvailable IrisChannel FrostIAvailable "
              "FrostIChannel GoboRotAvailable GoboRotChannel PrismaRotAvailable PrismaRotChannel SpeedAvailable "
              "SpeedChannel SpeedGoboChangeAvailable SpeedGoboChangeChannel SpecialAvailable SpecialChannel "
              "IsDimmer IsCMY IsRGB CChannel MChannel YChannel CTOChannel FixtureType "
              "InvertPan3d InvertTilt3d Angle3dPan Angle3dTilt Strobe3dchannel Strobe3dCloseStart "
              "Strobe3dCloseEnd Strobe3dStrobeStart Strobe3dStrobeEnd Strobe3dOpenStart Strobe3dOpenEnd "
              "color3d laserType LedFrameRows LedFrameCols LedFrameColorMode LedFrameFillMode "
              "LedFrameStartChannel LedFrameInvertHorizontal LedFrameInvertVertical OnlyFor3d ");
    std::string children;
    for (pugi::xml_node c : doc.child("device").children())
        children += std::string(c.name()) + " ";
    EXPECT_EQ(children, "colori colorii goboi goboii goboiii prisma special ChannelDescription macros ");
}

// GetXML writes a range's image only when the library knows its name, so the entries are added
// first, and the 1024-'Q' check shows that Open's icon came from there. Reading the bytes back
// finds the names already present, so the library counts stay at 2 and 1.
TEST_F(DeviceTest, WriteReadWriteGivesTheSameBytes)
{
    // The ranges' icons come from the program's library, as after reading a show.
    ParameterLibrary().Color.Add("Red", "G");
    ParameterLibrary().Color.Add("Open", QString(1024, QChar(u'Q')));
    ParameterLibrary().Gobo.Add("Dots", "X");
    const std::string first = write(*richDevice());
    EXPECT_NE(first.find("image=\"" + std::string(1024, 'Q') + "\""), std::string::npos);
    auto back = read(first);
    EXPECT_EQ(write(*back), first);

    EXPECT_EQ(back->DeviceName, "Spot <1> & \"A\"");
    EXPECT_EQ(back->X, 40);
    EXPECT_EQ(back->Y, -3);
    EXPECT_EQ(back->Color3D, 0x00FF8000u);
    EXPECT_EQ(back->ChannelDesc.at(3), "Ç speed");
    EXPECT_EQ(back->ColorI.GetValue("Red"), 10);
    EXPECT_EQ(back->ColorI.ParametersValues[0].ColorI, 0x0000FFu);
    ASSERT_NE(back->Macros.Get("Reset"), nullptr);
    EXPECT_EQ(back->Macros.Get("Reset")->MacroItems.size(), 2u);
    EXPECT_EQ(ParameterLibrary().Color.Count(), 2);
    EXPECT_EQ(ParameterLibrary().Gobo.Count(), 1);
}

// With a non-empty new name, the element's name, x and y are ignored and the device keeps its own
// position: Y stays 0 rather than becoming 5. With an empty name, both name and x come from the
// element and default here to empty and 0.
TEST_F(DeviceTest, ReadingAnotherNameKeepsThePlace)
{
    auto d = std::make_unique<TDevice>();
    d->X = 7;
    d->Define("NewName", parse("<device name='Other' x='100' y='5' ChannelCount='2'/>"));
    EXPECT_EQ(d->DeviceName, "NewName");
    EXPECT_EQ(d->X, 7);
    EXPECT_EQ(d->Y, 0);

    d->Define("", parse("<device ChannelCount='2'/>"));
    EXPECT_EQ(d->DeviceName, "");
    EXPECT_EQ(d->X, 0);
}

// Define empties every list before reading, so the earlier ranges, special values and macros are
// gone when the new element has none. The descriptions are rebuilt for the new ChannelCount of 2.
TEST_F(DeviceTest, ReadingOverADefinitionLeavesOnlyTheElementsLists)
{
    auto d = std::make_unique<TDevice>();
    d->Define("Old", parse("<device ChannelCount='3'><colori><parameter name='Red' value='10'/></colori>"
                           "<special><parameter name='Lamp' value='200'/></special>"
                           "<macros><macro macroname='Reset'><items><item channel='1' value='9'/></items></macro>"
                           "</macros></device>"));
    ASSERT_EQ(d->ColorI.ParametersValues.size(), 1u);
    ASSERT_NE(d->Macros.Get("Reset"), nullptr);

    d->Define("New", parse("<device ChannelCount='2'><goboi><parameter name='Dots' value='30'/></goboi></device>"));
    EXPECT_TRUE(d->ColorI.ParametersValues.empty());
    EXPECT_TRUE(d->Special.ParametersValues.empty());
    EXPECT_TRUE(d->Macros.Macros.empty());
    ASSERT_EQ(d->GoboI.ParametersValues.size(), 1u);
    EXPECT_EQ(d->GoboI.ParametersValues[0].ParameterName, "Dots");
    EXPECT_EQ(d->ChannelDesc.size(), 2);
}

// IsDimmer='True' gives a dimmer whatever else is given. Otherwise an explicit FixtureType wins
// over Model3dType, whose values are matched case-sensitively. A movehead gets the 3D angles
// 540/270 and a scan 170/100; other types get 0. A scan keeps those defaults when only Angle3dTilt
// is given and uses the file's angles when both are present.
TEST_F(DeviceTest, FixtureTypeAndThreeDSettingsOfOlderElements)
{
    struct Case {
        const char* xml;
        int type, pan, tilt;
    };
    const Case cases[] = {
        {"<device IsDimmer='True'/>", ftDimmer, 0, 0},
        {"<device Model3dType='simple_movehead'/>", ftMovehead, 540, 270},
        {"<device Model3dType='simple_scan'/>", ftScan, 170, 100},
        {"<device Model3dType='simple_scan' Angle3dTilt='33'/>", ftScan, 170, 100},
        {"<device Model3dType='simple_scan' Angle3dPan='90' Angle3dTilt='33'/>", ftScan, 90, 33},
        {"<device Model3dType='simple_scan' IsDimmer='True'/>", ftDimmer, 0, 0},
        {"<device Model3dType='simple_movehead' FixtureType='5'/>", 5, 0, 0},
        {"<device FixtureType='3'/>", ftMovehead, 540, 270},
        {"<device/>", ftOther, 0, 0},
        {"<device Model3dType='SIMPLE_SCAN'/>", ftOther, 0, 0},
    };
    for (const Case& c : cases) {
        auto d = read(c.xml);
        EXPECT_EQ(d->FixtureType, c.type) << c.xml;
        EXPECT_EQ(d->Angle3DPan, c.pan) << c.xml;
        EXPECT_EQ(d->Angle3DTilt, c.tilt) << c.xml;
    }
}

// Rows and columns of 51 and 0 read as 1, while 50 is kept. A missing start channel reads as 1, a
// missing laser type as 'G' and a missing strobe open end as 255. A fresh TDevice holds other
// values (170, 110, 0), which Define does not carry over.
TEST_F(DeviceTest, MissingAttributesReadTheirDefaults)
{
    auto d = read("<device LedFrameRows='51' LedFrameCols='0'/>");
    EXPECT_EQ(d->LEDFrameRows, 1);
    EXPECT_EQ(d->LEDFrameCols, 1);
    EXPECT_EQ(d->LEDFrameStartChannel, 1);
    EXPECT_EQ(d->LaserType, "G");
    EXPECT_EQ(d->Strobe3DOpenEnd, 255);
    EXPECT_EQ(d->Strobe3DCloseEnd, 0);
    EXPECT_FALSE(d->OnlyFor3D);
    EXPECT_EQ(d->ChannelCount, 0);
    EXPECT_TRUE(d->ChannelDesc.isEmpty());

    auto e = read("<device LedFrameRows='50' LedFrameCols='1' OnlyFor3d='True' laserType='RG'/>");
    EXPECT_EQ(e->LEDFrameRows, 50);
    EXPECT_TRUE(e->OnlyFor3D);
    EXPECT_EQ(e->LaserType, "RG");

    // A new fixture keeps its creation values until it is read.
    TDevice fresh;
    EXPECT_EQ(fresh.Angle3DPan, 170);
    EXPECT_EQ(fresh.Angle3DTilt, 110);
    EXPECT_EQ(fresh.LEDFrameStartChannel, 0);
}

TEST_F(DeviceTest, DescriptionsArePaddedToTheChannelCount)
{
    // Every desc child is read in order, skipping the comment, and the list is then padded with
    // empty strings up to ChannelCount. Both spellings of the element name shown here are
    // accepted.
    auto d = read("<device ChannelCount='12'><channeldescription><desc>a</desc><!-- x --><desc/>"
                  "<desc>c</desc></channeldescription></device>");
    ASSERT_EQ(d->ChannelDesc.size(), 12);
    EXPECT_EQ(d->ChannelDesc.at(0), "a");
    EXPECT_EQ(d->ChannelDesc.at(2), "c");
    EXPECT_EQ(d->ChannelDesc.at(11), "");
    pugi::xml_document out;
    d->GetXML(out);
    int descs = 0;
    for (pugi::xml_node n : out.child("device").child("ChannelDescription").children("desc")) {
        (void)n;
        ++descs;
    }
    // GetXML writes exactly ChannelCount desc elements, blanks included.
    EXPECT_EQ(descs, 12);

    // A longer list is kept, but only ChannelCount descriptions are written.
    auto e = read("<device ChannelCount='1'><ChannelDescription><desc>a</desc><desc>b</desc>"
                  "</ChannelDescription></device>");
    EXPECT_EQ(e->ChannelDesc.size(), 2);
    EXPECT_EQ(write(*e).find(">b<"), std::string::npos);
}

// A hand-edited LED wall: more descriptions than any fixture can have channels. Only
// those a channel can ever reach are kept; what is written is as before, one per
// channel of the count.
TEST_F(DeviceTest, DescriptionsPastTheChannelSpaceAreNotKept)
{
    // MAX_DEVICE_CHANNELS + 10 descriptions, named p1, p2 and so on, so that the last kept one
    // shows where the cut falls.
    std::string descs;
    for (int i = 1; i <= MAX_DEVICE_CHANNELS + 10; ++i)
        descs += "<desc>p" + std::to_string(i) + "</desc>";
    struct Case {
        const char* count;
        int written;
    };
    // A count of 3 writes 3 descriptions and 4096 writes 4096, while 3000000 is clamped and also
    // writes 4096. In every case exactly MAX_DEVICE_CHANNELS descriptions, p1 to p4096, are kept.
    for (const Case& c : {Case{"3", 3}, Case{"4096", 4096}, Case{"3000000", 4096}}) {
        SCOPED_TRACE(c.count);
        auto d = read(std::string("<device FixtureType='8' LedFrameRows='1000' LedFrameCols='1000' ChannelCount='")
                      + c.count + "'><ChannelDescription>" + descs + "</ChannelDescription></device>");
        ASSERT_EQ(d->ChannelDesc.size(), MAX_DEVICE_CHANNELS);
        EXPECT_EQ(d->ChannelDesc.front(), "p1");
        EXPECT_EQ(d->ChannelDesc.back(), "p4096");
        const std::string out = write(*d);
        int written = 0;
        for (std::size_t at = out.find("<desc>"); at != std::string::npos; at = out.find("<desc>", at + 1))
            ++written;
        EXPECT_EQ(written, c.written);
        EXPECT_EQ(out.find(">p4097<"), std::string::npos);
    }
}

TEST_F(DeviceTest, BadElementsReadSafely)
{
    // A count above 4096 is clamped to 4096. With FixtureType 1, the padded blanks receive
    // automatic dimmer names up to dimmer4096.
    auto huge = read("<device ChannelCount='2000000000' FixtureType='1'/>");
    EXPECT_EQ(huge->ChannelCount, 4096);
    EXPECT_EQ(huge->ChannelDesc.size(), 4096);
    EXPECT_EQ(huge->ChannelDesc.at(4095), "dimmer4096");

    auto negative = read("<device ChannelCount='-5' FixtureType='8' LedFrameStartChannel='-2000000000'/>");
    EXPECT_EQ(negative->ChannelCount, 0);

    // Numbers that do not parse whole ('12x', empty) or that overflow int read as 0, and any
    // boolean other than 'True' reads as false.
    auto junk = read("<device ChannelCount='12x' StartChannel='' PanAvailable='yes' PanChannel='99999999999'/>");
    EXPECT_EQ(junk->ChannelCount, 0);
    EXPECT_EQ(junk->StartChannel, 0);
    EXPECT_FALSE(junk->PanAvailable);
    EXPECT_EQ(junk->PanChannel, 0);

    // A far start channel from an older file's universe saturates instead of wrapping.
    auto far = read("<device StartChannel='2000000000' Universe='2000000000'/>");
    EXPECT_EQ(far->StartChannel, 2147483647);
}

TEST_F(DeviceTest, OutOfRangeByteEndsReadingKeepingWhatWasRead)
{
    // Byte attributes outside 0..255 throw, and the name and pan settings read before them keep
    // their values. The ok case shows that both bounds, 255 and 0, are accepted.
    const char* cases[] = {
        "<device name='a' PanAvailable='True' PanChannel='3' BlackOutValue='256' IsRGB='True'/>",
        "<device name='a' PanAvailable='True' PanChannel='3' IsRGB='True' CChannel='-1'/>",
        "<device name='a' PanAvailable='True' PanChannel='3' IsRGB='True' CTOChannel='300'/>",
    };
    for (const char* xml : cases) {
        TDevice d;
        EXPECT_THROW(d.Define("", parse(xml)), std::out_of_range) << xml;
        EXPECT_EQ(d.DeviceName, "a");
        EXPECT_TRUE(d.PanAvailable);
        EXPECT_EQ(d.PanChannel, 3);
    }
    TDevice ok;
    ok.Define("", parse("<device BlackOutValue='255' CChannel='0'/>"));
    EXPECT_EQ(ok.BlackoutValue, 255);
}

// Each universe adds 512 channels: 5 + 2 * 512 = 1029. A universe of 0, or none, leaves the start
// channel as read.
TEST_F(DeviceTest, UniverseOfOlderElementsMovesTheStartChannel)
{
    EXPECT_EQ(read("<device StartChannel='5' Universe='0'/>")->StartChannel, 5);
    EXPECT_EQ(read("<device StartChannel='5' Universe='2'/>")->StartChannel, 1029);
    EXPECT_EQ(read("<device StartChannel='5'/>")->StartChannel, 5);
}

TEST_F(DeviceTest, AutomaticDescriptions)
{
    // Moving head without descriptions: the roles name their channels.
    auto head = read("<device ChannelCount='4' FixtureType='3' PanAvailable='True' PanChannel='1' "
                     "TiltAvailable='True' TiltChannel='3' GoboIIIAvailable='True' GoboIIIChannel='4' "
                     "FrostIAvailable='True' FrostIChannel='2' DimmerAvailable='True' DimmerChannel='9'/>");
    EXPECT_EQ(head->ChannelDesc, (QStringList{"Pan", "", "Tilt", ""}));

    // Dimmer pack: only blank descriptions are filled.
    auto pack = read("<device ChannelCount='6' FixtureType='1'><ChannelDescription><desc/><desc>x</desc>"
                     "</ChannelDescription></device>");
    EXPECT_EQ(pack->ChannelDesc, (QStringList{"", "x", "", "", "", ""}));
    // A description of spaces only counts as blank. Calling PAutoChannelName directly fills every
    // blank even though 'x' is present, unlike reading.
    pack->ChannelDesc[2] = "  ";
    pack->PAutoChannelName();
    EXPECT_EQ(pack->ChannelDesc, (QStringList{"dimmer1", "x", "dimmer3", "dimmer4", "dimmer5", "dimmer6"}));

    // A description that is not blank stops the automatic names on reading.
    auto kept = read("<device ChannelCount='2' PanAvailable='True' PanChannel='1'><ChannelDescription>"
                     "<desc/><desc>mine</desc></ChannelDescription></device>");
    EXPECT_EQ(kept->ChannelDesc, (QStringList{"", "mine"}));

    // Shared channel: the later role wins; RGB after CMY.
    TDevice d;
    d.ChannelCount = 5;
    d.ChannelDesc = QStringList(5, QString());
    d.PanAvailable = true;
    d.PanChannel = 1;
    d.StrobeAvailable = true;
    d.StrobeChannel = 1;
    d.IsCMY = true;
    d.IsRGB = true;
    d.CChannel = 2;
    d.MChannel = 3;
    d.YChannel = 4;
    d.SpeedGoboChangeAvailable = true;
    d.SpeedGoboChangeChannel = 5;
    // Strobe on channel 1 replaces Pan, R, G and B replace the CMY names on 2..4, and channel 5
    // gets the gobo-change speed name.
    d.PAutoChannelName();
    EXPECT_EQ(d.ChannelDesc, (QStringList{"strobe", "R", "G", "B", "speed.gobo"}));
}

// Channels before LEDFrameStartChannel 5 keep their text. From channel 5 on, each mode's pattern
// repeats up to ChannelCount 12, overwriting text that was not blank, and the last repeat is cut
// short (mode 2 ends on G). Mode 5 has no pattern and changes nothing.
TEST_F(DeviceTest, LedFrameDescriptionsFollowTheColourMode)
{
    struct Case {
        int mode;
        QStringList expected;
    };
    const Case cases[] = {
        {0, {"a", "b", "c", "d", "LED", "LED", "LED", "LED", "LED", "LED", "LED", "LED"}},
        {1, {"a", "b", "c", "d", "RGB", "RGB", "RGB", "RGB", "RGB", "RGB", "RGB", "RGB"}},
        {2, {"a", "b", "c", "d", "R", "G", "B", "R", "G", "B", "R", "G"}},
        {3, {"a", "b", "c", "d", "R", "G", "B", "Dimmer", "R", "G", "B", "Dimmer"}},
        {4, {"a", "b", "c", "d", "Dimmer", "R", "G", "B", "Dimmer", "R", "G", "B"}},
        {5, {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"}},
    };
    for (const Case& c : cases) {
        TDevice d;
        d.FixtureType = ftLEDFrame;
        d.ChannelCount = 12;
        d.LEDFrameStartChannel = 5;
        d.LEDFrameColorMode = c.mode;
        d.ChannelDesc = QStringList{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"};
        d.PAutoChannelName();
        EXPECT_EQ(d.ChannelDesc, c.expected) << c.mode;
    }
}

// SetPanTilt writes at StartChannel + role channel - 1 (101 + 1 - 1 = 101), and only for available
// roles, so FinePanChannel 3 without FinePanAvailable leaves 103 at 0.
TEST_F(DeviceTest, PanTiltAndMacrosGoIntoTheManualValues)
{
    TProcessOutput out;
    TDevice d;
    d.StartChannel = 101;
    d.PanAvailable = true;
    d.PanChannel = 1;
    d.TiltAvailable = true;
    d.TiltChannel = 2;
    d.FinePanChannel = 3; // no role: not written
    d.SetPanTilt(out, 10, 20, 30, 40);
    EXPECT_EQ(out.ValuesManual[101], 10);
    EXPECT_EQ(out.ValuesManual[102], 20);
    EXPECT_EQ(out.ValuesManual[103], 0);

    // SetMacro plays only the last macro with the exact name, step by step in order. The later 210
    // overwrites 200 at 103, and 101 keeps its 10 because the first macro's step is never played.
    // A name in another letter case changes nothing.
    TMacro* first = d.Macros.Add("Lamp on");
    first->Add(1, 1);
    TMacro* last = d.Macros.Add("Lamp on");
    last->Add(3, 200);
    last->Add(3, 210);
    d.SetMacro(out, "Lamp on");
    EXPECT_EQ(out.ValuesManual[101], 10);
    EXPECT_EQ(out.ValuesManual[103], 210);
    const TDMXArray before = out.ValuesManual;
    d.SetMacro(out, "lamp on");
    EXPECT_EQ(out.ValuesManual, before);
}

TEST_F(DeviceTest, WritesOutsideTheChannelSpaceAreSkipped)
{
    // Channel 4096 is the last that can be written. Pan lands at 4095 and fine pan at 4096, while
    // tilt at 4097 is skipped. The fine tilt channel of -2147483647 - 1 is INT_MIN, spelled
    // without an overflowing literal, and is skipped too.
    TProcessOutput out;
    TDevice d;
    d.StartChannel = 4095;
    d.PanAvailable = true;
    d.PanChannel = 1;
    d.TiltAvailable = true;
    d.TiltChannel = 3; // channel 4097
    d.FineTiltAvailable = true;
    d.FineTiltChannel = -2147483647 - 1;
    d.FinePanAvailable = true;
    d.FinePanChannel = 2;
    d.SetPanTilt(out, 1, 2, 3, 4);
    EXPECT_EQ(out.ValuesManual[4095], 1);
    EXPECT_EQ(out.ValuesManual[4096], 3);

    TMacro* m = d.Macros.Add("m");
    // Step channel 0 maps to 4094 and is written. Steps at 4097 and 65535 fall outside the channel
    // space, so 4096 keeps its 3.
    m->Add(0, 9); // channel 4094
    m->Add(3, 9); // channel 4097
    m->Add(65535, 9);
    d.SetMacro(out, "m");
    EXPECT_EQ(out.ValuesManual[4094], 9);
    EXPECT_EQ(out.ValuesManual[4096], 3);
}

TEST_F(DeviceTest, BuiltInIcons)
{
    // Every type from -1 to 11 gets an icon of ICON_LETTERS letters, each between 'A' and 'X'.
    for (int type = -1; type <= 11; ++type) {
        TDevice d;
        d.FixtureType = type;
        d.PDefaultImage();
        ASSERT_EQ(d.Image.size(), ICON_LETTERS) << type;
        for (QChar c : d.Image)
            ASSERT_TRUE(c >= u'A' && c <= u'X') << type;
    }
    const QString& generic = DefaultDeviceImage(ftOther);
    // The generic icon's 15 'X' letters form exactly a 3-by-5 block, rows 16..18 and columns
    // 15..19 of the 32-wide grid.
    EXPECT_EQ(generic.count(u'X'), 15);
    for (int r = 16; r <= 18; ++r)
        for (int c = 15; c <= 19; ++c)
            EXPECT_EQ(generic.at((r - 1) * 32 + (c - 1)), QChar(u'X'));
    EXPECT_EQ(DefaultDeviceImage(-1), generic);
    EXPECT_EQ(DefaultDeviceImage(11), generic);
    // The RGB LED types reuse the plain LED icons, and each type from 1 to 10 differs from the
    // generic icon.
    EXPECT_EQ(DefaultDeviceImage(ftLEDRGBRound), DefaultDeviceImage(ftLEDRound));
    EXPECT_EQ(DefaultDeviceImage(ftLEDRGBRect), DefaultDeviceImage(ftLEDRect));
    for (int type = 1; type <= 10; ++type)
        EXPECT_NE(DefaultDeviceImage(type), generic) << type;

    const QString& frame = DefaultDeviceImage(ftLEDFrame);
    // The frame icon has three row patterns: rows 0..6 are the top pattern, rows 7..15 the middle
    // and rows 16..31 the bottom.
    const QString top = QString(7, u'H') + QString(7, u'C') + QString(6, u'N') + QString(12, u'R');
    const QString middle = QString(16, u'E') + QString(16, u'V');
    const QString bottom = QString(9, u'R') + QString(7, u'H') + QString(16, u'D');
    for (int r = 0; r < 32; ++r)
        EXPECT_EQ(frame.mid(r * 32, 32), r < 7 ? top : r < 16 ? middle : bottom) << r;
}

TEST_F(DeviceTest, RangesUseTheirOwnLibraryList)
{
    // With a TParameterLibraries passed in, both colour lists go to Color, goboiii to Gobo and
    // special to Special, and nothing reaches the program-wide library. COLORII is matched despite
    // its upper case. Only ColorI's range takes its colour from the icon, and the icon written
    // back is the one read.
    TParameterLibraries library;
    auto d = std::make_unique<TDevice>();
    const std::string icon = std::string(611, 'A') + "O" + std::string(412, 'A');
    d->Define("", parse("<device><colori><parameter name='Blue' value='1' image='" + icon
                            + "'/></colori><COLORII><parameter name='Blue2' value='1' image='" + icon
                            + "'/></COLORII><goboiii><parameter name='g' value='1'/></goboiii>"
                              "<special><parameter name='s' value='1'/></special></device>"),
              library);
    EXPECT_EQ(d->ColorI.ParametersValues.at(0).ColorI, 0xFF0000u);
    EXPECT_EQ(d->ColorII.ParametersValues.at(0).ColorI, 0u);
    EXPECT_EQ(library.Color.Count(), 2);
    EXPECT_EQ(library.Gobo.Count(), 1);
    EXPECT_EQ(library.Special.Count(), 1);
    EXPECT_EQ(library.Prisma.Count(), 0);
    EXPECT_EQ(ParameterLibrary().Color.Count(), 0);

    pugi::xml_document out;
    d->GetXML(out, library);
    EXPECT_EQ(std::string(out.child("device").child("colori").child("parameter").attribute("image").value()),
              icon);
}

} // namespace

namespace {

TEST_F(DeviceTest, FixturesAreFoundByTheirExactName)
{
    // GetDevice compares names exactly and returns the first match. It accepts a list or a pointer
    // to one, and returns nullptr for a null list or no match.
    TDeviceList list;
    for (const char* n : {"Spot", "spot", "Spot"}) {
        list.push_back(std::make_unique<TDevice>());
        list.back()->DeviceName = n;
    }
    EXPECT_EQ(GetDevice(list, "Spot"), list[0].get());
    EXPECT_EQ(GetDevice(&list, "spot"), list[1].get());
    EXPECT_EQ(GetDevice(list, "SPOT"), nullptr);
    EXPECT_EQ(GetDevice(nullptr, "Spot"), nullptr);

    // Many names at once find what GetDevice finds, name by name, in their order;
    // short and long lists alike.
    for (int copies : {1, 4}) {
        SCOPED_TRACE(copies);
        QStringList names;
        std::vector<TDevice*> expected;
        for (int k = 0; k < copies; ++k)
            for (const char* n : {"spot", "SPOT", "Spot", "Nobody", "Spot"}) {
                names << n;
                if (TDevice* d = GetDevice(list, n))
                    expected.push_back(d);
            }
        // GetDevices skips misses and keeps repeats, so the four-copy run (20 names) must give 12
        // pointers in name order.
        EXPECT_EQ(GetDevices(list, names), expected);
    }
    EXPECT_TRUE(GetDevices(list, {}).empty());
}

TEST_F(DeviceTest, FixtureTypeNames)
{
    // Type numbers outside the known range, 11 and -1, are named "Other".
    EXPECT_EQ(FixtureTypeName(ftScan), "Scan (moving mirror)");
    EXPECT_EQ(FixtureTypeName(ftLaser), "Laser");
    EXPECT_EQ(FixtureTypeName(11), "Other");
    EXPECT_EQ(FixtureTypeName(-1), "Other");
}

} // namespace

namespace {

TEST_F(DeviceTest, OlderFixtureFileReads)
{
    pugi::xml_document doc;
    // load_buffer receives the raw file bytes, so pugixml detects their encoding itself.
    const QByteArray bytes = readFile(dataFile("device_older_form.xml"));
    ASSERT_TRUE(doc.load_buffer(bytes.constData(), std::size_t(bytes.size())));
    TDevice d;
    d.Define("", doc.document_element());
    EXPECT_EQ(d.DeviceName, "Old Spot");
    EXPECT_EQ(d.X, 12);
    EXPECT_EQ(d.StartChannel, 522);
    EXPECT_EQ(d.FixtureType, ftMovehead);
    EXPECT_EQ(d.Angle3DPan, 540);
    EXPECT_EQ(d.LEDFrameRows, 1);
    EXPECT_EQ(d.LaserType, "G");
    EXPECT_EQ(d.ChannelDesc, (QStringList{"pan", "tilt", "", "", "", "", "", ""}));
    ASSERT_EQ(d.ColorI.ParametersValues.size(), 2u);
    EXPECT_EQ(d.ColorI.ParametersValues[0].ColorI, 0x0000FFu);
    EXPECT_EQ(d.ColorI.ParametersValues[1].ColorI, 0xFFFFFFu);
    EXPECT_EQ(d.ColorI.ParametersValues[1].MaxValue, 0);
    ASSERT_NE(d.Macros.Get("Lamp on"), nullptr);
    EXPECT_EQ(d.Macros.Get("Lamp on")->MacroItems.size(), 2u);

    // SetMacro writes at StartChannel + step channel - 1, so with StartChannel 522 the expected
    // 529 and 524 are steps on channels 8 and 3.
    TProcessOutput out;
    d.SetMacro(out, "Lamp on");
    EXPECT_EQ(out.ValuesManual[529], 255);
    EXPECT_EQ(out.ValuesManual[524], 5);

    // Written back in today's form, it reads back to the same bytes.
    pugi::xml_document first;
    d.GetXML(first);
    TDevice again;
    again.Define("", first.child("device"));
    pugi::xml_document second;
    again.GetXML(second);
    EXPECT_EQ(save(first), save(second));
}

} // namespace
