/*
 * Exercises TSAinterface, a list of 60 program slots indexed from 1, where each slot holds a loop
 * count, a scene time index, a transition and a program name, alongside start settings and a macro
 * text. GetXML writes the object into a pugixml element and Define reads it back. The tests
 * compare raw serialized text and check that reading first resets everything to defaults, stops a
 * number list at its first bad entry, and throws std::out_of_range for a setting outside a byte.
 * Add, Delete, MoveUp, MoveDown and ClearList must keep the filled slots in one run from slot 1.
 * Add takes its speed index from SAAverageSceneTime and the table that SASpeedTable picks by
 * Version.
 */
#include "support/testsupport.h"

#include "show/classprogramscene.h"
#include "show/classsainterface.h"

#include <pugixml.hpp>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

class SAInterface : public KorvaneTest {};

// Prints without indentation or XML declaration, so whole elements can be compared against
// expected strings byte for byte.
std::string toText(const pugi::xml_node& node)
{
    std::ostringstream out;
    node.print(out, "", pugi::format_raw | pugi::format_no_declaration);
    return out.str();
}

// Joins count copies of entry with commas: repeated("1", 3) gives "1,1,1", and a count of 0 gives
// an empty string.
std::string repeated(const std::string& entry, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += (i ? "," : "") + entry;
    return text;
}

// The returned node points into doc, so doc must outlive it; a parse failure is a non-fatal
// failure that reports the text.
pugi::xml_node parse(pugi::xml_document& doc, const std::string& xml)
{
    EXPECT_TRUE(doc.load_string(xml.c_str())) << xml;
    return doc.first_child();
}

// Slots are 1-based here, so slot 0 is never read and the vector's index i holds slot i + 1.
std::vector<int> loops(const TSAinterface& sa, int count)
{
    std::vector<int> v;
    for (int slot = 1; slot <= count; ++slot)
        v.push_back(sa.Loops[slot]);
    return v;
}

// The same values a new object writes for every slot in ANewObjectWritesItsDefaults: one loop,
// scene time index 5, transition 0, no name.
bool slotIsCleared(const TSAinterface& sa, int slot)
{
    return sa.Loops[slot] == 1 && sa.SceneTime[slot] == 5 && sa.Transition[slot] == 0 && sa.Programs[slot].isEmpty();
}

// Gives each slot values derived from its number so shifts and swaps can be traced: slot 3 gets
// P3, loops 3, scene time 103, transition 203.
void fillSlots(TSAinterface& sa, int count)
{
    for (int slot = 1; slot <= count; ++slot) {
        sa.Programs[slot] = QStringLiteral("P%1").arg(slot);
        sa.Loops[slot] = static_cast<std::uint8_t>(slot);
        sa.SceneTime[slot] = static_cast<std::uint8_t>(slot + 100);
        // slot + 200 passes 255 from slot 56 on; those slots get transition 0 rather than a
        // wrapped byte.
        sa.Transition[slot] = static_cast<std::uint8_t>(slot + 200 > 255 ? 0 : slot + 200);
    }
}

// A program whose scenes run the given numbers of ticks (scene times, factor 0).
std::unique_ptr<TTamorinProgram> program(const char* name, const std::vector<int>& ticks)
{
    auto p = std::make_unique<TTamorinProgram>();
    p->ProgramName = QString::fromLatin1(name);
    for (int t : ticks) {
        auto scene = std::make_unique<TTamorinScene>();
        // With the default factor 0 the run length equals t, so the program's average follows the
        // given ticks directly.
        scene->SetSceneTime(t);
        p->AddScene(std::move(scene));
    }
    return p;
}

