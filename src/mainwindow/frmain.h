#pragma once
// The main window: it owns the running show, the engine, the interface list and
// pump, reads and writes the settings, runs the timers and closes in order.
// The live controls are built here as the window lays them out; what they do
// when moved comes with their own code.

#include "common/outputmonitor.h"
#include "interfaces/hardwaredetect.h"
#include "interfaces/interfacepump.h"
#include "mainwindow/settings.h"
#include "show/classaction.h"
#include "show/classplayback.h"
#include "show/engine.h"
#include "show/showfile.h"

#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QAbstractSlider;
class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QMenu;
class QScrollArea;
class QScrollBar;
class QSlider;
class QSplitter;
class QTableWidget;
class QToolButton;
class TInterfacesInfo;

// Program-wide settings that only the main window reads and writes.
extern QString WPShowsDir;
extern QString WPConfigFile;
extern std::int32_t WPUniverseCount;
extern bool WPTcpUdpServerActive;
extern std::int32_t WPJoystickSensibility;
extern std::int32_t WPMIDIInput;
extern std::int32_t WPMIDIOutput;

// The main window's speed buttons: flat tool buttons with a caption. One class,
// so that the key command line can tell them from every other button.
class TSpeedButton : public QToolButton {
    Q_OBJECT
public:
    explicit TSpeedButton(QWidget* parent = nullptr);
};

