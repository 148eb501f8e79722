/*
 * Exercises TFilter, which turns a five-field text into flags, fixture and group name lists, a
 * per-channel mask and a readable description, and writes a normalised text back. The fields, each
 * closed by ";", are the AND flag (1 means AND, 0 means OR), the all-channels flag,
 * comma-separated fixture names, comma-separated group names and the greater-than-0 flag. Every
 * test builds its filters over the fixture's device and group lists, and the mask is worked out
 * from the channels those lists name. ProcessDMXData then copies scene values only for masked
 * channels.
 */
#include "support/testsupport.h"

#include "common/language.h"
#include "show/classchannelgroup.h"
#include "show/classfilter.h"

#include <set>

namespace {

// The fixture gives "A" channels 10 to 13, "Spot 1" 20 and 21, and "Wash" 4095 onward. Group "Red"
// holds 12 to 20 and "Blue" holds 100, so the AND and OR cases give different masks.
class Filters : public KorvaneTest {
protected:
    void SetUp() override
    {
        KorvaneTest::SetUp();
        // Descriptions are checked against English words, so the language is set before any filter
        // is built.
        PSetEnglish();
        addDevice("A", 10, 4);
        addDevice("Spot 1", 20, 2);
        // Ten channels from 4095 would end at 4104, but only 4095 and 4096 lie inside the 4096
        // channels.
        addDevice("Wash", 4095, 10); // reaches past the channel space (damaged file)
        TGroup* g = groups.Add(QStringLiteral("Red"));
        for (int c = 12; c <= 20; ++c)
            g->ChannelState[c] = 1;
        TGroup* h = groups.Add(QStringLiteral("Blue"));
        h->ChannelState[100] = 1;
    }

    void addDevice(const char* name, int start, int count)
    {
        auto d = std::make_unique<TDevice>();
        d->DeviceName = QString::fromUtf8(name);
        d->StartChannel = start;
        d->ChannelCount = count;
        devices.push_back(std::move(d));
    }

    // Reads only channels 1 to CHANNEL_COUNT, so index 0 of Mask never enters the result.
    static std::set<int> mask(const TFilter& f)
    {
        std::set<int> result;
        for (int c = 1; c <= CHANNEL_COUNT; ++c)
            if (f.Mask[c])
                result.insert(c);
        return result;
    }

    // Inclusive on both ends; the set is empty when first is greater than last.
    static std::set<int> range(int first, int last)
    {
        std::set<int> result;
        for (int c = first; c <= last; ++c)
            result.insert(c);
        return result;
    }

