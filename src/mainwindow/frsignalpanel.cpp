/*
 * Builds the signal area: a narrow column of three checkable page buttons next to three pages.
 * These are the output page passed in, an input page that shows incoming DMX with a channel scroll
 * bar and a record button, and a tables page that chooses the active MIDI, DMX-in, patch and
 * min-max tables. ShowPage keeps one page visible and only its button checked. Refills of the
 * table lists use TableChoice and block the combo's signals; an operator's pick sets the show's
 * active table and marks the show modified only when the active pointer changed. With no show
 * bound, every table, editor and record handler returns at once.
 */
#include "mainwindow/frsignalpanel.h"

#include "common/language.h"
#include "editors/frminmax.h"
#include "editors/frpatches.h"
#include "interfaces/componenttamorininputinterfacegui.h"
#include "interfaces/frinputdmx.h"
#include "interfaces/frinputdmxrecord.h"
#include "mainwindow/frmainwidgets.h"
#include "mainwindow/froutputpanel.h"
#include "mainwindow/guard.h"
#include "mainwindow/panellabels.h"
#include "mainwindow/signalpanelmodel.h"
#include "show/showfile.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

TSignalPanel::TSignalPanel(QWidget* parent, TOutputPanel& OutputPage, TInputDMXRecordHost& RecordHost)
    : QWidget(parent), recordHost_(RecordHost)
{
    // The output page is built elsewhere; it is reparented into this panel further down.
    pnlOutput = &OutputPage;
    setObjectName(QStringLiteral("pnlSignal"));
    auto* s = NewHBox(this, 2);

    // The page buttons are placed by pnlButtonsResize.
    pnlButtons = NewPanel(this, "pnlButtons");
    pnlButtons->setFixedWidth(32);
    btOutput = NewSpeedButton(pnlButtons, "btOutput");
    btInput = NewSpeedButton(pnlButtons, "btInput");
    btTables = NewSpeedButton(pnlButtons, "btTables");
    for (auto* bt : {btOutput, btInput, btTables})
        bt->setCheckable(true);
    // pnlButtons has no layout of its own, so the panel watches its resize events in eventFilter
    // to place the buttons by hand.
    pnlButtons->installEventFilter(this);
    s->addWidget(pnlButtons);

    pnlOutput->setParent(this);
    s->addWidget(pnlOutput, 1);

    pnlInput = NewPanel(this, "pnlInput");
    {
        auto* i = NewVBox(pnlInput);
        auto* topPanel = new QWidget(pnlInput);
        auto* top = NewHBox(topPanel);
        pnlInputData = NewNamed<QFrame>(pnlInput, "pnlInputData");
        pnlInputData->setFrameShape(QFrame::Box);
        Input = new TTamorinInputInterface(pnlInputData);
        Input->setObjectName(QStringLiteral("Input"));
        NewVBox(pnlInputData)->addWidget(Input);
        btRecordDMX = NewSpeedButton(pnlInput, "btRecordDMX", QStringLiteral("REC"));
        top->addWidget(pnlInputData, 1);
        top->addWidget(btRecordDMX);
        i->addWidget(topPanel, 1);
        scInput = NewNamed<QScrollBar>(pnlInput, "scInput");
        scInput->setOrientation(Qt::Horizontal);
        // The scroll position, 0 to 511, is handed to Input as its channel position in
        // scInputChange.
        scInput->setRange(0, 511);
        scInput->setPageStep(2);
        i->addWidget(scInput);
    }
    pnlInput->hide();
    s->addWidget(pnlInput, 1);

    pnlTables = NewPanel(this, "pnlTables");
    {
        auto* g = new QGridLayout(pnlTables);
        g->setContentsMargins(0, 0, 0, 0);
        // Each entry names a table row's three widgets and points at the members to fill, and the
        // loop places them in grid rows 0 to 3.
        struct {
            const char* names[3];
            QLabel** label;
            QComboBox** combo;
            TSpeedButton** button;
        } rows[] = {{{"lbMIDI", "cbMIDI", "btnMIDI"}, &lbMIDI, &cbMIDI, &btnMIDI},
                    {{"lbDMXIn", "cbDMXIn", "btnDMXIn"}, &lbDMXIn, &cbDMXIn, &btnDMXIn},
                    {{"lbPatch", "cbPatch", "btnPatch"}, &lbPatch, &cbPatch, &btnPatch},
                    {{"lbMinMax", "cbMinMax", "btnMinMax"}, &lbMinMax, &cbMinMax, &btnMinMax}};
        int row = 0;
        for (auto& r : rows) {
            *r.label = NewNamed<QLabel>(pnlTables, r.names[0]);
            (*r.label)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            *r.combo = NewNamed<QComboBox>(pnlTables, r.names[1]);
            *r.button = NewSpeedButton(pnlTables, r.names[2]);
            g->addWidget(*r.label, row, 0);
            g->addWidget(*r.combo, row, 1);
            g->addWidget(*r.button, row, 2);
            ++row;
        }
        // After the loop row is 4, so this empty stretching row keeps the four table rows at the
        // top.
        g->setRowStretch(row, 1);
        // The MIDI row is built, connected and refreshed, but it stays hidden.
        for (QWidget* w : std::initializer_list<QWidget*>{lbMIDI, cbMIDI, btnMIDI})
            w->hide();
    }
    pnlTables->hide();
    s->addWidget(pnlTables, 1);

    connect(btOutput, &QToolButton::clicked, this, Guard("btOutput", [this] { btOutputClick(); }));
    connect(btInput, &QToolButton::clicked, this, Guard("btInput", [this] { btInputClick(); }));
    connect(btTables, &QToolButton::clicked, this, Guard("btTables", [this] { btTablesClick(); }));
    connect(scInput, &QScrollBar::valueChanged, this, Guard("scInput", [this] { scInputChange(); }));
    connect(btRecordDMX, &QToolButton::clicked, this, Guard("btRecordDMX", [this] { btRecordDMXClick(); }));
    // Only the operator's choice activates a table; a refill of the lists does not.
    connect(cbMIDI, &QComboBox::activated, this, Guard("cbMIDI", [this] { cbMIDIChange(); }));
    connect(cbDMXIn, &QComboBox::activated, this, Guard("cbDMXIn", [this] { cbDMXInChange(); }));
    connect(cbPatch, &QComboBox::activated, this, Guard("cbPatch", [this] { cbPatchChange(); }));
    connect(cbMinMax, &QComboBox::activated, this, Guard("cbMinMax", [this] { cbMinMaxChange(); }));
    connect(btnDMXIn, &QToolButton::clicked, this, Guard("btnDMXIn", [this] { btnDMXInClick(); }));
    connect(btnPatch, &QToolButton::clicked, this, Guard("btnPatch", [this] { btnPatchClick(); }));
    connect(btnMinMax, &QToolButton::clicked, this, Guard("btnMinMax", [this] { btnMinMaxClick(); }));
    // The page buttons serve both modes; the rest edit-DMX mode only (key command line).
    for (TSpeedButton* b : {btOutput, btInput, btTables})
        b->setProperty("Tag", 0);
    for (TSpeedButton* b : {btRecordDMX, btnMIDI, btnDMXIn, btnPatch, btnMinMax})
        b->setProperty("Tag", 1);
    // The panel starts on the output page.
    ShowPage(pnlOutput);
}

