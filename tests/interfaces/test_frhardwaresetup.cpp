// The hardware setup, driven offscreen with its real widgets: the port list and its
// buttons, automatic detection over the FTDI simulator and the in-memory network,
// the ping, the add paths through the add-interface dialog, and the pump held while
// the dialog is open.
#include "ftditestsupport.h"
#include "support/testreporter.h"
#include "test_interfaceinfostub.h"

#include "common/language.h"
#include "interfaces/classinterfaceinfo.h"
#include "interfaces/fraddinterfacedialog.h"
#include "interfaces/frhardwaresetup.h"
#include "interfaces/hardwaredetect.h"
#include "interfaces/interfacepump.h"
#include "support/udpmemory.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>

namespace {

// Collects column `c`'s text from every top-level row in order.
QStringList column(const QTreeWidget* list, int c)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(c);
    return out;
}

// A caption as read, without the accelerator the window gave it.
QString plain(QString caption) { return caption.remove(QLatin1Char('&')); }

// Collects every column's text of row `r`.
QStringList row(const QTreeWidget* list, int r)
{
    QStringList out;
    for (int c = 0; c < list->columnCount(); ++c)
        out << list->topLevelItem(r)->text(c);
    return out;
}

// Extends FtdiTest so the dialog's USB paths run on the simulator `sim`, while UDP runs on the
// in-memory `net`. `list` is built over both.
class HardwareSetupDialogTest : public FtdiTest {
protected:
    void SetUp() override
    {
        FtdiTest::SetUp();
        PSetEnglish();
        reporter = &InstallTestReporter();
    }
    // Clicks the row's center in the viewport, so selection goes through the widget's own mouse
    // handling. The assertion also ties row `r` to list entry `r`.
    void select(TfrmHardwareSetup& d, int r)
    {
        QTreeWidget* l = d.lstInterfaces;
        const QRect rect = l->visualItemRect(l->topLevelItem(r));
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, rect.center());
        ASSERT_EQ(d.GetSelected(), &list[r]);
    }
    // Injects a datagram from the given address on DISCOVERY_PORT. The tests treat the default
    // "E3\r\n" as a valid reply.
    void answer(const QString& from, const QByteArray& bytes = QByteArray("E3\r\n"))
    {
        net.Inject(from, DISCOVERY_PORT, DISCOVERY_PORT, bytes);
    }

    TTestReporter* reporter = nullptr;
    TUdpMemoryNetwork net;
    TStubFactory stubs; // outlives the list, whose ports destroy their drivers
    // `list` is declared after `stubs`, so it is destroyed first, which is why `stubs` outlives
    // the drivers its ports destroy.
    TInterfacesInfo list{TInterfaceIO{net.Factory(), sim}};
};

} // namespace

