/*
 * Exercises TMinMaxTables, a list of named tables that each hold a minimum and a maximum byte per
 * channel. Activating a table copies its two arrays into the global ChannelMinTable and
 * ChannelMaxTable. Activating an unknown name, or none, restores the neutral 0 and 255 everywhere.
 * GetXML writes each table as hex text and names the active one on the section. Define replaces
 * the list from XML and activates by that name, so reading also changes the globals.
 */
#include "support/testsupport.h"

#include "show/classminmax.h"

#include <pugixml.hpp>

#include <sstream>
#include <string>

namespace {

class MinMax : public KorvaneTest {};

// No declaration and no formatting, so two documents compare byte for byte.
std::string toText(const pugi::xml_node& node)
{
    std::ostringstream out;
    node.print(out, "", pugi::format_raw | pugi::format_no_declaration);
    return out.str();
}

// Neutral means every channel lets the full range through: minimum 0, maximum 255.
bool globalsNeutral()
{
    for (int c = 1; c <= CHANNEL_COUNT; ++c)
        if (ChannelMinTable[c] != 0 || ChannelMaxTable[c] != 255)
            return false;
    return true;
}

bool allEqual(const TDMXArray& a, std::uint8_t v)
{
    for (int c = 1; c <= CHANNEL_COUNT; ++c)
        if (a[c] != v)
            return false;
    return true;
}

// A section read from text; the document must outlive nothing but this call.
void defineFrom(TMinMaxTables& tables, const char* xml)
{
    pugi::xml_document doc;
    // An ASSERT inside a helper only leaves the helper, so the calling test runs on after a failed
    // parse.
    ASSERT_TRUE(doc.load_string(xml));
    tables.Define(doc.first_child());
}

TEST_F(MinMax, GlobalArraysAreNeutralAfterReset)
{
    ChannelMinTable[7] = 9;
    ChannelMaxTable[4096] = 1;
    // Entries changed at both ends of the channel range must come back to neutral.
    ResetGlobals();
    EXPECT_TRUE(globalsNeutral());
}

TEST_F(MinMax, ActivatingLoadsACopyAndAnUnknownNameRestoresNeutral)
{
    TMinMaxTables tables;
    // A new table starts neutral, with a 0 minimum and a 255 maximum on every channel.
    TMinMaxTable* t = tables.Add(QStringLiteral("limit"));
    EXPECT_TRUE(allEqual(t->MinTable, 0));
    EXPECT_TRUE(allEqual(t->MaxTable, 255));
    t->MinTable[3] = 10;
    t->MaxTable[3] = 200;

    // The name is found with its letters folded, so "LIMIT" activates "limit".
    tables.SetActiveMinMaxTable(QStringLiteral("LIMIT"));
    EXPECT_EQ(tables.ActiveMinMaxTable, t);
    EXPECT_EQ(ChannelMinTable[3], 10);
    EXPECT_EQ(ChannelMaxTable[3], 200);

    // The arrays hold a copy: an edit reaches them only through a new activation.
    t->MaxTable[3] = 100;
    EXPECT_EQ(ChannelMaxTable[3], 200);
    tables.SetActiveMinMaxTable(QStringLiteral("limit"));
    EXPECT_EQ(ChannelMaxTable[3], 100);

    tables.SetActiveMinMaxTable(QStringLiteral("nope"));
    EXPECT_EQ(tables.ActiveMinMaxTable, nullptr);
    EXPECT_TRUE(globalsNeutral());
}

TEST_F(MinMax, NameLookupFoldsOnlyAsciiLetters)
{
    TMinMaxTables tables;
    TMinMaxTable* plain = tables.Add(QStringLiteral("Stage Left 2"));
    TMinMaxTable* accented = tables.Add(QStringLiteral("écran"));
    TMinMaxTable* unnamed = tables.Add(QString());
    tables.Add(QString()); // a second unnamed table is never found

    struct Case {
        QString name;
        TMinMaxTable* expected;
    };
    // Only A to Z fold. "éCRAN" matches "écran" because é is unchanged and CRAN folds to cran,
    // while "ÉCRAN" fails since É does not fold to é. A trailing blank also prevents a match, and
    // the empty name finds the first unnamed table.
    const Case cases[] = {
        {QStringLiteral("stage left 2"), plain},
        {QStringLiteral("STAGE LEFT 2"), plain},
        {QStringLiteral("Stage Left 2 "), nullptr},
        {QStringLiteral("écran"), accented},
        {QStringLiteral("ÉCRAN"), nullptr},
        {QStringLiteral("éCRAN"), accented},
        {QString(), unnamed},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tables.GetMinMaxTableByName(c.name), c.expected) << c.name.toStdString();
}

TEST_F(MinMax, NoneIsApartFromTheEmptyName)
{
    TMinMaxTables tables;
    TMinMaxTable* unnamed = tables.Add(QString());
    unnamed->MaxTable[1] = 50;

    // Activating the empty name finds the unnamed table, while SetNoActiveMinMaxTable is the way
    // to have no table active at all.
    tables.SetActiveMinMaxTable(QString());
    EXPECT_EQ(tables.ActiveMinMaxTable, unnamed);
    EXPECT_EQ(ChannelMaxTable[1], 50);

    tables.SetNoActiveMinMaxTable();
    EXPECT_EQ(tables.ActiveMinMaxTable, nullptr);
    EXPECT_TRUE(globalsNeutral());
}

TEST_F(MinMax, WriteReadWriteKeepsEveryChannelAndTheActiveTable)
{
    TMinMaxTables tables;
    TMinMaxTable* a = tables.Add(QStringLiteral("Limit"));
    a->MinTable[1] = 1;
    // Values at channel 1, the middle and the end test hex digits at every place. A maximum below
    // its minimum shows that any byte is accepted.
    a->MinTable[2048] = 0x7F;
    a->MinTable[4096] = 0xFE;
    a->MaxTable[1] = 200;
    a->MaxTable[4096] = 0;
    // The name holds characters that XML must escape, and it has to come back unchanged both as
    // the table name and as the active name.
    TMinMaxTable* b = tables.Add(QStringLiteral("Reverse <&\"> ü"));
    b->MinTable[10] = 200;
    b->MaxTable[10] = 10;
    tables.SetActiveMinMaxTable(QStringLiteral("Reverse <&\"> ü"));

    pugi::xml_document doc;
    pugi::xml_node section = doc.append_child("minmaxtables");
    tables.GetXML(section);
    EXPECT_STREQ(section.attribute("activeminmaxtable").value(), "Reverse <&\"> ü");
    EXPECT_STREQ(section.first_child().name(), "minmaxtable");
    EXPECT_STREQ(section.first_child().first_attribute().name(), "name");
    const std::string first = toText(doc);

    // The globals are reset, so the values checked below can only come from activation during
    // Define.
    ResetGlobals();
    TMinMaxTables back;
    back.Define(doc.first_child());
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back.MinMaxTables[0]->MinTable, a->MinTable);
    EXPECT_EQ(back.MinMaxTables[0]->MaxTable, a->MaxTable);
    EXPECT_EQ(back.MinMaxTables[1]->Name, b->Name);
    EXPECT_EQ(back.ActiveMinMaxTable, back.MinMaxTables[1].get());
    EXPECT_EQ(ChannelMinTable[10], 200);
    EXPECT_EQ(ChannelMaxTable[10], 10);

