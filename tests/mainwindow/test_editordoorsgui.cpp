// The programs panel's doors in the running main window: the filter, programs
// sequence and scene library buttons open the real dialogs on the show, and what
// the operator does in them reaches the show, the grid and the output frame.

#include "common/dmxpublic.h"
#include "common/dmxutilsgui.h"
#include "common/frprogress.h"
#include "editors/frfilter.h"
#include "editors/frmanagechannelgroups.h"
#include "editors/frprogramssequence.h"
#include "editors/frscenelibrary.h"
#include "mainwindow/frmain.h"
#include "mainwindow/frmaintoolbar.h"
#include "mainwindow/frmainwidgets.h"
#include "mainwindow/frprogramscenegrid.h"
#include "mainwindow/frprogramspanel.h"
#include "mainwindow/programgrid.h"
#include "show/classchannelgroup.h"
#include "show/engine.h"
#include "show/showfile.h"
#include "support/modalhelper.h"
#include "support/testreporter.h"
#include "support/testsupport.h"

#include <QCheckBox>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Each test gets a fresh main window with its timers stopped, so output frames change only when a
// test calls the time base tick itself. Dialogs the window opens go to the installed reporter,
// which records each one and runs the handler queued for it.
class EditorDoorsInMainWindow : public KorvaneTest {
protected:
    void SetUp() override
    {
        KorvaneTest::SetUp();
        reporter = &InstallTestReporter();
        // The static is set before the window is built, because it is shared by every main window
        // rather than held per instance.
        TfrmMain::CloseSettleMs = 0;
        // The config file has to exist before the window is constructed, so that construction
        // reads this language and hint setting from the base directory.
        writeFile(baseDir() + QStringLiteral("config.xml"), "<config language=\"en\" showhint=\"False\"/>");
        window = std::make_unique<TfrmMain>();
        // With both timers stopped, the tests drive the time base by calling tmrTimeBaseTimer
        // directly, so nothing runs between a test's own steps.
        window->tmrTimeBase->stop();
        window->tmrProcessInterfaces->stop();
    }
    void TearDown() override
    {
        // The window is destroyed first, while the base fixture's reporter and files still exist
        // for it to use.
        window.reset();
        KorvaneTest::TearDown();
    }

    TProgramsPanel* panel() const { return window->ProgramsPanel; }
    TShow& show() const { return *window->Show; }
    // A sequenced program of Scenes value scenes, every channel of scene i at Value + i.
    TTamorinProgram* addProgram(const QString& name, int scenes, int value = 200)
    {
        TTamorinProgram* p = window->AddProgram(name);
        for (int i = 0; i < scenes; ++i) {
            auto s = std::make_unique<TTamorinScene>();
            // The value is cast to a byte, so it wraps above 255: with value 200, scene 60 gets
            // 260, which is stored as 4.
            s->Channel.fill(static_cast<std::uint8_t>(value + i));
            p->AddScene(std::move(s));
        }
        // The refresh makes the grid show the new scenes before a test selects cells in it.
        window->RefreshScenesList();
        return p;
    }
    void addDevice(const QString& name, int start, int count)
    {
        auto d = std::make_unique<TDevice>();
        d->DeviceName = name;
        d->StartChannel = start;
        d->ChannelCount = count;
        show().Devices.push_back(std::move(d));
        // The refresh makes the new device appear in lists such as the filter dialog's device
        // list.
        window->RefreshDeviceList();
    }
    static void tick(QListWidget* list, const QString& name)
    {
        const auto items = list->findItems(name, Qt::MatchExactly);
        // This ASSERT returns only from the helper on failure, not from the calling test.
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        items.first()->setCheckState(Qt::Checked);
    }
    static QStringList texts(const QListWidget* list)
    {
        QStringList t;
        for (int i = 0; i < list->count(); ++i)
            t << list->item(i)->text();
        return t;
    }
    int dialogsOf(const char* cls) const
    {
        int n = 0;
        for (const auto& q : reporter->Questions(TRecordedQuestion::Dialog))
            n += q.DialogClass == QLatin1String(cls);
        return n;
    }

    TTestReporter* reporter = nullptr;
    std::unique_ptr<TfrmMain> window;
};

