#pragma once
// What the quick macro editor computes: the macro of a key (made when missing),
// the state picker's entries, and the channel items of a macro.

#include <QString>

#include <cstdint>
#include <vector>

class TMacro;
class TMacros;
class TStates;

// The macro of key Key (0..11, "F1".."F12"); appended to Macros when there is none.
TMacro& QuickMacroForEditing(TMacros& Macros, int Key);

// An entry of the state picker: the none entry has Stage and State -1.
struct TQuickMacroStateEntry {
    QString Text;
    std::int32_t Stage = -1;
    std::int32_t State = -1;
};
// The none entry, then every state of the grid that is not empty, in list order.
std::vector<TQuickMacroStateEntry> QuickMacroStateEntries(const TStates& States);
// The entry showing the macro's state; 0 (none) when its stage or state is -1 or no
// entry matches.
int QuickMacroStateEntryIndex(const std::vector<TQuickMacroStateEntry>& Entries, std::int32_t Stage,
                              std::int32_t State);

// Channel and value as the item list shows them: four digits.
QString QuickMacroItemText(int Number);
// False when the macro already has an item on Channel: nothing is added.
bool AddQuickMacroItem(TMacro& Macro, std::uint16_t Channel, std::uint8_t Value);
// Sets the value of the item on Channel; false when there is none.
bool SetQuickMacroItemValue(TMacro& Macro, std::uint16_t Channel, std::uint8_t Value);
