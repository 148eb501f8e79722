// The pad panel in the running main window: the pad drives the selected fixtures
// into ChannelOut, its buttons, faders and menus, the program generator into the
// show file, the points files, the pad control's painting and mouse, and the pad's
// share of a state.

#include "common/dmxpublic.h"
#include "common/dmxutils.h"
#include "common/language.h"
#include "mainwindow/componenttamorinpadgui.h"
#include "mainwindow/frfixturearea.h"
#include "mainwindow/frmain.h"
#include "mainwindow/frmainwidgets.h"
#include "mainwindow/frpadpanel.h"
#include "show/classstate.h"
#include "show/classtamorinpad.h"
#include "support/testreporter.h"
#include "support/testsupport.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QSlider>
#include <QTest>

#include <memory>

namespace {

// Fixture that runs the real main window with a small config file and lets each test choose the
// selected fixtures. It offers helpers to add four-channel heads, fill the active pad program,
// step the engine and read the saved show, the log and mouse input.
class PadPanel : public KorvaneTest {
protected:
    // The config file is written before the window is constructed, and the close settle time is
    // zeroed first. Every test therefore starts from English, no hints and no close delay.
    void SetUp() override
    {
        KorvaneTest::SetUp();
        reporter = &InstallTestReporter();
        TfrmMain::CloseSettleMs = 0;
        writeFile(baseDir() + QStringLiteral("config.xml"), R"(<config language="en" showhint="False"/>)");
        w = std::make_unique<TfrmMain>();
        panel = w->PadPanel;
        // Both selection callbacks capture `this` and read `selected` at each call, so a test
        // picks fixtures just by assigning to `selected`, even after SetUp. Both the unordered
        // list and the panel-order list return the same names, so the fan-out order is the order
        // of `selected`.
        panel->SelectedDevicesList = [this] { return selected; };
        panel->SelectedDevicesInPanelOrder = [this] { return selected; };
    }
    // Modified is cleared before the window is destroyed, so teardown always sees an unchanged
    // show, whatever the test edited.
    void TearDown() override
    {
        w->Show->Modified = false;
        w.reset();
        KorvaneTest::TearDown();
    }
    // A head at Start: pan, fine pan, tilt, fine tilt on its first four channels.
    void head(const QString& name, int start)
    {
        // Channel numbers are offsets from StartChannel counting from 1. A head at 21 therefore
        // has pan on 21, fine pan on 22, tilt on 23 and fine tilt on 24.
        auto d = std::make_unique<TDevice>();
        d->DeviceName = name;
        d->StartChannel = start;
        d->ChannelCount = 4;
        d->PanAvailable = d->FinePanAvailable = d->TiltAvailable = d->FineTiltAvailable = true;
        d->PanChannel = 1;
        d->FinePanChannel = 2;
        d->TiltChannel = 3;
        d->FineTiltChannel = 4;
        w->Show->Devices.push_back(std::move(d));
    }
    // Replaces the active program's points. The pair goes into the real coordinates, the rp and rt
    // of a saved points file, while the other two coordinates stay 0. Values outside 0..65535 wrap
    // in the cast.
    void points(std::initializer_list<std::pair<int, int>> list)
    {
        TTamorinPoints* p = w->Pad->ActiveProgram();
        p->Clear();
        for (auto [x, y] : list)
            p->AddPoint(0, 0, static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y));
    }
    // Runs one time-base tick first, so the value read is what the engine writes after the test's
    // latest change, not the previous frame.
    int out(int channel)
    {
        w->tmrTimeBaseTimer();
        return ChannelOut[channel];
    }
    // The scene values of the named program as the saved show holds them.
    QStringList savedScenes(const QString& program)
    {
        const QString file = baseDir() + QStringLiteral("gen.korvshow");
        EXPECT_TRUE(w->Show->Save(file));
        const QByteArray bytes = readFile(file);
        pugi::xml_document doc;
        EXPECT_TRUE(doc.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size())));
        QStringList values;
        for (pugi::xml_node p : doc.child("tamorin").child("programs").children("program"))
            if (QString::fromUtf8(p.attribute("name").value()) == program)
                for (pugi::xml_node s : p.child("scenes").children("scene")) {
                    values.append(QString::fromUtf8(s.attribute("value").value()));
                    EXPECT_STREQ(s.attribute("time").value(), "50");
                }
        return values;
    }
    QString logText() const { return QString::fromUtf8(readFile(baseDir() + QStringLiteral("korvane.log"))); }
    // A move carries no button. A press or release reports the right button if it is held and
    // otherwise the left, so a press given no buttons still reads as a left press. The event is
    // sent synchronously, so its effects are visible on return.
    static void mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods = {})
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton
                                       : buttons.testFlag(Qt::RightButton) ? Qt::RightButton
                                                                          : Qt::LeftButton;
        QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, buttons, mods);
        QApplication::sendEvent(w, &e);
    }

    TTestReporter* reporter = nullptr;
    std::unique_ptr<TfrmMain> w;
    TPadPanel* panel = nullptr;
    // Read by the panel's selection callbacks on every call; empty means nothing is selected.
    QStringList selected;
};