TEST_F(EditorDoorsInMainWindow, TheFilterEditorSetsTheCurrentProgramsChannelsWithTheShowsGroups)
{
    addDevice(QStringLiteral("Spot"), 20, 6);
    addProgram(QStringLiteral("Other"), 1);
    TTamorinProgram* p = addProgram(QStringLiteral("P"), 1);
    // Row 1 is P, because Other was added first and sits at row 0.
    panel()->programscene->SetCurrent(1, 3);
    ASSERT_EQ(panel()->CurrentProgram(), p);
    // Clearing the flag lets the later expectation prove that the dialog set it.
    show().Modified = false;

    // The queued handler runs when the panel opens the dialog, and its return value stands as that
    // dialog's result.
    reporter->QueueDialog([this](QDialog& d) {
        auto& f = dynamic_cast<TfrmFilter&>(d);
        EXPECT_EQ(texts(f.lstDevices), QStringList{"Spot"});
        EXPECT_TRUE(texts(f.lstGroups).isEmpty());
        // With All unticked, the mask comes from the ticked entries alone, as the channel checks
        // below show.
        f.ckAll->setChecked(false);
        tick(f.lstDevices, QStringLiteral("Spot"));
        // The groups button runs the channel groups editor on the show's groups.
        reporter->QueueDialog([this](QDialog& g) {
            auto& groups = dynamic_cast<TfrmmanageChannelGroups&>(g);
            reporter->QueueInput(QStringLiteral("Front"));
            groups.btAddChannelGroup->click();
            // Model row 29 is channel 30, since rows count from channel 1, which is why
            // ChannelState[30] is checked after the dialog closes.
            groups.ck->model()->setData(groups.ck->model()->index(29, 0), Qt::Checked, Qt::CheckStateRole);
            groups.btOk->click();
            return g.result();
        });
        f.btEditChannelGroup->click();
        EXPECT_EQ(texts(f.lstGroups), QStringList{"Front"});
        tick(f.lstGroups, QStringLiteral("Front"));
        f.btOk->click();
        return d.result();
    });
    panel()->btFilterEdit->click();
    EXPECT_EQ(dialogsOf("TfrmFilter"), 1);
    EXPECT_EQ(dialogsOf("TfrmmanageChannelGroups"), 1);
    EXPECT_EQ(reporter->UnusedAnswers(), 0);
    ASSERT_NE(show().Groups.GetGroup(QStringLiteral("Front")), nullptr);
    EXPECT_EQ(show().Groups.GetGroup(QStringLiteral("Front"))->ChannelState[30], 1);
    // The fixture's channels and the group's, and the filter recorded for the sequence.
    for (int ch : {19, 20, 25, 26, 30, 31})
        EXPECT_EQ(p->Filter.Mask[ch] != 0, (ch >= 20 && ch <= 25) || ch == 30) << ch;
    EXPECT_EQ(show().Programs.ProgramFilter.GetItem(QStringLiteral("P")), p->Filter.AsText());
    EXPECT_EQ(panel()->Grid()->CellText(1, 1), p->Filter.Description);
    EXPECT_TRUE(show().Modified);

    // Played alone, the program writes only those channels.
    show().Programs.ProgramSequence = QStringList{QStringLiteral("P")};
    window->RefreshProgramList();
    window->Engine->WProcessOutput.AllFromScene();
    panel()->btPlay->click();
    // The timer is stopped, so the time base is stepped by hand, twice, before the output is read.
    window->tmrTimeBaseTimer();
    window->tmrTimeBaseTimer();
    // Scene 0 of P holds the default value 200 on every channel, so 200 shows only where the
    // filter lets the channel through.
    EXPECT_EQ(ChannelOut[20], 200);
    EXPECT_EQ(ChannelOut[25], 200);
    EXPECT_EQ(ChannelOut[30], 200);
    EXPECT_EQ(ChannelOut[19], 0);
    EXPECT_EQ(ChannelOut[26], 0);
}