TEST_F(SAInterface, SpeedTablesHoldTheDocumentedTimes)
{
    // Table indices paired with their times in milliseconds, for the slower firmware 1 table.
    const std::pair<int, std::int64_t> fw1[] = {{0, 250},       {39, 10000},     {40, 30000},   {59, 600000},
                                                {60, 660000},   {79, 1800000},   {80, 2100000}, {97, 7200000},
                                                {98, 10800000}, {99, 14400000}};
    for (auto [i, ms] : fw1)
        EXPECT_EQ(WCTimesFirmware1[static_cast<std::size_t>(i)], ms) << i;
    EXPECT_EQ(WCTimesFirmware0[0], 46);
    EXPECT_EQ(WCTimesFirmware0[99], 4600);
    // Both tables must rise strictly, since Add takes the first entry not below a time; table 0 is
    // walked with table 1's size, so both hold the same count.
    for (std::size_t i = 1; i < WCTimesFirmware1.size(); ++i) {
        EXPECT_LT(WCTimesFirmware0[i - 1], WCTimesFirmware0[i]);
        EXPECT_LT(WCTimesFirmware1[i - 1], WCTimesFirmware1[i]);
    }
    // SASpeedTable returns a reference: version 0 selects the firmware 0 table, versions 1 and 2
    // select the firmware 1 table.
    EXPECT_EQ(&SASpeedTable(0), &WCTimesFirmware0);
    EXPECT_EQ(&SASpeedTable(1), &WCTimesFirmware1);
    EXPECT_EQ(&SASpeedTable(2), &WCTimesFirmware1);
}

TEST_F(SAInterface, ANewObjectWritesItsDefaults)
{
    TSAinterface sa;
    pugi::xml_document doc;
    pugi::xml_node e = doc.append_child("sainterface");
    sa.GetXML(e);
    // Sixty slots each write 1 loop, scene time 5 and transition 0, and sixty empty names joined
    // by commas leave 59 commas.
    const std::string expected = "<sainterface version=\"2\" startprogram=\"0\" startmode=\"1\" startspeed=\"5\" macro=\"\""
                                 " loops=\"" + repeated("1", 60) + "\" scenetime=\"" + repeated("5", 60) +
                                 "\" transition=\"" + repeated("0", 60) + "\" programs=\"" + std::string(59, ',') +
                                 "\"/>";
    EXPECT_EQ(toText(doc), expected);
}

TEST_F(SAInterface, WriteReadWriteGivesTheSameBytes)
{
    TSAinterface sa;
    // Edge values: version 0, the byte maximum 255, and names with a blank, a quote with a comma,
    // a tab and non-ASCII letters, all of which must survive the round trip.
    sa.Version = 0;
    sa.StartProgram = 99;
    sa.StartMode = 2;
    sa.StartSpeed = 255;
    sa.Macro = QStringLiteral("F12");
    fillSlots(sa, 60);
    sa.Programs[2] = QStringLiteral("My Prog");
    sa.Programs[3] = QStringLiteral("say \"hi\", twice");
    sa.Programs[4] = QStringLiteral("tab\there");
    sa.Programs[5] = QStringLiteral("Ação");

    pugi::xml_document doc;
    sa.GetXML(doc.append_child("sainterface"));
    const std::string first = toText(doc);

    TSAinterface back;
    back.Define(doc.first_child());
    EXPECT_EQ(back.Version, 0);
    EXPECT_EQ(back.StartProgram, 99);
    EXPECT_EQ(back.StartMode, 2);
    EXPECT_EQ(back.StartSpeed, 255);
    EXPECT_EQ(back.Macro, QStringLiteral("F12"));
    EXPECT_EQ(back.Loops, sa.Loops);
    EXPECT_EQ(back.SceneTime, sa.SceneTime);
    EXPECT_EQ(back.Transition, sa.Transition);
    EXPECT_EQ(back.Programs, sa.Programs);

    pugi::xml_document again;
    back.GetXML(again.append_child("sainterface"));
    // Comparing the second write with the first catches quoting or escaping that reads back
    // differently.
    EXPECT_EQ(toText(again), first);
}

TEST_F(SAInterface, NamesWithBlanksAreQuoted)
{
    TSAinterface sa;
    sa.Programs[1] = QStringLiteral("My Prog");
    sa.Programs[2] = QStringLiteral("Chase");
    pugi::xml_document doc;
    sa.GetXML(doc.append_child("sainterface"));
    // Only the name with a blank is quoted; 58 more commas follow for the empty slots 3 to 60,
    // giving 59 separators in all.
    EXPECT_EQ(std::string(doc.first_child().attribute("programs").value()), "\"My Prog\",Chase" + std::string(58, ','));

    // Written by hand without quotes, the blank separates two entries.
    pugi::xml_document hand;
    TSAinterface read;
    read.Define(parse(hand, R"(<sainterface programs="My Prog,Chase"/>)"));
    EXPECT_EQ(read.Programs[1], QStringLiteral("My"));
    EXPECT_EQ(read.Programs[2], QStringLiteral("Prog"));
    EXPECT_EQ(read.Programs[3], QStringLiteral("Chase"));
    EXPECT_TRUE(read.Programs[4].isEmpty());
}

