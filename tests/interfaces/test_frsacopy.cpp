// The stand-alone copy dialog, driven offscreen with its real widgets: the choices,
// memory use, time texts, start lists and a whole copy against the simulated interface.
#include "ftditestsupport.h"
#include "support/testreporter.h"

#include "common/frwait.h"
#include "common/language.h"
#include "interfaces/classinterfaceusbsa.h"
#include "interfaces/frsainterfacecopyprogram.h"
#include "interfaces/frsainterfaceenterprogrammode.h"
#include "interfaces/saimage.h"
#include "show/classcontrols.h"
#include "show/classprogramscene.h"
#include "show/classsainterface.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <functional>

namespace {

// Returns every entry of a combo box in order, so a whole list can be compared in one check.
QStringList items(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// Returns the text of column c from each top-level row, in row order.
QStringList column(const QTreeWidget* list, int c)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(c);
    return out;
}

// The fixture sets up two simulated stand-alone interfaces, each with a USB driver connected
// through the simulator. Each driver uses the simulator's sleeper, so waits follow simulated time
// rather than real time.
class SACopyTest : public FtdiTest {
protected:
    void SetUp() override
    {
        FtdiTest::SetUp();
        PSetEnglish();
        reporter = &InstallTestReporter();
        for (int i = 0; i < 2; ++i) {
            devs.push_back(sim->AddStandAloneInterface());
            // The port names "USB (0)" and "USB (1)" are what cbInterface shows before the
            // interface description.
            drivers.push_back(TInterfaceBase::CreateWithPort<TInterfaceUSBSA>(QString("USB (%1)").arg(i), sim));
            drivers.back()->SetSleeper(sim->Sleeper());
            drivers.back()->Connect();
        }
        // Driver 1 starts at channel 201, so the same program needs fewer channels per scene there
        // than on driver 0, which lets tests tell the two drivers apart.
        drivers[1]->StartChannel = 201;
    }
    // A program of count value scenes, each setting channel `channel` to 1 when given.
    TTamorinProgram* program(const QString& name, int count, int channel = 0)
    {
        // Scene i sets the given channel to i + 1. With channel 0 nothing is set. For example,
        // program("Intro", 2, 5) gives two scenes with channel 5 at 1 and 2, and the dialog then
        // reports 5 channels in use.
        TTamorinProgram* p = programs.Add(name);
        for (int i = 0; i < count; ++i) {
            auto s = std::make_unique<TTamorinScene>();
            if (channel)
                s->Channel.Edit()[channel] = static_cast<std::uint8_t>(i + 1);
            p->AddScene(std::move(s));
        }
        return p;
    }
    // Opens the dialog; step runs while it is showing and may close it.
    void open(const std::function<void(TfrmSAInterfaceCopyProgram&)>& step)
    {
        // The answer returns the dialog's own result, so the buttons that step clicks decide the
        // answer. step is captured by reference; this holds because CopyPrograms runs the queued
        // answer before open returns.
        reporter->QueueDialog([&](QDialog& d) {
            auto& w = static_cast<TfrmSAInterfaceCopyProgram&>(d);
            step(w);
            return d.result();
        });
        TfrmSAInterfaceCopyProgram w;
        // The sleeper makes the dialog's waits during a copy follow the simulated clock.
        w.SetSleeper(sim->Sleeper());
        w.CopyPrograms(&programs, &sa, {drivers[0].get(), drivers[1].get()}, &macros);
        // Every queued answer must be used. For example, a program-mode answer queued for a copy
        // that never asked for program mode fails here.
        EXPECT_EQ(reporter->UnusedAnswers(), 0);
    }
    void select(TfrmSAInterfaceCopyProgram& w, int row)
    {
        // Editing a slot clears the selection, so tests select a row again before each change.
        w.lstInterfacePrograms->setCurrentItem(w.lstInterfacePrograms->topLevelItem(row));
    }
    // Answers the program-mode window once it shows: the operator holds the buttons.
    void holdButtonsWhenAsked(int device = 0)
    {
        // This answer expects the program-mode window and cancels anything else. It presses
        // Blackout and F1 on the chosen device, then polls the window up to five times, advancing
        // 100 ms of simulated time between polls, until the window closes.
        reporter->QueueDialog([this, device](QDialog& d) {
            auto* window = qobject_cast<TfrmSAinterfaceEnterProgramMode*>(&d);
            EXPECT_NE(window, nullptr);
            if (!window)
                return int(mrCancel);
            askedForProgramMode = true;
            devs[static_cast<std::size_t>(device)]->PressBlackoutAndF1();
            for (int poll = 0; poll < 5 && window->isVisible(); ++poll) {
                window->tmrReadyTimer();
                sim->Advance(100);
            }
            return d.result();
        });
    }

