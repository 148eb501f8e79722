#pragma once
// The check lists of fixture and group names and the channel result list that the
// filter and override editors share.

#include "editors/channellist.h"
#include "show/classdevice.h"

#include <QStringList>

class QListWidget;
class QTreeWidget;
class TGroups;

// Appends an item named Name with a check box, ticked when Checked.
void AddCheckItem(QListWidget* List, const QString& Name, bool Checked);
// Replaces the items by Names, each with an empty check box.
void FillCheckList(QListWidget* List, const QStringList& Names);
// Fills DeviceList with the names of the fixtures and GroupList with those of the
// channel groups (either may be none), each with an empty check box.
void FillDeviceAndGroupChecks(QListWidget* DeviceList, QListWidget* GroupList, const TDeviceList* Devices,
                              const TGroups* Groups);
// Ticks exactly the items named in Names.
void TickByExactName(QListWidget* List, const QStringList& Names);
// The texts of the ticked items, top to bottom.
QStringList TickedItems(QListWidget* List);
// Two read-only columns: "Channel" (100 wide, centred) and "Channel description" (200).
void SetupChannelColumns(QTreeWidget* List);
// Replaces the rows by one per channel: its number and its full description.
void ShowChannelRows(QTreeWidget* List, const TChannelRows& Rows);
// Appends a row with an empty first column.
void AddTextRow(QTreeWidget* List, const QString& Text);
