/*
 * Builds the pan/tilt pad panel: a clickable status label over the pad view, a bottom grid of six
 * buttons and three faders with labels, and a popup menu with grid and hidden joystick sub-menus.
 * The panel owns a TTamorinPad. The pad's position callback calls PadMove, which hands each point
 * to Follow together with the selected devices, the show's devices, the output processor and the
 * buffer fader's position. Until Attach supplies a show and an output, or while the show is busy,
 * points are only recorded with Follow.AddPoint. Most actions that change what the pad runs first
 * set Follow.WResetArray. RunStateChanged is wired to RefreshPadButtons, so play and trajectory
 * buttons follow every run-state change. States save and restore the pad's program, trajectory and
 * faders, with play restored separately.
 */
#include "mainwindow/frpadpanel.h"

#include "common/dmxpublic.h"
#include "common/dmxutils.h"
#include "common/language.h"
#include "common/reporter.h"
#include "mainwindow/componenttamorinpadgui.h"
#include "mainwindow/frmainwidgets.h"
#include "mainwindow/functionspanel.h"
#include "mainwindow/guard.h"
#include "show/classprocessoutput.h"
#include "show/classstate.h"
#include "show/classtamorinpad.h"
#include "show/showfile.h"

#include <QAction>
#include <QCursor>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

