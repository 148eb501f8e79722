// The DMX-input action table editor driven through its buttons and lists, with
// every question answered by the test reporter.
#include "support/testreporter.h"
#include "support/testsupport.h"

#include "common/dmxutils.h"
#include "common/language.h"
#include "interfaces/frinputdmx.h"
#include "interfaces/inputdmxmodel.h"
#include "show/classaction.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>

namespace {

// Fixture: every test starts with two tables in the handler, and the test reporter that it
// installs answers and records every error, input, dialog and file question the form asks.
class InputDMXEditor : public KorvaneTest {
protected:
    void SetUp() override
    {
        KorvaneTest::SetUp();
        PConfigLanguage();
        reporter = &InstallTestReporter();
        // "first" is added before "live", so the combo holds "first" at index 0 and "live" at
        // index 1, which later tests rely on when they call setCurrentIndex.
        handler.Add(QStringLiteral("first"));
        handler.ActiveActionsList = handler.Add(QStringLiteral("live"));
    }

    // Each call builds a new form, and assigning to the unique_ptr destroys the previous one.
    // Tests that change the handler call this again so Load sees the new state.
    TfrmInputDMX& open()
    {
        form = std::make_unique<TfrmInputDMX>();
        form->Load(handler);
        // The form is shown so that visibility checks such as the popup menu's and groupDMXin's
        // can pass.
        form->show();
        return *form;
    }
    void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Channels count from 1 and list rows count from 0, so channel 5 is row 4.
    void chooseChannel(int channel) { form->lstDMXChannel->setCurrentRow(channel - 1); }
    // Chooses the menu entry of that code, as the Add button's menu offers it.
    void addFromMenu(const char* code)
    {
        click(form->btAddAction);
        EXPECT_TRUE(form->mnuActions->isVisible());
        QAction* item = nullptr;
        // The loop has no break, so if two entries map to the same code, the later one is used.
        for (QAction* a : form->mnuActions->actions())
            if (GetAction(a->data().toString()) == QLatin1String(code))
                item = a;
        ASSERT_NE(item, nullptr) << code;
        item->trigger();
        // QAction::trigger does not close a popup menu, so it is hidden here before the next click
        // opens it again.
        form->mnuActions->hide();
    }
    // Each action row becomes "description | destination", for example " | 2" when the description
    // column is empty.
    QStringList rows() const
    {
        QStringList out;
        for (int i = 0; i < form->lstAction->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* r = form->lstAction->topLevelItem(i);
            out << r->text(0) + QStringLiteral(" | ") + r->text(1);
        }
        return out;
    }
    // The row is made both current and selected, so that GetSelectedAction and btRemoveAction both
    // find it.
    void selectRow(int i)
    {
        QTreeWidgetItem* r = form->lstAction->topLevelItem(i);
        form->lstAction->setCurrentItem(r);
        r->setSelected(true);
    }
    // A bare number such as "5" means the channel has no actions. "5 - [4]" means it holds four.
    QString channelRow(int channel) const { return form->lstDMXChannel->item(channel - 1)->text(); }
    static QString describe(const char* code) { return GetActionDescription(LActions, QString::fromLatin1(code)); }
    TActionsList* table(const char* name) const { return handler.GetListByName(QString::fromLatin1(name)); }

    TActionsHandler handler;
    std::unique_ptr<TfrmInputDMX> form;
    TTestReporter* reporter = nullptr;
};

} // namespace

