// The DMX input recorder on screen: its name check, Rec, Pause, Stop, the stop
// timer and closing, with the recording itself done by the interface pump.
#include "support/testreporter.h"
#include "support/testsupport.h"

#include "common/language.h"
#include "interfaces/frinputdmxrecord.h"
#include "test_inputdmxhost.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

namespace {

// The count and start are set to 16 and 4000 before the form is built, and the form opens with
// those values. The host already holds a program named "used".
class InputDMXRecorder : public KorvaneTest {
protected:
    void SetUp() override
    {
        KorvaneTest::SetUp();
        PConfigLanguage();
        reporter = &InstallTestReporter();
        WPRecordDMXCount = 16;
        WPRecordDMXStartChannel = 4000;
        host.Programs.Add(QStringLiteral("used"));
        rig = std::make_unique<TInputRig>(host);
        form = std::make_unique<TfrmInputDMXRecord>(host);
        form->show();
    }
    // The form is released before the rig, and both before the base TearDown runs.
    void TearDown() override
    {
        form.reset();
        rig.reset();
        KorvaneTest::TearDown();
    }
    // The name is typed key by key, so the name check runs as it does for a user.
    void typeName(const QString& name)
    {
        form->edProgramName->clear();
        QTest::keyClicks(form->edProgramName, name);
    }
    void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Which of name, Exit, Rec, Pause, Stop, count and start are enabled, in that order.
    QString enabled() const
    {
        QString s;
        for (const QWidget* w : std::initializer_list<const QWidget*>{form->edProgramName, form->btExit, form->btRec,
                                                                       form->btPause, form->btStop, form->edChannelCount,
                                                                       form->edStartChannel})
            s += w->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }
    void startRecording(const QString& name)
    {
        typeName(name);
        click(form->btRec);
        // A failing ASSERT here only leaves the helper. The calling test goes on.
        ASSERT_EQ(form->Recorder().State(), TInputDMXRecorder::Recording);
    }

    TTestReporter* reporter = nullptr;
    TInputHost host;
    std::unique_ptr<TInputRig> rig;
    std::unique_ptr<TfrmInputDMXRecord> form;
};

} // namespace

TEST_F(InputDMXRecorder, OpensIdleWithTheRecordingSettings)
{
    EXPECT_EQ(form->windowTitle(), "Record DMX input");
    EXPECT_EQ(form->btRec->text(), "Record");
    EXPECT_EQ(form->btPause->text(), "Pause");
    EXPECT_EQ(form->btStop->text(), "Stop");
    EXPECT_EQ(form->lbStartChannel->text(), "Channel start at destination");
    EXPECT_EQ(form->edChannelCount->value(), 16);
    EXPECT_EQ(form->edStartChannel->value(), 4000) << "the start channel reaches the whole channel space";
    EXPECT_EQ(form->edStartChannel->maximum(), 4096);
    EXPECT_EQ(form->edChannelCount->maximum(), 512);
    EXPECT_EQ(enabled(), "1100011");
    EXPECT_FALSE(form->lbError->isVisible());
    EXPECT_FALSE(form->tmrStop->isActive());
    EXPECT_EQ(form->tmrStop->interval(), 200);
}

// "used" and "USED" both clash, so the match ignores case. An empty name shows no error but offers
// no Rec, and "us" is free even though it is a prefix of "used".
TEST_F(InputDMXRecorder, TheNameCheckOffersRecOnlyForAFreeName)
{
    const struct {
        const char* name;
        bool error, rec;
    } cases[] = {{"used", true, false}, {"", false, false}, {"new", false, true}, {"USED", true, false}, {"us", false, true}};
    for (const auto& c : cases) {
        typeName(QString::fromLatin1(c.name));
        EXPECT_EQ(form->lbError->isVisible(), c.error) << c.name;
        EXPECT_EQ(form->btRec->isEnabled(), c.rec) << c.name;
    }
    EXPECT_EQ(form->lbError->text(), "This name is in use");
}

TEST_F(InputDMXRecorder, RecPauseAndStopDriveThePumpsRecording)
{
    // Two channels are recorded, written from destination 10 onwards. Rec stores both values in
    // WPRecordDMXCount and WPRecordDMXStartChannel.
    form->edChannelCount->setValue(2);
    form->edStartChannel->setValue(10);
    startRecording(QStringLiteral("take"));
    ASSERT_NE(host.RecordDMXProgram, nullptr);
    EXPECT_EQ(host.RecordDMXProgram->ProgramName, "take");
    EXPECT_EQ(enabled(), "0001100");
    EXPECT_TRUE(form->tmrStop->isActive());
    EXPECT_EQ(WPRecordDMXCount, 2);
    EXPECT_EQ(WPRecordDMXStartChannel, 10);

    // The first run always records a scene. A run with unchanged input records none, so three runs
    // give two scenes.
    rig->Run();                       // the first scene, whatever the input
    rig->Run({{1, 50}, {2, 60}, {3, 70}});
    rig->Run();                       // no change: no scene
    ASSERT_EQ(host.RecordDMXProgram->SceneCount(), 2);
    const TTamorinScene& second = *host.RecordDMXProgram->Scenes[1];
    // Input channels 1 and 2 go to 10 and 11. Input channel 3 falls outside the count of 2, so
    // channel 12 stays 0.
    EXPECT_EQ(second.Channel[10], 50);
    EXPECT_EQ(second.Channel[11], 60);
    EXPECT_EQ(second.Channel[12], 0) << "only two channels are recorded";

    click(form->btPause);
    EXPECT_EQ(form->btPause->text(), "Continue");
    EXPECT_EQ(enabled(), "0001100");
    // While paused, changed input adds no scene.
    rig->Run({{1, 51}});
    EXPECT_EQ(host.RecordDMXProgram->SceneCount(), 2);
    click(form->btPause);
    EXPECT_EQ(form->btPause->text(), "Pause");
    rig->Run({{1, 52}});
    ASSERT_EQ(host.RecordDMXProgram->SceneCount(), 3);
    EXPECT_EQ(host.RecordDMXProgram->Scenes[2]->SceneTime(), 7) << "the paused run counts";

    // Stop returns to idle, clears the name and the timer, and the pump records nothing more.
    click(form->btStop);
    EXPECT_EQ(form->Recorder().State(), TInputDMXRecorder::Idle);
    EXPECT_EQ(form->edProgramName->text(), "");
    EXPECT_EQ(enabled(), "1100011");
    EXPECT_FALSE(form->lbError->isVisible());
    EXPECT_FALSE(form->tmrStop->isActive());
    EXPECT_FALSE(WPRecordingDMX);
    rig->Run({{1, 53}});
    EXPECT_EQ(host.RecordDMXProgram->SceneCount(), 3);
    // The recorded program is taken now.
    typeName(QStringLiteral("take"));
    EXPECT_TRUE(form->lbError->isVisible());
}