TEST_F(SAInterface, NumberListsStopAtTheFirstBadEntry)
{
    struct Case {
        std::string text;
        std::vector<int> first; // slots 1.. as read; all later slots keep 1
    };
    // Reading stops at the first entry that is not a number from 0 to 255, e.g. in "3,2,x,4" slots
    // 1 and 2 take 3 and 2 and the 4 is dropped. Blanks and tabs also separate entries, a quoted
    // number is read, an empty first entry stops at once and a 61st entry is ignored.
    const Case cases[] = {
        {"3,2,x,4", {3, 2, 1, 1}},
        {"3,2,256,4", {3, 2, 1, 1}},
        {"3,-1,4", {3, 1, 1}},
        {",5", {1, 1}},
        {"", {1}},
        {" 7 ,\t8 ", {7, 8, 1}},
        {"7 8", {7, 8, 1}},
        {"\"9\",0", {9, 0, 1}},
        {"$0A,3", {1, 1}},
        {"4,", {4, 1}},
        {repeated("2", 61), std::vector<int>(60, 2)},
    };
    for (const Case& c : cases) {
        pugi::xml_document doc;
        pugi::xml_node e = doc.append_child("sainterface");
        e.append_attribute("loops") = c.text.c_str();
        TSAinterface sa;
        sa.Define(e);
        std::vector<int> expected = c.first;
        // Slots the case does not name keep 1, the default loop count.
        expected.resize(60, 1);
        EXPECT_EQ(loops(sa, 60), expected) << c.text;
    }
}

TEST_F(SAInterface, ShortListsLeaveTheLaterSlotsCleared)
{
    pugi::xml_document doc;
    TSAinterface sa;
    sa.Define(parse(doc, R"(<sainterface version="2" startprogram="0" startmode="1" startspeed="5" macro="F1" loops="2" scenetime="5" transition="0" programs="Chase"/>)"));
    EXPECT_EQ(sa.Programs[1], QStringLiteral("Chase"));
    EXPECT_EQ(sa.Loops[1], 2);
    EXPECT_EQ(sa.Macro, QStringLiteral("F1"));
    // The one-entry lists fill slot 1 only; every later slot keeps its cleared values.
    for (int slot = 2; slot <= 60; ++slot)
        EXPECT_TRUE(slotIsCleared(sa, slot)) << slot;
}

TEST_F(SAInterface, ReadingStartsFromTheDefaults)
{
    TSAinterface sa;
    sa.Version = 0;
    sa.Macro = QStringLiteral("F3");
    fillSlots(sa, 10);
    pugi::xml_document doc;
    // Settings and ten slots were filled first, so each check below shows that an element without
    // attributes resets them to the defaults instead of leaving them.
    sa.Define(parse(doc, "<sainterface/>"));
    EXPECT_EQ(sa.Version, 2);
    EXPECT_EQ(sa.StartProgram, 0);
    EXPECT_EQ(sa.StartMode, 1);
    EXPECT_EQ(sa.StartSpeed, 5);
    EXPECT_TRUE(sa.Macro.isEmpty());
    for (int slot = 1; slot <= 60; ++slot)
        EXPECT_TRUE(slotIsCleared(sa, slot)) << slot;
}

TEST_F(SAInterface, ASettingOutsideAByteStopsTheReading)
{
    // Startmode 300 lies above a byte and -1 below it; in both cases it sits between the
    // attributes that get read and those that do not.
    const char* bad[] = {
        R"(<sainterface version="1" startprogram="7" startmode="300" startspeed="9" macro="F2"/>)",
        R"(<sainterface version="1" startprogram="7" startmode="-1" startspeed="9" macro="F2"/>)",
    };
    for (const char* xml : bad) {
        pugi::xml_document doc;
        TSAinterface sa;
        EXPECT_THROW(sa.Define(parse(doc, xml)), std::out_of_range) << xml;
        // What came before the bad number was read, what follows was not.
        EXPECT_EQ(sa.Version, 1);
        EXPECT_EQ(sa.StartProgram, 7);
        // The bad startmode is not stored either and stays at its default 1; startspeed and macro
        // come after it and are never reached.
        EXPECT_EQ(sa.StartMode, 1);
        EXPECT_EQ(sa.StartSpeed, 5);
        EXPECT_TRUE(sa.Macro.isEmpty());
    }

    // A malformed number reads 0 and is no error.
    pugi::xml_document doc;
    TSAinterface sa;
    EXPECT_NO_THROW(sa.Define(parse(doc, R"(<sainterface version="two" startspeed="255"/>)")));
    // "two" reads as 0 without an error, and reading goes on to startspeed.
    EXPECT_EQ(sa.Version, 0);
    EXPECT_EQ(sa.StartSpeed, 255);
}