    pugi::xml_document again;
    back.GetXML(again.append_child("minmaxtables"));
    // Writing what was read back must give the same text as the first write.
    EXPECT_EQ(toText(again), first);
}

// Each channel takes two hex digits, and trailing channels holding 0 are left out, so a minimum of
// 10 on channel 3 gives "00" "00" "0A". The maximum is 255 everywhere, so all 4096 channels appear
// as 8192 characters.
TEST_F(MinMax, HexTextLeavesOutTrailingZeroChannels)
{
    TMinMaxTables tables;
    TMinMaxTable* t = tables.Add(QStringLiteral("t"));
    t->MinTable[3] = 10;
    pugi::xml_document doc;
    pugi::xml_node section = doc.append_child("minmaxtables");
    tables.GetXML(section);
    pugi::xml_node element = section.child("minmaxtable");
    EXPECT_STREQ(element.attribute("min").value(), "00000A");
    EXPECT_EQ(std::string(element.attribute("max").value()).size(), 8192u);
    // Nothing active: the attribute is left out.
    EXPECT_TRUE(section.attribute("activeminmaxtable").empty());
}

// A table named "old" shows that Define replaces every field, even where the attribute is missing.
// "0A0", of odd length, leaves channel 1 at 0. A min of 8194 characters gives 0 on channels 1 and
// 4096, while max "c8" gives 200 on channel 1 only.
TEST_F(MinMax, ReadingTableElements)
{
    const std::string fullMax(8192, 'F');
    struct Case {
        std::string element;
        QString name;
        std::uint8_t min1;   // channel 1
        std::uint8_t min4096;
        std::uint8_t max1;
        std::uint8_t max4096;
    };
    const Case cases[] = {
        // A missing max reads as 0 everywhere, not 255.
        {R"(<minmaxtable name="a" min="0A"/>)", QStringLiteral("a"), 10, 0, 0, 0},
        {R"(<minmaxtable name="b" min="0A0" max=")" + fullMax + R"("/>)", QStringLiteral("b"), 0, 0, 255, 255},
        {R"(<minmaxtable min=")" + std::string(8194, '1') + R"(" max="c8"/>)", QString(), 0, 0, 200, 0},
        {R"(<minmaxtable/>)", QString(), 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(c.element.c_str()));
        TMinMaxTable t;
        t.Name = QStringLiteral("old");
        t.Define(doc.first_child());
        EXPECT_EQ(t.Name, c.name) << c.element.substr(0, 60);
        EXPECT_EQ(t.MinTable[1], c.min1) << c.element.substr(0, 60);
        EXPECT_EQ(t.MinTable[4096], c.min4096) << c.element.substr(0, 60);
        EXPECT_EQ(t.MaxTable[1], c.max1) << c.element.substr(0, 60);
        EXPECT_EQ(t.MaxTable[4096], c.max4096) << c.element.substr(0, 60);
    }
}

