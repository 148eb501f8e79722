#include "mainwindow/frmain.h"

#include "common/classlog.h"
#include "common/dialogreportergui.h"
#include "common/dmxpublic.h"
#include "common/dmxutils.h"
#include "common/dmxutilsgui.h"
#include "common/frhelphintwarning.h"
#include "common/frlanguage.h"
#include "common/frprogress.h"
#include "common/frwait.h"
#include "common/language.h"
#include "common/reporter.h"
#include "editors/froutputproperties.h"
#include "editors/frshowsetup.h"
#include "editors/frstatechanneloverride.h"
#include "interfaces/classinterfaceinfo.h"
#include "interfaces/frhardwaresetup.h"
#include "interfaces/frinterfacestatus.h"
#include "interfaces/frsainterfacecopyprogram.h"
#include "led/classlededitgui.h"
#include "mainwindow/commanddispatchgui.h"
#include "interfaces/componenttamorininputinterfacegui.h"
#include "mainwindow/componenttamorinoutputinterfacegui.h"
#include "mainwindow/programeditorsgui.h"
#include "mainwindow/frconfig.h"
#include "mainwindow/frdevicelistbuttons.h"
#include "mainwindow/frfixreset.h"
#include "mainwindow/frfixturearea.h"
#include "mainwindow/frfunctionspanel.h"
#include "mainwindow/frintro.h"
#include "mainwindow/frkeycommand.h"
#include "mainwindow/frledpage.h"
#include "mainwindow/frmainsurface.h"
#include "mainwindow/frmaintoolbar.h"
#include "mainwindow/froutputpanel.h"
#include "mainwindow/frpadpanel.h"
#include "mainwindow/frplaybackdesk.h"
#include "mainwindow/frpresetrow.h"
#include "mainwindow/frprogramspanel.h"
#include "mainwindow/frquickmacrorow.h"
#include "mainwindow/frsignalpanel.h"
#include "mainwindow/frstaterow.h"
#include "mainwindow/guard.h"
#include "mainwindow/keymapgui.h"
#include "mainwindow/terminationgui.h"
#include "show/progresswindowgui.h"
#include "show/classtamorinpad.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QMenu>
#include <QProgressBar>
#include <QSlider>
#include <QSplitter>
#include <QThread>
#include <QVBoxLayout>

int TfrmMain::CloseSettleMs = 300;

namespace {

// The presets' view of the desk: the faders of the playback desk and the stage of
// the state row.
class TDeskOfPresets final : public TPresetDeskLink {
public:
    TDeskOfPresets(TPlaybackDesk& Desk, TStateRow& Row) : desk_(Desk), row_(Row) {}

    std::int32_t CurrentStage() const override { return row_.StatePage(); }
    std::array<std::uint8_t, PRESET_FADERS + 1> FaderPositions() const override { return desk_.FaderPositions(); }
    void RecallStage(std::int32_t Stage) override { row_.SetStage(Stage); }
    void RecallDesk(const TPresetDesk& Desk, const std::array<bool, PRESET_FADERS>& Triggered) override
    {
        desk_.RecallPreset(Desk, Triggered);
        row_.RefreshStateNames();
    }

private:
    TPlaybackDesk& desk_;
    TStateRow& row_;
};

} // namespace


// ---------------------------------------------------------------------------
// Construction: the running system is put together here, in this order, since
// each step reads what an earlier one made.

TfrmMain::TfrmMain(const QStringList& Arguments) : TfrmMain(Arguments, RealInterfaceIO()) {}

