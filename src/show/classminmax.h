#pragma once
// Min/max tables: a per-channel output range. The active table is copied into the
// program-wide ChannelMinTable and ChannelMaxTable, which the final merge reads for
// every channel of every frame. The show holds one TMinMaxTables, stored as its
// "minmaxtables" section.

#include "common/dmxpublic.h"

#include <QString>
#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <vector>

// Minimum and maximum output of each channel. Every minimum 0 and every maximum
// 255 (the neutral state) stands for no table and lets values pass unchanged.
extern TWatchedDMXArray ChannelMinTable;
extern TWatchedDMXArray ChannelMaxTable;

// Puts the neutral state into the two program-wide arrays.
void ResetChannelMinMax();

class TMinMaxTable {
public:
    TMinMaxTable() { ResetMinMax(); }

    QString Name;
    // A minimum above its maximum is kept and applied as it is.
    TDMXArray MinTable;
    TDMXArray MaxTable;

    // Minimum 0 and maximum 255 on every channel.
    void ResetMinMax();
    // Copies this table into ChannelMinTable and ChannelMaxTable.
    void LoadMinMaxTable() const;

    // Fills the "minmaxtable" element that the caller created.
    void GetXML(pugi::xml_node Node) const;
    // Reads a "minmaxtable" element. The hex texts read as channel arrays do, so a
    // missing "max" gives a maximum of 0 on every channel.
    void Define(pugi::xml_node Node);
};

class TMinMaxTables {
public:
    TMinMaxTables() = default;
    TMinMaxTables(const TMinMaxTables&) = delete;
    TMinMaxTables& operator=(const TMinMaxTables&) = delete;

    // In the order added or read; the list owns its tables.
    std::vector<std::unique_ptr<TMinMaxTable>> MinMaxTables;
    // None, or a table of MinMaxTables. Set it through the Set... calls below so
    // that the program-wide arrays follow.
    TMinMaxTable* ActiveMinMaxTable = nullptr;

    std::int32_t Count() const { return static_cast<std::int32_t>(MinMaxTables.size()); }
    // Appends a new neutral table with that name (cut to 255 characters).
    TMinMaxTable* Add(const QString& Name);
    TMinMaxTable* Add(std::unique_ptr<TMinMaxTable> Table);
    // Removes and frees Table when it is in the list; the active table is made
    // inactive (neutral arrays) before it goes.
    void Remove(const TMinMaxTable* Table);
    // Frees every table and makes none active, with the arrays neutral: a new show.
    void Clear();

    // The first table whose name equals Name with only a-z folded to upper case.
    // The empty name finds the first unnamed table.
    TMinMaxTable* GetMinMaxTableByName(const QString& Name) const;
    // Found: that table becomes active and fills the arrays. Not found: none is
    // active and the arrays are neutral.
    void SetActiveMinMaxTable(const QString& Name);
    // The selector's "none": no table active, whatever the tables are named.
    void SetNoActiveMinMaxTable();

    // Fills the "minmaxtables" element that the caller created.
    void GetXML(pugi::xml_node Node) const;
    // Replaces every table with one per element child, then activates the table
    // that "activeminmaxtable" names (the empty name when it is missing).
    void Define(pugi::xml_node Node);
};
