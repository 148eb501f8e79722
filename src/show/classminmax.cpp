/*
 * Holds the program-wide min/max arrays and the show's min/max tables, and keeps the arrays equal
 * to the active table or neutral. Every change of the active table, whether by choosing, removing,
 * clearing or reading XML, goes through SetActiveMinMaxTable or SetNoActiveMinMaxTable, which copy
 * the table or reset the arrays. The arrays are made neutral at start-up and again on each
 * registered reset of the program's globals.
 */
#include "show/classminmax.h"

#include "common/names.h"
#include "common/xmlutil.h"

#include <algorithm>

// Defined before registered in this file, so they are constructed before its initializer fills
// them.
TWatchedDMXArray ChannelMinTable;
TWatchedDMXArray ChannelMaxTable;

namespace {

// The arrays start neutral and every reset of the program's state makes them so again.
const bool registered = [] {
    ResetChannelMinMax();
    RegisterGlobalsReset([] { ResetChannelMinMax(); });
    return true;
}();

} // namespace

void ResetChannelMinMax()
{
    (void)registered;
    ChannelMinTable.fill(0);
    ChannelMaxTable.fill(255);
}

void TMinMaxTable::ResetMinMax()
{
    MinTable.fill(0);
    MaxTable.fill(255);
}

void TMinMaxTable::LoadMinMaxTable() const
{
    ChannelMinTable = MinTable;
    ChannelMaxTable = MaxTable;
}

void TMinMaxTable::GetXML(pugi::xml_node Node) const
{
    SetAttributeString(Node, QStringLiteral("name"), Name);
    SetAttributeString(Node, QStringLiteral("min"), DMXArrayToString(MinTable));
    SetAttributeString(Node, QStringLiteral("max"), DMXArrayToString(MaxTable));
}

void TMinMaxTable::Define(pugi::xml_node Node)
{
    // Reset first so each table read starts neutral; the name is cut to 255 characters.
    ResetMinMax();
    Name = ShortText(GetAttributeString(Node, QStringLiteral("name")));
    StringToDMXArray(MinTable, GetAttributeString(Node, QStringLiteral("min")));
    StringToDMXArray(MaxTable, GetAttributeString(Node, QStringLiteral("max")));
}

TMinMaxTable* TMinMaxTables::Add(const QString& Name)
{
    auto table = std::make_unique<TMinMaxTable>();
    table->Name = ShortText(Name);
    return Add(std::move(table));
}

TMinMaxTable* TMinMaxTables::Add(std::unique_ptr<TMinMaxTable> Table)
{
    // A null table is not appended, and null is returned.
    if (!Table)
        return nullptr;
    MinMaxTables.push_back(std::move(Table));
    return MinMaxTables.back().get();
}

void TMinMaxTables::Remove(const TMinMaxTable* Table)
{
    // Matched by pointer, not by name, so one of two same-named tables can be removed.
    auto it = std::find_if(MinMaxTables.begin(), MinMaxTables.end(),
                           [&](const auto& t) { return t.get() == Table; });
    if (it == MinMaxTables.end())
        return;
    // Made inactive before the erase, so ActiveMinMaxTable never points at a freed table and the
    // arrays drop its ranges.
    if (ActiveMinMaxTable == Table)
        SetNoActiveMinMaxTable();
    MinMaxTables.erase(it);
}

void TMinMaxTables::Clear()
{
    SetNoActiveMinMaxTable();
    MinMaxTables.clear();
}

TMinMaxTable* TMinMaxTables::GetMinMaxTableByName(const QString& Name) const
{
    for (const auto& table : MinMaxTables)
        if (SameName(table->Name, Name))
            return table.get();
    return nullptr;
}

void TMinMaxTables::SetActiveMinMaxTable(const QString& Name)
{
    // The name is cut the same way as stored names are, so a long name still matches.
    ActiveMinMaxTable = GetMinMaxTableByName(ShortText(Name));
    if (ActiveMinMaxTable)
        ActiveMinMaxTable->LoadMinMaxTable();
    else
        ResetChannelMinMax();
}

void TMinMaxTables::SetNoActiveMinMaxTable()
{
    ActiveMinMaxTable = nullptr;
    ResetChannelMinMax();
}

void TMinMaxTables::GetXML(pugi::xml_node Node) const
{
    for (const auto& table : MinMaxTables)
        table->GetXML(AddChild(Node, QStringLiteral("minmaxtable")));
    // Written only when a table is active; otherwise the reader gets the empty name.
    if (ActiveMinMaxTable)
        SetAttributeString(Node, QStringLiteral("activeminmaxtable"), ActiveMinMaxTable->Name);
}

void TMinMaxTables::Define(pugi::xml_node Node)
{
    // No reference to a freed table may outlive the old list.
    ActiveMinMaxTable = nullptr;
    MinMaxTables.clear();
    // Every element child becomes a table, whatever its element name.
    for (pugi::xml_node child : ElementChildren(Node)) {
        auto table = std::make_unique<TMinMaxTable>();
        table->Define(child);
        MinMaxTables.push_back(std::move(table));
    }
    SetActiveMinMaxTable(GetAttributeString(Node, QStringLiteral("activeminmaxtable")));
}