TEST_F(HardwareSetupDialogTest, TextsColumnsAndStartState)
{
    // One USB port gives the row "USB (0)" with 512 channels from 1 to 512, no input mark and
    // universe 0.
    list.AddUSB(NAME_INTERFACE_USB, 0);
    TfrmHardwareSetup d(list);
    d.show();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Hardware setup"));
    EXPECT_EQ(d.minimumSize(), QSize(628, 384));
    EXPECT_EQ(d.lbWait->text(), QStringLiteral("Connect the interface to the computer and wait..."));
    EXPECT_TRUE(d.lbWait->isHidden());
    EXPECT_EQ(d.lbConfiguredInterfaces->text(), QStringLiteral("Interfaces"));
    EXPECT_EQ(d.lbStartChannel->text(), QStringLiteral("Interface start channel"));
    EXPECT_EQ(d.lbInterfacesText->text(),
              QStringLiteral("Interfaces USB / Serial / IP will be added automatically by button \"Auto detect\"."));
    EXPECT_EQ(plain(d.bt5121024->text()), QStringLiteral("512/1024"));
    EXPECT_EQ(d.btOk->text(), QStringLiteral("&OK"));
    EXPECT_TRUE(d.btAuto->isDefault());
    EXPECT_EQ(d.edChannel->minimum(), 1);
    EXPECT_EQ(d.edChannel->maximum(), 2048);
    // With nothing selected, the start-channel edit and every port-specific button stay disabled.
    for (QWidget* w : {static_cast<QWidget*>(d.edChannel), static_cast<QWidget*>(d.btRemove),
                       static_cast<QWidget*>(d.btPing), static_cast<QWidget*>(d.btInput),
                       static_cast<QWidget*>(d.bt5121024)})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    QStringList headers;
    for (int c = 0; c < d.lstInterfaces->columnCount(); ++c)
        headers << d.lstInterfaces->headerItem()->text(c);
    EXPECT_EQ(headers, (QStringList{"Port", "Description", "Ch.count", "Start", "End", "Input", "Art-Net Universe"}));
    ASSERT_EQ(d.lstInterfaces->topLevelItemCount(), 1);
    EXPECT_EQ(row(d.lstInterfaces, 0), (QStringList{"USB (0)", "Korvane USB interface", "512", "1", "512", "", "0"}));
    // The discovery socket is bound from the dialog's creation until OK closes it.
    EXPECT_EQ(net.BoundCount(DISCOVERY_PORT), 1) << "the socket is open from creation";

    QTest::mouseClick(d.btAdd, Qt::LeftButton);
    EXPECT_TRUE(d.mnuAdd->isVisible());
    // The Add menu pops up just below the Add button's bottom-left corner.
    EXPECT_EQ(d.mnuAdd->pos(), d.btAdd->mapToGlobal(QPoint(0, d.btAdd->height())));
    QStringList offered;
    for (QAction* a : d.mnuAdd->actions())
        if (a->isVisible())
            offered << plain(a->text());
    EXPECT_EQ(offered, (QStringList{"Korvane IP interface", "Art-Net Server"})) << "node ports are never offered";
    d.mnuAdd->close();

    QTest::mouseClick(d.btOk, Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(net.BoundCount(DISCOVERY_PORT), 0) << "the socket closes with the dialog";
}

TEST_F(HardwareSetupDialogTest, SelectionOffersWhatThePortCanDo)
{
    list.AddUSB(NAME_INTERFACE_USB, 0);
    list.AddIP("10.0.0.7");
    // 3000 is beyond the edit's maximum of 2048. The edit shows 2048, but the port keeps 3000
    // until the user changes the value.
    list[1].StartChannel = 3000; // from the settings, beyond what the edit offers
    list.AddArtNetNode("0.0.0.0", 2);
    list[2].StartChannel = 77;
    list.AddUSB(NAME_INTERFACE_USB_SA, 1);
    list.AddArtNetServer("0.0.0.0", 5);
    TfrmHardwareSetup d(list);
    d.show();

    // Each case gives a row, whether the start-channel edit is enabled, the value it shows, and
    // whether Input and 512/1024 are enabled. Row 2, the node, has its edit disabled and shows 1
    // although its start is 77.
    const struct {
        int row;
        bool edit;
        int value;
        bool input, ping, change;
    } cases[] = {
        {0, true, 1, false, true, false},
        {1, true, 2048, false, false, true},
        {2, false, 1, true, false, false},
        {3, true, 1, false, false, false},
        {4, true, 1, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row);
        select(d, c.row);
        EXPECT_TRUE(d.btRemove->isEnabled());
        EXPECT_EQ(d.edChannel->isEnabled(), c.edit);
        EXPECT_EQ(d.edChannel->value(), c.value);
        EXPECT_EQ(d.btInput->isEnabled(), c.input);
        EXPECT_EQ(d.btPing->isEnabled(), list[c.row].GetCanPing());
        EXPECT_EQ(d.bt5121024->isEnabled(), c.change);
    }
    EXPECT_EQ(list[1].StartChannel, 3000) << "showing a port changes none of its settings";
    EXPECT_EQ(list[2].StartChannel, 77);

    select(d, 1);
    // Changing the edit writes to the selected port at once and refreshes its row: 512 channels
    // from 1025 end at 1025 + 512 - 1 = 1536.
    d.edChannel->setValue(1025);
    EXPECT_EQ(list[1].StartChannel, 1025);
    EXPECT_EQ(row(d.lstInterfaces, 1).mid(2, 3), (QStringList{"512", "1025", "1536"}));

    // Clearing the selection makes `GetSelected` return null and disables Remove and Ping.
    d.lstInterfaces->clearSelection();
    EXPECT_EQ(d.GetSelected(), nullptr);
    EXPECT_FALSE(d.btRemove->isEnabled());
    EXPECT_FALSE(d.btPing->isEnabled());
}

TEST_F(HardwareSetupDialogTest, EditingTheList)
{
    list.AddIP("10.0.0.7");
    list.AddArtNetServer("0.0.0.0", 5);
    list.AddArtNetNode("0.0.0.0", 2);
    list.AddUSB(NAME_INTERFACE_USB_INPUT, 0); // takes the input mark from the node
    TfrmHardwareSetup d(list);
    d.show();

    select(d, 0);
    // 512/1024 switches the IP port to 1024 channels, running from 1 to 1024. The list is
    // refilled, so the selection is lost.
    QTest::mouseClick(d.bt5121024, Qt::LeftButton);
    EXPECT_EQ(row(d.lstInterfaces, 0).mid(2, 3), (QStringList{"1024", "1", "1024"}));
    EXPECT_FALSE(d.edChannel->isEnabled()) << "the list was refilled";

    d.lstInterfaces->clearSelection();
    // Delete with no row selected removes nothing.
    QTest::keyClick(d.lstInterfaces, Qt::Key_Delete);
    EXPECT_EQ(list.Count(), 4) << "Delete without a selection changes nothing";

    // Only one row carries IN. Clicking Input on the node at row 2 moves the mark there from the
    // USB input at row 3.
    EXPECT_EQ(column(d.lstInterfaces, 5), (QStringList{"", "", "", "IN"}));
    select(d, 1);
    EXPECT_FALSE(d.btInput->isEnabled()) << "an Art-Net server sends only";
    select(d, 2);
    QTest::mouseClick(d.btInput, Qt::LeftButton);
    EXPECT_EQ(column(d.lstInterfaces, 5), (QStringList{"", "", "IN", ""}));

    select(d, 2);
    // Delete removes the selected node row. Remove and Remove all then follow without any question
    // being asked.
    QTest::keyClick(d.lstInterfaces, Qt::Key_Delete);
    EXPECT_EQ(column(d.lstInterfaces, 0), (QStringList{"IP (10.0.0.7)", "ANServer (0.0.0.0 5)", "USB (0)"}));

    select(d, 0);
    QTest::mouseClick(d.btRemove, Qt::LeftButton);
    EXPECT_EQ(column(d.lstInterfaces, 0), (QStringList{"ANServer (0.0.0.0 5)", "USB (0)"}));
    EXPECT_EQ(reporter->Questions().size(), 0);

    QTest::mouseClick(d.btRemoveAll, Qt::LeftButton);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(d.lstInterfaces->topLevelItemCount(), 0);
    EXPECT_EQ(reporter->Questions().size(), 0) << "no question is asked";
}

TEST_F(HardwareSetupDialogTest, AutoDetectFindsUSBAndAnsweringIPInterfaces)
{
    sim->AddOutputInterface();
    sim->AddForeignDevice();
    sim->AddInputInterface();
    list.AddArtNetNode("0.0.0.0", 1);
    list.AddIP("10.0.0.5");
    TfrmHardwareSetup d(list);
    d.show();

    QTest::mouseClick(d.btAuto, Qt::LeftButton);
    EXPECT_EQ(column(d.lstInterfaces, 0), (QStringList{"ANNode (0.0.0.0 1)", "USB (0)", "USB (2)"}));
    EXPECT_EQ(column(d.lstInterfaces, 1),
              (QStringList{"Art-Net Node", "Korvane USB interface", "Korvane INPUT USB interface"}));
    EXPECT_EQ(column(d.lstInterfaces, 5), (QStringList{"", "", "IN"}));
    EXPECT_TRUE(d.lstInterfaces->isVisible());
    EXPECT_TRUE(d.btOk->isEnabled());
    EXPECT_TRUE(d.btAuto->isEnabled());
    EXPECT_FALSE(d.lbWait->isHidden()) << "the note stays behind the list";
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    const std::vector<TUdpSent> sent = net.SentTo(DISCOVERY_PORT);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].ToAddress, QStringLiteral("127.255.255.255"));
    EXPECT_EQ(sent[0].FromPort, DISCOVERY_PORT);
    EXPECT_EQ(sent[0].Data, DiscoveryRequest());

    select(d, 1);
    answer("10.0.0.7");
    answer("10.0.0.8");
    answer("10.0.0.7");
    answer("10.0.0.9", QByteArray("E3\r\n!"));
    EXPECT_EQ(column(d.lstInterfaces, 0),
              (QStringList{"ANNode (0.0.0.0 1)", "USB (0)", "USB (2)", "IP (10.0.0.7)", "IP (10.0.0.8)"}));
    EXPECT_EQ(row(d.lstInterfaces, 3), (QStringList{"IP (10.0.0.7)", "Korvane IP interface", "512", "1", "512", "", "0"}));
    EXPECT_EQ(d.GetSelected(), &list[1]) << "the selection stays while answers come in";

    // After OK, a further answer is not read: the count stays 5, the three detected rows plus two
    // answers.
    QTest::mouseClick(d.btOk, Qt::LeftButton);
    answer("10.0.0.10");
    EXPECT_EQ(list.Count(), 5) << "answers after closing are not read";
}

