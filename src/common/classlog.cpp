/*
 * Writes the program log. LogStart deletes korvane.log in WPBaseDir and opens it again, after
 * which LogInfo and LogError each append one timestamped line while Logging is true. Times come
 * from a clock that can be replaced, and LogEnd closes the file; LogEnd is also registered to run
 * when globals are reset.
 */
#include "common/classlog.h"

#include "common/dmxpublic.h"

#include <QLocale>

bool Logging = false;
QFile LogFile;

namespace {

std::function<QDateTime()>& logClock()
{
    // A function-local static is built on first use, so the clock exists even when it is called
    // during static initialization.
    static std::function<QDateTime()> c;
    return c;
}

void writeLine(bool error, const QString& msg)
{
    if (!Logging)
        return;
    // A line that cannot be written is lost; logging never stops the program.
    const QByteArray bytes = LogLine(LogNow(), error, msg).toUtf8();
    // The file is flushed only after the whole line was written.
    if (LogFile.write(bytes) == bytes.size())
        LogFile.flush();
}

// The registration runs at static initialization; LogStart refers to this variable so that it
// counts as used.
const bool registered = [] {
    RegisterGlobalsReset([] { LogEnd(); });
    return true;
}();

} // namespace

QDateTime LogNow() { return logClock() ? logClock()() : QDateTime::currentDateTime(); }

void SetLogClock(std::function<QDateTime()> c) { logClock() = std::move(c); }

QString LogDateTimeText(const QDateTime& when)
{
    const QLocale locale;
    QString text = locale.toString(when.date(), QLocale::ShortFormat);
    // For example, a time of exactly midnight gives the date alone.
    if (when.time() != QTime(0, 0, 0))
        text += QLatin1Char(' ') + when.time().toString(QStringLiteral("hh:mm:ss"));
    return text;
}

QString LogLine(const QDateTime& when, bool error, const QString& msg)
{
    return LogDateTimeText(when) + (error ? QStringLiteral(" ERROR: ") : QStringLiteral(" INFO: ")) + msg
        + QLatin1Char('\n');
}

void LogStart()
{
    (void)registered;
    // Closes any log left open by an earlier LogStart before the file is deleted.
    LogEnd();
    const QString path = WPBaseDir + QStringLiteral("korvane.log");
    QFile::remove(path);
    LogFile.setFileName(path);
    // Logging is true only if the file opened, so a failed open makes later log calls do nothing.
    Logging = LogFile.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

void LogInfo(const QString& Msg) { writeLine(false, Msg); }

void LogError(const QString& Msg) { writeLine(true, Msg); }

void LogEnd()
{
    if (LogFile.isOpen())
        LogFile.close();
    Logging = false;
}