TEST_F(PadPanel, StartsWithTheFadersPositionsAndTheEngineGetsTheRealPad)
{
    EXPECT_EQ(panel->fadePadBuffer->minimum(), 0);
    EXPECT_EQ(panel->fadePadBuffer->maximum(), 100);
    EXPECT_EQ(panel->fadePadprecision->minimum(), 0);
    EXPECT_EQ(panel->fadePadprecision->maximum(), 100);
    // Interval's minimum is 1, not 0; this is why a stored interval of 0 later loads as 1.
    EXPECT_EQ(panel->fadePadInterval->minimum(), 1);
    // Start-up loads the empty first state: its pad settings are all zero, the
    // interval held at the fader's minimum, and the trajectory off.
    ASSERT_NE(w->Show->States.Locate(0, 0), nullptr);
    EXPECT_EQ(panel->fadePadBuffer->value(), 0);
    EXPECT_EQ(panel->fadePadprecision->value(), 0);
    EXPECT_EQ(panel->fadePadInterval->value(), 1);
    EXPECT_EQ(panel->lbFadePadinterval->text(), FormatTime(1 * CLOCK_TIME));
    EXPECT_EQ(panel->lbFadePadPrecision->text(), QStringLiteral("0%"));
    EXPECT_EQ(panel->lbFadePadBuffer->text(), QStringLiteral("0%"));
    EXPECT_EQ(w->Pad->Precision(), 0);
    EXPECT_EQ(w->Pad->TimerInterval(), 1);
    EXPECT_FALSE(w->Pad->Trajectory());
    EXPECT_FALSE(panel->btPadExecuteTrajectory->isChecked());
    EXPECT_FALSE(w->Pad->DrawGrid()) << "the settings' grid flag";
    EXPECT_EQ(w->Pad->GridSize(), 8);
    EXPECT_EQ(panel->btPlayPad->text(), QStringLiteral("<-"));
    EXPECT_EQ(panel->btPadExecuteTrajectory->text(), QStringLiteral("ETra"));
    EXPECT_EQ(panel->btAddPad->text(), QStringLiteral("PAD+"));
    // The faders and speed buttons carry their Tag as a dynamic property. Interval uses 1, buffer
    // and precision use 2, and every TSpeedButton in the panel must have 1.
    EXPECT_EQ(panel->fadePadInterval->property("Tag").toInt(), 1);
    EXPECT_EQ(panel->fadePadBuffer->property("Tag").toInt(), 2);
    EXPECT_EQ(panel->fadePadprecision->property("Tag").toInt(), 2);
    for (TSpeedButton* b : panel->findChildren<TSpeedButton*>())
        EXPECT_EQ(b->property("Tag").toInt(), 1) << b->objectName().toStdString();
    EXPECT_EQ(w->PadPanel->PadView->objectName(), QStringLiteral("Pad"));
    // Each playback gets its own TTamorinPad, separate from the main window's pad.
    EXPECT_NE(dynamic_cast<TTamorinPad*>(w->Engine->WPlayback[0]->PlaybackPad.get()), nullptr)
        << "playbacks get real pads";

    // The interval label scales with the fader: 10 reads "200" and 50 reads FormatTime(1000), so
    // both follow the same factor of twenty per step.
    panel->fadePadInterval->setValue(10);
    EXPECT_EQ(panel->lbFadePadinterval->text(), QStringLiteral("200"));
    EXPECT_EQ(w->Pad->TimerInterval(), 10);
    panel->fadePadInterval->setValue(50);
    EXPECT_EQ(panel->lbFadePadinterval->text(), FormatTime(1000));
    EXPECT_EQ(w->Pad->TimerInterval(), 50);
    panel->fadePadprecision->setValue(40);
    EXPECT_EQ(w->Pad->Precision(), 40);
    EXPECT_EQ(panel->lbFadePadPrecision->text(), QStringLiteral("40%"));
}