TfrmMain::TfrmMain(const QStringList& Arguments, TInterfaceIO IO) : QWidget(nullptr)
{
    setObjectName(QStringLiteral("frmMain"));
    SetMainWindow(this);

    // Hidden and disabled until complete, so no control event reaches a half-built window.
    setEnabled(false);
    LogStart();
    ProgramEnded = false;
    FirstArgument = Arguments.isEmpty() ? QString() : Arguments.first();
    LogInfo(QStringLiteral("NO OPENGL 3D"));
    WPInputDMX.fill(0);
    WPConfigFile = WPBaseDir + QStringLiteral("config.xml");
    WPUniverseCount = 1;
    WPProgram = QStringLiteral("Korvane");

    tmrTimeBase = new QTimer(this);
    tmrTimeBase->setTimerType(Qt::PreciseTimer);
    tmrProcessInterfaces = new QTimer(this);
    tmrProcessInterfaces->setTimerType(Qt::PreciseTimer);
    tmrKey = new QTimer(this);
    tmrProcess = new QTimer(this);
    tmrRefreshData = new QTimer(this);
    tmrTimeBase->setInterval(CLOCK_TIME);
    tmrProcessInterfaces->setInterval(INTERFACE_INTERVAL);
    tmrKey->setInterval(50);
    tmrProcess->setInterval(500);
    tmrRefreshData->setInterval(1000);
    connect(tmrTimeBase, &QTimer::timeout, this, Guard("tmrTimeBase", [this] { tmrTimeBaseTimer(); }));
    connect(tmrProcessInterfaces, &QTimer::timeout, this,
            Guard("tmrProcessInterfaces", [this] { tmrProcessInterfacesTimer(); }));
    connect(tmrKey, &QTimer::timeout, this, Guard("tmrKey", [this] { tmrKeyTimer(); }));
    connect(tmrProcess, &QTimer::timeout, this, Guard("tmrProcess", [this] { tmrProcessTimer(); }));
    connect(tmrRefreshData, &QTimer::timeout, this, Guard("tmrRefreshData", [this] { tmrRefreshDataTimer(); }));

    createPanels();
    placePanels();
    connectPanels();
    connectStatesAndDesk();
    // The programs' play button comes before the pad's, which shares its caption.
    WKeyCommand = new TfrmKeyCommand(this, {ToolBar, FixtureArea, ProgramsPanel, PlaybackDesk, StateRow, PresetRow,
                                            QuickMacroRow, FunctionsPanel, PadPanel, OutputPanel, SignalPanel});
    const TLiveControls controls{*ToolBar,  *FixtureArea,   *ProgramsPanel, *PlaybackDesk, *StateRow,
                                 *PresetRow, *QuickMacroRow, *PadPanel,      *OutputPanel,  *FunctionsPanel};
    Dispatcher = std::make_unique<TCommandDispatcher>(controls);
    Keys = std::make_unique<TKeyMap>(*this, controls, *WKeyCommand, WQuickMacroKeyPressed);
    // The playback desk hands its fader button over itself; the others are connected here.
    connect(PlaybackDesk, &TPlaybackDesk::CommandRequested, WKeyCommand,
            [this](TSpeedButton* Button) { WKeyCommand->Command(Button); });
    WKeyCommand->ConnectFaderButtons();

    // The settings document, read once; everything below that is stored reads it.
    Settings.Load(WPConfigFile);
    InterfacesInfo = std::make_unique<TInterfacesInfo>(std::move(IO));
    if (pugi::xml_node node = Settings.InterfacesNode())
        Guarded(QStringLiteral("interfaces"), [&] { InterfacesInfo->Define(node); });
    ToolBar->SetHintsOn(Settings.Bool("showhint", true));
    WShowHintWarning = Settings.Bool("showhintwarning", true);
    ApplyHintTimings();
    qApp->installEventFilter(this);

    // The show and the engine.
    Show = std::make_unique<TShow>(this);
    Show->OnBusyChanged = [this](bool busy) { setBusy(busy); };
    progress_ = std::make_unique<TProgressWindow>(this);
    Show->SetProgress(progress_.get());
    Pad = PadPanel->Pad;
    Show->SetPadSection(Pad);
    Engine = std::make_unique<TEngine>(&Show->Devices, &Show->Groups, &Show->Programs, Pad);
    PadPanel->Attach(Show.get(), &Engine->WProcessOutput);
    FixtureArea->Attach(Show.get(), &Engine->WProcessOutput);
    FunctionsPanel->Output = &Engine->WProcessOutput;
    QuickMacroRow->Attach(Show.get(), Engine.get(), &WQuickMacroKeyPressed);
    PresetDesk = std::make_unique<TDeskOfPresets>(*PlaybackDesk, *StateRow);
    PresetRow->Attach(Show.get(), Engine.get(), PresetDesk.get());
    PresetRow->ButtonHeight = [this] { return QuickMacroRow->height() - 2; };
    Pump = std::make_unique<TInterfacePump>(*InterfacesInfo, this);
    SceneLibrary = std::make_unique<TTamorinProgram>();
    FixReset = ToolBar->CreateFixReset(this, Show->Devices);
    OutputPanel->SetProcessOutput(&Engine->WProcessOutput);
    SignalPanel->SetShow(Show.get());
    ProgramsPanel->SetHintsOn(ToolBar->HintsOn());
    ProgramsPanel->Bind(Show.get(), Engine.get(), SceneLibrary.get());
    ConnectProgramEditors(*ProgramsPanel, *Show, this);
    LedPage = new TLedPage(*FixtureArea, *ProgramsPanel, *Show, Engine->WProcessOutput);
    SetOutputMonitor(this);
    Surface = std::make_unique<TMainSurface>(*Show, *Engine, *FixtureArea, *OutputPanel, *ProgramsPanel,
                                             *PadPanel, *LedPage, *FixReset);
    connectRunState();
    StateRow->Attach(Show.get(), Engine.get(), Surface.get());
    PlaybackDesk->Attach(Show.get(), Engine.get());

    // The stored language, or the question when none is stored; then the texts.
    if (Settings.Has("language"))
        WPLanguage = Settings.String("language");
    else
        PConfigLanguage();
    FixtureArea->EditMode = 0;
    ::PConfigLanguage();
    PRefreshText();
    pnl3D->hide();
    split3dsignal->hide();
    FunctionsPanel->btFunctionClick();
    readOptions();
    applyGeometry();
    WPMIDIInput = Settings.Int("MIDIInput", 0);
    WPMIDIOutput = Settings.Int("MIDIOutput", 0);
    ReconnectOutputs();
    PNewShow(false);
    // The processor takes the faders' start positions.
    OutputPanel->ApplyFaders();
    WPMode = pmZezeDIR;
    RefreshMode();
    // The timers start once the empty show exists.
    tmrRefreshData->start();
    tmrTimeBase->start();
    tmrProcessInterfaces->start();
    // The key timer and the monitors' repaints keep their periods in step with the
    // engine's: started with it, they wake the program when it wakes anyway.
    tmrKey->setTimerType(Qt::PreciseTimer);
    tmrKey->start();
    OutputPanel->StartMonitor();
    SignalPanel->StartMonitor();
    ProgramsPanel->fadeTimeFactorChange();
    ProgramsPanel->SetSceneTimePosition(100);
    // Shown, then the hint warning over the shown window, then usable.
    show();
    Show->Modified = false;
    if (ToolBar->HintsOn() && WShowHintWarning)
        PShowHintWarning();
    show();
    setEnabled(true);
    // First show: the argument's, or the last one when the settings ask.
    if (!FirstArgument.isEmpty()) {
        const QString file = FirstShowFile(FirstArgument, WPBaseDir);
        if (!file.isEmpty())
            Open(file);
    } else {
        ReloadLastShow();
    }
}

TfrmMain::~TfrmMain()
{
    tmrTimeBase->stop();
    tmrProcessInterfaces->stop();
    tmrKey->stop();
    tmrProcess->stop();
    tmrRefreshData->stop();
    qApp->removeEventFilter(this);
    if (OutputMonitor() == this)
        SetOutputMonitor(nullptr);
    if (MainWindow() == this)
        SetMainWindow(nullptr);
    // The show goes before the engine's playbacks forget its states.
    Pump.reset();
    Engine.reset();
}

