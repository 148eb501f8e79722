/*
 * Checks the pair of functions that copy the frames' Active flags into a QListWidget's check boxes
 * and back. RefreshLedFramesList rebuilds the items from the frames, and LedFramesFromList copies
 * each item's check state to the frame at the same position.
 */
#include "support/testsupport.h"

#include "led/ledframeslistgui.h"
#include "show/classledframe.h"

#include <QListWidget>
#include <QSignalSpy>

namespace {

class LedFramesList : public KorvaneTest {};

TEST_F(LedFramesList, ListShowsTheFramesAndSwitchesThem)
{
    TLedFrames frames;
    for (const char* name : {"Left", "Right", "Top"}) {
        frames.LedFrames.push_back(std::make_unique<TLedFrame>());
        frames.LedFrames.back()->LedFrameName = name;
    }
    frames.LedFrames[1]->Active = true;
    QListWidget list;
    QSignalSpy changed(&list, &QListWidget::itemChanged);
    list.addItem("stale");
    // The stale item is replaced, and no itemChanged is emitted while the items are built.
    RefreshLedFramesList(&list, frames);
    EXPECT_EQ(changed.count(), 0);
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.item(0)->text(), "Left");
    EXPECT_EQ(list.item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(list.item(1)->checkState(), Qt::Checked);

    list.item(0)->setCheckState(Qt::Checked);
    list.item(1)->setCheckState(Qt::Unchecked);
    // Items 0 and 1 were flipped; item 2 was never checked, so frame 2 stays off.
    LedFramesFromList(&list, frames);
    EXPECT_TRUE(frames.LedFrames[0]->Active);
    EXPECT_FALSE(frames.LedFrames[1]->Active);
    EXPECT_FALSE(frames.LedFrames[2]->Active);

    // A list that is behind the frames changes only the frames it shows.
    frames.LedFrames.push_back(std::make_unique<TLedFrame>());
    frames.LedFrames.back()->Active = true;
    LedFramesFromList(&list, frames);
    EXPECT_TRUE(frames.LedFrames[3]->Active);
}

} // namespace
