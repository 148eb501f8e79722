/*
 * Text helpers for names, menu actions, ports, times, DMX values and numbers read from files, plus
 * channel and state labels for the windows. Many results pass through ShortText, so they stay
 * within 255 characters. Channel descriptions come from the output monitor pointer, which is set
 * by SetOutputMonitor and cleared by ResetGlobals through the reset registered when this file's
 * statics are initialised. Without a monitor, the description functions return empty text.
 */
#include "common/dmxutils.h"

#include "common/dmxpublic.h"
#include "common/xmlutil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>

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
    // After the replacement every byte is ASCII, so reading the bytes as Latin-1 gives back the
    // kept characters unchanged.
    return ShortText(QString::fromLatin1(bytes));
}

// Walks the folder tree depth first and appends each match as dir + "/" + name. A folder reached
// through a link is not entered, so a link cannot lead the walk back into a folder it is already
// inside.
void listFiles(const QString& dir, const QString& mask, QStringList& out)
{
    const QDir d(dir);
    QFileInfoList entries =
        d.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::NoSort);
    // By name, byte by byte as the file system holds it, files and folders alike, so
    // the same folder lists in the same order on every machine and in every locale.
    std::sort(entries.begin(), entries.end(), [](const QFileInfo& a, const QFileInfo& b) {
        return QFile::encodeName(a.fileName()) < QFile::encodeName(b.fileName());
    });
    for (const QFileInfo& fi : entries) {
        const QString path = dir + QLatin1Char('/') + fi.fileName();
        if (fi.isDir()) {
            if (!fi.isSymLink())
                listFiles(path, mask, out);
            continue;
        }
        // Regular files only (links to them too): a pipe, device or socket would block
        // or fail whoever opens it.
        if (!fi.isFile())
            continue;
        // Any other mask is an extension without its dot, compared case-sensitively with the text
        // from the last dot on: "xml" matches "show.xml" and "a.tar.xml" but not "show.XML" or
        // "show.xml.bak".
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

// Strips every code unit up to 32 (the blank and the control characters) from both ends; text made
// only of these gives "".
QString Trim(const QString& S)
{
    qsizetype b = 0;
    qsizetype e = S.size();
    while (b < e && S[b].unicode() <= 32)
        ++b;
    while (e > b && S[e - 1].unicode() <= 32)
        --e;
    return S.mid(b, e - b);
}

// Keeps ASCII letters, digits, blanks and parentheses, so "Dimmer #1" becomes "Dimmer _1".
QString Clear(const QString& SS)
{
    return cleanBytes(SS, [](unsigned char c) { return isAsciiAlnum(c) || c == ' ' || c == '(' || c == ')'; });
}

QString ClearSpaces(const QString& SS)
{
    return cleanBytes(SS, [](unsigned char c) { return isAsciiAlnum(c); });
}

// The result starts with a letter or "_", or is empty: "3D" becomes "fix3D".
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

// Appends to ListBox without clearing it; a path that is not a folder adds nothing.
void GetFiles(const QString& DirStr, const QString& Mask, QStringList& ListBox)
{
    if (!QFileInfo(DirStr).isDir())
        return;
    listFiles(DirStr, Mask, ListBox);
}

// Takes the text between the first "[" and the next "]" after the ampersands are removed: "&Open
// [Ctrl+O]" gives "Ctrl+O". Text without both brackets gives "".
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
    // Returns the first comma-separated entry whose action equals S. An empty S matches the first
    // entry that has no brackets.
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
        // With no blank, lastIndexOf gives -1 and i becomes 0, so a 60-character word splits into
        // its first 50 characters, a newline, and the last 10.
        if (i <= 1)
            i = MAXWIDTHHINT;
        result += Trim(rest.left(i)) + QLatin1Char('\n');
        // A break at a blank leaves that blank at the front of rest, and the next Trim drops it; a
        // forced cut removes all 50 characters.
        rest = rest.mid(i - 1 + (rest[i - 1] == QLatin1Char(' ') ? 0 : 1));
    }
    return result + Trim(rest);
}

