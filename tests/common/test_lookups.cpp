/*
 * Tests the channel, stage and state text lookups, command filtering, colour packing and number
 * parsing against a fake output monitor. FakeMonitor keeps one name slot per channel and a fixture
 * list. SetUp fills both and installs the fake with SetOutputMonitor, so the free lookup functions
 * read from it for the rest of each test. Most checks are case tables run in a loop, with the
 * input streamed into the failure message so a failing row names itself.
 */
#include "support/testsupport.h"

#include "common/dmxpublic.h"
#include "common/dmxutils.h"
#include "common/outputmonitor.h"

#include <vector>

namespace {

class FakeMonitor : public TOutputMonitor {
public:
    // Indexed by channel number, so 4097 slots cover channels 1 to 4096 and slot 0 stays unused.
    QString names[4097];
    std::vector<TRecFixture> fixtures;
    QString ChannelName(std::int32_t Channel) const override
    {
        // The range check turns channels 0, 4097 and 65535 into an empty name rather than reading
        // past the array.
        return Channel >= 1 && Channel <= 4096 ? names[Channel] : QString();
    }
    std::int32_t FixtureCount() const override { return std::int32_t(fixtures.size()); }
    // vector::at throws on a bad index, so a lookup that asks beyond FixtureCount fails loudly
    // instead of reading stray memory.
    TRecFixture Fixture(std::int32_t Index) const override { return fixtures.at(std::size_t(Index)); }
};

class LookupsTest : public KorvaneTest {
protected:
    void SetUp() override
    {
        KorvaneTest::SetUp();
        // The cases treat the first two numbers as an inclusive channel range: channel 5 lies in
        // both of the first two fixtures, 11 only in the second, and 3011 in none. The padded
        // names check which spaces are kept.
        monitor.fixtures = {{1, 10, " Fix1 "}, {5, 12, " Fix2 "}, {3000, 3010, "High"}};
        // The padding checks trimming: the plain description of channel 5 is expected as "Dimmer".
        monitor.names[5] = "  Dimmer ";
        monitor.names[20] = "Loose";
        monitor.names[2048] = "Last";
        monitor.names[2049] = "Beyond";
        monitor.names[3005] = "High name";
        SetOutputMonitor(&monitor);
    }
    FakeMonitor monitor;
};

TEST_F(LookupsTest, ChannelDescriptions)
{
    struct Case {
        int channel;
        const char* plain;
        const char* full;
    };
    // Worked rows: for 3005 the plain form is the channel name alone, while the full form puts the
    // fixture name and " - " in front of it. Channel 2 has no name of its own, so its full form is
    // only "Fix1". Channel 30 has neither a fixture nor a name, so both forms are empty.
    const Case cases[] = {
        {5, "Dimmer", "Fix1,  Fix2  - Dimmer"}, // names after the first as stored
        {2, "", "Fix1"},
        {11, "", "Fix2"},
        {20, "Loose", "Loose"},
        {30, "", ""},
        {2048, "Last", "Last"},
        {0, "", ""},
        {2049, "Beyond", "Beyond"},
        {3005, "High name", "High - High name"},
        {3011, "", ""},
        {4096, "", ""},
        {4097, "", ""},
        {65535, "", ""},
    };
    for (const Case& c : cases) {
        // The cast keeps 65535 as it is, so the row checks that channels far above 4096 give empty
        // text.
        EXPECT_EQ(GetChannelDescription(std::uint16_t(c.channel)), c.plain) << c.channel;
        EXPECT_EQ(GetFullChannelDescription(std::uint16_t(c.channel)), c.full) << c.channel;
    }
}

TEST_F(LookupsTest, NoMonitorGivesEmptyDescriptions)
{
    SetOutputMonitor(nullptr);
    EXPECT_EQ(GetChannelDescription(5), "");
    EXPECT_EQ(GetFullChannelDescription(5), "");
    SetOutputMonitor(&monitor);
    // ResetGlobals clears the installed monitor, which the next line checks.
    ResetGlobals();
    EXPECT_EQ(OutputMonitor(), nullptr);
}

TEST_F(LookupsTest, LongDescriptionsAreShortTexts)
{
    // A 300-character name; both forms are expected to be clipped to 255 characters.
    monitor.names[7] = QString(300, QChar(u'n'));
    EXPECT_EQ(GetChannelDescription(7).size(), 255);
    EXPECT_EQ(GetFullChannelDescription(7).size(), 255);
}

TEST_F(LookupsTest, StageAndStateLabels)
{
    struct Case {
        int stage;
        const char* oneLine;
        const char* twoLines;
    };
    // Stages 0 to 9 print as 1 to 10. Stages 10 to 19 print as "S" plus the stage minus 9, so 12
    // gives S3. Stage 20 gives C1, and 38 gives CS9, which is 38 minus 29. Out-of-range values -1
    // and 40 fall back to CS10. The two-line form puts CR LF between the letters and the number.
    const Case cases[] = {
        {0, "1", "1"},       {9, "10", "10"},       {10, "S1", "S\r\n1"},   {12, "S3", "S\r\n3"},
        {19, "S10", "S\r\n10"}, {20, "C1", "C\r\n1"}, {38, "CS9", "CS\r\n9"}, {39, "CS10", "CS\r\n10"},
        {-1, "CS10", "CS\r\n10"}, {40, "CS10", "CS\r\n10"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetStateStageDescription(c.stage, false), c.oneLine) << c.stage;
        EXPECT_EQ(GetStateStageDescription(c.stage, true), c.twoLines) << c.stage;
    }
    // The second argument picks a one-letter suffix after a space (1 gives S, 0 gives A, 15 gives
    // M); 16 and -1 add nothing.
    EXPECT_EQ(GetStateDescription(0, 1), "1 S");
    EXPECT_EQ(GetStateDescription(0, 0), "1 A");
    EXPECT_EQ(GetStateDescription(12, 15), "S3 M");
    EXPECT_EQ(GetStateDescription(0, 16), "1");
    EXPECT_EQ(GetStateDescription(0, -1), "1");
    // The state is bracketed and the trimmed name follows after " - "; an empty or blank name
    // drops that tail.
    EXPECT_EQ(GetStateDescriptionForQuickMacro(12, 0, " Intro "), "[S3 A] - Intro");
    EXPECT_EQ(GetStateDescriptionForQuickMacro(12, 0, ""), "[S3 A]");
    EXPECT_EQ(GetStateDescriptionForQuickMacro(-1, -1, "  "), "[CS10]");
}

TEST_F(LookupsTest, CommandsColoursAndNumbers)
{
    // The cases keep capitals and the characters <, >, + and -, and drop lower-case letters,
    // digits, spaces, square brackets and non-ASCII letters.
    EXPECT_EQ(GetCommand("Play [ENTER]"), "PENTER");
    EXPECT_EQ(GetCommand("<Prev> +1 -2 Ü"), "<P>+-");
    EXPECT_EQ(GetCommand(""), "");
    // Red lands in the lowest byte: (1, 2, 3) packs to 0x030201.
    EXPECT_EQ(RGB(1, 2, 3), 0x030201u);
    EXPECT_EQ(RGB(255, 0, 0), 0x0000FFu);

    struct Case {
        const char* text;
        bool allowMinus;
        double value;
    };
    // Comma and dot both act as the decimal separator, and other characters are skipped ("ab1c2"
    // reads 12). A minus counts only when allowed, and then wherever it stands ("3-" reads -3).
    // After the first separator, later dots are dropped ("1.2.3" reads 1.23). Text without digits
    // reads 0.
    const Case cases[] = {
        {"12.5", false, 12.5}, {"12,5", false, 12.5}, {"ab1c2", false, 12}, {"-3.5", false, 3.5},
        {"-3.5", true, -3.5},  {"3-", true, -3},       {"", false, 0},      {"x", true, 0},
        {".5", false, 0.5},    {"5.", false, 5},       {"1.2.3", false, 1.23},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(RealValue(c.text, c.allowMinus), c.value) << c.text;
}

} // namespace

// Expected: names trimmed, blank names dropped, and a name equal to an earlier one apart from
// letter case dropped ("PAN" on 3 and "tilt" on 6). The rest stay in channel order.
TEST_F(LookupsTest, ListOfChannelNamesIsDistinctInChannelOrder)
{
    monitor.names[1] = " Pan ";
    monitor.names[2] = "Tilt";
    monitor.names[3] = "PAN";
    monitor.names[4] = "   ";
    monitor.names[6] = "tilt";
    monitor.names[4096] = "Strobe";
    EXPECT_EQ(monitor.GetListOfChannelNames(),
              QStringList({"Pan", "Tilt", "Dimmer", "Loose", "Last", "Beyond", "High name", "Strobe"}));
}
