#include "support/testsupport.h"

#include "common/basedir.h"
#include "common/classlog.h"
#include "common/dmxpublic.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLocale>

#include <cstdlib>

#include <unistd.h>

void KorvaneTestInit()
{
    QLocale::setDefault(QLocale::c());
    // Nothing a test does may reach the user's own base folder.
    static QTemporaryDir processDir;
    qputenv("KORVANE_BASE_DIR", processDir.path().toUtf8() + "/base/");
    qputenv("KORVANE_BROADCAST_ADDRESS", "127.255.255.255");
}

void KorvaneTest::SetUp()
{
    ResetGlobals();
    SetLogClock({});
    dir_ = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(dir_->isValid());
    qputenv("KORVANE_BASE_DIR", dir_->path().toUtf8() + "/");
    ASSERT_TRUE(InitBaseDir());
}

void KorvaneTest::TearDown()
{
    ResetGlobals();
    SetLogClock({});
    dir_.reset();
}

QString KorvaneTest::baseDir() const { return WPBaseDir; }

QByteArray KorvaneTest::readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void KorvaneTest::writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QString KorvaneTest::dataFile(const QString& name)
{
    return QStringLiteral(KORVANE_TEST_DATA_DIR "/") + name;
}

QString KorvaneTest::ownLoopbackAddress()
{
    // Built from the process id (at most 22 bits), so two test programs running at
    // once never share it; the whole 127.0.0.0/8 reaches this machine only.
    const auto pid = static_cast<unsigned>(getpid());
    return QStringLiteral("127.%1.%2.%3").arg(1 + ((pid >> 15) & 0x7F)).arg((pid >> 7) & 0xFF).arg(1 + (pid & 0x7F));
}
