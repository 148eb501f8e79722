#pragma once
// The main window: it owns the running show, the engine, the interface list and
// pump, reads and writes the settings, runs the timers and closes in order. Each
// area of the window is a panel class of its own; the window creates them in the
// start-up order, places them, connects them and forwards what the lower layers
// ask of it to the panel or model that does the work.

#include "common/outputmonitor.h"
#include "interfaces/classinterfaceinfo.h"
#include "interfaces/hardwaredetect.h"
#include "interfaces/inputdmxmodel.h"
#include "interfaces/interfacepump.h"
#include "mainwindow/frmainwidgets.h"
#include "mainwindow/settings.h"
#include "show/classaction.h"
#include "show/classplayback.h"
#include "show/engine.h"
#include "show/showfile.h"

#include <QTimer>
#include <QWidget>

#include <array>
#include <memory>

class QSplitter;
class TCommandDispatcher;
class TKeyMap;
class TSpeedButton;
class TfrmKeyCommand;
class TFixReset;
class TFixtureArea;
class TFunctionsPanel;
class TInterfacesInfo;
class TLedFrames;
class TLedPage;
class TMainSurface;
class TMainToolBar;
class TOutputPanel;
class TPadPanel;
class TPlaybackDesk;
class TPresetDeskLink;
class TPresetRow;
class TProgramsPanel;
class TQuickMacroRow;
class TSignalPanel;
class TStateRow;
class TTamorinPad;

// What the main window holds: the running system, its timers, its areas and how
// they are placed. The window keeps it private; tests reach it through
// TMainWindowTestAccess (tests/support).
struct TfrmMainParts {
    // --- the running system ---------------------------------------------------
    TSettings Settings;
    std::unique_ptr<TInterfacesInfo> InterfacesInfo;
    std::unique_ptr<TShow> Show;
    // The main pan/tilt pad, owned by the pad panel; the engine's playbacks copy from it.
    TTamorinPad* Pad = nullptr;
    std::unique_ptr<TEngine> Engine;
    std::unique_ptr<TInterfacePump> Pump;
    std::unique_ptr<TTamorinProgram> SceneLibrary;
    // The program a DMX recording fills; set by the recording window.
    TTamorinProgram* RecordDMXProgram = nullptr;

    bool ProgramEnded = false;
    bool WCanProcess = false;
    bool WShowHintWarning = true;
    bool DeviceListLocked = false;
    bool SplittersLocked = false;
    // The first command-line argument.
    QString FirstArgument;
    // The quick-macro keys F1 to F12 held now (keys, their buttons, the editor's Test).
    std::array<bool, 12> WQuickMacroKeyPressed{};

    // --- timers ---------------------------------------------------------------
    QTimer* tmrTimeBase = nullptr;
    QTimer* tmrProcessInterfaces = nullptr;
    QTimer* tmrKey = nullptr;
    QTimer* tmrProcess = nullptr;
    QTimer* tmrRefreshData = nullptr;

    // --- the areas of the window, in the order start-up creates them ----------
    TMainToolBar* ToolBar = nullptr;
    TOutputPanel* OutputPanel = nullptr;
    TSignalPanel* SignalPanel = nullptr;
    TFixtureArea* FixtureArea = nullptr;
    TPadPanel* PadPanel = nullptr;
    TStateRow* StateRow = nullptr;
    TPlaybackDesk* PlaybackDesk = nullptr;
    TPresetRow* PresetRow = nullptr;
    TQuickMacroRow* QuickMacroRow = nullptr;
    TFunctionsPanel* FunctionsPanel = nullptr;
    TProgramsPanel* ProgramsPanel = nullptr;
    // The fixture area's LED page: the LED frames and the LED editor (made once the show exists).
    TLedPage* LedPage = nullptr;
    // The fixture reset behind the toolbar's button (made once the show exists).
    TFixReset* FixReset = nullptr;
    // The key command line, made once with the window.
    TfrmKeyCommand* WKeyCommand = nullptr;
    // Action codes and keys moving the live controls.
    std::unique_ptr<TCommandDispatcher> Dispatcher;
    std::unique_ptr<TKeyMap> Keys;
    // The edit-DMX surface that states are stored from and put back on.
    std::unique_ptr<TMainSurface> Surface;
    // The desk as the presets store and recall it (the playback desk and the state row).
    std::unique_ptr<TPresetDeskLink> PresetDesk;

