#pragma once
// The check lists of fixture and group names and the channel result list that the
// filter and override editors share, and the body of the dialogs that ask which
// fixtures to act on.

#include "editors/channellist.h"
#include "show/classdevice.h"

#include <QStringList>

class QDialog;
class QLabel;
class QListWidget;
class QPushButton;
class QTreeWidget;
class TGroups;

// The body of a dialog that asks which fixtures to act on: a plain-text caption
// named CaptionName over the check list "lst", then OK ("btOK", the default,
// disabled until the dialog enables it) and Cancel; 360 by 420, titled Title,
// centred on the screen. OK closes the dialog with mrOk, Cancel with mrCancel.
struct TCheckListDialogParts {
    QLabel* Caption;
    QListWidget* List;
    QPushButton* Ok;
    QPushButton* Cancel;
};
TCheckListDialogParts BuildCheckListDialog(QDialog* Dialog, const char* CaptionName, const QString& Title);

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