TEST_F(PadPanel, ThreeFixturesFanOutAlongTheHistoryInChannelOut)
{
    head(QStringLiteral("A"), 1);
    head(QStringLiteral("B"), 11);
    head(QStringLiteral("C"), 21);
    selected = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    // A buffer of 10 over three fixtures spaces them ten history steps apart along the pan
    // history.
    panel->fadePadBuffer->setValue(10);
    EXPECT_EQ(panel->lbFadePadBuffer->text(), QStringLiteral("10%"));
    // Thirty pan moves, 1 through 30. A takes the newest, 30, B lags ten steps at 20 and C lags
    // twenty at 10.
    for (int v = 1; v <= 30; ++v)
        w->SetPadPan(v);
    EXPECT_EQ(out(1), 30);
    EXPECT_EQ(out(11), 20);
    EXPECT_EQ(out(21), 10);
    // Only pan was moved; fine pan and tilt show the cursor's untouched centre.
    EXPECT_EQ(out(2), 255) << "fine pan of the centred cursor";
    EXPECT_EQ(out(3), 127);

    // Once the play button is on, the history fan-out no longer applies. After the tilt move every
    // fixture takes the newest position, and channel 23 is C's tilt.
    QTest::mouseClick(panel->btPlayPad, Qt::LeftButton);
    EXPECT_TRUE(w->Pad->TimerEnabled());
    EXPECT_TRUE(panel->btPlayPad->isChecked());
    w->SetPadTilt(40);
    EXPECT_EQ(out(1), 30);
    EXPECT_EQ(out(11), 30) << "after the play button every fixture takes the newest position";
    EXPECT_EQ(out(21), 30);
    EXPECT_EQ(out(23), 40);
    QTest::mouseClick(panel->btPlayPad, Qt::LeftButton);
    EXPECT_FALSE(w->Pad->TimerEnabled());
    EXPECT_FALSE(panel->btPlayPad->isChecked());
    // Aiming and playing drive only the output; neither marks the show.
    EXPECT_FALSE(w->Show->Modified) << "aiming is live only";
}

TEST_F(PadPanel, ThePlayStepsThePadOnItsTimer)
{
    head(QStringLiteral("A"), 1);
    selected = {QStringLiteral("A")};
    // With trajectory off, each timer tick jumps straight to the next point. Output takes the high
    // byte of the 16-bit position, so 0x1100 gives pan 0x11 and 0x2200 gives tilt 0x22.
    w->SetTrajectory(false);
    points({{0x1100, 0x2200}, {0x3300, 0x4400}});
    panel->fadePadInterval->setValue(1);
    QTest::mouseClick(panel->btPlayPad, Qt::LeftButton);
    EXPECT_EQ(w->Pad->TimerInterval(), 1);
    w->Pad->OnTimer();
    EXPECT_EQ(out(1), 0x11);
    EXPECT_EQ(out(3), 0x22);
    w->Pad->OnTimer();
    EXPECT_EQ(out(1), 0x33);
    // Play is stopped first, so the trajectory button is toggled on a stopped pad.
    QTest::mouseClick(panel->btPlayPad, Qt::LeftButton);
    QTest::mouseClick(panel->btPadExecuteTrajectory, Qt::LeftButton);
    EXPECT_TRUE(w->Pad->Trajectory());
    EXPECT_TRUE(panel->btPadExecuteTrajectory->isChecked());
}

