/*
 * Small helpers over the show's macros and states. A key's macro is found by its name, the state
 * picker's list is built and then searched by its stage and state pair, and channel items are
 * matched by channel number, so a macro keeps at most one item per channel.
 */
#include "editors/quickmacroeditor.h"

#include "common/dmxutils.h"
#include "common/language.h"
#include "show/classcontrols.h"
#include "show/classstate.h"

TMacro& QuickMacroForEditing(TMacros& Macros, int Key)
{
    // Key 0 gives "F1" and key 11 gives "F12"; this name is what Macros is searched and extended
    // by.
    const QString name = QStringLiteral("F") + QString::number(Key + 1);
    if (TMacro* m = Macros.Get(name))
        return *m;
    return *Macros.Add(name);
}

std::vector<TQuickMacroStateEntry> QuickMacroStateEntries(const TStates& States)
{
    std::vector<TQuickMacroStateEntry> entries;
    entries.push_back({QStringLiteral("[ ") + LNone + QStringLiteral(" ]"), -1, -1});
    for (const auto& s : States.States)
        if (!s->Empty())
            entries.push_back({GetStateDescriptionForQuickMacro(s->StageIndex, s->StateIndex, s->StateName),
                               s->StageIndex, s->StateIndex});
    return entries;
}

int QuickMacroStateEntryIndex(const std::vector<TQuickMacroStateEntry>& Entries, std::int32_t Stage,
                              std::int32_t State)
{
    if (Stage == -1 || State == -1)
        return 0;
    // The search starts at 1, so the none entry at index 0 is never matched; it is only returned
    // as the fallback.
    for (std::size_t i = 1; i < Entries.size(); ++i)
        if (Entries[i].Stage == Stage && Entries[i].State == State)
            return static_cast<int>(i);
    return 0;
}

// Zero-padded to width 4 in base 10: 7 becomes "0007" and 512 becomes "0512".
QString QuickMacroItemText(int Number) { return QStringLiteral("%1").arg(Number, 4, 10, QLatin1Char('0')); }

bool AddQuickMacroItem(TMacro& Macro, std::uint16_t Channel, std::uint8_t Value)
{
    for (const TMacroItem& item : Macro.MacroItems)
        if (item.Channel == Channel)
            return false;
    Macro.Add(Channel, Value);
    return true;
}

bool SetQuickMacroItemValue(TMacro& Macro, std::uint16_t Channel, std::uint8_t Value)
{
    for (TMacroItem& item : Macro.MacroItems)
        if (item.Channel == Channel) {
            item.Value = Value;
            return true;
        }
    return false;
}
