// The state channel override editor on screen: the three modes, the capped channel
// list with "Show all DMX channels", manual fixtures and groups by OR and AND,
// Clear and the groups button.
#include "support/testreporter.h"
#include "support/testsupport.h"

#include "common/language.h"
#include "editors/frstatechanneloverride.h"
#include "show/classchannelgroup.h"
#include "show/classprogramscene.h"
#include "show/classstate.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <memory>

namespace {

// One fixture on channels 1 to 10 and a group "Mid" on 5 to 15, so AND gives 5 to 10 and OR gives
// 1 to 15.
class OverrideEditor : public KorvaneTest {
protected:
    void SetUp() override
    {
        KorvaneTest::SetUp();
        PConfigLanguage();
        reporter = &InstallTestReporter();
        auto d = std::make_unique<TDevice>();
        d->DeviceName = QStringLiteral("Spot 1");
        d->StartChannel = 1;
        d->ChannelCount = 10;
        devices.push_back(std::move(d));
        TGroup* g = groups.Add(QStringLiteral("Mid"));
        for (int c = 5; c <= 15; ++c)
            g->ChannelState[c] = 1;
        // The form is made once per test, and Edit is called on it through edit.
        form = std::make_unique<TfrmStateChannelOverride>();
    }
    void TearDown() override
    {
        // The form is destroyed before the base class tears down.
        form.reset();
        KorvaneTest::TearDown();
    }
    // Queues the caller's checks and then opens the editor; the dialog is closed with close()
    // rather than OK, so the tests also show that every choice is kept on close.
    void edit(std::function<void(TfrmStateChannelOverride&)> f)
    {
        reporter->QueueDialog([f](QDialog& d) {
            auto& form = dynamic_cast<TfrmStateChannelOverride&>(d);
            f(form);
            d.close(); // the close box keeps every choice too
            return d.result();
        });
        // Edit gets the modified flag by pointer, and the tests read that flag once edit returns.
        form->Edit(state, groups, devices, programs, &modified);
    }
    // Sets the check state directly, not from the keyboard; ASSERT_EQ ends the helper if the text
    // matches no item or several items.
    static void tick(QListWidget* list, const QString& text, bool on = true)
    {
        const QList<QListWidgetItem*> items = list->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << text.toStdString();
        items.first()->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    static QStringList ticked(const QListWidget* list)
    {
        QStringList t;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->checkState() == Qt::Checked)
                t << list->item(i)->text();
        return t;
    }
    // Reads the channel number from column 0 of each top-level row.
    static QStringList channels(const QTreeWidget* list)
    {
        QStringList t;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            t << list->topLevelItem(i)->text(0);
        return t;
    }
    static QStringList range(int first, int last)
    {
        QStringList t;
        for (int c = first; c <= last; ++c)
            t << QString::number(c);
        return t;
    }
    // Which of the manual controls and the channel list are visible.
    static QString visible(const TfrmStateChannelOverride& f)
    {
        QString s;
        for (const QWidget* w : std::initializer_list<const QWidget*>{f.lstDevices, f.lstGroups, f.btOR, f.btClear,
                                                                       f.btEditChannelGroup, f.lstChannels})
            s += w->isVisible() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }

    TTestReporter* reporter = nullptr;
    TDeviceList devices;
    TGroups groups;
    // The list is built with the addresses of devices and groups, which are declared above it and
    // so are built first.
    TPrograms programs{&devices, &groups};
    TState state;
    std::unique_ptr<TfrmStateChannelOverride> form;
    bool modified = false;
};

} // namespace

TEST_F(OverrideEditor, NoneShowsOnlyTheModes)
{
    edit([](TfrmStateChannelOverride& f) {
        EXPECT_EQ(f.windowTitle(), "DMX Channel override");
        EXPECT_EQ(f.rbAuto->text().remove('&'), "Auto");
        EXPECT_EQ(f.lbChannels->text(), "Overridden DMX channels");
        EXPECT_TRUE(f.rbNone->isChecked());
        EXPECT_TRUE(f.Panel1->isVisible());
        EXPECT_TRUE(f.btOk->isVisible());
        // In None mode all six manual controls and the channel list are hidden.
        EXPECT_EQ(visible(f), "000000");
        EXPECT_FALSE(f.btShowAllChannels->isVisible());
    });
    EXPECT_FALSE(modified);
}

