#pragma once
// The quick macro editor: one tab per key F1 to F12; for the key of the current
// tab it edits the show's macro in place (name, mode, behaviour, action, state and
// channel values) and can test it by holding the key's flag, which the main
// window's key timer plays while the dialog is open. There is no cancel.

#include "editors/quickmacroeditor.h"
#include "show/classdevice.h"

#include <QDialog>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabBar;
class QTreeWidget;
class TMacro;
class TMacros;
class TProcessOutput;
class TStates;

class TfrmQuickMacroEditor : public QDialog {
    Q_OBJECT
public:
    explicit TfrmQuickMacroEditor(QWidget* parent = nullptr);

    // Edits the quick macros from key KeyIndex (0..11), modally. KeyPressed is the
    // main window's held-key flags (the Test button holds one); Modified (may be
    // none) is set when a macro changes.
    void EditQuickMacro(int KeyIndex, TStates& pStates, TMacros& pQuickMacros, const TDeviceList& pDevices,
                        const TProcessOutput& pProcessOutput, std::array<bool, 12>* KeyPressed,
                        bool* Modified = nullptr);
    // What EditQuickMacro does before the window is shown.
    void Load(int KeyIndex, TStates& pStates, TMacros& pQuickMacros, const TDeviceList& pDevices,
              const TProcessOutput& pProcessOutput, std::array<bool, 12>* KeyPressed, bool* Modified = nullptr);

    QTabBar* tabKeys;
    QWidget* pnlTop;
    QLabel* lbName;
    QLineEdit* edQuickMacroName;
    QLabel* lbQuickMacroMode;
    QRadioButton* rdValue;
    QRadioButton* rdFunction;
    QRadioButton* rdState;
    QLabel* lbBehavior;
    QWidget* pnlBehavior;
    QRadioButton* rdPress;
    QRadioButton* rdToggle;
    QWidget* pnlFunction;
    QLabel* lbQuickMacroAction;
    std::array<QRadioButton*, 6> rdAction{}; // colour I, colour II, gobo I, gobo II, special, prisma
    QWidget* pnlState;
    QLabel* lbQuickMacroState;
    QComboBox* cbQuickMacroState;
    QWidget* pnlValue;
    QTreeWidget* lstMacro;
    QLabel* lbChannel;
    QSpinBox* edChannel;
    QLabel* lbValue;
    QSpinBox* edValue;
    QLabel* lbChannelDescription;
    QLineEdit* edChannelDescription;
    QPushButton* btAdd;
    QPushButton* btRemove;
    QPushButton* btCopyDevice;
    QMenu* mnuDevices;
    QPushButton* btTest;
    QPushButton* btOk;

    // The macro of the current tab.
    TMacro* Macro() const { return WMacro; }

    void RefreshQuickMacro();
    void RefreshQuickMacroItems();
    void rdValueClick();
    void btAddClick();
    void btRemoveClick();
    void mnuDevicesPopup();
    // Adds every channel of the fixture with the main processor's values.
    void CopyDeviceClick(const QString& DeviceName);
    void btTestMouseDown();
    void btTestMouseUp();

private:
    int key() const;
    void markModified();
    // Adds the channel and value of the boxes to the macro, without refreshing the
    // list; false (after the error) when the channel is taken.
    bool addItem();
    void edQuickMacroNameChange();
    void rdPressClick();
    void rdColorIClick();
    void cbQuickMacroStateChange();
    void edChannelChange();
    void lstMacroChange();
    void edValueChange();
    void checkAction();

    TStates* WStates = nullptr;
    TMacros* WQuickMacros = nullptr;
    const TDeviceList* WDevices = nullptr;
    const TProcessOutput* WProcessOutput = nullptr;
    std::array<bool, 12>* WKeyPressed = nullptr;
    bool* modified_ = nullptr;
    TMacro* WMacro = nullptr;
    bool WCanUpdate = false;
    std::vector<TQuickMacroStateEntry> stateEntries_;
};
