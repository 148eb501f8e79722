// A termination request while a window waits: the window closes, then the orderly
// close runs, with its END line and the settings written.

#include "common/dialogreportergui.h"
#include "common/dmxpublic.h"
#include "mainwindow/frmain.h"
#include "mainwindow/terminationgui.h"
#include "support/mainwindowtest.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QTest>
#include <QTimer>

#include <csignal>

namespace {

class TerminationTest : public KorvaneTest {
protected:
    void SetUp() override
    {
        KorvaneTest::SetUp();
        InstallTerminationHandler();
        ResetTermination();
        // A window that is still open after this long was never closed by the request.
        watchdog = new QTimer(qApp);
        watchdog->setSingleShot(true);
        watchdog->setInterval(10000);
        QObject::connect(watchdog, &QTimer::timeout, qApp, [this] {
            stuck = true;
            while (QWidget* w = QApplication::activeModalWidget())
                w->close();
        });
        watchdog->start();
    }
    void TearDown() override
    {
        delete watchdog;
        ResetTermination();
        KorvaneTest::TearDown();
    }
    // The signal, as the system delivers it, once the next window waits.
    static void terminateSoon() { QTimer::singleShot(20, qApp, [] { ::raise(SIGTERM); }); }

    QTimer* watchdog = nullptr;
    bool stuck = false;
};

class TClosingWindow : public QWidget {
public:
    int Closes = 0;
    bool DialogOpenAtClose = false;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        ++Closes;
        DialogOpenAtClose = QApplication::activeModalWidget() != nullptr;
        event->accept();
    }
};

TEST_F(TerminationTest, ClosesTheWaitingWindowThenTheTarget)
{
    TClosingWindow target;
    target.show();
    SetTerminationTarget(&target);
    QDialog question;
    terminateSoon();
    EXPECT_EQ(question.exec(), QDialog::Rejected);
    EXPECT_TRUE(TerminationRequested());
    EXPECT_TRUE(QTest::qWaitFor([&] { return target.Closes > 0; }, 5000));
    EXPECT_EQ(target.Closes, 1);
    EXPECT_FALSE(target.DialogOpenAtClose);
    EXPECT_FALSE(stuck);
}

// The first start asks the language and shows the hint window; a request that comes
// while they wait ends the program as its close box would, without questions.
TEST_F(TerminationTest, DuringTheStartUpWindowsTheProgramStillClosesInOrder)
{
    InstallDialogReporter();
    TfrmMain::SetCloseSettleMs(0);
    WPVersion = QStringLiteral("999");
    terminateSoon();
    {
        TfrmMain window(QStringList{});
        EXPECT_TRUE(TerminationRequested());
        SetTerminationTarget(&window);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 5000));
    }
    EXPECT_FALSE(stuck);
    const QString log = QString::fromUtf8(readFile(baseDir() + QStringLiteral("korvane.log")));
    EXPECT_TRUE(log.contains(QStringLiteral("INFO: END"))) << log.toStdString();
    EXPECT_TRUE(QFile::exists(baseDir() + QStringLiteral("config.xml")));
}

} // namespace
