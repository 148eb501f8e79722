// What the filter, override and sequence editors compute without a window: the
// rows of a channel mask with its cap, check marks by exact name, and sequence moves.
#include "support/testsupport.h"

#include "editors/channellist.h"
#include "editors/programssequence.h"

namespace {

class EditorLists : public KorvaneTest {};

// Sets the mask entries indexed by channel number.
TChannelFlags flags(std::initializer_list<int> channels)
{
    TChannelFlags mask;
    for (int c : channels)
        mask[c] = true;
    return mask;
}

} // namespace

// The mask covers the top 250 channels, 3847 to 4096, set from the top downwards. Rows still come
// out ascending. A cap of 100 lists 3847 to 3946 and marks the rest truncated. A cap equal to the
// mask size lists all 250 and is not truncated.
TEST_F(EditorLists, MaskRowsInChannelOrderWithTheCap)
{
    TDMXArray wide;
    for (int c = 4096; c > 4096 - 250; --c)
        wide[c] = 1;
    struct Case {
        const char* what;
        int cap;
        int rows;
        int first;
        int last;
        bool truncated;
    };
    const Case cases[] = {
        {"no cap lists every channel", 0, 250, 3847, 4096, false},
        {"a cap stops at the first channel past it", 100, 100, 3847, 3946, true},
        {"a cap the mask reaches exactly is no truncation", 250, 250, 3847, 4096, false},
    };
    for (const Case& c : cases) {
        const TChannelRows rows = MaskedChannels(wide, c.cap);
        ASSERT_EQ(rows.Channels.size(), c.rows) << c.what;
        EXPECT_EQ(rows.Channels.first(), c.first) << c.what;
        EXPECT_EQ(rows.Channels.last(), c.last) << c.what;
        EXPECT_EQ(rows.Truncated, c.truncated) << c.what;
    }

    // The mask is built from channels out of order, and the rows come out ascending. An empty mask
    // gives no rows, whatever the cap.
    const TChannelRows edges = MaskedChannels(flags({4096, 1, 2048}));
    EXPECT_EQ(edges.Channels, (QList<std::int32_t>{1, 2048, 4096}));
    EXPECT_TRUE(MaskedChannels(TChannelFlags{}, 100).Channels.isEmpty());
}

TEST_F(EditorLists, ChecksFollowNamesExactly)
{
    const QStringList items{"Spot", "Wash 1", "Wash, left", "Wash 1"};
    // A stored name differing in letter case, or naming nothing, ticks nothing.
    EXPECT_EQ(TickedByExactName(items, {"spot", "Wash, left", "Gone"}), (QList<bool>{false, false, true, false}));
    // The duplicated item "Wash 1" is ticked at both of its rows.
    EXPECT_EQ(TickedByExactName(items, {"Wash 1"}), (QList<bool>{false, true, false, true}));
    // TickedNames turns ticks back into names in item order. An empty tick list gives no names.
    EXPECT_EQ(TickedNames(items, {true, false, true, false}), (QStringList{"Spot", "Wash, left"}));
    EXPECT_TRUE(TickedNames(items, {}).isEmpty());
}

// A move takes the entry out and inserts it at the target index. From 0 to 2 therefore gives P2,
// P3, P1, not a swap.
TEST_F(EditorLists, SequenceMovesTakeTheEntryToTheTargetIndex)
{
    struct Case {
        const char* what;
        int from, to;
        QStringList expected;
        bool moved;
    };
    const QStringList start{"P1", "P2", "P3", "P4"};
    // A source or target outside 0..3, or equal to each other, returns false and leaves the list
    // as it was.
    const Case cases[] = {
        {"last onto first", 2, 0, {"P3", "P1", "P2", "P4"}, true},
        {"first onto third", 0, 2, {"P2", "P3", "P1", "P4"}, true},
        {"one up", 1, 0, {"P2", "P1", "P3", "P4"}, true},
        {"one down", 2, 3, {"P1", "P2", "P4", "P3"}, true},
        {"onto itself", 1, 1, start, false},
        {"up from the first", 0, -1, start, false},
        {"down from the last", 3, 4, start, false},
        {"from no entry", -1, 0, start, false},
    };
    for (const Case& c : cases) {
        QStringList entries = start;
        EXPECT_EQ(MoveSequenceEntry(entries, c.from, c.to), c.moved) << c.what;
        EXPECT_EQ(entries, c.expected) << c.what;
    }
    QStringList empty;
    // An empty list has no index 0, so even 0->0 is refused.
    EXPECT_FALSE(MoveSequenceEntry(empty, 0, 0));
}
