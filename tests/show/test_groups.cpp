/*
 * Exercises TGroups and TGroup, which keep named groups, each holding a per-channel membership
 * array. GetXML writes each group as a "group" element whose channelStates attribute holds one
 * character per channel, '1' for a member, and Define reads such elements back, appending them to
 * the list. Name lookups, removal, name cutting and the block move and duplicate operations are
 * checked case by case. The move and duplicate operations change every group's membership at once.
 */
#include "support/testsupport.h"

#include "show/classchannelgroup.h"

#include <pugixml.hpp>

#include <set>
#include <sstream>

namespace {

class Groups : public KorvaneTest {};

// Raw format adds no indentation or line breaks, so two sections compare byte for byte.
std::string saveToString(const pugi::xml_node& node)
{
    std::ostringstream out;
    node.print(out, "", pugi::format_raw);
    return out.str();
}

// A channel counts as a member when its state is anything but 0.
std::set<int> members(const TGroup& g)
{
    std::set<int> result;
    for (int c = 1; c <= CHANNEL_COUNT; ++c)
        if (g.ChannelState[c] != 0)
            result.insert(c);
    return result;
}

// Clears every channel first, so the list given is the whole membership.
void setMembers(TGroup& g, std::initializer_list<int> channels)
{
    g.ChannelState.fill(0);
    for (int c : channels)
        g.ChannelState[c] = 1;
}

std::set<int> range(int first, int last)
{
    std::set<int> result;
    for (int c = first; c <= last; ++c)
        result.insert(c);
    return result;
}

TEST_F(Groups, MembershipTextHasOneCharacterPerChannelAndRoundTrips)
{
    TGroups groups;
    TGroup* g = groups.Add(QStringLiteral("Front wash"));
    // Channels 1, 5 and 4096 test both ends of the range and one place between.
    setMembers(*g, {1, 5, 4096});

    pugi::xml_document doc;
    pugi::xml_node section = doc.append_child("channelgroups");
    groups.GetXML(section);
    pugi::xml_node element = section.first_child();
    ASSERT_STREQ(element.name(), "group");
    EXPECT_STREQ(element.first_attribute().name(), "name");
    EXPECT_STREQ(element.attribute("name").value(), "Front wash");
    const std::string states = element.attribute("channelStates").value();
    ASSERT_EQ(states.size(), 4096u);
    EXPECT_EQ(std::count(states.begin(), states.end(), '1'), 3);
    // Channel c sits at index c - 1: channel 1 at 0, channel 5 at 4 and channel 4096 at 4095.
    EXPECT_EQ(states[0], '1');
    EXPECT_EQ(states[4], '1');
    EXPECT_EQ(states[4095], '1');

    TGroups back;
    back.Define(section);
    ASSERT_EQ(back.Count(), 1);
    EXPECT_EQ(back.ChannelGroups[0]->GroupName, QStringLiteral("Front wash"));
    EXPECT_EQ(members(*back.ChannelGroups[0]), (std::set<int>{1, 5, 4096}));

    pugi::xml_document again;
    back.GetXML(again.append_child("channelgroups"));
    // Writing the read-back groups must give exactly the first output.
    EXPECT_EQ(saveToString(again.first_child()), saveToString(section));
}

// Only a text of exactly 4096 characters is read; any other length, or a missing attribute, leaves
// no members. Within a full-length text, a character other than '1' makes that channel a
// non-member, and index 6 is channel 7.
TEST_F(Groups, MalformedMembershipTextGivesNoMembers)
{
    const std::string ok(4096, '1');
    std::string digit2 = ok;
    digit2[6] = '2';
    std::string letterX = ok;
    letterX[6] = 'x';
    struct Case {
        const char* label;
        std::string xml;
        std::set<int> expected;
    } cases[] = {
        {"4095 characters", "<group name='a' channelStates='" + std::string(4095, '1') + "'/>", {}},
        {"255 characters", "<group name='a' channelStates='" + std::string(255, '1') + "'/>", {}},
        {"8192 characters", "<group name='a' channelStates='" + std::string(8192, '1') + "'/>", {}},
        {"missing", "<group name='a'/>", {}},
        {"2 at channel 7", "<group name='a' channelStates='" + digit2 + "'/>", [] {
             auto s = range(1, 4096);
             s.erase(7);
             return s;
         }()},
        {"x at channel 7", "<group name='a' channelStates='" + letterX + "'/>", [] {
             auto s = range(1, 4096);
             s.erase(7);
             return s;
         }()},
    };
    for (const Case& c : cases) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(c.xml.c_str())) << c.label;
        TGroup g;
        setMembers(g, {3}); // reading replaces what was there
        g.Define(doc.first_child());
        EXPECT_EQ(members(g), c.expected) << c.label;
    }
}