// 200 manual channels and 50 scene channels exceed the cap of 100 rows, so a note row follows
// them.
TEST_F(OverrideEditor, AutoListsTheFirstHundredChannelsThenAllOnRequest)
{
    // Manual values on 200 channels and a program scene on 50 more.
    for (int c = 1001; c <= 1200; ++c)
        state.ValuesManual[c] = 9;
    TTamorinProgram* p = programs.Add(QStringLiteral("P"));
    auto scene = std::make_unique<TTamorinScene>();
    for (int c = 2001; c <= 2050; ++c) {
        scene->Channel.Edit()[c] = 1;
        // The switches and the program named in ProgramSequence bring the scene channels 2001 to
        // 2050 into the full list.
        state.ChannelSwitch[c] = 1;
    }
    p->AddScene(std::move(scene));
    state.ProgramSequence = {QStringLiteral("P")};
    state.ChannelOverrideMode = scomAuto;

    edit([](TfrmStateChannelOverride& f) {
        EXPECT_TRUE(f.rbAuto->isChecked());
        EXPECT_EQ(visible(f), "000001");
        // 100 channel rows plus one note row makes 101.
        ASSERT_EQ(f.lstChannels->topLevelItemCount(), 101);
        EXPECT_EQ(channels(f.lstChannels).mid(0, 100), range(1001, 1100));
        // The note row has no channel number in column 0.
        const QTreeWidgetItem* note = f.lstChannels->topLevelItem(100);
        EXPECT_EQ(note->text(0), "");
        EXPECT_EQ(note->text(1), "Click 'Show all DMX channels' to view all used DMX channels");
        ASSERT_TRUE(f.btShowAllChannels->isVisible());
        QTest::mouseClick(f.btShowAllChannels, Qt::LeftButton);
        // After the click all 250 channels are listed, the manual ones first, and the button hides
        // itself.
        EXPECT_EQ(channels(f.lstChannels), range(1001, 1200) + range(2001, 2050));
        EXPECT_FALSE(f.btShowAllChannels->isVisible());
    });
    // Opening and browsing in Auto mode leaves modified false.
    EXPECT_FALSE(modified) << "the mask is not stored";
}

TEST_F(OverrideEditor, TheMaskIsRebuiltWhenTheEditorOpens)
{
    state.ChannelOverrideMode = scomAuto;
    state.ValuesManual[7] = 1;
    // A stale mask bit on 3000: opening rebuilds the mask from the manual values, so only channel
    // 7 is listed and 3000 is cleared.
    state.ChannelOverride[3000] = 1; // left from an earlier edit of other values
    edit([](TfrmStateChannelOverride& f) { EXPECT_EQ(channels(f.lstChannels), QStringList{"7"}); });
    EXPECT_EQ(state.ChannelOverride[3000], 0);
}

TEST_F(OverrideEditor, ManualCombinesFixturesAndGroupsByOrAndAnd)
{
    edit([this](TfrmStateChannelOverride& f) {
        // Clicking the radio button changes the state's mode at once, not on close.
        QTest::mouseClick(f.rbManual, Qt::LeftButton);
        EXPECT_EQ(state.ChannelOverrideMode, scomManual);
        EXPECT_EQ(visible(f), "111111");
        EXPECT_TRUE(f.btAND->isChecked()) << "a new state combines by AND";
        tick(f.lstDevices, QStringLiteral("Spot 1"));
        // Only the fixture is ticked and no group, so the list holds just its channels 1 to 10.
        EXPECT_EQ(channels(f.lstChannels), range(1, 10));
        tick(f.lstGroups, QStringLiteral("Mid"));
        // AND with Mid keeps only the shared channels 5 to 10.
        EXPECT_EQ(channels(f.lstChannels), range(5, 10));
        QTest::mouseClick(f.btOR, Qt::LeftButton);
        EXPECT_TRUE(state.IsOrForManualOverride);
        // OR joins 1 to 10 and 5 to 15 into 1 to 15.
        EXPECT_EQ(channels(f.lstChannels), range(1, 15));
        QTest::mouseClick(f.btAND, Qt::LeftButton);
        EXPECT_FALSE(state.IsOrForManualOverride);
        EXPECT_EQ(channels(f.lstChannels), range(5, 10));
    });
    EXPECT_EQ(state.DeviceNamesForManualOverride, QStringList{"Spot 1"}) << "a name with a blank stays whole";
    EXPECT_EQ(state.GroupNamesForManualOverride, QStringList{"Mid"});
    // The manual choices count as a change of the show.
    EXPECT_TRUE(modified);
}