TPadPanel::TPadPanel(QWidget* parent, const TFixtureSelection& Selection, TProgramMaker& Programs)
    : QWidget(parent), pad_(std::make_unique<TTamorinPad>()), selection_(&Selection), programs_(Programs)
{
    // Connected first, so every RunStateChanged emitted from now on re-syncs the checked state of
    // the play and trajectory buttons with the pad.
    connect(this, &TPadPanel::RunStateChanged, this, &TPadPanel::RefreshPadButtons);
    setObjectName(QStringLiteral("pnlPad"));
    // A raw alias; pad_ keeps ownership, and the destructor relies on Pad still being valid in its
    // body.
    Pad = pad_.get();
    // The position callback feeds PadMove; it is set before the view exists, so no pad move can be
    // missed.
    Pad->OnChangePosition = [this](std::uint8_t X, std::uint8_t Y, std::uint8_t FineX, std::uint8_t FineY) {
        PadMove(X, Y, FineX, FineY);
    };
    Pad->OnModified = [this] { markModified(); };

    auto* l = NewHBox(this);
    pnlPadCenter = NewPanel(this, "pnlPadCenter");
    auto* c = NewVBox(pnlPadCenter);
    lbPad = NewNamed<QLabel>(pnlPadCenter, "lbPad");
    QFont underlined = lbPad->font();
    underlined.setUnderline(true);
    lbPad->setFont(underlined);
    lbPad->setCursor(Qt::PointingHandCursor);
    // QLabel has no click signal; eventFilter turns a mouse release on the label into lbPadClick.
    lbPad->installEventFilter(this);
    c->addWidget(lbPad);
    PadView = new TTamorinPadView(pnlPadCenter, *Pad);
    PadView->setObjectName(QStringLiteral("Pad"));
    c->addWidget(PadView, 1);

    pnlPadBottom = NewPanel(pnlPadCenter, "pnlPadBottom");
    // 96 px is the three grid rows at their 32 px minimum height each.
    pnlPadBottom->setFixedHeight(96);
    auto* g = new QGridLayout(pnlPadBottom);
    g->setContentsMargins(0, 0, 0, 0);
    g->setSpacing(0);
    for (int row = 0; row < 3; ++row)
        g->setRowMinimumHeight(row, 32);
    btPlayPad = NewSpeedButton(pnlPadBottom, "btPlayPad", QStringLiteral("<-"));
    btPadExecuteTrajectory = NewSpeedButton(pnlPadBottom, "btPadExecuteTrajectory", QStringLiteral("ETra"));
    btnPriorPad = NewSpeedButton(pnlPadBottom, "btnPriorPad", QStringLiteral("<"));
    btnNextPad = NewSpeedButton(pnlPadBottom, "btnNextPad", QStringLiteral(">"));
    btAddPad = NewSpeedButton(pnlPadBottom, "btAddPad", QStringLiteral("PAD+"));
    btnMenuPad = NewSpeedButton(pnlPadBottom, "btnMenuPad", QStringLiteral("PAD"));
    // The checked state is not trusted to the click alone: the click handlers emit
    // RunStateChanged, and RefreshPadButtons then sets it from the pad.
    btPlayPad->setCheckable(true);
    btPadExecuteTrajectory->setCheckable(true);
    int col = 0;
    for (TSpeedButton* b : {btPlayPad, btPadExecuteTrajectory, btnPriorPad, btnNextPad, btAddPad, btnMenuPad}) {
        b->setProperty("Tag", 1);
        g->addWidget(b, 0, col++);
    }
    fadePadBuffer = NewNamed<QSlider>(pnlPadBottom, "fadePadBuffer");
    fadePadprecision = NewNamed<QSlider>(pnlPadBottom, "fadePadprecision");
    fadePadInterval = NewNamed<QSlider>(pnlPadBottom, "fadePadInterval");
    btFadePadBuffer = NewSpeedButton(pnlPadBottom, "btFadePadBuffer", QStringLiteral("PB"));
    btFadePadprecision = NewSpeedButton(pnlPadBottom, "btFadePadprecision", QStringLiteral("PP"));
    btFadePadInterval = NewSpeedButton(pnlPadBottom, "btFadePadInterval", QStringLiteral("PI"));
    lbFadePadBuffer = NewNamed<QLabel>(pnlPadBottom, "lbFadePadBuffer");
    lbFadePadPrecision = NewNamed<QLabel>(pnlPadBottom, "lbFadePadPrecision");
    lbFadePadinterval = NewNamed<QLabel>(pnlPadBottom, "lbFadePadinterval");
    g->addWidget(btFadePadBuffer, 1, 0);
    g->addWidget(fadePadBuffer, 1, 1);
    g->addWidget(lbFadePadBuffer, 1, 2);
    g->addWidget(btFadePadprecision, 1, 3);
    g->addWidget(fadePadprecision, 1, 4);
    g->addWidget(lbFadePadPrecision, 1, 5);
    g->addWidget(btFadePadInterval, 2, 0);
    // The interval fader spans columns 1–4 in row 2, so its label sits in column 5 under the
    // precision label.
    g->addWidget(fadePadInterval, 2, 1, 1, 4);
    g->addWidget(lbFadePadinterval, 2, 5);
    for (QSlider* s : {fadePadBuffer, fadePadprecision, fadePadInterval})
        s->setOrientation(Qt::Horizontal);
    fadePadBuffer->setRange(0, 100);
    fadePadBuffer->setValue(0);
    fadePadprecision->setRange(0, 100);
    fadePadprecision->setValue(100);
    // The minimum of 1 keeps the pad's timer interval above zero; the interval starts at 10 steps.
    fadePadInterval->setRange(1, 100);
    fadePadInterval->setValue(10);
    for (TSpeedButton* b : {btFadePadBuffer, btFadePadprecision, btFadePadInterval})
        b->setProperty("Tag", 1);
    // The key command line reads the faders' tags as units: 1 is ms, 2 is %.
    fadePadInterval->setProperty("Tag", 1);
    fadePadprecision->setProperty("Tag", 2);
    fadePadBuffer->setProperty("Tag", 2);
    c->addWidget(pnlPadBottom);
    l->addWidget(pnlPadCenter, 1);

    popupPad = NewMenu(this, "popupPad");
    mnuDeletePad = NewMenuItem(popupPad, "mnuDeletePad");
    mnuClearPad = NewMenuItem(popupPad, "mnuClearPad");
    popupPad->addSeparator();
    mnuLoadPoints = NewMenuItem(popupPad, "mnuLoadPoints");
    mnuSavePoints = NewMenuItem(popupPad, "mnuSavePoints");
    popupPad->addSeparator();
    mnuGenerateProgram = NewMenuItem(popupPad, "mnuGenerateProgram");
    popupPad->addSeparator();
    mnuGrid = NewSubMenu(popupPad, "mnuGrid");
    mnuGridEnabled = NewMenuItem(mnuGrid, "mnuGridEnabled");
    mnuGrid->addSeparator();
    mnuGridMin = NewMenuItem(mnuGrid, "mnuGridMin");
    mnuGridMid = NewMenuItem(mnuGrid, "mnuGridMid");
    mnuGridMax = NewMenuItem(mnuGrid, "mnuGridMax");
    for (QAction* a : {mnuGridEnabled, mnuGridMin, mnuGridMid, mnuGridMax})
        a->setCheckable(true);
    mnuJoystick = NewSubMenu(popupPad, "mnuJoystick");
    // Hidden, and none of its four actions is connected to a handler in this panel.
    mnuJoystick->menuAction()->setVisible(false);
    mnuJoystickSensHi = NewMenuItem(mnuJoystick, "mnuJoystickSensHi");
    mnuJoystickSensMid = NewMenuItem(mnuJoystick, "mnuJoystickSensMid");
    mnuJoystickSensLow = NewMenuItem(mnuJoystick, "mnuJoystickSensLow");
    mnuJoystickConfigure = NewMenuItem(mnuJoystick, "mnuJoystickConfigure");

    // Each button is bound to a member handler, wrapped by Guard under the given name; the item
    // helper below does the same for menu actions.
    const auto click = [this](QAbstractButton* b, const char* where, void (TPadPanel::*handler)()) {
        connect(b, &QAbstractButton::clicked, this, Guard(where, [this, handler] { (this->*handler)(); }));
    };
    click(btPlayPad, "btPlayPad", &TPadPanel::btPlayPadClick);
    click(btPadExecuteTrajectory, "btPadExecuteTrajectory", &TPadPanel::btPadExecuteTrajectoryClick);
    click(btnPriorPad, "btnPriorPad", &TPadPanel::btnPriorPadClick);
    click(btnNextPad, "btnNextPad", &TPadPanel::btnNextPadClick);
    click(btAddPad, "btAddPad", &TPadPanel::btAddPadClick);
    click(btnMenuPad, "btnMenuPad", &TPadPanel::btnMenuPadClick);
    connect(fadePadInterval, &QSlider::valueChanged, this,
            Guard("fadePadInterval", [this] { fadePadIntervalChange(); }));
    connect(fadePadprecision, &QSlider::valueChanged, this,
            Guard("fadePadprecision", [this] { fadePadprecisionChange(); }));
    connect(fadePadBuffer, &QSlider::valueChanged, this, Guard("fadePadBuffer", [this] { fadePadBufferChange(); }));
    const auto item = [this](QAction* a, const char* where, void (TPadPanel::*handler)()) {
        connect(a, &QAction::triggered, this, Guard(where, [this, handler] { (this->*handler)(); }));
    };
    item(mnuDeletePad, "mnuDeletePad", &TPadPanel::mnuDeletePadClick);
    item(mnuClearPad, "mnuClearPad", &TPadPanel::mnuClearPadClick);
    item(mnuLoadPoints, "mnuLoadPoints", &TPadPanel::mnuLoadPointsClick);
    item(mnuSavePoints, "mnuSavePoints", &TPadPanel::mnuSavePointsClick);
    item(mnuGenerateProgram, "mnuGenerateProgram", &TPadPanel::mnuGenerateProgramClick);
    item(mnuGridEnabled, "mnuGridEnabled", &TPadPanel::mnuGridEnabledClick);
    item(mnuGridMin, "mnuGridMin", &TPadPanel::mnuGridMinClick);
    item(mnuGridMid, "mnuGridMid", &TPadPanel::mnuGridMidClick);
    item(mnuGridMax, "mnuGridMax", &TPadPanel::mnuGridMaxClick);
    // Refreshed each time the sub-menu opens, so the check marks always show the pad's current
    // grid settings.
    connect(mnuGrid, &QMenu::aboutToShow, this, Guard("mnuGrid", [this] { mnuGridClick(); }));

    // The faders' handlers run once at start, so labels and pad agree with them.
    fadePadBufferChange();
    fadePadprecisionChange();
    fadePadIntervalChange();
    // The buttons start out matching the pad's initial play and trajectory state.
    RefreshPadButtons();
}

