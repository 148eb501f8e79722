// The quick macro editor driven through its controls: the tabs and the macros
// they make, the modes and actions, the state picker, the channel items with
// their errors, Copy values and the Test button's held key.

#include "support/testreporter.h"
#include "support/testsupport.h"

#include "common/language.h"
#include "editors/frquickmacroeditor.h"
#include "show/classcontrols.h"
#include "show/classprocessoutput.h"
#include "show/classstate.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>

#include <memory>

namespace {

class QuickMacroEditor : public KorvaneTest {
protected:
    void SetUp() override
    {
        KorvaneTest::SetUp();
        reporter = &InstallTestReporter();
        PConfigLanguage();
        editor = std::make_unique<TfrmQuickMacroEditor>();
    }
    void TearDown() override
    {
        editor.reset();
        KorvaneTest::TearDown();
    }
    void open(int key)
    {
        modified = false;
        editor->Load(key, states, macros, devices, output, &pressed, &modified);
        editor->show();
    }
    TState* addState(int stage, int index, const QString& name)
    {
        auto s = std::make_unique<TState>();
        s->StageIndex = stage;
        s->StateIndex = index;
        s->StateName = name;
        s->SetEmpty(false);
        return states.AddState(std::move(s));
    }
    QStringList rows() const
    {
        QStringList r;
        for (int i = 0; i < editor->lstMacro->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = editor->lstMacro->topLevelItem(i);
            r.append(item->text(0) + QLatin1Char('=') + item->text(1));
        }
        return r;
    }
    void add(int channel, int value)
    {
        editor->edChannel->setValue(channel);
        editor->edValue->setValue(value);
        editor->btAdd->click();
    }

    TTestReporter* reporter = nullptr;
    std::unique_ptr<TfrmQuickMacroEditor> editor;
    TStates states;
    TMacros macros;
    TDeviceList devices;
    TProcessOutput output;
    std::array<bool, 12> pressed{};
    bool modified = false;
};

TEST_F(QuickMacroEditor, OpeningAKeyMakesItsMacroAndShowsItsTab)
{
    open(6);
    EXPECT_EQ(editor->tabKeys->count(), 12);
    EXPECT_EQ(editor->tabKeys->tabText(6), QStringLiteral("F7"));
    EXPECT_EQ(editor->tabKeys->currentIndex(), 6);
    const TMacro* m = macros.Get(QStringLiteral("F7"));
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->DisplayName.isEmpty());
    EXPECT_EQ(m->Mode, 0);
    EXPECT_FALSE(m->Tag1);
    EXPECT_TRUE(editor->rdPress->isChecked());
    EXPECT_TRUE(editor->rdValue->isChecked());
    EXPECT_TRUE(modified);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Quick macro"));

    // Another tab makes its own; a name typed is cleaned.
    editor->tabKeys->setCurrentIndex(0);
    ASSERT_NE(macros.Get(QStringLiteral("F1")), nullptr);
    editor->edQuickMacroName->setText(QStringLiteral("Red/Blue"));
    EXPECT_EQ(macros.Get(QStringLiteral("F1"))->DisplayName, QStringLiteral("Red_Blue"));
    EXPECT_EQ(macros.Get(QStringLiteral("F7"))->DisplayName, QString());
}

TEST_F(QuickMacroEditor, StateModeIsOfferedOnF1ToF4Only)
{
    TMacro* f6 = macros.Add(QStringLiteral("F6"));
    f6->Mode = 2;
    open(5);
    EXPECT_TRUE(editor->rdState->isHidden());
    EXPECT_TRUE(editor->rdValue->isChecked());
    EXPECT_EQ(f6->Mode, 0);
    EXPECT_FALSE(editor->pnlValue->isHidden());

    editor->tabKeys->setCurrentIndex(3);
    EXPECT_FALSE(editor->rdState->isHidden());
    editor->rdState->click();
    EXPECT_EQ(macros.Get(QStringLiteral("F4"))->Mode, 2);
    EXPECT_FALSE(editor->pnlState->isHidden());
    EXPECT_TRUE(editor->pnlValue->isHidden());
    EXPECT_FALSE(editor->pnlBehavior->isHidden());
    editor->rdToggle->click();
    EXPECT_TRUE(macros.Get(QStringLiteral("F4"))->Tag1);
}

TEST_F(QuickMacroEditor, AnActionStaysChosenAcrossTabsAndModes)
{
    open(2);
    editor->rdFunction->click();
    EXPECT_TRUE(editor->pnlBehavior->isHidden()); // an action is always momentary
    editor->rdAction[2]->click();
    TMacro* m = macros.Get(QStringLiteral("F3"));
    EXPECT_EQ(m->Func, 3);
    EXPECT_EQ(m->Mode, 1);
    editor->tabKeys->setCurrentIndex(4);
    editor->tabKeys->setCurrentIndex(2);
    EXPECT_TRUE(editor->rdAction[2]->isChecked());
    EXPECT_TRUE(editor->rdFunction->isChecked());
    // Back to values: the key sets values again, with no action left over.
    editor->rdValue->click();
    EXPECT_EQ(m->Mode, 0);
    EXPECT_EQ(m->Func, 0);
    editor->rdFunction->click();
    EXPECT_FALSE(editor->rdAction[2]->isChecked());
    EXPECT_EQ(m->Func, 0);
}

