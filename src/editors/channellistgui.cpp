/*
 * Qt widget helpers shared by the filter and override editors. They build the body of a check-list
 * dialog, fill and read check lists of fixture and group names, and set up and fill a two-column
 * channel tree. Name matching goes through TickedByExactName, so the order of use is: fill a list,
 * tick it by name, then read the ticks back with TickedItems.
 */
#include "editors/channellistgui.h"

#include "common/dialogpartsgui.h"
#include "common/dmxutils.h"
#include "common/dmxutilsgui.h"
#include "common/language.h"
#include "show/classchannelgroup.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <tuple>

TCheckListDialogParts BuildCheckListDialog(QDialog* Dialog, const char* CaptionName, const QString& Title)
{
    TCheckListDialogParts parts{};
    parts.Caption = NewNamed<QLabel>(Dialog, CaptionName);
    parts.Caption->setTextFormat(Qt::PlainText);
    parts.List = NewNamed<QListWidget>(Dialog, "lst");
    std::tie(parts.Ok, parts.Cancel) = NewOkCancel(Dialog, "btOK");
    // Nothing here enables OK again; the code that owns the dialog has to.
    parts.Ok->setEnabled(false);

    auto* buttons = NewButtonRow({}, {parts.Ok, parts.Cancel});
    auto* main = new QVBoxLayout(Dialog);
    main->addWidget(parts.Caption);
    // Stretch factor 1 gives the list all the spare height, so the caption and the buttons keep
    // their natural size.
    main->addWidget(parts.List, 1);
    main->addLayout(buttons);
    Dialog->resize(360, 420);

    Dialog->setWindowTitle(Title);
    PutAccelInForm(Dialog);
    // Centring comes after the resize, so the final 360 by 420 size is the one that gets centred.
    CenterOnScreen(Dialog);
    return parts;
}

void AddCheckItem(QListWidget* List, const QString& Name, bool Checked)
{
    auto* item = new QListWidgetItem(Name, List);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(Checked ? Qt::Checked : Qt::Unchecked);
}

void FillCheckList(QListWidget* List, const QStringList& Names)
{
    // The list's signals are blocked during the refill, so change handlers don't fire once for
    // each cleared or added item; the blocker releases at the end of scope.
    const QSignalBlocker block(List);
    List->clear();
    for (const QString& name : Names)
        AddCheckItem(List, name, false);
}

void FillDeviceAndGroupChecks(QListWidget* DeviceList, QListWidget* GroupList, const TDeviceList* Devices,
                              const TGroups* Groups)
{
    QStringList devices;
    // Null lists and null entries are skipped, so either check list may end up empty.
    if (Devices)
        for (const auto& device : *Devices)
            if (device)
                devices.append(device->DeviceName);
    QStringList groups;
    if (Groups)
        for (const auto& group : Groups->ChannelGroups)
            if (group)
                groups.append(group->GroupName);
    FillCheckList(DeviceList, devices);
    FillCheckList(GroupList, groups);
}

void TickByExactName(QListWidget* List, const QStringList& Names)
{
    QStringList items;
    // Texts are collected in row order, so ticked[i] lines up with row i in the loop below.
    for (int i = 0; i < List->count(); ++i)
        items.append(List->item(i)->text());
    const QList<bool> ticked = TickedByExactName(items, Names);
    for (int i = 0; i < List->count(); ++i)
        List->item(i)->setCheckState(ticked[i] ? Qt::Checked : Qt::Unchecked);
}

QStringList TickedItems(QListWidget* List)
{
    QStringList names;
    for (int i = 0; i < List->count(); ++i)
        if (List->item(i)->checkState() == Qt::Checked)
            names.append(List->item(i)->text());
    return names;
}

void SetupChannelColumns(QTreeWidget* List)
{
    List->setColumnCount(2);
    List->setRootIsDecorated(false);
    List->setSelectionMode(QAbstractItemView::SingleSelection);
    List->setEditTriggers(QAbstractItemView::NoEditTriggers);
    List->setHeaderLabels({LChannel, LChannelDescription});
    List->headerItem()->setTextAlignment(0, Qt::AlignCenter);
    List->setColumnWidth(0, 100);
    List->setColumnWidth(1, 200);
}

void ShowChannelRows(QTreeWidget* List, const TChannelRows& Rows)
{
    List->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(Rows.Channels.size());
    for (const std::int32_t channel : Rows.Channels) {
        auto* item = new QTreeWidgetItem(
            QStringList{QString::number(channel), GetFullChannelDescription(static_cast<std::uint16_t>(channel))});
        item->setTextAlignment(0, Qt::AlignCenter);
        items.append(item);
    }
    // The rows are added in one batch after they are all built, not one by one.
    List->addTopLevelItems(items);
}

void AddTextRow(QTreeWidget* List, const QString& Text)
{
    // The first column is left empty so the text sits under the description header.
    List->addTopLevelItem(new QTreeWidgetItem(QStringList{QString(), Text}));
}
