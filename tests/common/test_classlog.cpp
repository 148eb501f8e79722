/*
 * Tests the program log, korvane.log in WPBaseDir. LogStart opens it and sets Logging, LogInfo and
 * LogError add timestamped lines, and LogEnd closes it so later calls write nothing. SetLogClock
 * fixes the time, and dates use the locale's short format.
 */
#include "support/testsupport.h"

#include "common/classlog.h"
#include "common/dmxpublic.h"

#include <QDir>

namespace {

class ProgramLog : public KorvaneTest {
protected:
    QString logPath() const { return WPBaseDir + QStringLiteral("korvane.log"); }
    QStringList lines() const
    {
        QStringList l = QString::fromUtf8(readFile(logPath())).split(QLatin1Char('\n'));
        // Drops the empty string left after the final newline, so the list holds only written
        // lines.
        if (!l.isEmpty() && l.last().isEmpty())
            l.removeLast();
        return l;
    }
};

TEST_F(ProgramLog, WritesInfoAndErrorLines)
{
    SetLogClock([] { return QDateTime(QDate(2026, 3, 4), QTime(13, 5, 9)); });
    LogStart();
    EXPECT_TRUE(Logging);
    LogInfo(QStringLiteral("NEW SHOW"));
    LogError(QString::fromUtf8("Açaí"));
    LogEnd();
    EXPECT_FALSE(Logging);
    LogInfo(QStringLiteral("after the end"));
    const QString date = QLocale().toString(QDate(2026, 3, 4), QLocale::ShortFormat);
    EXPECT_EQ(lines(), (QStringList{date + QStringLiteral(" 13:05:09 INFO: NEW SHOW"),
                                    date + QString::fromUtf8(" 13:05:09 ERROR: Açaí")}));
}

TEST_F(ProgramLog, AtMidnightTheDateStandsAlone)
{
    SetLogClock([] { return QDateTime(QDate(2026, 12, 31), QTime(0, 0, 0)); });
    LogStart();
    LogInfo(QStringLiteral("END"));
    LogEnd();
    const QString date = QLocale().toString(QDate(2026, 12, 31), QLocale::ShortFormat);
    // At exactly 00:00:00 the time part is left out, so the date is followed directly by the
    // level.
    EXPECT_EQ(lines(), QStringList{date + QStringLiteral(" INFO: END")});
}

TEST_F(ProgramLog, EachStartBeginsAfresh)
{
    LogStart();
    LogInfo(QStringLiteral("first run"));
    LogEnd();
    LogStart();
    LogInfo(QStringLiteral("second run"));
    LogEnd();
    const QStringList l = lines();
    // Only the second run's line remains, so each LogStart truncates the file.
    ASSERT_EQ(l.size(), 1);
    EXPECT_TRUE(l[0].endsWith(QStringLiteral(" INFO: second run")));
}

TEST_F(ProgramLog, WithoutABaseFolderNothingIsLoggedAndNothingFails)
{
    // Points at a folder that does not exist: logging stays off and the folder is not created.
    WPBaseDir = baseDir() + QStringLiteral("missing/folder/");
    LogStart();
    EXPECT_FALSE(Logging);
    LogInfo(QStringLiteral("x"));
    LogError(QStringLiteral("y"));
    LogEnd();
    EXPECT_FALSE(QDir(WPBaseDir).exists());
}

} // namespace
