/*
 * Reads the signed value typed on the key command line, turns it into a fader position by the
 * fader's tag, and decides which button codes a typed code lists and in which order.
 */
#include "mainwindow/keycommand.h"

#include "common/names.h"

#include <algorithm>
#include <cstdint>

QString KeyCommandValueText(const QString& Text)
{
    QString collected;
    for (QChar c : Text.toUpper())
        if (c.isDigit() && c.unicode() < 128)
            collected.append(c);
        else if (c == u'-')
            collected.append(c);
    if (collected.isEmpty())
        return {};
    // Only a leading minus makes the value negative; later minus signs are dropped, so "5-3" gives
    // "53".
    const bool negative = collected.front() == u'-';
    QString digits;
    for (QChar c : collected)
        if (c != u'-')
            digits.append(c);
    return negative ? QStringLiteral("-") + digits : digits;
}

std::optional<std::int32_t> KeyCommandValue(const QString& ValueText)
{
    bool ok = false;
    const int v = ValueText.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

QString KeyCommandUnit(std::int32_t FaderTag)
{
    switch (FaderTag) {
    case 1:
    case 8:
        return QStringLiteral("ms");
    case 2:
    case 9:
        return QStringLiteral("%");
    default:
        return {};
    }
}

std::int32_t KeyCommandPosition(std::int32_t FaderTag, std::int32_t Value)
{
    switch (FaderTag) {
    case 1:
    case 8:
        // Truncating division into 20 ms ticks: 150 ms gives position 7.
        return Value / 20;
    case 9:
        // Far past any fader's end either way; the fader holds it at its limit.
        return Value > INT32_MAX - 100 ? INT32_MAX : Value + 100;
    default:
        return Value;
    }
}

bool KeyCommandMatches(const QString& ButtonCode, const QString& Typed)
{
    if (Typed.isEmpty() || ButtonCode.isEmpty())
        return false;
    // A plain prefix test: "TF-" is no prefix of "TF", so that one code is added by name.
    return ButtonCode.startsWith(Typed) || (Typed == QLatin1String("TF-") && ButtonCode == QLatin1String("TF"));
}

bool KeyCommandEntryLess(const QString& CodeA, const QString& HintA, const QString& CodeB, const QString& HintB)
{
    // A nonzero CompareNames result decides by code; the hints break ties between equal codes
    // only.
    if (const int c = CompareNames(CodeA, CodeB))
        return c < 0;
    return CompareNames(HintA, HintB) < 0;
}

QString ClearHint(const QString& Hint)
{
    QString s = Hint;
    s.replace(u'\r', u' ');
    s.replace(u'\n', u' ');
    return s;
}
