/*
 * Copies frame activity between TLedFrames and a checkable list, one item per frame in the same
 * order, so item i always stands for frame i.
 */
#include "led/ledframeslistgui.h"

#include "show/classledframe.h"

#include <QListWidget>
#include <QSignalBlocker>

#include <algorithm>

void RefreshLedFramesList(QListWidget* List, const TLedFrames& Frames)
{
    if (!List)
        return;
    // Blocks the list's signals so that clearing, adding and checking items fires no change
    // handlers.
    const QSignalBlocker blocker(List);
    List->setUpdatesEnabled(false);
    List->clear();
    for (const auto& frame : Frames.LedFrames) {
        auto* item = new QListWidgetItem(frame->LedFrameName, List);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(frame->Active ? Qt::Checked : Qt::Unchecked);
    }
    List->setUpdatesEnabled(true);
}

void LedFramesFromList(const QListWidget* List, TLedFrames& Frames)
{
    if (!List)
        return;
    // Only indexes present on both sides are copied; extra frames or items are left as they are.
    const int count = std::min<int>(List->count(), Frames.Count());
    for (int i = 0; i < count; ++i)
        Frames.LedFrames[static_cast<std::size_t>(i)]->Active = List->item(i)->checkState() == Qt::Checked;
}
