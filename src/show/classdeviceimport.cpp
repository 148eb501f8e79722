/*
 * Turns the text of foreign fixture files into TDevice settings. Bytes are decoded by their
 * byte-order mark or by a UTF-8 check, cut into lines by forEachLine, and each line is split into
 * fields by position. The Avolites reader is a state machine whose state, current value list,
 * library and icon counter persist from line to line: header lines switch to a channel block (DMX
 * to END) or a range block (RANGE to REND). In the channel block, table lookups set role flags and
 * channels; in the range block, named value ranges are added. The Regia reader takes only model,
 * author and channel count, and both readers finish with PDefaultImage.
 */
#include "show/classdeviceimport.h"

#include "common/dmxpublic.h"
#include "common/dmxutils.h"
#include "common/names.h"
#include "show/classdevice.h"
#include "show/dmxcolors.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <limits>

namespace {

// Only the space character separates fields; a tab stays part of the field.
bool isBlank(QChar c) { return c == QLatin1Char(' '); }

// Lines end at CR, LF or CR LF.
template <typename Fn>
void forEachLine(const QString& text, Fn fn)
{
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        fn(text.mid(start, i - start));
        // A CR directly followed by LF ends one line, not two: "a\r\nb" gives "a" and "b", while
        // "a\n\nb" gives "a", "" and "b".
        if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    // A text ending in a line end gives no trailing empty line.
    if (start < n)
        fn(text.mid(start));
}

// A decimal number with an optional sign that fits 32 bits; anything else (hex,
// blanks, a number too large) is no number, so the line that holds it has no effect.
std::optional<std::int32_t> toInteger(const QString& s)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) {
        negative = s[i] == QLatin1Char('-');
        ++i;
    }
    // A lone sign or an empty string is no number.
    if (i == s.size())
        return std::nullopt;
    std::int64_t v = 0;
    for (; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        v = v * 10 + (c - u'0');
        // The bound is max + 1 so that "-2147483648" still fits; stopping here also keeps a long
        // run of digits from overflowing the 64-bit sum.
        if (v > std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1)
            return std::nullopt;
    }
    if (negative)
        v = -v;
    // Checked after the sign is applied, so "2147483648" is rejected while its negative passes.
    if (v > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(v);
}

// A channel count the channel space can hold; a larger one would only eat memory.
std::optional<std::int32_t> toChannelCount(const QString& s)
{
    const auto n = toInteger(s);
    // 0 and 4096 are both accepted; "4097" or "-1" give nullopt.
    if (n && *n >= 0 && *n <= MAX_DEVICE_CHANNELS)
        return n;
    return std::nullopt;
}

bool isUtf8(const QByteArray& bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        // Well-formed sequences only: no overlong forms, no surrogates, nothing past U+10FFFF.
        int len = 0;
        // lo and hi bound only the second byte: E0 needs A0..BF (no overlong form), ED at most 9F
        // (no surrogate), F0 at least 90 (no overlong form), F4 at most 8F (nothing past
        // U+10FFFF).
        unsigned lo = 0x80;
        unsigned hi = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
        } else if (c == 0xE0) {
            len = 3;
            lo = 0xA0;
        } else if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) {
            len = 3;
        } else if (c == 0xED) {
            len = 3;
            hi = 0x9F;
        } else if (c == 0xF0) {
            len = 4;
            lo = 0x90;
        } else if (c >= 0xF1 && c <= 0xF3) {
            len = 4;
        } else if (c == 0xF4) {
            len = 4;
            hi = 0x8F;
        } else {
            // Continuation bytes 80..BF, C0, C1 and F5..FF cannot start a sequence.
            return false;
        }
        // The length check comes first, so a sequence cut short at the end is rejected before p[i
        // + 1] is read.
        if (n - i < len || p[i + 1] < lo || p[i + 1] > hi)
            return false;
        for (int k = 2; k < len; ++k)
            if (p[i + k] < 0x80 || p[i + k] > 0xBF)
                return false;
        i += len;
    }
    return true;
}

// Pairs an attribute letter with pointers to a role's flag and channel, so one loop can set any
// role.
struct TLetterRole {
    char16_t Letter;
    bool TDevice::*Available;
    std::int32_t TDevice::*Channel;
};