// Checks the texts and ranges Load sets up: 512 channel rows numbered from 1, destinations 1 to
// 2048, and one menu entry for each comma-separated code in LActions.
TEST_F(InputDMXEditor, OpensOnTheActiveTableWithItsTextsAndChannels)
{
    open();
    EXPECT_EQ(form->windowTitle(), "DMX input setup");
    EXPECT_EQ(form->cbActionList->count(), 2);
    EXPECT_EQ(form->cbActionList->currentText(), "live");
    EXPECT_EQ(form->lstDMXChannel->count(), 512);
    EXPECT_EQ(channelRow(1), "1");
    EXPECT_EQ(channelRow(512), "512");
    EXPECT_EQ(form->edChannel->minimum(), 1);
    EXPECT_EQ(form->edChannel->maximum(), 2048);
    EXPECT_EQ(form->lstAction->headerItem()->text(0), "Actions");
    EXPECT_EQ(form->lstAction->headerItem()->text(1), "Channel");
    EXPECT_EQ(form->btDefault16channel->text().remove('&'), "Default (16 Playback faders)");
    EXPECT_EQ(form->btSave->text().remove('&'), "Export to file...");
    EXPECT_EQ(form->mnuActions->actions().size(), LActions.split(',').size());

    // Without an active table the first is current; choosing one does not activate it.
    handler.ActiveActionsList = nullptr;
    // The form is reopened so that Load runs again with no active table.
    open();
    EXPECT_EQ(form->cbActionList->currentText(), "first");
    form->cbActionList->setCurrentIndex(1);
    // The combo picks the table being edited, but ActiveActionsList stays null.
    EXPECT_EQ(form->GetCurrentActionsList(), table("live"));
    EXPECT_EQ(handler.ActiveActionsList, nullptr);
}

TEST_F(InputDMXEditor, TablesThatShareANameAreEditedEachOnItsOwn)
{
    // A show file may hold names that the editor itself would refuse.
    TActionsList* twin = handler.Add(QStringLiteral("LIVE"));
    // The twin is added third, so it sits at combo index 2.
    handler.ActiveActionsList = twin;
    open();
    EXPECT_EQ(form->cbActionList->currentIndex(), 2);
    chooseChannel(4);
    form->AddActionString(QStringLiteral("[FF01]"));
    // The action lands only in the twin, and "live" gets nothing on channel 4. Switching to index
    // 1 shows "live" with channel 4 still bare, so the form follows the combo index, not the name.
    EXPECT_EQ(twin->GetActionsByChannel(4)->Count(), 1);
    EXPECT_EQ(table("live")->GetActionsByChannel(4), nullptr);
    form->cbActionList->setCurrentIndex(1);
    EXPECT_EQ(channelRow(4), "4");
}

TEST_F(InputDMXEditor, RunsModallyThroughTheDialogSeamAndCloses)
{
    TfrmInputDMX f;
    reporter->QueueDialog([](QDialog& d) {
        auto* editor = dynamic_cast<TfrmInputDMX*>(&d);
        EXPECT_EQ(editor->cbActionList->currentText(), "live");
        QTest::mouseClick(editor->btOk, Qt::LeftButton);
        return d.result();
    });
    // SetupAction runs the form modally through the reporter's dialog seam. The queued handler
    // confirms that "live" was loaded and clicks OK, so the result is Accepted and one Dialog
    // question is recorded.
    f.SetupAction(handler);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(reporter->Questions(TRecordedQuestion::Dialog).size(), 1);
}

TEST_F(InputDMXEditor, AddingTables)
{
    open();
    // The typed "my table" is stored as "my_table". It becomes current in the combo, but the
    // active table stays "live".
    reporter->QueueInput(QStringLiteral("my table"));
    click(form->btAddDMXInputActions);
    ASSERT_EQ(reporter->Questions(TRecordedQuestion::Input).size(), 1);
    EXPECT_EQ(reporter->Questions(TRecordedQuestion::Input)[0].Caption, LbInputDMX);
    EXPECT_EQ(reporter->Questions(TRecordedQuestion::Input)[0].Text, "Table name");
    ASSERT_NE(table("my_table"), nullptr);
    EXPECT_EQ(form->cbActionList->currentText(), "my_table");
    EXPECT_EQ(form->cbActionList->count(), 3);
    EXPECT_EQ(handler.ActiveActionsList, table("live"));

    // "MY_TABLE" matches "my_table" regardless of case, so it is refused with one error.
    reporter->QueueInput(QStringLiteral("MY_TABLE"));
    click(form->btAddDMXInputActions);
    EXPECT_EQ(reporter->Errors(), QStringList{"Table name already on use"});
    // A cancelled input and an empty name both add nothing and report nothing, so the count stays
    // 3 and there is still only the one error.
    reporter->QueueInputCancel();
    click(form->btAddDMXInputActions);
    reporter->QueueInput(QString());
    click(form->btAddDMXInputActions);
    EXPECT_EQ(handler.Count(), 3);
    EXPECT_EQ(reporter->Errors().size(), 1);
}

