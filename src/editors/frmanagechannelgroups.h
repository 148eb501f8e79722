#pragma once
// The channel groups editor: adds and removes channel groups, ticks their channels
// one by one, and builds one group per channel name of the show's fixtures. Every
// change goes straight into the groups given; there is no cancel.

#include <QDialog>

class QComboBox;
class QLabel;
class QListView;
class QPushButton;
class TChannelGroupModel;
class TGroup;
class TGroups;
class TShow;

class TfrmmanageChannelGroups : public QDialog {
    Q_OBJECT
public:
    explicit TfrmmanageChannelGroups(QWidget* parent = nullptr);

    // Fills the selector from pGroups (not owned), with no group selected and the
    // channel list disabled, and shows the editor modally.
    void ManageChannelGroups(TGroups& pGroups);
    // The same on the show's groups: every change marks the show modified, and once
    // the editor closes every program's filter rebuilds its mask from the groups.
    void ManageChannelGroups(TShow& Show);
    // The first half of ManageChannelGroups, without showing the window; Show may be none.
    void Load(TGroups& pGroups, TShow* Show = nullptr);
    // The second half: what follows the window's closing.
    void Closed();

    TGroup* SelectedGroup() const { return WSelectedGroup; }

    QLabel* lbChannelGroupNames;
    QComboBox* cbChannelGroups;
    QPushButton* btAddChannelGroup;
    QPushButton* btRemoveChannelGroup;
    QListView* ck;
    QPushButton* btAutoChannelGroup;
    QPushButton* btOk;

    void btAddChannelGroupClick();
    void btRemoveChannelGroupClick();
    void btAutoChannelGroupClick();

private:
    void cbChannelGroupsChange();
    void RefreshCheckLists();
    // Refills the selector, keeping the selected group selected.
    void RefreshGroupList();
    void changed();

    TGroups* WGroups = nullptr;
    TGroup* WSelectedGroup = nullptr;
    TShow* WShow = nullptr;
    TChannelGroupModel* model_;
};