void TfrmMain::createPanels()
{
    resize(750, 500);
    // The containers the areas go into.
    splitBottom = NewNamed<QSplitter>(this, "splitBottom");
    splitBottom->setOrientation(Qt::Vertical);
    splitBottom->setChildrenCollapsible(false);
    auto* work = NewPanel(splitBottom, "pnlWork");
    splitterLeftRight = NewNamed<QSplitter>(work, "splitterLeftRight");
    splitterLeftRight->setChildrenCollapsible(false);
    pnlMain = NewPanel(splitterLeftRight, "pnlMain");
    pnlZezeDIR = NewNamed<QSplitter>(pnlMain, "pnlZezeDIR");
    pnlZezeDIR->setOrientation(Qt::Vertical);
    pnlZezeDIR->setChildrenCollapsible(false);
    pnlRight = NewPanel(splitterLeftRight, "pnlRight");
    splitParametersPad = NewNamed<QSplitter>(pnlRight, "splitParametersPad");
    splitParametersPad->setOrientation(Qt::Vertical);
    splitParametersPad->setChildrenCollapsible(false);
    pnlBottom = NewPanel(splitBottom, "pnlBottom");
    pnl3D = NewPanel(this, "pnl3D");
    split3dsignal = NewPanel(this, "split3dsignal");
    pnl3D->hide();
    split3dsignal->hide();

    // The areas, in the order start-up creates their controls.
    ToolBar = new TMainToolBar(this);
    OutputPanel = new TOutputPanel(pnlBottom);
    SignalPanel = new TSignalPanel(pnlBottom, *OutputPanel, *this);
    FixtureArea = new TFixtureArea(pnlZezeDIR);
    // The programs area is made before the pad, which makes its programs; each has its own container.
    ProgramsPanel = new TProgramsPanel(pnlZezeDIR);
    PadPanel = new TPadPanel(splitParametersPad, *FixtureArea, *ProgramsPanel);
    StateRow = new TStateRow(pnlMain, work);
    PlaybackDesk = new TPlaybackDesk(pnlMain);
    PresetRow = new TPresetRow(pnlMain);
    QuickMacroRow = new TQuickMacroRow(pnlMain);
    FunctionsPanel = new TFunctionsPanel(splitParametersPad, *FixtureArea);
}

void TfrmMain::placePanels()
{
    auto* root = NewVBox(this);
    root->addWidget(ToolBar);
    root->addWidget(splitBottom, 1);

    // The work area: stage buttons at the left edge, then centre and right column.
    QWidget* work = splitterLeftRight->parentWidget();
    auto* workLayout = NewHBox(work);
    workLayout->addWidget(StateRow->StagesColumn());
    workLayout->addWidget(splitterLeftRight, 1);

    // Centre: presets, the programs area or the playback faders, states, quick macros.
    auto* main = NewVBox(pnlMain);
    main->addWidget(PresetRow);
    main->addWidget(pnlZezeDIR, 1);
    main->addWidget(PlaybackDesk, 1);
    main->addWidget(StateRow);
    main->addWidget(QuickMacroRow);
    pnlZezeDIR->addWidget(FixtureArea);
    pnlZezeDIR->addWidget(ProgramsPanel);
    pnlZezeDIR->setStretchFactor(0, 1);
    pnlZezeDIR->setStretchFactor(1, 0);

    // Right column: the functions panel over the pad.
    NewVBox(pnlRight)->addWidget(splitParametersPad);
    splitParametersPad->addWidget(FunctionsPanel);
    splitParametersPad->addWidget(PadPanel);
    splitParametersPad->setStretchFactor(0, 1);
    splitParametersPad->setStretchFactor(1, 0);
    splitterLeftRight->addWidget(pnlMain);
    splitterLeftRight->addWidget(pnlRight);
    splitterLeftRight->setStretchFactor(0, 1);
    splitterLeftRight->setStretchFactor(1, 0);

    NewHBox(pnlBottom)->addWidget(SignalPanel);
    splitBottom->addWidget(work);
    splitBottom->addWidget(pnlBottom);
    splitBottom->setStretchFactor(0, 1);
    splitBottom->setStretchFactor(1, 0);

    // Panels clip what does not fit, as the operator sizes them: neither the window
    // nor a splitter pane is held at the size its contents would like.
    layout()->setSizeConstraint(QLayout::SetNoConstraint);
    for (QSplitter* s : findChildren<QSplitter*>())
        for (int i = 0; i < s->count(); ++i)
            s->widget(i)->setMinimumSize(1, 1);
    // The sizes kept at the close are those the operator last saw.
    for (QWidget* panel : {pnlRight, static_cast<QWidget*>(PadPanel), static_cast<QWidget*>(SignalPanel),
                           static_cast<QWidget*>(ProgramsPanel)})
        TrackShownSize(panel);
}