TEST_F(InputDMXEditor, RemovingTables)
{
    // One action on channel 3 of "first" shows that the form reloads "first" after "live" is
    // removed.
    InputActions::AddActionString(table("first"), 3, QStringLiteral("[FF01]"), 1);
    open();
    // Removing the active table also clears ActiveActionsList.
    click(form->btRemoveDMXInputActions); // the active one
    EXPECT_EQ(handler.Count(), 1);
    EXPECT_EQ(handler.ActiveActionsList, nullptr);
    EXPECT_EQ(form->cbActionList->count(), 1);
    EXPECT_EQ(form->cbActionList->currentText(), "first");
    EXPECT_EQ(channelRow(3), "3 - [1]");
    // A second removal would leave no tables, so it is refused with an error.
    click(form->btRemoveDMXInputActions);
    EXPECT_EQ(reporter->Errors(), QStringList{"Last table, there must be at least one table"});
    EXPECT_EQ(handler.Count(), 1);
}

TEST_F(InputDMXEditor, AWindowWithoutTablesDoesNothingUntilOneIsAdded)
{
    handler.Remove(table("first"));
    handler.Remove(table("live"));
    open();
    // With no tables the combo index is -1. Adding, the default buttons, Save and Open then change
    // nothing and ask no question, until a new table is added and made current.
    EXPECT_EQ(form->cbActionList->currentIndex(), -1);
    chooseChannel(5);
    form->AddActionString(QStringLiteral("[FF01]"));
    click(form->btDefault16channel);
    click(form->btDefault512channel);
    click(form->btSave);
    click(form->btOpen);
    EXPECT_EQ(channelRow(5), "5");
    EXPECT_TRUE(reporter->Questions().isEmpty());
    reporter->QueueInput(QStringLiteral("new"));
    click(form->btAddDMXInputActions);
    EXPECT_EQ(form->cbActionList->currentText(), "new");
}

TEST_F(InputDMXEditor, ActionsAddedRemovedAndRetargetedPerChannel)
{
    open();
    chooseChannel(5);
    // The destination is set before adding, and each new action takes the spin's value.
    form->edChannel->setValue(3);
    addFromMenu("MQ01");
    addFromMenu("FF03");
    addFromMenu("FF03"); // the same again is dropped
    form->edChannel->setValue(4);
    addFromMenu("FF03"); // another destination is kept
    addFromMenu("GC01");
    // FF03 was added three times, but the identical repeat was dropped. Together with MQ01 and
    // GC01 that leaves four actions.
    EXPECT_EQ(channelRow(5), "5 - [4]");
    // Sorted by description; GC01 is a copy with destination 0.
    QStringList expected = {describe("FF03") + " | 3", describe("FF03") + " | 4", describe("GC01") + " | 0",
                            describe("MQ01") + " | 3"};
    // Sorting the whole strings gives the list's own order here, because the only equal
    // descriptions, the two FF03 rows, also differ by destination.
    expected.sort();
    EXPECT_EQ(rows(), expected);
    EXPECT_EQ(table("first")->GetActionsByChannel(5), nullptr) << "only the current table changes";

    // Retarget the MQ01 row.
    const int mq = rows().indexOf(describe("MQ01") + " | 3");
    selectRow(mq);
    ASSERT_NE(form->GetSelectedAction(), nullptr);
    // With a row selected, changing the spin retargets that action at once. Actions[0] is MQ01
    // because it was added first.
    form->edChannel->setValue(9);
    EXPECT_EQ(form->lstAction->topLevelItem(mq)->text(1), "9");
    EXPECT_EQ(table("live")->GetActionsByChannel(5)->Actions[0]->DestinationChannel, 9);
    // A GC01 keeps destination 0.
    const int gc = rows().indexOf(describe("GC01") + " | 0");
    selectRow(gc);
    // For GC01 the spin change is ignored, and the destination stays 0.
    form->edChannel->setValue(11);
    EXPECT_EQ(form->lstAction->topLevelItem(gc)->text(1), "0");

    // Remove the selected row.
    selectRow(rows().indexOf(describe("FF03") + " | 4"));
    click(form->btRemoveAction);
    EXPECT_EQ(channelRow(5), "5 - [3]");
    EXPECT_FALSE(rows().contains(describe("FF03") + " | 4"));
    // The previous removal left no selection, so this click removes nothing.
    click(form->btRemoveAction); // nothing selected now
    EXPECT_EQ(channelRow(5), "5 - [3]");

    // Another channel has its own list.
    chooseChannel(6);
    EXPECT_TRUE(rows().isEmpty());
    chooseChannel(5);
    EXPECT_EQ(rows().size(), 3);
}