TEST_F(PadPanel, APlaybackPlaysAStateWhosePadRuns)
{
    head(QStringLiteral("A"), 1);
    // Add makes the new program the active one, index 1, so the points land in the program the
    // state names.
    w->Pad->Add();
    points({{0x2000, 0x3000}, {0x4000, 0x5000}, {0x6000, 0x7000}});
    // The state stands in the grid, where playback mode loads it into its fader.
    auto stored = std::make_unique<TState>();
    stored->StageIndex = 0;
    stored->StateIndex = 1;
    stored->SetEmpty(false);
    // Stage 0, state 1. Entering playback mode loads that state into fader 1, whose pad then
    // follows the state's program, timer and interval rather than the main pad.
    TState& state = *w->Show->States.AddState(std::move(stored));
    state.SelectedDevices = {QStringLiteral("A")};
    state.PadProgram = 1;
    state.PadPlayEnabled = true;
    state.PadTrajectory = false;
    state.PadPlayInterval = 2;
    TPlayback& playback = *w->Engine->WPlayback[1];
    w->btPlaybackClick();
    ASSERT_EQ(playback.State(), &state);
    // The dimmer is raised so the playback's pad output reaches ChannelOut.
    playback.SetDimmer(100);
    auto& pad = dynamic_cast<TTamorinPad&>(*playback.PlaybackPad);
    EXPECT_TRUE(pad.TimerEnabled());
    EXPECT_EQ(pad.TimerInterval(), 2);
    std::vector<int> pans;
    // Three points and four ticks: the program wraps, giving 0x20, 0x40, 0x60 and back to 0x20.
    // Tilt 0x30 then belongs to the first point again.
    for (int step = 0; step < 4; ++step) {
        pad.OnTimer();
        pans.push_back(out(1));
    }
    EXPECT_EQ(pans, (std::vector<int>{0x20, 0x40, 0x60, 0x20}));
    EXPECT_EQ(out(3), 0x30);
    EXPECT_EQ(w->Pad->PP, 32767) << "the main pad stays where it was";
    // Switches back to edit mode, the mode the toolbar's btZezeDIR button stands for.
    w->btZezeDIRClick();
}

TEST_F(PadPanel, ProgramButtonsAndTheMenuEditThePadAndMarkTheShow)
{
    // Adding a program makes it active, so the count is two and the active index is 1.
    QTest::mouseClick(panel->btAddPad, Qt::LeftButton);
    EXPECT_EQ(w->Pad->ProgramCount(), 2);
    EXPECT_EQ(w->Pad->ActivePointsProgram, 1);
    EXPECT_TRUE(w->Show->Modified);
    w->Show->Modified = false;
    // Next from the last program wraps to 0, and prior from 0 wraps back to 1. Only additions,
    // clears and deletions mark the show.
    QTest::mouseClick(panel->btnNextPad, Qt::LeftButton);
    EXPECT_EQ(w->Pad->ActivePointsProgram, 0);
    QTest::mouseClick(panel->btnPriorPad, Qt::LeftButton);
    EXPECT_EQ(w->Pad->ActivePointsProgram, 1);
    w->ChangePoints(0);
    EXPECT_EQ(w->Pad->ActivePointsProgram, 0);
    EXPECT_FALSE(w->Show->Modified) << "choosing a program is live only";
    points({{1, 1}});
    panel->mnuClearPad->trigger();
    EXPECT_EQ(w->Pad->ActiveProgram()->Count(), 0);
    EXPECT_TRUE(w->Show->Modified);
    panel->mnuDeletePad->trigger();
    EXPECT_EQ(w->Pad->ProgramCount(), 1);

    // Opening the grid menu refreshes its checks from the pad: grid off and the minimum size
    // checked for the start-up size of 8.
    panel->mnuGrid->popup(QPoint(0, 0));
    EXPECT_FALSE(panel->mnuGridEnabled->isChecked());
    EXPECT_TRUE(panel->mnuGridMin->isChecked());
    panel->mnuGrid->hide();
    // Enabling the grid and choosing the maximum gives a grid size of 2. Both settings are
    // expected in config.xml once the window closes.
    panel->mnuGridEnabled->trigger();
    panel->mnuGridMax->trigger();
    EXPECT_TRUE(w->Pad->DrawGrid());
    EXPECT_EQ(w->Pad->GridSize(), 2);
    w->Show->Modified = false;
    ASSERT_TRUE(w->close());
    const QByteArray config = readFile(baseDir() + QStringLiteral("config.xml"));
    EXPECT_TRUE(config.contains(R"(gridsize="2")"));
    EXPECT_TRUE(config.contains(R"(drawgrid="True")"));
}

