// Fixture texts of other consoles: Avolites personalities and Regia fixture texts.
#include "support/testsupport.h"

#include "show/classdevice.h"
#include "show/classdeviceimport.h"
#include "show/dmxcolors.h"

#include <vector>

namespace {

// TRoleRef pairs a role's printed name with pointers to its availability flag and channel number
// in TDevice, so one loop can read the same role out of any device.
struct TRoleRef {
    const char* Name;
    bool TDevice::*Available;
    std::int32_t TDevice::*Channel;
};

// ROLE(Pan) turns the token into the name "Pan" and pastes it onto the member names, giving
// {"Pan", &TDevice::PanAvailable, &TDevice::PanChannel}; a role whose members are named in another
// pattern fails to compile here.
#define ROLE(R) TRoleRef{#R, &TDevice::R##Available, &TDevice::R##Channel}

const std::vector<TRoleRef>& allRoles()
{
    // Built once on the first call; its order is the order rolesOf prints in, so every expected
    // roles string in the tests must list roles in this order, e.g. "Pan=1 Tilt=2 ColorI=3".
    static const std::vector<TRoleRef> roles = {
        ROLE(Pan),    ROLE(FinePan), ROLE(Tilt),   ROLE(FineTilt), ROLE(ColorI),          ROLE(ColorII),
        ROLE(GoboI),  ROLE(GoboII),  ROLE(GoboIII), ROLE(Prisma),  ROLE(Special),         ROLE(Dimmer),
        ROLE(Strobe), ROLE(Focus),   ROLE(Iris),   ROLE(Zoom),     ROLE(Frost),           ROLE(FrostI),
        ROLE(GoboRot), ROLE(PrismaRot), ROLE(Speed), ROLE(SpeedGoboChange),
    };
    return roles;
}

// "Pan=1 Tilt=3": the roles the fixture has, in a form a failed test shows readably.
std::string rolesOf(const TDevice& d)
{
    std::string s;
    // A role is printed when its flag is set or its channel is nonzero, so a channel set while the
    // flag stays false shows up as "Pan(off)=4" instead of vanishing; roles with neither give
    // nothing, and a device with none gives "".
    for (const TRoleRef& r : allRoles())
        if (d.*r.Available || d.*r.Channel != 0)
            s += std::string(s.empty() ? "" : " ") + r.Name + (d.*r.Available ? "=" : "(off)=") +
                 std::to_string(d.*r.Channel);
    return s;
}

// ICON_LETTERS copies of one palette letter: the icon the tests expect for a range name that holds
// a colour word.
QString icon(char letter) { return QString(ICON_LETTERS, QLatin1Char(letter)); }

// Gives each test a fresh library, lib, which avolites() fills; LoadFromRegia takes no library, so
// regia() can be static.
class ImportTest : public KorvaneTest {
protected:
    // Kept across calls within one test, so names gathered by one import are still there for the
    // next; tests that count entries inside a loop call lib.Clear() first.
    TParameterLibraries lib;

