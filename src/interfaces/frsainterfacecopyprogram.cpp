/*
 * Edits a show's stand-alone settings (TSAinterface) in place and loads them into a chosen USB
 * stand-alone driver. CopyPrograms keeps only the TInterfaceUSBSA drivers and fills the lists in a
 * fixed order: firmware, speed texts, interface and channel count, quick macro, start settings,
 * then the start program. It then runs the dialog modally. Each change handler writes its combo
 * index straight into the settings and calls RefreshSAPrograms, which rebuilds the slot table,
 * memory bar, Program button and start-program list from SARefreshList. QSignalBlocker and the
 * WCanChange flag keep changes made by the code from being written back. Program runs
 * SAProgramInterface with this dialog as host, and the host calls drive the wait window.
 */
#include "interfaces/frsainterfacecopyprogram.h"

#include "common/dmxutilsgui.h"
#include "common/frwait.h"
#include "common/language.h"
#include "common/reporter.h"
#include "interfaces/classinterfaceusbsa.h"
#include "interfaces/frsainterfaceenterprogrammode.h"
#include "show/classcontrols.h"
#include "show/classprogramscene.h"
#include "show/classsainterface.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <chrono>
#include <exception>
#include <iterator>
#include <memory>
#include <thread>

namespace {

// ChannelsPerScene maps the cbNumberChannels index into this array, so the combo entries must
// follow this order.
constexpr int kChannelChoices[] = {32, 64, 128, 256, 512};
// The loop list holds 1..255, so entry e is stored as e + 1. The transition list holds 0..50, so
// entry and stored value are equal.
constexpr int kMaxLoops = 255;
constexpr int kMaxTransition = 50;
// Shown after each driver's port in the interface list, as the port, a dash, then this text.
const QString kTypeName = QStringLiteral("Korvane SA USB interface");

// Column indices of the slot table; colCount is the number of columns, not a column.
enum TColumn { colSlot, colName, colScenes, colTime, colLoop, colSum, colTransition, colCount };

// Returns the same pointer it was given, so a widget can be created and named in one expression.
template <class W>
W* named(W* w, const char* name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

// Puts Index into a list without its change handler storing anything.
void choose(QComboBox* box, int index)
{
    // The blocker lasts to the end of the function, so only this one index change is silenced.
    const QSignalBlocker block(box);
    box->setCurrentIndex(index);
}

// The quick macro's name from an entry "[F3] display name"; empty for "none".
QString macroName(const QString& entry)
{
    if (!entry.startsWith(QLatin1Char('[')))
        return QString();
    const qsizetype end = entry.indexOf(QLatin1Char(']'));
    // For "[F3] Lights" the ']' is at index 3, so mid(1, 2) gives "F3"; an entry without a leading
    // '[' or without a ']' gives an empty name.
    return end < 0 ? QString() : entry.mid(1, end - 1);
}

} // namespace

TfrmSAInterfaceCopyProgram::TfrmSAInterfaceCopyProgram(QWidget* parent)
    : QDialog(parent), sleep_([](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); })
{
    setObjectName(QStringLiteral("frmSAInterfaceCopyProgram"));
    setMinimumSize(792, 560);
    resize(792, 560);

    lbInterface = named(new QLabel(this), "lbInterface");
    cbInterface = named(new QComboBox(this), "cbInterface");
    lbChannelCount = named(new QLabel(this), "lbChannelCount");
    cbFirmware = named(new QComboBox(this), "cbFirmware");
    lbNumberChannels = named(new QLabel(this), "lbNumberChannels");
    cbNumberChannels = named(new QComboBox(this), "cbNumberChannels");
    lbAvailablePrograms = named(new QLabel(this), "lbAvailablePrograms");
    lstPrograms = named(new QListWidget(this), "lstPrograms");
    btAdd = named(new QPushButton(this), "btAdd");
    btAddAll = named(new QPushButton(this), "btAddAll");
    btRemove = named(new QPushButton(this), "btRemove");
    btRemoveAll = named(new QPushButton(this), "btRemoveAll");
    btUp = named(new QPushButton(this), "btUp");
    btDown = named(new QPushButton(this), "btDown");
    lbInterfacePrograms = named(new QLabel(this), "lbInterfacePrograms");
    lstInterfacePrograms = named(new QTreeWidget(this), "lstInterfacePrograms");
    lbProgramSpeed = named(new QLabel(this), "lbProgramSpeed");
    cbProgramSpeed = named(new QComboBox(this), "cbProgramSpeed");
    lbProgramLoop = named(new QLabel(this), "lbProgramLoop");
    cbProgramLoop = named(new QComboBox(this), "cbProgramLoop");
    lbProgramTransition = named(new QLabel(this), "lbProgramTransition");
    cbProgramTransition = named(new QComboBox(this), "cbProgramTransition");
    lbQuickMacro = named(new QLabel(this), "lbQuickMacro");
    cbQuickMacro = named(new QComboBox(this), "cbQuickMacro");
    lbStartProgram = named(new QLabel(this), "lbStartProgram");
    cbStartProgram = named(new QComboBox(this), "cbStartProgram");
    lbStartSpeed = named(new QLabel(this), "lbStartSpeed");
    cbStartSpeed = named(new QComboBox(this), "cbStartSpeed");
    lbStartMode = named(new QLabel(this), "lbStartMode");
    cbStartMode = named(new QComboBox(this), "cbStartMode");
    lbMemory = named(new QLabel(this), "lbMemory");
    totalmem = named(new QProgressBar(this), "totalmem");
    btProgram = named(new QPushButton(this), "btProgram");
    btExit = named(new QPushButton(this), "btExit");

    // The slot table is read-only with one whole row selectable, and selectedSlot reads the slot
    // number from that row.
    lstInterfacePrograms->setRootIsDecorated(false);
    lstInterfacePrograms->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstInterfacePrograms->setSelectionMode(QAbstractItemView::SingleSelection);
    lstInterfacePrograms->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstInterfacePrograms->setColumnCount(colCount);
    lstInterfacePrograms->header()->setStretchLastSection(false);
    for (int i = 0; i < colCount; ++i)
        lstInterfacePrograms->headerItem()->setTextAlignment(i, i == colName ? Qt::AlignLeft : Qt::AlignCenter);
    // Only RefreshSAPrograms enables it, when the list reports that it can be programmed.
    btProgram->setEnabled(false);
    totalmem->setTextVisible(true);

    // Entry 0 is 1 loop, so the loop handlers add one when storing.
    for (int i = 1; i <= kMaxLoops; ++i)
        cbProgramLoop->addItem(QString::number(i));
    for (int i = 0; i <= kMaxTransition; ++i)
        cbProgramTransition->addItem(QString::number(i));

    // Stacks three bands over the button bar: interface and channels, the two program lists with
    // the per-slot combos, then the grid with start settings, macro and memory.
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(lbInterface);
    top->addWidget(cbInterface, 1);
    top->addWidget(cbFirmware);
    top->addWidget(lbNumberChannels);
    top->addWidget(cbNumberChannels);
    top->addWidget(lbChannelCount, 1);
    layout->addLayout(top);

    auto* middle = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(lbAvailablePrograms);
    left->addWidget(lstPrograms);
    middle->addLayout(left, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {btAdd, btAddAll, btRemove, btRemoveAll, btUp, btDown})
        buttons->addWidget(b);
    buttons->addStretch();
    middle->addLayout(buttons);
    auto* right = new QVBoxLayout;
    right->addWidget(lbInterfacePrograms);
    right->addWidget(lstInterfacePrograms, 1);
    auto* slotRow = new QHBoxLayout;
    for (auto [label, box] : {std::pair{lbProgramSpeed, cbProgramSpeed}, std::pair{lbProgramLoop, cbProgramLoop},
                              std::pair{lbProgramTransition, cbProgramTransition}}) {
        slotRow->addWidget(label);
        slotRow->addWidget(box);
    }
    slotRow->addStretch();
    right->addLayout(slotRow);
    middle->addLayout(right, 2);
    layout->addLayout(middle, 1);

    auto* settings = new QGridLayout;
    settings->addWidget(lbStartProgram, 0, 0);
    settings->addWidget(cbStartProgram, 0, 1);
    settings->addWidget(lbStartSpeed, 0, 2);
    settings->addWidget(cbStartSpeed, 0, 3);
    settings->addWidget(lbStartMode, 0, 4);
    settings->addWidget(cbStartMode, 0, 5);
    settings->addWidget(lbQuickMacro, 1, 0);
    settings->addWidget(cbQuickMacro, 1, 1);
    settings->addWidget(lbMemory, 1, 2);
    settings->addWidget(totalmem, 1, 3, 1, 3);
    layout->addLayout(settings);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(btProgram);
    bottom->addWidget(btExit);
    layout->addLayout(bottom);

    // Texts.
    setWindowTitle(LSACopy);
    lbInterface->setText(LSACopyInterface);
    lbNumberChannels->setText(LSACopyNumberOfChannels);
    lbAvailablePrograms->setText(LSACopyAvailablePrograms);
    lbInterfacePrograms->setText(LSACopyInterfacePrograms);
    btAdd->setText(LSACopyAdd);
    btAddAll->setText(LSACopyAddAll);
    btRemove->setText(LSACopyRemove);
    btRemoveAll->setText(LSACopyRemoveAll);
    btUp->setText(LSACopyUp);
    btDown->setText(LSACopyDown);
    lbProgramSpeed->setText(LSATimeIndex);
    lbProgramLoop->setText(LSALoop);
    lbProgramTransition->setText(LSATransition);
    lbQuickMacro->setText(LSACopyMacro);
    btProgram->setText(LSACopyProgram);
    btExit->setText(LSACopyExit);
    lbMemory->setText(LSACopyMemory);
    lbStartProgram->setText(LSALbStartProgram);
    lbStartSpeed->setText(LSALbStartSpeed);
    lbStartMode->setText(LSALbStartMode);
    // The firmware index is the stored Version, so the order here is the version order. With three
    // entries, CopyPrograms resets a Version of 3 or more to 0.
    cbFirmware->addItems({LSAFirmware1, LSAFirmware2, LSAFirmware3});
    // The start mode is stored as the index into this list.
    cbStartMode->addItems({LSAModeA1, LSAModeA2, LSAModeSO});
    lstInterfacePrograms->setHeaderLabels(
        {QStringLiteral("#"), LProgramName, LSASceneCount, LSATimeIndex, LSALoop, LSATotalTime, LSATransition});
    PutAccelInForm(this);

    // Handlers are connected only after the lists are filled, so building them above fires none of
    // them.
    connect(cbInterface, &QComboBox::currentIndexChanged, this, &TfrmSAInterfaceCopyProgram::cbInterfaceChange);
    connect(cbFirmware, &QComboBox::currentIndexChanged, this, &TfrmSAInterfaceCopyProgram::cbFirmwareChange);
    connect(cbNumberChannels, &QComboBox::currentIndexChanged, this,
            &TfrmSAInterfaceCopyProgram::cbNumberChannelsChange);
    // A double click adds the current program, just as Add does.
    connect(lstPrograms, &QListWidget::itemDoubleClicked, this, &TfrmSAInterfaceCopyProgram::btAddClick);
    connect(btAdd, &QPushButton::clicked, this, &TfrmSAInterfaceCopyProgram::btAddClick);
    connect(btAddAll, &QPushButton::clicked, this, &TfrmSAInterfaceCopyProgram::btAddAllClick);
    connect(btRemove, &QPushButton::clicked, this, &TfrmSAInterfaceCopyProgram::btRemoveClick);
    connect(btRemoveAll, &QPushButton::clicked, this, &TfrmSAInterfaceCopyProgram::btRemoveAllClick);
    connect(btUp, &QPushButton::clicked, this, &TfrmSAInterfaceCopyProgram::btUpClick);
    connect(btDown, &QPushButton::clicked, this, &TfrmSAInterfaceCopyProgram::btDownClick);
    // A change of selection, not a click, loads the selected slot's values into the three per-slot
    // combos.
    connect(lstInterfacePrograms, &QTreeWidget::itemSelectionChanged, this,
            &TfrmSAInterfaceCopyProgram::lstInterfaceProgramsClick);
    connect(cbProgramSpeed, &QComboBox::currentIndexChanged, this, &TfrmSAInterfaceCopyProgram::cbProgramSpeedChange);
    connect(cbProgramLoop, &QComboBox::currentIndexChanged, this, &TfrmSAInterfaceCopyProgram::cbProgramLoopChange);
    connect(cbProgramTransition, &QComboBox::currentIndexChanged, this,
            &TfrmSAInterfaceCopyProgram::cbProgramTransitionChange);
    connect(cbStartProgram, &QComboBox::currentIndexChanged, this, &TfrmSAInterfaceCopyProgram::cbStartProgramChange);
    connect(cbStartSpeed, &QComboBox::currentIndexChanged, this, &TfrmSAInterfaceCopyProgram::cbStartSpeedChange);
    connect(cbStartMode, &QComboBox::currentIndexChanged, this, &TfrmSAInterfaceCopyProgram::cbStartModeChange);
    connect(btProgram, &QPushButton::clicked, this, &TfrmSAInterfaceCopyProgram::btProgramClick);
    connect(btExit, &QPushButton::clicked, this, &TfrmSAInterfaceCopyProgram::btExitClick);
}

