// The min/max table editor driven through its buttons, list and spin edits, with
// every name answered by the test reporter.
#include "support/testreporter.h"
#include "support/testsupport.h"

#include "editortestsupport.h"

#include "common/dmxpublic.h"
#include "common/language.h"
#include "editors/frminmax.h"
#include "show/classchannelgroup.h"
#include "show/classminmax.h"
#include "show/classprogramscene.h"
#include "show/engine.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeView>

namespace {

class MinMaxEditor : public KorvaneTest {
protected:
    // Base setup runs first. The language is configured so the texts match the English strings
    // asserted. The reporter answers every dialog and input the form raises. The fixture at 99
    // with two channels gives channel 100 the description "Spot1 - Pan", which is checked later.
    void SetUp() override
    {
        KorvaneTest::SetUp();
        PConfigLanguage();
        reporter = &InstallTestReporter();
        monitor.Register();
        monitor.AddFixture("Spot1", 99, {"Dimmer", "Pan"});
    }

    // Builds a new form on each call and loads it without going through the modal EditMinMaxTables
    // path; showing it lets the mouse clicks below reach the list's viewport.
    TfrmMinMax& open()
    {
        form = std::make_unique<TfrmMinMax>();
        form->Load(tables);
        form->show();
        return *form;
    }
    void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Clicks the row of a channel, as the operator picks it.
    void clickChannel(int channel)
    {
        // Channels count from 1 and model rows from 0, so channel 100 is row 99; scrolling first
        // brings far rows such as 4096 into the viewport, where a click at the row's centre can
        // land.
        const QModelIndex i = form->lstMinmax->model()->index(channel - 1, 0);
        form->lstMinmax->scrollTo(i);
        QTest::mouseClick(form->lstMinmax->viewport(), Qt::LeftButton, {}, form->lstMinmax->visualRect(i).center());
    }
    // Reads the display text of a cell by 1-based channel; column 0 is the channel, 1 the min, 2
    // the max and 3 the description.
    QString cell(int channel, int column) const
    {
        const QAbstractItemModel* m = form->lstMinmax->model();
        return m->data(m->index(channel - 1, column)).toString();
    }
    // Adds a table by its typed name through the Add button.
    void add(const QString& typed)
    {
        // The answer is queued before the click because the Add button asks for the name at once.
        reporter->QueueInput(typed);
        click(form->btAddMinMax);
    }

    TFakeOutputMonitor monitor;
    TMinMaxTables tables;
    std::unique_ptr<TfrmMinMax> form;
    TTestReporter* reporter = nullptr;
};

} // namespace

// Through EditMinMaxTables the form runs as a dialog; the queued callback sees it visible with its
// title and ends it with mrOk, and exactly one dialog is recorded.
TEST_F(MinMaxEditor, OpensWithItsTextsAndEveryChannelAndNoTableSelected)
{
    tables.Add(QStringLiteral("Front"));
    tables.Add(QStringLiteral("Back"));
    reporter->QueueDialog([&](QDialog& d) {
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.windowTitle(), "Channel min/max table");
        return mrOk;
    });
    form = std::make_unique<TfrmMinMax>();
    form->EditMinMaxTables(tables);
    EXPECT_EQ(reporter->Questions(TRecordedQuestion::Dialog).size(), 1);

    EXPECT_EQ(form->lbMinMax->text(), "Table");
    EXPECT_EQ(form->btAddMinMax->text().remove('&'), "Add");
    EXPECT_EQ(form->btRemoveMinMax->text().remove('&'), "Remove");
    EXPECT_EQ(form->btOk->text().remove('&'), "OK");
    EXPECT_EQ(form->lbMin->text(), "Min");
    EXPECT_EQ(form->lbMax->text(), "Max");
    const QAbstractItemModel* m = form->lstMinmax->model();
    QStringList headers;
    for (int c = 0; c < m->columnCount(); ++c)
        headers << m->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headers, QStringList({"Channel", "Min", "Max", "Channel description"}));
    // Both tables are listed in the order added, yet none is chosen, so GetSelectedTable is null
    // and the min and max cells read empty.
    EXPECT_EQ(form->cbMinMax->count(), 2);
    EXPECT_EQ(form->cbMinMax->itemText(1), "Back");
    EXPECT_EQ(form->cbMinMax->currentIndex(), -1);
    EXPECT_EQ(form->GetSelectedTable(), nullptr);
    // There is one row per channel, 1 to 4096, with the channel shown in four digits: 1 reads
    // "0001".
    EXPECT_EQ(m->rowCount(), 4096);
    EXPECT_EQ(cell(1, 0), "0001");
    EXPECT_EQ(cell(4096, 0), "4096");
    EXPECT_EQ(cell(100, 1), "");
    EXPECT_EQ(cell(100, 2), "");
    EXPECT_EQ(cell(100, 3), "Spot1 - Pan");
    // The spins span 0 to 255, the range of one channel value.
    EXPECT_EQ(form->edMin->maximum(), 255);
    EXPECT_EQ(form->edMax->minimum(), 0);
}

