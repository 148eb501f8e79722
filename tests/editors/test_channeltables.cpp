// The rules of the channel-table editors, without their windows.
#include "support/testsupport.h"

#include "editortestsupport.h"

#include "common/dmxutils.h"
#include "common/language.h"
#include "editors/channeltables.h"
#include "show/classchannelgroup.h"
#include "show/classchannelpatches.h"
#include "show/classminmax.h"

#include <set>
#include <sstream>

namespace {

// Collects every channel from 1 to CHANNEL_COUNT whose ChannelState is nonzero. A null group gives
// an empty set, so a name that GetGroup does not find fails the comparison instead of crashing the
// test.
std::set<int> members(const TGroup* g)
{
    std::set<int> out;
    if (g)
        for (int c = 1; c <= CHANNEL_COUNT; ++c)
            if (g->ChannelState[c])
                out.insert(c);
    return out;
}

class ChannelTables : public KorvaneTest {
protected:
    // The English texts are set after the base SetUp, because tests here compare against English
    // wording such as "No delay".
    void SetUp() override
    {
        KorvaneTest::SetUp();
        PSetEnglish();
    }
};

} // namespace

// Both table kinds hold "STAGE", so one list of cases serves both checkers. "!" and "?" become
// "_". "Stage" clashes with "STAGE" regardless of letter case. A text of blanks only is Empty,
// while blanks around other characters are kept as typed.
TEST_F(ChannelTables, NewTableAndProfileNames)
{
    TMinMaxTables tables;
    tables.Add(QStringLiteral("STAGE"));
    TchannelPatchProfiles profiles;
    profiles.Add(QStringLiteral("STAGE"));
    struct Case {
        const char* typed;
        TNewTableName::TResult result;
        const char* name;
    };
    const Case cases[] = {
        {"my table!", TNewTableName::Ok, "my table_"},
        {"Stage", TNewTableName::InUse, "Stage"},
        {"stage?", TNewTableName::Ok, "stage_"},
        {"", TNewTableName::Empty, ""},
        {"   ", TNewTableName::Empty, ""},
        {" Front (2) ", TNewTableName::Ok, " Front (2) "},
    };
    for (const Case& c : cases) {
        // Each typed text goes through the min/max checker and the patch-profile checker in turn,
        // and both must give the same result and name.
        for (const TNewTableName& n : {CheckNewMinMaxTableName(tables, QString::fromUtf8(c.typed)),
                                      CheckNewPatchProfileName(profiles, QString::fromUtf8(c.typed))}) {
            EXPECT_EQ(n.Result, c.result) << c.typed;
            // An Empty result carries no name worth checking, so only the other results compare
            // Name.
            if (c.result != TNewTableName::Empty)
                EXPECT_EQ(n.Name, c.name) << c.typed;
        }
    }
}

// Items are {origin, destination}. The display order sorts by origin, then by destination: 5->7,
// 12->2, 12->9, 300->1. That gives the indexes 3, 1, 2, 0.
TEST_F(ChannelTables, PatchRuleWalksTheListInOrderDestinationFirst)
{
    TchannelPatchProfile p;
    p.Items = {{300, 1}, {12, 2}, {12, 9}, {5, 7}};
    EXPECT_EQ(PatchSortCaption(12, 300), "00120300");
    std::vector<std::size_t> order = PatchDisplayOrder(p);
    EXPECT_EQ(order, (std::vector<std::size_t>{3, 1, 2, 0}));
    struct Case {
        int origin, destination;
        TPatchCheck result;
    };
    // Case 7->5 is Ok even though 7 is the destination of 5->7 and 5 its origin. So an origin
    // clashes only with another origin, and a destination only with another destination.
    // 4096->4096 shows that origin and destination may be the same top channel.
    const Case cases[] = {
        {7, 5, TPatchCheck::Ok},
        {8, 1, TPatchCheck::DestinationInUse},
        {300, 50, TPatchCheck::OriginInUse},
        // Origin of the row 5->7 comes before the destination of 12->2.
        {5, 2, TPatchCheck::OriginInUse},
        // The destination of 5->7 comes before the origin of 12->x.
        {12, 7, TPatchCheck::DestinationInUse},
        {4096, 4096, TPatchCheck::Ok},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckNewPatch(p, c.origin, c.destination), c.result) << c.origin << "->" << c.destination;
    // The removal returns how many rows it took out. Both 12 rows go, leaving 300->1 and 5->7. A
    // second call finds nothing and returns 0.
    EXPECT_EQ(RemovePatchesWithOrigin(p, 12), 2);
    EXPECT_EQ(p.Items.size(), 2u);
    EXPECT_EQ(RemovePatchesWithOrigin(p, 12), 0);
}