TfrmSAInterfaceCopyProgram::~TfrmSAInterfaceCopyProgram() = default;

void TfrmSAInterfaceCopyProgram::SetSleeper(std::function<void(int)> sleeper)
{
    // An empty function is ignored, and the previous sleeper stays.
    if (sleeper)
        sleep_ = std::move(sleeper);
}

void TfrmSAInterfaceCopyProgram::CopyPrograms(TPrograms* PPrograms, TSAinterface* PSAInterface,
                                              const std::vector<TInterfaceBase*>& PSAInterfacesList,
                                              const TMacros* QuickMacros)
{
    WPrograms = PPrograms;
    WSAInterface = PSAInterface;
    quickMacros_ = QuickMacros;
    WSAInterfacesList.clear();
    // Drivers of any other dynamic type are dropped and never offered.
    for (TInterfaceBase* driver : PSAInterfacesList)
        if (auto* sa = dynamic_cast<TInterfaceUSBSA*>(driver))
            WSAInterfacesList.push_back(sa);
    // With no programs, no settings or no stand-alone driver, the dialog does not open, but the
    // pointers stored above remain.
    if (!WPrograms || !WSAInterface || WSAInterfacesList.empty())
        return;

    {
        // Blocked so that filling the list cannot call cbInterfaceChange before the firmware and
        // speed lists are ready.
        const QSignalBlocker block(cbInterface);
        cbInterface->clear();
        for (TInterfaceUSBSA* driver : WSAInterfacesList)
            cbInterface->addItem(driver->Port + QLatin1Char('-') + kTypeName);
    }
    lstPrograms->clear();
    for (const auto& p : WPrograms->Programs)
        lstPrograms->addItem(p->ProgramName);

    // The firmware first, so that the list, its times and the memory are its own.
    if (WSAInterface->Version >= cbFirmware->count())
        WSAInterface->Version = 0;
    // The reset above keeps Version inside the three firmware entries.
    choose(cbFirmware, WSAInterface->Version);
    // The speed texts depend on Version, so they are built after the firmware is chosen.
    SpeedCombos();
    // Version 0 hides the start settings, loops and transition; RefreshSAPrograms also hides the
    // matching columns.
    setSlotListsVisible(WSAInterface->Version != 0);

    // Selects interface 0 silently and then calls its handler once by hand. This builds the
    // channel count and the slot table exactly once.
    choose(cbInterface, 0);
    cbInterfaceChange();
    // From here on the per-slot combos may store into the settings; lstInterfaceProgramsClick
    // lowers the flag while it loads a slot.
    WCanChange = true;

    cbQuickMacro->clear();
    cbQuickMacro->addItem(LNone);
    int macroEntry = 0;
    // Tries F1 to F12 in order and skips a missing key or a macro whose Func is nonzero. Without
    // QuickMacros, only the None entry is left.
    for (int n = 1; n <= 12 && quickMacros_; ++n) {
        const QString name = QStringLiteral("F%1").arg(n);
        const TMacro* m = quickMacros_->Get(name);
        if (!m || m->Func != 0)
            continue;
        cbQuickMacro->addItem(QLatin1Char('[') + m->MacroName + QStringLiteral("] ") + m->DisplayName);
        // The entry whose name equals the stored Macro is selected; if none matches, None at index
        // 0 stays selected.
        if (m->MacroName == WSAInterface->Macro)
            macroEntry = cbQuickMacro->count() - 1;
    }
    // cbQuickMacro has no change handler, so its text is read only when programming and after the
    // dialog closes.
    cbQuickMacro->setCurrentIndex(macroEntry);

    // Stored values whose entry lies past a list's end become 0.
    if (SAStoredEntry(WSAInterface->StartSpeed, cbStartSpeed->count()) != WSAInterface->StartSpeed)
        WSAInterface->StartSpeed = 0;
    if (SAStoredEntry(WSAInterface->StartMode, cbStartMode->count()) != WSAInterface->StartMode)
        WSAInterface->StartMode = 0;
    // choose blocks the handlers, so these lines only show the stored values without storing them
    // again.
    choose(cbStartSpeed, WSAInterface->StartSpeed);
    choose(cbStartMode, WSAInterface->StartMode);
    // Runs last so that the start-program list is built from the final slot table.
    RefreshStartProgramCombo();

    CenterOnScreen(this);
    ExecModal(*this);
    // The chosen quick macro is written back after the modal run, however the dialog was closed.
    if (WSAInterface)
        WSAInterface->Macro = macroName(cbQuickMacro->currentText());
}

