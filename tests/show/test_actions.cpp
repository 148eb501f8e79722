/*
 * Checks the input action tables: TActionsHandler holds named TActionsList tables and a pointer to
 * the active one, each table holds TActions sets found by input channel or by MIDI status and data
 * byte, and each set holds TAction entries that run through a TActionDispatcher.
 * TRecordingDispatcher records every ExternalCommand call as code, value and channel, so a test
 * compares the whole list of calls in order. Further tests cover MIDI stage and state bindings,
 * writing and reading the pugixml form with its range checks, and exporting and importing a single
 * table.
 */
#include "support/testsupport.h"

#include "common/actioncodes.h"
#include "common/language.h"
#include "show/classaction.h"

#include <pugixml.hpp>

#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace {

class Actions : public KorvaneTest {};

using TCall = std::tuple<QString, std::int32_t, std::int32_t>;

// Each call is recorded before the optional throw, so a test sees the failing command in calls and
// can check that nothing after it ran.
class TRecordingDispatcher : public TActionDispatcher {
public:
    std::vector<TCall> calls;
    // Throws when this code is run, after recording it.
    QString failOn;

    void ExternalCommand(const QString& pCommand, std::int32_t pValue1, std::int32_t pValueChannel) override
    {
        calls.emplace_back(pCommand, pValue1, pValueChannel);
        if (!failOn.isEmpty() && pCommand == failOn)
            throw std::runtime_error("command failed");
    }
};

// Builds an expected call tuple in the order ExternalCommand records it.
TCall call(const char* code, std::int32_t value, std::int32_t channel)
{
    return {QString::fromLatin1(code), value, channel};
}

// Every other field keeps TAction's default; a destination of 0 is the default here.
TAction action(const char* code, std::uint16_t destination = 0)
{
    TAction a;
    a.Action = QString::fromLatin1(code);
    a.DestinationChannel = destination;
    return a;
}

// Raw output with no declaration gives one string per document, so two writes can be compared byte
// for byte.
std::string toText(const pugi::xml_node& node)
{
    std::ostringstream out;
    node.print(out, "", pugi::format_raw | pugi::format_no_declaration);
    return out.str();
}

// Names are joined by single spaces in document order, so a check catches both a missing attribute
// and a change in their order.
std::string attributeNames(pugi::xml_node node)
{
    std::string names;
    for (pugi::xml_attribute a : node.attributes())
        names += std::string(names.empty() ? "" : " ") + a.name();
    return names;
}

// The returned node belongs to doc, which must outlive it; a document that fails to parse fails
// the test.
pugi::xml_node parse(pugi::xml_document& doc, const std::string& xml)
{
    EXPECT_TRUE(doc.load_string(xml.c_str())) << xml;
    return doc.first_child();
}

// ---- running actions

TEST_F(Actions, AnInputRunsTheFirstSetOfItsChannelInOrderWithTheValueUnchanged)
{
    // Channel 5 has two sets; only the first added is expected to run, its actions in the order
    // added. Dispatch needs an active table: until ActiveActionsList is set, DoAction does
    // nothing.
    TRecordingDispatcher dispatcher;
    TActionsHandler handler(&dispatcher);
    TActionsList* table = handler.Add(QStringLiteral("desk"));
    TActions* first = table->AddActions(5);
    first->Add(action("MQ01", 3));
    TAction fixed = action("FF03", 9);
    fixed.UseFixedValue = true;
    fixed.FixedValue = 200;
    fixed.Inverse = true;
    first->Add(fixed);
    table->AddActions(5)->Add(action("FF04"));
    table->AddActions(6)->Add(action("FF05"));

    handler.DoAction(5, 77);
    EXPECT_EQ(dispatcher.calls, std::vector<TCall>{}) << "no table is active yet";

    handler.ActiveActionsList = table;
    handler.DoAction(5, 77);
    // FF03 receives 77, not its fixed 200, so on this path the input value passes through whatever
    // UseFixedValue and Inverse say.
    EXPECT_EQ(dispatcher.calls, (std::vector<TCall>{call("MQ01", 77, 3), call("FF03", 77, 9)}));

    dispatcher.calls.clear();
    // Channel 7 has no set, and the direct table call is given a null dispatcher rather than the
    // recorder, so neither call adds a record.
    handler.DoAction(7, 1);
    table->DoAction(6, 0, nullptr);
    EXPECT_TRUE(dispatcher.calls.empty());
}

