#pragma once
// The program filter editor: which channels one program may write, chosen as all
// channels or as fixtures and channel groups, and whether only values above 0 pass.
// Every change acts on the filter at once; there is no cancel.

#include "editors/channellist.h"
#include "show/classdevice.h"
#include "show/classfilter.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class TGroups;

class TfrmFilter : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFilter(QWidget* parent = nullptr);

    // Edits Filter over the show's groups and fixtures, modally. Modified (may be
    // none) is set when the filter changes; the caller then records its text form.
    void Edit(TFilter& Filter, TGroups& Groups, const TDeviceList& Devices, bool* Modified = nullptr);
    // What Edit does before the window is shown.
    void Load(TFilter& Filter, TGroups& Groups, const TDeviceList& Devices, bool* Modified = nullptr);

    // Run by the groups button; the lists and the result are rebuilt after it.
    TChannelGroupsEditor EditChannelGroups;

    QCheckBox* ckAll;
    QCheckBox* ckGreaterThan0;
    QPushButton* btClear;
    QPushButton* btEditChannelGroup;
    QLabel* lbFixtures;
    QListWidget* lstDevices;
    QLabel* lbGroups;
    QListWidget* lstGroups;
    QLabel* lbChannels;
    QTreeWidget* lstChannels;
    // Mirror the filter's OR flag; not offered, so the mode stays as loaded.
    QRadioButton* btOR;
    QRadioButton* btAND;
    QPushButton* btOk;

    void FillLists();
    void RefreshFilter();

private:
    void ckAllClick();
    void ckGreaterThan0Click();
    void lstDevicesItemClick(QListWidgetItem* item);
    void lstGroupsItemClick(QListWidgetItem* item);
    void btClearClick();
    void btEditChannelGroupClick();
    void changed(const QString& before);
    // Runs change on the filter, when there is one and the dialog is not refilling
    // itself, then marks the show modified if the filter changed and refreshes.
    template <typename Change>
    void editFilter(const Change& change);

    TFilter* WFilter = nullptr;
    const TDeviceList* WDevices = nullptr;
    TGroups* WGroups = nullptr;
    bool WCanRefresh = false;
    bool* modified_ = nullptr;
};