std::int32_t TfrmSAInterfaceCopyProgram::ChannelsPerScene() const
{
    const int i = cbNumberChannels->currentIndex();
    // An index outside the array, such as -1 for an empty combo, falls back to 512.
    return i >= 0 && i < static_cast<int>(std::size(kChannelChoices)) ? kChannelChoices[i] : 512;
}

void TfrmSAInterfaceCopyProgram::cbInterfaceChange()
{
    const int i = cbInterface->currentIndex();
    // An index outside the driver list leaves WInterface null and rejects the dialog.
    if (i < 0 || i >= static_cast<int>(WSAInterfacesList.size())) {
        WInterface = nullptr;
        reject();
        return;
    }
    WInterface = WSAInterfacesList[static_cast<std::size_t>(i)];
    // The highest channel the show's programs use from this driver's StartChannel;
    // SAChannelsForUse turns it into the count to preselect.
    const std::int32_t used = SAHighestUsedChannel(*WPrograms, WInterface->StartChannel);
    // The '%' in LUsedChannelCount is replaced by the count.
    lbChannelCount->setText(QString(LUsedChannelCount).replace(QLatin1Char('%'), QString::number(used)));
    const std::int32_t n = SAChannelsForUse(used);
    {
        const QSignalBlocker block(cbNumberChannels);
        cbNumberChannels->clear();
        int chosen = 0;
        // If n matches none of the choices, chosen stays 0, which is 32 channels.
        for (const int choice : kChannelChoices) {
            if (choice == n)
                chosen = cbNumberChannels->count();
            cbNumberChannels->addItem(QString::number(choice));
        }
        cbNumberChannels->setCurrentIndex(chosen);
    }
    // The blocker kept cbNumberChannelsChange from running, so the table is rebuilt here, once,
    // after the count is set.
    RefreshSAPrograms();
}