TEST_F(PadPanel, PointsFilesFromTheMenu)
{
    points({{100, 200}, {300, 400}});
    // The reporter answers the save dialog. The dialog opens in the points folder, and the .points
    // extension is added to the given name.
    reporter->QueueFileName(baseDir() + QStringLiteral("points/saved"));
    panel->mnuSavePoints->trigger();
    const QList<TRecordedQuestion> asked = reporter->Questions(TRecordedQuestion::SaveFile);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].File.InitialDir, baseDir() + QStringLiteral("points"));
    const QByteArray saved = readFile(baseDir() + QStringLiteral("points/saved.points"));
    EXPECT_TRUE(saved.contains(R"(<pointsdef autoload="False">)")) << saved.constData();
    // Each point is written with its real coordinates as rp and rt, and p and t as 0.
    EXPECT_TRUE(saved.contains(R"(<point rp="300" rt="400" p="0" t="0" />)"));

    w->Show->Modified = false;
    reporter->QueueFileName(baseDir() + QStringLiteral("points/saved.points"));
    // Loading adds a new program holding the file's points and makes it active, so there are two
    // programs and two points, and the show is marked.
    panel->mnuLoadPoints->trigger();
    EXPECT_EQ(w->Pad->ProgramCount(), 2);
    EXPECT_EQ(w->Pad->ActiveProgram()->Count(), 2);
    EXPECT_TRUE(w->Show->Modified);

    // A broken file is reported and changes nothing.
    writeFile(baseDir() + QStringLiteral("points/bad.points"), R"(<pointsdef><points><point rp="70000"/></points></pointsdef>)");
    reporter->QueueFileName(baseDir() + QStringLiteral("points/bad.points"));
    panel->mnuLoadPoints->trigger();
    EXPECT_EQ(w->Pad->ProgramCount(), 2);
    EXPECT_EQ(reporter->Errors(), QStringList{LErrInvalidFile + QStringLiteral(": ") + baseDir() + QStringLiteral("points/bad.points")});
    // No file name is queued here, so the dialog reads as cancelled.
    panel->mnuLoadPoints->trigger(); // cancelled: nothing
    EXPECT_EQ(w->Pad->ProgramCount(), 2);

    // A saved points file is never autoloaded; the next new show takes only marked ones.
    writeFile(baseDir() + QStringLiteral("points/auto.points"), R"(<pointsdef autoload="True"><points><point rp="9"/></points></pointsdef>)");
    w->Show->Modified = false;
    ASSERT_TRUE(w->PNewShow(false));
    EXPECT_EQ(w->Pad->ProgramCount(), 2);
    EXPECT_EQ(w->Pad->ActivePointsProgram, 1) << "the autoload follows the new show's first state";
    ASSERT_EQ(w->Pad->ActiveProgram()->Count(), 1);
    EXPECT_EQ(w->Pad->ActiveProgram()->Points[0]->RealX, 9);
}