bool TSignalPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Only pnlButtons' resizes are handled, and every event still goes on to the base class.
    if (watched == pnlButtons && event->type() == QEvent::Resize)
        pnlButtonsResize();
    return QWidget::eventFilter(watched, event);
}

void TSignalPanel::ShowPage(QWidget* Page)
{
    btOutput->setChecked(Page == pnlOutput);
    btInput->setChecked(Page == pnlInput);
    btTables->setChecked(Page == pnlTables);
    // The list is spelled as QWidget* because pnlOutput has a different pointer type from the
    // other two pages.
    for (QWidget* p : std::initializer_list<QWidget*>{pnlOutput, pnlInput, pnlTables})
        p->setVisible(p == Page);
}

void TSignalPanel::btOutputClick() { ShowPage(pnlOutput); }

void TSignalPanel::btInputClick() { ShowPage(pnlInput); }

void TSignalPanel::btTablesClick() { ShowPage(pnlTables); }

void TSignalPanel::pnlButtonsResize()
{
    // Heights are clamped to zero, so a column too short for the three rows never gets a negative
    // size.
    const TPageButtonRows r = PageButtonRows(pnlButtons->height());
    const int w = pnlButtons->width();
    btOutput->setGeometry(0, r.Output.Top, w, std::max(r.Output.Height, 0));
    btInput->setGeometry(0, r.Input.Top, w, std::max(r.Input.Height, 0));
    btTables->setGeometry(0, r.Tables.Top, w, std::max(r.Tables.Height, 0));
}