// Each case gets a fresh dispatcher and table, so the single expected call is all that was
// recorded; GC01 with destination 0 takes channel 42 from the input.
TEST_F(Actions, CopyActionWithoutDestinationActsOnItsInputChannel)
{
    struct Case {
        const char* code;
        std::uint16_t destination;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"GC01", 0, 42},  // the 512-channel default: input n goes to output n
        {"GC01", 300, 300},
        {"gc01", 0, 0},   // codes match exactly
        {"FF01", 0, 0},   // only the copy action reads a channel at all
        {"MS01", 12, 12},
    };
    for (const Case& c : cases) {
        TRecordingDispatcher dispatcher;
        TActionsList table;
        table.AddActions(42)->Add(action(c.code, c.destination));
        table.DoAction(42, 128, &dispatcher);
        EXPECT_EQ(dispatcher.calls, std::vector<TCall>{call(c.code, 128, c.expected)}) << c.code;
    }
}

// Lookup is by value, not by pointer: a separately built action with the same code and destination
// is found.
TEST_F(Actions, HasActionComparesCodeExactlyAndDestination)
{
    TActions set;
    set.Add(action("FF01", 3));
    EXPECT_TRUE(set.HasAction(action("FF01", 3)));
    EXPECT_FALSE(set.HasAction(action("ff01", 3)));
    EXPECT_FALSE(set.HasAction(action("FF01", 4)));
    EXPECT_FALSE(set.HasAction(action("FF02", 3)));
}

// Unlike HasAction, removal matches by pointer: a copy with the same code is not removed, and
// removing a set the table does not hold leaves the table as it was.
TEST_F(Actions, RemovingAnActionOrSetTakesOnlyItsOwn)
{
    TActionsList table;
    TActions* set = table.AddActions(1);
    TAction* a = set->Add(action("FF01"));
    set->Add(action("FF02"));
    TAction stranger = action("FF01");
    set->Remove(&stranger);
    EXPECT_EQ(set->Count(), 2);
    set->Remove(a);
    ASSERT_EQ(set->Count(), 1);
    EXPECT_EQ(set->Actions[0]->Action, QStringLiteral("FF02"));

    TActions otherSet;
    table.RemoveActions(&otherSet);
    EXPECT_EQ(table.ActionsList.size(), 1u);
    table.RemoveActions(set);
    EXPECT_TRUE(table.ActionsList.empty());
}

// ---- MIDI

TEST_F(Actions, MidiDataByteBecomesTheCommandValue)
{
    // Data bytes 0 to 127 are doubled into the 0 to 255 range of a command value, except that 127
    // reads 255; bytes above 127 run nothing. For example 64 gives 128 and 126 gives 252.
    struct Case {
        std::uint8_t data2;
        std::int32_t value; // -1: nothing runs
    };
    const Case cases[] = {{0, 0}, {1, 2}, {64, 128}, {126, 252}, {127, 255}, {128, -1}, {255, -1}};
    for (const Case& c : cases) {
        TRecordingDispatcher dispatcher;
        TActionsHandler handler(&dispatcher);
        TActionsList* table = handler.Add(QStringLiteral("midi"));
        handler.ActiveActionsList = table;
        TActions* set = table->AddActions(0);
        // The set is found by MIDIMessage and Data1 matching the first two arguments of
        // ProcessMIDI, so both are set to the values the call sends.
        set->MIDIMessage = 144;
        set->Data1 = 60;
        set->Add(action("MF04", 0));
        handler.ProcessMIDI(144, 60, c.data2);
        if (c.value < 0)
            EXPECT_TRUE(dispatcher.calls.empty()) << int(c.data2);
        else
            EXPECT_EQ(dispatcher.calls, std::vector<TCall>{call("MF04", c.value, 0)}) << int(c.data2);
    }
}