TEST_F(PadPanel, GeneratesTheFourPointProgramIntoTheShowFile)
{
    head(QStringLiteral("A"), 1);
    selected = {QStringLiteral("A")};
    w->SetTrajectory(false);
    // The four corners of the pad. With trajectory off, the program gets one scene per point, four
    // scenes in all, each timed 50.
    points({{0, 0}, {65535, 0}, {65535, 65535}, {0, 65535}});
    reporter->QueueInput(QStringLiteral("Sweep"));
    w->Show->Modified = false;
    // Play is started first to show that generating stops the pad and clears both play buttons.
    QTest::mouseClick(panel->btPlayPad, Qt::LeftButton);
    panel->mnuGenerateProgram->trigger();
    EXPECT_EQ(savedScenes(QStringLiteral("Sweep")), (QStringList{"FFFF", "FFFFFFFF", "0000FFFF", ""}));
    EXPECT_FALSE(w->Pad->TimerEnabled());
    EXPECT_FALSE(panel->btPlayPad->isChecked()) << "the play buttons show the stopped pad";
    EXPECT_TRUE(reporter->Errors().isEmpty());
    // The generator writes scenes only; no output channel moves.
    EXPECT_EQ(out(1), 0) << "generating moves no fixture";
    EXPECT_TRUE(w->Show->Programs.ProgramSequence.contains(QStringLiteral("Sweep")));

    // A cancelled name makes nothing; fewer than two points do not even ask.
    const int programs = w->Show->Programs.Count();
    // With no queued name the question is cancelled and nothing is made. With one point the
    // generator never asks, so the queued answer "Never" stays unused.
    panel->mnuGenerateProgram->trigger();
    points({{5, 5}});
    reporter->QueueInput(QStringLiteral("Never"));
    panel->mnuGenerateProgram->trigger();
    EXPECT_EQ(w->Show->Programs.Count(), programs);
    EXPECT_EQ(reporter->UnusedAnswers(), 1);
}

TEST_F(PadPanel, TheGeneratorStopsAt256ScenesWithItsMessage)
{
    head(QStringLiteral("A"), 1);
    selected = {QStringLiteral("A")};
    // A long trajectory at the finest precision (start-up's empty state set neither).
    w->SetTrajectory(true);
    panel->fadePadprecision->setValue(100);
    points({{0, 0}, {65535, 65535}});
    reporter->QueueInput(QStringLiteral("Long"));
    panel->mnuGenerateProgram->trigger();
    EXPECT_EQ(savedScenes(QStringLiteral("Long")).size(), 256);
    EXPECT_EQ(reporter->Errors(), QStringList{LErrScene256});
    EXPECT_TRUE(logText().contains(QStringLiteral(" ERROR: Only the first 256 scenes have been generated, "
                                                  "choose lower Precision for complete movement")));
}

TEST_F(PadPanel, PadLabelTogglesPanAndTiltBetweenSceneAndManual)
{
    head(QStringLiteral("A"), 1);
    head(QStringLiteral("B"), 11);
    selected = {QStringLiteral("A"), QStringLiteral("B")};
    TProcessOutput& po = w->Engine->WProcessOutput;
    // For A at 1 and B at 11, channel 1 is A's pan and 14 is B's fine tilt. One click switches
    // every pan and tilt channel of the selected heads to manual, and a second click returns them
    // to scene.
    QTest::mouseClick(panel->lbPad, Qt::LeftButton);
    EXPECT_EQ(po.ChannelSwitch[1], 1);
    EXPECT_EQ(po.ChannelSwitch[14], 1);
    QTest::mouseClick(panel->lbPad, Qt::LeftButton);
    EXPECT_EQ(po.ChannelSwitch[1], 0);
}