void TfrmSAInterfaceCopyProgram::cbFirmwareChange()
{
    if (!WSAInterface || cbFirmware->currentIndex() < 0)
        return;
    // The combo index is stored as the firmware version.
    WSAInterface->Version = static_cast<std::uint8_t>(cbFirmware->currentIndex());
    setSlotListsVisible(WSAInterface->Version != 0);
    // Visibility and speed texts come first, then the table, which reads Version for its column
    // layout.
    SpeedCombos();
    RefreshSAPrograms();
}

void TfrmSAInterfaceCopyProgram::cbNumberChannelsChange() { RefreshSAPrograms(); }

void TfrmSAInterfaceCopyProgram::setSlotListsVisible(bool visible)
{
    for (QWidget* w : std::initializer_list<QWidget*>{lbStartProgram, cbStartProgram, lbStartSpeed, cbStartSpeed,
                                                      lbStartMode, cbStartMode, lbProgramLoop, cbProgramLoop,
                                                      lbProgramTransition, cbProgramTransition})
        w->setVisible(visible);
}

void TfrmSAInterfaceCopyProgram::SpeedCombos()
{
    // Without settings, the texts follow version 2.
    const std::uint8_t version = WSAInterface ? WSAInterface->Version : 2;
    for (QComboBox* box : {cbProgramSpeed, cbStartSpeed}) {
        const QSignalBlocker block(box);
        // Each rebuild adds SA_SPEED_COUNT entries, so the old index still fits and only the shown
        // times change with the version.
        const int chosen = box->currentIndex();
        box->clear();
        for (int i = 0; i < SA_SPEED_COUNT; ++i)
            box->addItem(SAScreenTime(SASceneTimeMS(version, i)));
        box->setCurrentIndex(chosen);
    }
}