void TSignalPanel::scInputChange() { Input->SetChPosition(scInput->value()); }

// ---------------------------------------------------------------------------
// Tables

namespace {

// Refills Combo with Choice, without telling anyone.
void fill(QComboBox* Combo, const TTableChoice& Choice)
{
    // The blocker lasts until the function returns, so nothing connected to the combo hears the
    // clear, the new items or the index.
    const QSignalBlocker block(Combo);
    Combo->clear();
    Combo->addItems(Choice.Items);
    Combo->setCurrentIndex(Choice.Index);
}

template <typename List>
QStringList namesOf(const List& Tables)
{
    QStringList names;
    names.reserve(qsizetype(Tables.size()));
    for (const auto& t : Tables)
        names << t->Name;
    return names;
}

template <typename T>
std::optional<QString> nameOf(const T* Active)
{
    // No active table gives an empty optional, so TableChoice is told that nothing is active.
    return Active ? std::optional<QString>(Active->Name) : std::nullopt;
}

void refreshActions(QComboBox* Combo, TActionsHandler& Handler)
{
    const TTableChoice c = TableChoice(LNone, namesOf(Handler.ActionsLists), nameOf(Handler.ActiveActionsList));
    // DropActive means the active list is not among the choices, so the handler drops it to match
    // what the combo shows.
    if (c.DropActive)
        Handler.ActiveActionsList = nullptr;
    fill(Combo, c);
}

// True when the choice made another list active.
bool chooseActions(QComboBox* Combo, TActionsHandler& Handler)
{
    const int index = Combo->currentIndex();
    const TActionsList* before = Handler.ActiveActionsList;
    // Index 0 is the none entry and -1 is an empty combo; both leave no list active. Any other
    // index is looked up by its text.
    Handler.ActiveActionsList = index <= 0 ? nullptr : Handler.GetListByName(Combo->itemText(index));
    // The comparison is by pointer, so picking the list that is already active reports no change.
    return Handler.ActiveActionsList != before;
}

} // namespace

void TSignalPanel::RefreshTables()
{
    // The four lists are refilled in the order of the rows.
    RefreshMIDIList();
    RefreshDMXInList();
    RefreshPatchList();
    RefreshMinMaxList();
}

void TSignalPanel::RefreshMIDIList()
{
    if (show_)
        refreshActions(cbMIDI, show_->MIDIInAction);
}

void TSignalPanel::RefreshDMXInList()
{
    if (show_)
        refreshActions(cbDMXIn, show_->DMXInAction);
}

void TSignalPanel::RefreshPatchList()
{
    if (!show_)
        return;
    TchannelPatchProfiles& p = show_->ChannelPatchProfiles;
    const TTableChoice c = TableChoice(LNone, namesOf(p.ProfilesList), nameOf(p.ActiveChannelPatchProfile));
    // A profile that is gone must not go on patching the output the drop-down says is unpatched.
    if (c.DropActive)
        p.SetNoActiveChannelPatchProfile();
    fill(cbPatch, c);
}

void TSignalPanel::RefreshMinMaxList()
{
    if (!show_)
        return;
    TMinMaxTables& t = show_->MinMaxTables;
    const TTableChoice c = TableChoice(LNone, namesOf(t.MinMaxTables), nameOf(t.ActiveMinMaxTable));
    // Likewise a vanished table no longer scales the output.
    if (c.DropActive)
        t.SetNoActiveMinMaxTable();
    fill(cbMinMax, c);
}

// The show file names the active tables, so another choice is a change to save.

void TSignalPanel::cbMIDIChange()
{
    if (show_ && chooseActions(cbMIDI, show_->MIDIInAction))
        show_->Modified = true;
}

void TSignalPanel::cbDMXInChange()
{
    if (show_ && chooseActions(cbDMXIn, show_->DMXInAction))
        show_->Modified = true;
}

