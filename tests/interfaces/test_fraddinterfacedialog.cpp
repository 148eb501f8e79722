// The add-interface dialog, driven offscreen: the address check as the user types,
// the universe list, and what each entry gives back.
#include "support/testreporter.h"
#include "support/testsupport.h"

#include "common/language.h"
#include "interfaces/fraddinterfacedialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Collects the combo box's item texts in order, so a whole list can be compared in one
// expectation.
QStringList items(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// `PSetEnglish` makes the captions compared below English. Each callback queued on the installed
// reporter receives the dialog that the next Execute call shows.
class AddInterfaceDialogTest : public KorvaneTest {
protected:
    void SetUp() override
    {
        KorvaneTest::SetUp();
        PSetEnglish();
        reporter = &InstallTestReporter();
    }
    TTestReporter* reporter = nullptr;
};

} // namespace

TEST_F(AddInterfaceDialogTest, TextsAndHiddenControls)
{
    TfrmAddInterfaceDialog d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Add interface"));
    EXPECT_EQ(d.lbIP->text(), QStringLiteral("IP Address"));
    EXPECT_EQ(d.lbSerial->text(), QStringLiteral("Serial port"));
    EXPECT_EQ(d.lbUniverse->text(), QStringLiteral("Art-Net Universe"));
    EXPECT_EQ(d.btOK->text(), QStringLiteral("&OK"));
    EXPECT_EQ(d.btCancel->text(), QStringLiteral("&Cancel"));
    EXPECT_TRUE(d.btOK->isDefault());
    // All six address, port and universe controls start hidden. Each Execute variant shows only
    // its own pair.
    for (QWidget* w : {static_cast<QWidget*>(d.lbIP), static_cast<QWidget*>(d.edIP), static_cast<QWidget*>(d.lbSerial),
                       static_cast<QWidget*>(d.cbComPort), static_cast<QWidget*>(d.lbUniverse),
                       static_cast<QWidget*>(d.cbUniverse)})
        EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    QStringList universes;
    for (int u = 0; u <= 15; ++u)
        universes << QString::number(u);
    EXPECT_EQ(items(d.cbUniverse), universes);
    EXPECT_EQ(d.cbUniverse->currentIndex(), 0);
}

TEST_F(AddInterfaceDialogTest, OkFollowsTheAddressAsTyped)
{
    // Only four dot-separated decimal parts, each 0 to 255, enable OK. A missing or extra part, an
    // empty part, letters, 256, 999, a trailing dot or a trailing space all disable it.
    const struct {
        const char* text;
        bool ok;
    } cases[] = {
        {"10.0.0.1", true},      {"192.168.1.254", true}, {"10.0.0", false},   {"10.0.0.1.5", false},
        {"10..0.1", false},      {"10.0.0.a", false},     {"10.0.0.1.", false}, {"", false},
        {"1", false},            {"a0.0.0.1", false},     {"999.1.1.1", false}, {"10.0.0.256", false},
        {"10.0.0.1 ", false},    {"255.255.255.255", true},
    };
    reporter->QueueDialog([&](QDialog& dialog) {
        auto& d = static_cast<TfrmAddInterfaceDialog&>(dialog);
        EXPECT_TRUE(d.btOK->isEnabled()) << "the default address is offered";
        for (const auto& c : cases) {
            // The field is emptied through key events, so the check also runs on the empty text
            // before each case is typed in.
            d.edIP->selectAll();
            QTest::keyClick(d.edIP, Qt::Key_Backspace);
            QTest::keyClicks(d.edIP, QString::fromLatin1(c.text));
            // The edit keeps every character typed, so validity shows only in the OK button and
            // not by keys being rejected.
            EXPECT_EQ(d.edIP->text(), QString::fromLatin1(c.text));
            EXPECT_EQ(d.btOK->isEnabled(), c.ok) << c.text;
        }
        // Cancel closes the dialog, so `ExecuteIP` returns false.
        QTest::mouseClick(d.btCancel, Qt::LeftButton);
        return d.result();
    });
    TfrmAddInterfaceDialog d;
    EXPECT_FALSE(d.ExecuteIP());
}

