#pragma once
// What the main window's panels show that needs no display: the key letters of
// the rows, the filter captions, the signal page captions and the status light.

#include <QColor>
#include <QString>

// Columns of the state row: 16 states and the INPUT column of playback mode.
constexpr int STATE_COLUMNS = 17;
constexpr int INPUT_COLUMN = 16;
constexpr int PRESET_COUNT = 9;
constexpr int QUICK_MACRO_COUNT = 12;

// The key letter of a state column: A S D F G H J K L Z X C V B N M, then P for INPUT.
QString StateKeyLabel(int Index);
// The name shown under a state column's key: "INPUT" for the INPUT column, else empty.
QString StateFixedName(int Index);
// The key letter of a preset: Q W E R T Y U I O.
QString PresetKeyLabel(int Index);
// The key of a quick macro: "F1" to "F12".
QString QuickMacroKeyLabel(int Index);

// The captions of the two fixed program filters in the current language.
QString FilterAllCaption();
QString FilterGreaterThan0Caption();
// A page button of the signal panel shows the first three letters of its text.
QString SignalPageCaption(const QString& Text);

// The status light's next colour at a refresh: green while every port works;
// while one fails it alternates between green and red.
QColor StatusLightGreen();
QColor StatusLightRed();
QColor NextStatusLightColour(const QColor& Now, bool Error);
