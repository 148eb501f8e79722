/*
 * Tests channel patch profiles, whose active profile is copied into the global origin and
 * destination patch lists. touchedChannels reads those lists back, so each test checks its results
 * as the set of channels left patched. The tests cover activation by name, per-item marking,
 * reading items and whole sections from XML, and writing that XML back out. They also check that a
 * failed read, a removal or a clear leaves no profile active and the lists empty.
 */
#include "support/testsupport.h"

#include "show/classchannelpatches.h"

#include <pugixml.hpp>

#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

class PatchProfiles : public KorvaneTest {};

std::string toText(const pugi::xml_node& node)
{
    std::ostringstream out;
    // Raw output with no declaration puts the whole section on one line with no whitespace, so the
    // substring search and the exact text comparison in the round-trip test can match.
    node.print(out, "", pugi::format_raw | pugi::format_no_declaration);
    return out.str();
}

// The channels whose origin or destination entry differs from the reset state.
std::vector<int> touchedChannels()
{
    std::vector<int> out;
    // Only entries 1 to CHANNEL_COUNT are scanned, so an item with origin 0 shows up only through
    // its destination channel.
    for (int c = 1; c <= CHANNEL_COUNT; ++c) {
        const auto& o = ChannelPatchListOrigin[c];
        const auto& d = ChannelPatchListDestination[c];
        // Any nonzero field counts, and channels come out in ascending order. For example, item
        // {10, 20} patches origin 10 and destination 20, giving {10, 20}.
        if (o.Patched || o.DestinationChannel != 0 || o.DestinationUniverse != 0 || d.Patched || d.Value != 0)
            out.push_back(c);
    }
    return out;
}

void defineFrom(TchannelPatchProfiles& profiles, const char* xml)
{
    pugi::xml_document doc;
    // Inside this void helper a failed ASSERT returns only from the helper, so the calling test
    // goes on running.
    ASSERT_TRUE(doc.load_string(xml));
    profiles.Define(doc.first_child());
}

TEST_F(PatchProfiles, ActivatingCopiesTheItemsAndSwitchingClearsThePrevious)
{
    TchannelPatchProfiles profiles;
    TchannelPatchProfile* a = profiles.Add(QStringLiteral("Swap"));
    a->Items.push_back({10, 20});
    TchannelPatchProfile* b = profiles.Add(QStringLiteral("Other"));
    b->Items.push_back({30, 40});

    // The name lookup ignores letter case, so "sWAP" finds "Swap".
    profiles.SetActiveChannelPatchProfile(QStringLiteral("sWAP"));
    EXPECT_EQ(profiles.ActiveChannelPatchProfile, a);
    EXPECT_TRUE(ChannelPatchListOrigin[10].Patched);
    EXPECT_EQ(ChannelPatchListOrigin[10].DestinationChannel, 20);
    EXPECT_TRUE(ChannelPatchListDestination[20].Patched);
    EXPECT_EQ(touchedChannels(), (std::vector<int>{10, 20}));

    // The lists hold a copy: an edit reaches them only when made active again.
    a->Items.push_back({11, 21});
    EXPECT_EQ(touchedChannels(), (std::vector<int>{10, 20}));

    profiles.SetActiveChannelPatchProfile(QStringLiteral("Other"));
    EXPECT_EQ(touchedChannels(), (std::vector<int>{30, 40}));

    // An unknown name leaves no profile active and empties the lists, just as clearing the active
    // profile does.
    profiles.SetActiveChannelPatchProfile(QStringLiteral("nope"));
    EXPECT_EQ(profiles.ActiveChannelPatchProfile, nullptr);
    EXPECT_TRUE(touchedChannels().empty());

    profiles.SetActiveChannelPatchProfile(QStringLiteral("Other"));
    profiles.SetNoActiveChannelPatchProfile();
    EXPECT_EQ(profiles.ActiveChannelPatchProfile, nullptr);
    EXPECT_TRUE(touchedChannels().empty());
}

