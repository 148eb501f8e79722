/*
 * Builds the quick macro dialog and ties its controls to the macro of the current key tab, which
 * it edits in place. Load keeps pointers to the show's states, macros, devices, process output and
 * held-key flags, then RefreshQuickMacro takes the tab's macro from QuickMacroForEditing and fills
 * the controls while WCanUpdate is false, so the change handlers fired by that filling return
 * early. Once WCanUpdate is true, each handler writes its control's value into WMacro and calls
 * markModified. The channel list is rebuilt from MacroItems after adds and removes, and the Test
 * button sets and clears the current key's flag in the shared KeyPressed array.
 */
#include "editors/frquickmacroeditor.h"

#include "common/dialogpartsgui.h"
#include "common/dmxutils.h"
#include "common/dmxutilsgui.h"
#include "common/language.h"
#include "common/reporter.h"
#include "show/classcontrols.h"
#include "show/classprocessoutput.h"
#include "show/classstate.h"

#include <QComboBox>
#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmQuickMacroEditor::TfrmQuickMacroEditor(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmQuickMacroEditor"));
    // Tab index i-1 is the key index 0..11 that key() returns and that selects both the macro and
    // the KeyPressed flag.
    tabKeys = NewNamed<QTabBar>(this, "tabKeys");
    for (int i = 1; i <= 12; ++i)
        tabKeys->addTab(QStringLiteral("F") + QString::number(i));

    pnlTop = NewNamed<QWidget>(this, "pnlTop");
    lbName = NewNamed<QLabel>(pnlTop, "lbName");
    edQuickMacroName = NewNamed<QLineEdit>(pnlTop, "edQuickMacroName");
    lbQuickMacroMode = NewNamed<QLabel>(pnlTop, "lbQuickMacroMode");
    auto* modes = new QWidget(pnlTop);
    rdValue = NewNamed<QRadioButton>(modes, "rdValue");
    rdFunction = NewNamed<QRadioButton>(modes, "rdFunction");
    rdState = NewNamed<QRadioButton>(modes, "rdState");
    lbBehavior = NewNamed<QLabel>(pnlTop, "lbBehavior");
    pnlBehavior = NewNamed<QWidget>(pnlTop, "pnlBehavior");
    rdPress = NewNamed<QRadioButton>(pnlBehavior, "rdPress");
    rdToggle = NewNamed<QRadioButton>(pnlBehavior, "rdToggle");

    pnlFunction = NewNamed<QWidget>(this, "pnlFunction");
    lbQuickMacroAction = NewNamed<QLabel>(pnlFunction, "lbQuickMacroAction");
    // The order here must match rdAction, whose index i stands for Func i+1 in checkAction and
    // rdColorIClick.
    static const char* const actionNames[] = {"rdColorI", "rdColorII", "rdGoboI", "rdGoboII", "rdSpecial", "rdPrisma"};
    for (std::size_t i = 0; i < rdAction.size(); ++i)
        rdAction[i] = NewNamed<QRadioButton>(pnlFunction, actionNames[i]);

    pnlState = NewNamed<QWidget>(this, "pnlState");
    lbQuickMacroState = NewNamed<QLabel>(pnlState, "lbQuickMacroState");
    cbQuickMacroState = NewNamed<QComboBox>(pnlState, "cbQuickMacroState");

    pnlValue = NewNamed<QWidget>(this, "pnlValue");
    lstMacro = NewNamed<QTreeWidget>(pnlValue, "lstMacro");
    lstMacro->setColumnCount(3);
    SetupFlatList(lstMacro);
    // Sorting is switched off and back on around each rebuild in RefreshQuickMacroItems, which
    // keeps whatever column and order is current.
    lstMacro->setSortingEnabled(true);
    lstMacro->sortByColumn(0, Qt::AscendingOrder);
    lbChannel = NewNamed<QLabel>(pnlValue, "lbChannel");
    edChannel = NewNamed<QSpinBox>(pnlValue, "edChannel");
    // This range is also the clamp CopyDeviceClick applies to device channels.
    edChannel->setRange(1, 4096);
    lbValue = NewNamed<QLabel>(pnlValue, "lbValue");
    edValue = NewNamed<QSpinBox>(pnlValue, "edValue");
    // The 0..255 range keeps the uint8_t casts in addItem and edValueChange exact.
    edValue->setRange(0, 255);
    lbChannelDescription = NewNamed<QLabel>(pnlValue, "lbChannelDescription");
    edChannelDescription = NewReadOnlyEdit(pnlValue, "edChannelDescription");
    btAdd = NewDialogButton(pnlValue, "btAdd");
    btRemove = NewDialogButton(pnlValue, "btRemove");
    btCopyDevice = NewDialogButton(pnlValue, "btCopyDevice");
    // The menu starts empty and is refilled by mnuDevicesPopup each time Copy device is clicked.
    mnuDevices = new QMenu(this);
    mnuDevices->setObjectName(QStringLiteral("mnuDevices"));
    btTest = NewDialogButton(pnlValue, "btTest");
    btOk = NewNamed<QPushButton>(this, "btOk");
    btOk->setDefault(true);

    // Layout.
    auto* modeRow = new QHBoxLayout(modes);
    modeRow->setContentsMargins(0, 0, 0, 0);
    modeRow->addWidget(rdValue);
    modeRow->addWidget(rdFunction);
    modeRow->addWidget(rdState);
    modeRow->addStretch();
    auto* behaviorRow = new QHBoxLayout(pnlBehavior);
    behaviorRow->setContentsMargins(0, 0, 0, 0);
    behaviorRow->addWidget(rdPress);
    behaviorRow->addWidget(rdToggle);
    behaviorRow->addStretch();
    auto* top = new QGridLayout(pnlTop);
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(lbName, 0, 0);
    top->addWidget(edQuickMacroName, 0, 1);
    top->addWidget(lbQuickMacroMode, 1, 0);
    top->addWidget(modes, 1, 1);
    top->addWidget(lbBehavior, 2, 0);
    top->addWidget(pnlBehavior, 2, 1);
    auto* function = new QVBoxLayout(pnlFunction);
    function->addWidget(lbQuickMacroAction);
    for (QRadioButton* r : rdAction)
        function->addWidget(r);
    function->addStretch();
    auto* state = new QHBoxLayout(pnlState);
    state->addWidget(lbQuickMacroState);
    state->addWidget(cbQuickMacroState, 1);
    auto* value = new QGridLayout(pnlValue);
    value->addWidget(lstMacro, 0, 0, 1, 4);
    value->addWidget(lbChannel, 1, 0);
    value->addWidget(edChannel, 1, 1);
    value->addWidget(lbValue, 1, 2);
    value->addWidget(edValue, 1, 3);
    value->addWidget(lbChannelDescription, 2, 0);
    value->addWidget(edChannelDescription, 2, 1, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btAdd);
    buttons->addWidget(btRemove);
    buttons->addWidget(btCopyDevice);
    buttons->addWidget(btTest);
    value->addLayout(buttons, 3, 0, 1, 4);
    auto* root = new QVBoxLayout(this);
    root->addWidget(tabKeys);
    root->addWidget(pnlTop);
    root->addWidget(pnlValue, 1);
    root->addWidget(pnlFunction, 1);
    root->addWidget(pnlState);
    root->addLayout(NewButtonRow({}, {btOk}));
    resize(480, 460);

    // Texts.
    setWindowTitle(LQuickMacro);
    lbName->setText(LName);
    lbQuickMacroMode->setText(LQuickMacroLbQuickMacroMode);
    rdValue->setText(LQuickMacroRdValue);
    rdFunction->setText(LQuickMacroRdFunction);
    rdState->setText(LQuickMacroRdState);
    lbQuickMacroState->setText(LQuickMacroCbState);
    lbBehavior->setText(LBehavior);
    rdPress->setText(LBehaviorPress);
    rdToggle->setText(LBehaviorToggle);
    lbQuickMacroAction->setText(LQuickMacroLbQuickMacroAction);
    // Same order as actionNames, so each text lands on its own button.
    const QString actionTexts[] = {LQuickMacroRdColorI,  LQuickMacroRdColorII, LQuickMacroRdGoboI,
                                   LQuickMacroRdGoboII, LQuickMacroRdSpecial, LQuickMacroRdPrisma};
    for (std::size_t i = 0; i < rdAction.size(); ++i)
        rdAction[i]->setText(actionTexts[i]);
    btAdd->setText(LAdd);
    btRemove->setText(LRemove);
    btCopyDevice->setText(LCopyDevice);
    btTest->setText(LTest);
    btOk->setText(LOk);
    lbChannel->setText(LChannel);
    lbValue->setText(LValue);
    lbChannelDescription->setText(LChannelDescription);
    lstMacro->setHeaderLabels({LChannel, LValue, LChannelDescription});
    PutAccelInForm(this);

    // Handlers: each writes back only once the controls show the macro.
    connect(tabKeys, &QTabBar::currentChanged, this, [this] {
        // WQuickMacros is null until Load, so a tab change before then does nothing. Load blocks
        // this signal and refreshes itself.
        if (WQuickMacros)
            RefreshQuickMacro();
    });
    connect(edQuickMacroName, &QLineEdit::textChanged, this, [this] { edQuickMacroNameChange(); });
    // All three mode buttons share one handler, which reads the three checks together.
    for (QRadioButton* r : {rdValue, rdFunction, rdState})
        connect(r, &QRadioButton::clicked, this, [this] { rdValueClick(); });
    for (QRadioButton* r : {rdPress, rdToggle})
        connect(r, &QRadioButton::clicked, this, [this] { rdPressClick(); });
    // One handler for all six actions, because it scans for whichever one is checked.
    for (QRadioButton* r : rdAction)
        connect(r, &QRadioButton::clicked, this, [this] { rdColorIClick(); });
    connect(cbQuickMacroState, &QComboBox::currentIndexChanged, this, [this] { cbQuickMacroStateChange(); });
    // Changing the channel only updates the description box. It never writes to the macro.
    connect(edChannel, &QSpinBox::valueChanged, this, [this] { edChannelChange(); });
    connect(edValue, &QSpinBox::valueChanged, this, [this] { edValueChange(); });
    connect(lstMacro, &QTreeWidget::itemSelectionChanged, this, [this] { lstMacroChange(); });
    connect(btAdd, &QPushButton::clicked, this, [this] { btAddClick(); });
    connect(btRemove, &QPushButton::clicked, this, [this] { btRemoveClick(); });
    connect(btCopyDevice, &QPushButton::clicked, this, [this] {
        // The menu is rebuilt right before it pops up, so it lists the devices present at that
        // moment.
        mnuDevicesPopup();
        mnuDevices->popup(QCursor::pos());
    });
    // Pressed and released are used instead of clicked so that the key stays held for exactly as
    // long as the button is down.
    connect(btTest, &QPushButton::pressed, this, [this] { btTestMouseDown(); });
    connect(btTest, &QPushButton::released, this, [this] { btTestMouseUp(); });
    // OK only closes the dialog, since every edit is already in the macro.
    connect(btOk, &QPushButton::clicked, this, &QDialog::accept);
}