void TfrmMain::connectPanels()
{
    TMainToolBar* t = ToolBar;
    connect(t, &TMainToolBar::EditModeClicked, this, Guard("btZezeDIR", [this] { btZezeDIRClick(); }));
    connect(t, &TMainToolBar::PlaybackModeClicked, this, Guard("btPlayback", [this] { btPlaybackClick(); }));
    connect(t, &TMainToolBar::NewClicked, this, Guard("btNew", [this] { btNewClick(); }));
    connect(t, &TMainToolBar::OpenClicked, this, Guard("btOpen", [this] { btOpenClick(); }));
    connect(t, &TMainToolBar::SaveClicked, this, Guard("mnuSave", [this] { mnuSaveClick(); }));
    connect(t, &TMainToolBar::SaveAsClicked, this, Guard("mnuSaveShowAs", [this] { mnuSaveShowAsClick(); }));
    connect(t, &TMainToolBar::LanguageClicked, this, Guard("mnuLanguage", [this] { PConfigLanguage(); }));
    connect(t, &TMainToolBar::GeneralOptionsClicked, this,
            Guard("mnuGeneralOptions", [this] { mnuGeneralOptionsClick(); }));
    connect(t, &TMainToolBar::AboutClicked, this, Guard("mnuAbout", [this] { mnuAboutClick(); }));
    connect(FixtureArea, &TFixtureArea::LocateDeviceClicked, this,
            Guard("mnuLocateDeviceInOutWindow", [this] { mnuLocateDeviceInOutWindowClick(); }));
    connect(t, &TMainToolBar::InterfacesClicked, this, Guard("btInterfaces", [this] { btInterfacesClick(); }));
    connect(t, &TMainToolBar::CopySAClicked, this, Guard("btCopySA", [this] { btCopySAClick(); }));
    connect(FixtureArea, &TFixtureArea::ShowConfigClicked, this,
            Guard("btShowConfig", [this] { btShowConfigClick(); }));
    connect(t, &TMainToolBar::InterfaceStatusClicked, this,
            Guard("pnlInterfaceStatus", [this] { pnlInterfaceStatusClick(); }));

    connect(FixtureArea, &TFixtureArea::ProcessRequested, this, [this] {
        WCanProcess = false;
        if (!tmrProcess->isActive())
            tmrProcess->start();
    });
    connect(FixtureArea, &TFixtureArea::ProcessNextRequested, this, [this] {
        WCanProcess = true;
        if (!tmrProcess->isActive())
            tmrProcess->start();
    });
    connect(FixtureArea, &TFixtureArea::EditModeChanged, PadPanel, [this](bool Led) { PadPanel->setVisible(!Led); });
    connect(OutputPanel, &TOutputPanel::ManualValuesChanged, FunctionsPanel,
            Guard("ManualValuesChanged", [this] { FunctionsPanel->RefreshPositions(); }));
    connect(FixtureArea, &TFixtureArea::PadMoveRequested, this,
            [this](std::uint16_t P, std::uint16_t T) { Pad->NewPosition(P, T, false, false); });
    connect(PadPanel, &TPadPanel::CaptionStale, this, [this] { RefreshCaption(); });
    connect(PadPanel, &TPadPanel::ScenesChanged, ProgramsPanel, &TProgramsPanel::RefreshScenesList);
    connect(FunctionsPanel, &TFunctionsPanel::PadStatusChanged, PadPanel, &TPadPanel::ShowPadStatus);
    // The fixture buttons' rebuild names the monitor's channels.
    connect(FixtureArea, &TFixtureArea::DevicesCleared, OutputPanel, &TOutputPanel::ClearDevices);
    connect(FixtureArea, &TFixtureArea::DeviceAdded, OutputPanel, &TOutputPanel::AddDevice);
    connect(QuickMacroRow, &TQuickMacroRow::NextValueRequested, FunctionsPanel, &TFunctionsPanel::PNextValue);
    connect(SignalPanel, &TSignalPanel::RecordingClosed, ProgramsPanel, &TProgramsPanel::RefreshScenesList);
    connect(ToolBar, &TMainToolBar::HintsToggled, ProgramsPanel, &TProgramsPanel::SetHintsOn);
    connect(StateRow, &TStateRow::StateShown, ProgramsPanel, &TProgramsPanel::RefreshProgramList);
    connect(StateRow, &TStateRow::ChannelOverrideRequested, this, [this](TState& State) {
        TfrmStateChannelOverride d(this);
        d.EditChannelGroups = ShowChannelGroupsEditor(*Show, this);
        d.Edit(State, Show->Groups, Show->Devices, Show->Programs, &Show->Modified);
    });
}

void TfrmMain::connectRunState()
{
    // Each panel refreshes its own play buttons; the window shows the change on the other's.
    connect(ProgramsPanel, &TProgramsPanel::RunStateChanged, PadPanel, &TPadPanel::RefreshPadButtons);
    connect(PadPanel, &TPadPanel::RunStateChanged, ProgramsPanel, &TProgramsPanel::RefreshPlayButton);
    connect(FixtureArea, &TFixtureArea::RunStateChanged, this, [this] { runStateChanged(); });
    connect(SignalPanel, &TSignalPanel::RunStateChanged, this, [this] { runStateChanged(); });
    connect(LedPage, &TLedPage::RunStateChanged, this, [this] { runStateChanged(); });
    connect(Surface.get(), &TMainSurface::RunStateChanged, this, [this] { runStateChanged(); });
}

void TfrmMain::runStateChanged()
{
    ProgramsPanel->RefreshPlayButton();
    PadPanel->RefreshPadButtons();
}

void TfrmMain::connectStatesAndDesk()
{
    // The desk plays the row's stage and shows its levels on the row; the row shows
    // the desk's locks and triggers and moves its faders in playback mode.
    connect(StateRow, &TStateRow::StageChanged, PlaybackDesk, &TPlaybackDesk::SetStage);
    connect(StateRow, &TStateRow::PlaybackStagesStale, PlaybackDesk, [this] { PlaybackDesk->LoadPlaybackStages(false); });
    connect(StateRow, &TStateRow::LockTriggerChanged, PlaybackDesk, &TPlaybackDesk::ShowLockTrigger);
    connect(StateRow, &TStateRow::FaderToggleRequested, PlaybackDesk, &TPlaybackDesk::ToggleFader);
    connect(PlaybackDesk, &TPlaybackDesk::LevelShown, StateRow, &TStateRow::ShowLevel);
    connect(PlaybackDesk, &TPlaybackDesk::StateNamesStale, StateRow, &TStateRow::RefreshStateNames);
}

void TfrmMain::readOptions()
{
    WPTcpUdpServerActive = Settings.Bool("tcpudpserveractive", false);
    WPJoystickSensibility = Settings.Int("joysticksensibility", 0);
    WPShowDMXAsPercent = Settings.Bool("showpercent", false);
    Pad->SetGridSize(GeometrySize(Settings.Int("gridsize", 8)));
    Pad->SetDrawGrid(Settings.Bool("drawgrid", false));
    StateRow->SetStagesVisible(Settings.Bool("stagepanel", false));
    DeviceListLocked = Settings.Bool("lockdevices", false);
    FixtureArea->LockDevices(DeviceListLocked);
    LockSplitters(Settings.Bool("locksplit", false));
    WPRecordDMXCount = Settings.Int("recorddmxcount", 512);
    WPRecordDMXStartChannel = Settings.Int("recorddmxstartchannel", 1);
}