TEST_F(AddInterfaceDialogTest, ExecuteIPGivesTheConfirmedAddress)
{
    reporter->QueueDialog([](QDialog& dialog) {
        auto& d = static_cast<TfrmAddInterfaceDialog&>(dialog);
        EXPECT_TRUE(d.lbIP->isVisible());
        EXPECT_TRUE(d.edIP->isVisible());
        EXPECT_FALSE(d.cbUniverse->isVisible());
        EXPECT_FALSE(d.cbComPort->isVisible());
        EXPECT_EQ(d.edIP->text(), QString::fromLatin1(TfrmAddInterfaceDialog::DEFAULT_IP_ADDRESS));
        d.edIP->setText(QStringLiteral("010.0.0.07"));
        QTest::mouseClick(d.btOK, Qt::LeftButton);
        return d.result();
    });
    TfrmAddInterfaceDialog d;
    ASSERT_TRUE(d.ExecuteIP());
    EXPECT_EQ(d.IPAddress, QStringLiteral("10.0.0.7")) << "the port text gets the plain form";
}

TEST_F(AddInterfaceDialogTest, RefusedAddressCannotBeConfirmed)
{
    reporter->QueueDialog([](QDialog& dialog) {
        auto& d = static_cast<TfrmAddInterfaceDialog&>(dialog);
        d.edIP->setText(QStringLiteral("10.0.0"));
        EXPECT_FALSE(d.btOK->isEnabled());
        // With OK disabled, neither Return nor a click closes the dialog. Escape rejects it, and
        // `IPAddress` stays empty.
        QTest::keyClick(d.edIP, Qt::Key_Return);
        QTest::mouseClick(d.btOK, Qt::LeftButton);
        EXPECT_TRUE(d.isVisible()) << "neither Return nor a click on the disabled OK closes it";
        QTest::keyClick(&d, Qt::Key_Escape);
        return d.result();
    });
    TfrmAddInterfaceDialog d;
    EXPECT_FALSE(d.ExecuteIP());
    EXPECT_TRUE(d.IPAddress.isEmpty());
}

TEST_F(AddInterfaceDialogTest, ArtNetEntriesGiveTheUniverseAndNoAddress)
{
    for (const bool server : {true, false}) {
        SCOPED_TRACE(server ? "server" : "node");
        reporter->QueueDialog([](QDialog& dialog) {
            auto& d = static_cast<TfrmAddInterfaceDialog&>(dialog);
            EXPECT_FALSE(d.edIP->isVisible());
            EXPECT_FALSE(d.lbIP->isVisible());
            EXPECT_TRUE(d.lbUniverse->isVisible());
            EXPECT_TRUE(d.cbUniverse->isVisible());
            EXPECT_TRUE(d.btOK->isEnabled());
            d.cbUniverse->setCurrentIndex(7);
            QTest::mouseClick(d.btOK, Qt::LeftButton);
            return d.result();
        });
        TfrmAddInterfaceDialog d;
        ASSERT_TRUE(server ? d.ExecuteArtNetServer() : d.ExecuteArtNetNode());
        EXPECT_EQ(d.IPAddress, QStringLiteral("0.0.0.0"));
        EXPECT_EQ(d.Universe, 7);
    }
    // A queued cancel result, with no callback, makes `ExecuteArtNetServer` return false.
    reporter->QueueDialogResult(mrCancel);
    TfrmAddInterfaceDialog d;
    EXPECT_FALSE(d.ExecuteArtNetServer());
}

TEST_F(AddInterfaceDialogTest, ExecuteSerialOffersSixteenPorts)
{
    // The ports are offered as COM0 to COM15, and `SerialPort` receives the chosen index, here 3.
    reporter->QueueDialog([](QDialog& dialog) {
        auto& d = static_cast<TfrmAddInterfaceDialog&>(dialog);
        QStringList expected;
        for (int n = 0; n <= 15; ++n)
            expected << QStringLiteral("COM%1").arg(n);
        EXPECT_EQ(items(d.cbComPort), expected);
        EXPECT_EQ(d.cbComPort->currentIndex(), 0);
        EXPECT_TRUE(d.cbComPort->isVisible());
        d.cbComPort->setCurrentIndex(3);
        QTest::mouseClick(d.btOK, Qt::LeftButton);
        return d.result();
    });
    TfrmAddInterfaceDialog d;
    ASSERT_TRUE(d.ExecuteSerial());
    EXPECT_EQ(d.SerialPort, 3);
}
