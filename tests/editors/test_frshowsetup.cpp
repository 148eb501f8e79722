// The show setup on its real window, offscreen: the fixture list, the start channel
// with its DIP switch, the commands and the dialogs they open (answered by the
// test reporter), and a rename reaching every part of the saved show.
#include "support/testreporter.h"
#include "support/testsupport.h"

#include "common/language.h"
#include "editors/frfixtureeditor.h"
#include "editors/frimageeditor.h"
#include "editors/frshowsetup.h"
#include "editors/showsetup.h"
#include "show/classfilter.h"
#include "show/classprocessoutput.h"
#include "show/dmxcolors.h"
#include "show/showfile.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QScrollBar>
#include <QTreeWidget>

#include <functional>

namespace {

// Builds a QString from UTF-8 text, for the many literals below.
QString q(const char* s) { return QString::fromUtf8(s); }

// Each test starts with an empty show and output and an installed reporter. Fixtures are added
// with add before open builds the window.
class ShowSetup : public KorvaneTest {
protected:
    void SetUp() override
    {
        KorvaneTest::SetUp();
        PConfigLanguage();
        reporter = &InstallTestReporter();
    }
    // Appends a fixture by Acme, model Spot, with the given name, start channel, channel count and
    // icon text. The fixture is returned so a test can change it further.
    TDevice& add(const char* name, int start, int count, const QString& image = QStringLiteral("G"))
    {
        auto d = std::make_unique<TDevice>();
        d->DeviceName = q(name);
        d->Manufacturer = q("Acme");
        d->Model = q("Spot");
        d->StartChannel = start;
        d->ChannelCount = count;
        d->Image = image;
        show.Devices.push_back(std::move(d));
        return *show.Devices.back();
    }
    // The dialog shown, its list built, the main window's rebuilds counted.
    std::unique_ptr<TfrmShowSetUp> open()
    {
        auto d = std::make_unique<TfrmShowSetUp>(show, output);
        // The main window's rebuild callback is replaced by a counter, so tests can see how many
        // changes ask for the panel to be rebuilt.
        d->RefreshDeviceList = [this] { ++panelRebuilds; };
        // Load fills the list from the show before the window is shown.
        d->Load();
        d->show();
        return d;
    }
    static void clickRow(TfrmShowSetUp& d, int row)
    {
        QTreeWidgetItem* item = d.lst->topLevelItem(row);
        ASSERT_NE(item, nullptr);
        // The row must exist; the click lands on its centre, as a user's would.
        QTest::mouseClick(d.lst->viewport(), Qt::LeftButton, {}, d.lst->visualItemRect(item).center());
    }
    static QStringList column(const TfrmShowSetUp& d, int c)
    {
        QStringList out;
        for (int i = 0; i < d.lst->topLevelItemCount(); ++i)
            out << d.lst->topLevelItem(i)->text(c);
        return out;
    }
    static QStringList names(const TDeviceList& devices)
    {
        QStringList out;
        for (const auto& d : devices)
            out << d->DeviceName;
        return out;
    }
    // The next fixture editor: act on it, then close with OK (or as act leaves it).
    void answerEditor(std::function<void(TfrmFixtureEditor&)> act)
    {
        // The handler does not press OK itself. act both changes the editor and decides how it
        // closes, and the result it leaves goes back to the code that opened the editor.
        reporter->QueueDialog([act](QDialog& d) {
            auto& editor = static_cast<TfrmFixtureEditor&>(d);
            act(editor);
            return d.result();
        });
    }