// Both the table name and the active name are cut to 255, so the cut active name still finds the
// cut table.
TEST_F(MinMax, LongNamesAreCutTo255Characters)
{
    const std::string longName(300, 'n');
    pugi::xml_document doc;
    pugi::xml_node section = doc.append_child("minmaxtables");
    section.append_attribute("activeminmaxtable") = longName.c_str();
    section.append_child("minmaxtable").append_attribute("name") = longName.c_str();
    TMinMaxTables tables;
    tables.Define(section);
    ASSERT_EQ(tables.Count(), 1);
    EXPECT_EQ(tables.MinMaxTables[0]->Name.size(), 255);
    EXPECT_EQ(tables.ActiveMinMaxTable, tables.MinMaxTables[0].get());
}

// An element with another tag, "other", still becomes a table. "B" activates "b" through folding,
// which loads a minimum of 5 on channel 1.
TEST_F(MinMax, SectionReadsEveryElementChildAndActivatesByName)
{
    TMinMaxTables tables;
    defineFrom(tables, R"(<minmaxtables activeminmaxtable="B">
        <!-- a comment is no table -->
        <minmaxtable name="a"/>
        <other name="b" min="05"/>
        <?pi no table either?>
    </minmaxtables>)");
    ASSERT_EQ(tables.Count(), 2);
    EXPECT_EQ(tables.MinMaxTables[1]->Name, QStringLiteral("b"));
    EXPECT_EQ(tables.ActiveMinMaxTable, tables.MinMaxTables[1].get());
    EXPECT_EQ(ChannelMinTable[1], 5);
    // The table's missing max is in force: every channel's maximum is 0.
    EXPECT_EQ(ChannelMaxTable[4096], 0);
}

