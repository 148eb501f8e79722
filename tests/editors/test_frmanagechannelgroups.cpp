// The channel groups editor driven through its buttons and check list, with every
// name answered by the test reporter; a program filter on a group follows it.
#include "support/testreporter.h"
#include "support/testsupport.h"

#include "editortestsupport.h"

#include "common/language.h"
#include "editors/frmanagechannelgroups.h"
#include "show/classchannelgroup.h"
#include "show/engine.h"
#include "show/showfile.h"

#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include <set>

namespace {

// Fixture for the channel groups editor. Registering the fake output monitor lets its fixtures
// label the channel items.
class GroupsEditor : public KorvaneTest {
protected:
    void SetUp() override
    {
        KorvaneTest::SetUp();
        PConfigLanguage();
        reporter = &InstallTestReporter();
        monitor.Register();
    }

    // Each call replaces the previous form. The form is loaded with the show's groups when a show
    // is given, and with the fixture's own groups otherwise.
    TfrmmanageChannelGroups& open(TShow* withShow = nullptr)
    {
        form = std::make_unique<TfrmmanageChannelGroups>();
        form->Load(withShow ? withShow->Groups : groups, withShow);
        form->show();
        return *form;
    }
    void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Ticks or unticks a channel's item from the keyboard, as the operator would.
    void toggle(int channel)
    {
        // Channels are numbered from 1, so channel c is row c - 1. Making it the current item lets
        // Space act on it.
        const QModelIndex i = form->ck->model()->index(channel - 1, 0);
        form->ck->scrollTo(i);
        form->ck->setCurrentIndex(i);
        QTest::keyClick(form->ck, Qt::Key_Space);
    }
    bool ticked(int channel) const
    {
        const QAbstractItemModel* m = form->ck->model();
        return m->data(m->index(channel - 1, 0), Qt::CheckStateRole).toInt() == Qt::Checked;
    }
    QString item(int channel) const
    {
        const QAbstractItemModel* m = form->ck->model();
        return m->data(m->index(channel - 1, 0)).toString();
    }
    QStringList names() const
    {
        QStringList out;
        for (int i = 0; i < form->cbChannelGroups->count(); ++i)
            out << form->cbChannelGroups->itemText(i);
        return out;
    }
    // Channels 1 to CHANNEL_COUNT are scanned through ChannelState, and a null group gives an
    // empty set.
    static std::set<int> members(const TGroup* g)
    {
        std::set<int> out;
        if (g)
            for (int c = 1; c <= CHANNEL_COUNT; ++c)
                if (g->ChannelState[c])
                    out.insert(c);
        return out;
    }

    TFakeOutputMonitor monitor;
    TGroups groups;
    std::unique_ptr<TfrmmanageChannelGroups> form;
    TTestReporter* reporter = nullptr;
};

} // namespace

// Fixture channels label their items as "channel - fixture - channel name", and other channels
// show only the number. A fixture starting at 3000 still labels its row.
TEST_F(GroupsEditor, OpensWithNoGroupAndTheListDisabled)
{
    monitor.AddFixture("Spot1", 12, {"Pan"});
    monitor.AddFixture("High", 3000, {"Tilt"});
    groups.Add(QStringLiteral("Front"))->ChannelState[7] = 1;
    // The reporter answers the modal run of the editor. The form is created first so the handler
    // can inspect it.
    reporter->QueueDialog([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Manage channel groups");
        EXPECT_FALSE(form->ck->isEnabled());
        return mrOk;
    });
    form = std::make_unique<TfrmmanageChannelGroups>();
    form->ManageChannelGroups(groups);
    EXPECT_EQ(reporter->Questions(TRecordedQuestion::Dialog).size(), 1);

    EXPECT_EQ(form->lbChannelGroupNames->text(), "Channel groups");
    EXPECT_EQ(form->btAddChannelGroup->text().remove('&'), "New...");
    EXPECT_EQ(form->btRemoveChannelGroup->text().remove('&'), "Remove");
    EXPECT_EQ(form->btAutoChannelGroup->text().remove('&'), "Auto...");
    EXPECT_EQ(names(), QStringList({"Front"}));
    EXPECT_EQ(form->cbChannelGroups->currentIndex(), -1);
    EXPECT_EQ(form->SelectedGroup(), nullptr);
    // There is one row for each of the 4096 channels.
    EXPECT_EQ(form->ck->model()->rowCount(), 4096);
    EXPECT_EQ(item(12), "12 - Spot1 - Pan");
    EXPECT_EQ(item(13), "13");
    EXPECT_EQ(item(3000), "3000 - High - Tilt");
    EXPECT_EQ(item(4096), "4096");
    EXPECT_FALSE(ticked(7));

    // Nothing can be ticked without a group.
    open();
    EXPECT_FALSE(form->ck->isEnabled());
    toggle(7);
    EXPECT_FALSE(ticked(7));
    EXPECT_EQ(members(groups.ChannelGroups[0].get()), std::set<int>{7});

    // Selecting a group enables the list and shows its ticks.
    form->cbChannelGroups->setCurrentIndex(0);
    EXPECT_TRUE(form->ck->isEnabled());
    EXPECT_TRUE(ticked(7));
    EXPECT_FALSE(ticked(8));
}