    TTestReporter* reporter = nullptr;
    std::vector<std::shared_ptr<TSimStandAloneInterface>> devs;
    std::vector<std::unique_ptr<TInterfaceUSBSA>> drivers;
    TPrograms programs{nullptr, nullptr};
    // The dialog reads and edits programs, sa and macros; tests read sa after the dialog closes to
    // see what was stored.
    TSAinterface sa;
    TMacros macros;
    // Only the queued program-mode answers set this, so it proves that the dialog asked.
    bool askedForProgramMode = false;
};

} // namespace

TEST_F(SACopyTest, NoInterfaceShowsNothing)
{
    TfrmSAInterfaceCopyProgram w;
    w.CopyPrograms(&programs, &sa, {});
    // Without any interface, CopyPrograms shows no dialog at all.
    EXPECT_TRUE(reporter->Questions().isEmpty());
}

TEST_F(SACopyTest, OpensWithTextsInterfacesAndPrograms)
{
    program("Intro", 2, 5);
    program("Chase", 3);
    auto* f1 = macros.Add("F1");
    f1->DisplayName = "Strobe";
    // F2 has a function set, so it is left out of the quick-macro list, which holds only none, F1
    // and F12.
    macros.Add("F2")->Func = 3; // a colour function, not a plain macro
    macros.Add("F12")->DisplayName = "Last";
    sa.Macro = "F12";
    open([&](TfrmSAInterfaceCopyProgram& w) {
        EXPECT_EQ(w.windowTitle(), "Copy programs to the Stand Alone interface");
        EXPECT_GE(w.width(), 792);
        EXPECT_GE(w.height(), 560);
        EXPECT_EQ(items(w.cbInterface),
                  QStringList({"USB (0)-Korvane SA USB interface", "USB (1)-Korvane SA USB interface"}));
        EXPECT_EQ(items(w.cbFirmware), QStringList({"version 1", "version 2", "version 3"}));
        // sa.Version is not set here, and the dialog opens on its third firmware entry.
        EXPECT_EQ(w.cbFirmware->currentIndex(), 2);
        EXPECT_EQ(w.lstPrograms->count(), 2);
        EXPECT_EQ(w.lstPrograms->item(1)->text(), "Chase");
        EXPECT_EQ(items(w.cbQuickMacro), QStringList({"none", "[F1] Strobe", "[F12] Last"}));
        EXPECT_EQ(w.cbQuickMacro->currentIndex(), 2);
        EXPECT_EQ(w.cbProgramLoop->count(), 255);
        EXPECT_EQ(w.cbProgramLoop->itemText(254), "255");
        EXPECT_EQ(items(w.cbProgramTransition).last(), "50");
        EXPECT_EQ(items(w.cbNumberChannels), QStringList({"32", "64", "128", "256", "512"}));
        // Intro's highest used channel is 5; Chase sets no channel.
        EXPECT_EQ(w.lbChannelCount->text(), "Using the first 5 DMX channels");
        EXPECT_EQ(items(w.cbStartMode),
                  QStringList({"[A1] speed for all programs", "[A2] speed for each program", "[So] sound"}));
        EXPECT_EQ(w.cbStartSpeed->count(), 100);
        EXPECT_EQ(w.cbStartSpeed->itemText(0), "250ms");
        // The speed list runs from 250ms at entry 0 to 4h at entry 99, with 180m just before it.
        EXPECT_EQ(w.cbStartSpeed->itemText(98), "180m");
        EXPECT_EQ(w.cbStartSpeed->itemText(99), "4h");
        EXPECT_EQ(w.lstInterfacePrograms->headerItem()->text(1), "Program name");
        EXPECT_EQ(w.lstInterfacePrograms->headerItem()->text(5), "Sum");
        // The program button stays disabled because sa lists no program yet.
        EXPECT_FALSE(w.btProgram->isEnabled()); // nothing listed yet
        w.cbQuickMacro->setCurrentIndex(1);
        // Exit closes with mrOk and keeps the macro chosen in the combo, so sa.Macro becomes F1.
        w.btExit->click();
    });
    EXPECT_EQ(reporter->Questions()[0].Answer, mrOk);
    EXPECT_EQ(sa.Macro, "F1");
}