TEST_F(EditorDoorsInMainWindow, TheSequenceEditorReordersOnOkOnly)
{
    for (const char* name : {"P1", "P2", "P3"})
        addProgram(QString::fromLatin1(name), 1);
    const QStringList before{"P1", "P2", "P3"};
    ASSERT_EQ(show().Programs.ProgramSequence, before);
    show().Modified = false;

    // Moved, then closed without OK: nothing changes.
    reporter->QueueDialog([](QDialog& d) {
        auto& s = dynamic_cast<TfrmProgramsSequence&>(d);
        // Row 2 is P3. The dialog is then rejected without OK, so the move must not reach the
        // sequence.
        s.lst->setCurrentRow(2);
        s.btUp->click();
        return int(QDialog::Rejected);
    });
    // The programs are made active first, so the button can be seen to stop them before the dialog
    // opens.
    show().Programs.SetActive(true);
    panel()->btProgramSequence->click();
    EXPECT_FALSE(show().Programs.Active()) << "the programs stop first";
    EXPECT_EQ(show().Programs.ProgramSequence, before);
    EXPECT_FALSE(show().Modified);

    reporter->QueueDialog([](QDialog& d) {
        auto& s = dynamic_cast<TfrmProgramsSequence&>(d);
        EXPECT_EQ(s.Entries(), (QStringList{"P1", "P2", "P3"}));
        s.lst->setCurrentRow(2);
        // Two moves up take P3 from the bottom to the top: first P1, P3, P2, then P3, P1, P2.
        s.btUp->click();
        s.btUp->click();
        s.btOk->click();
        return d.result();
    });
    panel()->btProgramSequence->click();
    EXPECT_EQ(show().Programs.ProgramSequence, (QStringList{"P3", "P1", "P2"}));
    EXPECT_EQ(panel()->Grid()->EntryName(0), QStringLiteral("P3"));
    EXPECT_TRUE(show().Modified);
    // The count is 2 because the rejected opening is recorded too.
    EXPECT_EQ(dialogsOf("TfrmProgramsSequence"), 2);
}

TEST_F(EditorDoorsInMainWindow, TheSceneLibraryInsertsALibrarySceneAtTheGridPosition)
{
    // With value 1, the scenes hold 1, 2 and 3 on every channel.
    TTamorinProgram* p = addProgram(QStringLiteral("P"), 3, 1);
    // This fade time becomes the inserted scene's time, as the check on SceneTime expects.
    panel()->fadeSceneTime->setValue(30);
    panel()->programscene->SetCurrent(0, 4);
    // The manual values are the source that the new library scene is taken from.
    window->Engine->WProcessOutput.ValuesManual.fill(66);
    show().Modified = false;

    reporter->QueueDialog([this](QDialog& d) {
        auto& lib = dynamic_cast<TfrmSceneLibrary&>(d);
        // This queued text answers the name prompt that the new scene button raises.
        reporter->QueueInput(QStringLiteral("Look"));
        lib.btNewSceneFromManual->click();
        lib.lstScenes->setCurrentRow(0);
        // setCurrentRow does not produce a click, so the click handler is called directly to
        // select the scene.
        lib.lstScenesClick();
        EXPECT_EQ(lib.SelectedName(), QStringLiteral("Look"));
        lib.btInsertSceneInProgram->click();
        lib.btOk->click();
        return d.result();
    });
    panel()->btSceneLib->click();
    EXPECT_EQ(dialogsOf("TfrmSceneLibrary"), 1);
    ASSERT_NE(window->SceneLibrary->GetSceneWithLibName(QStringLiteral("Look")), nullptr);
    ASSERT_EQ(p->SceneCount(), 4);
    // Column 4 is scene 1: the library scene goes there with the library's values.
    EXPECT_EQ(p->GetScene(1)->LibName, QStringLiteral("Look"));
    EXPECT_EQ(p->GetScene(1)->Channel[1], 66);
    EXPECT_EQ(p->GetScene(1)->SceneTime(), 30);
    // The old scene 1 held 2, which is 1 plus its index 1, and it is now found at index 2.
    EXPECT_EQ(p->GetScene(2)->Channel[1], 2) << "the scene that stood there moved right";
    // The grid shows it at once.
    EXPECT_EQ(panel()->Grid()->SceneAt(0, 4), p->GetScene(1));
    EXPECT_TRUE(show().Modified);
}