TEST_F(PadPanel, AStateRestoresThePadWithAStaleProgramIndex)
{
    w->Pad->Add();
    TState saved;
    panel->fadePadBuffer->setValue(7);
    panel->fadePadprecision->setValue(60);
    panel->fadePadInterval->setValue(25);
    w->SetTrajectory(true);
    // The buffer fader is saved as PadDelay, next to the program index, precision, interval and
    // trajectory.
    panel->SavePadState(saved);
    EXPECT_EQ(saved.PadProgram, 1);
    EXPECT_EQ(saved.PadDelay, 7);
    EXPECT_EQ(saved.PadPrecision, 60);
    EXPECT_EQ(saved.PadPlayInterval, 25);
    EXPECT_TRUE(saved.PadTrajectory);

    TState stale;
    stale.PadProgram = 9;
    stale.PadPrecision = 1000; // a state stored without a precision
    stale.PadPlayInterval = 0;
    stale.PadDelay = 3;
    stale.PadTrajectory = false;
    stale.PadPlayEnabled = true;
    // Out-of-range values are brought into the faders' ranges. Index 9 with two programs leaves
    // program 1 active, precision 1000 loads as 100 and interval 0 as 1, the fader minimum.
    panel->LoadPadState(stale);
    EXPECT_EQ(w->Pad->ActivePointsProgram, 1);
    EXPECT_FALSE(w->Pad->Trajectory());
    EXPECT_EQ(panel->fadePadprecision->value(), 100);
    EXPECT_EQ(w->Pad->Precision(), 100);
    EXPECT_EQ(panel->fadePadInterval->value(), 1);
    EXPECT_EQ(w->Pad->TimerInterval(), 1);
    EXPECT_EQ(panel->lbFadePadBuffer->text(), QStringLiteral("3%"));
    // LoadPadState never starts the timer, even when PadPlayEnabled is set; only LoadPadPlay does,
    // and it also checks the play button.
    EXPECT_FALSE(w->Pad->TimerEnabled());
    panel->LoadPadPlay(stale);
    EXPECT_TRUE(w->Pad->TimerEnabled());
    EXPECT_TRUE(panel->btPlayPad->isChecked());
    w->Pad->SetTimerEnabled(false);
    stale.PadProgram = -4;
    panel->LoadPadState(stale);
    EXPECT_EQ(w->Pad->ActivePointsProgram, 0) << "a negative index";
    // Two deletions from two programs leave none. Loading must still give an active index of 0
    // rather than fail.
    w->Pad->Delete();
    w->Pad->Delete();
    panel->LoadPadState(stale);
    EXPECT_EQ(w->Pad->ActivePointsProgram, 0) << "no program at all";
}

TEST_F(PadPanel, APointEditOnThePadControlMarksTheShow)
{
    w->Show->Modified = false;
    // A right press on the panel's pad control adds a point. The panel passes that edit on to the
    // show as a modification.
    mouse(panel->PadView, QEvent::MouseButtonPress, QPoint(5, 5), Qt::RightButton);
    EXPECT_EQ(w->Pad->ActiveProgram()->Count(), 1);
    EXPECT_TRUE(w->Show->Modified);
}

// A program too large to draw in one repaint is drawn over several, the cursor
// always on top of the path and under the points; a point moved in place shows at
// its new place.
TEST_F(PadPanel, ThePadControlDrawsALargeProgramOverSeveralRepaints)
{
    // A pad and view on their own, outside the main window.
    TTamorinPad pad;
    TTamorinPadView view(nullptr, pad);
    view.resize(255, 255);
    TTamorinPoints& program = *pad.ActiveProgram();
    const int count = 40000;
    // Points walk the upper left quarter; the last one stands alone at (200, 200).
    for (int i = 0; i < count - 1; ++i)
        program.AddPoint(0, 0, static_cast<std::uint16_t>(i * 37 % 100 * 255),
                         static_cast<std::uint16_t>(i * 53 % 100 * 255));
    // There are 257 pad units per coarse pixel step, since 255 × 257 = 65535. This point therefore
    // maps to pixel (200, 200), well outside the area the other points cover.
    program.AddPoint(0, 0, 200 * 257, 200 * 257);
    const QPoint last(PadUnitToPixel(200 * 257, 255), PadUnitToPixel(200 * 257, 255));
    // Painting spans several repaints, so the view is grabbed repeatedly, with events processed
    // between grabs, until the last point shows red. The loop is capped at 100000 tries.
    const auto whole = [&view, &last] {
        QImage image;
        for (int i = 0; i < 100000; ++i) {
            image = view.grab().toImage();
            if (image.pixelColor(last) == QColor(Qt::red))
                break;
            QApplication::processEvents();
        }
        return image;
    };
    QImage image = whole();
    EXPECT_EQ(image.pixelColor(last), QColor(Qt::red)) << "the last point is drawn";
    // (150, 150) lies on the closing segment from the last point at (200, 200) back to the first
    // at (0, 0).
    EXPECT_EQ(image.pixelColor(150, 150), QColor(Qt::black)) << "the path back to the first point";
    // The cursor is centred at 127 and is drawn above the path.
    EXPECT_EQ(image.pixelColor(127 + 4, 127), QColor(Qt::black)) << "the cursor";

    // The last point dragged in place to (230, 40): its old place is free again.
    program.Points.back()->RealX = 230 * 257;
    program.Points.back()->RealY = 40 * 257;
    const QPoint moved(PadUnitToPixel(230 * 257, 255), PadUnitToPixel(40 * 257, 255));
    for (int i = 0; i < 100000 && view.grab().toImage().pixelColor(moved) != QColor(Qt::red); ++i)
        QApplication::processEvents();
    image = view.grab().toImage();
    EXPECT_EQ(image.pixelColor(moved), QColor(Qt::red));
    EXPECT_NE(image.pixelColor(last), QColor(Qt::red));
}