TEST_F(SACopyTest, ChannelsPerSceneFollowTheChosenInterface)
{
    const struct {
        int channel; // the highest used channel counted from interface 0's start
        const char* chosen;
    } cases[] = {{0, "32"}, {100, "128"}, {256, "256"}, {300, "512"}};
    for (const auto& c : cases) {
        programs.Clear();
        program("P", 255, c.channel);
        sa.ClearList();
        sa.Programs[1] = "P";
        // Version 1 shows as the second firmware entry.
        sa.Version = 1;
        open([&](TfrmSAInterfaceCopyProgram& w) {
            EXPECT_EQ(w.cbNumberChannels->currentText(), c.chosen) << c.channel;
            EXPECT_EQ(w.lbChannelCount->text(), QString("Using the first %1 DMX channels").arg(c.channel));
            if (c.channel == 300) {
                // Memory is 512 plus scenes times channels per scene: 512 + 255 × 512 = 131072.
                // That is below the 131584 maximum of this firmware, so programming is allowed.
                EXPECT_EQ(w.totalmem->value(), 512 + 255 * 512);
                EXPECT_EQ(w.totalmem->maximum(), 131584);
                EXPECT_TRUE(w.btProgram->isEnabled());
            }
        });
    }
    // Interface 1 starts at 201: channel 300 is its 100th, and the memory follows.
    open([&](TfrmSAInterfaceCopyProgram& w) {
        w.cbInterface->setCurrentIndex(1);
        EXPECT_EQ(w.WInterface, drivers[1].get());
        EXPECT_EQ(w.cbNumberChannels->currentText(), "128");
        // 512 + 255 × 128 = 33152.
        EXPECT_EQ(w.totalmem->value(), 512 + 255 * 128);
        w.cbInterface->setCurrentIndex(0);
        EXPECT_EQ(w.cbNumberChannels->currentText(), "512");
    });
}

TEST_F(SACopyTest, MemoryAgainstEachFirmware)
{
    program("A", 200, 400);
    program("B", 55);
    program("C", 1);
    sa.Programs[1] = "A";
    sa.Programs[2] = "B";
    sa.Version = 1;
    open([&](TfrmSAInterfaceCopyProgram& w) {
        EXPECT_EQ(w.cbNumberChannels->currentText(), "512");
        // A's 200 scenes use channel 400, so 512 channels are chosen. A and B have 255 scenes in
        // all, so memory is 512 + 255 × 512 = 131072.
        EXPECT_EQ(w.WList.MemoryUsed, 131072);
        EXPECT_TRUE(w.btProgram->isEnabled());
        w.cbFirmware->setCurrentIndex(2); // version 3: its maximum is reached
        // sa.Version stores the firmware combo's index.
        EXPECT_EQ(sa.Version, 2);
        EXPECT_EQ(w.totalmem->maximum(), 131072);
        // The used memory equals this firmware's maximum of 131072, and that already disables
        // programming.
        EXPECT_FALSE(w.btProgram->isEnabled());
        w.cbFirmware->setCurrentIndex(1);
        w.lstPrograms->setCurrentRow(2);
        w.btAdd->click(); // 256 scenes
        // Adding C's single scene makes 256 scenes: 512 + 256 × 512 = 131584. That equals the
        // second firmware's maximum, so programming is disabled again.
        EXPECT_EQ(w.WList.MemoryUsed, 131584);
        EXPECT_FALSE(w.btProgram->isEnabled());
        w.cbNumberChannels->setCurrentIndex(3); // 256 channels per scene
        // 256 channels per scene bring memory down to 66048, below the maximum.
        EXPECT_EQ(w.WList.MemoryUsed, 512 + 256 * 256);
        EXPECT_TRUE(w.btProgram->isEnabled());
    });
}