// LETTER('A', ColorI) expands to {u'A', &TDevice::ColorIAvailable, &TDevice::ColorIChannel}.
#define LETTER(L, R) TLetterRole{u##L, &TDevice::R##Available, &TDevice::R##Channel}

// Attribute letters of an Avolites channel line.
const TLetterRole LetterRoles[] = {
    LETTER('A', ColorI), LETTER('E', Pan),    LETTER('F', Tilt),    LETTER('G', Iris),  LETTER('H', Dimmer),
    LETTER('I', GoboI),  LETTER('J', GoboII), LETTER('K', GoboRot), LETTER('L', Focus), LETTER('N', ColorII),
    LETTER('O', Strobe), LETTER('P', Prisma), LETTER('Q', Zoom),    LETTER('S', Frost),
};

#undef LETTER

// A RANGE line's channel is compared with Channel; a match sends the following values to List and
// their names to the library member Library.
struct TRangeTarget {
    std::int32_t TDevice::*Channel;
    TDeviceParametersValues TDevice::*List;
    TParameterLibrary TParameterLibraries::*Library;
};

// The roles a RANGE line can name, in the order they are tried.
const TRangeTarget RangeTargets[] = {
    {&TDevice::ColorIChannel, &TDevice::ColorI, &TParameterLibraries::Color},
    {&TDevice::ColorIIChannel, &TDevice::ColorII, &TParameterLibraries::Color},
    {&TDevice::GoboIChannel, &TDevice::GoboI, &TParameterLibraries::Gobo},
    {&TDevice::GoboIIChannel, &TDevice::GoboII, &TParameterLibraries::Gobo},
    {&TDevice::PrismaChannel, &TDevice::Prisma, &TParameterLibraries::Prisma},
};

struct TColorWord {
    const char* Word;
    const char* AlsoWord; // must be present as well, or nullptr
    char16_t Letter;
};

// Searched in this order: the first word found decides ("DARK_RED" is red).
const TColorWord ColorWords[] = {
    {"WHITE", nullptr, u'A'},  {"YELLOW", nullptr, u'C'}, {"LAVAND", nullptr, u'B'}, {"RED", nullptr, u'G'},
    {"ROSE", nullptr, u'I'},   {"PINK", nullptr, u'I'},   {"PURPLE", nullptr, u'J'}, {"MAGENTA", nullptr, u'J'},
    {"VIOLET", nullptr, u'K'}, {"CYAN", nullptr, u'M'},   {"MARINE", nullptr, u'M'}, {"BLUE", nullptr, u'O'},
    {"DARK", "GREEN", u'S'},   {"GREEN", nullptr, u'R'},  {"AMBER", nullptr, u'V'},  {"ORANGE", nullptr, u'V'},
    {"MARRON", nullptr, u'X'},
};

} // namespace

