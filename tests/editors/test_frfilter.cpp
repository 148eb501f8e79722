// The program filter editor on screen: ticking fixtures and groups, all channels,
// greater than 0, Clear, the groups button, and what a filtered program then sends.
#include "support/testreporter.h"
#include "support/testsupport.h"

#include "common/dmxpublic.h"
#include "common/language.h"
#include "common/outputmonitor.h"
#include "editors/frfilter.h"
#include "show/classchannelgroup.h"
#include "show/classprogramscene.h"
#include "show/engine.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <memory>

namespace {

// The output monitor's channel names, as the main window registers them.
class FakeMonitor : public TOutputMonitor {
public:
    QString ChannelName(std::int32_t Channel) const override
    {
        return Channel >= 20 && Channel <= 25 ? QStringLiteral("Dimmer") : QString();
    }
    std::int32_t FixtureCount() const override { return 1; }
    TRecFixture Fixture(std::int32_t) const override { return {20, 25, QStringLiteral("Spot")}; }
};

class FilterEditor : public KorvaneTest {
protected:
    void SetUp() override
    {
        KorvaneTest::SetUp();
        PConfigLanguage();
        reporter = &InstallTestReporter();
        // Spot takes channels 20 to 25 (20 + 6 - 1), and "Wash, left" takes 100 and 101; the comma
        // in that name lets the text-form tests below check that a name holding a comma stays one
        // entry.
        addDevice("Spot", 20, 6);
        addDevice("Wash, left", 100, 2);
        // Front holds channels 30 and 31, apart from both fixtures, so a union adds rows while an
        // AND of Spot and Front leaves nothing.
        TGroup* g = groups.Add(QStringLiteral("Front"));
        g->ChannelState[30] = 1;
        g->ChannelState[31] = 1;
        program = programs.Add(QStringLiteral("P"));
        auto scene = std::make_unique<TTamorinScene>();
        // Every channel of the only scene is 200, so after playback a channel reads 200 exactly
        // where the filter lets it through and 0 elsewhere.
        scene->Channel.fill(200);
        program->AddScene(std::move(scene));
        // P must be in the sequence for the engine in the playback test to run it.
        programs.ProgramSequence = {QStringLiteral("P")};
        // A new editor for each test, built after the show data it will be handed in edit().
        form = std::make_unique<TfrmFilter>();
    }
    void TearDown() override
    {
        // A monitor installed by a test lives on that test's stack, so the global pointer is
        // cleared here before the next test can reach it.
        SetOutputMonitor(nullptr);
        form.reset();
        KorvaneTest::TearDown();
    }
    void addDevice(const char* name, int start, int count)
    {
        auto d = std::make_unique<TDevice>();
        d->DeviceName = QString::fromUtf8(name);
        d->StartChannel = start;
        d->ChannelCount = count;
        devices.push_back(std::move(d));
    }
    // Opens the editor as the main window does; f runs while it is on screen.
    void edit(std::function<void(TfrmFilter&)> f)
    {
        // The callback is queued before Edit because Edit runs the dialog modally; the callback
        // gets the open dialog, runs f, then clicks OK so the modal run ends and its result is
        // handed back.
        reporter->QueueDialog([f](QDialog& d) {
            auto& form = dynamic_cast<TfrmFilter&>(d);
            f(form);
            QTest::mouseClick(form.btOk, Qt::LeftButton);
            return d.result();
        });
        // The editor works on the program's own filter and reports a change through the pointer to
        // modified.
        form->Edit(program->Filter, groups, devices, &modified);
    }
    static void tick(QListWidget* list, const QString& text, bool on = true)
    {
        // Exactly one match is required; ASSERT_EQ here returns only from this helper, and the
        // gtest failure is still recorded for the test.
        const QList<QListWidgetItem*> items = list->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << text.toStdString();
        // Setting the check state directly stands in for a click, and the editor's change handlers
        // recompute the result list from it.
        items.first()->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    // With tickedOnly, only checked rows are kept, in list order, so ticked names can be compared
    // with the filter's name lists.
    static QStringList texts(const QListWidget* list, bool tickedOnly = false)
    {
        QStringList t;
        for (int i = 0; i < list->count(); ++i)
            if (!tickedOnly || list->item(i)->checkState() == Qt::Checked)
                t << list->item(i)->text();
        return t;
    }
    static QStringList column(const QTreeWidget* list, int col)
    {
        QStringList t;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            t << list->topLevelItem(i)->text(col);
        return t;
    }
    // Inclusive on both ends: range(20, 25) gives the six strings "20" to "25", matching the
    // result column text.
    static QStringList range(int first, int last)
    {
        QStringList t;
        for (int c = first; c <= last; ++c)
            t << QString::number(c);
        return t;
    }

    TTestReporter* reporter = nullptr;
    TDeviceList devices;
    TGroups groups;
    // Declared after devices and groups, so both exist before TPrograms is constructed with their
    // addresses.
    TPrograms programs{&devices, &groups};
    TTamorinProgram* program = nullptr;
    std::unique_ptr<TfrmFilter> form;
    // Written by the editor through the pointer passed in edit(); the first test expects it to
    // stay false when nothing is ticked.
    bool modified = false;
};

} // namespace

TEST_F(FilterEditor, ShowsTheShowsFixturesAndGroupsWithItsTexts)
{
    edit([](TfrmFilter& f) {
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.windowTitle(), "Edit program filter");
        EXPECT_EQ(f.ckAll->text().remove('&'), "All channels");
        EXPECT_EQ(f.ckGreaterThan0->text().remove('&'), "Channels w. value greater than 0");
        EXPECT_EQ(f.lbChannels->text(), "Filter result");
        EXPECT_EQ(f.lstChannels->headerItem()->text(0), "Channel");
        EXPECT_EQ(f.lstChannels->headerItem()->text(1), "Channel description");
        EXPECT_EQ(f.lstChannels->columnWidth(0), 100);
        EXPECT_EQ(texts(f.lstDevices), (QStringList{"Spot", "Wash, left"}));
        EXPECT_EQ(texts(f.lstGroups), QStringList{"Front"});
        EXPECT_FALSE(f.btOR->isVisible());
        EXPECT_FALSE(f.btAND->isVisible());
        EXPECT_EQ(f.lstChannels->topLevelItemCount(), 0);
    });
    // Closing with OK when nothing was changed must leave the flag false.
    EXPECT_FALSE(modified) << "opening and closing changes nothing";
    // One recorded dialog shows Edit opened the form exactly once.
    ASSERT_EQ(reporter->Questions(TRecordedQuestion::Dialog).size(), 1);
}