// A group without a name reads with an empty name and no members. A name of 300 characters is cut
// to 255.
TEST_F(Groups, MissingNameAndLongNames)
{
    pugi::xml_document doc;
    const std::string longName(300, 'n');
    doc.load_string(("<s><group/><group name='" + longName + "'/></s>").c_str());
    TGroups groups;
    groups.Define(doc.first_child());
    ASSERT_EQ(groups.Count(), 2);
    EXPECT_EQ(groups.ChannelGroups[0]->GroupName, QString());
    EXPECT_TRUE(members(*groups.ChannelGroups[0]).empty());
    EXPECT_EQ(groups.ChannelGroups[1]->GroupName.size(), 255);
}

TEST_F(Groups, DefineTakesElementsOnlyAndAppends)
{
    pugi::xml_document doc;
    // The parse flags keep comments, processing instructions and whitespace text as nodes, so
    // Define meets them. Define is expected to skip them and to take each element whatever its
    // tag, so "anything" counts as a group too.
    doc.load_string("<channelgroups>\n  <!-- spots -->\n  <group name='A'/>\n  <?pi x?>\n  text\n"
                    "  <anything name='B'/>\n  <group name='C'/>\n</channelgroups>",
                    pugi::parse_default | pugi::parse_comments | pugi::parse_pi | pugi::parse_ws_pcdata);
    TGroups groups;
    // Groups already present stay in front, because reading appends after them.
    groups.Add(QStringLiteral("X"));
    groups.Add(QStringLiteral("Y"));
    groups.Define(doc.first_child());
    ASSERT_EQ(groups.Count(), 5);
    QStringList names;
    for (const auto& g : groups.ChannelGroups)
        names << g->GroupName;
    EXPECT_EQ(names, (QStringList{"X", "Y", "A", "B", "C"}));
}

// GetGroup and GetGroupID give the first match, with letters folded. Remove compares exactly and
// removes only the first of two equal names.
TEST_F(Groups, LookupsFoldAsciiCaseButRemoveComparesExactly)
{
    TGroups groups;
    groups.Add(QStringLiteral("Red"));
    groups.Add(QStringLiteral("Spots"));
    TGroup* second = groups.Add(QStringLiteral("Spots"));
    groups.Add(QStringLiteral("Éclair"));

    EXPECT_EQ(groups.GetGroup(QStringLiteral("red")), groups.ChannelGroups[0].get());
    EXPECT_EQ(groups.GetGroupID(QStringLiteral("RED")), 0);
    EXPECT_EQ(groups.GetGroupID(QStringLiteral("spots")), 1);
    EXPECT_EQ(groups.GetGroupID(QStringLiteral("Blue")), -1);
    EXPECT_EQ(groups.GetGroup(QStringLiteral("Blue")), nullptr);
    // Only a to z fold: an accented capital does not match its small letter.
    EXPECT_EQ(groups.GetGroupID(QStringLiteral("éclair")), -1);
    // "ÉCLAIR" matches "Éclair" because É is the same in both and the other letters fold.
    EXPECT_EQ(groups.GetGroupID(QStringLiteral("ÉCLAIR")), 3);

    groups.Remove(QStringLiteral("red"));
    EXPECT_EQ(groups.Count(), 4);
    // "red" removed nothing above, while the exact "Red" removes it.
    groups.Remove(QStringLiteral("Red"));
    EXPECT_EQ(groups.Count(), 3);
    groups.Remove(QStringLiteral("Spots"));
    ASSERT_EQ(groups.Count(), 2);
    // The first of the two "Spots" was removed, leaving the one returned by the second Add.
    EXPECT_EQ(groups.ChannelGroups[0].get(), second);
    groups.Remove(QStringLiteral("nothing"));
    EXPECT_EQ(groups.Count(), 2);
}