    // Each filter is given the addresses of these two lists, so they must stay alive and in place
    // while the test's filters are used.
    TDeviceList devices;
    TGroups groups;
};

TEST_F(Filters, NewFilterSelectsNothingWithGreaterThan0On)
{
    // Before anything is set, the filter selects nothing, yet greater-than-0 and OR are already
    // on.
    TFilter f(&devices, &groups);
    EXPECT_FALSE(f.FAllChannels);
    EXPECT_TRUE(f.FGreaterThan0);
    EXPECT_TRUE(f.FIsOr);
    EXPECT_TRUE(f.FAsText.isEmpty());
    EXPECT_TRUE(mask(f).empty());
    // A new program's filter: all channels, greater-than-0 kept on.
    f.SetAllChannels(true);
    // The fields read OR, all channels, no fixtures, no groups, greater-than-0.
    EXPECT_EQ(f.FAsText, QStringLiteral("0;1;;;1;"));
    EXPECT_EQ(f.Description, QStringLiteral("All channels (>0)"));
    EXPECT_EQ(mask(f).size(), 4096u);
}

TEST_F(Filters, TextSetsFieldsMaskAndDescription)
{
    // Each case holds the input text, the expected normalised text and description, the flags, the
    // names as parsed and the expected mask. For example, "1;0;A;Red;0;" is AND, so fixture A's 10
    // to 13 meets Red's 12 to 20 in {12, 13}. "0;0;A;Red;1;" joins the same names by OR, which
    // gives 10 to 20.
    struct Case {
        const char* text;
        const char* normalText; // FAsText afterwards
        const char* description;
        bool isOr, all, greater;
        QStringList fixtures, groupNames;
        std::set<int> channels;
    } cases[] = {
        {"", "", "", true, false, false, {}, {}, {}},
        {"1;0;A;;0;", "1;0;A;;0;", "(1) FIX", false, false, false, {"A"}, {}, range(10, 13)},
        {"0;0;a;;1;", "0;0;a;;1;", "(1) FIX (>0)", true, false, true, {"a"}, {}, range(10, 13)},
        {"1;0;A;Red;0;", "1;0;A;Red;0;", "(1) FIX AND (*)  (1) C.G", false, false, false, {"A"}, {"Red"}, {12, 13}},
        {"0;0;A;Red;1;", "0;0;A;Red;1;", "(1) FIX OR (+)  (1) C.G (>0)", true, false, true, {"A"}, {"Red"},
         range(10, 20)},
        // AND with group names only: the union of the groups.
        {"1;0;;red,BLUE;0;", "1;0;;red,BLUE;0;", "(2) C.G", false, false, false, {}, {"red", "BLUE"},
         [] {
             // With AND and no fixtures, the union of Red (12 to 20) and Blue (100) is expected.
             auto s = range(12, 20);
             s.insert(100);
             return s;
         }()},
        // AND where the named fixture does not exist: no fixture channel, so the union again.
        {"1;0;Nobody;Red;0;", "1;0;Nobody;Red;0;", "(1) FIX AND (*)  (1) C.G", false, false, false, {"Nobody"},
         {"Red"}, range(12, 20)},
        // A group that does not exist: nothing selected, but the text still shows it.
        {"0;0;;Green;1;", "0;0;;Green;1;", "(1) C.G (>0)", true, false, true, {}, {"Green"}, {}},
        // The fifth field lacks its ";": it reads empty.
        {"0;1;;;1", "0;1;;;0;", "All channels", true, true, false, {}, {}, range(1, 4096)},
        {"no semicolons", "", "", true, false, false, {}, {}, {}},
        // Selecting nothing normalises to the empty text.
        {"0;0;;;1;", "", "", true, false, true, {}, {}, {}},
        {"0;1;;;1;trailing;junk", "0;1;;;1;", "All channels (>0)", true, true, true, {}, {}, range(1, 4096)},
        {"0;0;\"Spot 1\",A;;0;", "0;0;\"Spot 1\",A;;0;", "(2) FIX", true, false, false, {"Spot 1", "A"}, {},
         [] {
             // "Spot 1" holds a blank and is written in quotes. A adds 10 to 13 and Spot 1 adds 20
             // and 21.
             auto s = range(10, 13);
             s.insert(20);
             s.insert(21);
             return s;
         }()},
        // A fixture reaching past channel 4096 selects up to 4096 only.
        {"0;0;Wash;;0;", "0;0;Wash;;0;", "(1) FIX", true, false, false, {"Wash"}, {}, {4095, 4096}},
    };
    for (const Case& c : cases) {
        // A new filter per case, so no flag or name carries over from the case before.
        TFilter f(&devices, &groups);
        f.SetAsText(QString::fromUtf8(c.text));
        EXPECT_EQ(f.FAsText, QString::fromUtf8(c.normalText)) << c.text;
        EXPECT_EQ(f.Description, QString::fromUtf8(c.description)) << c.text;
        EXPECT_EQ(f.FIsOr, c.isOr) << c.text;
        EXPECT_EQ(f.FAllChannels, c.all) << c.text;
        EXPECT_EQ(f.FGreaterThan0, c.greater) << c.text;
        EXPECT_EQ(f.WDeviceNames, c.fixtures) << c.text;
        EXPECT_EQ(f.WGroupNames, c.groupNames) << c.text;
        EXPECT_EQ(mask(f), c.channels) << c.text;

        // The normal text reads back to the same filter.
        TFilter g(&devices, &groups);
        // Parsing the normalised text must give that same text and mask again, so the normalised
        // text is a fixed point.
        g.SetAsText(f.FAsText);
        EXPECT_EQ(g.FAsText, f.FAsText) << c.text;
        EXPECT_EQ(mask(g), mask(f)) << c.text;
    }
}

// The name lists are set directly, and RefreshDescription rebuilds FAsText and Description from
// them.
TEST_F(Filters, TextOfNamesAndFlags)
{
    TFilter f(&devices, &groups);
    f.WDeviceNames = {"A", "B"};
    f.WGroupNames = {"C"};
    f.RefreshDescription();
    // The new filter's defaults, OR and greater-than-0, give the leading 0 and the trailing 1
    // around the comma-joined names.
    EXPECT_EQ(f.FAsText, QStringLiteral("0;0;A,B;C;1;"));
    f.WDeviceNames = {"A", "B", "C"};
    f.WGroupNames = {"X", "Y"};
    f.RefreshDescription();
    EXPECT_EQ(f.Description, QStringLiteral("(3) FIX OR (+)  (2) C.G (>0)"));
    // Names with blanks, commas and quotes survive the round trip.
    f.WDeviceNames = {"Par, left", "Say \"hi\"", "x y"};
    f.WGroupNames = {};
    f.RefreshDescription();
    // This filter is built without device or group lists, and parsing names needs neither.
    TFilter g;
    g.SetAsText(f.FAsText);
    EXPECT_EQ(g.WDeviceNames, f.WDeviceNames);
}

// Forty-one fixture names push the text past 255 characters. The text, the names and the flags
// after them must all come through whole.
TEST_F(Filters, LongTextIsNotCut)
{
    TFilter f(&devices, &groups);
    QStringList names;
    // Width 2 with a '0' fill gives Fixture00 to Fixture39. None of these exists, so only A adds
    // channels.
    for (int i = 0; i < 40; ++i)
        names << QStringLiteral("Fixture%1").arg(i, 2, 10, QLatin1Char('0'));
    names << QStringLiteral("A");
    f.SetAsText(QStringLiteral("1;0;") + names.join(QLatin1Char(',')) + QStringLiteral(";Red;1;"));
    EXPECT_GT(f.FAsText.size(), 255);
    EXPECT_EQ(f.WDeviceNames.size(), 41);
    EXPECT_EQ(f.WGroupNames, QStringList{"Red"});
    EXPECT_TRUE(f.FGreaterThan0);
    // The AND of A (10 to 13) and Red (12 to 20) leaves 12 and 13.
    EXPECT_EQ(mask(f), (std::set<int>{12, 13}));
    TFilter copy(&devices, &groups);
    // Duplicate fills the given filter with the same text and mask.
    f.Duplicate(&copy);
    EXPECT_EQ(copy.FAsText, f.FAsText);
    EXPECT_EQ(mask(copy), mask(f));
}

TEST_F(Filters, ClearFilterAndSetters)
{
    TFilter f(&devices, &groups);
    f.SetAsText(QStringLiteral("1;0;A;Red;1;"));
    // After clearing, greater-than-0 is off, unlike a newly built filter where it is on.
    f.ClearFilter();
    EXPECT_TRUE(f.FIsOr);
    EXPECT_FALSE(f.FAllChannels);
    EXPECT_FALSE(f.FGreaterThan0);
    EXPECT_TRUE(f.WDeviceNames.isEmpty());
    EXPECT_TRUE(f.FAsText.isEmpty());
    EXPECT_TRUE(f.Description.isEmpty());
    EXPECT_TRUE(mask(f).empty());

    f.SetAsText(QStringLiteral("1;0;A;Red;0;"));
    // Changing the AND flag rewrites the first field and rebuilds the mask as the union 10 to 20.
    f.SetIsOr(true);
    EXPECT_EQ(f.FAsText, QStringLiteral("0;0;A;Red;0;"));
    EXPECT_EQ(mask(f), range(10, 20));
    f.SetGreaterThan0(true);
    EXPECT_EQ(f.FAsText, QStringLiteral("0;0;A;Red;1;"));

    // Setting a flag to what it holds rebuilds nothing: a changed group stays unseen.
    groups.GetGroup(QStringLiteral("Red"))->ChannelState[300] = 1;
    f.SetIsOr(true);
    EXPECT_FALSE(f.Mask[300]);
    // Channel 300 was just added to Red; RefreshMask reads the groups again and picks it up.
    f.RefreshMask();
    EXPECT_TRUE(f.Mask[300]);
}

TEST_F(Filters, WithoutFixturesOrGroupsOnlyTheTextIsKept)
{
    // No lists are given, so the text parses and the description is built, but no channel can be
    // looked up.
    TFilter f;
    f.SetAsText(QStringLiteral("1;0;A;Red;1;"));
    EXPECT_EQ(f.FAsText, QStringLiteral("1;0;A;Red;1;"));
    EXPECT_EQ(f.Description, QStringLiteral("(1) FIX AND (*)  (1) C.G (>0)"));
    EXPECT_TRUE(mask(f).empty());
}

TEST_F(Filters, RenamesCompareExactly)
{
    TFilter f(&devices, &groups);
    // A appears twice, so the rename has to reach both entries.
    f.SetAsText(QStringLiteral("0;0;A,B,A;Red;0;"));
    // Lower-case "a" does not match "A", so nothing changes.
    f.RenameDevice(QStringLiteral("a"), QStringLiteral("Z"));
    EXPECT_EQ(f.FAsText, QStringLiteral("0;0;A,B,A;Red;0;"));
    f.RenameDevice(QStringLiteral("A"), QStringLiteral("New name"));
    EXPECT_EQ(f.WDeviceNames, (QStringList{"New name", "B", "New name"}));
    // The new name holds a blank, so the text writes it in quotes.
    EXPECT_EQ(f.FAsText, QStringLiteral("0;0;\"New name\",B,\"New name\";Red;0;"));
    // The mask is kept: the fixture keeps its channels under its new name.
    EXPECT_TRUE(f.Mask[10]);
    f.RenameGroup(QStringLiteral("Red"), QStringLiteral("Rouge"));
    EXPECT_EQ(f.FAsText, QStringLiteral("0;0;\"New name\",B,\"New name\";Rouge;0;"));
}

// Only scene values of channels in the mask reach the output, and with greater-than-0 on, a scene
// value of 0 is skipped. Channel 10 (scene 0) keeps the 5 already there when the flag is on and
// becomes 0 when it is off. Channel 11 (77) is written either way. Channels 30 and 1 lie outside
// A's 10 to 13 and keep 5.
TEST_F(Filters, ProcessWritesSelectedChannelsOnly)
{
    TDMXArray scene;
    scene[10] = 0;
    scene[11] = 77;
    scene[30] = 99;
    for (bool greater : {true, false}) {
        TFilter f(&devices, &groups);
        f.SetAsText(QStringLiteral("0;0;A;;") + (greater ? "1;" : "0;"));
        TDMXArray dmx;
        dmx.fill(5);
        f.ProcessDMXData(dmx, scene);
        EXPECT_EQ(dmx[10], greater ? 5 : 0) << greater;
        EXPECT_EQ(dmx[11], 77) << greater;
        // Channel 12 is not set in the scene and is expected to carry 0, so it behaves like
        // channel 10.
        EXPECT_EQ(dmx[12], greater ? 5 : 0) << greater;
        EXPECT_EQ(dmx[30], 5) << greater; // outside the filter
        EXPECT_EQ(dmx[1], 5) << greater;
    }
}

TEST_F(Filters, TextDoesNotDependOnTheLanguageTexts)
{
    // The text must come out the same with no language chosen. Only the description, made of
    // interface words, ends up empty.
    ResetGlobals(); // no language chosen yet: every interface text is empty
    TFilter f(&devices, &groups);
    f.SetAllChannels(true);
    EXPECT_EQ(f.FAsText, QStringLiteral("0;1;;;1;"));
    EXPECT_TRUE(f.Description.isEmpty());
    f.SetAsText(QStringLiteral("1;0;A;;0;"));
    EXPECT_EQ(f.FAsText, QStringLiteral("1;0;A;;0;"));
}

TEST_F(Filters, DescriptionFollowsTheLanguage)
{
    // With "br" chosen, the description's words change while its counts and symbols keep their
    // places.
    WPLanguage = QStringLiteral("br");
    PConfigLanguage();
    TFilter f(&devices, &groups);
    f.SetAsText(QStringLiteral("0;0;A;Red;1;"));
    EXPECT_EQ(f.Description, QStringLiteral("(1) AP OU (+)  (1) G.C (>0)"));
}

} // namespace