TPadPanel::~TPadPanel()
{
    // The view goes with the panel's children after the pad; it must not reach it then.
    Pad->OnRepaint = nullptr;
    Pad->OnChangePosition = nullptr;
    Pad->OnModified = nullptr;
    // Deleted in the body, the view is gone before pad_ is destroyed by the member destructors.
    // Deleting a child also removes it from the panel's children, so QWidget does not delete it a
    // second time.
    delete PadView;
}

void TPadPanel::Attach(TShow* Show, TProcessOutput* Output)
{
    show_ = Show;
    output_ = Output;
}

void TPadPanel::markModified()
{
    // Without an attached show nothing is marked.
    if (show_)
        show_->Modified = true;
}

bool TPadPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Only a release over lbPad acts. The event is still passed on to the base, so the label
    // handles it as usual.
    if (watched == lbPad && event->type() == QEvent::MouseButtonRelease)
        Guarded(QStringLiteral("lbPad"), [this] { lbPadClick(); });
    return QWidget::eventFilter(watched, event);
}

// --- following the pad ---------------------------------------------------------

void TPadPanel::PadMove(std::uint8_t X, std::uint8_t Y, std::uint8_t FineX, std::uint8_t FineY)
{
    // While a show is opened or saved its fixture list is not to be read.
    if (!output_ || !show_ || show_->Busy()) {
        // The point still enters Follow's history even when no fixture can be moved.
        Follow.AddPoint(X, Y, FineX, FineY);
        return;
    }
    // While Follow records a program, the selection snapshot taken in mnuGenerateProgramClick is
    // used instead of the live selection.
    const QStringList selected = Follow.WRecording ? generating_ : selection_->SelectedDevicesList();
    Follow.PadMove(X, Y, FineX, FineY, selected, &show_->Devices, *output_, fadePadBuffer->value());
}