TEST_F(SAInterface, LongTextsAreCutTo255Characters)
{
    // Three hundred characters pass the limit, so the macro and each of the two program names are
    // cut to 255.
    const std::string longName(300, 'p');
    pugi::xml_document doc;
    pugi::xml_node e = doc.append_child("sainterface");
    e.append_attribute("macro") = longName.c_str();
    e.append_attribute("programs") = (longName + "," + longName).c_str();
    TSAinterface sa;
    sa.Define(e);
    EXPECT_EQ(sa.Macro.size(), 255);
    EXPECT_EQ(sa.Programs[1].size(), 255);
    EXPECT_EQ(sa.Programs[2].size(), 255);
}

TEST_F(SAInterface, AddPicksTheSpeedIndexOfTheAverageSceneTime)
{
    struct Case {
        std::uint8_t version;
        std::vector<int> ticks;
        std::uint8_t index;
    };
    // The average time is matched to the first table entry not below it. 260 ms lies above 250
    // (index 0) and below 500, so index 1. A time past the last entry takes index 99.
    const Case cases[] = {
        {2, {10, 16}, 1},          // 260 ms: 500 ms is the first entry not below it
        {2, {12, 13}, 0},          // 250 ms exactly
        {2, {}, 0},                // no scenes
        {1, {501}, 40},            // 10 020 ms: past 10 s, the 30 s entry
        {2, {720000}, 99},         // 4 h exactly
        {2, {720001}, 99},         // beyond the table: the slowest index
        {0, {10, 16}, 5},          // firmware 0 counts in 46 ms steps: 276 ms
        {0, {1000}, 99},
    };
    for (const Case& c : cases) {
        TSAinterface sa;
        sa.Version = c.version;
        auto p = program("Chase", c.ticks);
        sa.Add(p.get());
        EXPECT_EQ(sa.Programs[1], QStringLiteral("Chase"));
        EXPECT_EQ(sa.SceneTime[1], c.index) << int(c.version) << " " << SAAverageSceneTime(*p);
    }
}

TEST_F(SAInterface, AverageCountsTheRunLengthUnderTheTimeFactor)
{
    auto p = program("Chase", {10, 20});
    // The sum of run lengths times 20 divided by the scene count: (10 + 20) × 20 / 2 = 300. With
    // factor 50 the run lengths 15 and 30 give 45 × 20 / 2 = 450. A program without scenes gives
    // -1.
    EXPECT_EQ(SAAverageSceneTime(*p), 300);
    p->SetTimeFactor(50); // 15 and 30 ticks
    EXPECT_EQ(SAAverageSceneTime(*p), 450);
    EXPECT_EQ(SAAverageSceneTime(*program("Empty", {})), -1);
}

TEST_F(SAInterface, AddFillsTheFirstFreeSlot)
{
    TSAinterface sa;
    fillSlots(sa, 3);
    // A name made only of blanks counts as free, so Add takes slot 2 even though slot 3 is filled.
    sa.Programs[2] = QStringLiteral("  ");
    auto p = program("New", {13});
    sa.Add(p.get());
    EXPECT_EQ(sa.Programs[2], QStringLiteral("New"));
    EXPECT_EQ(sa.Loops[2], 1);
    EXPECT_EQ(sa.Transition[2], 0);
    // Thirteen ticks give 260 ms under the default version 2, which maps to index 1 as in the
    // speed-index cases.
    EXPECT_EQ(sa.SceneTime[2], 1);
    EXPECT_EQ(sa.Programs[3], QStringLiteral("P3"));

    // A null program adds nothing, and the three named slots remain.
    sa.Add(nullptr);
    EXPECT_EQ(sa.SlotCount(), 3);
}