// The ends show as whole percentages (0 and 100). Other values get one decimal in the user's
// locale: 128 gives 50.2, with the locale's separator.
QString FShowDMXValue(std::uint8_t B)
{
    if (!WPShowDMXAsPercent)
        return QString::number(B);
    if (B == 0 || B == 255)
        return QString::number(B * 100 / 255);
    return QLocale().toString(B * 100.0 / 255.0, 'f', 1);
}

// Below a second only the number is shown. 1500 gives "1s 500", and 61500 gives "1m 1s", because
// the milliseconds are dropped from the minute form on.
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

// Takes the text between the first "(" and the next ")"; without "(", the text before the first
// ")". "USB (COM3)" gives "COM3", and a text with no ")" gives "".
QString GetIPPort(const QString& Port)
{
    const qsizetype open = Port.indexOf(QLatin1Char('('));
    const QString after = open >= 0 ? Port.mid(open + 1) : Port;
    const qsizetype close = after.indexOf(QLatin1Char(')'));
    return close >= 0 ? ShortText(after.left(close)) : QString();
}

// A leading "COM" in any case is removed and the rest goes to StrToIntStrict; an empty rest gives
// 0.
std::optional<std::int32_t> GetIntPort(const QString& Port)
{
    QString s = GetIPPort(Port);
    if (s.startsWith(QLatin1String("COM"), Qt::CaseInsensitive))
        s = s.mid(3);
    if (s.isEmpty())
        return 0;
    return StrToIntStrict(s);
}

// Reads the number between "[" and the next "]". A missing bracket, a non-number or a value above
// 65535 gives 0.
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

// Uses 15 significant digits, written with a dot whatever the user's locale.
QString FloatToXML(double R) { return QString::number(R, 'g', 15); }

// A comma reads as the decimal point, so "1,5" gives 1.5. Text that does not parse, including
// "1,000.5" (which becomes "1.000.5"), gives 0.
double XMLToFloat(const QString& S)
{
    QString t = S.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    return ok ? v : 0.0;
}

// Four decimals in the user's locale with group separators removed: 1234.5 gives "1234.5000" with
// a dot or a comma.
QString FormatFloatTo3D(double R) { return QLocale().toString(R, 'f', 4).remove(QLocale().groupSeparator()); }

QString FormatStrFloatTo3D(const QString& S) { return FormatFloatTo3D(XMLToFloat(S)); }

// ---- Lookups and labels

#include "common/outputmonitor.h"

namespace {

// Channel descriptions cover the whole channel space, as fixtures may reach 4096.
constexpr std::int32_t DESCRIBED_CHANNELS = CHANNEL_COUNT;

TOutputMonitor* outputMonitor = nullptr;

// Runs once when this file's statics are initialised, registering a reset so that ResetGlobals
// clears the monitor pointer.
const bool monitorReset = [] {
    RegisterGlobalsReset([] { outputMonitor = nullptr; });
    return true;
}();

} // namespace

void SetOutputMonitor(TOutputMonitor* Monitor)
{
    (void)monitorReset;
    outputMonitor = Monitor;
}

TOutputMonitor* OutputMonitor() { return outputMonitor; }

// Channel 0, channels above 4096 and a missing monitor all give "".
QString GetChannelDescription(std::uint16_t Channel)
{
    if (Channel < 1 || Channel > DESCRIBED_CHANNELS || !outputMonitor)
        return {};
    return ShortText(outputMonitor->ChannelName(Channel).trimmed());
}

