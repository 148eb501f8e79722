/*
 * Tests the window that waits for the operator to hold Blackout and F1 on a simulated stand-alone
 * interface. Each test connects a USB driver to the simulator, sets it to isProgramming and calls
 * EnterProgramMode through the test reporter, whose queued answer drives the window while it
 * shows. The 100 ms timer is never waited on: tests call tmrReadyTimer themselves and advance the
 * simulated clock between polls. run returns EnterProgramMode's answer and records whether the
 * timer was stopped afterwards.
 */
#include "ftditestsupport.h"

#include "common/language.h"
#include "interfaces/classinterfaceusbsa.h"
#include "interfaces/frsainterfaceenterprogrammode.h"
#include "support/testreporter.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

class EnterProgramModeTest : public FtdiTest {
protected:
    void SetUp() override
    {
        FtdiTest::SetUp();
        PSetEnglish();
        dev = sim->AddStandAloneInterface();
        sa = TInterfaceBase::CreateWithPort<TInterfaceUSBSA>(QStringLiteral("USB (0)"), sim);
        sa->SetSleeper(sim->Sleeper());
        sa->Connect();
        sa->State = isProgramming;
    }
    // Runs step while the window shows, as the reporter seam runs it modally.
    bool run(std::function<void(TfrmSAinterfaceEnterProgramMode&)> step)
    {
        TTestReporter& reporter = InstallTestReporter();
        TfrmSAinterfaceEnterProgramMode w;
        // step gets the window directly. If step leaves it open, Cancel is clicked so that
        // EnterProgramMode returns.
        reporter.QueueDialog([&](QDialog&) {
            step(w);
            if (w.isVisible())
                w.btCancel->click();
            return w.result();
        });
        const bool result = w.EnterProgramMode(sa.get());
        EXPECT_EQ(reporter.Questions(TRecordedQuestion::Dialog).size(), 1);
        timerStopped = !w.tmrReady->isActive();
        return result;
    }
    std::shared_ptr<TSimStandAloneInterface> dev;
    std::unique_ptr<TInterfaceUSBSA> sa;
    bool timerStopped = false;
};

} // namespace

TEST_F(EnterProgramModeTest, ShowsTheInstructionsAndClosesWithOkInProgramMode)
{
    dev->PressBlackoutAndF1();
    bool stillOpenAfterFirstPoll = false;
    const bool ok = run([&](TfrmSAinterfaceEnterProgramMode& w) {
        EXPECT_EQ(w.windowTitle(), "Start copy");
        EXPECT_EQ(w.lbInstructionSA1->text(), "Keep the buttons \"Blackout\" and \"F1\"");
        EXPECT_EQ(w.lbInstructionSA2->text(), "from the interface PRESSED to confirm");
        EXPECT_EQ(w.lbInstructionSA3->text(), "interface programming");
        EXPECT_EQ(w.btCancel->text(), "&Cancel");
        EXPECT_EQ(w.size(), QSize(432, 517));
        EXPECT_TRUE(w.tmrReady->isActive());
        EXPECT_EQ(w.tmrReady->interval(), 100);
        dev->SetProgramModeDelay(-1); // the first answer never comes
        // The buttons were pressed, but with no answer this poll keeps the window open.
        w.tmrReadyTimer();
        stillOpenAfterFirstPoll = w.isVisible();
        dev->PressBlackoutAndF1();
        dev->SetProgramModeDelay(5);
        sim->Advance(100);
        dev->Send(Bytes({0xC7}));
        // This time the answer arrives, so the poll closes the window with a true result.
        w.tmrReadyTimer();
    });
    EXPECT_TRUE(stillOpenAfterFirstPoll);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(timerStopped);
}

TEST_F(EnterProgramModeTest, CancelAnswersFalse)
{
    const bool ok = run([&](TfrmSAinterfaceEnterProgramMode& w) {
        w.tmrReadyTimer(); // nothing offered: still waiting
        EXPECT_TRUE(w.isVisible());
        w.btCancel->click();
    });
    EXPECT_FALSE(ok);
    EXPECT_TRUE(timerStopped);
    // Cancelling before any offer writes nothing to the device.
    EXPECT_TRUE(dev->Written().empty());
}

TEST_F(EnterProgramModeTest, ClosingTheWindowIsCancel)
{
    EXPECT_FALSE(run([&](TfrmSAinterfaceEnterProgramMode& w) { w.close(); }));
    EXPECT_TRUE(timerStopped);
}