TEST_F(SACopyTest, ListShowsTimesAndDropsMissingPrograms)
{
    program("A", 4);
    program("B", 2);
    programs.Add("Empty");
    const char* names[] = {"A", "Gone", "B", "Empty"};
    for (int k = 1; k <= 4; ++k)
        sa.Programs[k] = names[k - 1];
    sa.SceneTime[1] = 4;   // 1250 ms
    sa.Loops[1] = 3;
    sa.Transition[1] = 12;
    // Slot 3's values move with B when the list is compacted.
    sa.SceneTime[3] = 150; // past the table (a hand-made file): shown as its slowest
    sa.Loops[3] = 255;
    sa.Version = 1;
    open([&](TfrmSAInterfaceCopyProgram& w) {
        const QTreeWidget* list = w.lstInterfacePrograms;
        // Gone has no program and Empty has no scenes, so both rows are dropped. B moves up to row
        // 2.
        EXPECT_EQ(column(list, 0), QStringList({"1", "2"}));
        EXPECT_EQ(column(list, 1), QStringList({"A", "B"}));
        EXPECT_EQ(column(list, 2), QStringList({"4", "2"}));
        EXPECT_EQ(column(list, 3), QStringList({"1.25s", "4h"}));
        EXPECT_EQ(column(list, 4), QStringList({"3", "255"}));
        // A takes 4 scenes × 1.25 s × 3 loops = 15 s.
        EXPECT_EQ(column(list, 5), QStringList({"15s", "85d"})); // 2 x 4 h x 255
        // Slot 3 had no transition set, so B shows 0.
        EXPECT_EQ(column(list, 6), QStringList({"12", "0"}));
        EXPECT_EQ(list->columnWidth(1), 130);
        EXPECT_EQ(list->columnWidth(4), 50);
        EXPECT_EQ(sa.Programs[2], "B");
        // sa itself is compacted, not just the view.
        EXPECT_EQ(sa.SlotCount(), 2);

        // Version 1 hides what its interface does not know.
        w.cbFirmware->setCurrentIndex(0);
        // Version 1 uses another time table. The same stored values give 230ms and 4.6s, the
        // latter being its slowest entry.
        EXPECT_EQ(column(list, 3), QStringList({"230ms", "4.6s"}));
        // Column 1 widens to 280 to take the room of the hidden columns.
        EXPECT_EQ(list->columnWidth(1), 280);
        for (const int c : {4, 5, 6})
            EXPECT_TRUE(list->isColumnHidden(c)) << c;
        for (QWidget* hidden : std::initializer_list<QWidget*>{w.cbStartProgram, w.cbStartSpeed, w.cbStartMode,
                                                             w.cbProgramLoop, w.cbProgramTransition,
                                                             w.lbProgramLoop, w.lbStartMode})
            EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
        EXPECT_FALSE(w.cbProgramSpeed->isHidden());
        EXPECT_EQ(w.cbProgramSpeed->itemText(0), "46ms");
        // Back on version 3, the start controls and the sum column are shown again.
        w.cbFirmware->setCurrentIndex(2);
        EXPECT_FALSE(w.cbStartMode->isHidden());
        EXPECT_FALSE(list->isColumnHidden(5));
    });
}