// --- buttons and faders --------------------------------------------------------

void TPadPanel::btPlayPadClick()
{
    Follow.WResetArray = true;
    // The interval is set from the fader before switching, so a new run starts at the current
    // speed.
    Pad->SetTimerInterval(fadePadInterval->value());
    Pad->SetTimerEnabled(!Pad->TimerEnabled());
    emit RunStateChanged();
}

void TPadPanel::btPadExecuteTrajectoryClick()
{
    Follow.WResetArray = true;
    Pad->SetTrajectory(!Pad->Trajectory());
    emit RunStateChanged();
}

void TPadPanel::btnPriorPadClick()
{
    Follow.WResetArray = true;
    Pad->Prior();
    // The window caption shows the pad's active program, so it has to be redrawn.
    emit CaptionStale();
}

void TPadPanel::btnNextPadClick()
{
    Follow.WResetArray = true;
    Pad->Next();
    emit CaptionStale();
}

void TPadPanel::btAddPadClick()
{
    Follow.WResetArray = true;
    Pad->Add();
    markModified();
    emit CaptionStale();
}

// The menu opens at the mouse cursor, not under the button.
void TPadPanel::btnMenuPadClick() { popupPad->popup(QCursor::pos()); }

void TPadPanel::fadePadIntervalChange()
{
    Follow.WResetArray = true;
    // The label shows interval times CLOCK_TIME through FormatTime. The pad takes the raw
    // interval, so a running pad picks up the new speed at once.
    lbFadePadinterval->setText(FormatTime(fadePadInterval->value() * CLOCK_TIME));
    Pad->SetTimerInterval(fadePadInterval->value());
}

void TPadPanel::fadePadprecisionChange()
{
    lbFadePadPrecision->setText(QString::number(fadePadprecision->value()) + QLatin1Char('%'));
    Pad->SetPrecision(fadePadprecision->value());
}

void TPadPanel::fadePadBufferChange()
{
    // PadMove reads the position itself.
    lbFadePadBuffer->setText(QString::number(fadePadBuffer->value()) + QLatin1Char('%'));
}

void TPadPanel::lbPadClick()
{
    // Needs both show and output; without them the click is ignored.
    if (!show_ || !output_)
        return;
    TogglePanTiltSwitches(selection_->SelectedDevicesList(), &show_->Devices, *output_);
}

void TPadPanel::RefreshPadButtons()
{
    btPlayPad->setChecked(Pad->TimerEnabled());
    btPadExecuteTrajectory->setChecked(Pad->Trajectory());
}

// --- the pad menu --------------------------------------------------------------

void TPadPanel::mnuDeletePadClick()
{
    Pad->Delete();
    markModified();
    emit CaptionStale();
}

void TPadPanel::mnuClearPadClick()
{
    Follow.WResetArray = true;
    Pad->ClearPoints();
    markModified();
}

void TPadPanel::mnuLoadPointsClick()
{
    TFileQuestion q;
    q.Caption = LMnuLoadPoints;
    q.InitialDir = WPBaseDir + QStringLiteral("points");
    q.Filter = OpenPointsFilter;
    q.MustExist = true;
    const QString file = AskOpenFileName(q);
    if (!file.isEmpty()) {
        // The program count is compared before and after, so a load that fails or adds nothing
        // leaves the show unmodified. A TPadReadError is reported as an invalid file with its
        // name, and any other exception by its message. CaptionStale is emitted even when the
        // dialog is cancelled.
        const std::int32_t before = Pad->ProgramCount();
        try {
            Pad->LoadPoints(file);
        } catch (const TPadReadError&) {
            PErr(LErrInvalidFile + QStringLiteral(": ") + file);
        } catch (const std::exception& e) {
            PErr(QString::fromUtf8(e.what()));
        }
        if (Pad->ProgramCount() != before)
            markModified();
    }
    emit CaptionStale();
}