void TfrmQuickMacroEditor::Load(int KeyIndex, TStates& pStates, TMacros& pQuickMacros, const TDeviceList& pDevices,
                                const TProcessOutput& pProcessOutput, std::array<bool, 12>* KeyPressed,
                                bool* Modified)
{
    WStates = &pStates;
    WQuickMacros = &pQuickMacros;
    WDevices = &pDevices;
    WProcessOutput = &pProcessOutput;
    WKeyPressed = KeyPressed;
    modified_ = Modified;
    WCanUpdate = false;
    {
        // The blocker stops the tab handler, so RefreshQuickMacro below runs exactly once for the
        // new index.
        const QSignalBlocker block(tabKeys);
        // Out-of-range keys are clamped: 15 gives tab 11 (F12) and -1 gives tab 0 (F1).
        tabKeys->setCurrentIndex(std::clamp(KeyIndex, 0, 11));
    }
    RefreshQuickMacro();
}

void TfrmQuickMacroEditor::EditQuickMacro(int KeyIndex, TStates& pStates, TMacros& pQuickMacros,
                                          const TDeviceList& pDevices, const TProcessOutput& pProcessOutput,
                                          std::array<bool, 12>* KeyPressed, bool* Modified)
{
    Load(KeyIndex, pStates, pQuickMacros, pDevices, pProcessOutput, KeyPressed, Modified);
    // While the dialog is modal, the edits go straight into the show's macros.
    ExecModal(*this);
    // A Test still held when the window closes is let go.
    btTestMouseUp();
}