TEST_F(HardwareSetupDialogTest, PingReachesOnlyTheSelectedOutputInterface)
{
    // The input sits at simulator index 0 and the output at index 1. The ping opens device 1,
    // resets it, sets 115200 baud and the data characteristics, writes the 515-byte ping frame
    // twice and closes it.
    sim->AddInputInterface();
    auto out = sim->AddOutputInterface();
    list.AddUSB(NAME_INTERFACE_USB_INPUT, 0);
    list.AddUSB(NAME_INTERFACE_USB, 1);
    list.AddArtNetServer("0.0.0.0", 0);
    TfrmHardwareSetup d(list);
    d.show();

    sim->ClearCalls();
    select(d, 1);
    ASSERT_TRUE(d.btPing->isEnabled());
    QTest::mouseClick(d.btPing, Qt::LeftButton);
    EXPECT_EQ(sim->Calls(), (std::vector<std::string>{"open(1)", "reset[1]", "baud[1](115200)", "data[1](8,0,0)",
                                                      "write[1](515)", "write[1](515)", "close[1]"}));
    const QByteArray frame = PingFrame();
    TBytes twice(frame.begin(), frame.end());
    twice.insert(twice.end(), frame.begin(), frame.end());
    EXPECT_EQ(out->Written(), twice);

    sim->ClearCalls();
    // When the open fails, the journal stops at the open call, and nothing is reported to the
    // user.
    sim->InjectFault("open", FT_DEVICE_NOT_FOUND);
    QTest::mouseClick(d.btPing, Qt::LeftButton);
    EXPECT_EQ(sim->Calls(), std::vector<std::string>{"open(1)"});
    EXPECT_TRUE(reporter->Errors().isEmpty()) << "the ping reports nothing";
    EXPECT_TRUE(reporter->Messages().isEmpty());
}