void TfrmMain::applyGeometry()
{
    // The default place, then what the settings hold.
    setGeometry(50, 50, 750, 500);
    RefreshCaption();
    SetFormPosition(this, Settings.Root());
    // Panel sizes from the window's size.
    const int W = width();
    const int H = height();
    // Hand-edited sizes are kept within a million, so the splitters' sums never overflow.
    const int right = PanelSize(GeometrySize(Settings.Int("pnlRight", 0)), W, 2);
    const int pad = PanelSize(GeometrySize(Settings.Int("pnlPad", 0)), H, 3);
    const int signal = PanelSize(GeometrySize(Settings.Int("pnlSignal", 0)), H, 3);
    const int programs = PanelSize(GeometrySize(Settings.Int("pnlPrograms", 0)), H, 3);
    // The splitters take their final sizes once laid out; stretch 0 keeps each
    // stored panel at its size while the rest takes what remains.
    splitterLeftRight->setSizes({qMax(1, W - right), right});
    splitParametersPad->setSizes({qMax(1, H - pad), pad});
    splitBottom->setSizes({qMax(1, H - signal), signal});
    pnlZezeDIR->setSizes({qMax(1, H - programs), programs});
    // The lists keep their built widths unless the settings hold one.
    auto stored = [this](const char* attr, int builtWidth) {
        const int w = GeometrySize(Settings.Int(attr, 0));
        return w != 0 ? w : builtWidth;
    };
    FixtureArea->SetColumnWidths(stored("lstGroups", 96), stored("lstDevices", 94), W);
    ProgramsPanel->SetListWidth(stored("lstPrograms", 120), W);
}

// ---------------------------------------------------------------------------
// Texts

void TfrmMain::RefreshCaption()
{
    setWindowTitle(MainCaption(WPProgram, Show ? Show->FileName : QString()));
    if (Show)
        Show->QuestionCaption = windowTitle();
}

void TfrmMain::PRefreshText()
{
    ToolBar->RefreshTexts();
    FixtureArea->RefreshTexts();
    StateRow->RefreshTexts();
    QuickMacroRow->RefreshTexts();
    PresetRow->RefreshTexts();
    PadPanel->RefreshTexts();
    OutputPanel->RefreshTexts();
    SignalPanel->RefreshTexts();
    FunctionsPanel->RefreshTexts();
    ProgramsPanel->RefreshTexts();
    // The scene grid's filter column shows each program's filter in words.
    if (Show) {
        for (const auto& program : Show->Programs.Programs)
            program->Filter.RefreshDescription();
        ProgramsPanel->RefreshProgramFilters();
    }
    PlaybackDesk->RefreshTexts();
    OpenShowFilter = QStringLiteral("korvShow (*.korvshow)|*.korvshow") + LAllFiles;
}

void TfrmMain::PConfigLanguage()
{
    ChooseLanguage(Settings.Root());
    PRefreshText();
}

void TfrmMain::PShowHintWarning()
{
    TfrmHelpHintWarning warning(this);
    warning.setWindowTitle(windowTitle());
    ExecModal(warning);
    if (warning.ckNoShowAgain->isChecked())
        Settings.SetBool("showhintwarning", false);
}

void TfrmMain::mnuGeneralOptionsClick()
{
    const bool sceneNames = Show->ShowSceneNames;
    TGeneralOptions options{Settings.Bool("reloadshow", false), SplittersLocked, DeviceListLocked,
                            StateRow->StagesVisible(), Show->ShowSceneNames};
    bool accepted = false;
    {
        TfrmConfig config(this);
        accepted = config.Config(options);
    }
    if (accepted) {
        Settings.SetBool("reloadshow", options.ReloadShow);
        LockSplitters(options.LockSplitters);
        DeviceListLocked = options.LockDevices;
        FixtureArea->LockDevices(DeviceListLocked);
        StateRow->SetStagesVisible(options.StagePanel);
        Show->ShowSceneNames = options.ShowSceneNames;
    }
    RefreshCaption();
    if (Show->ShowSceneNames != sceneNames)
        ProgramsPanel->RefreshScenesList();
    FunctionsPanel->RefreshValues();
    WCanProcess = false;
    if (!tmrProcess->isActive())
        tmrProcess->start();
}

void TfrmMain::mnuAboutClick()
{
    TfrmIntro intro(this);
    intro.About();
}

void TfrmMain::LockSplitters(bool Value)
{
    SplittersLocked = Value;
    for (QSplitter* s : findChildren<QSplitter*>())
        for (int i = 1; i < s->count(); ++i)
            s->handle(i)->setEnabled(!Value);
}