// The clamp keeps the index inside the 12-entry KeyPressed array. A currentIndex of -1 gives 0.
int TfrmQuickMacroEditor::key() const { return std::clamp(tabKeys->currentIndex(), 0, 11); }

void TfrmQuickMacroEditor::markModified()
{
    // Modified may be null, in which case changes are not reported.
    if (modified_)
        *modified_ = true;
}

void TfrmQuickMacroEditor::RefreshQuickMacro()
{
    // With WCanUpdate false, every handler triggered by the setText, setChecked and
    // setCurrentIndex calls below returns before writing.
    WCanUpdate = false;
    const int k = key();
    // QuickMacroForEditing may append a macro for this key. A size change such as 3 to 4 counts as
    // a modification.
    const std::size_t before = WQuickMacros->Macros.size();
    WMacro = &QuickMacroForEditing(*WQuickMacros, k);
    if (WQuickMacros->Macros.size() != before)
        markModified();
    edQuickMacroName->setText(WMacro->DisplayName);
    rdPress->setChecked(!WMacro->Tag1);
    rdToggle->setChecked(WMacro->Tag1);
    // Only keys 0..3 (F1..F4) can be state keys. A Mode of 2 stored on a later key is turned into
    // 0 here.
    const bool stateKey = k < 4;
    if (!stateKey && WMacro->Mode == 2)
        WMacro->Mode = 0;
    // Value is checked first so that the group always has one checked button. Mode 1 or a state
    // key's Mode 2 then overrides it, and any other mode shows as value.
    rdValue->setChecked(true);
    if (WMacro->Mode == 1)
        rdFunction->setChecked(true);
    // On non-state keys the state button is hidden. rdValueClick ignores it even if it stays
    // checked.
    rdState->setVisible(stateKey);
    if (stateKey && WMacro->Mode == 2)
        rdState->setChecked(true);
    checkAction();
    RefreshQuickMacroItems();
    stateEntries_ = QuickMacroStateEntries(*WStates);
    cbQuickMacroState->clear();
    for (const TQuickMacroStateEntry& e : stateEntries_)
        cbQuickMacroState->addItem(e.Text);
    // The combo index is looked up from the macro's Stage and State in the freshly built entries.
    cbQuickMacroState->setCurrentIndex(QuickMacroStateEntryIndex(stateEntries_, WMacro->Stage, WMacro->State));
    // Called with WCanUpdate still false, so it only sets which panels are visible.
    rdValueClick();
    WCanUpdate = true;
}