// Cases run in order on one form and depend on one another: "MY TABLE_" is a duplicate only
// because the first case added "my table_". The name comparison ignores case, as "Stage" against
// "STAGE" shows, and a typed "!" comes back as "_".
TEST_F(MinMaxEditor, AddedDuplicateAndEmptyNames)
{
    tables.Add(QStringLiteral("STAGE"));
    open();
    struct Case {
        const char* typed; // nullptr: the dialog is cancelled
        const char* error; // nullptr: added
        const char* added;
    };
    const Case cases[] = {
        {"my table!", nullptr, "my table_"},
        {"Stage", "Table name already on use", nullptr},
        {"MY TABLE_", "Table name already on use", nullptr},
        {"", "Invalid table name", nullptr},
        {"  ", "Invalid table name", nullptr},
        {nullptr, nullptr, nullptr},
        {"Side", nullptr, "Side"},
    };
    for (const Case& c : cases) {
        // Clearing per case makes the Errors and Questions checks see only this case's click.
        reporter->Clear();
        const int before = tables.Count();
        if (c.typed)
            add(QString::fromUtf8(c.typed));
        else {
            reporter->QueueInputCancel();
            click(form->btAddMinMax);
        }
        // Every case, the cancelled one included, asks exactly once with an empty default.
        const auto asked = reporter->Questions(TRecordedQuestion::Input);
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked[0].Caption, "Channel min/max table");
        EXPECT_EQ(asked[0].Text, "Table name");
        EXPECT_EQ(asked[0].Value, "");
        EXPECT_EQ(reporter->Errors(), c.error ? QStringList{c.error} : QStringList()) << c.typed;
        if (c.added) {
            ASSERT_EQ(tables.Count(), before + 1) << c.typed;
            // The new table is appended last, chosen in the list and filled with min 0 and max 255
            // for every channel, checked here at both ends.
            const TMinMaxTable* t = tables.MinMaxTables.back().get();
            EXPECT_EQ(t->Name, c.added);
            EXPECT_EQ(form->cbMinMax->currentText(), c.added);
            EXPECT_EQ(form->GetSelectedTable(), t);
            EXPECT_EQ(cell(1, 1), "0");
            EXPECT_EQ(cell(4096, 2), "255");
        } else {
            EXPECT_EQ(tables.Count(), before) << c.typed;
        }
    }
    // The three entries are STAGE, "my table_" and "Side".
    EXPECT_EQ(form->cbMinMax->count(), 3);
}

