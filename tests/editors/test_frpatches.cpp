// The channel patch profile editor driven through its buttons, list and spin
// edits, with every name answered by the test reporter; a patch made here reaches
// the frame of a simulated USB interface.
#include "interfaces/ftditestsupport.h"
#include "support/testreporter.h"

#include "editortestsupport.h"

#include "common/language.h"
#include "editors/frpatches.h"
#include "interfaces/classinterfaceusbclassic.h"
#include "show/classchannelpatches.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeView>

#include <utility>
#include <vector>

namespace {

// Built on FtdiTest so that the simulated interface sim is at hand for the USB frame test.
class PatchEditor : public FtdiTest {
protected:
    void SetUp() override
    {
        // The fixture at channel 1 names channel 1 "Dimmer" and channel 2 "Pan", the descriptions
        // the tests read back.
        FtdiTest::SetUp();
        PConfigLanguage();
        reporter = &InstallTestReporter();
        monitor.Register();
        monitor.AddFixture("Spot1", 1, {"Dimmer", "Pan"});
    }

    // Builds a new form on each call, loaded and shown without the modal path, so tests can click
    // it directly.
    TfrmPatches& open()
    {
        form = std::make_unique<TfrmPatches>();
        form->Load(profiles);
        form->show();
        return *form;
    }
    void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    void clickRow(int row)
    {
        // Rows count from 0 in display order. Column 1, the origin, is clicked because column 0 is
        // hidden and has no area to hit.
        const QModelIndex i = form->lstPatch->model()->index(row, 1);
        form->lstPatch->scrollTo(i);
        QTest::mouseClick(form->lstPatch->viewport(), Qt::LeftButton, {}, form->lstPatch->visualRect(i).center());
    }
    // The rows as the operator reads them, "origin->destination".
    QStringList rows() const
    {
        const QAbstractItemModel* m = form->lstPatch->model();
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->data(m->index(r, 1)).toString() + "->" + m->data(m->index(r, 2)).toString();
        return out;
    }
    // Lists the profile's items in stored order, which the editor's sorted display does not
    // follow.
    static std::vector<std::pair<int, int>> items(const TchannelPatchProfile* p)
    {
        std::vector<std::pair<int, int>> out;
        for (const auto& i : p->Items)
            out.emplace_back(i.OriginChannel, i.DestinationChannel);
        return out;
    }

    TFakeOutputMonitor monitor;
    TchannelPatchProfiles profiles;
    std::unique_ptr<TfrmPatches> form;
    TTestReporter* reporter = nullptr;
};

} // namespace

// Items are stored as 300->1 then 2->12, yet the list sorts by origin and shows 2->12 first.
TEST_F(PatchEditor, OpensOnTheFirstProfileWithChannelOnesDescription)
{
    TchannelPatchProfile* first = profiles.Add(QStringLiteral("First"));
    first->Items = {{300, 1}, {2, 12}};
    profiles.Add(QStringLiteral("Second"));
    reporter->QueueDialog([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Patch tables");
        return mrOk;
    });
    form = std::make_unique<TfrmPatches>();
    form->EditChannelPatchProfiles(profiles);
    EXPECT_EQ(reporter->Questions(TRecordedQuestion::Dialog).size(), 1);

    EXPECT_EQ(form->cbProfiles->count(), 2);
    EXPECT_EQ(form->cbProfiles->currentText(), "First");
    EXPECT_EQ(form->edChannelDescription->text(), "Dimmer");
    EXPECT_TRUE(form->edChannelDescription->isReadOnly());
    EXPECT_EQ(rows(), QStringList({"2->12", "300->1"}));
    EXPECT_TRUE(form->lstPatch->isColumnHidden(0));
    // The hidden column holds origin and destination each in four digits, so 2 and 12 give
    // "00020012"; column 3 describes origin channel 2 as "Spot1 - Pan".
    EXPECT_EQ(form->lstPatch->model()->data(form->lstPatch->model()->index(0, 0)).toString(), "00020012");
    EXPECT_EQ(form->lstPatch->model()->data(form->lstPatch->model()->index(0, 3)).toString(), "Spot1 - Pan");
    const QAbstractItemModel* m = form->lstPatch->model();
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), "Origin channel");
    EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), "Dest. channel");
    EXPECT_EQ(m->headerData(3, Qt::Horizontal).toString(), "Channel description");
    EXPECT_EQ(form->lbPatchProfile->text(), "Table name");
    EXPECT_EQ(form->lbOriginChannel->text(), "Origin channel");
    EXPECT_EQ(form->lbDestChannel->text(), "Dest. channel");
    EXPECT_EQ(form->btAddPatch->text().remove('&'), "Add");
    EXPECT_EQ(form->btRemovePatchProfile->text().remove('&'), "Remove");
    // Both spins span 1 to 4096 and start at 1, so the description box starts on channel 1's
    // "Dimmer" and then follows the origin spin.
    for (const QSpinBox* s : {form->edOriginChannel, form->edDestChannel}) {
        EXPECT_EQ(s->minimum(), 1);
        EXPECT_EQ(s->maximum(), 4096);
        EXPECT_EQ(s->value(), 1);
    }
    form->edOriginChannel->setValue(2);
    EXPECT_EQ(form->edChannelDescription->text(), "Pan");
    form->edOriginChannel->setValue(3);
    EXPECT_EQ(form->edChannelDescription->text(), "");
}