// ProcessMIDI with no tables at all must return without calls, and status 128 matches no set. The
// matching set's fixed action sends 200, so unlike DoAction the MIDI path honours UseFixedValue,
// while MQ02 gets the data byte 10 doubled to 20. The set with data byte 61 never runs.
TEST_F(Actions, MidiUsesTheFixedValueAndFindsTheSetByStatusAndDataByte)
{
    TRecordingDispatcher dispatcher;
    TActionsHandler handler(&dispatcher);
    handler.ProcessMIDI(144, 60, 10); // no table at all
    TActionsList* table = handler.Add(QStringLiteral("midi"));
    handler.ActiveActionsList = table;
    TActions* other = table->AddActions(0);
    other->MIDIMessage = 144;
    other->Data1 = 61;
    other->Add(action("FF02"));
    TActions* set = table->AddActions(0);
    set->MIDIMessage = 144;
    set->Data1 = 60;
    TAction fixed = action("FF01", 4);
    fixed.UseFixedValue = true;
    fixed.FixedValue = 200;
    set->Add(fixed);
    set->Add(action("MQ02", 5));

    handler.ProcessMIDI(128, 60, 10);
    EXPECT_TRUE(dispatcher.calls.empty());
    handler.ProcessMIDI(144, 60, 10);
    EXPECT_EQ(dispatcher.calls, (std::vector<TCall>{call("FF01", 200, 4), call("MQ02", 20, 5)}));
}

// The set keeps its default MIDI bytes and is matched by ProcessMIDI(0, 0, 1), giving value 2.
// FF01 throws after being recorded; the exception must not leave ProcessMIDI and FF02 must not
// run.
TEST_F(Actions, AFailingMidiCommandEndsTheMessageQuietly)
{
    TRecordingDispatcher dispatcher;
    dispatcher.failOn = QStringLiteral("FF01");
    TActionsHandler handler(&dispatcher);
    TActionsList* table = handler.Add(QStringLiteral("midi"));
    handler.ActiveActionsList = table;
    TActions* set = table->AddActions(0);
    set->Add(action("FF01"));
    set->Add(action("FF02"));
    EXPECT_NO_THROW(handler.ProcessMIDI(0, 0, 1));
    EXPECT_EQ(dispatcher.calls, std::vector<TCall>{call("FF01", 2, 0)});
}

// EditMIDI takes stage, state, status and the two data bytes. Editing an existing stage and state
// rebinds that entry in place, so the list keeps two entries, index 0 holds the new bytes, and
// GetMIDI no longer finds the old ones.
TEST_F(Actions, MidiStateBindings)
{
    TActionsList table;
    table.EditMIDI(3, 7, 144, 60, 127);
    table.EditMIDI(4, 0, 176, 1, 0);
    table.EditMIDI(3, 7, 145, 61, 100); // rebinds the same state
    ASSERT_EQ(table.MIDIStageStateList.size(), 2u);
    EXPECT_TRUE(table.FindMIDI(3, 7));
    EXPECT_FALSE(table.FindMIDI(7, 3));
    EXPECT_EQ(table.GetMIDI(145, 61, 100), table.MIDIStageStateList[0].get());
    EXPECT_EQ(table.GetMIDI(144, 60, 127), nullptr);
    EXPECT_EQ(table.GetMIDI(176, 1, 0)->Stage, 4);
}

// ---- tables and the active one

TEST_F(Actions, ActivatingByNameIsExactWhileLookupFoldsAsciiLetters)
{
    // Activation by name needs an exact match and never picks the unnamed table, while
    // GetListByName ignores case for ASCII letters only: "PÉ" does not find "pé" but "Pé" does,
    // and an empty name finds the unnamed table.
    TActionsHandler handler;
    TActionsList* desk = handler.Add(QStringLiteral("desk"));
    TActionsList* unnamed = handler.Add(QString());
    TActionsList* accented = handler.Add(QStringLiteral("pé"));

    handler.SetActiveActionsList(QStringLiteral("desk"));
    EXPECT_EQ(handler.ActiveActionsList, desk);
    handler.SetActiveActionsList(QStringLiteral("DESK"));
    EXPECT_EQ(handler.ActiveActionsList, nullptr);
    handler.SetActiveActionsList(QString()); // never the unnamed table
    EXPECT_EQ(handler.ActiveActionsList, nullptr);

    EXPECT_EQ(handler.GetListByName(QStringLiteral("DESK")), desk);
    EXPECT_EQ(handler.GetListByName(QString()), unnamed);
    EXPECT_EQ(handler.GetListByName(QStringLiteral("PÉ")), nullptr);
    EXPECT_EQ(handler.GetListByName(QStringLiteral("Pé")), accented);
}

