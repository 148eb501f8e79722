#pragma once
// The program log "korvane.log" in the base folder, recreated at every start.

#include <QDateTime>
#include <QFile>
#include <QString>

#include <functional>

extern bool Logging;
extern QFile LogFile;

void LogStart();
void LogInfo(const QString& Msg);
void LogError(const QString& Msg);
void LogEnd();

// The date-time text that starts every log line (program and driver logs): the
// locale's short date, then, unless the time is exactly 00:00:00, a blank and "hh:mm:ss".
QString LogDateTimeText(const QDateTime& when);
// One whole line: date-time + " INFO: " or " ERROR: " + message + line feed.
QString LogLine(const QDateTime& when, bool error, const QString& msg);

// The clock the logs read; tests replace it. An empty function restores the system clock.
void SetLogClock(std::function<QDateTime()> clock);
QDateTime LogNow();