TEST_F(MinMaxEditor, EditsOneChannelAtATime)
{
    TMinMaxTable* front = tables.Add(QStringLiteral("Front"));
    // The tables are indexed by channel number, so index 100 is channel 100.
    front->MinTable[100] = 5;
    front->MaxTable[100] = 200;
    open();

    // No table: a row and the spins write nothing.
    clickChannel(100);
    form->edMin->setValue(33);
    EXPECT_EQ(front->MinTable[100], 5);

    // Choosing Front fills the min column from its table.
    form->cbMinMax->setCurrentIndex(0);
    EXPECT_EQ(cell(100, 1), "5");
    // Channel 100 is already selected from above, so another row is clicked first; that makes the
    // click on 100 a change of row, which loads the spins.
    clickChannel(99);
    clickChannel(100);
    EXPECT_EQ(form->edMin->value(), 5);
    EXPECT_EQ(form->edMax->value(), 200);
    EXPECT_EQ(front->MinTable[100], 5); // loading the spins is no edit
    EXPECT_EQ(front->MaxTable[100], 200);

    form->edMin->setValue(20);
    EXPECT_EQ(front->MinTable[100], 20);
    EXPECT_EQ(cell(100, 1), "20");
    form->edMax->setValue(10); // a maximum below the minimum stays
    EXPECT_EQ(front->MaxTable[100], 10);
    EXPECT_EQ(front->MinTable[100], 20);
    EXPECT_EQ(cell(100, 2), "10");
    // The neighbouring channels keep the defaults 0 and 255.
    for (int c : {99, 101})
        EXPECT_TRUE(front->MinTable[c] == 0 && front->MaxTable[c] == 255) << c;

    // Another row loads its own values and edits only itself.
    clickChannel(4096);
    EXPECT_EQ(form->edMin->value(), 0);
    EXPECT_EQ(form->edMax->value(), 255);
    form->edMax->setValue(128);
    EXPECT_EQ(front->MaxTable[4096], 128);
    EXPECT_EQ(front->MaxTable[100], 10);

    // No row selected: the spins write nothing.
    form->lstMinmax->clearSelection();
    form->edMax->setValue(1);
    EXPECT_EQ(front->MaxTable[4096], 128);
}

TEST_F(MinMaxEditor, RemovingTheActiveTableLeavesTheOutputUnscaled)
{
    TDeviceList devices;
    TGroups groups;
    TPrograms programs{&devices, &groups};
    TEngine engine{&devices, &groups, &programs, nullptr};
    // The manual value 100 on channel 100 is the value the engine scales.
    engine.WProcessOutput.ValuesManual[100] = 100;
    tables.Add(QStringLiteral("Other"));
    TMinMaxTable* live = tables.Add(QStringLiteral("Live"));
    open();
    // Index 1 is "Live", the second table added.
    form->cbMinMax->setCurrentIndex(1);
    clickChannel(100);
    form->edMin->setValue(50);
    form->edMax->setValue(150);
    // The signal panel applies its choice after the editor closes.
    tables.SetActiveMinMaxTable(QStringLiteral("Live"));
    engine.tmrTimeBaseTimer();
    // One tick scales the value into 50..150: a range of 100 times the value 100 gives 10000,
    // which divided by 255 truncates to 39, so the output is 50 + 39 = 89.
    EXPECT_EQ(ChannelOut[100], 50 + 100 * 100 / 255);

    reporter->Clear();
    // Remove drops the shown table at once, clears the active table when it is the one removed,
    // and leaves the list with nothing chosen.
    click(form->btRemoveMinMax);
    EXPECT_TRUE(reporter->Questions().isEmpty()); // no question asked
    EXPECT_EQ(tables.Count(), 1);
    EXPECT_EQ(tables.ActiveMinMaxTable, nullptr);
    EXPECT_EQ(form->cbMinMax->currentIndex(), -1);
    EXPECT_EQ(form->cbMinMax->count(), 1);
    EXPECT_EQ(cell(100, 1), "");
    EXPECT_EQ(cell(100, 2), "");
    // The spins keep their values and write nowhere.
    EXPECT_EQ(form->edMin->value(), 50);
    form->edMin->setValue(60);
    // The remaining table, "Other", stays at its default min of 0.
    EXPECT_EQ(tables.MinMaxTables[0]->MinTable[100], 0);
    (void)live;

    // Re-applied after closing: the removed name finds nothing, so no table is active.
    form->accept();
    // No table of that name remains, so none becomes active and the tick passes the manual value
    // through unchanged.
    tables.SetActiveMinMaxTable(QStringLiteral("Live"));
    engine.tmrTimeBaseTimer();
    EXPECT_EQ(ChannelOut[100], 100);
}