QString DecodeFixtureText(const QByteArray& Bytes)
{
    // A UTF-8 mark is dropped before decoding, so it never reaches the first field.
    if (Bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(Bytes.mid(3));
    if (Bytes.startsWith("\xFF\xFE") || Bytes.startsWith("\xFE\xFF")) {
        // FF FE is little-endian and FE FF big-endian; the two mark bytes are skipped.
        QStringDecoder decoder(Bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                               QStringDecoder::Flag::Stateless);
        return decoder.decode(Bytes.mid(2));
    }
    // Without a mark, text that is valid UTF-8 is read as UTF-8; anything else falls back to
    // Latin-1, which maps each byte to one character.
    if (isUtf8(Bytes))
        return QString::fromUtf8(Bytes);
    return QString::fromLatin1(Bytes);
}

std::optional<QString> ReadFixtureTextFile(const QString& FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return DecodeFixtureText(file.readAll());
}

QString GetStringByPosition(const QString& Source, std::int32_t C)
{
    if (C < 1)
        return {};
    const QString s = ShortText(Source);
    // Field collects characters, Quoted keeps everything up to the closing quote, and Gap skips a
    // run of blanks.
    enum class TState { Field, Quoted, Gap } state = TState::Field;
    std::int32_t n = 1;
    QString t;
    for (const QChar ch : s) {
        switch (state) {
        case TState::Field:
            // An opening quote clears what the field had collected so far.
            if (ch == QLatin1Char('"')) {
                t.clear();
                state = TState::Quoted;
            } else if (isBlank(ch)) {
                // The blank ends field n; when it is the wanted field, that field is returned at
                // once.
                if (n == C)
                    return Trim(t);
                t.clear();
                ++n;
                state = TState::Gap;
            } else {
                t.append(ch);
            }
            break;
        case TState::Quoted:
            if (ch == QLatin1Char('"'))
                state = TState::Field;
            else
                t.append(ch);
            break;
        case TState::Gap:
            if (n > C)
                return {};
            if (ch == QLatin1Char('"')) {
                t.clear();
                state = TState::Quoted;
            } else if (!isBlank(ch)) {
                t.append(ch);
                state = TState::Field;
            }
            break;
        }
    }
    // At the end, the field being read counts only if it is number C; a trailing blank has already
    // opened an empty field, so field 3 of "a b " is empty.
    return n == C ? Trim(t) : QString();
}

QString GetRegiaStringByPosition(const QString& Source, std::int32_t C)
{
    QString s = ShortText(Source);
    // With "=" turned into a blank, "DMX_CHANNELS=12" reads "12" as field 2.
    s.replace(QLatin1Char('='), QLatin1Char(' '));
    s.replace(QLatin1Char(','), QLatin1Char(' '));
    QString collapsed;
    collapsed.reserve(s.size());
    for (const QChar ch : s) {
        if (isBlank(ch) && !collapsed.isEmpty() && isBlank(collapsed.back()))
            continue;
        collapsed.append(ch);
    }
    return GetStringByPosition(collapsed, C);
}

QString NewImage(std::int32_t Seq, const QString& Desc)
{
    // The first entry of ColorWords in table order wins: "DARK_GREEN" matches DARK together with
    // GREEN and gets 'S', while "DARK_RED" lacks GREEN and falls through to RED.
    for (const TColorWord& w : ColorWords) {
        if (!Desc.contains(QLatin1String(w.Word)))
            continue;
        if (w.AlsoWord && !Desc.contains(QLatin1String(w.AlsoWord)))
            continue;
        // The icon is ICON_LETTERS copies of the colour's letter.
        return QString(ICON_LETTERS, QChar(w.Letter));
    }
    return ImageFromNumber(Seq);
}

// Uses the program's parameter library.
void TDevice::LoadFromAvolites(const QString& Text) { LoadFromAvolites(Text, ParameterLibrary()); }

void TDevice::LoadFromAvolites(const QString& Text, TParameterLibraries& Library)
{
    // With no valid TYPE line, ChannelDesc stays empty, so channel lines set roles but store no
    // descriptions.
    ChannelDesc.clear();
    enum class TState { Header, Channels, Ranges } state = TState::Header;
    TDeviceParametersValues* target = nullptr;
    TParameterLibrary* targetLibrary = nullptr;
    // Passed to NewImage for each added range and reset to 1 at every RANGE line.
    std::int32_t counter = 0;

    forEachLine(Text, [&](const QString& line) {
        // An empty line also passes all_of and is skipped; only a ';' in the first column marks a
        // comment.
        if (line.startsWith(QLatin1Char(';')) || std::all_of(line.begin(), line.end(), isBlank))
            return;
        const QString source = ShortText(line);
        const auto field = [&source](std::int32_t c) { return GetStringByPosition(source, c); };
        const QString key = field(1);

        switch (state) {
        case TState::Header:
            if (key == QLatin1String("NAME")) {
                Manufacturer = field(2);
                Model = field(3);
            } else if (key == QLatin1String("TYPE")) {
                // The channel count is field 3; an invalid count leaves ChannelCount and
                // ChannelDesc as they were.
                if (const auto count = toChannelCount(field(3))) {
                    ChannelCount = *count;
                    ChannelDesc = QStringList(ChannelCount, QString());
                }
            } else if (key == QLatin1String("DMX")) {
                state = TState::Channels;
            } else if (key == QLatin1String("MIRROR")) {
                // Kind 1 makes a scan and kind 2 a moving head, while any other kind keeps the
                // type; angles apply only when both are numbers, and 0 keeps the current angle
                // (170 and 110 by default).
                const QString kind = field(2);
                if (kind == QLatin1String("1"))
                    FixtureType = ftScan;
                else if (kind == QLatin1String("2"))
                    FixtureType = ftMovehead;
                const auto pan = toInteger(field(3));
                const auto tilt = toInteger(field(4));
                if (pan && tilt) {
                    if (*pan != 0)
                        Angle3DPan = *pan;
                    if (*tilt != 0)
                        Angle3DTilt = *tilt;
                }
            } else if (key == QLatin1String("RANGE")) {
                // RANGE is matched against channels already assigned, so it works only after the
                // DMX block; for an unknown channel the state stays Header and the range lines
                // that follow are read as header lines.
                const std::int32_t channel = toInteger(field(2)).value_or(0);
                if (channel == 0)
                    break;
                // When two roles share a channel, the first role in RangeTargets takes the ranges.
                for (const TRangeTarget& r : RangeTargets) {
                    if (this->*r.Channel == channel) {
                        target = &(this->*r.List);
                        targetLibrary = &(Library.*r.Library);
                        counter = 1;
                        state = TState::Ranges;
                        break;
                    }
                }
            }
            break;

        case TState::Channels: {
            if (key == QLatin1String("END")) {
                state = TState::Header;
                break;
            }
            // Fields of a channel line: 4 is the role channel, 7 the attribute letter and 9 the
            // description.
            const std::int32_t channel = toInteger(field(4)).value_or(0);
            // A role channel outside the channel space could never be played.
            if (channel < 1 || channel > CHANNEL_COUNT)
                break;
            const QString letter = field(7);
            // Descriptions are stored only within the count from TYPE.
            if (channel <= ChannelDesc.size())
                ChannelDesc[channel - 1] = field(9);
            if (letter.size() != 1)
                break;
            // An unknown letter sets no role; a later line with the same letter replaces the
            // channel.
            for (const TLetterRole& r : LetterRoles) {
                if (letter.at(0) == QChar(r.Letter)) {
                    this->*r.Available = true;
                    this->*r.Channel = channel;
                    break;
                }
            }
            break;
        }

        case TState::Ranges: {
            if (key == QLatin1String("REND")) {
                target = nullptr;
                targetLibrary = nullptr;
                state = TState::Header;
                break;
            }
            // In a range line, field 1 is the first value, field 2 the last and field 3 the name.
            const QString name = ClearSpaces(Clear(AsciiUpper(field(3))));
            const auto first = toInteger(key);
            const auto last = toInteger(field(2));
            // A line whose values are not both numbers in 0..255 adds nothing and does not advance
            // the counter.
            if (!first || !last || *first < 0 || *first > 255 || *last < 0 || *last > 255)
                break;
            target->AddParameterValue(name, std::uint8_t(*first), std::uint8_t(*last), 0);
            // A name the library already holds keeps its existing icon.
            if (!targetLibrary->Find(name))
                targetLibrary->Add(name, NewImage(counter, name));
            ++counter;
            break;
        }
        }
    });

    PDefaultImage();
}

void TDevice::LoadFromRegia(const QString& Text)
{
    ChannelDesc.clear();
    forEachLine(Text, [&](const QString& line) {
        // Everything from "//" on is a comment.
        const qsizetype comment = line.indexOf(QLatin1String("//"));
        const QString source = Trim(comment < 0 ? line : line.left(comment));
        if (source.isEmpty())
            return;
        const auto field = [&source](std::int32_t c) { return GetRegiaStringByPosition(source, c); };
        const QString key = field(1);
        if (key == QLatin1String("FIXTURE")) {
            Model = field(2);
        } else if (key == QLatin1String("AUTHOR")) {
            Manufacturer = field(2);
        } else if (key == QLatin1String("DMX_CHANNELS")) {
            const QString value = field(2);
            const auto number = toInteger(value);
            // "DMX_CHANNELS=5000" changes nothing, but a value that is not a number clears the
            // descriptions and keeps ChannelCount.
            if (number && !toChannelCount(value))
                return; // a count the channel space cannot hold changes nothing
            ChannelDesc.clear();
            if (number) {
                ChannelCount = *number;
                ChannelDesc = QStringList(ChannelCount, QString());
            }
        }
    });
    PDefaultImage();
}