TEST_F(PadPanel, ThePadControlPaintsAndTakesTheMouse)
{
    TTamorinPad pad;
    // Gives the pad a position callback that does nothing; the test reads PP and PT directly.
    pad.OnChangePosition = [](std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t) {};
    TTamorinPadView view(nullptr, pad);
    view.resize(255, 255);
    pad.ActiveProgram()->AddPoint(0, 0, 0, 0);
    pad.SetGridSize(8);
    // A right press adds a point at the pixel's pad units, which convert back to exactly pixel
    // 100.
    mouse(&view, QEvent::MouseButtonPress, QPoint(100, 50), Qt::RightButton);
    mouse(&view, QEvent::MouseMove, QPoint(100, 50), Qt::NoButton);
    ASSERT_EQ(pad.ActiveProgram()->Count(), 2);
    const TTamorinPoint& added = *pad.ActiveProgram()->Points[1];
    EXPECT_EQ(added.RealX, PadPixelToUnit(100, 255));
    EXPECT_EQ(PadUnitToPixel(added.RealX, 255), 100);

    QImage image = view.grab().toImage();
    EXPECT_EQ(image.pixelColor(100, 50), QColor(Qt::red)) << "the point over the cursor";
    EXPECT_EQ(image.pixelColor(104, 50), QColor(Qt::black)) << "the cursor around it";
    EXPECT_EQ(image.pixelColor(200, 0), QColor(0xC0, 0xC0, 0xC0)) << "the grid's edge line";
    EXPECT_EQ(image.pixelColor(3, 127), QColor(0xC0, 0xC0, 0xC0)) << "the centre line";
    EXPECT_EQ(image.pixelColor(200, 64), QColor(0xC0, 0xC0, 0xC0)) << "every 64 coarse steps";
    EXPECT_EQ(image.pixelColor(200, 30), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::red)) << "the first point";
    EXPECT_EQ(image.pixelColor(50, 25), QColor(Qt::black)) << "the path between the points";
    // The grid is toggled off and on around the size change, so the repaint uses size 0. The line
    // at 64 then disappears.
    pad.SetDrawGrid(false);
    pad.SetGridSize(0); // a grid size of 0 from the settings draws no extra lines
    pad.SetDrawGrid(true);
    image = view.grab().toImage();
    EXPECT_EQ(image.pixelColor(200, 64), QColor(Qt::white));

    // Ctrl+left drag moves the program, left aims.
    mouse(&view, QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton, Qt::ControlModifier);
    mouse(&view, QEvent::MouseMove, QPoint(20, 10), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(pad.ActiveProgram()->Points[0]->RealX, 10 * 255);
    // A press outside the control is clamped to the pad's edges: pan to 65535 and tilt to 0.
    mouse(&view, QEvent::MouseButtonPress, QPoint(300, -4), Qt::LeftButton);
    EXPECT_EQ(pad.PP, 65535);
    EXPECT_EQ(pad.PT, 0);
}

} // namespace