void TfrmQuickMacroEditor::checkAction()
{
    // Radio buttons of one group can only be all cleared with exclusivity off.
    for (QRadioButton* r : rdAction) {
        r->setAutoExclusive(false);
        r->setChecked(false);
        r->setAutoExclusive(true);
    }
    // Func 1..6 checks rdAction[Func-1]; for example, Func 3 checks gobo I. Func 0 or any other
    // value leaves all six cleared.
    if (WMacro->Func >= 1 && WMacro->Func <= 6)
        rdAction[static_cast<std::size_t>(WMacro->Func - 1)]->setChecked(true);
}

void TfrmQuickMacroEditor::rdValueClick()
{
    const bool value = rdValue->isChecked();
    const bool function = rdFunction->isChecked();
    // A checked but hidden state button (keys 4..11) does not count as state mode.
    const bool state = rdState->isChecked() && !rdState->isHidden();
    pnlValue->setVisible(value);
    pnlFunction->setVisible(function);
    pnlState->setVisible(state);
    // Behaviour (press or toggle) is shown for value and state modes, but not for function mode.
    pnlBehavior->setVisible(value || state);
    lbBehavior->setVisible(value || state);
    if (!WCanUpdate || !WMacro)
        return;
    // State takes precedence over function, which takes precedence over value. Checking rdFunction
    // alone gives mode 1.
    const std::uint8_t mode = state ? 2 : function ? 1 : 0;
    if (WMacro->Mode != mode) {
        WMacro->Mode = mode;
        markModified();
    }
    // The key acts by its action whenever it holds one: a value or state key holds none.
    if (mode != 1 && WMacro->Func != 0) {
        WMacro->Func = 0;
        markModified();
    }
    // Brings the action buttons back in line with Func, for example clearing them after Func was
    // set to 0 above.
    checkAction();
}