// Without an active attribute, the first nameless table is activated, so channel 1's minimum is 7
// from it and not 9.
TEST_F(MinMax, NamelessTablesWithoutActiveAttributeActivateTheFirst)
{
    TMinMaxTables tables;
    defineFrom(tables, R"(<minmaxtables><minmaxtable min="07"/><minmaxtable min="09"/></minmaxtables>)");
    EXPECT_EQ(tables.ActiveMinMaxTable, tables.MinMaxTables[0].get());
    EXPECT_EQ(ChannelMinTable[1], 7);
}

// Define drops the old tables and the old active one. An active name that matches no new table
// leaves none active and the globals neutral, even though "old" had set channel 1's minimum to 50.
TEST_F(MinMax, ReadingReplacesTheOldTablesAndForgetsTheOldActiveOne)
{
    TMinMaxTables tables;
    tables.Add(QStringLiteral("old"))->MinTable[1] = 50;
    tables.SetActiveMinMaxTable(QStringLiteral("old"));
    ASSERT_EQ(ChannelMinTable[1], 50);

    defineFrom(tables, R"(<minmaxtables activeminmaxtable="gone"><minmaxtable name="new"/></minmaxtables>)");
    ASSERT_EQ(tables.Count(), 1);
    EXPECT_EQ(tables.MinMaxTables[0]->Name, QStringLiteral("new"));
    EXPECT_EQ(tables.ActiveMinMaxTable, nullptr);
    EXPECT_TRUE(globalsNeutral());

    // A section with an active name but no tables gives an empty list and no active table.
    defineFrom(tables, R"(<minmaxtables activeminmaxtable="new"/>)");
    EXPECT_EQ(tables.Count(), 0);
    EXPECT_EQ(tables.ActiveMinMaxTable, nullptr);
    EXPECT_TRUE(globalsNeutral());
}

// Removing another table keeps the active one and the globals, and a pointer to a table outside
// the list, or null, removes nothing. Removing the active table first makes none active, which
// restores the neutral arrays.
TEST_F(MinMax, RemovingTheActiveTableMakesNoneActiveFirst)
{
    TMinMaxTables tables;
    TMinMaxTable* a = tables.Add(QStringLiteral("a"));
    TMinMaxTable* b = tables.Add(QStringLiteral("b"));
    b->MinTable[2] = 20;
    tables.SetActiveMinMaxTable(QStringLiteral("b"));

    tables.Remove(a);
    EXPECT_EQ(tables.Count(), 1);
    EXPECT_EQ(tables.ActiveMinMaxTable, b);
    EXPECT_EQ(ChannelMinTable[2], 20);

    TMinMaxTable stranger;
    tables.Remove(&stranger);
    tables.Remove(nullptr);
    EXPECT_EQ(tables.Count(), 1);

    tables.Remove(b);
    EXPECT_EQ(tables.Count(), 0);
    EXPECT_EQ(tables.ActiveMinMaxTable, nullptr);
    EXPECT_TRUE(globalsNeutral());
}

// Clear also makes none active, so the global arrays return to neutral.
TEST_F(MinMax, ClearEmptiesTheTablesAndMakesNoneActive)
{
    TMinMaxTables tables;
    tables.Add(QStringLiteral("a"))->MaxTable[1] = 1;
    tables.SetActiveMinMaxTable(QStringLiteral("a"));
    tables.Clear();
    EXPECT_EQ(tables.Count(), 0);
    EXPECT_EQ(tables.ActiveMinMaxTable, nullptr);
    EXPECT_TRUE(globalsNeutral());
}

} // namespace