// Clear leaves exactly one table, active and with no sets or MIDI bindings, named in the interface
// language: "default" for en, "padrao" for br. PConfigLanguage is called after setting WPLanguage
// in each case.
TEST_F(Actions, ClearLeavesOneEmptyActiveTableNamedInTheInterfaceLanguage)
{
    struct Case {
        const char* language;
        QString name;
    };
    const Case cases[] = {{"en", QStringLiteral("default")}, {"br", QStringLiteral("padrao")}};
    for (const Case& c : cases) {
        WPLanguage = QString::fromLatin1(c.language);
        PConfigLanguage();
        TActionsHandler handler;
        handler.Add(QStringLiteral("old"))->AddActions(1)->Add(action("FF01"));
        handler.SetActiveActionsList(QStringLiteral("old"));
        handler.Clear();
        ASSERT_EQ(handler.Count(), 1);
        EXPECT_EQ(handler.ActionsLists[0]->Name, c.name);
        EXPECT_EQ(handler.ActiveActionsList, handler.ActionsLists[0].get());
        EXPECT_TRUE(handler.ActiveActionsList->ActionsList.empty());
        EXPECT_TRUE(handler.ActiveActionsList->MIDIStageStateList.empty());
    }
}

// Removing a table other than the active one keeps it active; an unknown pointer or null changes
// nothing; removing the active table leaves none active.
TEST_F(Actions, RemovingTheActiveTableMakesNoneActive)
{
    TActionsHandler handler;
    TActionsList* a = handler.Add(QStringLiteral("a"));
    TActionsList* b = handler.Add(QStringLiteral("b"));
    handler.ActiveActionsList = b;
    handler.Remove(a);
    EXPECT_EQ(handler.ActiveActionsList, b);
    TActionsList stranger;
    handler.Remove(&stranger);
    handler.Remove(nullptr);
    EXPECT_EQ(handler.Count(), 1);
    handler.Remove(b);
    EXPECT_EQ(handler.Count(), 0);
    EXPECT_EQ(handler.ActiveActionsList, nullptr);
}

// ---- file form

TEST_F(Actions, WriteReadWriteGivesTheSameBytes)
{
    // A table name with an ampersand and quotes exercises escaping in the written attribute. The
    // written form is checked for element and attribute names and their order, booleans as "True"
    // and "False", and the midi element after the sets; reading it back and writing again must
    // give the same text.
    TActionsHandler handler;
    TActionsList* desk = handler.Add(QStringLiteral("desk & \"stage\""));
    TActions* set = desk->AddActions(512);
    set->Data1 = 65535;
    set->MIDIMessage = 176;
    TAction full = action("XF16", 4096);
    full.Inverse = true;
    full.UseFixedValue = true;
    full.FixedValue = 255;
    full.HasFeedback = true;
    set->Add(full);
    set->Add(action("GC01"));
    desk->AddActions(1); // an empty set stays
    desk->EditMIDI(39, 15, 144, 60, 127);
    handler.Add(QStringLiteral("spare"));
    handler.ActiveActionsList = desk;

    pugi::xml_document doc;
    pugi::xml_node section = doc.append_child("dmxinputaction");
    handler.GetXML(section);
    const std::string first = toText(doc);

    EXPECT_EQ(attributeNames(section), "activeActionList");
    pugi::xml_node list = section.first_child();
    EXPECT_STREQ(list.name(), "actionlist");
    EXPECT_EQ(attributeNames(list), "name");
    pugi::xml_node actions = list.first_child();
    EXPECT_STREQ(actions.name(), "actions");
    EXPECT_EQ(attributeNames(actions), "channel data1 midimessage");
    EXPECT_STREQ(actions.first_child().name(), "action");
    EXPECT_EQ(attributeNames(actions.first_child()),
              "destinationChannel action inverse useFixedValue fixedValue hasFeedback");
    EXPECT_STREQ(actions.first_child().attribute("inverse").value(), "True");
    EXPECT_STREQ(actions.first_child().next_sibling().attribute("inverse").value(), "False");
    EXPECT_STREQ(list.last_child().name(), "midi");
    EXPECT_EQ(attributeNames(list.last_child()), "MIDImessage data1 data2 stage state");

    TActionsHandler back;
    back.Define(section);
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back.ActiveActionsList, back.ActionsLists[0].get());
    const TActions* readSet = back.ActionsLists[0]->GetActionsByChannel(512);
    ASSERT_NE(readSet, nullptr);
    ASSERT_EQ(readSet->Count(), 2);
    const TAction& readFull = *readSet->Actions[0];
    EXPECT_EQ(readFull.DestinationChannel, 4096);
    EXPECT_TRUE(readFull.Inverse && readFull.UseFixedValue && readFull.HasFeedback);
    EXPECT_EQ(readFull.FixedValue, 255);
    EXPECT_TRUE(back.ActionsLists[0]->FindMIDI(39, 15));

    pugi::xml_document again;
    back.GetXML(again.append_child("dmxinputaction"));
    EXPECT_EQ(toText(again), first);
}