// Windows run through ExecModal get their own event loop, as in the program.
class TRealModalReporter : public TTestReporter {
public:
    // exec runs a nested event loop, so timers such as the test's clicker keep firing while the
    // dialog is open.
    int ExecModal(QDialog& dialog) override { return dialog.exec(); }
};

// A left click as the window system delivers it: to the window, where a modal
// window in front keeps it away.
void ClickThroughWindow(QWidget* w)
{
    // The handle stays null until the window is shown, which is why this test calls show first.
    QWindow* window = w->window()->windowHandle();
    ASSERT_NE(window, nullptr);
    // The widget's centre is mapped into the top-level window, so the click enters through the
    // window system as a real click would.
    QTest::mouseClick(window, Qt::LeftButton, {}, w->mapTo(w->window(), w->rect().center()));
}

TEST_F(EditorDoorsInMainWindow, NoClickReachesTheWindowWhileTheLibraryUpdatesItsLinkedScenes)
{
    // The fixture keeps a raw pointer to the new reporter, while SetReporter takes ownership of
    // it.
    auto owned = std::make_unique<TRealModalReporter>();
    reporter = owned.get();
    SetReporter(std::move(owned));
    reporter->SetDefaultAnswer(mrNo); // a New that got through would drop the show unsaved
    window->show();
    std::vector<TTamorinProgram*> programs;
    for (int i = 0; i < 6; ++i) {
        // Every program gets scenes of value 10 and 11, and scene 1 of each is linked to the
        // library scene Look.
        programs.push_back(addProgram(QStringLiteral("P%1").arg(i), 2, 10));
        programs.back()->GetScene(1)->LibName = QStringLiteral("Look");
    }
    auto look = std::make_unique<TTamorinScene>();
    look->LibName = QStringLiteral("Look");
    look->SceneName = QStringLiteral("Look");
    look->Channel.fill(77);
    window->SceneLibrary->AddScene(std::move(look));
    // A known file name shows afterwards that the show was not replaced by New.
    window->Show->FileName = baseDir() + QStringLiteral("kept.korvshow");

    // Once the progress window shows, the operator clicks New, over and over.
    int clicksDuringUpdate = 0;
    QTimer clicker;
    // A zero interval fires on every pass of whichever event loop is running, including the nested
    // ones.
    clicker.setInterval(0);
    QObject::connect(&clicker, &QTimer::timeout, [&] {
        // It clicks only while a progress window is visible, once per timeout, and counts each
        // click.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmProgress*>(w) && w->isVisible()) {
                ClickThroughWindow(window->ToolBar->btNew);
                ++clicksDuringUpdate;
                return;
            }
    });
    clicker.start();
    // Clicking OK on the library starts the update of the linked scenes, which runs under the
    // progress window.
    AnswerNextModal([](QWidget* w) {
        auto* lib = qobject_cast<TfrmSceneLibrary*>(w);
        ASSERT_NE(lib, nullptr);
        lib->btOk->click();
    });
    panel()->btSceneLib->click();
    clicker.stop();

    EXPECT_GT(clicksDuringUpdate, 0) << "the update never showed its progress";
    // No question was asked, so no click reached New while the update ran.
    EXPECT_TRUE(reporter->Questions(TRecordedQuestion::Question).isEmpty());
    ASSERT_EQ(show().Programs.Programs.size(), programs.size());
    EXPECT_EQ(show().FileName, baseDir() + QStringLiteral("kept.korvshow"));
    for (TTamorinProgram* p : programs) {
        // The linked scene takes the library's 77, while the unlinked scene 0 keeps its own 10.
        EXPECT_EQ(p->GetScene(1)->Channel[1], 77) << p->ProgramName.toStdString();
        EXPECT_EQ(p->GetScene(0)->Channel[1], 10);
    }

    // Once the window is gone the same click works again.
    ClickThroughWindow(window->ToolBar->btNew);
    // Now New asks its one question, and afterwards the show has no programs left.
    EXPECT_EQ(reporter->Questions(TRecordedQuestion::Question).size(), 1);
    EXPECT_TRUE(show().Programs.Programs.empty());
}

} // namespace