TEST_F(SACopyTest, PerSlotListsFollowTheSelectedRow)
{
    program("A", 1);
    program("B", 1);
    sa.Programs[1] = "A";
    sa.Programs[2] = "B";
    sa.Loops[2] = 255;
    sa.Transition[2] = 12;
    sa.SceneTime[2] = 70;
    open([&](TfrmSAInterfaceCopyProgram& w) {
        // Without a row nothing is stored.
        w.cbProgramLoop->setCurrentIndex(9);
        // Slot 1's loop count stays at 1 and slot 2 keeps 255.
        EXPECT_EQ(sa.Loops[1], 1);
        EXPECT_EQ(sa.Loops[2], 255);

        select(w, 1);
        EXPECT_EQ(w.cbProgramLoop->currentText(), "255");
        EXPECT_EQ(w.cbProgramTransition->currentText(), "12");
        // The speed entry index equals the stored SceneTime.
        EXPECT_EQ(w.cbProgramSpeed->currentIndex(), 70);
        EXPECT_EQ(sa.Loops[2], 255); // showing stores nothing

        w.cbProgramLoop->setCurrentIndex(4);
        // Loop entry 4 stores 5 loops, since entries start at 1.
        EXPECT_EQ(sa.Loops[2], 5);
        EXPECT_TRUE(w.lstInterfacePrograms->selectedItems().isEmpty());
        EXPECT_EQ(column(w.lstInterfacePrograms, 4), QStringList({"1", "5"}));
        // Storing the loop cleared the selection, so this change is not stored.
        w.cbProgramTransition->setCurrentIndex(3); // no row selected any more
        EXPECT_EQ(sa.Transition[2], 12);

        select(w, 0);
        w.cbProgramSpeed->setCurrentIndex(2);
        // The speed index is stored as SceneTime unchanged.
        EXPECT_EQ(sa.SceneTime[1], 2);
        select(w, 0);
        w.cbProgramTransition->setCurrentIndex(50);
        // The transition entry index is stored as is, from 0 to 50.
        EXPECT_EQ(sa.Transition[1], 50);
    });
}

TEST_F(SACopyTest, ListButtons)
{
    for (int i = 0; i < 70; ++i)
        program(QString("P%1").arg(i), i < 5 ? 0 : 1);
    open([&](TfrmSAInterfaceCopyProgram& w) {
        // The empty programs take slots while added and go with the refresh.
        w.btAddAll->click();
        // Add all takes P0 to P59 until the 60 slots are full. The refresh then drops the five
        // empty programs, which leaves 55 rows without any error.
        EXPECT_EQ(w.lstInterfacePrograms->topLevelItemCount(), 55);
        EXPECT_EQ(sa.Programs[1], "P5");
        EXPECT_EQ(sa.Programs[55], "P59");
        EXPECT_TRUE(reporter->Errors().isEmpty());

        w.lstPrograms->setCurrentRow(69);
        w.btAdd->click();
        w.btAdd->click();
        EXPECT_EQ(sa.Programs[56], "P69");
        EXPECT_EQ(sa.Programs[57], "P69"); // the same program twice
        for (int i = 0; i < 3; ++i)
            w.btAdd->click();
        EXPECT_EQ(w.lstInterfacePrograms->topLevelItemCount(), 60);
        EXPECT_TRUE(reporter->Errors().isEmpty());
        w.btAdd->click();
        // The sixtieth slot is taken, so the next add is refused and reported, and no slot is
        // added.
        EXPECT_EQ(reporter->Errors(), QStringList({"Error. SA inteface can store up to 60 programs"}));
        EXPECT_EQ(sa.SlotCount(), 60);

        select(w, 1);
        // Up swaps slots 1 and 2; Down on row 0 then swaps them back.
        w.btUp->click();
        EXPECT_EQ(sa.Programs[1], "P6");
        EXPECT_EQ(sa.Programs[2], "P5");
        select(w, 0);
        w.btDown->click();
        EXPECT_EQ(sa.Programs[1], "P5");
        select(w, 0);
        w.btRemove->click();
        EXPECT_EQ(sa.Programs[1], "P6");
        EXPECT_EQ(sa.SlotCount(), 59);
        // Remove cleared the selection, so this Remove and the following Up do nothing.
        w.btRemove->click(); // no row selected
        w.btUp->click();
        EXPECT_EQ(sa.SlotCount(), 59);

        w.btRemoveAll->click();
        EXPECT_EQ(w.lstInterfacePrograms->topLevelItemCount(), 0);
        EXPECT_EQ(sa.SlotCount(), 0);
        // With the list empty, programming is disabled again.
        EXPECT_FALSE(w.btProgram->isEnabled());
    });
}