TEST_F(QuickMacroEditor, TheValueAndStateChoicesLeaveNoActionBehind)
{
    struct Case {
        const char* name;
        int key;
        QRadioButton* TfrmQuickMacroEditor::*choice;
        std::uint8_t mode;
    } cases[] = {
        {"values on F6", 5, &TfrmQuickMacroEditor::rdValue, 0},
        {"values on F2", 1, &TfrmQuickMacroEditor::rdValue, 0},
        {"a state on F2", 1, &TfrmQuickMacroEditor::rdState, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        macros.Macros.clear();
        // A key from a file that stored an action beside the value mode: it stays an
        // action until the operator chooses otherwise.
        TMacro* m = macros.Add(QStringLiteral("F%1").arg(c.key + 1));
        m->Mode = 0;
        m->Func = 4;
        open(c.key);
        EXPECT_TRUE(editor->rdValue->isChecked());
        EXPECT_EQ(m->Func, 4);
        EXPECT_FALSE(modified);
        editor->rdFunction->click();
        EXPECT_TRUE(editor->rdAction[3]->isChecked());
        (editor.get()->*c.choice)->click();
        EXPECT_EQ(m->Mode, c.mode);
        EXPECT_EQ(m->Func, 0);
        EXPECT_TRUE(modified);
    }
}

TEST_F(QuickMacroEditor, ItemsAreAddedOncePerChannelAndShownInFourDigits)
{
    open(0);
    add(7, 5);
    add(300, 200);
    add(12, 1);
    EXPECT_EQ(rows(), (QStringList{"0007=0005", "0012=0001", "0300=0200"}));
    add(7, 99);
    EXPECT_EQ(reporter->Errors(), QStringList{LErrQuickMacro});
    TMacro* m = macros.Get(QStringLiteral("F1"));
    ASSERT_EQ(m->MacroItems.size(), 3u);
    EXPECT_EQ(m->Get(7)->Value, 5);

    // A row chosen: its channel and value in the fields; a new value goes to the item.
    editor->lstMacro->setCurrentItem(editor->lstMacro->topLevelItem(1));
    EXPECT_EQ(editor->edChannel->value(), 12);
    EXPECT_EQ(editor->edValue->value(), 1);
    editor->edValue->setValue(77);
    EXPECT_EQ(m->Get(12)->Value, 77);
    EXPECT_EQ(editor->lstMacro->topLevelItem(1)->text(1), QStringLiteral("0077"));
    editor->btRemove->click();
    EXPECT_EQ(rows(), (QStringList{"0007=0005", "0300=0200"}));
    EXPECT_EQ(m->Get(12), nullptr);
}

TEST_F(QuickMacroEditor, CopyValuesTakesTheFixturesChannelsUpToTheLast)
{
    auto device = std::make_unique<TDevice>();
    device->DeviceName = QStringLiteral("Spot 1");
    device->StartChannel = 4090;
    device->ChannelCount = 16;
    devices.push_back(std::move(device));
    for (int c = 4090; c <= 4096; ++c)
        output.ValuesToProcess[c] = static_cast<std::uint8_t>(c - 4000);
    open(1);
    editor->mnuDevicesPopup();
    ASSERT_EQ(editor->mnuDevices->actions().size(), 1);
    editor->mnuDevices->actions()[0]->trigger();
    EXPECT_EQ(rows(), (QStringList{"4090=0090", "4091=0091", "4092=0092", "4093=0093", "4094=0094", "4095=0095",
                                   "4096=0096"}));
    // The nine channels past the last stay on it and are refused as taken.
    EXPECT_EQ(reporter->Errors().size(), 9);
}

// Copy values adds the channels one by one as Add would, and the list comes out
// sorted as the operator sorted it, rows of equal values in the macro's order.
TEST_F(QuickMacroEditor, CopyValuesListsTheItemsSortedAsTheOperatorSortedThem)
{
    auto device = std::make_unique<TDevice>();
    device->DeviceName = QStringLiteral("Bar");
    device->StartChannel = 8;
    device->ChannelCount = 5;
    devices.push_back(std::move(device));
    const int values[] = {30, 10, 30, 20, 10}; // channels 8 to 12
    for (int i = 0; i < 5; ++i)
        output.ValuesToProcess[8 + i] = static_cast<std::uint8_t>(values[i]);
    const struct {
        int column;
        Qt::SortOrder order;
        QStringList rows;
    } cases[] = {
        {0, Qt::AscendingOrder, {"0003=0010", "0008=0030", "0009=0010", "0010=0030", "0011=0020", "0012=0010"}},
        {0, Qt::DescendingOrder, {"0012=0010", "0011=0020", "0010=0030", "0009=0010", "0008=0030", "0003=0010"}},
        {1, Qt::AscendingOrder, {"0003=0010", "0009=0010", "0012=0010", "0011=0020", "0008=0030", "0010=0030"}},
        {1, Qt::DescendingOrder, {"0008=0030", "0010=0030", "0011=0020", "0003=0010", "0009=0010", "0012=0010"}},
    };
    for (const auto& c : cases) {
        macros.Macros.clear();
        open(1);
        add(3, 10);
        editor->lstMacro->sortByColumn(c.column, c.order);
        editor->mnuDevicesPopup();
        editor->mnuDevices->actions()[0]->trigger();
        EXPECT_EQ(rows(), c.rows) << c.column << " " << c.order;
        EXPECT_EQ(macros.Get(QStringLiteral("F2"))->MacroItems.size(), 6u);
        // A channel added after keeps the operator's sort.
        add(1, 15);
        const int at = c.column == 1 ? 3 : c.order == Qt::AscendingOrder ? 0 : 6;
        EXPECT_EQ(rows().indexOf(QStringLiteral("0001=0015")), at) << c.column << " " << c.order;
    }
    EXPECT_TRUE(reporter->Errors().isEmpty());
}

// A selected row takes the value box's value only while no channel was added yet:
// the first add empties the list, as it did when each channel was added with Add.
TEST_F(QuickMacroEditor, CopyValuesWritesToTheSelectedRowOnlyUntilTheFirstAdd)
{
    auto device = std::make_unique<TDevice>();
    device->DeviceName = QStringLiteral("Bar");
    device->StartChannel = 10;
    device->ChannelCount = 4;
    devices.push_back(std::move(device));
    for (int c = 10; c <= 13; ++c)
        output.ValuesToProcess[c] = static_cast<std::uint8_t>(c * 2);
    const struct {
        QList<int> taken; // channels in the macro before, each with value 1
        int selected; // the channel of the row selected before the copy
        QStringList rows;
        int errors;
    } cases[] = {
        // 10 and 11 refused, then 12 (selected) takes the value before it is refused.
        {{10, 11, 12}, 12, {"0010=0001", "0011=0001", "0012=0024", "0013=0026"}, 3},
        // 10 refused, 11 added and the list emptied: 12 keeps its own value.
        {{10, 12}, 12, {"0010=0001", "0011=0022", "0012=0001", "0013=0026"}, 2},
    };
    for (const auto& c : cases) {
        macros.Macros.clear();
        reporter->Clear();
        open(1);
        for (int ch : c.taken)
            add(ch, 1);
        for (int i = 0; i < editor->lstMacro->topLevelItemCount(); ++i)
            if (editor->lstMacro->topLevelItem(i)->text(0).toInt() == c.selected)
                editor->lstMacro->setCurrentItem(editor->lstMacro->topLevelItem(i));
        ASSERT_TRUE(editor->lstMacro->currentItem()->isSelected());
        editor->mnuDevicesPopup();
        editor->mnuDevices->actions()[0]->trigger();
        EXPECT_EQ(rows(), c.rows) << c.selected;
        EXPECT_EQ(reporter->Errors().size(), c.errors) << c.selected;
    }
}

TEST_F(QuickMacroEditor, TheStatePickerShowsTheMacrosStateOrNone)
{
    addState(0, 0, QStringLiteral("Intro"));
    addState(12, 3, QString());
    auto empty = std::make_unique<TState>();
    states.AddState(std::move(empty)); // an empty state is offered nowhere
    TMacro* f2 = macros.Add(QStringLiteral("F2"));
    f2->Mode = 2;
    f2->Stage = 12;
    f2->State = 3;
    open(1);
    ASSERT_EQ(editor->cbQuickMacroState->count(), 3);
    EXPECT_EQ(editor->cbQuickMacroState->itemText(0), QStringLiteral("[ none ]"));
    EXPECT_EQ(editor->cbQuickMacroState->itemText(1), QStringLiteral("[1 A] - Intro"));
    EXPECT_EQ(editor->cbQuickMacroState->currentIndex(), 2);
    editor->cbQuickMacroState->setCurrentIndex(1);
    EXPECT_EQ(f2->Stage, 0);
    EXPECT_EQ(f2->State, 0);

    // A state that is gone: none shown, the binding kept until another is chosen.
    f2->Stage = 30;
    f2->State = 9;
    editor->tabKeys->setCurrentIndex(0);
    editor->tabKeys->setCurrentIndex(1);
    EXPECT_EQ(editor->cbQuickMacroState->currentIndex(), 0);
    EXPECT_EQ(f2->Stage, 30);
    EXPECT_EQ(f2->State, 9);
    editor->cbQuickMacroState->setCurrentIndex(2);
    editor->cbQuickMacroState->setCurrentIndex(0);
    EXPECT_EQ(f2->Stage, -1);
    EXPECT_EQ(f2->State, -1);
}

TEST_F(QuickMacroEditor, TestHoldsTheKeyOfTheCurrentTab)
{
    open(2);
    QTest::mousePress(editor->btTest, Qt::LeftButton);
    EXPECT_TRUE(pressed[2]);
    QTest::mouseRelease(editor->btTest, Qt::LeftButton);
    EXPECT_FALSE(pressed[2]);
    for (std::size_t k = 0; k < pressed.size(); ++k)
        EXPECT_FALSE(pressed[k]) << k;
}

} // namespace
