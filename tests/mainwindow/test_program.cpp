// The real program, started headless as an operator would start it: it sends the
// opened show's output to its IP interface and writes its settings when told to end.

#include "support/testsupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QNetworkDatagram>
#include <QProcess>
#include <QUdpSocket>

namespace {

class ProgramTest : public KorvaneTest {};

TEST_F(ProgramTest, SendsTheShowsOutputToItsIpInterfaceAndWritesTheSettingsAtTheEnd)
{
    // The program is looked up relative to the test binary's folder; a build without it skips the
    // test rather than failing it.
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/../src/mainwindow/korvane");
    if (!QFileInfo(program).isExecutable())
        GTEST_SKIP() << "no program beside the tests";
    // The interface's own port, on a loopback address no other test or program uses.
    const QString address = ownLoopbackAddress();
    const QString port = QStringLiteral("IP (") + address + QStringLiteral(")");
    QUdpSocket interfacePort;
    // The socket is bound before the program starts, so no frame sent to this address and port
    // arrives while nothing is listening.
    ASSERT_TRUE(interfacePort.bind(QHostAddress(address), 33455)) << interfacePort.errorString().toStdString();

    // foo="kept" is an attribute the program does not use; the checks at the end prove it survives
    // the write at close.
    writeFile(baseDir() + QStringLiteral("config.xml"),
              R"(<config language="en" showhint="False" foo="kept"><interfaces>)"
              R"(<interface port=")" + port.toUtf8() +
                  R"(" interfacetype="5" isinput="False" startchannel="1" channelcount="512"/>)"
                  R"(</interfaces></config>)");
    writeFile(baseDir() + QStringLiteral("ver.dat"), "999\n");
    const QString show = baseDir() + QStringLiteral("shows/every.korvshow");
    // The show is copied into the base folder's shows subfolder, so the bare file name given as
    // the argument is found there.
    writeFile(show, readFile(dataFile(QStringLiteral("shows/every_section.korvshow"))));

    QProcess korvane;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KORVANE_BASE_DIR"), baseDir());
    // The offscreen platform lets the program run with no display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    korvane.setProcessEnvironment(env);
    korvane.start(program, {QStringLiteral("every.korvshow")});
    ASSERT_TRUE(korvane.waitForStarted(10000));

    // The show's active min/max table lifts channel 4 to 10: the frame carries it.
    bool seen = false;
    // At most 100 waits of 200 ms, about 20 seconds. The loop ends early once the frame is seen or
    // the program stops running.
    for (int i = 0; i < 100 && !seen && korvane.state() == QProcess::Running; ++i) {
        if (!interfacePort.hasPendingDatagrams() && !interfacePort.waitForReadyRead(200))
            continue;
        while (interfacePort.hasPendingDatagrams()) {
            const QByteArray d = interfacePort.receiveDatagram().data();
            // A frame is 513 bytes: the byte 'c' followed by the 512 channels, so channel 4 is
            // d[4].
            if (d.size() == 513 && d[0] == 'c' && d[4] == 10)
                seen = true;
        }
    }
    EXPECT_TRUE(seen);

    // terminate asks the program to end. It must still exit normally with code 0, having written
    // config.xml and the END log line checked below.
    korvane.terminate();
    ASSERT_TRUE(korvane.waitForFinished(20000));
    EXPECT_EQ(korvane.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(korvane.exitCode(), 0);
    const QString config = QString::fromUtf8(readFile(baseDir() + QStringLiteral("config.xml")));
    EXPECT_TRUE(config.contains(QStringLiteral("foo=\"kept\"")));
    EXPECT_TRUE(config.contains(QStringLiteral("port=\"") + port + QStringLiteral("\"")));
    EXPECT_TRUE(config.contains(QStringLiteral("lastshowfile=\"") + show + QStringLiteral("\"")));
    EXPECT_TRUE(config.contains(QStringLiteral("<Form_frmMain")));
    EXPECT_TRUE(QString::fromUtf8(readFile(baseDir() + QStringLiteral("korvane.log"))).contains(QStringLiteral("INFO: END")));
}

} // namespace