class TfrmMain : public QWidget,
                 public TActionDispatcher,
                 public TInterfacePumpHost,
                 public TOutputMonitor,
                 public TInterfacePumpHolder {
    Q_OBJECT
public:
    // Builds the whole running system in its fixed order (see the constructor).
    // Arguments: the command line without the program name.
    explicit TfrmMain(const QStringList& Arguments = {});
    ~TfrmMain() override;

    // --- the running system ---------------------------------------------------
    TSettings Settings;
    std::unique_ptr<TInterfacesInfo> InterfacesInfo;
    std::unique_ptr<TShow> Show;
    TPadSettings Pad;
    std::unique_ptr<TEngine> Engine;
    std::unique_ptr<TInterfacePump> Pump;
    std::unique_ptr<TTamorinProgram> SceneLibrary;
    // The program a DMX recording fills; set by the recording window.
    TTamorinProgram* RecordDMXProgram = nullptr;

    bool ProgramEnded = false;
    bool WCanProcess = false;
    bool WShowHintWarning = true;
    bool WRefreshing = false;
    std::int32_t EditMode = 0;
    std::int32_t WStatePage = 0;
    std::int32_t WStatePageNew = 0;
    std::int32_t LastProgramSceneGridColumn = -1;
    std::int32_t PadGridSize = 8;
    bool PadDrawGrid = false;
    bool DeviceListLocked = false;
    bool SplittersLocked = false;
    // The first command-line argument.
    QString FirstArgument;

    // The pause between stopping the engine and interface timers and writing the
    // settings, so the last frames leave; tests make it 0.
    static int CloseSettleMs;

    // --- timers ---------------------------------------------------------------
    QTimer* tmrTimeBase;
    QTimer* tmrProcessInterfaces;
    QTimer* tmrKey;
    QTimer* tmrProcess;
    QTimer* tmrRefreshData;
    QTimer* tmrFixReset;

    // --- controls (named as the window names them) ---------------------------
    QWidget* pnlToolBox;
    TSpeedButton* btZezeDIR;
    TSpeedButton* btPlayback;
    QWidget* pnlMainMenu;
    TSpeedButton* btNew;
    TSpeedButton* btOpen;
    TSpeedButton* btSave;
    TSpeedButton* btOptions;
    TSpeedButton* btHelp;
    QMenu* mnuSaveShow;
    QAction* mnuSave;
    QAction* mnuSaveShowAs;
    QMenu* mnuOptions;
    QAction* mnuGeneralOptions;
    QAction* mnuLanguage;
    QMenu* mnuHelp;
    QAction* mnuShowHints;
    QAction* mnuContents;
    QAction* mnuAbout;
    QWidget* pnlInterfaces;
    QLabel* pnlInterfaceStatus;
    TSpeedButton* btInterfaces;
    TSpeedButton* btCopySA;
    TSpeedButton* btFixReset;

    QSplitter* splitBottom; // the work area above, pnlBottom below
    QWidget* pnlStages;
    QSplitter* splitterLeftRight;
    QWidget* pnlMain;
    QWidget* pnlPresets;
    QSplitter* pnlZezeDIR; // fixture area above, pnlPrograms below
    QWidget* pnlFixtureArea;
    QWidget* pnlEditControl;
    TSpeedButton* btShowConfig;
    TSpeedButton* btEditMode;
    QWidget* pnlDeviceList;
    QListWidget* lstGroups;
    QListWidget* lstDevices;
    QScrollArea* DeviceList;
    QWidget* pnlLedFrames;
    QListWidget* ckLedFrames;
    QScrollArea* scLedEdit;
    QWidget* pnlPrograms;
    QListWidget* lstPrograms;
    QTableWidget* programscene;
    QSlider* fadeTimeFactor;
    QSlider* fadeSceneTime;
    QWidget* pnlPlaybackArea;
    QWidget* pnlPlayback;
    QWidget* pnlPlaybackControl;
    QSlider* fadeTimeFactorPlayback;
    QWidget* pnlStates;
    QWidget* pnlQuickMacros;
    QWidget* pnlRight;
    QSplitter* splitParametersPad;
    QWidget* pnlParameters;
    QWidget* pnlPad;
    QSlider* fadePadBuffer;
    QSlider* fadePadprecision;
    QSlider* fadePadInterval;
    QWidget* pnlBottom;
    QWidget* pnlSignal;
    TSpeedButton* btOutput;
    TSpeedButton* btInput;
    TSpeedButton* btTables;
    QWidget* pnlOutput;
    QWidget* plm0;
    QScrollBar* sc0;
    QSlider* fadeDelay;
    QSlider* fadeDelayPT;
    QSlider* fadeDimmer;
    QSlider* fadeDimmerD;
    QWidget* pnlInput;
    QScrollBar* scInput;
    QWidget* pnlTables;
    QWidget* pnl3D;
    QWidget* split3dsignal;

    // Controls built in code, one per column.
    std::array<QFrame*, 17> WStateButton{};
    std::array<QLabel*, 17> WStateLabel{};
    std::array<QLabel*, 17> WStateLabelName{};
    std::array<QLabel*, 16> WStateLabelNameNew{};
    std::array<QSlider*, 17> WPlaybackFader{};
    std::array<QLabel*, 17> WPlaybackStateLabel{};
    std::array<TSpeedButton*, 16> WPlaybackTriggerButton{};
    std::array<TSpeedButton*, 16> WPlaybackLockButton{};
    std::array<TSpeedButton*, 17> WPlaybackBlackout{};
    std::array<QFrame*, 9> WPresetButton{};
    std::array<QLabel*, 9> WPresetLabel{};
    std::array<QLabel*, 9> WPresetLabelName{};
    std::array<QFrame*, 12> WQuickMacroButton{};
    std::array<QLabel*, 12> WQuickMacroLabel{};
    std::array<QLabel*, 12> WQuickMacroLabelName{};
    std::array<TMacro*, 12> WQuickMacro{};

    // The show-file filters as the dialogs take them ("description|mask|...").
    QString OpenShowFilter;
    QString OpenPointsFilter;

    // --- commands ---------------------------------------------------------------
    void RefreshCaption();
    // Every text of the window from the language texts.
    void PRefreshText();
    // Asks for the language, stores it and shows the window in it.
    void PConfigLanguage();
    void PShowHintWarning();
    void RefreshMode();
    void btZezeDIRClick();
    void btPlaybackClick();
    void mnuShowHintsClick();
    // The general options; the refreshes run after Cancel too.
    void mnuGeneralOptionsClick();
    void mnuAboutClick();
    void LockSplitters(bool Value);

    // Yes/No/Cancel for a modified show; false on Cancel or a cancelled Save As.
    bool VerifyModified();
    // A new empty show when VerifyModified agrees; false when it did not.
    bool PNewShow(bool OpeningFile);
    void btNewClick();
    void btOpenClick();
    // Save to the show's file, or Save As without one; true when saved.
    bool mnuSaveClick();
    bool mnuSaveShowAsClick();
    // Opens a show file (by path, or by name in the shows folder).
    TOpenResult Open(const QString& FileName);
    void ReloadLastShow();
    bool ReconnectOutputs();
    // The hardware setup edits the interface list while the window holds the pump.
    void btInterfacesClick();
    void pnlInterfaceStatusClick();
    bool PumpBusy() const override;
    void HoldPump() override;
    void ReleasePump() override;
    void RefreshCopyProgramsButton();
    void RefreshInterfacesPanel();

    // --- timer handlers (also called directly by tests) -----------------------
    void tmrTimeBaseTimer();
    void tmrProcessInterfacesTimer();
    void tmrProcessTimer();
    void tmrRefreshDataTimer();
    void tmrKeyTimer();

    // Runs Work and reports any exception through PErr, so none reaches the event loop.
    static void Guarded(const QString& Where, const std::function<void()>& Work);

    // TActionDispatcher
    void ExternalCommand(const QString& pCommand, std::int32_t pValue1, std::int32_t pValueChannel) override;
    // TInterfacePumpHost
    bool HasRecordDMXProgram() override;
    int AppendRecordedScene(const TDMXArray& Values, std::int32_t SceneTime) override;
    void DoInputAction(int Channel, std::uint8_t Value) override;
    // TOutputMonitor
    QString ChannelName(std::int32_t Channel) const override;
    std::int32_t FixtureCount() const override;
    TRecFixture Fixture(std::int32_t Index) const override;

    // Set when the close sequence ran to its end.
    bool Closed() const { return closed_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    void buildToolBox();
    void buildWorkArea();
    void buildBottom();
    void buildPopupMenus();
    void buildControlArrays();
    void readOptions();
    void applyGeometry();
    void writeSettings();
    void afterShowChanged();
    void setBusy(bool busy);
    // The close sequence; false when the window stays open.
    bool formClose();
    QWidget* namedPanel(QWidget* parent, const char* name);
    TSpeedButton* speedButton(QWidget* parent, const char* name, const QString& caption);
    QSlider* trackBar(QWidget* parent, const char* name, int min, int max, int pos);

    std::unique_ptr<TProgressSink> progress_;
    bool closed_ = false;
    bool closing_ = false;
    bool busyHeld_ = false;
};
