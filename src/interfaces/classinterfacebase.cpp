/*
 * Keeps what every driver shares: the port text, trimmed by ShortText, and a log named after
 * GetFileName, which StartLog opens and writeLine fills. ConnectFailed marks the port closed and
 * in error and logs the reason.
 */
#include "interfaces/classinterfacebase.h"

#include "common/classlog.h"
#include "common/dmxpublic.h"
#include "common/dmxutils.h"

TInterfaceBase::TInterfaceBase(const QString& port) : Port(ShortText(port)) {}

TInterfaceBase::~TInterfaceBase()
{
    if (LogFile.isOpen())
        LogFile.close();
}

QString TInterfaceBase::SafeFileName(const QString& name)
{
    QString safe = name;
    // Every character outside the kept set becomes "_", so slashes and backslashes cannot lead out
    // of the base folder: "USB/1" gives "USB_1", while "LOG_ANNode (a 3)" stays as it is.
    for (QChar& c : safe) {
        const bool keep = (c.isLetterOrNumber() && !c.isSurrogate()) || c == u'(' || c == u')' || c == u'.'
            || c == u'_' || c == u'-' || c == u' ';
        if (!keep)
            c = u'_';
    }
    return safe;
}

QString TInterfaceBase::LogFilePath() const { return WPBaseDir + SafeFileName(GetFileName()) + QStringLiteral(".log"); }

void TInterfaceBase::StartLog()
{
    if (LogFile.isOpen())
        LogFile.close();
    // Without a base folder a log goes nowhere: never into the working folder.
    if (WPBaseDir.isEmpty()) {
        Logging = false;
        return;
    }
    LogFile.setFileName(LogFilePath());
    // A log that cannot be created leaves the driver silent, never failed.
    Logging = LogFile.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

void TInterfaceBase::writeLine(bool error, const QString& text)
{
    if (!Logging)
        return;
    const QByteArray bytes = LogLine(LogNow(), error, text).toUtf8();
    // A line is flushed only when all its bytes were written.
    if (LogFile.write(bytes) == bytes.size())
        LogFile.flush();
}

void TInterfaceBase::ConnectFailed(const QString& StatusText, const std::optional<QString>& LogText)
{
    Error = true;
    Status = StatusText;
    State = isClosed;
    if (LogText)
        LogError(*LogText);
}

void TInterfaceBase::LogInfo(const QString& Text) { writeLine(false, Text); }

void TInterfaceBase::LogError(const QString& Text) { writeLine(true, Text); }

std::optional<std::int32_t> TInterfaceBase::GetIntPort() const { return ::GetIntPort(Port); }

QString TInterfaceBase::GetIPPort() const { return ::GetIPPort(Port); }
