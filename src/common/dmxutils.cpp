#include "common/dmxutils.h"

#include "common/dmxpublic.h"
#include "common/xmlutil.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace {

bool isAsciiAlnum(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The cleaners work on the UTF-8 bytes, so a letter outside ASCII becomes one "_" per byte.
template <typename Keep>
QString cleanBytes(const QString& SS, Keep keep)
{
    QByteArray bytes = SS.toUtf8();
    for (char& ch : bytes)
        if (!keep(static_cast<unsigned char>(ch)))
            ch = '_';
    return ShortText(QString::fromLatin1(bytes));
}

QString trimBlanksAndControls(const QString& s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s[b].unicode() <= 32)
        ++b;
    while (e > b && s[e - 1].unicode() <= 32)
        --e;
    return s.mid(b, e - b);
}

void listFiles(const QString& dir, const QString& mask, QStringList& out)
{
    const QDir d(dir);
    const QFileInfoList entries =
        d.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::NoSort);
    for (const QFileInfo& fi : entries) {
        const QString path = dir + QLatin1Char('/') + fi.fileName();
        if (fi.isDir()) {
            if (!fi.isSymLink())
                listFiles(path, mask, out);
            continue;
        }
        if (mask == QLatin1String("*")) {
            out.append(path);
            continue;
        }
        const QString name = fi.fileName();
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0 && name.mid(dot) == QLatin1Char('.') + mask)
            out.append(path);
    }
}

} // namespace

QString Clear(const QString& SS)
{
    return cleanBytes(SS, [](unsigned char c) { return isAsciiAlnum(c) || c == ' ' || c == '(' || c == ')'; });
}

QString ClearSpaces(const QString& SS)
{
    return cleanBytes(SS, [](unsigned char c) { return isAsciiAlnum(c); });
}

QString ValidateComponentName(const QString& SS)
{
    QString s = ClearSpaces(SS);
    if (!s.isEmpty()) {
        const QChar c = s[0];
        const bool letter = (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
        if (!letter && c != QLatin1Char('_'))
            s = ShortText(QStringLiteral("fix") + s);
    }
    return s;
}

void GetFiles(const QString& DirStr, const QString& Mask, QStringList& ListBox)
{
    if (!QFileInfo(DirStr).isDir())
        return;
    listFiles(DirStr, Mask, ListBox);
}

QString GetAction(const QString& S)
{
    QString s = S;
    s.remove(QLatin1Char('&'));
    const qsizetype open = s.indexOf(QLatin1Char('['));
    if (open < 0)
        return {};
    const qsizetype close = s.indexOf(QLatin1Char(']'), open + 1);
    if (close < 0)
        return {};
    return ShortText(s.mid(open + 1, close - open - 1));
}

QString GetActionDescription(const QString& ActionsDescriptions, const QString& S)
{
    const QStringList entries = ActionsDescriptions.split(QLatin1Char(','));
    for (const QString& entry : entries) {
        const QString shortEntry = ShortText(entry);
        if (GetAction(shortEntry) == S)
            return shortEntry;
    }
    return {};
}

QString FBreakHint(const QString& S)
{
    QString result;
    QString rest = S;
    while (rest.size() > MAXWIDTHHINT) {
        // The last blank at or before position 50 (1-based); a word that leaves no
        // such blank past the first character is cut at 50 so the breaking ends.
        qsizetype i = rest.lastIndexOf(QLatin1Char(' '), MAXWIDTHHINT - 1) + 1;
        if (i <= 1)
            i = MAXWIDTHHINT;
        result += trimBlanksAndControls(rest.left(i)) + QLatin1Char('\n');
        rest = rest.mid(i - 1 + (rest[i - 1] == QLatin1Char(' ') ? 0 : 1));
    }
    return result + trimBlanksAndControls(rest);
}

QString FShowDMXValue(std::uint8_t B)
{
    if (!WPShowDMXAsPercent)
        return QString::number(B);
    if (B == 0 || B == 255)
        return QString::number(B * 100 / 255);
    return QLocale().toString(B * 100.0 / 255.0, 'f', 1);
}

QString FormatTime(std::int32_t Ms)
{
    if (Ms < 1000)
        return QString::number(Ms);
    if (Ms < 60000)
        return QStringLiteral("%1s %2").arg(Ms / 1000).arg(Ms % 1000);
    if (Ms < 3600000)
        return QStringLiteral("%1m %2s").arg(Ms / 60000).arg((Ms % 60000) / 1000);
    return QStringLiteral("%1h %2m %3s").arg(Ms / 3600000).arg((Ms % 3600000) / 60000).arg((Ms % 60000) / 1000);
}

QString GetIPPort(const QString& Port)
{
    const qsizetype open = Port.indexOf(QLatin1Char('('));
    const QString after = open >= 0 ? Port.mid(open + 1) : Port;
    const qsizetype close = after.indexOf(QLatin1Char(')'));
    return close >= 0 ? ShortText(after.left(close)) : QString();
}

std::optional<std::int32_t> GetIntPort(const QString& Port)
{
    QString s = GetIPPort(Port);
    if (s.startsWith(QLatin1String("COM"), Qt::CaseInsensitive))
        s = s.mid(3);
    if (s.isEmpty())
        return 0;
    return StrToIntStrict(s);
}

std::uint16_t GetDeviceLocation(const QString& S)
{
    const qsizetype open = S.indexOf(QLatin1Char('['));
    if (open < 0)
        return 0;
    const qsizetype close = S.indexOf(QLatin1Char(']'), open + 1);
    if (close < 0)
        return 0;
    bool ok = false;
    const uint v = S.mid(open + 1, close - open - 1).toUInt(&ok);
    return ok && v <= 0xFFFF ? static_cast<std::uint16_t>(v) : 0;
}

QString FloatToXML(double R) { return QString::number(R, 'g', 15); }

double XMLToFloat(const QString& S)
{
    QString t = S.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    return ok ? v : 0.0;
}

QString FormatFloatTo3D(double R) { return QLocale().toString(R, 'f', 4).remove(QLocale().groupSeparator()); }

QString FormatStrFloatTo3D(const QString& S) { return FormatFloatTo3D(XMLToFloat(S)); }