TEST_F(HardwareSetupDialogTest, AddPathsGoThroughTheAddInterfaceDialog)
{
    TfrmHardwareSetup d(list);
    d.show();

    // Each add action opens the add-interface dialog as a child of the setup window. The two
    // accepted entries and the node are appended, the two cancels add nothing, and the node gets
    // the input mark. All five queued answers are used.
    reporter->QueueDialog([](QDialog& dialog) {
        auto& a = static_cast<TfrmAddInterfaceDialog&>(dialog);
        EXPECT_EQ(a.parentWidget()->objectName(), QStringLiteral("frmHardwareSetup"));
        a.edIP->setText(QStringLiteral("10.0.0.9"));
        QTest::mouseClick(a.btOK, Qt::LeftButton);
        return a.result();
    });
    d.mnuKorvaneIP->trigger();
    reporter->QueueDialog([](QDialog& dialog) {
        auto& a = static_cast<TfrmAddInterfaceDialog&>(dialog);
        a.cbUniverse->setCurrentIndex(7);
        QTest::mouseClick(a.btOK, Qt::LeftButton);
        return a.result();
    });
    d.mnuArtNetServer->trigger();
    reporter->QueueDialogResult(mrCancel);
    d.mnuKorvaneIP->trigger();
    reporter->QueueDialogResult(mrCancel);
    d.mnuArtNetServer->trigger();
    reporter->QueueDialog([](QDialog& dialog) {
        auto& a = static_cast<TfrmAddInterfaceDialog&>(dialog);
        a.cbUniverse->setCurrentIndex(3);
        QTest::mouseClick(a.btOK, Qt::LeftButton);
        return a.result();
    });
    d.mnuArtNetNode->trigger();

    EXPECT_EQ(column(d.lstInterfaces, 0),
              (QStringList{"IP (10.0.0.9)", "ANServer (0.0.0.0 7)", "ANNode (0.0.0.0 3)"}));
    EXPECT_EQ(column(d.lstInterfaces, 6), (QStringList{"0", "7", "3"}));
    EXPECT_EQ(column(d.lstInterfaces, 5), (QStringList{"", "", "IN"}));
    EXPECT_EQ(reporter->Questions(TRecordedQuestion::Dialog).size(), 5);
    EXPECT_EQ(reporter->UnusedAnswers(), 0);
}