void TfrmSAInterfaceCopyProgram::RefreshSAPrograms()
{
    if (!WSAInterface || !WPrograms)
        return;
    // SARefreshList works out the rows, memory use and whether programming is possible from the
    // settings and the channel count. WList keeps that result for the start-program list and the
    // Program button.
    WList = SARefreshList(*WSAInterface, *WPrograms, ChannelsPerScene());

    {
        // Blocked so that clearing and refilling the table does not fire
        // lstInterfaceProgramsClick; repainting is paused while the rows are added.
        const QSignalBlocker block(lstInterfacePrograms);
        lstInterfacePrograms->setUpdatesEnabled(false);
        lstInterfacePrograms->clear();
        // Version 0 gives the name a wider column and hides loops, total and transition.
        const bool first = WSAInterface->Version == 0;
        lstInterfacePrograms->setColumnWidth(colSlot, 30);
        lstInterfacePrograms->setColumnWidth(colName, first ? 280 : 130);
        lstInterfacePrograms->setColumnWidth(colScenes, 70);
        lstInterfacePrograms->setColumnWidth(colTime, 70);
        for (const int c : {colLoop, colSum, colTransition}) {
            lstInterfacePrograms->setColumnHidden(c, first);
            if (!first)
                lstInterfacePrograms->setColumnWidth(c, 50);
        }
        for (const TSARow& row : WList.Rows) {
            auto* item = new QTreeWidgetItem(lstInterfacePrograms);
            item->setText(colSlot, QString::number(row.Slot));
            item->setText(colName, row.Name);
            item->setText(colScenes, QString::number(row.SceneCount));
            item->setText(colTime, SAScreenTime(row.SceneTimeMs));
            item->setText(colLoop, QString::number(row.Loops));
            item->setText(colSum, SAScreenTime(row.TotalMs));
            item->setText(colTransition, QString::number(row.Transition));
            for (int c = 0; c < colCount; ++c)
                if (c != colName)
                    item->setTextAlignment(c, Qt::AlignCenter);
        }
        lstInterfacePrograms->setUpdatesEnabled(true);
    }

    totalmem->setMaximum(WList.MemoryMax);
    // Clamped to the maximum, so 1200 used of 1000 shows as a full bar at 1000.
    totalmem->setValue(std::min(WList.MemoryUsed, WList.MemoryMax));
    // The Program button follows CanProgram from the new list, not the memory bar.
    btProgram->setEnabled(WList.CanProgram);
    RefreshStartProgramCombo();
}