TEST_F(GroupsEditor, NewGroupsTicksAndRemove)
{
    groups.Add(QStringLiteral("Pan"));
    open();
    struct Case {
        const char* typed; // nullptr: cancelled
        QStringList after;
    };
    // Names are checked for clashes ignoring case, so "pan" adds nothing. Cancelled, empty and
    // blank names add nothing too. "My group!" is stored as "My group_". None of these cases shows
    // an error or a message.
    const Case cases[] = {
        {"pan", {"Pan"}},  // taken ignoring case: nothing, no message
        {nullptr, {"Pan"}},
        {"", {"Pan"}},
        {"   ", {"Pan"}},
        {"My group!", {"Pan", "My group_"}},
        {"Back", {"Pan", "My group_", "Back"}},
    };
    for (const Case& c : cases) {
        reporter->Clear();
        if (c.typed)
            reporter->QueueInput(QString::fromUtf8(c.typed));
        else
            reporter->QueueInputCancel();
        click(form->btAddChannelGroup);
        const auto asked = reporter->Questions(TRecordedQuestion::Input);
        // Every click asks exactly one name question, with the same caption and text.
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked[0].Caption, "Manage channel groups");
        EXPECT_EQ(asked[0].Text, "Group name?");
        EXPECT_TRUE(reporter->Errors().isEmpty()) << c.typed;
        EXPECT_TRUE(reporter->Messages().isEmpty()) << c.typed;
        EXPECT_EQ(names(), c.after) << c.typed;
    }
    // The new group is the one shown, empty and tickable.
    EXPECT_EQ(form->cbChannelGroups->currentText(), "Back");
    TGroup* back = groups.GetGroup("Back");
    EXPECT_EQ(form->SelectedGroup(), back);
    EXPECT_TRUE(form->ck->isEnabled());
    // Ticking channel 6 twice leaves it out, so the group holds {5, 4096}.
    toggle(5);
    toggle(4096);
    toggle(6);
    toggle(6);
    EXPECT_EQ(members(back), (std::set<int>{5, 4096}));
    EXPECT_TRUE(ticked(5));

    // Switching groups reloads the ticks, and a tick changes only the group shown.
    form->cbChannelGroups->setCurrentIndex(0);
    EXPECT_FALSE(ticked(5));
    toggle(1);
    EXPECT_EQ(members(groups.GetGroup("Pan")), std::set<int>{1});
    EXPECT_EQ(members(back), (std::set<int>{5, 4096}));

    // Removing the first group: no question, nothing selected, the list disabled.
    reporter->Clear();
    click(form->btRemoveChannelGroup);
    EXPECT_TRUE(reporter->Questions().isEmpty());
    EXPECT_EQ(names(), QStringList({"My group_", "Back"}));
    EXPECT_EQ(groups.Count(), 2);
    EXPECT_EQ(form->cbChannelGroups->currentIndex(), -1);
    EXPECT_FALSE(form->ck->isEnabled());
    EXPECT_FALSE(ticked(1));
    click(form->btRemoveChannelGroup); // nothing selected: nothing happens
    EXPECT_EQ(groups.Count(), 2);
}

TEST_F(GroupsEditor, RemoveTakesTheSelectedGroupWhenNamesRepeat)
{
    // A file may hold two groups of one name; the editor never makes them.
    groups.Add(QStringLiteral("Twin"))->ChannelState[1] = 1;
    // Remove works by the selected position, not by name. Index 1 is the second "Twin", so the
    // first one, holding channel 1, stays.
    TGroup* second = groups.Add(QStringLiteral("Twin"));
    second->ChannelState[2] = 1;
    open();
    form->cbChannelGroups->setCurrentIndex(1);
    EXPECT_TRUE(ticked(2));
    click(form->btRemoveChannelGroup);
    ASSERT_EQ(groups.Count(), 1);
    EXPECT_EQ(members(groups.ChannelGroups[0].get()), std::set<int>{1});
}