void TfrmQuickMacroEditor::edQuickMacroNameChange()
{
    if (!WCanUpdate || !WMacro)
        return;
    // The name is passed through Clear and ShortText before it is stored. Every edit marks the
    // show modified, even if the stored name ends up the same.
    WMacro->DisplayName = ShortText(Clear(edQuickMacroName->text()));
    markModified();
}

void TfrmQuickMacroEditor::rdPressClick()
{
    if (!WCanUpdate || !WMacro)
        return;
    // Tag1 is true for toggle and false for press, mirroring how RefreshQuickMacro sets the two
    // buttons.
    WMacro->Tag1 = !rdPress->isChecked();
    markModified();
}

void TfrmQuickMacroEditor::rdColorIClick()
{
    if (!WCanUpdate || !WMacro)
        return;
    // The index of the checked button becomes Func: rdAction[4] (special) stores 5.
    for (std::size_t i = 0; i < rdAction.size(); ++i)
        if (rdAction[i]->isChecked()) {
            WMacro->Func = static_cast<std::uint8_t>(i + 1);
            markModified();
        }
}

void TfrmQuickMacroEditor::cbQuickMacroStateChange()
{
    if (!WCanUpdate || !WMacro)
        return;
    // Both fields are reset first, so combo index 0, or -1 after a clear, stores Stage and State
    // -1. Only entries 1 and up are copied from stateEntries_.
    WMacro->Stage = -1;
    WMacro->State = -1;
    const int at = cbQuickMacroState->currentIndex();
    if (at > 0 && at < static_cast<int>(stateEntries_.size())) {
        WMacro->Stage = stateEntries_[static_cast<std::size_t>(at)].Stage;
        WMacro->State = stateEntries_[static_cast<std::size_t>(at)].State;
    }
    markModified();
}

void TfrmQuickMacroEditor::RefreshQuickMacroItems()
{
    // With no macro, the list is left empty.
    lstMacro->clear();
    if (!WMacro)
        return;
    // The rows go in unsorted and are sorted once after, in the column and order
    // the operator chose: a sorted list would sort again at every row.
    lstMacro->setSortingEnabled(false);
    QList<QTreeWidgetItem*> rows;
    rows.reserve(static_cast<qsizetype>(WMacro->MacroItems.size()));
    for (const TMacroItem& item : WMacro->MacroItems) {
        auto* row = new QTreeWidgetItem;
        row->setText(0, QuickMacroItemText(item.Channel));
        row->setText(1, QuickMacroItemText(item.Value));
        // The third column holds the full description of the row's channel.
        row->setText(2, GetFullChannelDescription(item.Channel));
        rows.append(row);
    }
    lstMacro->addTopLevelItems(rows);
    lstMacro->setSortingEnabled(true);
}

void TfrmQuickMacroEditor::edChannelChange()
{
    edChannelDescription->setText(GetFullChannelDescription(static_cast<std::uint16_t>(edChannel->value())));
}

void TfrmQuickMacroEditor::lstMacroChange()
{
    QTreeWidgetItem* row = lstMacro->currentItem();
    // A current item can exist without being selected. Both are required before its values are
    // copied into the boxes.
    if (!row || !row->isSelected())
        return;
    // The channel is set first. When edValueChange then fires from the next line, the row's
    // channel matches edChannel and the value equals the stored one, so nothing is written.
    edChannel->setValue(row->text(0).toInt());
    edValue->setValue(row->text(1).toInt());
}