TEST_F(InputDMXEditor, ACodeOutsideTheDescriptionsShowsEmptyAndCannotBeTouched)
{
    // The code ZZ99 has no description in LActions, so its row shows an empty first column.
    TActions* set = table("live")->AddActions(2);
    TAction odd;
    odd.Action = QStringLiteral("ZZ99");
    odd.DestinationChannel = 2;
    set->Add(odd);
    open();
    chooseChannel(2);
    EXPECT_EQ(rows(), QStringList{" | 2"});
    selectRow(0);
    // Because no action is selected for that row, the spin change and the Remove click leave it as
    // it was: still one action, still destination 2.
    EXPECT_EQ(form->GetSelectedAction(), nullptr);
    form->edChannel->setValue(7);
    click(form->btRemoveAction);
    ASSERT_EQ(set->Count(), 1);
    EXPECT_EQ(set->Actions[0]->DestinationChannel, 2);
}

TEST_F(InputDMXEditor, AnActionAddedWithNoChannelChosenGoesToChannelZero)
{
    open();
    // With row -1 there is no chosen channel, so the action goes to channel 0. Channel 0 has no
    // row, so all 512 rows stay bare.
    form->lstDMXChannel->setCurrentRow(-1);
    form->AddActionString(describe("FF01"));
    ASSERT_NE(table("live")->GetActionsByChannel(0), nullptr);
    for (int c = 1; c <= 512; ++c)
        ASSERT_EQ(channelRow(c), QString::number(c));
}

TEST_F(InputDMXEditor, DefaultButtons)
{
    open();
    form->edChannel->setValue(1);
    click(form->btDefault16channel);
    // The second click adds no duplicates: channels 1 to 16 each keep one FF01 with destination 1,
    // and channel 17 is untouched. The first channel row is then selected.
    click(form->btDefault16channel);
    for (int c = 1; c <= 16; ++c)
        EXPECT_EQ(channelRow(c), QStringLiteral("%1 - [1]").arg(c));
    EXPECT_EQ(channelRow(17), "17");
    EXPECT_EQ(form->lstDMXChannel->currentRow(), 0);
    EXPECT_EQ(rows(), QStringList{describe("FF01") + " | 1"});
    EXPECT_TRUE(form->groupDMXin->isVisible());
    EXPECT_TRUE(form->isEnabled());

    form->cbActionList->setCurrentIndex(0);
    form->edChannel->setValue(40);
    // On "first", each click gives every channel one GC01 with destination 0. Both copies are
    // kept, which gives "[2]", and the spin is reset to 1.
    click(form->btDefault512channel);
    click(form->btDefault512channel);
    for (int c : {1, 17, 512})
        EXPECT_EQ(channelRow(c), QStringLiteral("%1 - [2]").arg(c));
    EXPECT_EQ(form->edChannel->value(), 1);
    EXPECT_EQ(rows(), (QStringList{describe("GC01") + " | 0", describe("GC01") + " | 0"}));
    EXPECT_TRUE(form->groupDMXin->isVisible());
    EXPECT_TRUE(form->isEnabled());
}