void TfrmSAInterfaceCopyProgram::RefreshStartProgramCombo()
{
    if (!WSAInterface)
        return;
    const QSignalBlocker block(cbStartProgram);
    cbStartProgram->clear();
    // Two fixed entries come first, then one entry per listed slot, written as "[slot] name".
    cbStartProgram->addItem(LSAProgram99);
    cbStartProgram->addItem(LSAProgram00);
    for (const TSARow& row : WList.Rows)
        cbStartProgram->addItem(QStringLiteral("[%1] %2").arg(row.Slot).arg(row.Name));
    // The list follows the stored choice; a start program the list no longer reaches
    // would have the interface start an empty slot, so it falls back to DMX/USB mode.
    const int entry = SAStartProgramEntry(WSAInterface->StartProgram, cbStartProgram->count());
    // Only a nonzero entry is written back, through SAStartProgramValue; entry 0 leaves the stored
    // value as it is.
    if (entry != 0)
        WSAInterface->StartProgram = SAStartProgramValue(entry);
    cbStartProgram->setCurrentIndex(entry);
}

int TfrmSAInterfaceCopyProgram::selectedSlot() const
{
    const QList<QTreeWidgetItem*> items = lstInterfacePrograms->selectedItems();
    // The slot comes from the first column's text, and text that is not a number gives 0 through
    // toInt.
    return items.isEmpty() ? 0 : items.first()->text(colSlot).toInt();
}