TEST_F(Groups, AddByNameCutsToShortText)
{
    TGroups groups;
    // A 400-character name given to Add is cut to 255.
    TGroup* g = groups.Add(QString(400, QLatin1Char('g')));
    EXPECT_EQ(g->GroupName.size(), 255);
    EXPECT_TRUE(members(*g).empty());
}

// Move shifts the membership of channels origin to origin + count - 1 onto the block starting at
// dest and clears the source channels left behind; duplicate copies and keeps the source.
// Duplicating 1 to 4 onto 11 with members 1 and 2 sets 11 and 12 and clears 13 and 14, since
// channels 3 and 4 held no membership. An overlapping duplicate copies forward: 3 gets 1 and 4
// gets 2, then 5 and 6 get the new 3 and 4.
TEST_F(Groups, BlockMoveAndDuplicate)
{
    struct Case {
        const char* label;
        bool move;
        std::initializer_list<int> before;
        int origin, dest, count;
        std::set<int> after;
    } cases[] = {
        {"move 1-4 to 3 (overlap above)", true, {1, 2, 3, 4}, 1, 3, 4, range(3, 6)},
        {"move 1-4 to 11", true, {1, 2, 3, 4}, 1, 11, 4, range(11, 14)},
        {"move 5-8 to 3 (overlap below)", true, {5, 6, 7, 8}, 5, 3, 4, range(3, 6)},
        {"move with count 0", true, {1, 2}, 1, 11, 0, {1, 2}},
        {"move with negative count", true, {1, 2}, 1, 11, -5, {1, 2}},
        {"duplicate 1-4 (members 1, 2) to 11", false, {1, 2, 13, 14}, 1, 11, 4, {1, 2, 11, 12}},
        {"duplicate overlapping repeats the first entries", false, {1, 2}, 1, 3, 4, {1, 2, 3, 4, 5, 6}},
        // Blocks reaching outside the channel space: the channels outside are skipped.
        {"move across the top", true, {4090, 4091}, 4090, 4095, 6, {4095, 4096}},
        {"move from below channel 1", true, {1, 2}, -1, 10, 4, {12, 13}},
        {"duplicate across the top", false, {1, 2, 3}, 1, 4095, 4, {1, 2, 3, 4095, 4096}},
        {"duplicate with huge numbers", false, {1}, 2147483647, -2147483647 - 1, 2147483647, {1}},
        {"move with huge numbers", true, {1}, -2147483647 - 1, 2147483647, 2147483647, {1}},
    };
    // Moving 4 channels from -1 to 10 maps -1, 0, 1 and 2 onto 10 to 13. Only 1 and 2 exist, so 12
    // and 13 become members. Counts of 0 or below, and the huge-number cases, leave membership as
    // it was.
    for (const Case& c : cases) {
        TGroups groups;
        setMembers(*groups.Add(QStringLiteral("g1")), c.before);
        setMembers(*groups.Add(QStringLiteral("g2")), c.before);
        // Both groups get the same change, and the returned count is the number of groups, 2.
        const std::int32_t n = c.move ? groups.ChangeGroupChannel(c.origin, c.dest, c.count)
                                      : groups.DuplicateGroupChannel(c.origin, c.dest, c.count);
        EXPECT_EQ(n, 2) << c.label;
        EXPECT_EQ(members(*groups.ChannelGroups[0]), c.after) << c.label;
        EXPECT_EQ(members(*groups.ChannelGroups[1]), c.after) << c.label;
    }
    // With no groups, both calls return 0.
    TGroups empty;
    EXPECT_EQ(empty.ChangeGroupChannel(1, 3, 4), 0);
    EXPECT_EQ(empty.DuplicateGroupChannel(1, 3, 4), 0);
}

} // namespace