TEST_F(PatchProfiles, LoadProfileMarksEachItemAsItsChannelsAllow)
{
    struct Case {
        const char* what;
        std::vector<TchannelPatchProfileItem> items;
        std::vector<int> touched;
        int origin;      // an origin entry to check, or 0
        int destination; // its expected destination
    };
    // In the third case, item {5, 9} repoints origin 5, but destination 6 from item {5, 6} stays
    // marked, so the touched set is {5, 6, 9}.
    const std::vector<Case> cases = {
        {"origin 0 still marks its destination", {{0, 7}}, {7}, 0, 0},
        {"destination 0 marks nothing", {{3, 0}}, {}, 0, 0},
        {"a later item of the same origin wins", {{5, 6}, {5, 9}}, {5, 6, 9}, 5, 9},
        {"the last channel", {{4096, 1}}, {1, 4096}, 4096, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TchannelPatchProfile p;
        p.Items = c.items;
        p.LoadProfile();
        EXPECT_EQ(touchedChannels(), c.touched);
        // An origin of 0 means the case has no origin entry to check.
        if (c.origin) {
            EXPECT_TRUE(ChannelPatchListOrigin[c.origin].Patched);
            EXPECT_EQ(ChannelPatchListOrigin[c.origin].DestinationChannel, c.destination);
        }
    }
}

TEST_F(PatchProfiles, ItemChannelsReadFromAttributes)
{
    struct Case {
        const char* xml;
        int origin;
        int destination;
    };
    // Channel values above 4096 (5000, 65535) are cut to 4096. A missing or non-numeric attribute
    // reads as 0, while " 4" with a leading space still reads as 4. The universe attributes leave
    // the channels unchanged.
    const Case cases[] = {
        {R"(<item oC="10" dC="20"/>)", 10, 20},
        {R"(<item oC="5000" dC="65535"/>)", 4096, 4096},
        {R"(<item dC="7"/>)", 0, 7},
        {R"(<item oC="3"/>)", 3, 0},
        {R"(<item oC="x" dC=" 4"/>)", 0, 4},
        {R"(<item oC="2" dC="3" oU="1" dU="2"/>)", 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(c.xml));
        TchannelPatchProfileItem item;
        item.Define(doc.first_child());
        EXPECT_EQ(item.OriginChannel, c.origin);
        EXPECT_EQ(item.DestinationChannel, c.destination);
    }
}

TEST_F(PatchProfiles, ANumberThatDoesNotFitStopsTheReadingWithNoProfileActive)
{
    // Each document has a valid profile "a" followed by a profile "b" whose item holds a number
    // outside the accepted range (-1 or 65536).
    for (const char* xml : {R"(<patchprofiles activeChannelPatch="a"><profile name="a"><item oC="1" dC="2"/></profile>
                              <profile name="b"><item oC="-1" dC="2"/></profile></patchprofiles>)",
                            R"(<patchprofiles activeChannelPatch="a"><profile name="a"><item oC="1" dC="2"/></profile>
                              <profile name="b"><item oC="1" dC="65536"/></profile></patchprofiles>)"}) {
        SCOPED_TRACE(xml);
        TchannelPatchProfiles profiles;
        profiles.Add(QStringLiteral("old"))->Items.push_back({1, 2});
        profiles.SetActiveChannelPatchProfile(QStringLiteral("old"));
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(xml));
        // The throw happens while profile "b" is read, after "a" was already added. The check that
        // follows shows "a" is kept, the old "old" profile is gone, and nothing is activated.
        EXPECT_THROW(profiles.Define(doc.first_child()), std::out_of_range);
        EXPECT_EQ(profiles.ActiveChannelPatchProfile, nullptr);
        EXPECT_TRUE(touchedChannels().empty());
        ASSERT_EQ(profiles.Count(), 1);
        EXPECT_EQ(profiles.ProfilesList[0]->Name, QStringLiteral("a"));
    }
}