void TfrmSAInterfaceCopyProgram::lstInterfaceProgramsClick()
{
    const int slot = selectedSlot();
    // Only slots 1..SA_PROGRAM_SLOTS load values; anything else leaves the combos untouched.
    if (slot < 1 || slot > SA_PROGRAM_SLOTS || !WSAInterface)
        return;
    // Lowered so that setting the three combos below is not stored back through changeSlot.
    WCanChange = false;
    // A slot whose program is not found in the show gets entry 0 in each combo, and the combos are
    // disabled.
    const bool inShow = WPrograms && WPrograms->GetProgram(WSAInterface->Programs[slot]);
    if (inShow) {
        cbProgramSpeed->setCurrentIndex(SAStoredEntry(WSAInterface->SceneTime[slot], cbProgramSpeed->count()));
        // Loops are stored one higher than the entry, so a stored 3 shows entry 2.
        cbProgramLoop->setCurrentIndex(SAStoredEntry(WSAInterface->Loops[slot] - 1, cbProgramLoop->count()));
        cbProgramTransition->setCurrentIndex(
            SAStoredEntry(WSAInterface->Transition[slot], cbProgramTransition->count()));
    } else {
        for (QComboBox* box : {cbProgramSpeed, cbProgramLoop, cbProgramTransition})
            box->setCurrentIndex(0);
    }
    for (QComboBox* box : {cbProgramSpeed, cbProgramLoop, cbProgramTransition})
        box->setEnabled(inShow);
    WCanChange = true;
}

void TfrmSAInterfaceCopyProgram::changeSlot(const std::function<void(int, int)>& store, int entry)
{
    const int slot = selectedSlot();
    // Besides the slot range, it skips while WCanChange is false and when the entry is -1, as for
    // an empty combo.
    if (!WCanChange || slot < 1 || slot > SA_PROGRAM_SLOTS || entry < 0 || !WSAInterface)
        return;
    store(slot, entry);
    // The refresh recomputes the totals, memory and Program state after the stored change.
    RefreshSAPrograms();
}

void TfrmSAInterfaceCopyProgram::cbProgramSpeedChange()
{
    changeSlot([this](int slot, int e) { WSAInterface->SceneTime[slot] = static_cast<std::uint8_t>(e); },
               cbProgramSpeed->currentIndex());
}

void TfrmSAInterfaceCopyProgram::cbProgramLoopChange()
{
    // Entry e is stored as e + 1, so the first entry means 1 loop and the last means 255.
    changeSlot([this](int slot, int e) { WSAInterface->Loops[slot] = static_cast<std::uint8_t>(e + 1); },
               cbProgramLoop->currentIndex());
}

void TfrmSAInterfaceCopyProgram::cbProgramTransitionChange()
{
    changeSlot([this](int slot, int e) { WSAInterface->Transition[slot] = static_cast<std::uint8_t>(e); },
               cbProgramTransition->currentIndex());
}

void TfrmSAInterfaceCopyProgram::cbStartProgramChange()
{
    if (WSAInterface && cbStartProgram->currentIndex() >= 0)
        WSAInterface->StartProgram = SAStartProgramValue(cbStartProgram->currentIndex());
}

void TfrmSAInterfaceCopyProgram::cbStartSpeedChange()
{
    if (WSAInterface && cbStartSpeed->currentIndex() >= 0)
        WSAInterface->StartSpeed = static_cast<std::uint8_t>(cbStartSpeed->currentIndex());
}

void TfrmSAInterfaceCopyProgram::cbStartModeChange()
{
    if (WSAInterface && cbStartMode->currentIndex() >= 0)
        WSAInterface->StartMode = static_cast<std::uint8_t>(cbStartMode->currentIndex());
}