void TSignalPanel::cbPatchChange()
{
    if (!show_)
        return;
    TchannelPatchProfiles& profiles = show_->ChannelPatchProfiles;
    const TchannelPatchProfile* before = profiles.ActiveChannelPatchProfile;
    const int index = cbPatch->currentIndex();
    // As with the actions lists, the first item or no item means no profile is active.
    if (index <= 0)
        profiles.SetNoActiveChannelPatchProfile();
    else
        profiles.SetActiveChannelPatchProfile(cbPatch->itemText(index));
    // For example, picking the profile that is already active leaves the pointer the same, so the
    // show is not marked modified.
    if (profiles.ActiveChannelPatchProfile != before)
        show_->Modified = true;
}

void TSignalPanel::cbMinMaxChange()
{
    if (!show_)
        return;
    TMinMaxTables& tables = show_->MinMaxTables;
    const TMinMaxTable* before = tables.ActiveMinMaxTable;
    const int index = cbMinMax->currentIndex();
    if (index <= 0)
        tables.SetNoActiveMinMaxTable();
    else
        tables.SetActiveMinMaxTable(cbMinMax->itemText(index));
    if (tables.ActiveMinMaxTable != before)
        show_->Modified = true;
}

void TSignalPanel::btnDMXInClick()
{
    if (!show_)
        return;
    // The show is marked modified before the editor opens, whether or not anything is then edited.
    show_->Modified = true;
    {
        TfrmInputDMX editor(window());
        editor.SetupAction(show_->DMXInAction);
    }
    // The editor may have added, renamed or removed lists, so the combo is refilled, and an active
    // list that is gone is dropped.
    RefreshDMXInList();
}

void TSignalPanel::btnPatchClick()
{
    if (!show_)
        return;
    show_->Modified = true;
    {
        TfrmPatches editor(window());
        editor.EditChannelPatchProfiles(show_->ChannelPatchProfiles);
    }
    RefreshPatchList();
    // The combo's current item is then applied again, so the active profile is the one found by
    // the name the combo shows.
    cbPatchChange();
}

void TSignalPanel::btnMinMaxClick()
{
    if (!show_)
        return;
    show_->Modified = true;
    {
        TfrmMinMax editor(window());
        editor.EditMinMaxTables(show_->MinMaxTables);
    }
    RefreshMinMaxList();
    // As for the patch, the active table is looked up again from the combo's current item.
    cbMinMaxChange();
}

// ---------------------------------------------------------------------------
// Recording

void TSignalPanel::btRecordDMXClick()
{
    if (!show_)
        return;
    // The programs are stopped and reset before recording, and RunStateChanged lets the play
    // buttons show this before the recorder opens.
    show_->Programs.SetActive(false);
    show_->Programs.Reset();
    emit RunStateChanged();
    {
        // The recorder is destroyed at the end of this scope, so RecordingClosed is emitted only
        // after it is gone.
        TfrmInputDMXRecord recorder(recordHost_, window());
        recorder.RecordScenes();
    }
    emit RecordingClosed();
}

void TSignalPanel::RefreshTexts()
{
    SetHint(btOutput, LHintSignalOutput);
    SetHint(btInput, LHintSignalInput);
    SetHint(btTables, LHintSignalTables);
    SetHint(cbPatch, LHintSignalTablePatch);
    SetHint(cbMinMax, LHintSignalTableMinMax);
    SetHint(cbDMXIn, LHintSignalTableDMXIn);
    SetHint(cbMIDI, LHintSignalTableMIDI);
    lbMIDI->setText(LMIDI);
    lbMinMax->setText(LMinMax);
    lbDMXIn->setText(LDMXIn);
    lbPatch->setText(LPatch);
    for (auto* b : {btnMIDI, btnDMXIn, btnPatch, btnMinMax})
        b->setText(LEditButton);
    SetWholeHint(btRecordDMX, LBtRecordDMX);
    // The page shown stays; the page buttons show three letters.
    btOutput->setText(SignalPageCaption(LOutput));
    btInput->setText(SignalPageCaption(LInput));
    btTables->setText(SignalPageCaption(LTables));
    // "none" follows the language.
    RefreshTables();
}

// In this panel only recording depends on the mode; the page buttons and tables stay usable in
// both modes.
void TSignalPanel::ShowMode(bool EditMode) { btRecordDMX->setEnabled(EditMode); }

void TSignalPanel::StartMonitor()
{
    // Qt's precise timer type keeps the monitor's ticks close to their interval, where the coarse
    // type lets them drift.
    Input->Timer->setTimerType(Qt::PreciseTimer);
    Input->Timer->start();
}
