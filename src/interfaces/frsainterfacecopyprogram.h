#pragma once
// The dialog in which the operator decides what a stand-alone interface holds
// (programs with their speed, loops and transition, firmware, channels per scene,
// start settings, the F1 macro) and loads it. Every edit goes into the show's
// stand-alone settings at once; the image and the run live in saimage.h.

#include "interfaces/saimage.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class TInterfaceBase;
class TInterfaceUSBSA;
class TMacros;
class TPrograms;
class TSAinterface;
class TfrmWait;

class TfrmSAInterfaceCopyProgram : public QDialog, private TSAProgramHost {
    Q_OBJECT
public:
    explicit TfrmSAInterfaceCopyProgram(QWidget* parent = nullptr);
    ~TfrmSAInterfaceCopyProgram() override;

    // Fills the dialog and runs it modally. The stand-alone drivers among
    // PSAInterfacesList are offered; with none the dialog is not shown. QuickMacros
    // holds the quick macros F1..F12 offered for the interface's F1 button (none: only
    // "none"). The caller keeps every argument.
    void CopyPrograms(TPrograms* PPrograms, TSAinterface* PSAInterface,
                      const std::vector<TInterfaceBase*>& PSAInterfacesList, const TMacros* QuickMacros = nullptr);

    // How the run pauses before it waits for program mode; tests pass a virtual clock.
    void SetSleeper(std::function<void(int)> sleeper);

    QComboBox* cbInterface;
    QLabel* lbChannelCount;
    QComboBox* cbFirmware;
    QListWidget* lstPrograms;
    QPushButton* btAdd;
    QPushButton* btAddAll;
    QPushButton* btRemove;
    QPushButton* btRemoveAll;
    QPushButton* btUp;
    QPushButton* btDown;
    QTreeWidget* lstInterfacePrograms;
    QComboBox* cbProgramSpeed;
    QComboBox* cbProgramLoop;
    QComboBox* cbProgramTransition;
    QComboBox* cbNumberChannels;
    QComboBox* cbQuickMacro;
    QComboBox* cbStartProgram;
    QComboBox* cbStartSpeed;
    QComboBox* cbStartMode;
    QProgressBar* totalmem;
    QPushButton* btProgram;
    QPushButton* btExit;
    QLabel* lbInterface;
    QLabel* lbNumberChannels;
    QLabel* lbAvailablePrograms;
    QLabel* lbInterfacePrograms;
    QLabel* lbProgramSpeed;
    QLabel* lbProgramLoop;
    QLabel* lbProgramTransition;
    QLabel* lbQuickMacro;
    QLabel* lbMemory;
    QLabel* lbStartProgram;
    QLabel* lbStartSpeed;
    QLabel* lbStartMode;

    TPrograms* WPrograms = nullptr;
    bool WCanChange = false;
    TSAinterface* WSAInterface = nullptr;
    std::vector<TInterfaceUSBSA*> WSAInterfacesList;
    TInterfaceUSBSA* WInterface = nullptr;
    // What the last refresh listed: memory used and allowed.
    TSAList WList;

    // The chosen channels per scene (32..512).
    std::int32_t ChannelsPerScene() const;

public slots:
    void cbInterfaceChange();
    void cbFirmwareChange();
    void cbNumberChannelsChange();
    void RefreshSAPrograms();
    void SpeedCombos();
    void RefreshStartProgramCombo();
    void lstInterfaceProgramsClick();
    void cbProgramSpeedChange();
    void cbProgramLoopChange();
    void cbProgramTransitionChange();
    void cbStartProgramChange();
    void cbStartSpeedChange();
    void cbStartModeChange();
    void btAddClick();
    void btAddAllClick();
    void btRemoveClick();
    void btRemoveAllClick();
    void btUpClick();
    void btDownClick();
    void btProgramClick();
    void btExitClick();

private:
    // The slot of the selected row; 0 without one.
    int selectedSlot() const;
    void setSlotListsVisible(bool visible);
    void changeSlot(const std::function<void(int slot, int entry)>& store, int entry);

    bool EnterProgramMode(TInterfaceUSBSA& Driver) override;
    void PagesBegin() override;
    void PageText(const QString& Text) override;
    void PagesEnd() override;

    const TMacros* quickMacros_ = nullptr;
    std::function<void(int)> sleep_;
    // Shown from PagesBegin to PagesEnd, which the run calls however it ends.
    std::unique_ptr<TfrmWait> wait_;
};