    std::unique_ptr<TDevice> avolites(const QString& text)
    {
        auto d = std::make_unique<TDevice>();
        d->LoadFromAvolites(text, lib);
        return d;
    }
    static std::unique_ptr<TDevice> regia(const QString& text)
    {
        auto d = std::make_unique<TDevice>();
        d->LoadFromRegia(text);
        return d;
    }
    static QString file(const char* name)
    {
        // The sample is read from the test data folder under import/; a file that cannot be read
        // fails the test here but still yields an empty text, so the caller goes on loading
        // nothing.
        const auto text = ReadFixtureTextFile(dataFile(QStringLiteral("import/") + QLatin1String(name)));
        EXPECT_TRUE(text.has_value()) << name;
        return text.value_or(QString());
    }
    // Packs each range into one number as MinValue*1000 + MaxValue, e.g. 16..31 becomes 16031 and
    // 128..255 becomes 128255; this stays unambiguous because every expected maximum is below
    // 1000. Each entry's ColorI field is also checked to still be 0.
    static std::vector<std::pair<QString, int>> ranges(const TDeviceParametersValues& list)
    {
        std::vector<std::pair<QString, int>> out;
        for (const auto& v : list.ParametersValues) {
            EXPECT_EQ(v.ColorI, 0u) << v.ParameterName.toStdString();
            out.emplace_back(v.ParameterName, v.MinValue * 1000 + v.MaxValue);
        }
        return out;
    }
    // Library names in stored order, which shows both which names were added and that new ones are
    // appended.
    static QStringList names(const TParameterLibrary& l)
    {
        QStringList out;
        for (const auto& e : l.Items())
            out << e.ParameterName;
        return out;
    }
};

// ---- Field splitting

TEST(ImportFields, AvolitesSplitter)
{
    // 250 x's, a blank and ten letters make 261 characters; only positions 0 to 254 count, so
    // field 2 starts at 251 and ends with the cut, giving "abcd".
    const QString long250 = QString(250, QLatin1Char('x')) + QStringLiteral(" abcdefghij");
    // Each case gives a line, a field number counted from 1, and the field text expected; numbers
    // 0 and -1, fields past the last, and an empty line all give the empty string.
    struct Case {
        QString source;
        int c;
        QString expected;
    } cases[] = {
        {QStringLiteral("NAME Acme \"Spot 250\""), 1, QStringLiteral("NAME")},
        {QStringLiteral("NAME Acme \"Spot 250\""), 3, QStringLiteral("Spot 250")},
        {QStringLiteral("NAME Acme \"Spot 250\""), 4, QString()},
        {QStringLiteral(" NAME x"), 1, QString()},       // a leading blank shifts the fields
        {QStringLiteral(" NAME x"), 2, QStringLiteral("NAME")},
        {QStringLiteral("a    b"), 2, QStringLiteral("b")},     // a run of blanks separates once
        {QStringLiteral("a\tb c"), 1, QStringLiteral("a\tb")},  // a tab is no separator
        {QStringLiteral("ab\"cd\"ef g"), 1, QStringLiteral("cdef")}, // text before a quote is dropped
        {QStringLiteral("x \"a b"), 2, QStringLiteral("a b")},  // an open quote runs to the end
        {QStringLiteral("x \"  padded \x01\" y"), 2, QStringLiteral("padded")},
        {QStringLiteral("x \"\" y"), 2, QString()},
        {QStringLiteral("x \"\" y"), 3, QStringLiteral("y")},
        {QStringLiteral("a b"), 0, QString()},
        {QStringLiteral("a b"), -1, QString()},
        {QString(), 1, QString()},
        {long250, 2, QStringLiteral("abcd")}, // only the first 255 characters count
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetStringByPosition(c.source, c.c), c.expected) << c.source.toStdString() << " #" << c.c;
}

// Regia fields are split at blanks, commas and equals signs, a run of any mix of them counting as
// one separator; inside quotes the commas and extra blanks go as well, so "A, B" reads as "A B".
TEST(ImportFields, RegiaSplitter)
{
    struct Case {
        QString source;
        int c;
        QString expected;
    } cases[] = {
        {QStringLiteral("FIXTURE=Par"), 2, QStringLiteral("Par")},
        {QStringLiteral("FIXTURE = Par"), 2, QStringLiteral("Par")},
        {QStringLiteral("FIXTURE, Par"), 2, QStringLiteral("Par")},
        {QStringLiteral("FIXTURE,,== Par"), 2, QStringLiteral("Par")},
        {QStringLiteral("FIXTURE,,== Par"), 1, QStringLiteral("FIXTURE")},
        {QStringLiteral("AUTHOR=\"A, B\""), 2, QStringLiteral("A B")}, // also inside quotes
        {QStringLiteral("X = \"a    b\""), 2, QStringLiteral("a b")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetRegiaStringByPosition(c.source, c.c), c.expected) << c.source.toStdString() << " #" << c.c;
}

// ---- Range icons

TEST(ImportIcons, ColourWordsInTheirOrder)
{
    // The expected letters show that a name holding two colour words gets the first one found in a
    // fixed order of checks: WHITE_RED gives white's 'A', BLUE_GREEN gives blue's 'O', and
    // DARK_GREEN, GREEN_DARK and DARKGREEN all give 'S' ahead of plain GREEN's 'R'.
    const std::pair<const char*, char> cases[] = {
        {"WHITE", 'A'},      {"LIGHT_YELLOW", 'C'}, {"LAVANDER", 'B'},  {"DARK_RED", 'G'},   {"FILTERED", 'G'},
        {"ROSE", 'I'},       {"HOT_PINK", 'I'},     {"PURPLE", 'J'},    {"MAGENTA", 'J'},    {"VIOLET", 'K'},
        {"CYAN", 'M'},       {"AQUAMARINE", 'M'},   {"DEEP_BLUE", 'O'}, {"DARK_GREEN", 'S'}, {"GREEN_DARK", 'S'},
        {"GREEN", 'R'},      {"AMBER", 'V'},        {"ORANGE", 'V'},    {"MARRON", 'X'},
        {"WHITE_RED", 'A'},  {"BLUE_GREEN", 'O'},   {"DARKGREEN", 'S'},
    };
    // The 4 is the fallback number, never used here because each name holds a colour word.
    for (const auto& [name, letter] : cases)
        EXPECT_EQ(NewImage(4, QLatin1String(name)), icon(letter)) << name;
}

TEST(ImportIcons, NamesWithoutColourWordShowTheirNumber)
{
    // Lower-case words and a word split by a blank match no colour, so the icon is the numbered
    // one for 9, still ICON_LETTERS long.
    for (const char* name : {"OPEN", "", "blue" /* words are upper case */, "GRE EN"}) {
        const QString image = NewImage(9, QLatin1String(name));
        EXPECT_EQ(image.size(), ICON_LETTERS) << name;
        EXPECT_EQ(image, ImageFromNumber(9)) << name;
    }
}

// ---- Text of the file

TEST(ImportText, EncodingIsDetected)
{
    // DecodeFixtureText chooses the decoding from the bytes alone: a byte order mark picks UTF-16
    // or UTF-8 and is dropped, well-formed UTF-8 is read as UTF-8, and anything else is read as
    // Latin-1, one character per byte, so no byte is lost and a zero byte stays a QChar(0).
    struct Case {
        QByteArray bytes;
        QString expected;
    } cases[] = {
        {QByteArray(), QString()},
        {QByteArray("NAME a b"), QStringLiteral("NAME a b")},
        {QByteArray("Lumi\xe8re"), QStringLiteral(u"Lumière")},                // Latin-1
        {QByteArray("Lumi\xc3\xa8re \xe5\x85\x89"), QStringLiteral(u"Lumière 光")}, // UTF-8
        {QByteArray("\xef\xbb\xbfNAME"), QStringLiteral("NAME")},              // its mark is no character
        {QByteArray("\xff\xfeN\0A\0", 6), QStringLiteral("NA")},              // UTF-16 with its mark
        {QByteArray("\xfe\xff\0N\0A", 6), QStringLiteral("NA")},
        // Not well-formed UTF-8, so Latin-1: an overlong form, a surrogate, a cut sequence.
        {QByteArray("\xc0\xaf"), QStringLiteral(u"À¯")},
        {QByteArray("\xed\xa0\x80"), QString::fromLatin1("\xed\xa0\x80")},
        {QByteArray("Fa\xc3"), QStringLiteral(u"FaÃ")},
        {QByteArray("\xf4\x90\x80\x80"), QString::fromLatin1("\xf4\x90\x80\x80")}, // past U+10FFFF
        {QByteArray("a\0b", 3), QString(QStringLiteral("a") + QChar(0) + QStringLiteral("b"))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeFixtureText(c.bytes), c.expected) << c.bytes.toHex().toStdString();
}

TEST(ImportText, MissingFileIsNoText)
{
    // An unreadable path gives no value at all, which the fixture's file() helper turns into a
    // test failure.
    EXPECT_FALSE(ReadFixtureTextFile(QStringLiteral("/nonexistent/folder/x.R20")).has_value());
}

// ---- Avolites personalities

TEST_F(ImportTest, AvolitesSampleReadsWhole)
{
    // beam.R20 is the full sample; the checks below cover the header, channels, roles, ranges and
    // the library entries it adds.
    const auto d = avolites(file("beam.R20"));
    EXPECT_EQ(d->Manufacturer, QStringLiteral("Nordlicht"));
    EXPECT_EQ(d->Model, QStringLiteral("Beam 7"));
    EXPECT_EQ(d->ChannelCount, 8);
    EXPECT_EQ(d->ChannelDesc, (QStringList{"Pan", "Tilt", "Colour wheel", "Gobo", "Prism", "Dimmer", "Shutter",
                                           "Control"}));
    EXPECT_EQ(d->FixtureType, ftMovehead);
    EXPECT_EQ(d->Angle3DPan, 540);
    EXPECT_EQ(d->Angle3DTilt, 270);
    // Roles come from the DMX lines' letters; the eighth channel, "Control", takes no role, so
    // seven roles appear.
    EXPECT_EQ(rolesOf(*d), "Pan=1 Tilt=2 ColorI=3 GoboI=4 Prisma=5 Dimmer=6 Strobe=7");
    EXPECT_EQ(d->Image, DefaultDeviceImage(ftMovehead));

    using R = std::vector<std::pair<QString, int>>;
    EXPECT_EQ(ranges(d->ColorI),
              (R{{"WHITE", 15}, {"DARK_GREEN", 16031}, {"OPEN", 32047}, {"DEEP_BLUE", 48063}, {"UV", 64079}}));
    EXPECT_EQ(ranges(d->GoboI), (R{{"OPEN", 9}, {"DOTS", 10019}}));
    EXPECT_EQ(ranges(d->Prisma), (R{{"OFF", 127}, {"3_FACET", 128255}}));
    for (const auto* list : {&d->ColorII, &d->GoboII, &d->GoboIII, &d->Special})
        EXPECT_TRUE(list->ParametersValues.empty());

    // The shared library gains each range name in the order first met, one library per wheel kind;
    // Special gets nothing from this sample.
    EXPECT_EQ(names(lib.Color), (QStringList{"WHITE", "DARK_GREEN", "OPEN", "DEEP_BLUE", "UV"}));
    EXPECT_EQ(names(lib.Gobo), (QStringList{"OPEN", "DOTS"}));
    EXPECT_EQ(names(lib.Prisma), (QStringList{"OFF", "3_FACET"}));
    EXPECT_EQ(lib.Special.Count(), 0);
    // Names holding a colour word get that colour's letter icon instead of a number.
    EXPECT_EQ(lib.Color.Find("WHITE")->Image, icon('A'));
    EXPECT_EQ(lib.Color.Find("DARK_GREEN")->Image, icon('S'));
    EXPECT_EQ(lib.Color.Find("DEEP_BLUE")->Image, icon('O'));
    // The skipped line gave up its number: OPEN is third, UV fifth.
    EXPECT_EQ(lib.Color.Find("OPEN")->Image, ImageFromNumber(3));
    EXPECT_EQ(lib.Color.Find("UV")->Image, ImageFromNumber(5));
    // DOTS is second in its own gobo section, so it gets number 2: numbering restarts with each
    // RANGE section.
    EXPECT_EQ(lib.Gobo.Find("DOTS")->Image, ImageFromNumber(2));
    // Images() holds one picture per name, in name order, so index 1 is DARK_GREEN's 'S' icon
    // drawn as an image.
    ASSERT_EQ(lib.Color.Images().size(), 5);
    EXPECT_EQ(lib.Color.Images().at(1), TamorinImageToImage(icon('S')));
}

TEST_F(ImportTest, WithoutLibraryTheProgramsLibraryIsFilled)
{
    // The overload without a library writes into the program-wide ParameterLibrary() instead of
    // any local one; the range name Off arrives there upper-cased as OFF.
    TDevice d;
    d.LoadFromAvolites(QStringLiteral("DMX\nC 0 0 1 0 0 P 0 p\nEND\nRANGE 1\n0 9 Off\nREND\n"));
    EXPECT_EQ(names(ParameterLibrary().Prisma), QStringList{"OFF"});
}

TEST_F(ImportTest, AvolitesDescriptionsStopAtTheChannelCount)
{
    // TYPE's third field sets 12 channels, then thirteen DMX lines follow; only the thirteenth has
    // a role letter, E.
    QString text = QStringLiteral("TYPE 0 12\nDMX\n");
    for (int ch = 1; ch <= 13; ++ch)
        text += QStringLiteral("C 0 0 %1 0 0 %2 0 ch%1\n").arg(ch).arg(QLatin1String(ch == 13 ? "E" : "Z"));
    text += QStringLiteral("END\n");
    const auto d = avolites(text);
    // Descriptions past the channel count are dropped, yet the thirteenth line still sets its
    // role, hence "Pan=13".
    ASSERT_EQ(d->ChannelDesc.size(), 12);
    EXPECT_EQ(d->ChannelDesc.first(), QStringLiteral("ch1"));
    EXPECT_EQ(d->ChannelDesc.last(), QStringLiteral("ch12"));
    EXPECT_EQ(rolesOf(*d), "Pan=13");
}

TEST_F(ImportTest, AvolitesLettersSetTheirRoles)
{
    // Only one exact upper-case letter matches; B, M and Z have no role, and lower case, two
    // letters or an empty quoted field set nothing.
    const std::pair<const char*, const char*> cases[] = {
        {"A", "ColorI"}, {"E", "Pan"},     {"F", "Tilt"},  {"G", "Iris"},    {"H", "Dimmer"},
        {"I", "GoboI"},  {"J", "GoboII"},  {"K", "GoboRot"}, {"L", "Focus"}, {"N", "ColorII"},
        {"O", "Strobe"}, {"P", "Prisma"},  {"Q", "Zoom"},  {"S", "Frost"},
        {"B", ""},       {"M", ""},        {"Z", ""},      {"e", ""},        {"EE", ""}, {"\"\"", ""},
    };
    for (const auto& [letter, role] : cases) {
        // In a C line, field 4 is the channel number, field 7 the role letter and field 9 the
        // description, so each case puts its letter on channel 5 of 6.
        const auto d = avolites(QStringLiteral("TYPE 0 6\nDMX\nC 0 0 5 0 0 %1 0 text\nEND").arg(QLatin1String(letter)));
        const std::string expected = *role ? std::string(role) + "=5" : std::string();
        EXPECT_EQ(rolesOf(*d), expected) << letter;
        // ChannelDesc is indexed from 0, so index 4 holds channel 5.
        EXPECT_EQ(d->ChannelDesc.value(4), QStringLiteral("text")) << letter; // taken whatever the letter
    }
}

TEST_F(ImportTest, AvolitesHeaderLines)
{
    // Each case gives one header line, the manufacturer, fixture type and 3D pan and tilt angles
    // expected; 170 and 110 are the angles kept when the line sets none.
    struct Case {
        const char* text;
        const char* manufacturer;
        int type;
        int pan;
        int tilt;
    } cases[] = {
        {"NAME Acme Spot", "Acme", ftOther, 170, 110},
        {"name Acme Spot", "", ftOther, 170, 110},      // keywords are upper case
        {" NAME Acme Spot", "", ftOther, 170, 110},     // a leading blank shifts the keyword away
        {";NAME Acme Spot", "", ftOther, 170, 110},
        {"MIRROR 1 0 0", "", ftScan, 170, 110},         // zero angles leave them
        {"MIRROR 2 360 0", "", ftMovehead, 360, 110},
        {"MIRROR 3 200 -90", "", ftOther, 200, -90},
        {"MIRROR 1 x 100", "", ftScan, 170, 110},      // one angle no number: neither is taken
        {"MIRROR 2", "", ftMovehead, 170, 110},
        {"MIRROR 01 10 10", "", ftOther, 10, 10},       // the kind is compared as text
    };
    // The image follows the fixture type, so every case also expects the default image of its
    // type.
    for (const Case& c : cases) {
        const auto d = avolites(QLatin1String(c.text));
        EXPECT_EQ(d->Manufacturer, QLatin1String(c.manufacturer)) << c.text;
        EXPECT_EQ(d->FixtureType, c.type) << c.text;
        EXPECT_EQ(d->Angle3DPan, c.pan) << c.text;
        EXPECT_EQ(d->Angle3DTilt, c.tilt) << c.text;
        EXPECT_EQ(d->Image, DefaultDeviceImage(c.type)) << c.text;
    }
}

TEST_F(ImportTest, AvolitesCommentsOnlyInTheFirstColumn)
{
    // A semicolon starts a comment only as the first character; in "C ; 0 2 ..." it is just field
    // 2, and the channel number in field 4 still reads 2. Blank and empty lines are skipped, and
    // the three descriptions leave channels 1 and 3 empty.
    const auto d = avolites(QStringLiteral("TYPE 0 3\nDMX\n;C 0 0 1 0 0 E 0 Pan\n   \n\nC ; 0 2 0 0 F 0 Tilt\nEND"));
    EXPECT_EQ(rolesOf(*d), "Tilt=2");
    EXPECT_EQ(d->ChannelDesc, (QStringList{"", "Tilt", ""}));
}

TEST_F(ImportTest, AvolitesLineBreaksOfEveryKind)
{
    // CR, CRLF, LF and LF followed by CR all end lines, and the empty line between LF and CR does
    // no harm; NAME's third field is the model, so "NAME a b" gives model b.
    const auto d = avolites(QStringLiteral("NAME a b\rTYPE 0 2\r\nDMX\n\rC 0 0 2 0 0 E 0 last\nEND"));
    EXPECT_EQ(d->Model, QStringLiteral("b"));
    EXPECT_EQ(d->ChannelDesc, (QStringList{"", "last"}));
    EXPECT_EQ(rolesOf(*d), "Pan=2");
}

// Counts and channels the channel space cannot hold change nothing.
TEST_F(ImportTest, AvolitesCountsAndChannelsOutOfRange)
{
    // Each case is one more text after "TYPE 0 2", with the count, roles and description expected
    // afterwards.
    struct Case {
        const char* line;
        int count;
        const char* roles;
        bool described; // channel 2 took the line's description
    } cases[] = {
        {"TYPE 0 4096", 4096, "", false},
        {"TYPE 0 0", 0, "", false},
        {"TYPE 0 4097", 2, "", false},
        {"TYPE 0 -1", 2, "", false},
        {"TYPE 0 2000000000", 2, "", false},
        {"TYPE 0 99999999999", 2, "", false},
        {"TYPE 0 $10", 2, "", false},
        {"TYPE 0 1e3", 2, "", false},
        {"TYPE 0", 2, "", false},
        {"DMX\nC 0 0 +2 0 0 E 0 x\nEND", 2, "Pan=2", true},
        {"DMX\nC 0 0 4096 0 0 E 0 x\nEND", 2, "Pan=4096", false},
        {"DMX\nC 0 0 0 0 0 E 0 x\nEND", 2, "", false},
        {"DMX\nC 0 0 -1 0 0 E 0 x\nEND", 2, "", false},
        {"DMX\nC 0 0 4097 0 0 E 0 x\nEND", 2, "", false},
        {"DMX\nC 0 0 70000 0 0 E 0 x\nEND", 2, "", false},
        {"DMX\nC 0 0 99999999999 0 0 E 0 x\nEND", 2, "", false},
        {"DMX\nC 0 0 one 0 0 E 0 x\nEND", 2, "", false},
    };
    // Counts from 0 to 4096 written as plain digits are taken; anything else keeps 2. Channel
    // numbers from 1 to 4096 set their role, a leading "+" included, but channel 4096 gets no
    // description because only two are kept; 0, negative, too large or non-numeric channels change
    // nothing.
    for (const Case& c : cases) {
        const auto d = avolites(QStringLiteral("TYPE 0 2\n") + QLatin1String(c.line));
        EXPECT_EQ(d->ChannelCount, c.count) << c.line;
        EXPECT_EQ(d->ChannelDesc.size(), c.count) << c.line;
        EXPECT_EQ(rolesOf(*d), c.roles) << c.line;
        EXPECT_EQ(d->ChannelDesc.contains(QStringLiteral("x")), c.described) << c.line;
    }
}

TEST_F(ImportTest, AvolitesRangeLines)
{
    struct Case {
        const char* line;
        const char* name; // nullptr: the line adds nothing
        int min;
        int max;
    } cases[] = {
        {"0 15 \"Dark Green\"", "DARK_GREEN", 0, 15},
        {"20 10 back", "BACK", 20, 10},           // the order of the ends is not checked
        {"0 255 \"deep-blue 2\"", "DEEP_BLUE_2", 0, 255},
        {"5 6", "", 5, 6},                        // a missing name is the empty one
        {"5 6 Deep Red", "DEEP", 5, 6},           // words need quotes
        {"-1 6 x", nullptr, 0, 0},
        {"0 256 x", nullptr, 0, 0},
        {"0 300 x", nullptr, 0, 0},
        {"x 6 x", nullptr, 0, 0},
        {"0 6.5 x", nullptr, 0, 0},
        {" 0 6 x", nullptr, 0, 0},                // a leading blank empties field 1
    };
    // Channel 1 carries colour I ("A"), so each range line lands in ColorI and the Color library.
    // Both ends must be whole numbers from 0 to 255, their order unchecked, and the name is
    // upper-cased with every other character made "_", e.g. "deep-blue 2" becomes DEEP_BLUE_2.
    for (const Case& c : cases) {
        // Cleared per case so the library count and names belong to this case alone.
        lib.Clear();
        const auto d = avolites(QStringLiteral("DMX\nC 0 0 1 0 0 A 0 c\nEND\nRANGE 1\n") + QLatin1String(c.line) +
                                QStringLiteral("\nREND"));
        if (!c.name) {
            EXPECT_TRUE(d->ColorI.ParametersValues.empty()) << c.line;
            EXPECT_EQ(lib.Color.Count(), 0) << c.line;
            continue;
        }
        ASSERT_EQ(d->ColorI.ParametersValues.size(), 1u) << c.line;
        const auto& v = d->ColorI.ParametersValues.front();
        EXPECT_EQ(v.ParameterName, QLatin1String(c.name)) << c.line;
        EXPECT_EQ(v.MinValue, c.min) << c.line;
        EXPECT_EQ(v.MaxValue, c.max) << c.line;
        EXPECT_EQ(names(lib.Color), QStringList{QLatin1String(c.name)}) << c.line;
    }
}

TEST_F(ImportTest, AvolitesRangeFindsItsRoleAndLibrary)
{
    // Each case links a role letter to the device list and the library that its channel's ranges
    // must reach.
    struct Case {
        const char* letter;
        TDeviceParametersValues TDevice::*list;
        TParameterLibrary TParameterLibraries::*library;
    } cases[] = {
        {"A", &TDevice::ColorI, &TParameterLibraries::Color},  {"N", &TDevice::ColorII, &TParameterLibraries::Color},
        {"I", &TDevice::GoboI, &TParameterLibraries::Gobo},    {"J", &TDevice::GoboII, &TParameterLibraries::Gobo},
        {"P", &TDevice::Prisma, &TParameterLibraries::Prisma},
    };
    for (const Case& c : cases) {
        lib.Clear();
        const auto d = avolites(QStringLiteral("DMX\nC 0 0 2 0 0 %1 0 w\nEND\nRANGE 2\n0 9 Red\nREND")
                                    .arg(QLatin1String(c.letter)));
        EXPECT_EQ(ranges((*d).*c.list).size(), 1u) << c.letter;
        EXPECT_EQ(names(lib.*c.library), QStringList{"RED"}) << c.letter;
        // The range reaches exactly one library of the four, never two.
        EXPECT_EQ(lib.Color.Count() + lib.Gobo.Count() + lib.Prisma.Count() + lib.Special.Count(), 1) << c.letter;
    }
    // Two roles on one channel: the first in the order colour I, colour II, gobo I, gobo II, prisma.
    const auto d = avolites(QStringLiteral("DMX\nC 0 0 2 0 0 I 0 w\nC 0 0 2 0 0 N 0 w\nEND\nRANGE 2\n0 9 x\nREND"));
    EXPECT_EQ(d->ColorII.ParametersValues.size(), 1u);
    EXPECT_TRUE(d->GoboI.ParametersValues.empty());
}

TEST_F(ImportTest, AvolitesRangeWithoutWheelIsReadAsHeader)
{
    // In each text the RANGE section cannot find a wheel: a role without ranges, a channel number
    // no line has, a non-number, or a DMX section that comes only later; the range line is then
    // read like any header line and adds nothing.
    const char* texts[] = {
        "DMX\nC 0 0 1 0 0 E 0 p\nEND\nRANGE 1\n0 9 Red\nREND", // pan has no ranges
        "RANGE 0\n0 9 Red\nREND",
        "RANGE x\n0 9 Red\nREND",
        "RANGE 1\n0 9 Red\nREND\nDMX\nC 0 0 1 0 0 A 0 c\nEND", // the wheel comes too late
        "DMX\nC 0 0 1 0 0 A 0 c\nEND\nRANGE 1\nREND\n0 9 Red", // after its end
    };
    for (const char* text : texts) {
        const auto d = avolites(QLatin1String(text));
        EXPECT_TRUE(d->ColorI.ParametersValues.empty()) << text;
        EXPECT_EQ(lib.Color.Count(), 0) << text;
    }
    // Header lines still count in such a section.
    EXPECT_EQ(avolites(QStringLiteral("RANGE 7\nNAME a b\nREND"))->Model, QStringLiteral("b"));
}

TEST_F(ImportTest, AvolitesLibraryGainsEachNameOnce)
{
    // A name already known, with an icon that must survive the import.
    lib.Color.Add(QStringLiteral("RED"), QStringLiteral("K")); // already known, with an icon of its own
    // The extra section is for channel 3, the sample's colour wheel, and repeats WHITE beside the
    // known RED.
    const QString text = file("beam.R20") + QStringLiteral("\nRANGE 3\n0 1 Red\n2 3 White\nREND\n");
    avolites(text);
    avolites(text);
    // Two imports and the repeated WHITE add no duplicates; WHITE keeps the place it first took,
    // just after the known RED.
    EXPECT_EQ(names(lib.Color), (QStringList{"RED", "WHITE", "DARK_GREEN", "OPEN", "DEEP_BLUE", "UV"}));
    EXPECT_EQ(lib.Color.Find("RED")->Image, QStringLiteral("K"));
    // Names and pictures stay the same length, so their indexes keep matching.
    EXPECT_EQ(lib.Color.Images().size(), lib.Color.Count());
}

TEST_F(ImportTest, ImportStartsFromTheFixtureAsItIs)
{
    // Both loaders keep what the text does not set, the name, start channel, count, type and speed
    // flag here, while the descriptions are cleared; the model comes from NAME's third field or
    // FIXTURE's second.
    for (bool fromAvolites : {true, false}) {
        TDevice d;
        d.DeviceName = QStringLiteral("keep");
        d.StartChannel = 7;
        d.ChannelCount = 3;
        d.ChannelDesc = QStringList{"a", "b", "c"};
        d.FixtureType = ftLEDRGBRect;
        d.SpeedAvailable = true;
        if (fromAvolites)
            d.LoadFromAvolites(QStringLiteral("NAME m n"), lib);
        else
            d.LoadFromRegia(QStringLiteral("FIXTURE n"));
        EXPECT_EQ(d.DeviceName, QStringLiteral("keep"));
        EXPECT_EQ(d.StartChannel, 7);
        EXPECT_EQ(d.ChannelCount, 3);
        EXPECT_TRUE(d.ChannelDesc.isEmpty()); // the descriptions always start afresh
        EXPECT_EQ(d.Model, QStringLiteral("n"));
        EXPECT_TRUE(d.SpeedAvailable);
        EXPECT_EQ(d.Image, DefaultDeviceImage(ftLEDRGBRect));
    }
}

// ---- Regia fixture texts

TEST_F(ImportTest, RegiaSampleReadsWhole)
{
    // wash.FXT is the Regia sample; apart from its header it only gives a channel count.
    const auto d = regia(file("wash.FXT"));
    EXPECT_EQ(d->Model, QStringLiteral("Wash 575"));
    EXPECT_EQ(d->Manufacturer, QStringLiteral("Nordlicht"));
    EXPECT_EQ(d->ChannelCount, 16);
    // A Regia import sets one empty description per channel and no roles, and the type stays
    // other.
    EXPECT_EQ(d->ChannelDesc, QStringList(16, QString()));
    EXPECT_EQ(d->FixtureType, ftOther);
    EXPECT_EQ(rolesOf(*d), "");
    EXPECT_EQ(d->Image, DefaultDeviceImage(ftOther));
}

TEST_F(ImportTest, RegiaLines)
{
    struct Case {
        const char* text;
        const char* model;
        int count;
        int descriptions;
    } cases[] = {
        {"FIXTURE=Par", "Par", 0, 0},
        {"FIXTURE Par", "Par", 0, 0},
        {"FIXTURE, Par", "Par", 0, 0},
        {"  \tFIXTURE = Par\t ", "Par", 0, 0},           // lines are trimmed
        {"fixture=Par", "", 0, 0},
        {"// FIXTURE=Par", "", 0, 0},
        {"FIXTURE \"a // b\"", "a", 0, 0},               // a comment starts even inside quotes
        {"FIXTURE=Par\nTYPE=MOVING", "Par", 0, 0},
        {"DMX_CHANNELS 8 // c", "", 8, 8},
        {"DMX_CHANNELS=8\r\nDMX_CHANNELS=3", "", 3, 3},
        {"DMX_CHANNELS=8\nDMX_CHANNELS=many", "", 8, 0}, // no number: the list is emptied, the count kept
        {"DMX_CHANNELS=8\nDMX_CHANNELS", "", 8, 0},
        {"DMX_CHANNELS=4096", "", 4096, 4096},
        {"DMX_CHANNELS=8\nDMX_CHANNELS=4097", "", 8, 8}, // too many for the channel space: no effect
        {"DMX_CHANNELS=8\nDMX_CHANNELS=-2", "", 8, 8},
        {"DMX_CHANNELS=8\nDMX_CHANNELS=2000000000", "", 8, 8},
    };
    // Lines are trimmed and keywords match only in upper case; "//" starts a comment anywhere,
    // even inside quotes. DMX_CHANNELS from 0 to 4096 sets both count and descriptions, a later
    // line overriding an earlier one; out-of-range numbers change nothing, while a missing number
    // clears the descriptions but keeps the count.
    for (const Case& c : cases) {
        const auto d = regia(QLatin1String(c.text));
        EXPECT_EQ(d->Model, QLatin1String(c.model)) << c.text;
        EXPECT_EQ(d->ChannelCount, c.count) << c.text;
        EXPECT_EQ(d->ChannelDesc.size(), c.descriptions) << c.text;
    }
}

// ---- Names in any encoding a fixture file comes in

TEST_F(ImportTest, NamesKeepTheirLetters)
{
    // The same names arrive in Latin-1 and in UTF-8, and each decodes to the same letters.
    const auto latin = avolites(file("latin1.R20"));
    EXPECT_EQ(latin->Manufacturer, QStringLiteral(u"Lumière"));
    EXPECT_EQ(latin->Model, QStringLiteral(u"Façade 200"));
    EXPECT_EQ(latin->ChannelDesc, (QStringList{QStringLiteral(u"Intensité"), QStringLiteral("Stroboscope rapide")}));
    EXPECT_EQ(rolesOf(*latin), "Dimmer=1 Strobe=2");

    const auto utf8 = avolites(file("utf8.R20"));
    EXPECT_EQ(utf8->Manufacturer, QStringLiteral(u"Lumière"));
    EXPECT_EQ(utf8->Model, QStringLiteral(u"Façade 200"));
    EXPECT_EQ(utf8->ChannelDesc, (QStringList{QStringLiteral(u"Farbe grün"), QStringLiteral(u"Intensité – 光")}));
    // Range names are identifiers: every byte outside ASCII letters and digits becomes "_".
    ASSERT_EQ(utf8->ColorI.ParametersValues.size(), 1u);
    EXPECT_EQ(utf8->ColorI.ParametersValues.front().ParameterName, QStringLiteral("GR__N"));

    // Regia files decode the same way, with a UTF-8 byte order mark dropped before the first
    // keyword.
    const auto latinRegia = regia(file("latin1.FXT"));
    EXPECT_EQ(latinRegia->Model, QStringLiteral("Par"));
    EXPECT_EQ(latinRegia->Manufacturer, QStringLiteral(u"Lumière Frères"));
    EXPECT_EQ(latinRegia->ChannelCount, 3);

    const auto bom = regia(file("utf8bom.FXT"));
    EXPECT_EQ(bom->Model, QStringLiteral(u"Straße LED"));
    EXPECT_EQ(bom->Manufacturer, QStringLiteral(u"Éclairage Müller"));
    EXPECT_EQ(bom->ChannelCount, 4);
}

TEST_F(ImportTest, LongLinesCountWithTheirFirst255Characters)
{
    // "NAME " and 240 y's and a blank take 246 characters, so the model starts at position 246 and
    // keeps the 9 letters that fit within 255, A to I.
    const QString pad(240, QLatin1Char('y'));
    const auto d = avolites(QStringLiteral("NAME ") + pad + QStringLiteral(" ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    EXPECT_EQ(d->Manufacturer, pad);
    EXPECT_EQ(d->Model, QStringLiteral("ABCDEFGHI"));
    // "AUTHOR=" takes 7 characters, so 248 z's remain within 255; AUTHOR sets the manufacturer.
    const auto r = regia(QStringLiteral("AUTHOR=") + QString(300, QLatin1Char('z')));
    EXPECT_EQ(r->Manufacturer, QString(248, QLatin1Char('z')));
}

} // namespace