    TShow show;
    TProcessOutput output;
    TTestReporter* reporter = nullptr;
    int panelRebuilds = 0;
};

TEST_F(ShowSetup, NewNameDropsTrailingDigitsAndTakesTheFirstFreeNumber)
{
    // Spot1 and Spot3 are taken, but spot2 differs in case, so Spot2 is free. The name 71 makes
    // the base "7" skip to 72.
    add("Spot1", 1, 1);
    add("Spot3", 2, 1);
    add("spot2", 3, 1);
    add("71", 4, 1);
    TfrmShowSetUp d(show, output);
    const struct {
        const char* base;
        const char* expected;
    } cases[] = {
        {"Spot12", "Spot2"}, // digits dropped, Spot1 taken, case counts
        {"Spot", "Spot2"},
        {"newFixture", "newFixture1"},
        {"7", "72"}, // a one-digit base keeps its digit
        {"Wash", "Wash1"},
        {"Par 64", "Par 1"},
    };
    // For "Par 64" only the digits are dropped and the space stays, so the base "Par " with the
    // first number 1 gives "Par 1".
    for (const auto& c : cases)
        EXPECT_EQ(d.NewName(q(c.base)), q(c.expected)) << c.base;
}

TEST_F(ShowSetup, DipSwitchShowsTheAddressModulo512)
{
    // Switch n shows bit n-1 of the value modulo 512. For example, 100 = 64 + 32 + 4 sets bits 6,
    // 5 and 2, so switches 7, 6 and 3 are on. The value 513 leaves 1 and turns on switch 1, and
    // 512 leaves 0.
    const struct {
        int value;
        std::vector<int> up; // switch numbers 1..9 that are on
    } cases[] = {
        {1, {1}}, {256, {9}}, {511, {1, 2, 3, 4, 5, 6, 7, 8, 9}}, {512, {}}, {513, {1}}, {100, {3, 6, 7}},
    };
    TDipSwitch dip;
    // A new switch has this fixed size and shows address 1.
    EXPECT_EQ(dip.size(), QSize(175, 40));
    EXPECT_EQ(dip.Value(), 1);
    for (const auto& c : cases) {
        dip.SetValue(static_cast<std::uint16_t>(c.value));
        const QImage picture = dip.grab().toImage();
        for (int sw = 1; sw <= 9; ++sw) {
            // Switch sw is drawn 18 pixels to the right of the one before, starting at x 25. Black
            // at y 11 means the switch is on, and black at y 18 means it is off.
            const int x = 18 * (sw - 1) + 25;
            const bool on = std::find(c.up.begin(), c.up.end(), sw) != c.up.end();
            EXPECT_EQ(picture.pixel(x, 11) == qRgb(0, 0, 0), on) << c.value << " switch " << sw;
            EXPECT_EQ(picture.pixel(x, 18) == qRgb(0, 0, 0), !on) << c.value << " switch " << sw;
            // DipSwitchBits must give the same nine bits the picture shows, with bit sw-1 for
            // switch sw.
            EXPECT_EQ(DipSwitchBits(c.value)[static_cast<std::size_t>(sw - 1)], on);
        }
        // The outline of switch 1 and the frame of switch 9 are drawn.
        EXPECT_EQ(picture.pixel(20, 15), qRgb(0, 0, 0));
        EXPECT_EQ(picture.pixel(174, 15), qRgb(0, 0, 0));
    }
}

TEST_F(ShowSetup, TheListAndWhatASelectionEnables)
{
    add("Spot1", 100, 12);
    QString odd(7, QChar(u'G')); // an icon text of another length shows black
    add("Wash1", 200, 6, odd);
    auto d = open();
    EXPECT_EQ(d->windowTitle(), q("Show setup"));
    // The DIP switch stands 120 pixels below the icon command, at its left edge.
    const QPoint dip = d->Dip->mapTo(d.get(), QPoint(0, 0));
    const QPoint changeImage = d->btChangeImage->mapTo(d.get(), QPoint(0, 0));
    EXPECT_EQ(dip, changeImage + QPoint(0, 120));
    EXPECT_TRUE(d->Dip->isVisible());
    EXPECT_EQ(d->lst->headerItem()->text(1), q("Manufacturer/Model"));
    EXPECT_EQ(column(*d, 0), (QStringList{q("Spot1"), q("Wash1")}));
    EXPECT_EQ(column(*d, 1), (QStringList{q("Acme/Spot"), q("Acme/Spot")}));
    EXPECT_EQ(column(*d, 2), (QStringList{q("100"), q("200")}));
    EXPECT_EQ(column(*d, 3), (QStringList{q("12"), q("6")}));
    ASSERT_EQ(d->imgDevice.size(), 2);
    // The icon text "G" draws red at (5,5) in the row image; the seven-character text draws black.
    EXPECT_EQ(d->imgDevice[0].pixel(5, 5), QColor(255, 0, 0).rgb());
    EXPECT_EQ(d->imgDevice[1].pixel(5, 5), qRgb(0, 0, 0));

    // Nothing selected: only New, Import and OK act.
    for (QWidget* w : std::initializer_list<QWidget*>{d->edChannel, d->btEditFixture, d->btRemoveFixture,
                                                      d->btDuplicateFixture, d->btCopyProperties, d->btChangeImage,
                                                      d->btWizardChangeChannel, d->btWizardDuplicateScenes,
                                                      d->btExportFixture})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(d->btNewFixture->isEnabled());
    EXPECT_TRUE(d->btImportFixture->isEnabled());

    // Loading the selected fixture writes nothing back.
    clickRow(*d, 0);
    EXPECT_TRUE(d->btRemoveFixture->isEnabled());
    EXPECT_TRUE(d->edChannel->isEnabled());
    EXPECT_EQ(d->edChannel->value(), 100);
    // The maximum keeps the last channel at 4096. For 12 channels that is 4096 - 12 + 1 = 4085.
    EXPECT_EQ(d->edChannel->maximum(), 4085);
    EXPECT_EQ(d->Dip->Value(), 100);
    EXPECT_EQ(d->imgSelDevice->pixmap().toImage().pixel(3, 3), QColor(255, 0, 0).rgb());
    EXPECT_EQ(show.Devices[0]->StartChannel, 100);
    // Only selecting a fixture leaves the show unmodified.
    EXPECT_FALSE(show.Modified);

    // The operator's value is stored as typed, its cell rewritten; no fixture ends
    // past 4096, so the last digit of 4096 is refused.
    d->edChannel->setFocus();
    d->edChannel->selectAll();
    // Keys arrive one at a time. "409" is accepted and written back, and the final "6" would make
    // 4096, which is above the 4085 maximum.
    QTest::keyClicks(d->edChannel, q("4096"));
    EXPECT_EQ(show.Devices[0]->StartChannel, 409);
    EXPECT_EQ(d->lst->topLevelItem(0)->text(2), q("409"));
    d->edChannel->selectAll();
    QTest::keyClicks(d->edChannel, q("4085"));
    EXPECT_EQ(show.Devices[0]->StartChannel, 4085);
    EXPECT_EQ(d->lst->topLevelItem(0)->text(2), q("4085"));
    EXPECT_EQ(d->Dip->Value(), 4085);
    EXPECT_TRUE(show.Modified);

    // A fixture whose start lies past what the field allows is shown, not moved.
    show.Devices[1]->StartChannel = 4095;
    d->RefreshList();
    clickRow(*d, 1);
    // For 6 channels the maximum is 4096 - 6 + 1 = 4091, which is below the stored 4095, yet the
    // fixture keeps 4095.
    EXPECT_EQ(d->edChannel->maximum(), 4091);
    EXPECT_EQ(show.Devices[1]->StartChannel, 4095);

    // After a rebuild nothing is selected; the commands check that for themselves.
    d->RefreshList();
    EXPECT_TRUE(d->lst->selectedItems().isEmpty());
    // Remove stays enabled after the rebuild. With no row selected, the next three clicks change
    // nothing and open no dialog.
    EXPECT_TRUE(d->btRemoveFixture->isEnabled());
    QTest::mouseClick(d->btRemoveFixture, Qt::LeftButton);
    QTest::mouseClick(d->btEditFixture, Qt::LeftButton);
    QTest::mouseClick(d->btChangeImage, Qt::LeftButton);
    EXPECT_EQ(show.Devices.size(), 2u);
    EXPECT_TRUE(reporter->Questions().isEmpty());
}

TEST_F(ShowSetup, NewFixturesAreNumberedAndACancelledEditorAddsNothing)
{
    auto d = open();
    // Three editor answers are queued: a 3-channel dimmer closed with OK, a plain OK, and a
    // cancel. The three clicks on New use them in that order.
    answerEditor([](TfrmFixtureEditor& e) {
        EXPECT_EQ(e.edName->text(), q("newFixture1"));
        e.cbFixtureType->setCurrentIndex(ftDimmer);
        e.edChannelCount->setValue(3);
        QTest::mouseClick(e.btOk, Qt::LeftButton);
    });
    answerEditor([](TfrmFixtureEditor& e) { QTest::mouseClick(e.btOk, Qt::LeftButton); });
    answerEditor([](TfrmFixtureEditor& e) { e.reject(); });
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(d->btNewFixture, Qt::LeftButton);
    // The cancelled third editor adds no fixture. The second fixture gets newFixture2 because
    // newFixture1 is already taken.
    EXPECT_EQ(names(show.Devices), (QStringList{q("newFixture1"), q("newFixture2")}));
    EXPECT_EQ(column(*d, 0), (QStringList{q("newFixture1"), q("newFixture2")}));
    // Only the two editors closed with OK asked for a panel rebuild.
    EXPECT_EQ(panelRebuilds, 2);
    EXPECT_EQ(reporter->UnusedAnswers(), 0);

    // Descriptions made from the type, the type's icon.
    const TDevice& dimmer = *show.Devices[0];
    EXPECT_EQ(dimmer.FixtureType, ftDimmer);
    ASSERT_EQ(dimmer.ChannelDesc.size(), 3);
    // Each description is LDimmer followed by the channel number counted from 1, so index 2 reads
    // LDimmer + "3".
    EXPECT_EQ(dimmer.ChannelDesc[2], LDimmer + q("3"));
    EXPECT_EQ(dimmer.Image, DefaultDeviceImage(ftDimmer));
    EXPECT_TRUE(show.Modified);
    // Every new fixture lies inside channels 1 to 4096.
    for (const auto& device : show.Devices) {
        EXPECT_GE(device->StartChannel, 1);
        EXPECT_LE(device->StartChannel + device->ChannelCount - 1, 4096);
    }
}

TEST_F(ShowSetup, PrepareNewDeviceKeepsDescriptionsTheOperatorWrote)
{
    TDevice written;
    written.FixtureType = ftDimmer;
    written.ChannelCount = 2;
    written.ChannelDesc = {q("Left"), QString()};
    // A list with a written description is kept whole, its empty second entry included.
    PrepareNewDevice(written);
    EXPECT_EQ(written.ChannelDesc, (QStringList{q("Left"), QString()}));
    TDevice blank;
    blank.FixtureType = ftDimmer;
    blank.ChannelCount = 2;
    blank.ChannelDesc = {q("  "), QString()};
    // A list holding only blank entries is replaced by the type's descriptions, and the fixture
    // gets the type's icon.
    PrepareNewDevice(blank);
    EXPECT_EQ(blank.ChannelDesc, (QStringList{LDimmer + q("1"), LDimmer + q("2")}));
    EXPECT_EQ(blank.Image, DefaultDeviceImage(ftDimmer));
}

TEST_F(ShowSetup, ARenameReachesFiltersGroupsAndStatesOfTheSavedShow)
{
    add("OldSpot", 1, 4);
    add("Other", 10, 4);
    TTamorinProgram* program = show.Programs.Add(q("P"));
    // The program filter, the show's filter list, both groups, the state's selection, its manual
    // override list, its filter list and its LED frame all name OldSpot, so the rename has each of
    // these to reach.
    program->Filter.SetAsText(q("0;0;OldSpot,Other;;1;"));
    show.Programs.ProgramFilter.Add(q("P"), q("0;0;OldSpot;;1;"));
    show.GroupNames = {q("Front"), q("Back")};
    show.GroupDevices = {q("OldSpot,Other"), q("Other")};
    auto state = std::make_unique<TState>();
    state->SetEmpty(false);
    state->SelectedDevices = {q("OldSpot")};
    state->DeviceNamesForManualOverride = {q("OldSpot"), q("Other")};
    state->ProgramFilter.Add(q("P"), q("0;0;OldSpot;;1;"));
    // The LED frame for OldSpot sits at x 3; the rename must keep that position.
    state->LedFramesConfig.Add(q("OldSpot"), 3, 4, true);
    TState* s = show.States.AddState(std::move(state));

    QStringList liveRenames;
    auto d = open();
    // The window reports LED frame renames through this callback, recorded here as old>new.
    d->RenameLedFrame = [&](const QString& o, const QString& n) { liveRenames << o + q(">") + n; };
    // The name is taken however the editor closes: here by its close box.
    answerEditor([](TfrmFixtureEditor& e) {
        e.edName->clear();
        QTest::keyClicks(e.edName, q("NewSpot"));
        e.reject();
    });
    clickRow(*d, 0);
    // Edit opens the fixture editor on the selected row 0.
    QTest::mouseClick(d->btEditFixture, Qt::LeftButton);
    EXPECT_EQ(panelRebuilds, 0); // the editor was not closed with OK
    EXPECT_EQ(column(*d, 0), (QStringList{q("NewSpot"), q("Other")}));
    EXPECT_EQ(liveRenames, QStringList{q("OldSpot>NewSpot")});

    // The filter's name list now holds NewSpot in OldSpot's place, order kept.
    EXPECT_EQ(program->Filter.WDeviceNames, (QStringList{q("NewSpot"), q("Other")}));
    EXPECT_TRUE(program->Filter.Mask[1]) << "the program still drives the renamed fixture";
    TFilter f;
    f.SetAsText(show.Programs.ProgramFilter.GetItem(q("P")));
    EXPECT_EQ(f.WDeviceNames, QStringList{q("NewSpot")});
    EXPECT_EQ(show.GroupDevices, (QStringList{q("NewSpot,Other"), q("Other")}));
    EXPECT_EQ(s->SelectedDevices, QStringList{q("NewSpot")});
    EXPECT_EQ(s->DeviceNamesForManualOverride, (QStringList{q("NewSpot"), q("Other")}));
    EXPECT_EQ(s->LedFramesConfig.LedFrameConfig[0]->LedFrameName, q("NewSpot"));
    EXPECT_EQ(s->LedFramesConfig.LedFrameConfig[0]->PosX, 3);

    // The saved show no longer knows the old name, and reads back with the new one.
    const QByteArray saved = show.SaveToBytes();
    EXPECT_FALSE(saved.contains("OldSpot"));
    EXPECT_TRUE(saved.contains("NewSpot"));
    TShow reread;
    ASSERT_EQ(reread.OpenBytes(saved, baseDir() + q("r.korvshow")), TOpenResult::Opened);
    EXPECT_EQ(reread.GroupDevices.value(0), q("NewSpot,Other"));
    ASSERT_EQ(reread.States.Count(), 1);
    EXPECT_EQ(reread.States.States[0]->SelectedDevices, QStringList{q("NewSpot")});
    EXPECT_EQ(reread.States.States[0]->DeviceNamesForManualOverride, (QStringList{q("NewSpot"), q("Other")}));
    f.SetAsText(reread.States.States[0]->ProgramFilter.GetItem(q("P")));
    EXPECT_EQ(f.WDeviceNames, QStringList{q("NewSpot")});
}

TEST_F(ShowSetup, EditWithOkRebuildsThePanelAndAnUnchangedNameRenamesNothing)
{
    add("A", 1, 4);
    show.GroupDevices = {q("A")};
    auto d = open();
    int renames = 0;
    d->RenameLedFrame = [&](const QString&, const QString&) { ++renames; };
    answerEditor([](TfrmFixtureEditor& e) { QTest::mouseClick(e.btOk, Qt::LeftButton); });
    clickRow(*d, 0);
    // Double-clicking the row opens the editor just as Edit does, so exactly one dialog is
    // recorded.
    QTest::mouseDClick(d->lst->viewport(), Qt::LeftButton, {},
                       d->lst->visualItemRect(d->lst->topLevelItem(0)).center()); // as Edit
    EXPECT_EQ(reporter->Questions(TRecordedQuestion::Dialog).size(), 1);
    EXPECT_EQ(panelRebuilds, 1);
    // OK rebuilds the panel once. The name did not change, so no LED frame is renamed and the
    // groups stay as they were.
    EXPECT_EQ(renames, 0);
    EXPECT_EQ(show.GroupDevices, QStringList{q("A")});
}

TEST_F(ShowSetup, RemoveTakesTheFixtureOutAtOnceWithoutAsking)
{
    add("A", 1, 4);
    add("B", 5, 4);
    add("C", 9, 4);
    auto d = open();
    clickRow(*d, 1);
    // B goes at once without a question, the list is rebuilt and nothing stays selected.
    QTest::mouseClick(d->btRemoveFixture, Qt::LeftButton);
    EXPECT_EQ(names(show.Devices), (QStringList{q("A"), q("C")}));
    EXPECT_EQ(column(*d, 0), (QStringList{q("A"), q("C")}));
    EXPECT_EQ(panelRebuilds, 1);
    EXPECT_TRUE(reporter->Questions().isEmpty());
    EXPECT_TRUE(d->lst->selectedItems().isEmpty());
    // With nothing selected a second click removes nothing.
    QTest::mouseClick(d->btRemoveFixture, Qt::LeftButton);
    EXPECT_EQ(show.Devices.size(), 2u);
}

// What the list shows: every row's texts, alignments and icon, and the selection.
QStringList listState(const TfrmShowSetUp& d)
{
    QStringList state;
    for (int i = 0; i < d.lst->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = d.lst->topLevelItem(i);
        // Each icon is drawn at ICON_SIZE, so the kept list and the new list hash pixels of the
        // same size.
        const QImage icon = row->icon(0).pixmap(ICON_SIZE).toImage();
        QString line;
        for (int c = 0; c < 4; ++c)
            line += row->text(c) + QLatin1Char('|') + QString::number(row->textAlignment(c)) + QLatin1Char('|');
        line += QString::number(qHashBits(icon.constBits(), static_cast<size_t>(icon.sizeInBytes())));
        line += QLatin1Char('|') + QString::number(row->isSelected());
        // value returns an empty image when the list holds fewer images than rows, so a missing
        // image shows up as a different hash.
        const QImage kept = d.imgDevice.value(i);
        line += QLatin1Char('|') + QString::number(qHashBits(kept.constBits(), static_cast<size_t>(kept.sizeInBytes())));
        state << line;
    }
    // The image count and whether a current item exists complete the picture of the list.
    state << QStringLiteral("images %1 current %2").arg(d.imgDevice.size()).arg(d.lst->currentItem() != nullptr);
    return state;
}

// The list keeps the rows of fixtures a change left alone; it must show exactly
// what a list built anew shows.
TEST_F(ShowSetup, AfterAChangeTheListShowsWhatAListBuiltAnewShows)
{
    const struct {
        const char* what;
        std::function<void(TDeviceList&)> change;
    } cases[] = {
        {"remove the middle", [](TDeviceList& d) { d.erase(d.begin() + 20); }},
        {"remove the first", [](TDeviceList& d) { d.erase(d.begin()); }},
        {"add at the end",
         [](TDeviceList& d) {
             auto n = std::make_unique<TDevice>();
             n->DeviceName = q("New");
             n->StartChannel = 300;
             n->ChannelCount = 2;
             d.push_back(std::move(n));
         }},
        {"rename, readdress, new icon",
         [](TDeviceList& d) {
             d[5]->DeviceName = q("Renamed");
             d[5]->StartChannel = 400;
             d[5]->ChannelCount = 9;
             d[5]->Model = q("Wash");
             d[5]->Image = q("C");
         }},
        {"swap two", [](TDeviceList& d) { std::swap(d[3], d[30]); }},
        {"insert before others",
         [](TDeviceList& d) {
             auto n = std::make_unique<TDevice>();
             n->DeviceName = q("Between");
             d.insert(d.begin() + 2, std::move(n));
         }},
        {"an empty place", [](TDeviceList& d) { d.insert(d.begin() + 4, nullptr); }},
    };
    for (const auto& c : cases) {
        show.Devices.clear();
        // Forty fixtures of four channels each start at 1, 5, 9 and so on. Each fixture whose
        // index divides by 3 gets ImageFromNumber of its index as icon, and the rest get "G".
        for (int i = 0; i < 40; ++i)
            add(QStringLiteral("F%1").arg(i).toUtf8().constData(), i * 4 + 1, 4,
                i % 3 ? QStringLiteral("G") : ImageFromNumber(i));
        auto d = open();
        // At this height the 40 rows scroll. Row 1 is selected and the list is scrolled to one
        // short of its end before the change.
        d->resize(710, 300);
        clickRow(*d, 1);
        QScrollBar* scroll = d->lst->verticalScrollBar();
        scroll->setValue(scroll->maximum() - 1);
        const int scrolled = scroll->value();
        c.change(show.Devices);
        d->RefreshList();
        // Pending events run so that layout is done before the list's state is read.
        QApplication::processEvents();
        const QStringList kept = listState(*d);
        // The list stays where the operator scrolled it.
        EXPECT_EQ(scroll->value(), std::min(scrolled, scroll->maximum())) << c.what;
        // A window opened on the changed show is the reference the kept list must equal.
        auto fresh = open();
        fresh->resize(710, 300);
        QApplication::processEvents();
        EXPECT_EQ(kept, listState(*fresh)) << c.what;
        // A row kept is a row like any other: a click selects its fixture.
        d->lst->scrollToTop();
        clickRow(*d, 0);
        EXPECT_EQ(d->SelectedDevice(), show.Devices[0].get()) << c.what;
    }
    // The show is left with no fixtures once the last case's null entry was used.
    show.Devices.clear();
}

TEST_F(ShowSetup, ChangeIconStoresWhatTheIconEditorReturns)
{
    add("A", 1, 4, q("A"));
    auto d = open();
    reporter->QueueDialog([](QDialog& dlg) {
        auto& e = static_cast<TfrmImageEditor&>(dlg);
        // A shift-click at this point fills the icon with "E" (see the comment above), and OK
        // takes the result.
        QTest::mouseClick(e.imgColors, Qt::LeftButton, Qt::ShiftModifier, QPoint(30, 10)); // fill with "E"
        QTest::mouseClick(e.btOK, Qt::LeftButton);
        return e.result();
    });
    reporter->QueueDialog([](QDialog& dlg) {
        auto& e = static_cast<TfrmImageEditor&>(dlg);
        // The second editor changes the icon, then Cancel discards the change.
        QTest::mouseClick(e.imgColors, Qt::LeftButton, Qt::ShiftModifier, QPoint(70, 50));
        QTest::mouseClick(e.btCancel, Qt::LeftButton);
        return e.result();
    });
    clickRow(*d, 0);
    QTest::mouseClick(d->btChangeImage, Qt::LeftButton);
    EXPECT_EQ(show.Devices[0]->Image, q("E"));
    // The row image is redrawn in the colour of "E".
    EXPECT_EQ(d->imgDevice[0].pixel(0, 0), TColorToRgb(TamorinCToC(QChar(u'E'))));
    clickRow(*d, 0);
    QTest::mouseClick(d->btChangeImage, Qt::LeftButton);
    EXPECT_EQ(show.Devices[0]->Image, q("E"));
    EXPECT_EQ(reporter->UnusedAnswers(), 0);
}

TEST_F(ShowSetup, FileAndWizardButtonsOpenTheirDialogsOnTheSelectedFixture)
{
    add("A", 100, 4);
    add("B", 200, 4);
    auto d = open();
    auto dialogs = [this] {
        QStringList out;
        for (const auto& question : reporter->Questions(TRecordedQuestion::Dialog))
            out << question.DialogClass;
        return out;
    };

    clickRow(*d, 0);
    // Duplicating A adds Duplicated1 at start channel 1.
    QTest::mouseClick(d->btDuplicateFixture, Qt::LeftButton);
    EXPECT_EQ(names(show.Devices), (QStringList{q("A"), q("B"), q("Duplicated1")}));
    EXPECT_EQ(show.Devices[2]->StartChannel, 1);
    EXPECT_EQ(column(*d, 0).size(), 3);

    const QString file = baseDir() + q("a");
    // The name is answered without an extension; export adds ".korvfixture".
    reporter->QueueFileName(file);
    clickRow(*d, 0);
    QTest::mouseClick(d->btExportFixture, Qt::LeftButton);
    EXPECT_TRUE(QFile::exists(file + q(".korvfixture")));

    // Each command acts on row 1. With no answer queued, each dialog and the import dialog are
    // only recorded by class name, and the show keeps its three fixtures.
    for (QPushButton* b : {d->btCopyProperties, d->btWizardChangeChannel, d->btWizardDuplicateScenes}) {
        clickRow(*d, 1);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    QTest::mouseClick(d->btImportFixture, Qt::LeftButton);
    EXPECT_EQ(dialogs(), (QStringList{q("TfrmShowSetUpCopyProperties"), q("TfrmShowSetupWizardChangeChannel"),
                                      q("TfrmShowSetUpWizardDuplicateScene"), q("TfrmImportFixture")}));
    EXPECT_EQ(show.Devices.size(), 3u);

    // OK closes the dialog.
    QTest::mouseClick(d->btOk, Qt::LeftButton);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->result(), mrOk);
}

} // namespace