TEST_F(FilterEditor, FixtureAndGroupGiveTheUnionAndOnlyThoseChannelsPlay)
{
    FakeMonitor monitor;
    SetOutputMonitor(&monitor);
    // Ticking Spot gives its six channels; adding Front appends 30 and 31, so the union is eight
    // rows in channel order.
    edit([this](TfrmFilter& f) {
        tick(f.lstDevices, QStringLiteral("Spot"));
        EXPECT_EQ(column(f.lstChannels, 0), range(20, 25));
        // The description column joins the fixture name with the monitor's channel name, here
        // "Spot" and "Dimmer".
        EXPECT_EQ(f.lstChannels->topLevelItem(0)->text(1), "Spot - Dimmer");
        tick(f.lstGroups, QStringLiteral("Front"));
        EXPECT_EQ(column(f.lstChannels, 0), range(20, 25) + range(30, 31));
        EXPECT_EQ(program->Filter.WDeviceNames, QStringList{"Spot"});
        EXPECT_EQ(program->Filter.WGroupNames, QStringList{"Front"});
    });
    EXPECT_TRUE(modified);
    EXPECT_FALSE(program->Filter.AsText().isEmpty()) << "the caller records the text form";

    // An engine over the same devices, groups and programs, so playback uses the filter just
    // edited.
    TEngine engine{&devices, &groups, &programs, nullptr};
    engine.WProcessOutput.AllFromScene();
    programs.SetActive(true);
    // A single time-base tick runs the active program far enough for its filtered scene to reach
    // ChannelOut.
    engine.tmrTimeBaseTimer();
    // Neighbours of each block (19, 26, 29, 32) and far channels must stay 0, showing that the
    // scene's 200 is masked outside the filter.
    for (int c : {19, 26, 29, 32, 1, 4096})
        EXPECT_EQ(ChannelOut[c], 0) << c;
    for (int c : {20, 25, 30, 31})
        EXPECT_EQ(ChannelOut[c], 200) << c;
}

TEST_F(FilterEditor, AllChannelsShowsOneRowAndKeepsTheTicks)
{
    edit([this](TfrmFilter& f) {
        tick(f.lstDevices, QStringLiteral("Spot"));
        // With all channels on, the list shows one placeholder row, yet the fixture ticks are kept
        // for when it is turned off.
        QTest::mouseClick(f.ckAll, Qt::LeftButton);
        EXPECT_TRUE(program->Filter.FAllChannels);
        ASSERT_EQ(f.lstChannels->topLevelItemCount(), 1);
        EXPECT_EQ(f.lstChannels->topLevelItem(0)->text(0), "");
        EXPECT_EQ(f.lstChannels->topLevelItem(0)->text(1), "All channels");
        EXPECT_EQ(texts(f.lstDevices, true), QStringList{"Spot"});
        QTest::mouseClick(f.ckAll, Qt::LeftButton);
        // Turning all channels off again brings back Spot's channels from the tick that was kept.
        EXPECT_EQ(column(f.lstChannels, 0), range(20, 25)) << "the ticks count again";
    });
}

