// No window stops the output: while the error box of a failed Open or Save waits for
// its OK, the pump's timer still runs the drivers and the engine still ticks.

#include "../interfaces/test_interfaceinfostub.h"
#include "common/dmxpublic.h"
#include "mainwindow/frmain.h"
#include "support/mainwindowtest.h"
#include "support/testreporter.h"
#include "support/testsupport.h"

#include <QDir>

#include <memory>

namespace {

// An error box that stays open for a few ticks of both timers before it is answered.
class TSlowErrorBox : public TTestReporter {
public:
    // While a Window is set, each error runs three ticks of both timers before the base reporter
    // records it, so the ticks fall while the box is showing. Errors raised before the window is
    // wired up only get recorded.
    void ShowError(const QString& msg) override
    {
        if (Window) {
            // The flag is OR'd, so one busy Show during any error keeps it true.
            BusyWhileShown = BusyWhileShown || Parts(*Window).Show->Busy();
            // The count of ": process" journal lines is taken before and after the ticks; only the
            // difference counts toward this box.
            const int before = static_cast<int>(Stubs->Journal.filter(QStringLiteral(": process")).size());
            for (int tick = 0; tick < 3; ++tick) {
                Window->tmrProcessInterfacesTimer();
                Window->tmrTimeBaseTimer();
            }
            ProcessedWhileShown += static_cast<int>(Stubs->Journal.filter(QStringLiteral(": process")).size()) - before;
        }
        TTestReporter::ShowError(msg);
    }
    TfrmMain* Window = nullptr;
    TStubFactory* Stubs = nullptr;
    bool BusyWhileShown = false;
    int ProcessedWhileShown = 0;
};

class MainWindowWaitsTest : public KorvaneTest {
protected:
    void SetUp() override
    {
        KorvaneTest::SetUp();
        // The reporter takes ownership; the fixture keeps a raw pointer to read the box's results.
        auto owned = std::make_unique<TSlowErrorBox>();
        box = owned.get();
        SetReporter(std::move(owned));
        TfrmMain::SetCloseSettleMs(0);
        WPVersion = QStringLiteral("999");
        writeFile(baseDir() + QStringLiteral("config.xml"),
                  R"x(<config language="en" showhint="False"><interfaces><interface port="IP (127.0.0.1)" interfacetype="5" isinput="False" startchannel="1" channelcount="512"/></interfaces></config>)x");
        window = std::make_unique<TfrmMain>(QStringList{});
        // Both timers are stopped, so only the ticks inside ShowError run the drivers and the
        // engine.
        Parts(*window).tmrProcessInterfaces->stop();
        Parts(*window).tmrTimeBase->stop();
        box->Window = window.get();
        box->Stubs = &stubs;
    }
    void TearDown() override
    {
        window.reset();
        KorvaneTest::TearDown();
    }

    TStubFactory stubs;
    TSlowErrorBox* box = nullptr;
    std::unique_ptr<TfrmMain> window;
};

TEST_F(MainWindowWaitsTest, TheOutputGoesOnWhileAnOpenOrSaveErrorWaits)
{
    ASSERT_EQ(stubs.Created.size(), 1u);
    const QString broken = baseDir() + QStringLiteral("broken.korvshow");
    // Truncated XML, so Open reports an error.
    writeFile(broken, "<tamorin><devices>");
    window->Open(broken);

    const QString name = baseDir() + QStringLiteral("cannot.korvshow");
    // A directory where the save's temporary file would go makes Save fail.
    ASSERT_TRUE(QDir().mkpath(TShow::TempFileName(name)));
    Parts(*window).Show->FileName = name;
    EXPECT_FALSE(window->mnuSaveClick());

    EXPECT_EQ(box->Errors().size(), 2);
    EXPECT_FALSE(box->BusyWhileShown);
    // Two errors with three ticks each give 2 * 3 = 6 process lines.
    EXPECT_EQ(box->ProcessedWhileShown, 2 * 3);
}

} // namespace