// Stored start values whose entry lies past a list's end choose no entry past it.
TEST_F(SACopyTest, StartLists)
{
    program("A", 1);
    program("B", 1);
    program("C", 1);
    const struct {
        int rows, startProgram, startSpeed, startMode;
        int programEntry, storedProgram, speedEntry, modeEntry;
    } cases[] = {
        {3, 99, 5, 1, 0, 99, 5, 1},  {3, 3, 99, 2, 4, 3, 99, 2}, {3, 0, 100, 3, 1, 0, 0, 0},
        {1, 3, 255, 200, 1, 0, 0, 0}, {1, 2, 0, 0, 1, 0, 0, 0},   {1, 1, 0, 0, 2, 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.startProgram);
        sa.ClearList();
        for (int k = 1; k <= c.rows; ++k)
            sa.Programs[k] = QString(QChar('A' + k - 1));
        sa.StartProgram = static_cast<std::uint8_t>(c.startProgram);
        sa.StartSpeed = static_cast<std::uint8_t>(c.startSpeed);
        sa.StartMode = static_cast<std::uint8_t>(c.startMode);
        open([&](TfrmSAInterfaceCopyProgram& w) {
            // The combo has two fixed entries plus one per listed program.
            EXPECT_EQ(w.cbStartProgram->count(), c.rows + 2);
            EXPECT_EQ(w.cbStartProgram->currentIndex(), c.programEntry);
            EXPECT_EQ(w.cbStartSpeed->currentIndex(), c.speedEntry);
            EXPECT_EQ(w.cbStartMode->currentIndex(), c.modeEntry);
        });
        // Opening stores the shown entries back into sa, so out-of-range values are replaced.
        EXPECT_EQ(sa.StartProgram, c.storedProgram);
        EXPECT_EQ(sa.StartSpeed, c.speedEntry);
        EXPECT_EQ(sa.StartMode, c.modeEntry);
    }

    // Slot 1 still holds A from the last case.
    sa.Programs[2] = "B";
    sa.Programs[3] = "C";
    sa.StartProgram = 3;
    open([&](TfrmSAInterfaceCopyProgram& w) {
        EXPECT_EQ(items(w.cbStartProgram), QStringList({"[99] execute all programs in sequence", "[00] mode DMX/USB",
                                                        "[1] A", "[2] B", "[3] C"}));
        w.cbStartProgram->setCurrentIndex(0);
        EXPECT_EQ(sa.StartProgram, 99);
        w.cbStartProgram->setCurrentIndex(3);
        // Entry 3 is slot 2, so the combo index minus one is stored.
        EXPECT_EQ(sa.StartProgram, 2);
        // Removing the chosen row's program leaves no start program past the list.
        w.cbStartProgram->setCurrentIndex(4);
        select(w, 2);
        w.btRemove->click();
        // Removing slot 3 while it is the start program moves the combo to [00], and 0 is stored.
        EXPECT_EQ(w.cbStartProgram->currentIndex(), 1);
        EXPECT_EQ(sa.StartProgram, 0);
        w.cbStartSpeed->setCurrentIndex(42);
        // The speed index is stored as is.
        EXPECT_EQ(sa.StartSpeed, 42);
        w.cbStartMode->setCurrentIndex(0);
        EXPECT_EQ(sa.StartMode, 0);
    });
}

// ---------------------------------------------------------------- the copy

