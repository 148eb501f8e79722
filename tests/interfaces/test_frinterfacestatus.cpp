// The interface status window, driven offscreen: one row per port with its lamp,
// the 500 ms refresh (called directly) and the reconnection of failed ports.
#include "support/testreporter.h"
#include "support/testsupport.h"
#include "test_interfaceinfostub.h"

#include "common/language.h"
#include "interfaces/classinterfaceinfo.h"
#include "interfaces/frinterfacestatus.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// The two lamp colours, compared exactly against a grabbed pixel, so any other shade on the lamp
// fails the check.
const QColor LIME(0, 255, 0);
const QColor RED(255, 0, 0);

// The colour at the middle of the lamp, as the window shows it.
QColor shown(TInterfaceInfoCtrl* ctrl)
{
    // The lamp is grabbed as an image and its centre pixel is read, so the test sees what is
    // painted rather than the stored colour. For the 15x15 lamp this is pixel (7, 7).
    const QImage image = ctrl->ShapeStatus->grab().toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

// The fixture uses English texts so captions can be compared with English strings. The test
// reporter answers the window's modal show through a queued callback, so the show does not block.
class InterfaceStatusWindowTest : public KorvaneTest {
protected:
    void SetUp() override
    {
        KorvaneTest::SetUp();
        PSetEnglish();
        // The reporter is kept so that open can queue the answer and tests can count the recorded
        // dialogs.
        reporter = &InstallTestReporter();
    }
    // Opens the window on the list and runs Check while it is shown.
    void open(TfrmInterfaceStatus& w, std::function<void(TfrmInterfaceStatus&)> check)
    {
        // The queued answer runs check on the shown dialog, cast back to the window, and then
        // returns mrCancel so that ShowInterfacesStatus returns. check is captured by value, so
        // the answer does not depend on the caller's argument.
        reporter->QueueDialog([check](QDialog& d) {
            check(static_cast<TfrmInterfaceStatus&>(d));
            return int(mrCancel);
        });
        // check runs inside this call, while the window is shown on list.
        w.ShowInterfacesStatus(list);
    }

    TTestReporter* reporter = nullptr;
    // Its Journal collects the connect calls the stub drivers receive; the reconnect test clears
    // it and then reads it.
    TStubFactory stubs;
    // Each test fills and connects this list before opening the window on it.
    TInterfacesInfo list;
};

} // namespace

TEST_F(InterfaceStatusWindowTest, NoPortsNoRows)
{
    TfrmInterfaceStatus w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Interface status"));
    // Captions as read, without the accelerators the window gave them.
    EXPECT_EQ(w.btClose->text().remove(QLatin1Char('&')), QStringLiteral("Exit"));
    EXPECT_EQ(w.btReconnect->text().remove(QLatin1Char('&')), QStringLiteral("Reconnect"));
    EXPECT_TRUE(w.btReconnect->isDefault());
    // The timer is already running before the window is ever shown.
    EXPECT_TRUE(w.tmrStatus->isActive()) << "the refresh runs from the window's creation";
    EXPECT_EQ(w.tmrStatus->interval(), 500);
    open(w, [](TfrmInterfaceStatus& w) {
        // With no rows the window keeps its base height of 80; each row adds 32, as the next test
        // checks.
        EXPECT_EQ(w.height(), 80);
        EXPECT_EQ(w.width(), 496);
        EXPECT_TRUE(w.InterfaceInfoCtrls.empty());
        // The refresh is called directly instead of waiting 500 ms. With no rows nothing has
        // failed, so Reconnect stays disabled.
        w.tmrStatusTimer();
        EXPECT_FALSE(w.btReconnect->isEnabled());
    });
    // Only one dialog is recorded, the status window itself.
    EXPECT_EQ(reporter->Questions(TRecordedQuestion::Dialog).size(), 1);
}