TEST_F(SAInterface, AddToAFullListChangesNothing)
{
    TSAinterface sa;
    fillSlots(sa, 60);
    // A full list has no free slot for a 61st program, so every per-slot array must stay as in
    // this copy.
    const TSAinterface before = sa;
    auto p = program("Late", {13});
    sa.Add(p.get());
    EXPECT_EQ(sa.Programs, before.Programs);
    EXPECT_EQ(sa.SceneTime, before.SceneTime);
    EXPECT_EQ(sa.Loops, before.Loops);
    EXPECT_EQ(sa.Transition, before.Transition);
}

TEST_F(SAInterface, DeleteMovesTheLaterSlotsDown)
{
    TSAinterface sa;
    fillSlots(sa, 60);
    const TSAinterface before = sa;
    // Indices 0 and 61 lie outside 1..60 and leave the list as it was.
    sa.Delete(0);
    sa.Delete(61);
    EXPECT_EQ(sa.Programs, before.Programs);

    sa.Delete(1);
    // Deleting slot 1 moves slots 2..60 down by one with all four fields, and slot 60 is then
    // cleared.
    for (int slot = 1; slot <= 59; ++slot) {
        EXPECT_EQ(sa.Programs[slot], before.Programs[slot + 1]);
        EXPECT_EQ(sa.Loops[slot], before.Loops[slot + 1]);
        EXPECT_EQ(sa.SceneTime[slot], before.SceneTime[slot + 1]);
        EXPECT_EQ(sa.Transition[slot], before.Transition[slot + 1]);
    }
    EXPECT_TRUE(slotIsCleared(sa, 60));
    EXPECT_EQ(sa.SlotCount(), 59);

    // Deleting the last slot just clears it; slot 59 keeps what it held.
    sa.Delete(60);
    EXPECT_TRUE(slotIsCleared(sa, 60));
    EXPECT_EQ(sa.Programs[59], before.Programs[60]);
}

TEST_F(SAInterface, MovesKeepTheSlotsInOneRun)
{
    TSAinterface sa;
    fillSlots(sa, 3);
    const TSAinterface before = sa;

    struct Case {
        bool up;
        int index;
    };
    // Nothing moves: outside the range, into or out of a free slot.
    const Case idle[] = {{true, 1}, {true, 0}, {true, 61}, {true, 4}, {true, 60},
                         {false, 3}, {false, 0}, {false, 60}, {false, 59}};
    // MoveUp(1) and MoveDown(3) would leave the list's ends or its run, and slots 4 and above are
    // free, so none of these calls change anything.
    for (const Case& c : idle) {
        c.up ? sa.MoveUp(c.index) : sa.MoveDown(c.index);
        EXPECT_EQ(sa.Programs, before.Programs) << c.up << " " << c.index;
        EXPECT_EQ(sa.Loops, before.Loops) << c.up << " " << c.index;
    }

    // MoveUp swaps a slot with the one above and carries all four fields: P2 arrives in slot 1
    // with loops 2, scene time 102 and transition 202.
    sa.MoveUp(2);
    EXPECT_EQ(sa.Programs[1], QStringLiteral("P2"));
    EXPECT_EQ(sa.Loops[1], 2);
    EXPECT_EQ(sa.SceneTime[1], 102);
    EXPECT_EQ(sa.Transition[1], 202);
    EXPECT_EQ(sa.Programs[2], QStringLiteral("P1"));
    EXPECT_EQ(sa.Transition[2], 201);

    // Slot 2 now holds P1, so MoveDown(2) swaps P1 with P3 and the run stays three slots long.
    sa.MoveDown(2);
    EXPECT_EQ(sa.Programs[2], QStringLiteral("P3"));
    EXPECT_EQ(sa.Programs[3], QStringLiteral("P1"));
    EXPECT_EQ(sa.Loops[3], 1);
    EXPECT_EQ(sa.SlotCount(), 3);
}

TEST_F(SAInterface, ClearListFreesTheSlotsAndKeepsTheSettings)
{
    TSAinterface sa;
    sa.Version = 1;
    sa.Macro = QStringLiteral("F4");
    fillSlots(sa, 60);
    // ClearList resets only the 60 slots; version and macro stay as they were.
    sa.ClearList();
    EXPECT_EQ(sa.Version, 1);
    EXPECT_EQ(sa.Macro, QStringLiteral("F4"));
    for (int slot = 1; slot <= 60; ++slot)
        EXPECT_TRUE(slotIsCleared(sa, slot)) << slot;
    EXPECT_EQ(sa.SlotCount(), 0);
}

} // namespace