// After a successful Add both spins advance by one (7->5 leaves 8 and 6) and stop at 4096; after a
// refused Add they stay as set. Origins and destinations are checked separately, so 7->5 fits
// beside 5->7. Only one error is reported: with 4->10 listed before 5->9, adding 5->10 reports the
// taken destination of the first row.
TEST_F(PatchEditor, AddRule)
{
    const QString dest = QStringLiteral("Dest. universe and channel already in use");
    const QString origin = QStringLiteral("Origin universe and channel already in use");
    struct Step {
        int origin, destination; // 0: the spins as the last Add left them
        QString error;
    };
    struct Case {
        const char* what;
        std::vector<TchannelPatchProfileItem> before;
        std::vector<Step> steps;
        QStringList rows;
        int originAfter, destinationAfter;
    };
    const Case cases[] = {
        {"1->1, then Add again gives 2->2", {}, {{1, 1, {}}, {0, 0, {}}}, {"1->1", "2->2"}, 3, 3},
        {"a taken destination", {{5, 9}}, {{6, 9, dest}}, {"5->9"}, 6, 9},
        {"a taken origin", {{5, 9}}, {{5, 10, origin}}, {"5->9"}, 5, 10},
        {"the first row decides", {{5, 9}, {4, 10}}, {{5, 10, dest}}, {"4->10", "5->9"}, 5, 10},
        {"7->5 beside 5->7", {{5, 7}}, {{7, 5, {}}}, {"5->7", "7->5"}, 8, 6},
        {"ordered by origin", {}, {{300, 1, {}}, {12, 2, {}}}, {"12->2", "300->1"}, 13, 3},
        {"destination 4096 stays 4096", {}, {{4000, 4096, {}}, {0, 0, dest}}, {"4000->4096"}, 4001, 4096},
        {"origin 4096 stays 4096", {}, {{4096, 7, {}}}, {"4096->7"}, 4096, 8},
    };
    for (const Case& c : cases) {
        // Each case starts from one fresh profile "P" holding the case's items, with a new form on
        // it.
        profiles.Clear();
        TchannelPatchProfile* p = profiles.Add(QStringLiteral("P"));
        p->Items = c.before;
        open();
        for (const Step& s : c.steps) {
            reporter->Clear();
            // A zero origin reuses the spins as the previous Add left them; the destination-4096
            // case adds 4001->4096 this way and is refused.
            if (s.origin > 0) {
                form->edOriginChannel->setValue(s.origin);
                form->edDestChannel->setValue(s.destination);
            }
            click(form->btAddPatch);
            EXPECT_EQ(reporter->Errors(), s.error.isEmpty() ? QStringList() : QStringList{s.error}) << c.what;
        }
        EXPECT_EQ(rows(), c.rows) << c.what;
        EXPECT_EQ(p->Items.size(), std::size_t(c.rows.size())) << c.what;
        EXPECT_EQ(form->edOriginChannel->value(), c.originAfter) << c.what;
        EXPECT_EQ(form->edDestChannel->value(), c.destinationAfter) << c.what;
    }
}

// Rows are chosen in sorted display order. Row 2 is 20->2, which goes alone, while row 1, 10->4,
// takes both items of origin 10. The remaining items keep their stored order.
TEST_F(PatchEditor, RemoveTakesThePatchesOfTheSelectedOrigin)
{
    TchannelPatchProfile* p = profiles.Add(QStringLiteral("P"));
    // A file may hold two patches of one origin; the editor never makes them.
    p->Items = {{30, 3}, {10, 1}, {20, 2}, {10, 4}};
    open();
    click(form->btRemovePatch); // nothing selected: nothing happens
    EXPECT_EQ(p->Items.size(), 4u);
    EXPECT_EQ(rows(), QStringList({"10->1", "10->4", "20->2", "30->3"}));
    clickRow(2);
    click(form->btRemovePatch);
    EXPECT_EQ(items(p), (std::vector<std::pair<int, int>>{{30, 3}, {10, 1}, {10, 4}}));
    clickRow(1);
    click(form->btRemovePatch);
    EXPECT_EQ(items(p), (std::vector<std::pair<int, int>>{{30, 3}}));
    EXPECT_EQ(rows(), QStringList({"30->3"}));
}

