#pragma once
// What the key command line computes without any widget: the value typed after a
// code, the fader position a value gives in its unit, which button codes a typed
// code matches, and the order of the listed entries.

#include <QString>

#include <cstdint>
#include <optional>

// The digits and minus signs of Text in order, negative when the first of them is a
// minus sign: "DE 1.5" gives "15", "TF-20" "-20", "PTD 3 5" "35"; empty without any.
QString KeyCommandValueText(const QString& Text);
// The value text as a number; none for an empty text, a lone minus sign or a
// number too long for an integer.
std::optional<std::int32_t> KeyCommandValue(const QString& ValueText);

// The unit a fader's tag gives a typed value: "ms" for 1 and 8, "%" for 2 and 9,
// empty for any other.
QString KeyCommandUnit(std::int32_t FaderTag);
// The fader position of a typed value: milliseconds become 20 ms ticks (truncated),
// a time factor is typed as a change from the normal speed 100.
std::int32_t KeyCommandPosition(std::int32_t FaderTag, std::int32_t Value);

// Whether a button with the code ButtonCode is listed for the typed code: its code
// begins with it, and "TF-" also lists "TF" so that a time factor can be negative.
bool KeyCommandMatches(const QString& ButtonCode, const QString& Typed);

// Entries sort by code, then hint, both ASCII case-insensitive; a code comes before
// its extensions ("P" before "P+" before "PAD").
bool KeyCommandEntryLess(const QString& CodeA, const QString& HintA, const QString& CodeB, const QString& HintB);

// A hint on one line: each carriage return and line feed becomes a blank.
QString ClearHint(const QString& Hint);