// The three fixtures spell the same channel names in different letter case and with a trailing
// blank. Channel 500 in the TILT group stands for a hand-made member that the automatic pass must
// replace.
TEST_F(ChannelTables, AutoGroupsHoldExactlyTheChannelsOfTheirName)
{
    TFakeOutputMonitor monitor;
    monitor.AddFixture("Spot1", 1, {"Pan", "Tilt", "Dimmer"});
    monitor.AddFixture("Spot2", 10, {"PAN", "tilt ", "dimmer"});
    monitor.AddFixture("High", 3000, {"pan", "Strobe"});
    TGroups groups;
    TGroup* manual = groups.Add(QStringLiteral("TILT"));
    manual->ChannelState[500] = 1;
    TGroup* other = groups.Add(QStringLiteral("Front"));
    other->ChannelState[1] = 1;

    // The name list keeps one entry per name. It ignores letter case and the trailing blank of
    // "tilt ", and keeps the first spelling in fixture order.
    const QStringList names = monitor.GetListOfChannelNames();
    EXPECT_EQ(names, QStringList({"Pan", "Tilt", "Dimmer", "Strobe"}));
    // Maps a channel number to its description, which AutoChannelGroups matches against each name.
    const auto channelName = [](int c) { return GetChannelDescription(static_cast<std::uint16_t>(c)); };
    AutoChannelGroups(groups, names, channelName);
    pugi::xml_document first;
    groups.GetXML(first.append_child("g"));

    // Five groups: TILT and Front already existed, and Pan, Dimmer and Strobe are added after them
    // in name-list order. That is why index 2 holds Pan. Tilt reuses TILT instead of making a new
    // group.
    ASSERT_EQ(groups.Count(), 5);
    EXPECT_EQ(groups.ChannelGroups[0].get(), manual); // found ignoring case, name kept
    EXPECT_EQ(manual->GroupName, "TILT");
    // Channel 500 is gone and channels 2 and 11 are in. The group's members are replaced, and
    // "tilt " on channel 11 matches despite its blank.
    EXPECT_EQ(members(manual), (std::set<int>{2, 11}));
    EXPECT_EQ(members(groups.GetGroup("Pan")), (std::set<int>{1, 10, 3000}));
    EXPECT_EQ(members(groups.GetGroup("Dimmer")), (std::set<int>{3, 12}));
    EXPECT_EQ(members(groups.GetGroup("Strobe")), (std::set<int>{3001}));
    // Front is no name from the list, so it keeps channel 1 even though channel 1 also joins Pan.
    EXPECT_EQ(members(other), (std::set<int>{1}));
    EXPECT_EQ(groups.ChannelGroups[2]->GroupName, "Pan");

    // Run again: the same groups, byte for byte.
    AutoChannelGroups(groups, monitor.GetListOfChannelNames(), channelName);
    pugi::xml_document second;
    groups.GetXML(second.append_child("g"));
    // Both documents are saved to text, so a second pass that changed order, names or members
    // would show up as a difference.
    std::ostringstream a, b;
    first.save(a);
    second.save(b);
    EXPECT_EQ(a.str(), b.str());
}

// A delay value of 20 reads as FormatTime(400) and 50 as FormatTime(1000), so each unit is twenty
// of FormatTime's. Zero has its own text.
TEST_F(ChannelTables, DelayLabel)
{
    EXPECT_EQ(OutputDelayText(0), "No delay");
    EXPECT_EQ(OutputDelayText(20), FormatTime(400));
    EXPECT_EQ(OutputDelayText(50), FormatTime(1000));
}

// The min/max model has one row per channel. Row 99 is channel 100, shown with four digits as
// "0100". Column 1 is blank until a table is set, and column 3 takes its text from the registered
// fake monitor.
TEST_F(ChannelTables, ListModelsChangeInOneSignal)
{
    TFakeOutputMonitor monitor;
    monitor.AddFixture("Spot1", 12, {"Pan"});
    TMinMaxTables tables;
    TMinMaxTable* t = tables.Add(QStringLiteral("T"));
    t->MinTable[100] = 7;
    TMinMaxTableModel minmax;
    EXPECT_EQ(minmax.rowCount(), 4096);
    EXPECT_EQ(minmax.data(minmax.index(99, 0)).toString(), "0100");
    EXPECT_EQ(minmax.data(minmax.index(99, 1)).toString(), "");
    EXPECT_EQ(minmax.data(minmax.index(11, 3)).toString(), "Spot1 - Pan");
    int changes = 0;
    // SetTable must announce the whole change with exactly one dataChanged signal. After it,
    // column 1 shows the min of 7 and column 2 of the last row shows 255, the max of an untouched
    // channel.
    QObject::connect(&minmax, &QAbstractItemModel::dataChanged, [&] { ++changes; });
    minmax.SetTable(t);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(minmax.data(minmax.index(99, 1)).toString(), "7");
    EXPECT_EQ(minmax.data(minmax.index(4095, 2)).toString(), "255");

    TGroups groups;
    TGroup* g = groups.Add(QStringLiteral("G"));
    g->ChannelState[12] = 1;
    // Row 11 (channel 12) carries the fixture and channel name, and row 12 only its number.
    // Without a group, rows are not checkable and setData is refused.
    TChannelGroupModel ticks;
    EXPECT_EQ(ticks.data(ticks.index(11)).toString(), "12 - Spot1 - Pan");
    EXPECT_EQ(ticks.data(ticks.index(12)).toString(), "13");
    EXPECT_FALSE(ticks.flags(ticks.index(11)) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(ticks.setData(ticks.index(11), Qt::Unchecked, Qt::CheckStateRole));
    int tickChanges = 0;
    QObject::connect(&ticks, &QAbstractItemModel::dataChanged, [&] { ++tickChanges; });
    // As with the table model, SetGroup raises a single dataChanged. Afterwards, channel 12 shows
    // checked and channel 13 unchecked.
    ticks.SetGroup(g);
    EXPECT_EQ(tickChanges, 1);
    EXPECT_EQ(ticks.data(ticks.index(11), Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(ticks.data(ticks.index(12), Qt::CheckStateRole).toInt(), Qt::Unchecked);
}
