/*
 * Checks the shared driver base through a minimal driver. It covers the starting state and the
 * length limit on port texts, and the per-port log file, which each creation empties. It also
 * covers how port texts become log file names inside the base folder, and shows that logging
 * switches off quietly when the base folder is missing or unset. Every driver is built through
 * TInterfaceBase::CreateWithPort, which can reach the test driver's private constructor because of
 * the friend declaration.
 */
#include "ftditestsupport.h"

#include "common/classlog.h"
#include "interfaces/classinterfacebase.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Smallest concrete driver: it names its log after the port and writes one info line on Connect,
// so the tests can check the log's content.
class TPlainDriver : public TInterfaceBase {
public:
    QString GetFileName() const override { return QStringLiteral("LOG_") + Port; }
    void Connect() override { LogInfo(QStringLiteral("CONNECT PORT: ") + Port); }

private:
    // The constructor is private and the base is a friend, so the base's CreateWithPort is the
    // only way to build this driver.
    friend class TInterfaceBase;
    explicit TPlainDriver(const QString& port) : TInterfaceBase(port) {}
};

} // namespace

using InterfaceBaseTest = KorvaneTest;

TEST_F(InterfaceBaseTest, StartsClosedWithTheDefaultWindow)
{
    auto d = TInterfaceBase::CreateWithPort<TPlainDriver>(QStringLiteral("USB (0)"));
    EXPECT_EQ(d->State, isClosed);
    EXPECT_FALSE(d->Error);
    EXPECT_EQ(d->StartChannel, 1);
    EXPECT_EQ(d->ChannelCount, 512);
    EXPECT_EQ(d->ArtNetUniverse, 0);
    EXPECT_EQ(d->WaitCounter, 0);
    EXPECT_EQ(d->GetIntPort(), 0);
    // A port text of 300 characters is cut to 255 when the driver is created.
    EXPECT_EQ(TInterfaceBase::CreateWithPort<TPlainDriver>(QString(300, QChar('x')))->Port.size(), 255);
}

TEST_F(InterfaceBaseTest, EachCreationStartsTheLogAfresh)
{
    // A fixed clock lets the expected log lines be built with exactly the same timestamp.
    SetLogClock([] { return QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)); });
    const QString path = baseDir() + "LOG_USB (0).log";
    {
        auto d = TInterfaceBase::CreateWithPort<TPlainDriver>(QStringLiteral("USB (0)"));
        EXPECT_TRUE(d->Logging);
        d->Connect();
        d->LogError(QStringLiteral("boom"));
    }
    // The file is read after the block has closed, once the first driver has been destroyed.
    EXPECT_EQ(QString::fromUtf8(readFile(path)),
              LogLine(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)), false, "CONNECT PORT: USB (0)")
                  + LogLine(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)), true, "boom"));
    // A second creation on the same port empties the file written by the first.
    auto again = TInterfaceBase::CreateWithPort<TPlainDriver>(QStringLiteral("USB (0)"));
    EXPECT_TRUE(readFile(path).isEmpty());
    again->LogInfo(QStringLiteral("second"));
    // Only the message logged after the new creation remains.
    EXPECT_EQ(LogMessages(path), QStringList({"INFO: second"}));
}

// Port texts come from "config.xml": whatever they hold, the log stays a file of the
// base folder with a name built from the text.
TEST_F(InterfaceBaseTest, LogNameIsMadeSafeFromThePortText)
{
    // Separators, characters not allowed in Windows names, and control characters each become an
    // underscore. A bare ".." stays inside a single file name, and non-ASCII letters are kept.
    const struct {
        const char* port;
        const char* file;
    } cases[] = {
        {"USB (0)", "LOG_USB (0).log"},
        {"USB (0)/../../x", "LOG_USB (0)_.._.._x.log"},
        {"..", "LOG_...log"},
        {"a\\b:c*d?e\"f<g>h|i", "LOG_a_b_c_d_e_f_g_h_i.log"},
        {"tab\there\nnl", "LOG_tab_here_nl.log"},
        {"USB (ção-1_2.3)", "LOG_USB (ção-1_2.3).log"},
        {"/etc/passwd", "LOG__etc_passwd.log"},
    };
    for (const auto& c : cases) {
        auto d = TInterfaceBase::CreateWithPort<TPlainDriver>(QString::fromUtf8(c.port));
        // GetFileName keeps the raw text; only the path returned by LogFilePath is made safe.
        EXPECT_EQ(d->GetFileName(), QStringLiteral("LOG_") + QString::fromUtf8(c.port));
        EXPECT_EQ(d->LogFilePath(), baseDir() + QString::fromUtf8(c.file)) << c.port;
        EXPECT_TRUE(d->Logging) << c.port;
        EXPECT_TRUE(QFileInfo::exists(baseDir() + QString::fromUtf8(c.file))) << c.port;
    }
    // Nothing was created beside the base folder.
    const QFileInfo base(baseDir());
    // The traversal case must not have produced a separate file named x.
    EXPECT_FALSE(QFileInfo::exists(base.absoluteDir().absolutePath() + "/x"));
}

TEST_F(InterfaceBaseTest, DriverWhoseLogCannotBeCreatedWorksSilently)
{
    // The base folder does not exist, so creation still succeeds but leaves Logging false, and
    // later log calls write nothing.
    WPBaseDir = baseDir() + "missing/folder/";
    auto d = TInterfaceBase::CreateWithPort<TPlainDriver>(QStringLiteral("USB (0)"));
    EXPECT_FALSE(d->Logging);
    d->Connect();
    d->LogError(QStringLiteral("nothing"));
    EXPECT_FALSE(QFileInfo::exists(WPBaseDir + "LOG_USB (0).log"));
}

TEST_F(InterfaceBaseTest, WithoutABaseFolderNoLogIsWritten)
{
    // A program that never chose its base folder writes no port log, not even in the
    // folder it was started from.
    const QString here = QDir::currentPath();
    // A fresh working directory shows any log that would fall back to the folder the program was
    // started from.
    const QString started = baseDir() + "started/";
    ASSERT_TRUE(QDir().mkpath(started));
    ASSERT_TRUE(QDir::setCurrent(started));
    // Clearing WPBaseDir leaves the program with no base folder.
    WPBaseDir.clear();
    {
        auto d = TInterfaceBase::CreateWithPort<TPlainDriver>(QStringLiteral("ANNode (0.0.0.0 2)"));
        EXPECT_FALSE(d->Logging);
        d->Connect();
        d->LogError(QStringLiteral("nothing"));
    }
    // The directory is listed before the working directory is put back, and put back before the
    // expectation runs.
    const QStringList written = QDir(started).entryList(QDir::Files | QDir::Hidden);
    QDir::setCurrent(here);
    EXPECT_TRUE(written.isEmpty()) << written.join(',').toStdString();
}