// Every entry of ActionCodes is written into one set on channel 1 and read back; the test expects
// 67 of them, in the table's order.
TEST_F(Actions, EveryActionCodeSurvivesTheFile)
{
    TActionsList table;
    TActions* set = table.AddActions(1);
    for (const TActionCode& code : ActionCodes)
        set->Add(action(code.Code, 1));
    pugi::xml_document doc;
    table.GetXML(doc.append_child("actionlist"));
    TActionsList back;
    back.Define(doc.first_child());
    ASSERT_EQ(back.ActionsList.size(), 1u);
    ASSERT_EQ(back.ActionsList[0]->Count(), 67);
    for (int i = 0; i < 67; ++i)
        EXPECT_EQ(back.ActionsList[0]->Actions[static_cast<std::size_t>(i)]->Action,
                  QString::fromLatin1(ActionCodes[i].Code));
}

// Every element child of the section becomes a table whatever its name, and XML comments are
// skipped. Inside a table only children named exactly actions and midi are read, while inside a
// set every element child is read as an action, so anything counts; absent attributes read as
// empty, 0 or false.
TEST_F(Actions, ReadingTakesOnlyExactChildNamesInATable)
{
    pugi::xml_document doc;
    pugi::xml_node section = parse(doc, R"(<midiinputaction>
        <!-- not a table -->
        <whatever name="t">
            <Actions channel="2"><action action="FF01"/></Actions>
            <actions channel="3">
                <!-- not an action -->
                <anything action="FF02" destinationChannel="7"/>
                <action/>
            </actions>
            <MIDI stage="9"/>
            <midi MIDImessage="144" data1="60" data2="127" stage="0" state="1"/>
            <other/>
        </whatever>
    </midiinputaction>)");
    TActionsHandler handler;
    handler.Define(section);
    ASSERT_EQ(handler.Count(), 1);
    EXPECT_EQ(handler.ActiveActionsList, nullptr); // no activeActionList
    const TActionsList& table = *handler.ActionsLists[0];
    ASSERT_EQ(table.ActionsList.size(), 1u);
    EXPECT_EQ(table.ActionsList[0]->Channel, 3);
    ASSERT_EQ(table.ActionsList[0]->Count(), 2);
    EXPECT_EQ(table.ActionsList[0]->Actions[0]->DestinationChannel, 7);
    const TAction& empty = *table.ActionsList[0]->Actions[1];
    EXPECT_TRUE(empty.Action.isEmpty());
    EXPECT_EQ(empty.DestinationChannel, 0);
    EXPECT_FALSE(empty.Inverse || empty.UseFixedValue || empty.HasFeedback);
    EXPECT_EQ(empty.FixedValue, 0);
    ASSERT_EQ(table.MIDIStageStateList.size(), 1u);
    EXPECT_EQ(table.MIDIStageStateList[0]->MIDIMessage, 144);
    EXPECT_EQ(table.MIDIStageStateList[0]->State, 1);
}