TEST_F(OverrideEditor, NoneKeepsTheManualChoicesForALaterReturn)
{
    state.ChannelOverrideMode = scomManual;
    state.DeviceNamesForManualOverride = {QStringLiteral("Spot 1")};
    state.GroupNamesForManualOverride = {QStringLiteral("Mid")};
    state.IsOrForManualOverride = true;
    edit([this](TfrmStateChannelOverride& f) {
        EXPECT_TRUE(f.btOR->isChecked());
        EXPECT_EQ(channels(f.lstChannels), range(1, 15));
        // Switching to None keeps the stored names, the OR choice and the mask from Manual mode.
        QTest::mouseClick(f.rbNone, Qt::LeftButton);
        EXPECT_EQ(state.ChannelOverrideMode, scomNone);
        EXPECT_EQ(visible(f), "000000");
        EXPECT_EQ(state.ChannelOverride[15], 1) << "None leaves the mask";
        // Back in Manual the items are ticked again from the stored names.
        QTest::mouseClick(f.rbManual, Qt::LeftButton);
        EXPECT_EQ(ticked(f.lstDevices), QStringList{"Spot 1"});
        EXPECT_EQ(ticked(f.lstGroups), QStringList{"Mid"});
        EXPECT_EQ(channels(f.lstChannels), range(1, 15));
    });
    EXPECT_TRUE(modified);
}

TEST_F(OverrideEditor, ClearAndMissingNames)
{
    state.ChannelOverrideMode = scomManual;
    // The fixture name and "Old group" match nothing in the show.
    state.DeviceNamesForManualOverride = {QStringLiteral("Gone")};
    state.GroupNamesForManualOverride = {QStringLiteral("Mid"), QStringLiteral("Old group")};
    state.IsOrForManualOverride = true;
    edit([](TfrmStateChannelOverride& f) {
        EXPECT_TRUE(ticked(f.lstDevices).isEmpty()) << "a missing fixture has no item";
        EXPECT_EQ(ticked(f.lstGroups), QStringList{"Mid"});
        // Only Mid is left to combine, so OR gives its channels 5 to 15.
        EXPECT_EQ(channels(f.lstChannels), range(5, 15)) << "missing names add no channels";
        // Clear unticks everything, empties the channel list and empties both stored name lists.
        QTest::mouseClick(f.btClear, Qt::LeftButton);
        EXPECT_TRUE(ticked(f.lstGroups).isEmpty());
        EXPECT_EQ(f.lstChannels->topLevelItemCount(), 0);
    });
    EXPECT_TRUE(state.DeviceNamesForManualOverride.isEmpty());
    EXPECT_TRUE(state.GroupNamesForManualOverride.isEmpty());
}

TEST_F(OverrideEditor, GroupsButtonRefillsTheListsAndRebuildsTheMask)
{
    state.ChannelOverrideMode = scomManual;
    state.GroupNamesForManualOverride = {QStringLiteral("Back")};
    // The hook adds a group "Back" on channel 4096; before it runs, the stored name "Back" matches
    // no group, so only Mid is listed and no channel.
    form->EditChannelGroups = [](TGroups& g) { g.Add(QStringLiteral("Back"))->ChannelState[4096] = 1; };
    edit([](TfrmStateChannelOverride& f) {
        EXPECT_EQ(f.lstGroups->count(), 1);
        EXPECT_EQ(f.lstChannels->topLevelItemCount(), 0);
        // After the hook the group list is refilled, "Back" is ticked from the stored name and the
        // mask is rebuilt to channel 4096.
        QTest::mouseClick(f.btEditChannelGroup, Qt::LeftButton);
        EXPECT_EQ(f.lstGroups->count(), 2);
        EXPECT_EQ(ticked(f.lstGroups), QStringList{"Back"});
        EXPECT_EQ(channels(f.lstChannels), QStringList{"4096"});
    });
}