void TPadPanel::mnuSavePointsClick()
{
    TFileQuestion q;
    q.Caption = LMnuSavePoints;
    q.InitialDir = WPBaseDir + QStringLiteral("points");
    q.Filter = OpenPointsFilter;
    q.MustExist = false;
    const QString file = AskSaveFileName(q);
    if (file.isEmpty())
        return;
    // Saved from here a file is never picked up by the automatic loading.
    try {
        Pad->SavePoints(file, false);
    } catch (const std::exception& e) {
        PErr(QString::fromUtf8(e.what()));
    }
}

void TPadPanel::mnuGridClick()
{
    mnuGridEnabled->setChecked(Pad->DrawGrid());
    // Grid sizes 8, 4 and 2 check Min, Mid and Max; any other size leaves all three unchecked.
    mnuGridMin->setChecked(Pad->GridSize() == 8);
    mnuGridMid->setChecked(Pad->GridSize() == 4);
    mnuGridMax->setChecked(Pad->GridSize() == 2);
}

void TPadPanel::mnuGridEnabledClick() { Pad->SetDrawGrid(!Pad->DrawGrid()); }
void TPadPanel::mnuGridMinClick() { Pad->SetGridSize(8); }
void TPadPanel::mnuGridMidClick() { Pad->SetGridSize(4); }
void TPadPanel::mnuGridMaxClick() { Pad->SetGridSize(2); }

// --- the program generator -----------------------------------------------------

void TPadPanel::mnuGenerateProgramClick()
{
    // Fewer than two points make no lap: nothing to generate, not even a name to ask.
    const TTamorinPoints* points = Pad->ActiveProgram();
    // Returns before any program is added when there is no show or fewer than two points.
    if (!points || points->Count() < 2 || !show_)
        return;
    // The program is added with an empty name; if AddProgram returns null, nothing is generated.
    TTamorinProgram* program = programs_.AddProgram(QString());
    if (!program)
        return;
    // The selection is read once into generating_, which PadMove uses while Follow records. It is
    // cleared right after, so later moves follow the live selection again.
    generating_ = selection_->SelectedDevicesList();
    const TPadFollow::TGenerated result = Follow.GenerateProgram(*Pad, *program);
    generating_.clear();
    markModified();
    // Hitting the limit only reports an error: the generated program stays, the show is marked
    // modified and both signals are still emitted.
    if (result == TPadFollow::TGenerated::Limit)
        PErr(LErrScene256);
    emit ScenesChanged();
    emit RunStateChanged();
}

// --- the fixture popup ---------------------------------------------------------

// --- the dispatcher's pad codes ------------------------------------------------

void TPadPanel::SetPadPan(std::int32_t I) { Pad->SetPan(I); }
void TPadPanel::SetPadFinePan(std::int32_t I) { Pad->SetFinePan(I); }
void TPadPanel::SetPadTilt(std::int32_t I) { Pad->SetTilt(I); }
void TPadPanel::SetPadFineTilt(std::int32_t I) { Pad->SetFineTilt(I); }

void TPadPanel::ChangePoints(std::int32_t I)
{
    // A change of points restarts Follow's history before the pad moves.
    Follow.WResetArray = true;
    Pad->ChangePoints(I);
}

void TPadPanel::SetTrajectory(bool B)
{
    Follow.WResetArray = true;
    Pad->SetTrajectory(B);
}

// --- states --------------------------------------------------------------------

void TPadPanel::SavePadState(TState& State) const
{
    // PadDelay holds the buffer fader's position.
    State.PadProgram = Pad->ActivePointsProgram;
    State.PadPlayEnabled = Pad->TimerEnabled();
    State.PadPlayInterval = fadePadInterval->value();
    State.PadDelay = fadePadBuffer->value();
    State.PadPrecision = fadePadprecision->value();
    State.PadTrajectory = Pad->Trajectory();
}