    // --- how the areas are placed ---------------------------------------------
    QSplitter* splitBottom = nullptr; // the work area above, pnlBottom below
    QSplitter* splitterLeftRight = nullptr; // pnlMain left, pnlRight right
    QWidget* pnlMain = nullptr; // presets, programs area or playback desk, states, quick macros
    QSplitter* pnlZezeDIR = nullptr; // fixture area above, programs below (edit-DMX mode)
    QWidget* pnlRight = nullptr; // functions panel over the pad (edit-DMX mode)
    QSplitter* splitParametersPad = nullptr;
    QWidget* pnlBottom = nullptr; // the signal panel
    QWidget* pnl3D = nullptr;
    QWidget* split3dsignal = nullptr;

    // The show-file filters as the dialogs take them ("description|mask|...").
    QString OpenShowFilter;

    std::unique_ptr<TProgressSink> progress_;
    bool closed_ = false;
    bool busyHeld_ = false;
};

// The parts come last among the bases, so they go before the QWidget children
// they point to.
class TfrmMain : public QWidget,
                 public TActionDispatcher,
                 public TInterfacePumpHost,
                 public TOutputMonitor,
                 public TInterfacePumpHolder,
                 public TInputDMXRecordHost,
                 private TfrmMainParts {
    Q_OBJECT
    friend struct TMainWindowTestAccess;

public:
    // Builds the whole running system in its fixed order (see the constructor).
    // Arguments: the command line without the program name.
    explicit TfrmMain(const QStringList& Arguments = {});
    // The interfaces talk through IO: this machine's network and USB devices in the
    // program, an in-memory network or the FTDI simulator in tests.
    TfrmMain(const QStringList& Arguments, TInterfaceIO IO);
    ~TfrmMain() override;

    // The pause between stopping the engine and interface timers and writing the
    // settings, so the last frames leave; tests make it 0.
    static void SetCloseSettleMs(int Ms) { CloseSettleMs = Ms; }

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
    // The programs go into the stand-alone interface while the surface is cleared;
    // the surface is restored after, apart from the released quick-macro keys.
    void btCopySAClick();
    // The show setup: the show counts as modified whatever the dialog does; the
    // programs stop and the selection is cleared before, the views follow after.
    void btShowConfigClick();

    // --- the signal panel and the output monitor --------------------------------
    void RedrawUniverses();
    // Shows the output page scrolled to the first channel of the fixture whose
    // popup menu was opened.
    void mnuLocateDeviceInOutWindowClick();
    // The output properties of channel 1 on the main processor. No control offers
    // this command; it is kept for whoever calls it.
    void mnuChannelPropertiesClick();

    // --- timer handlers (also called directly by tests) -----------------------
    void tmrTimeBaseTimer();
    void tmrProcessInterfacesTimer();
    void tmrProcessTimer();
    void tmrRefreshDataTimer();
    void tmrKeyTimer();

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
    QStringList GetListOfChannelNames() const override;
    // TInputDMXRecordHost
    bool ProgramNameInUse(const QString& Name) override;
    TTamorinProgram* AddRecordProgram(const QString& Name) override;

    // Set when the close sequence ran to its end.
    bool Closed() const { return closed_; }

protected:
    // Losing activation releases the held quick-macro keys: their key-up may land elsewhere.
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createPanels();
    void placePanels();
    void connectPanels();
    void connectStatesAndDesk();
    void connectRunState();
    // The play buttons of the programs and of the pad show the run state.
    void runStateChanged();
    void readOptions();
    void applyGeometry();
    void writeSettings();
    // Opened: the show's stored selected state goes on the surface; otherwise the
    // new show's first state.
    void afterShowChanged(bool Opened);
    void setBusy(bool busy);
    // The close sequence; false when the window stays open.
    bool formClose();

    static int CloseSettleMs;
};
