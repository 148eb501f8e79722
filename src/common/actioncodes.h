#pragma once
// The DMX-input action codes that the command dispatcher knows, each with the
// description shown in the action table editor. A description ends with its
// code in square brackets, which GetAction reads back.

#include <QString>

struct TActionCode {
    const char* Code;
    const char* Description;
};

extern const TActionCode ActionCodes[67];

// The descriptions in table order, joined by "," with nothing after the last.
QString ActionsDescriptionText();