TEST_F(PatchProfiles, SectionWritesReadsAndWritesTheSameText)
{
    TchannelPatchProfiles profiles;
    TchannelPatchProfile* swap = profiles.Add(QStringLiteral("Swap"));
    swap->Items = {{10, 20}, {20, 10}, {4096, 1}};
    // The unnamed profile and the name with markup characters check that empty names and escaping
    // both survive a write and read back.
    profiles.Add(QString());
    profiles.Add(QStringLiteral("Ünïcode & <x>"))->Items = {{1, 2}};
    profiles.SetActiveChannelPatchProfile(QStringLiteral("Swap"));

    pugi::xml_document doc;
    profiles.GetXML(doc.append_child("patchprofiles"));
    const std::string written = toText(doc.first_child());
    EXPECT_NE(written.find(R"(<patchprofiles activeChannelPatch="Swap"><profile name="Swap"><item oC="10" dC="20"/>)"),
              std::string::npos)
        << written;

    // Resetting here means the touched channels checked below come only from Define activating
    // "Swap". Its items {10, 20}, {20, 10} and {4096, 1} give {1, 10, 20, 4096}.
    ResetChannelPatchList();
    TchannelPatchProfiles read;
    read.Define(doc.first_child());
    ASSERT_EQ(read.Count(), 3);
    EXPECT_EQ(read.ActiveChannelPatchProfile, read.ProfilesList[0].get());
    EXPECT_EQ(read.ProfilesList[0]->Items.size(), 3u);
    EXPECT_EQ(read.ProfilesList[2]->Name, QStringLiteral("Ünïcode & <x>"));
    EXPECT_EQ(touchedChannels(), (std::vector<int>{1, 10, 20, 4096}));

    pugi::xml_document again;
    read.GetXML(again.append_child("patchprofiles"));
    // Writing the read-back profiles must give the same text, so nothing is lost or reordered
    // between reading and writing.
    EXPECT_EQ(toText(again.first_child()), written);
}

TEST_F(PatchProfiles, SectionReadingRules)
{
    // Any child name is a profile and any grandchild an item; comments are not.
    TchannelPatchProfiles profiles;
    // The comments are skipped, the element names p, x and q are not checked, and q with no name
    // attribute becomes an unnamed profile.
    defineFrom(profiles, R"(<patchprofiles><!-- c --><p name="a"><!-- c --><x oC="1" dC="2"/></p><q/></patchprofiles>)");
    ASSERT_EQ(profiles.Count(), 2);
    EXPECT_EQ(profiles.ProfilesList[0]->Items.size(), 1u);
    EXPECT_TRUE(profiles.ProfilesList[1]->Name.isEmpty());
    // Without the attribute the empty name is looked up: the first unnamed profile.
    EXPECT_EQ(profiles.ActiveChannelPatchProfile, profiles.ProfilesList[1].get());

    // Without an unnamed profile nothing is active, and nothing written names one.
    defineFrom(profiles, R"(<patchprofiles><profile name="a"/></patchprofiles>)");
    EXPECT_EQ(profiles.ActiveChannelPatchProfile, nullptr);
    pugi::xml_document doc;
    profiles.GetXML(doc.append_child("patchprofiles"));
    EXPECT_TRUE(doc.first_child().attribute("activeChannelPatch").empty());

    // Names are cut to 255 characters.
    const std::string longName(300, 'n');
    // A 300-character name is read back as its first 255 characters.
    const std::string xml = "<patchprofiles><profile name=\"" + longName + "\"/></patchprofiles>";
    defineFrom(profiles, xml.c_str());
    EXPECT_EQ(profiles.ProfilesList[0]->Name.size(), 255);
}

TEST_F(PatchProfiles, RemovingOrClearingTheActiveProfileMakesNoneActive)
{
    TchannelPatchProfiles profiles;
    profiles.Add(QStringLiteral("a"))->Items = {{1, 2}};
    TchannelPatchProfile* b = profiles.Add(QStringLiteral("b"));
    b->Items = {{3, 4}};
    profiles.SetActiveChannelPatchProfile(QStringLiteral("b"));
    // Removing the active profile also clears the patch lists, not just the active pointer.
    profiles.Remove(b);
    EXPECT_EQ(profiles.ActiveChannelPatchProfile, nullptr);
    EXPECT_TRUE(touchedChannels().empty());
    EXPECT_EQ(profiles.Count(), 1);

    profiles.SetActiveChannelPatchProfile(QStringLiteral("a"));
    profiles.Clear();
    EXPECT_EQ(profiles.Count(), 0);
    EXPECT_EQ(profiles.ActiveChannelPatchProfile, nullptr);
    EXPECT_TRUE(touchedChannels().empty());
}

} // namespace
