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
#include "interfaces/classinterfaceinfo.h"
#include "interfaces/frhardwaresetup.h"
#include "interfaces/frinterfacestatus.h"
#include "mainwindow/frconfig.h"
#include "mainwindow/frintro.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSplitter>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>

#include <exception>

QString WPShowsDir;
QString WPConfigFile;
std::int32_t WPUniverseCount = 0;
bool WPTcpUdpServerActive = false;
std::int32_t WPJoystickSensibility = 0;
std::int32_t WPMIDIInput = 0;
std::int32_t WPMIDIOutput = 0;

int TfrmMain::CloseSettleMs = 300;

namespace {

const QColor kStatusGreen(0x00, 0xFF, 0x00);
const QColor kStatusRed(0xFF, 0x00, 0x00);

QVBoxLayout* vbox(QWidget* w, int spacing = 0)
{
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(spacing);
    return l;
}

QHBoxLayout* hbox(QWidget* w, int spacing = 0)
{
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(spacing);
    return l;
}

template <typename T>
T* named(QWidget* parent, const char* name)
{
    auto* w = new T(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QAction* menuItem(QMenu* menu, const char* name)
{
    auto* a = new QAction(menu);
    a->setObjectName(QString::fromLatin1(name));
    menu->addAction(a);
    return a;
}

QMenu* subMenu(QMenu* parent, const char* name)
{
    auto* m = new QMenu(parent);
    m->setObjectName(QString::fromLatin1(name));
    QAction* a = parent->addMenu(m);
    a->setObjectName(QString::fromLatin1(name) + QStringLiteral("Item"));
    return m;
}

QLabel* rowLabel(QWidget* parent, bool bold, const QString& caption = QString())
{
    auto* l = new QLabel(caption, parent);
    l->setAlignment(Qt::AlignCenter);
    l->setAttribute(Qt::WA_TranslucentBackground);
    QFont f = l->font();
    f.setPointSize(9);
    f.setBold(bold);
    l->setFont(f);
    l->setFixedHeight(15);
    return l;
}

// A framed cell of a row (state, preset, quick macro) with its key and name labels.
QFrame* rowButton(QWidget* parent, int index)
{
    auto* b = new QFrame(parent);
    b->setFrameShape(QFrame::Box);
    b->setProperty("Tag", index);
    auto* l = vbox(b);
    l->setContentsMargins(0, 5, 0, 0);
    return b;
}

} // namespace

// The progress window of opening and saving a show, shown over the main window.
class TProgressWindow : public TProgressSink {
public:
    explicit TProgressWindow(QWidget* owner) : owner_(owner) {}
    void Start(const QString& Caption, std::int32_t Max) override
    {
        window_ = std::make_unique<TfrmProgress>(owner_);
        window_->setWindowTitle(Caption);
        window_->progress->setMaximum(Max);
        window_->show();
    }
    void MoveNext(const QString& Text) override
    {
        if (window_)
            window_->MoveNext(Text);
    }
    void Finish() override { window_.reset(); }

private:
    QWidget* owner_;
    std::unique_ptr<TfrmProgress> window_;
};

TSpeedButton::TSpeedButton(QWidget* parent) : QToolButton(parent)
{
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
}

// ---------------------------------------------------------------------------
// Construction: the running system is put together here, in this order, since
// each step reads what an earlier one made.

TfrmMain::TfrmMain(const QStringList& Arguments) : QWidget(nullptr)
{
    setObjectName(QStringLiteral("frmMain"));
    SetMainWindow(this);

    // 1. Hidden and disabled until complete.
    setEnabled(false);
    LogStart();
    ProgramEnded = false;
    FirstArgument = Arguments.isEmpty() ? QString() : Arguments.first();
    LogInfo(QStringLiteral("NO OPENGL 3D"));
    // 2.
    LastProgramSceneGridColumn = -1;
    WPInputDMX.fill(0);
    // 3.
    WPShowsDir = QStringLiteral("shows");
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
    tmrFixReset = new QTimer(this);
    tmrTimeBase->setInterval(CLOCK_TIME);
    tmrProcessInterfaces->setInterval(INTERFACE_INTERVAL);
    tmrKey->setInterval(50);
    tmrProcess->setInterval(500);
    tmrRefreshData->setInterval(1000);
    tmrFixReset->setInterval(10000);
    connect(tmrTimeBase, &QTimer::timeout, this, [this] { tmrTimeBaseTimer(); });
    connect(tmrProcessInterfaces, &QTimer::timeout, this, [this] { tmrProcessInterfacesTimer(); });
    connect(tmrKey, &QTimer::timeout, this, [this] { tmrKeyTimer(); });
    connect(tmrProcess, &QTimer::timeout, this, [this] { tmrProcessTimer(); });
    connect(tmrRefreshData, &QTimer::timeout, this, [this] { tmrRefreshDataTimer(); });

    buildWindow();
    tmrKey->start();

    // 4. Settings.
    Settings.Load(WPConfigFile);
    // 5. Interfaces.
    InterfacesInfo = std::make_unique<TInterfacesInfo>(RealInterfaceIO());
    if (pugi::xml_node node = Settings.InterfacesNode())
        Guarded(QStringLiteral("interfaces"), [&] { InterfacesInfo->Define(node); });
    // 6. Hints.
    mnuShowHints->setChecked(Settings.Bool("showhint", true));
    WShowHintWarning = Settings.Bool("showhintwarning", true);
    qApp->installEventFilter(this);

    // 7. The show and the engine.
    Show = std::make_unique<TShow>(this);
    Show->OnBusyChanged = [this](bool busy) { setBusy(busy); };
    progress_ = std::make_unique<TProgressWindow>(this);
    Show->SetProgress(progress_.get());
    Engine = std::make_unique<TEngine>(&Show->Devices, &Show->Groups, &Show->Programs, &Pad);
    Pump = std::make_unique<TInterfacePump>(*InterfacesInfo, this);
    SceneLibrary = std::make_unique<TTamorinProgram>();
    SetOutputMonitor(this);

    // 8.-11. Controls built in code.
    buildControlArrays();
    WStatePage = 0;
    WStatePageNew = 0;
    // 12.
    sc0->setMaximum(4095);

    // 13. Language.
    if (Settings.Has("language"))
        WPLanguage = Settings.String("language");
    else
        PConfigLanguage();
    // 16., 17.
    EditMode = 0;
    ::PConfigLanguage();
    PRefreshText();
    // 18.
    pnl3D->hide();
    split3dsignal->hide();
    // 19.-21.
    readOptions();
    applyGeometry();
    // 22.
    WPMIDIInput = Settings.Int("MIDIInput", 0);
    WPMIDIOutput = Settings.Int("MIDIOutput", 0);
    // 23.
    ReconnectOutputs();
    // 24.
    PNewShow(false);
    // 26.
    WRefreshing = false;
    // 30.
    WPMode = pmZezeDIR;
    RefreshMode();
    // 31.
    tmrRefreshData->start();
    tmrTimeBase->start();
    tmrProcessInterfaces->start();
    // 32.
    fadeSceneTime->setValue(100);
    // 33.
    show();
    Show->Modified = false;
    if (mnuShowHints->isChecked() && WShowHintWarning)
        PShowHintWarning();
    show();
    setEnabled(true);
    // 35. First show: the argument's, or the last one when the settings ask.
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
    tmrFixReset->stop();
    qApp->removeEventFilter(this);
    if (OutputMonitor() == this)
        SetOutputMonitor(nullptr);
    if (MainWindow() == this)
        SetMainWindow(nullptr);
    // The show goes before the engine's playbacks forget its states.
    Pump.reset();
    Engine.reset();
}

QWidget* TfrmMain::namedPanel(QWidget* parent, const char* name)
{
    return named<QWidget>(parent, name);
}

TSpeedButton* TfrmMain::speedButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = named<TSpeedButton>(parent, name);
    b->setText(caption);
    return b;
}

QSlider* TfrmMain::trackBar(QWidget* parent, const char* name, int min, int max, int pos)
{
    auto* s = named<QSlider>(parent, name);
    s->setOrientation(Qt::Vertical);
    // Maximum at the top, as every vertical fader of the window.
    s->setRange(min, max);
    s->setValue(pos);
    return s;
}

void TfrmMain::buildWindow()
{
    resize(750, 500);
    auto* root = vbox(this);
    buildToolBox();
    root->addWidget(pnlToolBox);

    splitBottom = named<QSplitter>(this, "splitBottom");
    splitBottom->setOrientation(Qt::Vertical);
    splitBottom->setChildrenCollapsible(false);
    root->addWidget(splitBottom, 1);

    auto* work = named<QWidget>(splitBottom, "pnlWork");
    auto* workLayout = hbox(work);
    pnlStages = namedPanel(work, "pnlStages");
    pnlStages->setFixedWidth(40);
    {
        auto* l = vbox(pnlStages);
        l->addWidget(speedButton(pnlStages, "btC", QStringLiteral("C")));
        l->addWidget(speedButton(pnlStages, "btS", QStringLiteral("S")));
        for (int i = 1; i <= 10; ++i) {
            const QByteArray n = "bt" + QByteArray::number(i);
            l->addWidget(speedButton(pnlStages, n.constData(), QString::number(i)));
        }
    }
    pnlStages->hide();
    workLayout->addWidget(pnlStages);
    splitterLeftRight = named<QSplitter>(work, "splitterLeftRight");
    splitterLeftRight->setChildrenCollapsible(false);
    workLayout->addWidget(splitterLeftRight, 1);
    buildWorkArea();
    splitBottom->addWidget(work);
    buildBottom();
    splitBottom->addWidget(pnlBottom);
    splitBottom->setStretchFactor(0, 1);
    splitBottom->setStretchFactor(1, 0);

    pnl3D = namedPanel(this, "pnl3D");
    split3dsignal = namedPanel(this, "split3dsignal");
    pnl3D->hide();
    split3dsignal->hide();
    buildPopupMenus();
    // Panels clip what does not fit, as the operator sizes them: neither the window
    // nor a splitter pane is held at the size its contents would like.
    layout()->setSizeConstraint(QLayout::SetNoConstraint);
    for (QSplitter* s : findChildren<QSplitter*>())
        for (int i = 0; i < s->count(); ++i)
            s->widget(i)->setMinimumSize(1, 1);
}

void TfrmMain::buildToolBox()
{
    pnlToolBox = namedPanel(this, "pnlToolBox");
    auto* l = hbox(pnlToolBox, 2);
    btZezeDIR = speedButton(pnlToolBox, "btZezeDIR", QString());
    btPlayback = speedButton(pnlToolBox, "btPlayback", QString());
    btZezeDIR->setCheckable(true);
    btPlayback->setCheckable(true);
    connect(btZezeDIR, &QToolButton::clicked, this, [this] { Guarded(QStringLiteral("btZezeDIR"), [this] { btZezeDIRClick(); }); });
    connect(btPlayback, &QToolButton::clicked, this, [this] { Guarded(QStringLiteral("btPlayback"), [this] { btPlaybackClick(); }); });
    l->addWidget(btZezeDIR);
    l->addWidget(btPlayback);

    pnlMainMenu = namedPanel(pnlToolBox, "pnlMainMenu");
    auto* m = hbox(pnlMainMenu, 2);
    btNew = speedButton(pnlMainMenu, "btNew", QString());
    btOpen = speedButton(pnlMainMenu, "btOpen", QString());
    btSave = speedButton(pnlMainMenu, "btSave", QString());
    btOptions = speedButton(pnlMainMenu, "btOptions", QString());
    btHelp = speedButton(pnlMainMenu, "btHelp", QString());
    for (auto* b : {btNew, btOpen, btSave, btOptions, btHelp})
        m->addWidget(b);
    l->addWidget(pnlMainMenu);
    l->addStretch(1);

    mnuSaveShow = named<QMenu>(this, "mnuSaveShow");
    mnuSave = menuItem(mnuSaveShow, "mnuSave");
    mnuSaveShowAs = menuItem(mnuSaveShow, "mnuSaveShowAs");
    mnuOptions = named<QMenu>(this, "mnuOptions");
    mnuGeneralOptions = menuItem(mnuOptions, "mnuGeneralOptions");
    mnuLanguage = menuItem(mnuOptions, "mnuLanguage");
    mnuHelp = named<QMenu>(this, "mnuHelp");
    mnuShowHints = menuItem(mnuHelp, "mnuShowHints");
    mnuShowHints->setCheckable(true);
    mnuContents = menuItem(mnuHelp, "mnuContents");
    mnuContents->setVisible(false);
    mnuAbout = menuItem(mnuHelp, "mnuAbout");

    // A popup opens with its top left at the button's bottom left.
    auto popupAt = [](TSpeedButton* b, QMenu* menu) { menu->popup(b->mapToGlobal(QPoint(0, b->height()))); };
    connect(btNew, &QToolButton::clicked, this, [this] { Guarded(QStringLiteral("btNew"), [this] { btNewClick(); }); });
    connect(btOpen, &QToolButton::clicked, this, [this] { Guarded(QStringLiteral("btOpen"), [this] { btOpenClick(); }); });
    connect(btSave, &QToolButton::clicked, this, [=, this] { popupAt(btSave, mnuSaveShow); });
    connect(btOptions, &QToolButton::clicked, this, [=, this] { popupAt(btOptions, mnuOptions); });
    connect(btHelp, &QToolButton::clicked, this, [=, this] { popupAt(btHelp, mnuHelp); });
    connect(mnuSave, &QAction::triggered, this, [this] { Guarded(QStringLiteral("mnuSave"), [this] { mnuSaveClick(); }); });
    connect(mnuSaveShowAs, &QAction::triggered, this,
            [this] { Guarded(QStringLiteral("mnuSaveShowAs"), [this] { mnuSaveShowAsClick(); }); });
    connect(mnuLanguage, &QAction::triggered, this, [this] { Guarded(QStringLiteral("mnuLanguage"), [this] { PConfigLanguage(); }); });
    connect(mnuShowHints, &QAction::triggered, this, [this] { mnuShowHintsClick(); });
    connect(mnuGeneralOptions, &QAction::triggered, this,
            [this] { Guarded(QStringLiteral("mnuGeneralOptions"), [this] { mnuGeneralOptionsClick(); }); });
    connect(mnuAbout, &QAction::triggered, this, [this] { Guarded(QStringLiteral("mnuAbout"), [this] { mnuAboutClick(); }); });

    pnlInterfaces = namedPanel(pnlToolBox, "pnlInterfaces");
    auto* r = hbox(pnlInterfaces, 2);
    pnlInterfaceStatus = named<QLabel>(pnlInterfaces, "pnlInterfaceStatus");
    pnlInterfaceStatus->setText(QStringLiteral("i"));
    pnlInterfaceStatus->setAlignment(Qt::AlignCenter);
    pnlInterfaceStatus->setFixedWidth(20);
    pnlInterfaceStatus->setAutoFillBackground(true);
    btInterfaces = speedButton(pnlInterfaces, "btInterfaces", QString());
    btCopySA = speedButton(pnlInterfaces, "btCopySA", QString());
    btFixReset = speedButton(pnlInterfaces, "btFixReset", QStringLiteral("Reset"));
    connect(btInterfaces, &QToolButton::clicked, this,
            [this] { Guarded(QStringLiteral("btInterfaces"), [this] { btInterfacesClick(); }); });
    for (QWidget* w : std::initializer_list<QWidget*>{pnlInterfaceStatus, btInterfaces, btCopySA, btFixReset})
        r->addWidget(w);
    l->addWidget(pnlInterfaces);
}

void TfrmMain::buildWorkArea()
{
    // Centre: presets, the programs area or the playback faders, states, quick macros.
    pnlMain = namedPanel(splitterLeftRight, "pnlMain");
    auto* main = vbox(pnlMain);
    pnlPresets = namedPanel(pnlMain, "pnlPresets");
    pnlPresets->setFixedHeight(40);
    hbox(pnlPresets, 1);
    main->addWidget(pnlPresets);

    pnlZezeDIR = named<QSplitter>(pnlMain, "pnlZezeDIR");
    pnlZezeDIR->setOrientation(Qt::Vertical);
    pnlZezeDIR->setChildrenCollapsible(false);
    main->addWidget(pnlZezeDIR, 1);

    pnlFixtureArea = namedPanel(pnlZezeDIR, "pnlFixtureArea");
    auto* fixtures = hbox(pnlFixtureArea);
    pnlEditControl = namedPanel(pnlFixtureArea, "pnlEditControl");
    pnlEditControl->setFixedWidth(32);
    {
        auto* l = vbox(pnlEditControl);
        btShowConfig = speedButton(pnlEditControl, "btShowConfig", QStringLiteral("SHow"));
        l->addWidget(btShowConfig);
        l->addWidget(speedButton(pnlEditControl, "btZezeDIR1", QStringLiteral("TOggle")));
        l->addWidget(speedButton(pnlEditControl, "btZezeDIR2", QStringLiteral("G+")));
        l->addWidget(speedButton(pnlEditControl, "btZezeDIR3", QStringLiteral("G-")));
        l->addWidget(speedButton(pnlEditControl, "btZezeDIR4", QStringLiteral("PAN")));
        l->addWidget(speedButton(pnlEditControl, "btZezeDIR5", QStringLiteral("TILT")));
        btEditMode = speedButton(pnlEditControl, "btEditMode", QStringLiteral("LEDs"));
        l->addWidget(btEditMode);
        l->addStretch(1);
    }
    fixtures->addWidget(pnlEditControl);

    pnlDeviceList = namedPanel(pnlFixtureArea, "pnlDeviceList");
    {
        auto* l = hbox(pnlDeviceList);
        auto* split = named<QSplitter>(pnlDeviceList, "splitDevices");
        split->setChildrenCollapsible(false);
        auto* groups = named<QWidget>(split, "pnlGroups");
        auto* g = hbox(groups);
        lstGroups = named<QListWidget>(groups, "lstGroups");
        auto* lstGroupsDevices = named<QListWidget>(groups, "lstGroupsDevices");
        lstGroupsDevices->hide();
        g->addWidget(lstGroups);
        g->addWidget(lstGroupsDevices);
        split->addWidget(groups);
        DeviceList = named<QScrollArea>(split, "DeviceList");
        split->addWidget(DeviceList);
        lstDevices = named<QListWidget>(split, "lstDevices");
        split->addWidget(lstDevices);
        split->setStretchFactor(0, 0);
        split->setStretchFactor(1, 1);
        split->setStretchFactor(2, 0);
        split->setSizes({96, 400, 94});
        l->addWidget(split);
    }
    fixtures->addWidget(pnlDeviceList, 1);

    pnlLedFrames = namedPanel(pnlFixtureArea, "pnlLedFrames");
    {
        auto* l = hbox(pnlLedFrames);
        ckLedFrames = named<QListWidget>(pnlLedFrames, "ckLedFrames");
        scLedEdit = named<QScrollArea>(pnlLedFrames, "scLedEdit");
        auto* tools = named<QWidget>(pnlLedFrames, "pnlLedTools");
        auto* t = vbox(tools);
        for (const char* n : {"btLedMousePointer", "btLedPencil", "btLedLine", "btLedFill", "btLedRectangle",
                              "btLedCircle", "btLedMoveCreateScene", "btLedGetImage"}) {
            auto* b = speedButton(tools, n, QString());
            b->setCheckable(QByteArray(n) != "btLedGetImage");
            t->addWidget(b);
        }
        t->addStretch(1);
        l->addWidget(ckLedFrames);
        l->addWidget(tools);
        l->addWidget(scLedEdit, 1);
    }
    pnlLedFrames->hide();
    fixtures->addWidget(pnlLedFrames, 1);
    pnlZezeDIR->addWidget(pnlFixtureArea);

    pnlPrograms = namedPanel(pnlZezeDIR, "pnlPrograms");
    {
        auto* l = hbox(pnlPrograms, 2);
        auto* split = named<QSplitter>(pnlPrograms, "splitPrograms");
        split->setChildrenCollapsible(false);
        lstPrograms = named<QListWidget>(split, "lstPrograms");
        split->addWidget(lstPrograms);
        auto* grid = named<QWidget>(split, "pnlProgramGrid");
        auto* gl = hbox(grid, 2);
        auto* progButtons = named<QWidget>(grid, "pnlProgramButtons");
        auto* pb = vbox(progButtons);
        for (const char* n : {"btProgramAdd", "btProgramRemove", "btProgramRename", "btProgramSequence",
                              "btAddProgramToScene", "btRemoveProgramFromScene", "btFilterAll",
                              "btFilterGreaterThan0", "btFilterClear", "btFilterEdit"})
            pb->addWidget(speedButton(progButtons, n, QString::fromLatin1(n + 2).toLower()));
        pb->addStretch(1);
        gl->addWidget(progButtons);
        programscene = named<QTableWidget>(grid, "programscene");
        gl->addWidget(programscene, 1);
        auto* column = named<QWidget>(grid, "pnlProgramControl");
        auto* cl = vbox(column);
        cl->addWidget(speedButton(column, "btPlay", QStringLiteral("<-")));
        cl->addWidget(speedButton(column, "btPlayContinuous", QStringLiteral("<>")));
        for (const char* n : {"btSceneAdd", "btSceneSet", "btSceneRemove", "btSceneTransition", "btMoveLeft",
                              "btMoveRight", "btSceneLib"})
            cl->addWidget(speedButton(column, n, QString::fromLatin1(n + 2).toLower()));
        auto* faders = named<QWidget>(column, "pnlProgramFaders");
        auto* fl = hbox(faders);
        auto* tf = named<QWidget>(faders, "pnlTimeFactor");
        auto* tfl = vbox(tf);
        tfl->addWidget(speedButton(tf, "btFadeTimeFactor", QStringLiteral("TF")));
        fadeTimeFactor = trackBar(tf, "fadeTimeFactor", 0, 1000, 100);
        tfl->addWidget(fadeTimeFactor, 1);
        auto* st = named<QWidget>(faders, "pnlSceneTime");
        auto* stl = vbox(st);
        stl->addWidget(speedButton(st, "btFadeSceneTime", QStringLiteral("ST")));
        fadeSceneTime = trackBar(st, "fadeSceneTime", 1, 6000, 100);
        stl->addWidget(fadeSceneTime, 1);
        fl->addWidget(tf);
        fl->addWidget(st);
        cl->addWidget(faders, 1);
        gl->addWidget(column);
        split->addWidget(grid);
        split->setStretchFactor(0, 0);
        split->setStretchFactor(1, 1);
        split->setSizes({120, 500});
        l->addWidget(split);
    }
    pnlZezeDIR->addWidget(pnlPrograms);
    pnlZezeDIR->setStretchFactor(0, 1);
    pnlZezeDIR->setStretchFactor(1, 0);

    pnlPlaybackArea = namedPanel(pnlMain, "pnlPlaybackArea");
    {
        auto* l = hbox(pnlPlaybackArea);
        pnlPlayback = namedPanel(pnlPlaybackArea, "pnlPlayback");
        new QGridLayout(pnlPlayback);
        l->addWidget(pnlPlayback, 1);
        pnlPlaybackControl = namedPanel(pnlPlaybackArea, "pnlPlaybackControl");
        pnlPlaybackControl->setFixedWidth(42);
        auto* c = vbox(pnlPlaybackControl);
        c->addWidget(speedButton(pnlPlaybackControl, "btTimeFactorZero", QStringLiteral("Zero")));
        c->addWidget(speedButton(pnlPlaybackControl, "btFadeTimeFactorPlayback", QStringLiteral("TFact")));
        fadeTimeFactorPlayback = trackBar(pnlPlaybackControl, "fadeTimeFactorPlayback", 0, 1000, 100);
        fadeTimeFactorPlayback->setTickInterval(50);
        c->addWidget(fadeTimeFactorPlayback, 1);
        c->addWidget(named<QLabel>(pnlPlaybackControl, "lbTimeFactorPlayback"));
        auto* trigger = speedButton(pnlPlaybackControl, "btTrigger", QStringLiteral("<-"));
        QFont bold = trigger->font();
        bold.setBold(true);
        trigger->setFont(bold);
        c->addWidget(trigger);
        l->addWidget(pnlPlaybackControl);
    }
    main->addWidget(pnlPlaybackArea, 1);

    pnlStates = namedPanel(pnlMain, "pnlStates");
    pnlStates->setFixedHeight(64);
    hbox(pnlStates, 1);
    main->addWidget(pnlStates);
    pnlQuickMacros = namedPanel(pnlMain, "pnlQuickMacros");
    pnlQuickMacros->setFixedHeight(41);
    hbox(pnlQuickMacros, 1);
    main->addWidget(pnlQuickMacros);
    splitterLeftRight->addWidget(pnlMain);

    // Right column: the functions panel over the pad.
    pnlRight = namedPanel(splitterLeftRight, "pnlRight");
    auto* right = vbox(pnlRight);
    splitParametersPad = named<QSplitter>(pnlRight, "splitParametersPad");
    splitParametersPad->setOrientation(Qt::Vertical);
    splitParametersPad->setChildrenCollapsible(false);
    right->addWidget(splitParametersPad);
    pnlParameters = namedPanel(splitParametersPad, "pnlParameters");
    {
        auto* l = vbox(pnlParameters);
        auto* buttons = namedPanel(pnlParameters, "pnlButtonsParameter");
        buttons->setFixedHeight(32);
        auto* b = hbox(buttons);
        auto* btFunction = speedButton(buttons, "btFunction", QString());
        auto* btDescription = speedButton(buttons, "btDescription", QString());
        btFunction->setCheckable(true);
        btDescription->setCheckable(true);
        btFunction->setChecked(true);
        b->addWidget(btFunction);
        b->addWidget(btDescription);
        l->addWidget(buttons);
        auto* functions = namedPanel(pnlParameters, "pnlFunctions");
        auto* f = hbox(functions);
        auto* pnlF = namedPanel(functions, "pnlF");
        auto* fl = vbox(pnlF);
        for (const char* n : {"lbDimmer", "lbIris", "lbFocus", "lbZoom", "lbFrost", "lbStrobe", "lbSpeed",
                              "lbGoboRot", "lbPrismaRot", "lbSpeedGoboChange", "lbCMY", "lbColorI", "lbColorII",
                              "lbGoboI", "lbGoboII", "lbPrisma", "lbSpecial"}) {
            auto* lb = named<QLabel>(pnlF, n);
            lb->hide();
            fl->addWidget(lb);
        }
        fl->addStretch(1);
        f->addWidget(pnlF, 1);
        auto* vFunctions = named<QScrollBar>(functions, "vFunctions");
        vFunctions->setFixedWidth(16);
        f->addWidget(vFunctions);
        l->addWidget(functions, 1);
        auto* descriptions = namedPanel(pnlParameters, "pnlDescriptions");
        auto* d = hbox(descriptions);
        d->addWidget(namedPanel(descriptions, "pnlD"), 1);
        d->addWidget(named<QScrollBar>(descriptions, "vDescriptions"));
        descriptions->hide();
        l->addWidget(descriptions, 1);
    }
    splitParametersPad->addWidget(pnlParameters);
    pnlPad = namedPanel(splitParametersPad, "pnlPad");
    {
        auto* l = hbox(pnlPad);
        auto* center = namedPanel(pnlPad, "pnlPadCenter");
        auto* c = vbox(center);
        c->addWidget(named<QLabel>(center, "lbPad"));
        auto* padArea = named<QFrame>(center, "Pad");
        padArea->setFrameShape(QFrame::Box);
        c->addWidget(padArea, 1);
        auto* bottom = namedPanel(center, "pnlPadBottom");
        bottom->setFixedHeight(96);
        auto* g = new QGridLayout(bottom);
        g->setContentsMargins(0, 0, 0, 0);
        int col = 0;
        for (const char* n : {"btPadExecuteTrajectory", "btAddPad", "btPlayPad", "btnPriorPad", "btnNextPad",
                              "btnMenuPad"})
            g->addWidget(speedButton(bottom, n, QString::fromLatin1(n + 2).left(3).toUpper()), 0, col++);
        fadePadBuffer = named<QSlider>(bottom, "fadePadBuffer");
        fadePadprecision = named<QSlider>(bottom, "fadePadprecision");
        fadePadInterval = named<QSlider>(bottom, "fadePadInterval");
        g->addWidget(speedButton(bottom, "btFadePadBuffer", QStringLiteral("PB")), 1, 0);
        g->addWidget(fadePadBuffer, 1, 1, 1, 2);
        g->addWidget(speedButton(bottom, "btFadePadprecision", QStringLiteral("PP")), 1, 3);
        g->addWidget(fadePadprecision, 1, 4, 1, 2);
        g->addWidget(speedButton(bottom, "btFadePadInterval", QStringLiteral("PI")), 2, 0);
        g->addWidget(fadePadInterval, 2, 1, 1, 5);
        for (QSlider* s : {fadePadBuffer, fadePadprecision, fadePadInterval})
            s->setOrientation(Qt::Horizontal);
        fadePadInterval->setRange(1, 100);
        fadePadInterval->setValue(10);
        c->addWidget(bottom);
        l->addWidget(center, 1);
    }
    splitParametersPad->addWidget(pnlPad);
    splitParametersPad->setStretchFactor(0, 1);
    splitParametersPad->setStretchFactor(1, 0);
    splitterLeftRight->addWidget(pnlRight);
    splitterLeftRight->setStretchFactor(0, 1);
    splitterLeftRight->setStretchFactor(1, 0);
}

void TfrmMain::buildBottom()
{
    pnlBottom = namedPanel(splitBottom, "pnlBottom");
    auto* bottom = hbox(pnlBottom);
    pnlSignal = namedPanel(pnlBottom, "pnlSignal");
    bottom->addWidget(pnlSignal);
    auto* s = hbox(pnlSignal, 2);

    auto* pnlButtons = namedPanel(pnlSignal, "pnlButtons");
    pnlButtons->setFixedWidth(32);
    auto* b = vbox(pnlButtons);
    btOutput = speedButton(pnlButtons, "btOutput", QString());
    btInput = speedButton(pnlButtons, "btInput", QString());
    btTables = speedButton(pnlButtons, "btTables", QString());
    for (auto* bt : {btOutput, btInput, btTables}) {
        bt->setCheckable(true);
        b->addWidget(bt, 1);
    }
    s->addWidget(pnlButtons);

    pnlOutput = namedPanel(pnlSignal, "pnlOutput");
    {
        auto* o = hbox(pnlOutput, 2);
        auto* u0 = namedPanel(pnlOutput, "u0");
        auto* u = hbox(u0, 2);
        auto* pl0 = namedPanel(u0, "pl0");
        pl0->setFixedWidth(159);
        auto* g = new QGridLayout(pl0);
        g->setContentsMargins(0, 0, 0, 0);
        g->addWidget(speedButton(pl0, "bt0m", QStringLiteral("Man")), 0, 0);
        g->addWidget(speedButton(pl0, "bt0s", QStringLiteral("Sce")), 1, 0);
        g->addWidget(speedButton(pl0, "bt0sm", QStringLiteral("S>M")), 2, 0);
        g->addWidget(speedButton(pl0, "bt0r", QStringLiteral("Reset")), 3, 0);
        struct {
            const char* button;
            const char* caption;
            const char* fader;
            const char* label;
            int max;
            int pos;
            QSlider** slot;
        } faders[] = {
            {"btFadeDelay", "DE", "fadeDelay", "lbDelay", 50, 0, &fadeDelay},
            {"btFadeDelayPT", "DPT", "fadeDelayPT", "lbDelayPT", 50, 0, &fadeDelayPT},
            {"btFadeDimmer", "DIM", "fadeDimmer", "lbDimmer0", 100, 100, &fadeDimmer},
            {"btFadeDimmerD", "DD", "fadeDimmerD", "lbDimmerD", 100, 100, &fadeDimmerD},
        };
        int col = 1;
        for (auto& f : faders) {
            g->addWidget(speedButton(pl0, f.button, QString::fromLatin1(f.caption)), 0, col);
            *f.slot = trackBar(pl0, f.fader, 0, f.max, f.pos);
            g->addWidget(*f.slot, 1, col, 2, 1);
            g->addWidget(named<QLabel>(pl0, f.label), 3, col);
            ++col;
        }
        u->addWidget(pl0);
        auto* monitor = namedPanel(u0, "pnlMonitor");
        auto* m = vbox(monitor);
        plm0 = namedPanel(monitor, "plm0");
        auto* p = vbox(plm0);
        auto* output = named<QFrame>(plm0, "Output");
        output->setFrameShape(QFrame::Box);
        p->addWidget(output);
        m->addWidget(plm0, 1);
        sc0 = named<QScrollBar>(monitor, "sc0");
        sc0->setOrientation(Qt::Horizontal);
        m->addWidget(sc0);
        u->addWidget(monitor, 1);
        o->addWidget(u0);
    }
    s->addWidget(pnlOutput, 1);

    pnlInput = namedPanel(pnlSignal, "pnlInput");
    {
        auto* i = vbox(pnlInput);
        auto* top = hbox(new QWidget(pnlInput));
        auto* data = named<QFrame>(pnlInput, "pnlInputData");
        data->setFrameShape(QFrame::Box);
        top->addWidget(data, 1);
        top->addWidget(speedButton(pnlInput, "btRecordDMX", QStringLiteral("REC")));
        i->addWidget(top->parentWidget(), 1);
        scInput = named<QScrollBar>(pnlInput, "scInput");
        scInput->setOrientation(Qt::Horizontal);
        scInput->setRange(0, 511);
        i->addWidget(scInput);
    }
    pnlInput->hide();
    s->addWidget(pnlInput, 1);

    pnlTables = namedPanel(pnlSignal, "pnlTables");
    {
        auto* g = new QGridLayout(pnlTables);
        g->setContentsMargins(0, 0, 0, 0);
        const char* rows[][3] = {{"lbMIDI", "cbMIDI", "btnMIDI"},
                                 {"lbDMXIn", "cbDMXIn", "btnDMXIn"},
                                 {"lbPatch", "cbPatch", "btnPatch"},
                                 {"lbMinMax", "cbMinMax", "btnMinMax"}};
        int row = 0;
        for (auto& r : rows) {
            auto* lb = named<QLabel>(pnlTables, r[0]);
            auto* cb = named<QComboBox>(pnlTables, r[1]);
            auto* bt = speedButton(pnlTables, r[2], QString());
            g->addWidget(lb, row, 0);
            g->addWidget(cb, row, 1);
            g->addWidget(bt, row, 2);
            if (row == 0) { // MIDI is not offered
                lb->hide();
                cb->hide();
                bt->hide();
            }
            ++row;
        }
        g->setRowStretch(row, 1);
    }
    pnlTables->hide();
    s->addWidget(pnlTables, 1);

    auto page = [this](QWidget* shown) {
        for (QWidget* p : {pnlOutput, pnlInput, pnlTables})
            p->setVisible(p == shown);
        btOutput->setChecked(shown == pnlOutput);
        btInput->setChecked(shown == pnlInput);
        btTables->setChecked(shown == pnlTables);
    };
    connect(btOutput, &QToolButton::clicked, this, [=, this] { page(pnlOutput); });
    connect(btInput, &QToolButton::clicked, this, [=, this] { page(pnlInput); });
    connect(btTables, &QToolButton::clicked, this, [=, this] { page(pnlTables); });
}

void TfrmMain::buildPopupMenus()
{
    auto* popup = named<QMenu>(this, "popup");
    for (const char* n : {"mnuInvPan", "mnuInvTilt", "mnuAddToGroup", "mnuRemoveGroup", "mnuArrangeDevices",
                          "mnuLocateDeviceInOutWindow"})
        menuItem(popup, n);
    named<QMenu>(this, "popUpGroups");
    auto* state = named<QMenu>(this, "popUpState");
    for (const char* n : {"mnuSaveState", "mnuClearState", "mnuMIDIState", "mnuRemoveMIDIState", "mnuChannelOverride"})
        menuItem(state, n);
    auto* stage = named<QMenu>(this, "mnuStage");
    for (int i = 0; i < 40; ++i)
        menuItem(stage, QByteArray("mnuStage" + QByteArray::number(i)).constData());
    auto* pad = named<QMenu>(this, "popupPad");
    for (const char* n : {"mnuLoadPoints", "mnuSavePoints", "mnuDeletePad", "mnuClearPad", "mnuGenerateProgram"})
        menuItem(pad, n);
    QMenu* grid = subMenu(pad, "mnuGrid");
    for (const char* n : {"mnuGridEnabled", "mnuGridMin", "mnuGridMid", "mnuGridMax"})
        menuItem(grid, n);
    QMenu* joystick = subMenu(pad, "mnuJoystick");
    joystick->menuAction()->setVisible(false);
    for (const char* n : {"mnuJoystickSensHi", "mnuJoystickSensMid", "mnuJoystickSensLow", "mnuJoystickConfigure"})
        menuItem(joystick, n);
    auto* program = named<QMenu>(this, "popupprogram");
    for (const char* n : {"mnuAddProgram", "mnuRenameProgram", "mnuDeleteProgram", "mnuCopyProgram",
                          "mnuPasteProgram", "mnuProgramsSequence", "mnuProgramFilterAll",
                          "mnuProgramFilterGreaterThan0", "mnuProgramFilterClear", "mnuProgramFilterEdit"})
        menuItem(program, n);
    auto* scene = named<QMenu>(this, "popupscene");
    for (const char* n : {"mnuAddProgram1", "mnuMarkStartScene", "mnuMarkStopScene", "mnuMarkLoopScene",
                          "mnuSceneAdd", "mnuSceneSet", "mnuSceneRemove", "mnuSceneName", "mnuShowSceneNames",
                          "mnuSceneAddTransition", "mnuSceneTransition", "mnuAddProgramToScene1",
                          "mnuRemoveProgramFromScene", "mnuMoveSceneRight", "mnuMoveSceneLeft",
                          "mnuSceneFilterAll", "mnuSceneFilterGreaterThan0", "mnuSceneFilterClear",
                          "mnuSceneFilterEdit"})
        menuItem(scene, n);
    auto* filter = named<QMenu>(this, "popupFilter");
    for (const char* n : {"mnuFilterAll", "mnuFilterGreaterThan0", "mnuFilterClear", "mnuFilterEdit"})
        menuItem(filter, n);
    named<QMenu>(this, "mnuFixReset");
}

void TfrmMain::buildControlArrays()
{
    static const char* const stateKeys[16] = {"A", "S", "D", "F", "G", "H", "J", "K",
                                              "L", "Z", "X", "C", "V", "B", "N", "M"};
    auto* states = static_cast<QHBoxLayout*>(pnlStates->layout());
    auto* playback = static_cast<QGridLayout*>(pnlPlayback->layout());
    for (int i = 0; i <= 16; ++i) {
        const auto at = static_cast<std::size_t>(i);
        QFrame* b = rowButton(pnlStates, i);
        auto* bl = static_cast<QVBoxLayout*>(b->layout());
        WStateButton[at] = b;
        WStateLabel[at] = rowLabel(b, true, i < 16 ? QString::fromLatin1(stateKeys[i]) : QStringLiteral("P"));
        WStateLabelName[at] = rowLabel(b, false, i == 16 ? QStringLiteral("INPUT") : QString());
        bl->addWidget(WStateLabel[at]);
        bl->addWidget(WStateLabelName[at]);
        auto* fader = new QSlider(Qt::Vertical, pnlPlayback);
        fader->setRange(0, 255);
        fader->setValue(0);
        fader->setTickInterval(26);
        fader->setTickPosition(QSlider::TicksBothSides);
        fader->setProperty("Tag", i);
        WPlaybackFader[at] = fader;
        auto* label = new QLabel(pnlPlayback);
        label->setAlignment(Qt::AlignCenter);
        QFont f = label->font();
        f.setPointSize(14);
        label->setFont(f);
        label->setFixedHeight(30);
        WPlaybackStateLabel[at] = label;
        playback->addWidget(label, 0, i);
        playback->addWidget(fader, 1, i);
        if (i < 16) {
            WStateLabelNameNew[at] = rowLabel(b, false);
            QPalette red = WStateLabelNameNew[at]->palette();
            red.setColor(QPalette::WindowText, Qt::red);
            WStateLabelNameNew[at]->setPalette(red);
            bl->addWidget(WStateLabelNameNew[at]);
            // Each is a toggle of its own, not one of a group.
            WPlaybackTriggerButton[at] = new TSpeedButton(pnlPlayback);
            WPlaybackTriggerButton[at]->setText(QStringLiteral("T"));
            WPlaybackTriggerButton[at]->setCheckable(true);
            WPlaybackLockButton[at] = new TSpeedButton(pnlPlayback);
            WPlaybackLockButton[at]->setText(QStringLiteral("L"));
            WPlaybackLockButton[at]->setCheckable(true);
            for (auto* t : {WPlaybackTriggerButton[at], WPlaybackLockButton[at]})
                t->setProperty("Tag", 1);
            playback->addWidget(WPlaybackTriggerButton[at], 2, i);
            playback->addWidget(WPlaybackLockButton[at], 3, i);
        }
        WPlaybackBlackout[at] = new TSpeedButton(pnlPlayback);
        WPlaybackBlackout[at]->setText(QStringLiteral("B"));
        WPlaybackBlackout[at]->setCheckable(true);
        WPlaybackBlackout[at]->setProperty("Tag", 1);
        playback->addWidget(WPlaybackBlackout[at], 4, i);
        bl->addStretch(1);
        states->addWidget(b, 1);
    }
    playback->setRowStretch(1, 1);
    WStateButton[16]->hide(); // the INPUT column belongs to playback mode

    static const char* const presetKeys[9] = {"Q", "W", "E", "R", "T", "Y", "U", "I", "O"};
    auto* presets = static_cast<QHBoxLayout*>(pnlPresets->layout());
    for (int i = 0; i < 9; ++i) {
        const auto at = static_cast<std::size_t>(i);
        WPresetButton[at] = rowButton(pnlPresets, i);
        WPresetLabel[at] = rowLabel(WPresetButton[at], true, QString::fromLatin1(presetKeys[i]));
        WPresetLabelName[at] = rowLabel(WPresetButton[at], false);
        WPresetButton[at]->layout()->addWidget(WPresetLabel[at]);
        WPresetButton[at]->layout()->addWidget(WPresetLabelName[at]);
        presets->addWidget(WPresetButton[at], 1);
    }
    auto* macros = static_cast<QHBoxLayout*>(pnlQuickMacros->layout());
    for (int i = 0; i < 12; ++i) {
        const auto at = static_cast<std::size_t>(i);
        WQuickMacro[at] = nullptr;
        WQuickMacroButton[at] = rowButton(pnlQuickMacros, i);
        WQuickMacroLabel[at] = rowLabel(WQuickMacroButton[at], true, QStringLiteral("F") + QString::number(i + 1));
        WQuickMacroLabelName[at] = rowLabel(WQuickMacroButton[at], false);
        WQuickMacroButton[at]->layout()->addWidget(WQuickMacroLabel[at]);
        WQuickMacroButton[at]->layout()->addWidget(WQuickMacroLabelName[at]);
        macros->addWidget(WQuickMacroButton[at], 1);
    }
}

void TfrmMain::readOptions()
{
    WPTcpUdpServerActive = Settings.Bool("tcpudpserveractive", false);
    WPJoystickSensibility = Settings.Int("joysticksensibility", 0);
    WPShowDMXAsPercent = Settings.Bool("showpercent", false);
    PadGridSize = Settings.Int("gridsize", 8);
    PadDrawGrid = Settings.Bool("drawgrid", false);
    pnlStages->setVisible(Settings.Bool("stagepanel", false));
    DeviceListLocked = Settings.Bool("lockdevices", false);
    LockSplitters(Settings.Bool("locksplit", false));
    WPRecordDMXCount = Settings.Int("recorddmxcount", 512);
    WPRecordDMXStartChannel = Settings.Int("recorddmxstartchannel", 1);
}

void TfrmMain::applyGeometry()
{
    // 20. The default place, then what the settings hold.
    setGeometry(50, 50, 750, 500);
    RefreshCaption();
    SetFormPosition(this, Settings.Root());
    // 21. Panel sizes from the window's size.
    const int W = width();
    const int H = height();
    const int right = PanelSize(Settings.Int("pnlRight", 0), W, 2);
    const int pad = PanelSize(Settings.Int("pnlPad", 0), H, 3);
    const int signal = PanelSize(Settings.Int("pnlSignal", 0), H, 3);
    const int programs = PanelSize(Settings.Int("pnlPrograms", 0), H, 3);
    // The splitters take their final sizes once laid out; stretch 0 keeps each
    // stored panel at its size while the rest takes what remains.
    splitterLeftRight->setSizes({qMax(1, W - right), right});
    splitParametersPad->setSizes({qMax(1, H - pad), pad});
    splitBottom->setSizes({qMax(1, H - signal), signal});
    pnlZezeDIR->setSizes({qMax(1, H - programs), programs});
    // The lists keep their built widths unless the settings hold one.
    auto stored = [this](const char* attr, int builtWidth) {
        const int w = Settings.Int(attr, 0);
        return w != 0 ? w : builtWidth;
    };
    auto* splitDevices = findChild<QSplitter*>(QStringLiteral("splitDevices"));
    const int groups = stored("lstGroups", 96);
    const int devices = stored("lstDevices", 94);
    splitDevices->setSizes({groups, qMax(1, W - groups - devices), devices});
    auto* splitPrograms = findChild<QSplitter*>(QStringLiteral("splitPrograms"));
    const int programsList = stored("lstPrograms", 120);
    splitPrograms->setSizes({programsList, qMax(1, W - programsList)});
    ckLedFrames->setFixedWidth(groups);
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
    enum TKind { Caption, Hint, Unbroken };
    struct TText {
        const char* Name;
        TKind Kind;
        const QString* Text;
    };
    static const TText texts[] = {
        {"btZezeDIR", Caption, &LBtZezeDIR},
        {"btZezeDIR", Hint, &LHintBtZezeDIR},
        {"btPlayback", Caption, &LBtPlayback},
        {"btPlayback", Hint, &LHintBtPlayback},
        {"btNew", Caption, &LMnuNewShow},
        {"btNew", Hint, &LHintMenuNewShow},
        {"btOpen", Caption, &LMnuOpenShowFile},
        {"btOpen", Hint, &LHintMenuOpenShow},
        {"btSave", Caption, &LBtSave},
        {"btSave", Hint, &LHintMenuSaveShow},
        {"btOptions", Caption, &LBtOptions},
        {"btOptions", Hint, &LHintBtOptions},
        {"btHelp", Caption, &LMnuHelp},
        {"btHelp", Hint, &LMnuHelp},
        {"btCopySA", Caption, &LMnuCopyPrograms},
        {"btCopySA", Hint, &LHintMnuCopyPrograms},
        {"btInterfaces", Caption, &LMnuHardwareSetup},
        {"btInterfaces", Hint, &LHintMenuWindowHardwareSetup},
        {"mnuSave", Caption, &LMnuSave},
        {"mnuSaveShowAs", Caption, &LMnuSaveShowAs},
        {"mnuShowHints", Caption, &LMnuShowHints},
        {"mnuContents", Caption, &LMnuContents},
        {"mnuAbout", Caption, &LMnuAbout},
        {"mnuGeneralOptions", Caption, &LMnuOptions},
        {"mnuLanguage", Caption, &LMnuLanguage},
        {"mnuInvPan", Caption, &LMnuInvPan},
        {"mnuInvTilt", Caption, &LMnuInvTilt},
        {"mnuAddToGroup", Caption, &LMnuAddToGroup},
        {"mnuRemoveGroup", Caption, &LMnuRemoveGroup},
        {"mnuArrangeDevices", Caption, &LMnuArrangeDevices},
        {"btShowConfig", Hint, &LMnuShowSetup},
        {"mnuSaveState", Caption, &LSaveState},
        {"mnuClearState", Caption, &LClearState},
        {"mnuMIDIState", Caption, &LMIDIStateUsed},
        {"mnuRemoveMIDIState", Caption, &LRemoveMIDI},
        {"mnuLoadPoints", Caption, &LMnuLoadPoints},
        {"mnuSavePoints", Caption, &LMnuSavePoints},
        {"btPadExecuteTrajectory", Unbroken, &LMnuTrajectory},
        {"btAddPad", Unbroken, &LMnuAddPad},
        {"btPlayPad", Hint, &LHintPadExecutePad},
        {"mnuDeletePad", Caption, &LMnuDeletePad},
        {"mnuClearPad", Caption, &LMnuClearPad},
        {"mnuGenerateProgram", Caption, &LMnuGenerateProgramFromPoints},
        {"lbPad", Hint, &LHintChannelOriginState},
        {"btnPriorPad", Hint, &LHintPadPreviousGroupPoint},
        {"btnNextPad", Hint, &LHintPadNextGoupPoint},
        {"btnMenuPad", Hint, &LHintPadMenuO},
        {"fadePadBuffer", Hint, &LHintPadBuffer},
        {"fadePadprecision", Hint, &LHintPadPrecision},
        {"fadePadInterval", Hint, &LHintPadSpeed},
        {"btFadePadBuffer", Hint, &LHintPadBuffer},
        {"btFadePadprecision", Hint, &LHintPadPrecision},
        {"btFadePadInterval", Hint, &LHintPadSpeed},
        {"Pad", Hint, &LHintPad},
        {"mnuGrid", Caption, &LDrawGrid},
        {"mnuGridMin", Caption, &LDrawGrid4X},
        {"mnuGridMid", Caption, &LDrawGrid8X},
        {"mnuGridMax", Caption, &LDrawGrid16X},
        {"mnuJoystick", Caption, &LJoystick},
        {"mnuJoystickSensHi", Caption, &LJoystickSensHigh},
        {"mnuJoystickSensMid", Caption, &LJoystickSensMid},
        {"mnuJoystickSensLow", Caption, &LJoystickSensLow},
        {"mnuJoystickConfigure", Caption, &LJoystickConfigure},
        {"mnuGridEnabled", Caption, &LDrawGridEnabled},
        {"btOutput", Caption, &LOutput},
        {"btOutput", Hint, &LHintSignalOutput},
        {"btInput", Caption, &LInput},
        {"btInput", Hint, &LHintSignalInput},
        {"btTables", Caption, &LTables},
        {"btTables", Hint, &LHintSignalTables},
        {"bt0m", Hint, &LHintSignalAllManual},
        {"bt0s", Hint, &LHintSignalAllScene},
        {"bt0sm", Hint, &LHintSignalCopySceneToManual},
        {"bt0r", Hint, &LHintSignalReset},
        {"fadeDelay", Hint, &LHintSignalDelay},
        {"fadeDelayPT", Hint, &LHintSignalDelayChannelPT},
        {"fadeDimmer", Hint, &LHintSignalDimming},
        {"fadeDimmerD", Hint, &LHintSignalDimmingChannelD},
        {"btFadeDelay", Hint, &LHintSignalDelay},
        {"btFadeDelayPT", Hint, &LHintSignalDelayChannelPT},
        {"btFadeDimmer", Hint, &LHintSignalDimming},
        {"btFadeDimmerD", Hint, &LHintSignalDimmingChannelD},
        {"Output", Hint, &LHintSignalChannels},
        {"cbPatch", Hint, &LHintSignalTablePatch},
        {"cbMinMax", Hint, &LHintSignalTableMinMax},
        {"cbDMXIn", Hint, &LHintSignalTableDMXIn},
        {"cbMIDI", Hint, &LHintSignalTableMIDI},
        {"lbMIDI", Caption, &LMIDI},
        {"lbMinMax", Caption, &LMinMax},
        {"lbDMXIn", Caption, &LDMXIn},
        {"lbPatch", Caption, &LPatch},
        {"btnMIDI", Caption, &LEditButton},
        {"btnDMXIn", Caption, &LEditButton},
        {"btnPatch", Caption, &LEditButton},
        {"btnMinMax", Caption, &LEditButton},
        {"lbDimmer", Hint, &LHintChannelOriginState},
        {"lbIris", Hint, &LHintChannelOriginState},
        {"lbFocus", Hint, &LHintChannelOriginState},
        {"lbZoom", Hint, &LHintChannelOriginState},
        {"lbFrost", Hint, &LHintChannelOriginState},
        {"lbStrobe", Hint, &LHintChannelOriginState},
        {"lbSpeed", Hint, &LHintChannelOriginState},
        {"lbGoboRot", Hint, &LHintChannelOriginState},
        {"lbPrismaRot", Hint, &LHintChannelOriginState},
        {"lbSpeedGoboChange", Hint, &LHintChannelOriginState},
        {"lbCMY", Hint, &LHintChannelOriginState},
        {"lbColorI", Hint, &LHintChannelOriginState},
        {"lbColorII", Hint, &LHintChannelOriginState},
        {"lbGoboI", Hint, &LHintChannelOriginState},
        {"lbGoboII", Hint, &LHintChannelOriginState},
        {"lbPrisma", Hint, &LHintChannelOriginState},
        {"lbSpecial", Hint, &LHintChannelOriginState},
        {"btFunction", Caption, &LParameterFunction},
        {"btFunction", Hint, &LHintParameterFunction},
        {"btDescription", Caption, &LParameterDescription},
        {"btDescription", Hint, &LHintParameterDescription},
        {"btProgramAdd", Hint, &LMnuAddProgram},
        {"btProgramRemove", Hint, &LMnuDeleteProgram},
        {"btProgramRename", Hint, &LMnuRenameProgram},
        {"btProgramSequence", Hint, &LMnuProgramsSequence},
        {"mnuAddProgram", Caption, &LMnuAddProgram},
        {"mnuAddProgram1", Caption, &LMnuAddProgram},
        {"mnuRenameProgram", Caption, &LMnuRenameProgram},
        {"mnuDeleteProgram", Caption, &LMnuDeleteProgram},
        {"mnuCopyProgram", Caption, &LCopy},
        {"mnuPasteProgram", Caption, &LPaste},
        {"mnuMarkStartScene", Caption, &LMarkStartScene},
        {"mnuMarkStopScene", Caption, &LMarkStopScene},
        {"mnuMarkLoopScene", Caption, &LMarkLoopScene},
        {"mnuSceneAdd", Caption, &LMnuAddScene},
        {"mnuSceneSet", Caption, &LMnuSetScene},
        {"mnuSceneRemove", Caption, &LMnuDeleteScene},
        {"mnuSceneName", Caption, &LMnuRenameScene},
        {"mnuShowSceneNames", Caption, &LOptionsShowSceneNames},
        {"mnuSceneAddTransition", Caption, &LMnuAddTransitionScene},
        {"mnuSceneTransition", Caption, &LMnuTransitionScene},
        {"btSceneAdd", Hint, &LMnuAddScene},
        {"btSceneSet", Hint, &LMnuSetScene},
        {"btSceneRemove", Hint, &LMnuDeleteScene},
        {"btSceneTransition", Hint, &LMnuTransitionScene},
        {"btAddProgramToScene", Hint, &LHintBtAddProgramToScene},
        {"btRemoveProgramFromScene", Hint, &LHintBtRemoveProgramFromScene},
        {"mnuAddProgramToScene1", Caption, &LHintBtAddProgramToScene},
        {"mnuRemoveProgramFromScene", Caption, &LHintBtRemoveProgramFromScene},
        {"mnuProgramsSequence", Caption, &LMnuProgramsSequence},
        {"btPlay", Hint, &LHintPlay},
        {"btPlayContinuous", Hint, &LHintPlayContinously},
        {"fadeTimeFactor", Hint, &LHintBtFadeTimeFactor},
        {"DeviceList", Hint, &LHintDeviceList},
        {"lstDevices", Hint, &LHintDeviceOrderList},
        {"lstGroups", Hint, &LHintDeviceGroups},
        {"btFadeSceneTime", Hint, &LHintBtFadeSceneTime},
        {"btFadeTimeFactor", Hint, &LHintBtFadeTimeFactor},
        {"fadeSceneTime", Hint, &LHintBtFadeSceneTime},
        {"lstPrograms", Hint, &LLstProgramsHint},
        {"btTimeFactorZero", Unbroken, &LBtTimeFactorZero},
        {"btFadeTimeFactorPlayback", Unbroken, &LBtFadeTimeFactorPlayback},
        {"btTrigger", Unbroken, &LBtTrigger},
        {"btLedMousePointer", Unbroken, &LBtLEDMousePointer},
        {"btLedPencil", Unbroken, &LBtLEDPencil},
        {"btLedLine", Unbroken, &LBtLEDLine},
        {"btLedFill", Unbroken, &LBtLEDFill},
        {"btLedRectangle", Unbroken, &LBtLEDRectangle},
        {"btLedCircle", Unbroken, &LBtLEDCircle},
        {"btLedMoveCreateScene", Unbroken, &LBtLEDMoveCreateScene},
        {"btLedGetImage", Unbroken, &LBtLEDGetImage},
        {"btSceneLib", Unbroken, &LBtSceneLib},
        {"btRecordDMX", Unbroken, &LBtRecordDMX},
        {"btMoveRight", Unbroken, &LBtMoveRight},
        {"btMoveLeft", Unbroken, &LBtMoveLeft},
        {"mnuMoveSceneRight", Caption, &LBtMoveRight},
        {"mnuMoveSceneLeft", Caption, &LBtMoveLeft},
        {"mnuLocateDeviceInOutWindow", Caption, &LMnuLocateDeviceInOutWindow},
        {"mnuChannelOverride", Caption, &LMnuStateChannelOverride},
    };
    auto apply = [this](const QString& name, TKind kind, const QString& text) {
        QObject* o = findChild<QObject*>(name);
        if (!o) {
            // A sub-menu is reached through its own action.
            if (auto* m = findChild<QMenu*>(name))
                o = m->menuAction();
        }
        if (auto* menu = qobject_cast<QMenu*>(o))
            o = menu->menuAction();
        Q_ASSERT_X(o, "PRefreshText", qPrintable(name));
        if (!o)
            return;
        if (kind == Caption) {
            if (auto* a = qobject_cast<QAction*>(o))
                a->setText(text);
            else if (auto* b = qobject_cast<QAbstractButton*>(o))
                b->setText(text);
            else if (auto* l = qobject_cast<QLabel*>(o))
                l->setText(text);
            return;
        }
        const QString hint = kind == Hint ? FBreakHint(text) : text;
        if (auto* a = qobject_cast<QAction*>(o))
            a->setToolTip(hint);
        else if (auto* w = qobject_cast<QWidget*>(o))
            w->setToolTip(hint);
    };
    for (const TText& t : texts)
        apply(QString::fromLatin1(t.Name), t.Kind, *t.Text);
    // Where the sub-menus are not children by that name, their actions carry it.
    const QString quickHint = FBreakHint(LHintQuickMacro);
    for (std::size_t i = 0; i < WQuickMacroButton.size(); ++i) {
        WQuickMacroButton[i]->setToolTip(quickHint);
        WQuickMacroLabel[i]->setToolTip(quickHint);
        WQuickMacroLabelName[i]->setToolTip(quickHint);
    }
    const QString stateHint = FBreakHint(LHintStates);
    for (std::size_t i = 0; i < WStateButton.size(); ++i) {
        WStateButton[i]->setToolTip(stateHint);
        WStateLabel[i]->setToolTip(stateHint);
        WStateLabelName[i]->setToolTip(stateHint);
        if (i < WStateLabelNameNew.size())
            WStateLabelNameNew[i]->setToolTip(stateHint);
    }
    const QString filterAll = LMnuFilter + QStringLiteral(": ") + LAllChannels;
    const QString filterGreater = LMnuFilter + QStringLiteral(": ") + LGreaterThan0;
    for (const char* prefix : {"mnuProgramFilter", "mnuSceneFilter", "mnuFilter"}) {
        const QString p = QString::fromLatin1(prefix);
        apply(p + QStringLiteral("All"), Caption, filterAll);
        apply(p + QStringLiteral("GreaterThan0"), Caption, filterGreater);
        apply(p + QStringLiteral("Clear"), Caption, LMnuClearFilter);
        apply(p + QStringLiteral("Edit"), Caption, LMnuEditFilter);
    }
    apply(QStringLiteral("btFilterAll"), Unbroken, filterAll);
    apply(QStringLiteral("btFilterGreaterThan0"), Unbroken, filterGreater);
    apply(QStringLiteral("btFilterClear"), Unbroken, LMnuClearFilter);
    apply(QStringLiteral("btFilterEdit"), Unbroken, LMnuEditFilter);

    // The signal panel back on its output page; page buttons show three letters.
    pnlInput->hide();
    pnlTables->hide();
    pnlOutput->show();
    btOutput->setChecked(true);
    btInput->setChecked(false);
    btTables->setChecked(false);
    btOutput->setText(LOutput.left(3));
    btInput->setText(LInput.left(3));
    btTables->setText(LTables.left(3));
    OpenShowFilter = QStringLiteral("korvShow (*.korvshow)|*.korvshow") + LAllFiles;
    OpenPointsFilter = QStringLiteral("Points (*.points)|*.points") + LAllFiles;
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

void TfrmMain::mnuShowHintsClick()
{
    // The action has already toggled its tick; the hint switch follows it (eventFilter).
}

void TfrmMain::mnuGeneralOptionsClick()
{
    {
        TfrmConfig config(this);
        config.Config(*this);
    }
    RefreshCaption();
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

bool TfrmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ToolTip && mnuShowHints && !mnuShowHints->isChecked())
        return true;
    // The status light is a label: its click opens the status window.
    if (watched == pnlInterfaceStatus && event->type() == QEvent::MouseButtonRelease) {
        Guarded(QStringLiteral("pnlInterfaceStatus"), [this] { pnlInterfaceStatusClick(); });
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Mode

void TfrmMain::RefreshMode()
{
    const bool edit = WPMode == pmZezeDIR;
    btZezeDIR->setChecked(edit);
    btPlayback->setChecked(!edit);
    pnlPresets->setVisible(!edit);
    pnlPlaybackArea->setVisible(!edit);
    pnlZezeDIR->setVisible(edit);
    pnlRight->setVisible(edit);
    WStateButton[16]->setVisible(!edit);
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
    Show->Modified = false;
    afterShowChanged();
    return true;
}

void TfrmMain::afterShowChanged()
{
    // Playbacks start from nothing with the new show; the locks are the show's.
    for (auto& p : Engine->WPlayback)
        if (p.get() != Engine->WPlayback[INPUT_PLAYBACK].get())
            p->Clear();
    for (auto& q : Engine->WQuickMacroPlayback)
        q->Clear();
    for (int i = 0; i < PLAYBACK_FADER_COUNT; ++i)
        Engine->WPlaybackLock[static_cast<std::size_t>(i)] = Show->PlaybackLock[static_cast<std::size_t>(i)];
    for (QSlider* f : WPlaybackFader)
        f->setValue(0);
    for (auto& m : WQuickMacro)
        m = nullptr;
    WStatePage = 0;
    WStatePageNew = 0;
    RecordDMXProgram = nullptr;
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
        Show->Modified = false;
        afterShowChanged();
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

void TfrmMain::RefreshCopyProgramsButton()
{
    btCopySA->setEnabled(InterfacesInfo && InterfacesInfo->HasSAInterface() && WPMode == pmZezeDIR);
}

void TfrmMain::RefreshInterfacesPanel()
{
    pnlInterfaceStatus->setVisible(InterfacesInfo && InterfacesInfo->Count() > 0);
}

// ---------------------------------------------------------------------------
// Timers

void TfrmMain::Guarded(const QString& Where, const std::function<void()>& Work)
{
    try {
        Work();
    } catch (const std::exception& e) {
        PErr(Where + QStringLiteral(": ") + QString::fromLocal8Bit(e.what()));
    } catch (...) {
        PErr(Where + QStringLiteral(": unknown error"));
    }
}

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
            // The functions panel is rebuilt here for the selected fixtures.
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
        QPalette pal = pnlInterfaceStatus->palette();
        const QColor now = pal.color(QPalette::Window);
        const QColor next = !error ? kStatusGreen : (now == kStatusGreen ? kStatusRed : kStatusGreen);
        if (next != now) {
            pal.setColor(QPalette::Window, next);
            pnlInterfaceStatus->setPalette(pal);
        }
    });
}

void TfrmMain::tmrKeyTimer()
{
    // Held quick-macro keys are served here once the quick macros exist.
}

// ---------------------------------------------------------------------------
// What the lower layers ask of the window

void TfrmMain::ExternalCommand(const QString& pCommand, std::int32_t pValue1, std::int32_t pValueChannel)
{
    // The command dispatcher moves the live controls; none acts yet.
    Q_UNUSED(pCommand);
    Q_UNUSED(pValue1);
    Q_UNUSED(pValueChannel);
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
    return static_cast<int>(RecordDMXProgram->Scenes.size());
}

void TfrmMain::DoInputAction(int Channel, std::uint8_t Value)
{
    if (Show->Busy())
        return;
    Show->DMXInAction.DoAction(static_cast<std::uint16_t>(Channel), Value);
}

QString TfrmMain::ChannelName(std::int32_t Channel) const
{
    Q_UNUSED(Channel);
    return QString();
}

std::int32_t TfrmMain::FixtureCount() const { return 0; }

TRecFixture TfrmMain::Fixture(std::int32_t Index) const
{
    Q_UNUSED(Index);
    return {};
}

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
    // 1. In playback mode a close only returns to edit-DMX mode.
    if (WPMode == pmPlayback) {
        btZezeDIR->click();
        return false;
    }
    // 2.
    if (!VerifyModified())
        return false;
    // 3. From here the engine and the pump do nothing.
    ProgramEnded = true;
    Engine->ProgramEnded = true;
    Pump->ProgramEnded = true;
    // 4.
    TfrmWait wait(this);
    wait.lbWait->setText(LEndingProcesses);
    wait.ShowNow();
    // 5.
    tmrTimeBase->stop();
    tmrProcessInterfaces->stop();
    if (CloseSettleMs > 0)
        QThread::msleep(static_cast<unsigned long>(CloseSettleMs));
    // 6.
    tmrRefreshData->stop();
    tmrProcess->stop();
    tmrKey->stop();
    tmrFixReset->stop();
    // 7.-9.
    writeSettings();
    // 10.
    hide();
    Show->Devices.clear();
    Show->Programs.Clear();
    wait.hide();
    // 11.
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
    Settings.SetInt("gridsize", PadGridSize);
    Settings.SetBool("drawgrid", PadDrawGrid);
    Settings.SetBool("stagepanel", !pnlStages->isHidden());
    Settings.SetBool("lockdevices", DeviceListLocked);
    Settings.SetBool("locksplit", SplittersLocked);
    GetFormPosition(Settings.Document(), this, Settings.Root());
    Settings.SetInt("pnlRight", pnlRight->width());
    Settings.SetInt("pnlPad", pnlPad->height());
    Settings.SetInt("pnlSignal", pnlSignal->height());
    Settings.SetInt("pnlPrograms", pnlPrograms->height());
    Settings.SetInt("lstPrograms", lstPrograms->width());
    Settings.SetInt("lstGroups", lstGroups->width());
    Settings.SetInt("lstDevices", lstDevices->width());
    Settings.SetBool("showhint", mnuShowHints->isChecked());
    Settings.SetInt("MIDIInput", WPMIDIInput);
    Settings.SetInt("MIDIOutput", WPMIDIOutput);
    Settings.ReplaceInterfaces(*InterfacesInfo);
    Settings.Save(WPConfigFile);
}