void TfrmSAInterfaceCopyProgram::btAddClick()
{
    QListWidgetItem* item = lstPrograms->currentItem();
    if (!item || !WSAInterface || !WPrograms)
        return;
    // The shown rows are counted against SA_PROGRAM_SLOTS; when the list is full,
    // LErrMaxSAPrograms is reported and nothing is added.
    if (lstInterfacePrograms->topLevelItemCount() >= SA_PROGRAM_SLOTS) {
        PErr(LErrMaxSAPrograms);
        return;
    }
    // The program is looked up by the name shown in the list.
    WSAInterface->Add(WPrograms->GetProgram(item->text()));
    RefreshSAPrograms();
}

void TfrmSAInterfaceCopyProgram::btAddAllClick()
{
    if (!WSAInterface || !WPrograms)
        return;
    // Add All replaces the list: it is cleared, then every show program is added in list order.
    WSAInterface->ClearList();
    for (int i = 0; i < lstPrograms->count(); ++i)
        WSAInterface->Add(WPrograms->GetProgram(lstPrograms->item(i)->text()));
    RefreshSAPrograms();
}

void TfrmSAInterfaceCopyProgram::btRemoveClick()
{
    const int slot = selectedSlot();
    if (slot < 1 || !WSAInterface)
        return;
    // Delete, MoveUp and MoveDown receive the slot number shown in the table's first column.
    WSAInterface->Delete(slot);
    RefreshSAPrograms();
}

void TfrmSAInterfaceCopyProgram::btRemoveAllClick()
{
    if (!WSAInterface)
        return;
    WSAInterface->ClearList();
    RefreshSAPrograms();
}

void TfrmSAInterfaceCopyProgram::btUpClick()
{
    const int slot = selectedSlot();
    if (slot < 1 || !WSAInterface)
        return;
    WSAInterface->MoveUp(slot);
    RefreshSAPrograms();
}

void TfrmSAInterfaceCopyProgram::btDownClick()
{
    const int slot = selectedSlot();
    if (slot < 1 || !WSAInterface)
        return;
    WSAInterface->MoveDown(slot);
    RefreshSAPrograms();
}

// Exit accepts; the edits are already in the settings, because every change was stored at once.
void TfrmSAInterfaceCopyProgram::btExitClick() { accept(); }

void TfrmSAInterfaceCopyProgram::btProgramClick()
{
    // Nothing is sent to a driver in error, or before CopyPrograms has set the driver, settings
    // and programs.
    if (!WInterface || WInterface->Error || !WSAInterface || !WPrograms)
        return;
    const QString macro = macroName(cbQuickMacro->currentText());
    // The F1 macro is looked up by the name inside the brackets, and None gives a null macro.
    const TMacro* f1 = macro.isEmpty() || !quickMacros_ ? nullptr : quickMacros_->Get(macro);
    try {
        const TSAProgramResult result =
            SAProgramInterface(WInterface, *WSAInterface, *WPrograms, ChannelsPerScene(), f1, *this, sleep_);
        // Only a Loaded result closes the dialog; any other result leaves it open for another try.
        if (result == TSAProgramResult::Loaded)
            accept();
    } catch (const std::exception& e) {
        // The run has closed its windows on the way out; the error never reaches the event loop.
        PErr(QString::fromLocal8Bit(e.what()));
    }
}

bool TfrmSAInterfaceCopyProgram::EnterProgramMode(TInterfaceUSBSA& Driver)
{
    // The program-mode window exists only for this call and is destroyed when it returns.
    const auto programMode = std::make_unique<TfrmSAinterfaceEnterProgramMode>(this);
    return programMode->EnterProgramMode(&Driver);
}

void TfrmSAInterfaceCopyProgram::PagesBegin()
{
    // The dialog is disabled during the run so its controls cannot change the settings while
    // loading.
    setEnabled(false);
    wait_ = std::make_unique<TfrmWait>(this);
    wait_->ShowNow();
}

void TfrmSAInterfaceCopyProgram::PageText(const QString& Text)
{
    // Text that arrives outside PagesBegin and PagesEnd is dropped.
    if (!wait_)
        return;
    wait_->lbWait->setText(Text);
    // The wait window repaints and the other interfaces keep their pump meanwhile.
    QCoreApplication::processEvents();
}

void TfrmSAInterfaceCopyProgram::PagesEnd()
{
    // The wait window is destroyed first, then the dialog is enabled again.
    wait_.reset();
    setEnabled(true);
}