TEST_F(InterfaceStatusWindowTest, RowsShowTypeStatusAndLamp)
{
    list.AddIP("10.0.0.7");
    list.AddSerial(1);
    list.AddArtNetServer("0.0.0.0", 3);
    list.ConnectAllInterfaces();
    // The drivers exist only after ConnectAllInterfaces, so Status and Error are set afterwards.
    // The serial port has no driver, so it is not touched.
    list[0].ExternalInterface->Status = QStringLiteral("Connected");
    list[2].ExternalInterface->Error = true;
    list[2].ExternalInterface->Status = QStringLiteral("Socket error");

    TfrmInterfaceStatus w;
    open(w, [](TfrmInterfaceStatus& w) {
        // Three rows give 80 + 96 = 176.
        EXPECT_EQ(w.height(), 80 + 32 * 3);
        ASSERT_EQ(w.InterfaceInfoCtrls.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            TInterfaceInfoCtrl* ctrl = w.InterfaceInfoCtrls[i];
            // Rows start at y = 8 and step by 32: row 2 sits at y = 72. Each row is 25 high, which
            // leaves a 7 pixel gap between rows.
            EXPECT_EQ(ctrl->geometry(), QRect(8, 8 + 32 * i, 480, 25)) << i;
            EXPECT_TRUE(ctrl->isVisible());
            EXPECT_EQ(shown(ctrl), LIME) << "green until the first refresh";
            // Before the first refresh every lamp is lime and every text is empty, even for the
            // failed port.
            EXPECT_TRUE(ctrl->LabelIntType->text().isEmpty());
        }
        EXPECT_FALSE(w.btReconnect->isEnabled());
        for (QPushButton* b : {w.btClose, w.btReconnect}) {
            // The last row ends at 72 + 25, so both buttons must start at y 104 or lower and end
            // inside the window.
            EXPECT_GE(b->y(), 8 + 32 * 3) << "under the last row";
            EXPECT_LE(b->geometry().bottom(), w.height());
        }

        // The first refresh fills the labels. An Error flag, or a port without a driver, turns the
        // lamp red and enables Reconnect.
        w.tmrStatusTimer();
        const struct {
            const char* type;
            const char* status;
            QColor lamp;
        } expected[] = {
            {"Korvane IP interface-IP (10.0.0.7)", "Connected", LIME},
            {"Korvane SERIAL interface-SERIAL (COM1)", "ERROR", RED},
            {"Art-Net Server-ANServer (0.0.0.0 3)", "Socket error", RED},
        };
        for (int i = 0; i < 3; ++i) {
            TInterfaceInfoCtrl* ctrl = w.InterfaceInfoCtrls[i];
            EXPECT_EQ(ctrl->LabelIntType->text(), QString::fromLatin1(expected[i].type));
            EXPECT_EQ(ctrl->LabelIntStatus->text(), QString::fromLatin1(expected[i].status));
            EXPECT_EQ(shown(ctrl), expected[i].lamp) << i;
        }
        EXPECT_TRUE(w.btReconnect->isEnabled());
    });
}

TEST_F(InterfaceStatusWindowTest, ReconnectMendsWhatItCanAtTheNextRefresh)
{
    list.AddIP("10.0.0.7");
    list.AddSerial(1);
    list.AddIP("10.0.0.8");
    list.ConnectAllInterfaces();
    // The cast gives access to the stub's Error flag. The journal is cleared so that only the
    // calls made by Reconnect are counted.
    auto* broken = static_cast<TStubDriver*>(list[2].ExternalInterface.get());
    broken->Error = true;
    stubs.Journal.clear();

    TfrmInterfaceStatus w;
    open(w, [&](TfrmInterfaceStatus& w) {
        w.tmrStatusTimer();
        ASSERT_TRUE(w.btReconnect->isEnabled());
        // Only the failed port that has a driver is connected again. The serial port is red as
        // well, but it has nothing to connect.
        QTest::mouseClick(w.btReconnect, Qt::LeftButton);
        EXPECT_EQ(stubs.Journal, QStringList{"IP (10.0.0.8): connect 1 512 0 0.0.0.0"})
            << "only the failed ports are connected; the serial port has no driver";
        broken->Error = false; // the connection worked this time
        // Error is cleared only after the click. The lamp stays red until the next refresh reads
        // the driver again.
        EXPECT_EQ(shown(w.InterfaceInfoCtrls[2]), RED) << "the lamps change at the next refresh";

        w.tmrStatusTimer();
        EXPECT_EQ(shown(w.InterfaceInfoCtrls[0]), LIME);
        EXPECT_EQ(shown(w.InterfaceInfoCtrls[1]), RED) << "a port without a driver stays red";
        EXPECT_EQ(shown(w.InterfaceInfoCtrls[2]), LIME);
        // Reconnect stays enabled because the driverless serial row is still failing.
        EXPECT_TRUE(w.btReconnect->isEnabled());

        list.Delete(1); // a port gone while the window is open: its row is simply not filled
        w.tmrStatusTimer();
        // With the serial port deleted, both remaining ports are fine, so the refresh disables
        // Reconnect.
        EXPECT_FALSE(w.btReconnect->isEnabled());
        QTest::mouseClick(w.btClose, Qt::LeftButton);
        // Exit closes the window with mrCancel, the same result the queued answer returns.
        EXPECT_EQ(w.result(), mrCancel);
    });
}

TEST_F(InterfaceStatusWindowTest, LampRecoloursOnlyOnChange)
{
    TInterfaceInfoCtrl ctrl;
    // The row is built on its own to check its fixed layout: a 15x15 lamp at (5, 5) and the two
    // labels at x 30 and x 260.
    EXPECT_EQ(ctrl.size(), QSize(480, 25));
    EXPECT_EQ(ctrl.ShapeStatus->geometry(), QRect(5, 5, 15, 15));
    EXPECT_EQ(ctrl.LabelIntType->pos(), QPoint(30, 6));
    EXPECT_EQ(ctrl.LabelIntStatus->pos(), QPoint(260, 6));
    EXPECT_FALSE(ctrl.FError);
    EXPECT_EQ(ctrl.ShapeStatus->Color(), LIME);
    ctrl.SetError(true);
    EXPECT_TRUE(ctrl.FError);
    EXPECT_EQ(ctrl.ShapeStatus->Color(), RED);
    // The lamp is painted blue behind the row's back. The second SetError(true) leaves it blue,
    // which shows that SetError repaints only when FError changes.
    ctrl.ShapeStatus->SetColor(Qt::blue);
    ctrl.SetError(true); // unchanged: nothing repainted
    EXPECT_EQ(ctrl.ShapeStatus->Color(), QColor(Qt::blue));
    ctrl.SetError(false);
    EXPECT_EQ(ctrl.ShapeStatus->Color(), LIME);
}