// Lists every fixture whose ChStart..ChEnd range holds the channel, joined with ", ", before the
// channel's own name: "Spot 1, Spot 2 - Dimmer".
QString GetFullChannelDescription(std::uint16_t Channel)
{
    if (Channel < 1 || Channel > DESCRIBED_CHANNELS || !outputMonitor)
        return {};
    const QString name = outputMonitor->ChannelName(Channel).trimmed();
    QString fixtures;
    const std::int32_t count = outputMonitor->FixtureCount();
    for (std::int32_t i = 0; i < count; ++i) {
        const TRecFixture f = outputMonitor->Fixture(i);
        if (Channel < f.ChStart || Channel > f.ChEnd)
            continue;
        if (fixtures.isEmpty())
            fixtures = f.DisplayName.trimmed();
        else
            fixtures += QLatin1String(", ") + f.DisplayName;
    }
    if (fixtures.isEmpty())
        return ShortText(name);
    if (name.isEmpty())
        return ShortText(fixtures);
    return ShortText(fixtures + QLatin1String(" - ") + name);
}

// Keeps only "+", "-", "<", ">" and upper-case ASCII letters: "Go +5 >" gives "G+>".
QString GetCommand(const QString& S)
{
    QString result;
    for (QChar c : S)
        if (c == u'+' || c == u'-' || c == u'<' || c == u'>' || (c >= u'A' && c <= u'Z'))
            result.append(c);
    return ShortText(result);
}

// Uses the same 0x00BBGGRR layout as TColor, so RGB(255, 0, 0) is 255.
std::uint32_t RGB(std::uint8_t R, std::uint8_t G, std::uint8_t B)
{
    return std::uint32_t(R) + std::uint32_t(G) * 256u + std::uint32_t(B) * 65536u;
}

// The tens of Stage pick the prefix and the units give the number plus one: 23 gives "C4"
// ("C\r\n4" with CR), and 0 gives "1". Stages outside 0..38 show as 39, "CS10".
QString GetStateStageDescription(std::int32_t Stage, bool CR)
{
    static const char* const prefixes[] = {"", "S", "C", "CS"};
    if (Stage < 0 || Stage > 38)
        Stage = 39;
    const QString separator = CR ? QStringLiteral("\r\n") : QString();
    const int group = Stage / 10;
    const QString number = QString::number(Stage % 10 + 1);
    if (group == 0)
        return number;
    return QString::fromLatin1(prefixes[group]) + separator + number;
}

// A state from 0 to 15 adds its letter from the table: stage 12 with state 1 gives "S3 S". Other
// states add nothing.
QString GetStateDescription(std::int32_t Stage, std::int32_t State)
{
    static const char StateLetters[] = "ASDFGHJKLZXCVBNM";
    QString s = GetStateStageDescription(Stage, false);
    if (State >= 0 && State <= 15)
        s += QLatin1Char(' ') + QString(QLatin1Char(StateLetters[State]));
    return s;
}

// Gives "[S3 S] - Name", or only the bracketed part when the trimmed name is empty.
QString GetStateDescriptionForQuickMacro(std::int32_t Stage, std::int32_t State, const QString& Name)
{
    QString s = QLatin1Char('[') + GetStateDescription(Stage, State) + QLatin1Char(']');
    const QString name = Name.trimmed();
    if (!name.isEmpty())
        s += QLatin1String(" - ") + name;
    return ShortText(s);
}

// Reads the digits, and the first "." or "," marks the decimals. A "-" anywhere negates the value
// when allowed. "-1,5 kg" gives -1.5, "1.234.5" gives 1.2345, ".5" gives 0.5, and text without
// digits gives 0.
double RealValue(const QString& S, bool AllowMinus)
{
    QString digits;
    bool decimals = false;
    for (QChar c : S) {
        if (c >= u'0' && c <= u'9') {
            digits.append(c);
        } else if ((c == u'.' || c == u',') && !decimals) {
            // Only the first separator marks the decimals; later ones are dropped.
            decimals = true;
            digits.append(u'.');
        }
    }
    if (digits.startsWith(u'.'))
        digits.prepend(u'0');
    if (digits.endsWith(u'.'))
        digits.append(u'0');
    if (digits.isEmpty())
        return 0.0;
    bool ok = false;
    double v = QLocale::c().toDouble(digits, &ok);
    if (!ok)
        return 0.0;
    if (AllowMinus && S.contains(u'-'))
        v = -v;
    return v;
}