class SACopyRunTest : public SACopyTest {
protected:
    void SetUp() override
    {
        // Two programs of three scenes each set channels 1 to 40 with distinct values. This leads
        // the dialog to choose 64 channels per scene.
        SACopyTest::SetUp();
        for (int p = 0; p < 2; ++p) {
            TTamorinProgram* prog = programs.Add(QString("P%1").arg(p));
            for (int s = 0; s < 3; ++s) {
                auto scene = std::make_unique<TTamorinScene>();
                for (int i = 0; i < 40; ++i)
                    scene->Channel.Edit()[1 + i] = static_cast<std::uint8_t>(p * 50 + s * 7 + i + 1);
                prog->AddScene(std::move(scene));
            }
            sa.Programs[p + 1] = prog->ProgramName;
        }
        sa.Version = 1;
        auto* f1 = macros.Add("F1");
        f1->Add(10, 0);
        sa.Macro = "F1";
        // One frame is sent before the copy and the count is kept, to show later that no frame
        // went out during the copy.
        drivers[0]->Process();
        frames = devs[0]->Frames().size();
    }
    TSAImage expectedImage()
    {
        TSAImage image;
        QString error;
        // The image is built from the same sa, programs, version, 64 channels and F1 macro the
        // dialog uses, so the device pages can be compared byte for byte.
        EXPECT_TRUE(BuildSAImage(sa, programs, 1, 64, macros.Get("F1"), image, error));
        return image;
    }
    std::size_t frames = 0;
};

TEST_F(SACopyRunTest, CopyLoadsTheImageAndCloses)
{
    // The wait window comes up over a disabled dialog.
    class TShowWatch : public QObject {
    public:
        // For each wait window that shows, this records whether its parent dialog was enabled at
        // that moment.
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::Show && qobject_cast<TfrmWait*>(o))
                dialogEnabled.push_back(static_cast<QWidget*>(o)->parentWidget()->isEnabled());
            return false;
        }
        std::vector<bool> dialogEnabled;
    } watch;
    qApp->installEventFilter(&watch);
    open([&](TfrmSAInterfaceCopyProgram& w) {
        EXPECT_EQ(w.cbNumberChannels->currentText(), "64");
        ASSERT_TRUE(w.btProgram->isEnabled());
        holdButtonsWhenAsked();
        w.btProgram->click();
        // A successful copy closes the dialog, leaves it enabled and leaves no child dialog
        // behind.
        EXPECT_FALSE(w.isVisible());
        EXPECT_TRUE(w.isEnabled());
        EXPECT_TRUE(w.findChildren<QDialog*>().isEmpty()); // wait and program-mode windows gone
    });
    qApp->removeEventFilter(&watch);
    // Exactly one wait window showed, and its dialog was disabled while it did.
    EXPECT_EQ(watch.dialogEnabled, std::vector<bool>({false}));
    EXPECT_TRUE(askedForProgramMode);
    EXPECT_EQ(reporter->Questions()[0].Answer, mrOk);
    EXPECT_TRUE(reporter->Errors().isEmpty());

    const TSAImage image = expectedImage();
    EXPECT_EQ(image.Header[317], 1); // the F1 macro's step at channel 10, value 0 sent as 1
    const auto pages = SAPages(image);
    std::vector<int> order;
    for (const auto& p : pages)
        order.push_back(p.Number);
    EXPECT_EQ(devs[0]->PageNumbers(), order);
    // The device received the pages in the order SAPages gives, with page 0 sent twice.
    EXPECT_EQ(order, std::vector<int>({0x0F00, 0x0F01, 0x0F02, 0x0F03, 0, 0, 1, 2}));
    for (const auto& p : pages)
        EXPECT_EQ(devs[0]->Pages().at(p.Number), TBytes(p.Bytes, p.Bytes + SA_PAGE_SIZE)) << p.Number;
    // The second interface was never written.
    EXPECT_TRUE(devs[1]->PageNumbers().empty());

    // No frame went out meanwhile; the interface takes frames again.
    EXPECT_EQ(devs[0]->Frames().size(), frames);
    // The driver is back to isWriting, so the next Process sends one frame.
    EXPECT_EQ(drivers[0]->State, isWriting);
    drivers[0]->Process();
    EXPECT_EQ(devs[0]->Frames().size(), frames + 1);
}