void TfrmMain::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        WQuickMacroKeyPressed.fill(false);
    QWidget::changeEvent(event);
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event)
{
    // Every event of the program passes here, a hundred timer events a second while
    // it plays: only these few are looked at.
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::WindowDeactivate:
    case QEvent::ToolTip:
        break;
    default:
        return QWidget::eventFilter(watched, event);
    }
    if (Keys && Keys->Filter(watched, event))
        return true;
    // A key released in another window never reaches us: nothing stays held.
    if (watched == this && event->type() == QEvent::WindowDeactivate && Keys)
        Keys->ClearHeldKeys();
    // The hint switch of the Help menu holds for every window of the program, and
    // so do the hints' timings: a hint stays until the mouse leaves its control.
    if (event->type() == QEvent::ToolTip) {
        if (!ToolBar->HintsOn())
            return true;
        auto* control = qobject_cast<QWidget*>(watched);
        if (control && !control->toolTip().isEmpty()) {
            ShowHintText(static_cast<QHelpEvent*>(event)->globalPos(), control->toolTip(), control);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Mode

void TfrmMain::RefreshMode()
{
    const bool edit = WPMode == pmZezeDIR;
    SignalPanel->ShowMode(edit);
    if (!edit) {
        pnlZezeDIR->hide();
        Show->Programs.SetActive(false);
        Pad->SetTimerEnabled(false);
        pnlRight->hide();
        PresetRow->show();
        PlaybackDesk->show();
        StateRow->RefreshMode();
        PlaybackDesk->RefreshMode();
    } else {
        PlaybackDesk->RefreshMode();
        PlaybackDesk->hide();
        PresetRow->hide();
        pnlZezeDIR->show();
        StateRow->RefreshMode();
        pnlRight->show();
    }
    ToolBar->ShowMode(edit);
    OutputPanel->ShowMode(edit);
    ToolBar->SetShowCommandsEnabled(edit);
    Engine->WProcessOutput.SetActive(edit);
    RefreshCopyProgramsButton();
}

void TfrmMain::btZezeDIRClick()
{
    WPMode = pmZezeDIR;
    RefreshMode();
}

void TfrmMain::btPlaybackClick()
{
    WPMode = pmPlayback;
    RefreshMode();
}

// ---------------------------------------------------------------------------
// Show file

bool TfrmMain::VerifyModified()
{
    if (!Show->Modified)
        return true;
    TQuestion q;
    q.Caption = windowTitle();
    q.PromptText = LMsgSaveShow;
    q.ButtonCount = 3;
    q.ButtonCaption[0] = LYes;
    q.ButtonModalResult[0] = mrYes;
    q.ButtonCaption[1] = LNo;
    q.ButtonModalResult[1] = mrNo;
    q.ButtonCaption[2] = LCancel;
    q.ButtonModalResult[2] = mrCancel;
    switch (AskQuestion(q)) {
    case mrYes:
        return mnuSaveClick();
    case mrNo:
        return true;
    default:
        return false;
    }
}

bool TfrmMain::PNewShow(bool OpeningFile)
{
    if (!VerifyModified())
        return false;
    Show->PNewShow();
    afterShowChanged(false);
    Show->Modified = false;
    return true;
}

void TfrmMain::afterShowChanged(bool Opened)
{
    // Playbacks start from nothing with the new show; the locks are the show's. The
    // faders stay where they stand, and playback mode plays the new states at them.
    for (auto& p : Engine->WPlayback)
        if (p.get() != Engine->WPlayback[INPUT_PLAYBACK].get())
            p->Clear();
    for (auto& q : Engine->WQuickMacroPlayback)
        q->Clear();
    for (int i = 0; i < PLAYBACK_FADER_COUNT; ++i)
        Engine->WPlaybackLock[static_cast<std::size_t>(i)] = Show->PlaybackLock[static_cast<std::size_t>(i)];
    // Every quick-macro key let go; the rows show the show's names and states.
    QuickMacroRow->NewShow();
    QuickMacroRow->RefreshQuickMacroButtons();
    QuickMacroRow->RefreshQuickMacroPlayback();
    PresetRow->RefreshPresetButtons();
    RecordDMXProgram = nullptr;
    FixtureArea->RefreshGroups();
    // The rebuild brings the LED frames and their check list in step with the show.
    FixtureArea->RefreshDeviceList();
    LedPage->NewShow();
    RedrawUniverses();
    SignalPanel->RefreshTables();
    FixReset->RefreshFixResetMenu();
    runStateChanged();
    ProgramsPanel->RefreshProgramList();
    // The panel shows nothing of the fixtures that were replaced.
    FunctionsPanel->ProcessList();
    if (Opened)
        StateRow->AfterOpen(Show->ActiveStage, Show->ActiveState);
    else {
        StateRow->NewShow();
        // A new show's autoloaded points come after its first state, so the last
        // autoloaded program stays the active one.
        Pad->SetActivePointsProgram(Pad->ProgramCount() - 1);
    }
}

void TfrmMain::btNewClick()
{
    // Only a show that was really emptied loses its file name.
    if (!PNewShow(false))
        return;
    Settings.SetString("lastshowfile", QString());
    Show->FileName.clear();
    RefreshCaption();
}

void TfrmMain::btOpenClick()
{
    if (!VerifyModified())
        return;
    TFileQuestion q;
    q.Caption = LMnuOpenShowFile;
    q.InitialDir = WPBaseDir + QStringLiteral("shows");
    q.Filter = OpenShowFilter;
    q.MustExist = true;
    const QString file = AskOpenFileName(q);
    if (file.isEmpty())
        return;
    Open(file);
}

TOpenResult TfrmMain::Open(const QString& FileName)
{
    TOpenResult result = TOpenResult::Failed;
    // The question was asked (or not needed) by the caller; the show is replaced as it stands.
    Guarded(QStringLiteral("Open"), [&] { result = Show->Open(FileName); });
    if (result != TOpenResult::NotFound && !Show->LastShowFile.isEmpty())
        Settings.SetString("lastshowfile", Show->LastShowFile);
    if (result == TOpenResult::Opened || result == TOpenResult::Failed) {
        afterShowChanged(result == TOpenResult::Opened);
        Show->Modified = false;
    }
    RefreshCaption();
    return result;
}

void TfrmMain::ReloadLastShow()
{
    const QString last = Settings.String("lastshowfile");
    if (!Settings.Bool("reloadshow", false) || last.isEmpty())
        return;
    try {
        Open(last);
    } catch (...) {
        // A last show that cannot be opened leaves the empty show.
    }
}

bool TfrmMain::mnuSaveClick()
{
    if (Show->FileName.isEmpty())
        return mnuSaveShowAsClick();
    StateRow->StoreActiveState();
    for (int i = 0; i < PLAYBACK_FADER_COUNT; ++i)
        Show->PlaybackLock[static_cast<std::size_t>(i)] = Engine->WPlaybackLock[static_cast<std::size_t>(i)];
    bool saved = false;
    Guarded(QStringLiteral("Save"), [&] { saved = Show->Save(Show->FileName); });
    return saved;
}

bool TfrmMain::mnuSaveShowAsClick()
{
    TFileQuestion q;
    q.Caption = LMnuSaveShowAs;
    q.InitialDir = WPBaseDir + QStringLiteral("shows");
    q.FileName = Show->FileName;
    q.Filter = OpenShowFilter;
    q.MustExist = false;
    const QString picked = AskSaveFileName(q);
    if (picked.isEmpty())
        return false;
    const QString name = TShow::SaveAsFileName(picked);
    StateRow->StoreActiveState();
    for (int i = 0; i < PLAYBACK_FADER_COUNT; ++i)
        Show->PlaybackLock[static_cast<std::size_t>(i)] = Engine->WPlaybackLock[static_cast<std::size_t>(i)];
    bool saved = false;
    Guarded(QStringLiteral("Save"), [&] { saved = Show->Save(name); });
    // A show that could not be written keeps the name it had.
    if (saved)
        Show->FileName = name;
    RefreshCaption();
    return saved;
}

void TfrmMain::setBusy(bool busy)
{
    // The progress window lets input through while the fixtures are being replaced:
    // the buttons, which point at them, take none until they are rebuilt.
    FixtureArea->SetDevicesEnabled(!busy);
    if (busy && !Pump->ProcessingInterfaces) {
        Pump->ProcessingInterfaces = true;
        busyHeld_ = true;
    } else if (!busy && busyHeld_) {
        Pump->ProcessingInterfaces = false;
        busyHeld_ = false;
    }
}

// ---------------------------------------------------------------------------
// Interfaces

bool TfrmMain::ReconnectOutputs()
{
    InterfacesInfo->DisconnectAllInterfaces();
    InterfacesInfo->ConnectAllInterfaces();
    RefreshInterfacesPanel();
    RefreshCopyProgramsButton();
    return true;
}

void TfrmMain::pnlInterfaceStatusClick()
{
    // The pump keeps running while the window shows the ports' states.
    TfrmInterfaceStatus status(this);
    status.ShowInterfacesStatus(*InterfacesInfo);
}

void TfrmMain::btInterfacesClick()
{
    OpenHardwareSetup(this, *InterfacesInfo, *this);
}

bool TfrmMain::PumpBusy() const { return Pump && Pump->ProcessingInterfaces; }

void TfrmMain::HoldPump()
{
    // The pump's own re-entry flag keeps it idle; no driver it could still use is left.
    Pump->ProcessingInterfaces = true;
    InterfacesInfo->DisconnectAllInterfaces();
}

void TfrmMain::ReleasePump()
{
    ReconnectOutputs();
    Pump->ProcessingInterfaces = false;
}

void TfrmMain::btCopySAClick()
{
    WQuickMacroKeyPressed.fill(false);
    TState saved;
    TState blank;
    auto load = [this](TState& State) {
        StateRow->PLoadState(State);
        StateRow->RefreshStateNames();
        ProgramsPanel->RefreshProgramFilters();
    };
    StateRow->PSaveState(saved);
    // Nothing leaves the outputs while the programs are sent.
    load(blank);
    try {
        TfrmSAInterfaceCopyProgram copy(this);
        copy.CopyPrograms(&Show->Programs, &Show->SAInterface, InterfacesInfo->GetSAInterfaceList(),
                          &Show->QuickMacros);
    } catch (...) {
        load(saved);
        throw;
    }
    load(saved);
}

void TfrmMain::btShowConfigClick()
{
    Show->Modified = true;
    Show->Programs.SetActive(false);
    Show->Programs.Reset();
    runStateChanged();
    FixtureArea->UnselectAll(true);
    // The dialog outlives the refreshes: fixtures it removed are freed only once
    // nothing shows them any more.
    TfrmShowSetUp setup(*Show, Engine->WProcessOutput, SceneLibrary.get(), this);
    setup.RefreshDeviceList = [this] { FixtureArea->RefreshDeviceList(); };
    // The live frame keeps its place and state under the fixture's new name.
    setup.RenameLedFrame = [this](const QString& OldName, const QString& NewName) {
        LedPage->LedFrames.RenameFrame(OldName, NewName);
    };
    setup.Setup();
    FixtureArea->RefreshDeviceList();
    // A renamed fixture is renamed in the groups too.
    FixtureArea->RefreshGroups();
    LedPage->RefreshLedFramesList();
    FixReset->RefreshFixResetMenu();
    LedPage->RepaintEditor();
}

void TfrmMain::RefreshCopyProgramsButton()
{
    ToolBar->SetCopySAEnabled(InterfacesInfo && InterfacesInfo->HasSAInterface() && WPMode == pmZezeDIR);
}

void TfrmMain::RefreshInterfacesPanel()
{
    ToolBar->RefreshInterfacesPanel(InterfacesInfo && InterfacesInfo->Count() > 0);
}

// ---------------------------------------------------------------------------
// Signal panel, output monitor, fixture reset

void TfrmMain::RedrawUniverses()
{
    WPUniverseCount = std::clamp(WPUniverseCount, 1, 4);
    OutputPanel->RedrawUniverses(WPUniverseCount);
}

void TfrmMain::mnuLocateDeviceInOutWindowClick()
{
    const TDevice* Device = FixtureArea->LastPopupDevice();
    if (!Device)
        return;
    SignalPanel->btOutputClick();
    OutputPanel->LocateChannel(Device->StartChannel);
}

void TfrmMain::mnuChannelPropertiesClick()
{
    TfrmOutputProperties dialog(this);
    dialog.ChannelProperties(1, &Engine->WProcessOutput);
}

bool TfrmMain::ProgramNameInUse(const QString& Name) { return Show->Programs.ProgramNameInUse(Name); }

TTamorinProgram* TfrmMain::AddRecordProgram(const QString& Name)
{
    TTamorinProgram* program = ProgramsPanel->AddProgram(Name);
    if (program) {
        RecordDMXProgram = program;
        Show->Modified = true;
    }
    return program;
}

// ---------------------------------------------------------------------------
// Programs

// ---------------------------------------------------------------------------
// Timers

void TfrmMain::tmrTimeBaseTimer()
{
    if (ProgramEnded || Show->Busy())
        return;
    Guarded(QStringLiteral("tmrTimeBase"), [this] { Engine->tmrTimeBaseTimer(); });
}

void TfrmMain::tmrProcessInterfacesTimer()
{
    // The pump keeps its own guard and reports its own errors.
    Guarded(QStringLiteral("tmrProcessInterfaces"), [this] { Pump->Run(); });
}

void TfrmMain::tmrProcessTimer()
{
    Guarded(QStringLiteral("tmrProcess"), [this] {
        if (WCanProcess) {
            tmrProcess->stop();
            WCanProcess = false;
            FunctionsPanel->ProcessList();
        }
        WCanProcess = true;
    });
}

void TfrmMain::tmrRefreshDataTimer()
{
    Guarded(QStringLiteral("tmrRefreshData"), [this] {
        bool error = false;
        for (int i = 0; i < InterfacesInfo->Count(); ++i)
            error = (*InterfacesInfo)[i].GetError() || error;
        ToolBar->ShowInterfaceStatus(error);
        if (WPMode == pmZezeDIR) {
            FunctionsPanel->RefreshLabels();
            // Channels written elsewhere (the pad, the scene library, the editors).
            FunctionsPanel->RefreshPositions(false);
        }
    });
}

void TfrmMain::tmrKeyTimer()
{
    Guarded(QStringLiteral("tmrKey"), [this] { QuickMacroRow->tmrKeyTimer(); });
}

// ---------------------------------------------------------------------------
// What the lower layers ask of the window

void TfrmMain::ExternalCommand(const QString& pCommand, std::int32_t pValue1, std::int32_t pValueChannel)
{
    Dispatcher->ExternalCommand(pCommand, pValue1, pValueChannel);
}

bool TfrmMain::HasRecordDMXProgram() { return RecordDMXProgram != nullptr; }

int TfrmMain::AppendRecordedScene(const TDMXArray& Values, std::int32_t SceneTime)
{
    if (!RecordDMXProgram)
        return 0;
    auto scene = std::make_unique<TTamorinScene>();
    scene->Channel = Values;
    scene->SetSceneTime(SceneTime);
    RecordDMXProgram->AddScene(std::move(scene));
    Show->Modified = true;
    return static_cast<int>(RecordDMXProgram->Scenes.size());
}

void TfrmMain::DoInputAction(int Channel, std::uint8_t Value)
{
    if (Show->Busy())
        return;
    Show->DMXInAction.DoAction(static_cast<std::uint16_t>(Channel), Value);
}

QString TfrmMain::ChannelName(std::int32_t Channel) const { return OutputPanel->ChannelName(Channel); }

std::int32_t TfrmMain::FixtureCount() const { return OutputPanel->FixtureCount(); }

TRecFixture TfrmMain::Fixture(std::int32_t Index) const { return OutputPanel->Fixture(Index); }

QStringList TfrmMain::GetListOfChannelNames() const { return OutputPanel->GetListOfChannelNames(); }

// ---------------------------------------------------------------------------
// Close

void TfrmMain::closeEvent(QCloseEvent* event)
{
    if (closed_) {
        event->accept();
        return;
    }
    bool close = false;
    Guarded(QStringLiteral("Close"), [&] { close = formClose(); });
    event->setAccepted(close);
}

bool TfrmMain::formClose()
{
    // A termination request closes without asking: nobody is there to answer.
    if (!TerminationRequested()) {
        // In playback mode a close only returns to edit-DMX mode.
        if (WPMode == pmPlayback) {
            ToolBar->ClickEditMode();
            return false;
        }
        if (!VerifyModified())
            return false;
    }
    // From here the engine and the pump do nothing.
    ProgramEnded = true;
    Engine->ProgramEnded = true;
    Pump->ProgramEnded = true;
    TfrmWait wait(this);
    wait.lbWait->setText(LEndingProcesses);
    wait.ShowNow();
    // The engine and the pump stop first; the pause lets the last frames leave.
    tmrTimeBase->stop();
    tmrProcessInterfaces->stop();
    if (CloseSettleMs > 0)
        QThread::msleep(static_cast<unsigned long>(CloseSettleMs));
    tmrRefreshData->stop();
    tmrProcess->stop();
    tmrKey->stop();
    FixReset->tmrFixReset->stop();
    writeSettings();
    hide();
    Show->Devices.clear();
    Show->Programs.Clear();
    wait.hide();
    InterfacesInfo->DisconnectAllInterfaces();
    LogInfo(QStringLiteral("END"));
    LogEnd();
    closed_ = true;
    return true;
}

void TfrmMain::writeSettings()
{
    Settings.SetBool("tcpudpserveractive", WPTcpUdpServerActive);
    Settings.SetInt("joysticksensibility", WPJoystickSensibility);
    Settings.SetBool("showpercent", WPShowDMXAsPercent);
    Settings.SetInt("gridsize", Pad->GridSize());
    Settings.SetBool("drawgrid", Pad->DrawGrid());
    Settings.SetBool("stagepanel", StateRow->StagesVisible());
    Settings.SetBool("lockdevices", DeviceListLocked);
    Settings.SetBool("locksplit", SplittersLocked);
    GetFormPosition(Settings.Document(), this, Settings.Root());
    Settings.SetInt("pnlRight", ShownSize(pnlRight).width());
    Settings.SetInt("pnlPad", ShownSize(PadPanel).height());
    Settings.SetInt("pnlSignal", ShownSize(SignalPanel).height());
    Settings.SetInt("pnlPrograms", ShownSize(ProgramsPanel).height());
    Settings.SetInt("lstPrograms", ProgramsPanel->ListWidth());
    Settings.SetInt("lstGroups", FixtureArea->GroupsWidth());
    Settings.SetInt("lstDevices", FixtureArea->OrderWidth());
    Settings.SetBool("showhint", ToolBar->HintsOn());
    Settings.SetInt("MIDIInput", WPMIDIInput);
    Settings.SetInt("MIDIOutput", WPMIDIOutput);
    Settings.ReplaceInterfaces(*InterfacesInfo);
    Settings.Save(WPConfigFile);
}