// Profile names are compared without case and cleaned like table names, with "#" coming back as
// "_"; a new profile is appended, chosen and empty.
TEST_F(PatchEditor, ProfilesAddedAndRemoved)
{
    profiles.Add(QStringLiteral("Stage"));
    TchannelPatchProfile* live = profiles.Add(QStringLiteral("Live"));
    live->Items = {{1, 2}};
    profiles.SetActiveChannelPatchProfile(QStringLiteral("Live"));
    open();

    struct Case {
        const char* typed;
        QString error;
    };
    const Case cases[] = {
        {"STAGE", QStringLiteral("Table name already on use")},
        {"", QStringLiteral("Invalid table name")},
        {"Rig #2", {}},
    };
    for (const Case& c : cases) {
        reporter->Clear();
        reporter->QueueInput(QString::fromUtf8(c.typed));
        click(form->btAddPatchProfile);
        ASSERT_EQ(reporter->Questions(TRecordedQuestion::Input).size(), 1);
        EXPECT_EQ(reporter->Questions(TRecordedQuestion::Input)[0].Caption, "Patch tables");
        EXPECT_EQ(reporter->Questions(TRecordedQuestion::Input)[0].Text, "Table name");
        EXPECT_EQ(reporter->Errors(), c.error.isEmpty() ? QStringList() : QStringList{c.error}) << c.typed;
    }
    ASSERT_EQ(profiles.Count(), 3);
    EXPECT_EQ(profiles.ProfilesList[2]->Name, "Rig _2");
    EXPECT_EQ(form->cbProfiles->currentText(), "Rig _2");
    EXPECT_TRUE(rows().isEmpty());

    // Removing the active profile: none active, both lists empty, nothing asked.
    form->cbProfiles->setCurrentIndex(1);
    EXPECT_EQ(rows(), QStringList({"1->2"}));
    reporter->Clear();
    click(form->btRemovePatchProfile);
    EXPECT_TRUE(reporter->Questions().isEmpty());
    EXPECT_EQ(profiles.Count(), 2);
    EXPECT_EQ(profiles.ActiveChannelPatchProfile, nullptr);
    EXPECT_FALSE(ChannelPatchListOrigin[1].Patched);
    EXPECT_EQ(form->cbProfiles->currentIndex(), -1);
    EXPECT_EQ(form->cbProfiles->count(), 2);
    EXPECT_TRUE(rows().isEmpty());
    // With no profile shown Add and Remove of patches do nothing.
    click(form->btAddPatch);
    click(form->btRemovePatchProfile);
    EXPECT_EQ(profiles.Count(), 2);
    EXPECT_TRUE(profiles.ProfilesList[0]->Items.empty());
    EXPECT_TRUE(profiles.ProfilesList[1]->Items.empty());
}

TEST_F(PatchEditor, APatchReachesTheUsbFrame)
{
    // The simulated output interface records each frame the driver sends.
    auto out = sim->AddOutputInterface();
    profiles.Add(QStringLiteral("Live"));
    reporter->QueueDialog([&](QDialog&) {
        form->edOriginChannel->setValue(10);
        form->edDestChannel->setValue(20);
        click(form->btAddPatch);
        click(form->btOk);
        return form->result();
    });
    form = std::make_unique<TfrmPatches>();
    form->EditChannelPatchProfiles(profiles);
    EXPECT_EQ(rows(), QStringList({"10->20"}));
    // The signal panel re-applies its profile once the editor has closed.
    profiles.SetActiveChannelPatchProfile(QStringLiteral("Live"));

    // Each channel carries its own number, so any moved value shows where it came from.
    for (int ch = 1; ch <= CHANNEL_COUNT; ++ch)
        ChannelOut[ch] = static_cast<std::uint8_t>(ch);
    auto driver = TInterfaceBase::CreateWithPort<TInterfaceUSBClassic>(QStringLiteral("USB (0)"), sim);
    driver->Connect();
    driver->Process();
    ASSERT_FALSE(out->Frames().empty());
    const TBytes frame = out->Frames().back();
    // Channel n sits at frame index 1 + n, after the two leading bytes. The patched-away origin 10
    // sends 0, destination 20 carries 10, and channel 21 keeps its own 21.
    EXPECT_EQ(frame[2 + 9], 0);   // channel 10 sends nothing
    EXPECT_EQ(frame[2 + 19], 10); // channel 20 carries channel 10
    EXPECT_EQ(frame[2 + 20], 21);
    driver->Disconnect();
}