TEST_F(InputDMXEditor, ExportThenImportGivesTheSameTable)
{
    open();
    chooseChannel(5);
    form->edChannel->setValue(3);
    addFromMenu("MQ01");
    form->edChannel->setValue(1);
    addFromMenu("FF03");
    chooseChannel(9);
    addFromMenu("GC01");

    // The chosen name has no extension. The save appends ".dmxinputaction" and does not create the
    // bare file.
    const QString chosen = baseDir() + "dmxinputaction/desk.txt";
    reporter->QueueFileName(chosen);
    click(form->btSave);
    const auto saves = reporter->Questions(TRecordedQuestion::SaveFile);
    ASSERT_EQ(saves.size(), 1);
    EXPECT_EQ(saves[0].File.InitialDir, baseDir() + "dmxinputaction");
    EXPECT_EQ(saves[0].File.Filter, "DMXInputAction (*.dmxinputaction)|*.dmxinputaction|All files (*.*)|*.*");
    ASSERT_TRUE(QFile::exists(chosen + ".dmxinputaction"));
    EXPECT_FALSE(QFile::exists(chosen));

    // Into the other table, which had something else.
    form->cbActionList->setCurrentIndex(0);
    chooseChannel(1);
    addFromMenu("FF01");
    reporter->QueueFileName(chosen + ".dmxinputaction");
    click(form->btOpen);
    EXPECT_TRUE(reporter->Errors().isEmpty());
    EXPECT_EQ(reporter->Questions(TRecordedQuestion::OpenFile)[0].File.InitialDir, baseDir() + "dmxinputaction");
    EXPECT_EQ(channelRow(1), "1");
    EXPECT_EQ(channelRow(5), "5 - [2]");
    EXPECT_EQ(channelRow(9), "9 - [1]");
    chooseChannel(5);
    QStringList expected = {describe("MQ01") + " | 3", describe("FF03") + " | 1"};
    expected.sort();
    EXPECT_EQ(rows(), expected);
    EXPECT_EQ(table("first")->Name, "first");

    // Exported again, the file is the same.
    reporter->QueueFileName(baseDir() + "again.dmxinputaction");
    click(form->btSave);
    EXPECT_EQ(readFile(baseDir() + "again.dmxinputaction"), readFile(chosen + ".dmxinputaction"));
}

TEST_F(InputDMXEditor, ImportsOfOtherFiles)
{
    open();
    chooseChannel(3);
    addFromMenu("FF05");
    const QStringList before = rows();

    // A broken file: an error, and the table as it was.
    reporter->QueueFileName(dataFile("inputdmx/broken.dmxinputaction"));
    click(form->btOpen);
    ASSERT_EQ(reporter->Errors().size(), 1);
    EXPECT_TRUE(reporter->Errors()[0].startsWith(LErrInvalidFile));
    EXPECT_EQ(channelRow(3), "3 - [1]");
    EXPECT_EQ(rows(), before);

    // Another root: nothing changes and nothing is said.
    reporter->QueueFileName(dataFile("inputdmx/otherroot.dmxinputaction"));
    click(form->btOpen);
    EXPECT_EQ(reporter->Errors().size(), 1);
    EXPECT_EQ(rows(), before);

    // A cancelled dialog changes nothing either.
    click(form->btOpen);
    EXPECT_EQ(rows(), before);

    // A hand-written file, with a code the descriptions do not hold.
    reporter->QueueFileName(dataFile("inputdmx/twochannels.dmxinputaction"));
    click(form->btOpen);
    EXPECT_EQ(reporter->Errors().size(), 1);
    EXPECT_EQ(channelRow(3), "3");
    EXPECT_EQ(channelRow(1), "1 - [1]");
    EXPECT_EQ(channelRow(2), "2 - [2]");
    chooseChannel(2);
    EXPECT_EQ(rows(), (QStringList{" | 2", describe("FF04") + " | 4"}));
}