TEST_F(InputDMXRecorder, ANameTheWindowRefusesStartsNothing)
{
    // "a b" passes the window's check, so Rec is enabled. Rec still refuses it with an error
    // because "a_b" exists. The state stays Idle with Rec still enabled, WPRecordDMXCount stays
    // 16, and the pump records no program.
    host.Programs.Add(QStringLiteral("a_b"));
    typeName(QStringLiteral("a b"));
    EXPECT_TRUE(form->btRec->isEnabled());
    click(form->btRec);
    EXPECT_EQ(reporter->Errors(), QStringList{"Choose another program name"});
    EXPECT_EQ(form->Recorder().State(), TInputDMXRecorder::Idle);
    EXPECT_EQ(enabled(), "1110011");
    EXPECT_FALSE(form->tmrStop->isActive());
    EXPECT_EQ(WPRecordDMXCount, 16);
    rig->Run({{1, 1}});
    EXPECT_EQ(host.RecordDMXProgram, nullptr);
}

TEST_F(InputDMXRecorder, TheStopTimerEndsARecordingPastAThousandScenes)
{
    form->edChannelCount->setValue(1);
    startRecording(QStringLiteral("long"));
    rig->Run();
    // After one scene the timer tick leaves the recording running.
    form->tmrStopTimer();
    EXPECT_EQ(form->Recorder().State(), TInputDMXRecorder::Recording);
    // Each of the 1000 runs alternates the input between 1 and 2, so every run adds a scene, for
    // 1001 in all. The next tick then ends the recording, and later runs add nothing.
    for (int i = 1; i <= 1000; ++i)
        rig->Run({{1, i % 2 ? 1 : 2}});
    form->tmrStopTimer();
    EXPECT_EQ(form->Recorder().State(), TInputDMXRecorder::Idle);
    EXPECT_EQ(enabled(), "1100011");
    EXPECT_FALSE(WPRecordingDMXStop);
    EXPECT_EQ(host.RecordDMXProgram->SceneCount(), 1001);
    rig->Run({{1, 3}});
    EXPECT_EQ(host.RecordDMXProgram->SceneCount(), 1001);
}

TEST_F(InputDMXRecorder, ClosingStopsARunningRecording)
{
    startRecording(QStringLiteral("a"));
    // Escape does not close the window while Exit is disabled. close() does, and it stops the
    // recording and the first-scene flag, so a later run records no scene at all.
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible()) << "Escape is Exit's, which is disabled";
    EXPECT_TRUE(WPRecordingDMX);
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(WPRecordingDMX);
    EXPECT_FALSE(WPRecordingDMXFirstScene);
    rig->Run();
    EXPECT_EQ(host.RecordDMXProgram->SceneCount(), 0);
}

TEST_F(InputDMXRecorder, ClosingWhilePausedRecordsNothingMore)
{
    startRecording(QStringLiteral("a"));
    rig->Run();
    click(form->btPause);
    form->close();
    EXPECT_FALSE(form->isVisible());
    // Closing while paused leaves the recorder Paused, and later input adds nothing to the one
    // scene.
    EXPECT_EQ(form->Recorder().State(), TInputDMXRecorder::Paused);
    rig->Run({{1, 9}});
    EXPECT_EQ(host.RecordDMXProgram->SceneCount(), 1);
}

TEST_F(InputDMXRecorder, RunsModallyThroughTheDialogSeam)
{
    TfrmInputDMXRecord modal(host);
    reporter->QueueDialog([](QDialog& d) {
        auto* r = dynamic_cast<TfrmInputDMXRecord*>(&d);
        QTest::keyClicks(r->edProgramName, QStringLiteral("x"));
        QTest::mouseClick(r->btRec, Qt::LeftButton);
        QTest::mouseClick(r->btStop, Qt::LeftButton);
        QTest::mouseClick(r->btExit, Qt::LeftButton);
        return d.result();
    });
    // RecordScenes runs the form modally through the reporter's dialog seam. The queued handler
    // types "x" and clicks Rec, Stop and Exit, so the result is Accepted and the host holds a
    // program named "x".
    modal.RecordScenes();
    EXPECT_EQ(modal.result(), QDialog::Accepted);
    EXPECT_NE(host.Programs.GetProgram(QStringLiteral("x")), nullptr);
    EXPECT_FALSE(WPRecordingDMX);
}
