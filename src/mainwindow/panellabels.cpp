/*
 * Gives the captions of the main window's rows and panels, and the status light's colours. An
 * index outside a row's range gives an empty string.
 */
#include "mainwindow/panellabels.h"

#include "common/language.h"

namespace {

// N comes from the array itself, so a table's length sets the accepted range on its own.
template <std::size_t N>
QString pick(const char* const (&Letters)[N], int Index)
{
    if (Index < 0 || Index >= static_cast<int>(N))
        return QString();
    return QString::fromLatin1(Letters[Index]);
}

} // namespace

QString StateKeyLabel(int Index)
{
    // There are 17 letters, so index 16, the INPUT column, shows "P".
    static const char* const keys[] = {"A", "S", "D", "F", "G", "H", "J", "K", "L",
                                       "Z", "X", "C", "V", "B", "N", "M", "P"};
    return pick(keys, Index);
}

QString StateFixedName(int Index) { return Index == INPUT_COLUMN ? QStringLiteral("INPUT") : QString(); }

QString PresetKeyLabel(int Index)
{
    static const char* const keys[] = {"Q", "W", "E", "R", "T", "Y", "U", "I", "O"};
    return pick(keys, Index);
}

QString QuickMacroKeyLabel(int Index)
{
    if (Index < 0 || Index >= QUICK_MACRO_COUNT)
        return QString();
    // Example: index 0 gives "F1" and index 11 gives "F12".
    return QStringLiteral("F") + QString::number(Index + 1);
}

QString FilterAllCaption() { return LMnuFilter + QStringLiteral(": ") + LAllChannels; }

QString FilterGreaterThan0Caption() { return LMnuFilter + QStringLiteral(": ") + LGreaterThan0; }

QString SignalPageCaption(const QString& Text) { return Text.left(3); }

QColor StatusLightGreen() { return QColor(0x00, 0xFF, 0x00); }

QColor StatusLightRed() { return QColor(0xFF, 0x00, 0x00); }

QColor NextStatusLightColour(const QColor& Now, bool Error)
{
    if (!Error)
        return StatusLightGreen();
    // While there is an error, the light changes colour at each refresh; any colour other than
    // green turns to green.
    return Now == StatusLightGreen() ? StatusLightRed() : StatusLightGreen();
}