namespace {

// The main window's side: its pump, held while the setup is open.
class TPumpWindow : public TInterfacePumpHolder {
public:
    // Stands in for the main window. `HoldPump` marks the pump busy and disconnects all drivers.
    // `ReleasePump` disconnects, reconnects all and clears the busy flag. Each step is logged in
    // `Journal`.
    explicit TPumpWindow(TInterfacesInfo& list) : list_(list), Pump(list) {}
    // `OpenHardwareSetup` checks this busy flag before holding the pump.
    bool PumpBusy() const override { return Pump.ProcessingInterfaces; }
    void HoldPump() override
    {
        Pump.ProcessingInterfaces = true;
        list_.DisconnectAllInterfaces();
        Journal << "hold";
    }
    void ReleasePump() override
    {
        list_.DisconnectAllInterfaces();
        list_.ConnectAllInterfaces();
        Pump.ProcessingInterfaces = false;
        Journal << "release";
    }

    QStringList Journal;

private:
    TInterfacesInfo& list_;

public:
    TInterfacePump Pump;
};

using HardwareSetupPumpTest = HardwareSetupDialogTest;

} // namespace

TEST_F(HardwareSetupPumpTest, PumpIsHeldWhileOpenAndThePortsConnectedAfter)
{
    list.AddIP("10.0.0.7");
    list.AddIP("10.0.0.8");
    list.AddArtNetServer("0.0.0.0", 1);
    list.ConnectAllInterfaces();
    TPumpWindow window(list);
    window.Pump.Run();
    // The journal is cleared so the later checks see only what happens once the setup opens.
    stubs.Journal.clear();

    reporter->QueueDialog([&](QDialog& dialog) {
        auto& d = static_cast<TfrmHardwareSetup&>(dialog);
        // By the time the dialog shows, the pump is already held and every driver has been freed.
        EXPECT_EQ(window.Journal, QStringList{"hold"});
        for (int i = 0; i < list.Count(); ++i)
            EXPECT_EQ(list[i].ExternalInterface, nullptr) << "every driver is gone while the list is edited";
        window.Pump.Run(); // the 50 ms timer keeps firing meanwhile
        select(d, 1);
        QTest::mouseClick(d.btRemove, Qt::LeftButton);
        QTest::mouseClick(d.btOk, Qt::LeftButton);
        return d.result();
    });
    // Accepting with OK makes `OpenHardwareSetup` return true after releasing the pump. No driver
    // was processed while it was held.
    EXPECT_TRUE(OpenHardwareSetup(nullptr, list, window));
    EXPECT_EQ(window.Journal, (QStringList{"hold", "release"}));
    EXPECT_FALSE(window.Pump.ProcessingInterfaces);
    EXPECT_FALSE(stubs.Journal.filter(QStringLiteral("process")).size()) << "the held pump ran no driver";
    ASSERT_EQ(list.Count(), 2);
    EXPECT_NE(list[0].ExternalInterface, nullptr);
    EXPECT_NE(list[1].ExternalInterface, nullptr);
    EXPECT_FALSE(list[0].GetError());

    stubs.Journal.clear();
    // After release, the pump runs the reconnected drivers in list order.
    window.Pump.Run();
    EXPECT_EQ(stubs.Journal, (QStringList{"IP (10.0.0.7): process", "ANServer (0.0.0.0 1): process"}));
}