void TPadPanel::LoadPadState(const TState& State)
{
    // The program and trajectory are set on the pad directly; play is left to LoadPadPlay.
    Pad->SetActivePointsProgram(State.PadProgram);
    Pad->SetTrajectory(State.PadTrajectory);
    // Each fader takes its position (held to its range) and its handler runs once.
    const struct {
        QSlider* fader;
        std::int32_t value;
        void (TPadPanel::*handler)();
    } faders[] = {{fadePadInterval, State.PadPlayInterval, &TPadPanel::fadePadIntervalChange},
                  {fadePadprecision, State.PadPrecision, &TPadPanel::fadePadprecisionChange},
                  {fadePadBuffer, State.PadDelay, &TPadPanel::fadePadBufferChange}};
    for (const auto& f : faders) {
        {
            // The blocker suppresses valueChanged during setValue, so the handler runs exactly
            // once below, even when the value is unchanged. setValue clamps out-of-range values,
            // so an interval of 0 becomes 1.
            const QSignalBlocker quiet(f.fader);
            f.fader->setValue(f.value);
        }
        (this->*f.handler)();
    }
}

void TPadPanel::LoadPadPlay(const TState& State)
{
    Pad->SetTimerEnabled(State.PadPlayEnabled);
    // The buttons are refreshed directly because no RunStateChanged is emitted here.
    RefreshPadButtons();
}

void TPadPanel::RefreshTexts()
{
    mnuLoadPoints->setText(LMnuLoadPoints);
    mnuSavePoints->setText(LMnuSavePoints);
    SetWholeHint(btPadExecuteTrajectory, LMnuTrajectory);
    SetWholeHint(btAddPad, LMnuAddPad);
    SetHint(btPlayPad, LHintPadExecutePad);
    mnuDeletePad->setText(LMnuDeletePad);
    mnuClearPad->setText(LMnuClearPad);
    mnuGenerateProgram->setText(LMnuGenerateProgramFromPoints);
    SetHint(lbPad, LHintChannelOriginState);
    SetHint(btnPriorPad, LHintPadPreviousGroupPoint);
    SetHint(btnNextPad, LHintPadNextGoupPoint);
    SetHint(btnMenuPad, LHintPadMenuO);
    SetHint(fadePadBuffer, LHintPadBuffer);
    SetHint(fadePadprecision, LHintPadPrecision);
    SetHint(fadePadInterval, LHintPadSpeed);
    SetHint(btFadePadBuffer, LHintPadBuffer);
    SetHint(btFadePadprecision, LHintPadPrecision);
    SetHint(btFadePadInterval, LHintPadSpeed);
    SetHint(PadView, LHintPad);
    SetCaption(mnuGrid, LDrawGrid);
    mnuGridMin->setText(LDrawGrid4X);
    mnuGridMid->setText(LDrawGrid8X);
    mnuGridMax->setText(LDrawGrid16X);
    SetCaption(mnuJoystick, LJoystick);
    mnuJoystickSensHi->setText(LJoystickSensHigh);
    mnuJoystickSensMid->setText(LJoystickSensMid);
    mnuJoystickSensLow->setText(LJoystickSensLow);
    mnuJoystickConfigure->setText(LJoystickConfigure);
    mnuGridEnabled->setText(LDrawGridEnabled);
    // The filter uses "|" between label and pattern, followed by the language's all-files entry.
    OpenPointsFilter = QStringLiteral("Points (*.points)|*.points") + LAllFiles;
}

void TPadPanel::SetInterval(std::int32_t Value) { MoveFader(fadePadInterval, Value); }

void TPadPanel::SetPrecision(std::int32_t Value) { MoveFader(fadePadprecision, Value); }

void TPadPanel::SetBuffer(std::int32_t Value) { MoveFader(fadePadBuffer, Value); }

void TPadPanel::PlayPad(bool On)
{
    // The timer is switched first; then the history is reset and the interval re-read from the
    // fader, as in btPlayPadClick.
    Pad->SetTimerEnabled(On);
    Follow.WResetArray = true;
    Pad->SetTimerInterval(fadePadInterval->value());
    emit CaptionStale();
    emit RunStateChanged();
}

bool TPadPanel::ClickPadLabel()
{
    if (!lbPad->isVisible())
        return false;
    // Goes through ClickControl, which is handed the label rather than lbPadClick being called.
    ClickControl(lbPad);
    return true;
}

void TPadPanel::PressMenu() { btnMenuPad->click(); }

void TPadPanel::PressPlay() { btPlayPad->click(); }

void TPadPanel::PressPrior() { btnPriorPad->click(); }

void TPadPanel::PressNext() { btnNextPad->click(); }

void TPadPanel::ShowPadStatus(TChannelStatus Status, bool Visible)
{
    // Text and colour are set even while the label is hidden, so the label is current when it
    // becomes visible.
    lbPad->setText(PadCaption(Status));
    SetTextColor(lbPad, RoleStatusColor(Status));
    lbPad->setVisible(Visible);
}
