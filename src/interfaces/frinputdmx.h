#pragma once
// The DMX-input action table editor: the show's tables, the actions of each input
// channel, two default layouts, and ".dmxinputaction" files. Every change goes
// straight into the handler given; there is no cancel.

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class TAction;
class TActions;
class TActionsHandler;
class TActionsList;

class TfrmInputDMX : public QDialog {
    Q_OBJECT
public:
    explicit TfrmInputDMX(QWidget* parent = nullptr);

    // Fills the lists from ActionsHandler (not owned) and shows the editor modally.
    void SetupAction(TActionsHandler& ActionsHandler);
    // Fills the lists without showing the window (SetupAction's first half).
    void Load(TActionsHandler& ActionsHandler);

    QLabel* lbActionList;
    QComboBox* cbActionList;
    QPushButton* btAddDMXInputActions;
    QPushButton* btRemoveDMXInputActions;
    QGroupBox* groupDMXin;
    QLabel* lbDMXChannels;
    QListWidget* lstDMXChannel;
    QLabel* lbActions;
    QTreeWidget* lstAction;
    QLabel* lbChannel;
    QSpinBox* edChannel;
    QPushButton* btAddAction;
    QPushButton* btRemoveAction;
    QPushButton* btDefault16channel;
    QPushButton* btDefault512channel;
    QPushButton* btOpen;
    QPushButton* btSave;
    QPushButton* btOk;
    QMenu* mnuActions;

    TActionsList* GetCurrentActionsList() const;
    TActions* GetCurrentChannelActions() const;
    TAction* GetSelectedAction() const;
    // Adds the action of that menu text to the current channel.
    void AddActionString(const QString& Text);

    void btAddActionClick();
    void btRemoveActionClick();
    void btAddDMXInputActionsClick();
    void btRemoveDMXInputActionsClick();
    void btDefault16channelClick();
    void btDefault512channelClick();
    void btOpenClick();
    void btSaveClick();

private:
    void cbActionListChange();
    void lstDMXChannelClick();
    void edUniverseChange(int value);
    void RefreshActionsList();
    void RefreshActionsMenu();
    void RefreshChannelList();
    void RefreshList();
    void selectChannel(int Channel);
    int currentChannel() const;

    TActionsHandler* WActionsHandler = nullptr;
};