TEST_F(HardwareSetupPumpTest, BusyPumpDefersTheSetupWithoutWaiting)
{
    list.AddIP("10.0.0.7");
    list.ConnectAllInterfaces();
    TPumpWindow window(list);
    std::vector<std::function<void()>> later;
    auto schedule = [&](std::function<void()> f) { later.push_back(std::move(f)); };

    window.Pump.ProcessingInterfaces = true; // a run under way
    // While the pump is busy, the opening returns false at once. It schedules a retry and neither
    // holds the pump, frees a driver nor shows the dialog.
    EXPECT_FALSE(OpenHardwareSetup(nullptr, list, window, schedule));
    EXPECT_TRUE(window.Journal.isEmpty());
    EXPECT_TRUE(reporter->Questions().isEmpty()) << "no setup while the pump is busy";
    EXPECT_NE(list[0].ExternalInterface, nullptr) << "no driver freed under the running pump";
    ASSERT_EQ(later.size(), 1u);

    auto retry = std::move(later.back());
    later.clear();
    // A retry that still finds the pump busy schedules itself again.
    retry(); // still busy: scheduled again
    ASSERT_EQ(later.size(), 1u);
    EXPECT_TRUE(reporter->Questions().isEmpty());

    window.Pump.ProcessingInterfaces = false; // the run ended
    reporter->QueueDialogResult(mrOk);
    retry = std::move(later.back());
    later.clear();
    // Once the pump is free, the retry shows the dialog, holds and releases the pump, and
    // schedules nothing more.
    retry();
    EXPECT_TRUE(later.empty());
    EXPECT_EQ(reporter->Questions(TRecordedQuestion::Dialog).size(), 1);
    EXPECT_EQ(window.Journal, (QStringList{"hold", "release"}));

    // A pump that never comes free: the opening gives up after its attempts.
    window.Journal.clear();
    window.Pump.ProcessingInterfaces = true;
    int attempts = 1;
    // With a limit of 3, the first call counts as attempt 1. The loop runs each scheduled retry,
    // counting up to 3 in total, after which no further retry is scheduled and the pump is never
    // held.
    EXPECT_FALSE(OpenHardwareSetup(nullptr, list, window, schedule, 3));
    while (!later.empty()) {
        auto f = std::move(later.back());
        later.pop_back();
        ++attempts;
        f();
    }
    EXPECT_EQ(attempts, 3);
    EXPECT_TRUE(window.Journal.isEmpty());
}