// Auto makes one group per fixture channel name, matched ignoring case. The existing "tilt" group
// is reused, and the new groups take the first spelling met, "Pan" and "Dimmer". Members are
// fixture start plus offset: Spot1 at 1 gives 1, 2, 3, Spot2 at 20 gives 20, 21, 22, and Far at
// 2500 gives 2500, 2501, 2502.
TEST_F(GroupsEditor, AutoOnMixedCaseNamesRunTwice)
{
    monitor.AddFixture("Spot1", 1, {"Pan", "Tilt", "Dimmer"});
    monitor.AddFixture("Spot2", 20, {"PAN", "tilt", "DIMMER"});
    monitor.AddFixture("Far", 2500, {"pan", "Tilt", "dimmer"});
    TShow show;
    TGroup* manual = show.Groups.Add(QStringLiteral("tilt"));
    manual->ChannelState[100] = 1;
    TGroup* front = show.Groups.Add(QStringLiteral("Front"));
    front->ChannelState[100] = 1;
    open(&show);
    form->cbChannelGroups->setCurrentIndex(0);
    EXPECT_TRUE(ticked(100));

    for (int run = 1; run <= 2; ++run) {
        show.Modified = false;
        click(form->btAutoChannelGroup);
        EXPECT_TRUE(show.Modified);
        EXPECT_EQ(names(), QStringList({"tilt", "Front", "Pan", "Dimmer"})) << run;
        EXPECT_EQ(members(show.Groups.GetGroup("Pan")), (std::set<int>{1, 20, 2500})) << run;
        // The reused group's old channel 100 is gone, while Front, which is not a channel name,
        // keeps it. A second run leaves the same groups and members.
        EXPECT_EQ(members(manual), (std::set<int>{2, 21, 2501})) << run;
        EXPECT_EQ(members(show.Groups.GetGroup("Dimmer")), (std::set<int>{3, 22, 2502})) << run;
        EXPECT_EQ(members(front), std::set<int>{100}) << run;
        // The group shown stays shown, with what it holds now.
        EXPECT_EQ(form->cbChannelGroups->currentText(), "tilt");
        EXPECT_TRUE(ticked(2501));
        EXPECT_FALSE(ticked(100));
    }
    EXPECT_TRUE(reporter->Questions().isEmpty());
}

TEST_F(GroupsEditor, AProgramFilterOnAGroupAdmitsItsNewChannelsOnceTheEditorCloses)
{
    TShow show;
    show.Groups.Add(QStringLiteral("Wash"));
    // One scene puts 200 on every channel, and the program's filter text refers to the group Wash.
    TTamorinProgram* p = show.Programs.Add(QStringLiteral("P"));
    auto scene = std::make_unique<TTamorinScene>();
    scene->Channel.fill(200);
    p->AddScene(std::move(scene));
    p->Filter.SetAsText(QStringLiteral("0;0;;Wash;0;"));
    show.Programs.ProgramSequence = {QStringLiteral("P")};
    show.Programs.SetActive(true);
    TEngine engine{&show.Devices, &show.Groups, &show.Programs, nullptr};
    engine.WProcessOutput.AllFromScene();
    // Wash is still empty, so after one timer tick channel 3 outputs 0.
    engine.tmrTimeBaseTimer();
    EXPECT_EQ(ChannelOut[3], 0);

    // Channels 3 and 4000 are ticked in Wash while the editor is still open.
    reporter->QueueDialog([&](QDialog&) {
        form->cbChannelGroups->setCurrentIndex(0);
        toggle(3);
        toggle(4000);
        // Still open: the program keeps its old channels.
        EXPECT_FALSE(p->Filter.Mask[3]);
        click(form->btOk);
        return form->result();
    });
    form = std::make_unique<TfrmmanageChannelGroups>();
    // Once ManageChannelGroups returns, the filter mask takes in Wash's new channels. The next
    // tick then outputs the scene's 200 on them, while channel 4, outside the group, stays at 0.
    form->ManageChannelGroups(show);
    EXPECT_TRUE(show.Modified);
    EXPECT_TRUE(p->Filter.Mask[3]);
    EXPECT_TRUE(p->Filter.Mask[4000]);
    engine.tmrTimeBaseTimer();
    EXPECT_EQ(ChannelOut[3], 200);
    EXPECT_EQ(ChannelOut[4000], 200);
    EXPECT_EQ(ChannelOut[4], 0);
}