// Define drops the tables held before. activeActionList must match a name exactly: "Desk"
// activates the second table, not "desk", and "DESK" activates none.
TEST_F(Actions, ReadingReplacesTheOldTablesAndActivatesByExactName)
{
    TActionsHandler handler;
    handler.Add(QStringLiteral("old"));
    handler.SetActiveActionsList(QStringLiteral("old"));
    pugi::xml_document doc;
    handler.Define(parse(doc, R"(<dmxinputaction activeActionList="Desk"><actionlist name="desk"/><actionlist name="Desk"/></dmxinputaction>)"));
    ASSERT_EQ(handler.Count(), 2);
    EXPECT_EQ(handler.ActiveActionsList, handler.ActionsLists[1].get());

    pugi::xml_document none;
    handler.Define(parse(none, R"(<dmxinputaction activeActionList="DESK"><actionlist name="desk"/></dmxinputaction>)"));
    EXPECT_EQ(handler.ActiveActionsList, nullptr);
}

// Names, action codes and the activeActionList value are each cut to 255 characters, so the cut
// active name still matches the cut table name and that table is active.
TEST_F(Actions, LongTextsAreCutTo255Characters)
{
    const std::string longText(300, 'x');
    pugi::xml_document doc;
    pugi::xml_node section = doc.append_child("dmxinputaction");
    section.append_attribute("activeActionList") = longText.c_str();
    pugi::xml_node list = section.append_child("actionlist");
    list.append_attribute("name") = longText.c_str();
    list.append_child("actions").append_child("action").append_attribute("action") = longText.c_str();
    TActionsHandler handler;
    handler.Define(section);
    ASSERT_EQ(handler.Count(), 1);
    EXPECT_EQ(handler.ActionsLists[0]->Name.size(), 255);
    EXPECT_EQ(handler.ActionsLists[0]->ActionsList[0]->Actions[0]->Action.size(), 255);
    EXPECT_EQ(handler.ActiveActionsList, handler.ActionsLists[0].get());
}

// channel, data1, midimessage and destinationChannel accept 0 to 65535 and fixedValue 0 to 255; a
// value outside throws std::out_of_range, while text that is not a whole number reads 0.
// destinationUniverse adds 512 per universe before the check: 1 plus 128 times 512 is 65537 and
// throws, and a negative universe throws.
TEST_F(Actions, NumbersOutsideTheirFieldStopTheReading)
{
    struct Case {
        const char* xml;
        bool throws;
    };
    const Case cases[] = {
        {R"(<actions channel="65535" data1="65535" midimessage="65535"><action destinationChannel="65535" fixedValue="255"/></actions>)", false},
        {R"(<actions channel="65536"/>)", true},
        {R"(<actions channel="-1"/>)", true},
        {R"(<actions data1="70000"/>)", true},
        {R"(<actions midimessage="-5"/>)", true},
        {R"(<actions><action destinationChannel="65536"/></actions>)", true},
        {R"(<actions><action fixedValue="256"/></actions>)", true},
        {R"(<actions><action fixedValue="-1"/></actions>)", true},
        // Malformed numbers read 0, like missing ones.
        {R"(<actions channel="12x" data1=""><action fixedValue="1.5"/></actions>)", false},
        // A universe moves the destination on by 512 channels each.
        {R"(<actions><action destinationChannel="65535" destinationUniverse="0"/></actions>)", false},
        {R"(<actions><action destinationChannel="1" destinationUniverse="128"/></actions>)", true},
        {R"(<actions><action destinationChannel="5" destinationUniverse="-1"/></actions>)", true},
        {R"(<actions><action destinationChannel="2147483647" destinationUniverse="2147483647"/></actions>)", true},
    };
    for (const Case& c : cases) {
        pugi::xml_document doc;
        TActions set;
        if (c.throws)
            EXPECT_THROW(set.Define(parse(doc, c.xml)), std::out_of_range) << c.xml;
        else
            EXPECT_NO_THROW(set.Define(parse(doc, c.xml))) << c.xml;
    }

    // The binding's five numbers are range-checked as well; each row holds one value outside its
    // field.
    const char* midiCases[] = {
        R"(<midi MIDImessage="65536"/>)", R"(<midi data1="-1"/>)", R"(<midi data2="65536"/>)",
        R"(<midi stage="100000"/>)", R"(<midi state="-2"/>)",
    };
    for (const char* xml : midiCases) {
        pugi::xml_document doc;
        TMIDIStageState binding;
        EXPECT_THROW(binding.Define(parse(doc, xml)), std::out_of_range) << xml;
    }
}