TEST_F(FilterEditor, GreaterThan0AndClear)
{
    // Loads a filter text with greater than 0 on, Spot and Front named and AND mode, as the
    // assertions below show.
    program->Filter.SetAsText(QStringLiteral("1;0;\"Spot\";\"Front\";1;"));
    edit([this](TfrmFilter& f) {
        EXPECT_TRUE(f.ckGreaterThan0->isChecked());
        EXPECT_TRUE(f.btAND->isChecked()) << "the hidden mode mirrors the loaded AND";
        // Spot's 20 to 25 and Front's 30 and 31 share no channel, so the AND is empty.
        EXPECT_EQ(f.lstChannels->topLevelItemCount(), 0) << "Spot AND Front share no channel";
        QTest::mouseClick(f.ckGreaterThan0, Qt::LeftButton);
        EXPECT_FALSE(program->Filter.FGreaterThan0);
        // Toggling greater than 0 leaves the loaded AND mode as it was.
        EXPECT_FALSE(program->Filter.FIsOr) << "the mode stays as loaded";
        QTest::mouseClick(f.ckGreaterThan0, Qt::LeftButton);
        // Clear unticks every fixture and group and both checkboxes, leaving an empty result.
        QTest::mouseClick(f.btClear, Qt::LeftButton);
        EXPECT_TRUE(texts(f.lstDevices, true).isEmpty());
        EXPECT_TRUE(texts(f.lstGroups, true).isEmpty());
        EXPECT_FALSE(f.ckGreaterThan0->isChecked());
        EXPECT_FALSE(f.ckAll->isChecked());
        EXPECT_EQ(f.lstChannels->topLevelItemCount(), 0);
    });
    // After Clear the filter's text form is empty and its mode is back to OR.
    EXPECT_EQ(program->Filter.AsText(), "");
    EXPECT_TRUE(program->Filter.FIsOr);
}

TEST_F(FilterEditor, NamesOfMissingOrDifferentlyCasedItemsTickNothingAndAddNoChannels)
{
    // "Gone" is no fixture and "Rear" no group, so neither ticks anything or adds channels; only
    // "Wash, left" matches, giving 100 and 101.
    program->Filter.SetAsText(QStringLiteral("0;0;\"Gone\",\"Wash, left\";\"Rear\";0;"));
    edit([this](TfrmFilter& f) {
        EXPECT_EQ(texts(f.lstDevices, true), QStringList{"Wash, left"});
        EXPECT_TRUE(texts(f.lstGroups, true).isEmpty());
        EXPECT_EQ(column(f.lstChannels, 0), range(100, 101));
        tick(f.lstDevices, QStringLiteral("Spot"));
        // The names follow the fixture list's order, not the order of ticking, so Spot comes
        // first.
        EXPECT_EQ(program->Filter.WDeviceNames, (QStringList{"Spot", "Wash, left"}))
            << "a name with a comma stays one entry";
    });
    // A round trip through the text form must keep "Wash, left" as a single name.
    TFilter reread;
    reread.SetAsText(program->Filter.AsText());
    EXPECT_EQ(reread.WDeviceNames, (QStringList{"Spot", "Wash, left"}));
}

TEST_F(FilterEditor, GroupsButtonRefillsTheListsAndRebuildsTheMask)
{
    // The filter names a group that does not exist yet: no tick, no channels.
    program->Filter.SetAsText(QStringLiteral("0;0;;\"Back\";0;"));
    int runs = 0;
    // Stands in for the group editor: it adds Back holding channel 4000 and counts how often it is
    // called.
    form->EditChannelGroups = [&runs](TGroups& g) {
        ++runs;
        g.Add(QStringLiteral("Back"))->ChannelState[4000] = 1;
    };
    edit([](TfrmFilter& f) {
        EXPECT_EQ(f.lstChannels->topLevelItemCount(), 0);
        QTest::mouseClick(f.btEditChannelGroup, Qt::LeftButton);
        // After the callback the group list is refilled, with Back after Front, and Back is now
        // ticked because the loaded filter already named it.
        EXPECT_EQ(texts(f.lstGroups), (QStringList{"Front", "Back"}));
        EXPECT_EQ(texts(f.lstGroups, true), QStringList{"Back"});
        EXPECT_EQ(column(f.lstChannels, 0), QStringList{"4000"});
    });
    EXPECT_EQ(runs, 1);
    // The filter's mask is rebuilt from the refilled groups, so channel 4000 is set.
    EXPECT_TRUE(program->Filter.Mask[4000]);
}

TEST_F(FilterEditor, GroupsButtonWithoutAnEditorChangesNothing)
{
    // With no EditChannelGroups set, the button keeps the ticks and the result list as they were.
    edit([](TfrmFilter& f) {
        tick(f.lstDevices, QStringLiteral("Spot"));
        QTest::mouseClick(f.btEditChannelGroup, Qt::LeftButton);
        EXPECT_EQ(texts(f.lstDevices, true), QStringList{"Spot"});
        EXPECT_EQ(column(f.lstChannels, 0), range(20, 25));
    });
}
