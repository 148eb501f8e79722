#include "common/dmxpublic.h"

#include <vector>

TChannelArray<TQuickMacroChannelOutput, CHANNEL_COUNT> WPQuickMacroChannelOutputs;
QString WPProgram;
QString WPVersion;
QString WPBaseDir;
bool WPShowDMXAsPercent = false;
TProgramMode WPMode = pmZezeDIR;
TDMXArray ChannelOut;
TInputArray ChannelIn;
TChannelFlags ChannelReset;
std::uint8_t ChannelResetValue = 0;
TInputArray WPInputDMX;
bool WPProcessInput = false;
bool WPRecordingDMX = false;
bool WPRecordingDMXFirstScene = false;
bool WPRecordingDMXStop = false;
std::int32_t WPRecordDMXStartChannel = 0;
std::int32_t WPRecordDMXCount = 0;
std::int32_t WPRecordDMXTime = 0;

namespace {

std::vector<std::function<void()>>& resets()
{
    static std::vector<std::function<void()>> list;
    return list;
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    // Lower-case digits read as their values too; the program itself writes upper case.
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return 15;
}

constexpr char kHex[] = "0123456789ABCDEF";

} // namespace

void CopyDMXArray(const TDMXArray& Source, TDMXArray& Dest) { Dest = Source; }

void ResetDMXArray(TDMXArray& Source) { Source.fill(0); }

std::uint8_t HexToByte(QChar P1, QChar P2)
{
    return static_cast<std::uint8_t>(16 * hexDigit(P1) + hexDigit(P2));
}

QString ChannelValuesToHex(const std::uint8_t* values, int count)
{
    int last = count;
    while (last > 0 && values[last - 1] == 0)
        --last;
    QString result(last * 2, Qt::Uninitialized);
    QChar* out = result.data();
    for (int i = 0; i < last; ++i) {
        *out++ = QLatin1Char(kHex[values[i] >> 4]);
        *out++ = QLatin1Char(kHex[values[i] & 0x0F]);
    }
    return result;
}

bool HexToChannelValues(std::uint8_t* values, int count, const QString& S)
{
    std::fill(values, values + count, std::uint8_t{0});
    const qsizetype len = S.size();
    if (len % 2 != 0 || len > 2 * static_cast<qsizetype>(count))
        return false;
    const QChar* in = S.constData();
    for (qsizetype k = 0; k < len / 2; ++k)
        values[k] = HexToByte(in[2 * k], in[2 * k + 1]);
    return true;
}

QString DMXArrayToString(const TDMXArray& Source)
{
    return ChannelValuesToHex(Source.data(), CHANNEL_COUNT);
}

void StringToDMXArray(TDMXArray& Source, const QString& S)
{
    HexToChannelValues(Source.data(), CHANNEL_COUNT, S);
}

TChannelOffsets ChannelBlockOffsets(std::int64_t base, std::int64_t count)
{
    const std::int64_t first = std::max<std::int64_t>(0, 1 - base);
    const std::int64_t last = std::min<std::int64_t>(count, CHANNEL_COUNT + 1 - base);
    return {first, std::max(first, last)};
}

QString ShortText(const QString& s)
{
    if (s.size() <= SHORT_TEXT_LENGTH)
        return s;
    qsizetype n = SHORT_TEXT_LENGTH;
    if (s.at(n - 1).isHighSurrogate())
        --n;
    return s.left(n);
}

void RegisterGlobalsReset(std::function<void()> reset) { resets().push_back(std::move(reset)); }

void ResetGlobals()
{
    WPQuickMacroChannelOutputs.fill(TQuickMacroChannelOutput{});
    WPProgram.clear();
    WPVersion.clear();
    WPBaseDir.clear();
    WPShowDMXAsPercent = false;
    WPMode = pmZezeDIR;
    ChannelOut.fill(0);
    ChannelIn.fill(0);
    ChannelReset.fill(false);
    ChannelResetValue = 0;
    WPInputDMX.fill(0);
    WPProcessInput = false;
    WPRecordingDMX = false;
    WPRecordingDMXFirstScene = false;
    WPRecordingDMXStop = false;
    WPRecordDMXStartChannel = 0;
    WPRecordDMXCount = 0;
    WPRecordDMXTime = 0;
    for (const auto& reset : resets())
        reset();
}