// 5 plus one universe of 512 gives 517. Writing back keeps only destinationChannel with the summed
// value and no destinationUniverse attribute.
TEST_F(Actions, DestinationUniverseAddsWholeUniverses)
{
    pugi::xml_document doc;
    TAction a;
    a.Define(parse(doc, R"(<action destinationChannel="5" destinationUniverse="1" action="GC01"/>)"));
    EXPECT_EQ(a.DestinationChannel, 517);
    pugi::xml_document out;
    a.GetXML(out.append_child("action"));
    EXPECT_TRUE(out.first_child().attribute("destinationUniverse").empty());
}

// Table b throws on channel 99999. The old table is gone, a stays, c is never read, and no table
// is active although activeActionList names a, so activation does not happen when reading fails.
TEST_F(Actions, ABadTableLeavesTheTablesReadBeforeAndNoneActive)
{
    pugi::xml_document doc;
    pugi::xml_node section = parse(doc, R"(<dmxinputaction activeActionList="a">
        <actionlist name="a"/>
        <actionlist name="b"><actions channel="99999"/></actionlist>
        <actionlist name="c"/>
    </dmxinputaction>)");
    TActionsHandler handler;
    handler.Add(QStringLiteral("old"));
    handler.SetActiveActionsList(QStringLiteral("old"));
    EXPECT_THROW(handler.Define(section), std::out_of_range);
    ASSERT_EQ(handler.Count(), 1);
    EXPECT_EQ(handler.ActionsLists[0]->Name, QStringLiteral("a"));
    EXPECT_EQ(handler.ActiveActionsList, nullptr);
}

// ---- export and import of one table

TEST_F(Actions, ImportReplacesOnlyTheActionSets)
{
    // ExportXML writes only the action sets, two here, with no attribute on the root and no midi
    // element. ImportXML replaces the target's sets with those under the root, keeping its name
    // and MIDI bindings; the appended Actions and midi children are ignored, so the set on channel
    // 9 goes and no set for channel 7 appears.
    TActionsList source;
    source.Name = QStringLiteral("source");
    source.AddActions(1)->Add(action("FF01", 2));
    source.AddActions(2)->Add(action("GC01"));
    source.EditMIDI(1, 1, 144, 1, 1);

    pugi::xml_document file;
    pugi::xml_node root = file.append_child("dmxinputaction");
    source.ExportXML(root);
    EXPECT_TRUE(root.first_attribute().empty());
    EXPECT_EQ(std::distance(root.children().begin(), root.children().end()), 2);
    EXPECT_TRUE(root.child("midi").empty());

    TActionsList target;
    target.Name = QStringLiteral("target");
    target.AddActions(9)->Add(action("MQ01"));
    target.EditMIDI(2, 3, 176, 4, 5);
    // Other children of the file's root are no action sets.
    root.append_child("Actions").append_attribute("channel") = 7;
    root.append_child("midi");
    target.ImportXML(root);

    EXPECT_EQ(target.Name, QStringLiteral("target"));
    ASSERT_EQ(target.MIDIStageStateList.size(), 1u);
    EXPECT_TRUE(target.FindMIDI(2, 3));
    ASSERT_EQ(target.ActionsList.size(), 2u);
    EXPECT_EQ(target.GetActionsByChannel(9), nullptr);
    EXPECT_EQ(target.GetActionsByChannel(1)->Actions[0]->Action, QStringLiteral("FF01"));
    EXPECT_EQ(target.GetActionsByChannel(2)->Actions[0]->Action, QStringLiteral("GC01"));
}

// Channel 2's fixedValue of 300 throws; channel 1, read before it, is not added and the set on
// channel 9 remains as it was.
TEST_F(Actions, AFailedImportLeavesTheTableAsItWas)
{
    TActionsList target;
    target.AddActions(9)->Add(action("MQ01"));
    pugi::xml_document file;
    pugi::xml_node root = parse(file, R"(<dmxinputaction>
        <actions channel="1"><action action="FF01"/></actions>
        <actions channel="2"><action action="FF02" fixedValue="300"/></actions>
    </dmxinputaction>)");
    EXPECT_THROW(target.ImportXML(root), std::out_of_range);
    ASSERT_EQ(target.ActionsList.size(), 1u);
    EXPECT_EQ(target.ActionsList[0]->Channel, 9);
    EXPECT_EQ(target.ActionsList[0]->Actions[0]->Action, QStringLiteral("MQ01"));
}

} // namespace
