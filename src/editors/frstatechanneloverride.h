#pragma once
// The state channel override editor: how one state's override mask is built (none,
// the channels the state uses, or chosen fixtures and channel groups combined by OR
// or AND), with the resulting channels. Every choice is written into the state at
// once; the mask is only built and shown here.

#include "editors/channellist.h"
#include "show/classdevice.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QWidget;
class TGroups;
class TPrograms;
class TState;

class TfrmStateChannelOverride : public QDialog {
    Q_OBJECT
public:
    // Rows shown before the list asks for "Show all DMX channels".
    static constexpr int MaxChannelRows = 100;

    explicit TfrmStateChannelOverride(QWidget* parent = nullptr);

    // Edits the override of State, modally. Modified (may be none) is set when a
    // stored choice changes.
    void Edit(TState& State, TGroups& Groups, const TDeviceList& Devices, const TPrograms& Programs,
              bool* Modified = nullptr);
    // What Edit does before the window is shown.
    void Load(TState& State, TGroups& Groups, const TDeviceList& Devices, const TPrograms& Programs,
              bool* Modified = nullptr);

    // Run by the groups button; the lists and the mask are rebuilt after it.
    TChannelGroupsEditor EditChannelGroups;

    QWidget* Panel1;
    QLabel* lbMode;
    QRadioButton* rbNone;
    QRadioButton* rbAuto;
    QRadioButton* rbManual;
    QLabel* lbFixtures;
    QListWidget* lstDevices;
    QLabel* lbGroups;
    QListWidget* lstGroups;
    QRadioButton* btOR;
    QRadioButton* btAND;
    QPushButton* btClear;
    QPushButton* btEditChannelGroup;
    QPushButton* btShowAllChannels;
    QLabel* lbChannels;
    QTreeWidget* lstChannels;
    QPushButton* btOk;

    void FillLists();
    void RefreshChannelList(bool pShowAll);

    void rbNoneClick();
    void rbAutoClick();
    void rbManualClick();
    void btORClick();
    void btClearClick();
    void btEditChannelGroupClick();
    void btShowAllChannelsClick();

private:
    void lstDevicesClickCheck(QListWidgetItem* item);
    void lstGroupsClickCheck(QListWidgetItem* item);
    void showManualControls(bool Visible);
    // Auto or Manual chosen: builds the mask that way and shows it.
    void buildMask(bool Manual);
    void refreshManual();
    void markModified();

    TState* WState = nullptr;
    TGroups* WGroups = nullptr;
    const TDeviceList* WDevices = nullptr;
    const TPrograms* WPrograms = nullptr;
    bool WCanRefresh = false;
    bool* modified_ = nullptr;
};