void TfrmQuickMacroEditor::edValueChange()
{
    if (!WCanUpdate || !WMacro)
        return;
    QTreeWidgetItem* row = lstMacro->currentItem();
    // Only the selected row whose channel equals the channel box is edited. A row for channel 12
    // with the box at 13 is left alone.
    if (!row || !row->isSelected() || row->text(0) != QuickMacroItemText(edChannel->value()))
        return;
    // Only the row's text is updated here, with no full rebuild, so the selection the value box
    // depends on is kept.
    row->setText(1, QuickMacroItemText(edValue->value()));
    const TMacroItem* item = WMacro->Get(edChannel->value());
    // The macro is marked modified only if the value differs and SetQuickMacroItemValue reports
    // success.
    if (item && item->Value != edValue->value()
        && SetQuickMacroItemValue(*WMacro, item->Channel, static_cast<std::uint8_t>(edValue->value())))
        markModified();
}

void TfrmQuickMacroEditor::btAddClick()
{
    // The list is rebuilt only when the add succeeded.
    if (addItem())
        RefreshQuickMacroItems();
}

bool TfrmQuickMacroEditor::addItem()
{
    if (!WMacro)
        return false;
    // On failure the error is reported here and nothing is marked modified.
    if (!AddQuickMacroItem(*WMacro, static_cast<std::uint16_t>(edChannel->value()),
                           static_cast<std::uint8_t>(edValue->value()))) {
        PErr(LErrQuickMacro);
        return false;
    }
    markModified();
    return true;
}

void TfrmQuickMacroEditor::btRemoveClick()
{
    QTreeWidgetItem* row = lstMacro->currentItem();
    if (!WMacro || !row || !row->isSelected())
        return;
    // The channel to remove is read back from the row's first column.
    WMacro->Remove(row->text(0).toInt());
    markModified();
    RefreshQuickMacroItems();
}

void TfrmQuickMacroEditor::mnuDevicesPopup()
{
    // Cleared each time so that entries don't pile up across popups.
    mnuDevices->clear();
    if (!WDevices)
        return;
    for (const auto& device : *WDevices) {
        QAction* item = mnuDevices->addAction(device->DeviceName);
        // The name travels apart from the caption, which may gain an accelerator.
        const QString name = device->DeviceName;
        connect(item, &QAction::triggered, this, [this, name] { CopyDeviceClick(name); });
    }
}

void TfrmQuickMacroEditor::CopyDeviceClick(const QString& DeviceName)
{
    if (!WDevices || !WProcessOutput)
        return;
    const TDevice* device = GetDevice(WDevices, DeviceName);
    if (!device)
        return;
    // The list is rebuilt once at the end. Emptied at the first add, as a rebuild
    // would leave it, so no row stays selected for the value box to write to.
    bool emptied = false;
    for (std::int32_t k = 0; k < device->ChannelCount; ++k) {
        // The sum is taken in 64 bits so that StartChannel plus k cannot overflow.
        const std::int64_t channel = std::int64_t(device->StartChannel) + k;
        // Channels outside 1..4096 are clamped into the box's range and given value 0. For
        // example, channel 4100 becomes box 4096 with value 0.
        edChannel->setValue(static_cast<int>(std::clamp<std::int64_t>(channel, 1, 4096)));
        // ValuesToProcess is indexed by the channel number itself.
        edValue->setValue(channel >= 1 && channel <= 4096 ? WProcessOutput->ValuesToProcess[static_cast<int>(channel)]
                                                          : 0);
        if (addItem() && !emptied) {
            lstMacro->clear();
            emptied = true;
        }
    }
    // A single rebuild shows every channel added by the loop.
    RefreshQuickMacroItems();
}

void TfrmQuickMacroEditor::btTestMouseDown()
{
    // key() is 0..11, so the index stays inside the 12 flags. If no flags were given, Test does
    // nothing.
    if (WKeyPressed)
        (*WKeyPressed)[static_cast<std::size_t>(key())] = true;
}

void TfrmQuickMacroEditor::btTestMouseUp()
{
    if (WKeyPressed)
        (*WKeyPressed)[static_cast<std::size_t>(key())] = false;
}