TEST_F(SACopyRunTest, CancelledProgramModeKeepsTheDialogOpen)
{
    open([&](TfrmSAInterfaceCopyProgram& w) {
        reporter->QueueDialog([&](QDialog& m) {
            askedForProgramMode = true;
            // While the program-mode window is showing, the driver is in isProgramming.
            EXPECT_EQ(drivers[0]->State, isProgramming);
            qobject_cast<TfrmSAinterfaceEnterProgramMode*>(&m)->btCancel->click();
            return m.result();
        });
        w.btProgram->click();
        // A cancelled program mode keeps the dialog open and enabled for another try.
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(w.isEnabled());
        EXPECT_EQ(w.findChildren<TfrmSAinterfaceEnterProgramMode*>().size(), 0);
        w.btExit->click();
    });
    EXPECT_TRUE(askedForProgramMode);
    EXPECT_TRUE(devs[0]->PageNumbers().empty());
    // No page went out. The last byte written is the same one checked after a thrown write, and
    // the driver takes frames again.
    EXPECT_EQ(devs[0]->Written().back(), 0x3D);
    EXPECT_EQ(drivers[0]->State, isWriting);
    EXPECT_TRUE(reporter->Errors().isEmpty());
}

TEST_F(SACopyRunTest, RefusedPageStopsTheCopyWithAnError)
{
    devs[0]->NakAt(5, 3); // data page 0, its second sending
    open([&](TfrmSAInterfaceCopyProgram& w) {
        holdButtonsWhenAsked();
        w.btProgram->click();
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(w.isEnabled());
        EXPECT_TRUE(w.findChildren<QDialog*>().isEmpty());
        w.btExit->click();
    });
    ASSERT_EQ(reporter->Errors().size(), 1);
    EXPECT_TRUE(reporter->Errors()[0].contains("page 0;"));
    // Six pages reached the device, the refused second page 0 among them. The run still left
    // program mode once and restored isWriting.
    EXPECT_EQ(devs[0]->PageNumbers().size(), 6u);
    EXPECT_EQ(devs[0]->ProgramModeExits(), 1);
    EXPECT_EQ(drivers[0]->State, isWriting);
}

TEST_F(SACopyRunTest, AThrowMidwayLeavesTheDialogEnabledWithoutAWaitWindow)
{
    open([&](TfrmSAInterfaceCopyProgram& w) {
        reporter->QueueDialog([&](QDialog& d) {
            auto& window = static_cast<TfrmSAinterfaceEnterProgramMode&>(d);
            devs[0]->PressBlackoutAndF1();
            for (int poll = 0; poll < 5 && window.isVisible(); ++poll) {
                window.tmrReadyTimer();
                sim->Advance(100);
            }
            // In program mode now: the first page goes out (three writes), then the
            // second page's address write throws.
            sim->InjectFault("write", TFtdiSimulator::SIM_THROWS, 4);
            return d.result();
        });
        w.btProgram->click();
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(w.isEnabled());
        EXPECT_TRUE(w.findChildren<QDialog*>().isEmpty()); // no wait window left behind
        w.btExit->click();
    });
    // The thrown message reaches the reporter as the only error, and only the first page was
    // recorded.
    EXPECT_EQ(reporter->Errors(), QStringList({"Simulated failure of write"}));
    EXPECT_EQ(devs[0]->PageNumbers().size(), 1u);
    // The run still asked the interface to leave program mode; frames may go again.
    EXPECT_EQ(devs[0]->Written().back(), 0x3D);
    EXPECT_EQ(drivers[0]->State, isWriting);
}

TEST_F(SACopyRunTest, TooManyScenesAreRefusedBeforeAnythingIsSent)
{
    // P0 now has 3 + 253 = 256 scenes. Memory is 512 + 259 × 64 = 17088, so the button is still
    // enabled.
    for (int s = 0; s < 253; ++s)
        programs.Programs[0]->AddScene(std::make_unique<TTamorinScene>());
    const TBytes written = devs[0]->Written();
    open([&](TfrmSAInterfaceCopyProgram& w) {
        ASSERT_TRUE(w.btProgram->isEnabled());
        w.btProgram->click();
        EXPECT_TRUE(w.isVisible());
    });
    ASSERT_EQ(reporter->Errors().size(), 1);
    EXPECT_TRUE(reporter->Errors()[0].contains("P0"));
    // Nothing was written to the device, the refusal names P0 and the dialog stays open.
    EXPECT_EQ(devs[0]->Written(), written);
    EXPECT_EQ(drivers[0]->State, isWriting);
}
