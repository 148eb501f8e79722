/*
 * Tests the stage-state grid: writing and reading one TState as XML, reading and writing the whole
 * grid's section, finding a state by stage and state index, rebuilding the channel-override mask,
 * renaming programs, fixtures and groups, and moving or copying blocks of channels. Two helpers
 * make checks short: one prints an XML node raw, so two trees compare as plain strings, and one
 * turns a channel array into the set of its nonzero channels. The round-trip tests fill every
 * stored field, write it, read it into a fresh state and write again, and compare both outputs
 * exactly. The Override fixture builds one device list and one group in SetUp for each test.
 */
#include "support/testsupport.h"

#include "common/classdoublelist.h"
#include "show/classchannelgroup.h"
#include "show/classledframe.h"
#include "show/classprogramscene.h"
#include "show/classstate.h"

#include <pugixml.hpp>

#include <set>
#include <sstream>

namespace {

// The fixture adds no members of its own; it only groups these tests under the shared test base.
class States : public KorvaneTest {};

std::string print(const pugi::xml_node& node)
{
    std::ostringstream out;
    // An empty indent with format_raw writes no newlines or indentation, so two equal trees give
    // identical strings whatever their nesting.
    node.print(out, "", pugi::format_raw);
    return out.str();
}

std::set<int> marked(const TDMXArray& a)
{
    std::set<int> result;
    // Channels are counted from 1 to CHANNEL_COUNT inclusive and index 0 is never read, so a value
    // stored there would not appear in the set.
    for (int c = 1; c <= CHANNEL_COUNT; ++c)
        if (a[c] != 0)
            result.insert(c);
    return result;
}

std::set<int> range(int first, int last)
{
    std::set<int> result;
    // Both ends are included: range(10, 13) gives {10, 11, 12, 13}, and first greater than last
    // gives an empty set.
    for (int c = first; c <= last; ++c)
        result.insert(c);
    return result;
}

// A state with a value other than the created one in every stored field.
void fillEveryField(TState& s)
{
    // The name holds both a quote and a comma, so the write must escape them and the read must
    // undo that for the round trip to compare equal.
    s.StateName = QStringLiteral("Finale \"big\", all");
    s.StageIndex = 39;
    s.StateIndex = 15;
    s.DelayUniverse0 = 12;
    // The sequence repeats "Chase A" and has a name containing a comma, so the list encoding must
    // keep duplicates and must not split inside a name.
    s.ProgramSequence = {QStringLiteral("Chase A"), QStringLiteral("P,2"), QStringLiteral("Chase A")};
    s.ProgramFilter.Add(QStringLiteral("Chase A"), QStringLiteral("0;1;;;1;"));
    s.ProgramPlayCount.Add(QStringLiteral("Chase A"), QStringLiteral("3"));
    s.ProgramStartScene.Add(QStringLiteral("Chase A"), QStringLiteral("1"));
    s.ProgramLoopScene.Add(QStringLiteral("P,2"), QStringLiteral("2"));
    s.ProgramStopScene.Add(QStringLiteral("Chase A"), QStringLiteral("4"));
    s.SelectedDevices = {QStringLiteral("Spot 1"), QStringLiteral("Wash")};
    s.ValuesManual[1] = 200;
    // Channel 4096 is the last channel, as the Edge fixture's clipping below also shows; it is set
    // to check that the final slot survives encoding.
    s.ValuesManual[4096] = 1;
    s.ValuesScene[7] = 0xAB;
    s.ChannelSwitch[7] = 1;
    s.ChannelInvert[9] = 1;
    s.ChannelDelay[10] = 5;
    s.ProgramPlayEnabled = true;
    s.ProgramPlayContinuousEnabled = true;
    s.SceneDirectMode = true;
    // The value is negative so that a signed number has to survive the trip through text.
    s.TimerDelay = -71;
    s.PadProgram = 3;
    s.PadPlayInterval = 9;
    s.PadDelay = 25;
    s.PadPrecision = 77;
    s.PadPlayEnabled = true;
    s.PadTrajectory = true;
    s.LedFramesConfig.Add(QStringLiteral("Panel \u00e9"), 4, 49, true);
    s.ChannelOverrideMode = scomAuto;
    s.DeviceNamesForManualOverride = {QStringLiteral("Wash")};
    // The empty group name must come back as an entry of its own and not be dropped.
    s.GroupNamesForManualOverride = {QStringLiteral("Back line"), QStringLiteral("")};
    s.IsOrForManualOverride = true;
    // The triggered flag is set through a setter rather than a field, but it is still part of what
    // gets written.
    s.SetTriggered(true);
}

TEST_F(States, EveryFieldSurvivesWriteAndRead)
{
    TState written;
    fillEveryField(written);
    // The empty flag and the override bit are set here, outside fillEveryField, because neither is
    // written; the checks after reading show that neither is restored.
    written.SetEmpty(false);
    written.ChannelOverride[5] = 1;

    pugi::xml_document doc;
    pugi::xml_node section = doc.append_child("states");
    written.GetXML(section);

    TState read;
    // GetXML appended one element under the section, and that single child is the state read back
    // here.
    read.Define(section.first_child());
    // SameStoredContent compares only the written fields, so it passes even though ChannelOverride
    // and the empty flag differ between the two states.
    EXPECT_TRUE(read.SameStoredContent(written));
    // The override mask is rebuilt by its editor and the empty flag by the grid.
    EXPECT_TRUE(marked(read.ChannelOverride).empty());
    EXPECT_TRUE(read.Empty());

    pugi::xml_document again;
    read.GetXML(again.append_child("states"));
    // Writing the read state again must give exactly the first output, which checks attribute
    // order and formatting as well as the values.
    EXPECT_EQ(print(again.first_child()), print(section));
}

TEST_F(States, HandWrittenSectionReadsEveryAttributeAndWritesItBack)
{
    pugi::xml_document file;
    // The data file holds a states section with two states and a comment; the count check below
    // relies on that.
    ASSERT_TRUE(file.load_file(dataFile(QStringLiteral("state_every_attribute.xml")).toUtf8().constData()));
    const pugi::xml_node section = file.child("states");

    TStates states;
    states.Define(section);
    ASSERT_EQ(states.Count(), 2); // the comment is no state
    const TState& s = *states.States[0];
    EXPECT_FALSE(s.Empty());
    EXPECT_EQ(s.StateName, QStringLiteral("Intro look"));
    EXPECT_EQ(s.PadProgram, 2);
    EXPECT_TRUE(s.PadTrajectory);
    EXPECT_TRUE(s.PadPlayEnabled);
    EXPECT_EQ(s.PadPlayInterval, 7);
    EXPECT_EQ(s.PadPrecision, 55);
    EXPECT_EQ(s.PadDelay, 10);
    EXPECT_EQ(s.StageIndex, 3);
    EXPECT_EQ(s.StateIndex, 5);
    EXPECT_EQ(s.TimerDelay, -40);
    EXPECT_EQ(s.DelayUniverse0, 4);
    EXPECT_EQ(s.SelectedDevices, (QStringList{QStringLiteral("Spot 1"), QStringLiteral("Wash")}));
    EXPECT_EQ(s.ProgramSequence, (QStringList{QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P1")}));
    EXPECT_EQ(s.ProgramFilter.GetItem(QStringLiteral("p2")), QStringLiteral("1;0;Wash;Front;0;"));
    EXPECT_TRUE(s.ProgramPlayEnabled);
    EXPECT_EQ(s.ProgramStartScene.GetItem(QStringLiteral("P1")), QStringLiteral("1"));
    EXPECT_EQ(s.ProgramLoopScene.GetItem(QStringLiteral("P1")), QStringLiteral("2"));
    EXPECT_EQ(s.ProgramStopScene.GetItem(QStringLiteral("P2")), QStringLiteral("3"));
    EXPECT_TRUE(s.SceneDirectMode);
    EXPECT_TRUE(s.ProgramPlayContinuousEnabled);
    EXPECT_EQ(s.ProgramPlayCount.GetItem(QStringLiteral("P1")), QStringLiteral("2"));
    EXPECT_EQ(s.ValuesManual[1], 90);
    EXPECT_EQ(s.ValuesManual[3], 200);
    EXPECT_EQ(s.ValuesScene[3], 0x10);
    EXPECT_EQ(marked(s.ChannelSwitch), (std::set<int>{1, 2}));
    EXPECT_EQ(marked(s.ChannelInvert), (std::set<int>{3}));
    EXPECT_EQ(s.ChannelDelay[3], 2);
    EXPECT_TRUE(s.Triggered());
    EXPECT_EQ(s.ChannelOverrideMode, scomManual);
    EXPECT_EQ(s.DeviceNamesForManualOverride, QStringList{QStringLiteral("Wash")});
    EXPECT_EQ(s.GroupNamesForManualOverride, (QStringList{QStringLiteral("Front"), QStringLiteral("Back line")}));
    EXPECT_TRUE(s.IsOrForManualOverride);
    ASSERT_EQ(s.LedFramesConfig.Count(), 2);
    // TLedFrameConfig is built as posX, posY, active, name, the same order as the attributes in
    // the LED placement test below.
    EXPECT_EQ(*s.LedFramesConfig.LedFrameConfig[0], (TLedFrameConfig{10, 20, true, QStringLiteral("Panel A")}));
    EXPECT_EQ(*s.LedFramesConfig.LedFrameConfig[1], (TLedFrameConfig{0, 45, false, QStringLiteral("Panel B")}));

    // Written back, the state gives the file's element attribute for attribute.
    pugi::xml_document out;
    states.GetXML(out.append_child("states"));
    // Only the first state element on each side is compared, not the whole section.
    EXPECT_EQ(print(out.first_child().first_child()), print(section.child("state")));
}

TEST_F(States, MissingAttributesKeepTheCurrentValueExceptPadPrecisionAndDelay)
{
    pugi::xml_document doc;
    pugi::xml_node e = doc.append_child("state");
    // Only the name attribute is present, so every other field shows what Define does when its
    // attribute is missing.
    e.append_attribute("name") = "Only a name";

    TState fresh;
    fresh.Define(e);
    TState created;
    created.StateName = QStringLiteral("Only a name");
    // This is set explicitly because a missing precision attribute reads as 1000, and that need
    // not equal the value a new state starts with.
    created.PadPrecision = 1000;
    EXPECT_TRUE(fresh.SameStoredContent(created));
    EXPECT_EQ(fresh.PadPrecision, 1000);
    EXPECT_EQ(fresh.PadDelay, 0);

    TState filled;
    fillEveryField(filled);
    // Reading the same one-attribute element over a fully filled state shows what gets reset:
    // precision goes to 1000 and delay to 0. TimerDelay -71, manual value 200 and the triggered
    // flag keep what fillEveryField set.
    filled.Define(e);
    EXPECT_EQ(filled.StateName, QStringLiteral("Only a name"));
    EXPECT_EQ(filled.PadPrecision, 1000);
    EXPECT_EQ(filled.PadDelay, 0);
    EXPECT_EQ(filled.TimerDelay, -71);
    EXPECT_EQ(filled.ValuesManual[1], 200);
    EXPECT_TRUE(filled.Triggered());
    // The LED placement is read from the element: without its child it is empty.
    EXPECT_EQ(filled.LedFramesConfig.Count(), 0);
}

TEST_F(States, MalformedAttributesReadWithoutFailing)
{
    pugi::xml_document doc;
    pugi::xml_node e = doc.append_child("state");
    // Each attribute is malformed in a different way; Define must not throw, and each field falls
    // back on its own.
    e.append_attribute("padDelay") = "x12";
    e.append_attribute("valuesManual") = "ABC"; // odd length
    e.append_attribute("channelOverrideMode") = "7";
    e.append_attribute("programPlayCount") = "P1*2";
    e.append_attribute("selectedDevices") = "\"unclosed";
    TState s;
    s.Define(e);
    // "x12" does not parse as a number, so the delay stays 0 rather than taking the digits at the
    // end.
    EXPECT_EQ(s.PadDelay, 0);
    // A hex text of odd length is rejected as a whole, so no channel gets a partial value.
    EXPECT_TRUE(marked(s.ValuesManual).empty());
    // Mode 7 is outside the known modes, and the test expects scomNone rather than a cast of the
    // number.
    EXPECT_EQ(s.ChannelOverrideMode, scomNone);
    // The test expects "P1*2" to give key P1 with item 2.
    EXPECT_EQ(s.ProgramPlayCount.GetItem(QStringLiteral("P1")), QStringLiteral("2"));
    // An unclosed quote still gives one entry rather than an empty list.
    EXPECT_EQ(s.SelectedDevices.size(), 1);
}

TEST_F(States, LedPlacementElement)
{
    pugi::xml_document doc;
    // The wrapper element is matched in any case, since LEDFRAMESCONFIG is read. Child names must
    // be exactly ledFrameConfig: "LedFrameConfig", "other" and the comment are all skipped, which
    // leaves two entries.
    ASSERT_TRUE(doc.load_string("<state><LEDFRAMESCONFIG>"
                                "<ledFrameConfig posX='3' posY='oops' active='true' ledFrameName='A'/>"
                                "<LedFrameConfig posX='1' ledFrameName='wrong case'/><!-- c -->"
                                "<other ledFrameName='other'/>"
                                "<ledFrameConfig ledFrameName='B'/>"
                                "</LEDFRAMESCONFIG></state>"));
    TLedFramesConfig config;
    config.Define(doc.child("state"));
    ASSERT_EQ(config.Count(), 2);
    // posY "oops" reads as 0. B has no posX, posY or active attribute, and those read as 0, 0 and
    // false.
    EXPECT_EQ(*config.LedFrameConfig[0], (TLedFrameConfig{3, 0, true, QStringLiteral("A")}));
    EXPECT_EQ(*config.LedFrameConfig[1], (TLedFrameConfig{0, 0, false, QStringLiteral("B")}));
    // Lookup by name is case-sensitive and returns the stored object itself.
    EXPECT_EQ(config.GetLedFrameConfigByName(QStringLiteral("B")), config.LedFrameConfig[1].get());
    EXPECT_EQ(config.GetLedFrameConfigByName(QStringLiteral("b")), nullptr);

    pugi::xml_document out;
    config.GetXML(out.append_child("state"));
    // The output always uses the name ledFramesConfig and writes all four attributes, with
    // booleans written as True and False.
    EXPECT_EQ(print(out.first_child()),
              "<state><ledFramesConfig>"
              "<ledFrameConfig posX=\"3\" posY=\"0\" active=\"True\" ledFrameName=\"A\"/>"
              "<ledFrameConfig posX=\"0\" posY=\"0\" active=\"False\" ledFrameName=\"B\"/>"
              "</ledFramesConfig></state>");

    // The element is written also for no placements, and a state without it reads none.
    TLedFramesConfig empty;
    pugi::xml_document none;
    empty.GetXML(none.append_child("state"));
    EXPECT_EQ(print(none.first_child()), "<state><ledFramesConfig/></state>");
    // Define on a state element that has no placement element clears the two entries read earlier.
    config.Define(none.append_child("state"));
    EXPECT_EQ(config.Count(), 0);
}

TEST_F(States, GridWritesOnlyNonEmptyStatesAndReadsEveryElement)
{
    TStates states;
    for (int i = 0; i < 3; ++i) {
        auto s = std::make_unique<TState>();
        s->StateIndex = i;
        // State 1 is marked empty, so the written section should hold only states 0 and 2.
        s->SetEmpty(i == 1);
        states.AddState(std::move(s));
    }
    pugi::xml_document doc;
    pugi::xml_node section = doc.append_child("states");
    states.GetXML(section);
    EXPECT_EQ(std::distance(section.begin(), section.end()), 2);

    // Reading replaces what was held; any element name is a state.
    pugi::xml_document other;
    ASSERT_TRUE(other.load_string("<states><state stateIndex='4'/><x stateIndex='6'/></states>"));
    // Define discards the three states added above, and the element named x is read as a state
    // too.
    states.Define(other.first_child());
    ASSERT_EQ(states.Count(), 2);
    EXPECT_EQ(states.States[0]->StateIndex, 4);
    EXPECT_EQ(states.States[1]->StateIndex, 6);
    // A state read from XML counts as not empty, unlike a newly created state in the round-trip
    // test.
    EXPECT_FALSE(states.States[1]->Empty());
    EXPECT_EQ(states.GetAsXMLString(), QString());
}

TEST_F(States, LocateMatchesStageAndStateNotSwapped)
{
    TStates states;
    // Adds a state at the given cell and returns the pointer AddState gives back, which Locate
    // must return when it finds that cell.
    auto add = [&](int stage, int state) {
        auto s = std::make_unique<TState>();
        s->StageIndex = stage;
        s->StateIndex = state;
        return states.AddState(std::move(s));
    };
    // The swapped cell (5, 3) comes first, so a match that mixed up stage and state would return
    // it instead.
    add(5, 3);
    TState* wanted = add(3, 5);
    add(3, 5); // a duplicate cell: the first one wins
    EXPECT_EQ(states.Locate(3, 5), wanted);
    // A cell that holds no state gives nullptr.
    EXPECT_EQ(states.Locate(0, 0), nullptr);
}

class Override : public States {
protected:
    // Builds fixture A on channels 10 to 13, fixture Edge with ten channels starting at 4094, and
    // group G on channels 12 to 20; the override cases combine these.
    void SetUp() override
    {
        States::SetUp();
        auto a = std::make_unique<TDevice>();
        a->DeviceName = QStringLiteral("A");
        a->StartChannel = 10;
        a->ChannelCount = 4;
        devices.push_back(std::move(a));
        auto edge = std::make_unique<TDevice>();
        edge->DeviceName = QStringLiteral("Edge");
        edge->StartChannel = 4094;
        edge->ChannelCount = 10; // passes channel 4096
        devices.push_back(std::move(edge));
        TGroup* g = groups.Add(QStringLiteral("G"));
        for (int c = 12; c <= 20; ++c)
            g->ChannelState[c] = 1;
    }
    TDeviceList devices;
    TGroups groups;
};

TEST_F(Override, ManualMaskCombinesFixturesAndGroups)
{
    struct Case {
        QStringList devices;
        QStringList groupNames;
        bool isOr;
        std::set<int> expected;
    };
    // In the AND cases the mask is the overlap: A (10..13) with G (12..20) gives {12, 13}. In the
    // OR cases it is the union, so A or G gives 10..20.
    const Case cases[] = {
        {{"a"}, {"G"}, true, range(10, 20)},       // fixture names ignore letter case
        {{"A"}, {"g"}, false, {12, 13}},           // group names too
        {{}, {"G"}, false, range(12, 20)},         // no fixture: AND acts as OR
        {{"A"}, {}, false, range(10, 13)},         // no group names: the fixtures' channels
        {{"A"}, {"none"}, false, {}},              // an unknown group gives an empty AND
        {{"Edge"}, {}, true, range(4094, 4096)},   // clipped to the channel space
        {{"nobody"}, {}, true, {}},
    };
    for (const Case& c : cases) {
        TState s;
        s.ChannelOverrideMode = scomManual;
        s.DeviceNamesForManualOverride = c.devices;
        s.GroupNamesForManualOverride = c.groupNames;
        s.IsOrForManualOverride = c.isOr;
        s.ChannelOverride[1] = 1; // cleared by the rebuild
        // The fourth argument rebuilds manual mode and the fifth automatic mode, as the automatic
        // test shows. Programs are passed as null here because the manual mask uses only fixtures
        // and groups.
        s.RefreshChannelOverride(nullptr, &groups, &devices, true, false);
        EXPECT_EQ(marked(s.ChannelOverride), c.expected) << c.devices.join(',').toStdString() << " / "
                                                         << c.groupNames.join(',').toStdString();
    }
}

TEST_F(Override, AutomaticMaskFollowsWhatTheStateDrives)
{
    TPrograms programs(&devices, &groups);
    TTamorinProgram* p = programs.Add(QStringLiteral("P"));
    auto scene = std::make_unique<TTamorinScene>();
    // Program P's scene writes channels 7 and 8. Only programs in the state's sequence count
    // toward the automatic mask.
    scene->Channel.Edit()[7] = 50;
    scene->Channel.Edit()[8] = 50;
    p->AddScene(std::move(scene));
    TTamorinProgram* unused = programs.Add(QStringLiteral("Unused"));
    auto other = std::make_unique<TTamorinScene>();
    other->Channel.Edit()[30] = 9;
    unused->AddScene(std::move(other));

    TState s;
    s.ChannelOverrideMode = scomAuto;
    // "missing" names no program and must be skipped without an error.
    s.ProgramSequence = {QStringLiteral("P"), QStringLiteral("missing")};
    s.ChannelSwitch[7] = 1;   // takes scene values: the program drives it
    s.ChannelSwitch[30] = 1;  // only an unsequenced program writes here
    s.ValuesManual[8] = 40;   // takes manual values: its manual value drives it
    s.ValuesManual[9] = 0;
    s.ChannelSwitch[11] = 1;
    s.ValuesManual[11] = 99;  // manual value, but the channel takes scene values
    s.RefreshChannelOverride(&programs, &groups, &devices, false, true);
    // Case by case: channel 7 takes scene values and P writes it, so it is marked; 8 has manual
    // value 40, so it is marked; 9 has manual value 0; 11 takes scene values, no sequenced program
    // writes it, and its manual 99 does not count; 30 is written only by Unused.
    EXPECT_EQ(marked(s.ChannelOverride), (std::set<int>{7, 8}));

    // The flag of another mode, or no mode, leaves the mask as it was.
    s.RefreshChannelOverride(&programs, &groups, &devices, true, false);
    EXPECT_EQ(marked(s.ChannelOverride), (std::set<int>{7, 8}));
    s.ChannelOverrideMode = scomNone;
    s.RefreshChannelOverride(&programs, &groups, &devices, true, true);
    EXPECT_EQ(marked(s.ChannelOverride), (std::set<int>{7, 8}));
}

TEST_F(States, RenameProgramTakesTheFirstSequenceEntryAndEveryKey)
{
    TStates states;
    TState* s = states.AddState(std::make_unique<TState>());
    // The lowercase "p" and the second "P" stay as they are, because only the first exact match in
    // the sequence is renamed.
    s->ProgramSequence = {QStringLiteral("p"), QStringLiteral("P"), QStringLiteral("R"), QStringLiteral("P")};
    for (TDoubleStringList* list : {&s->ProgramFilter, &s->ProgramPlayCount, &s->ProgramStartScene,
                                    &s->ProgramLoopScene, &s->ProgramStopScene})
        list->Add(QStringLiteral("P"), QStringLiteral("1"));

    states.RenameProgram(QStringLiteral("P"), QStringLiteral("Q"));
    // Exact comparison: "p" is another name.
    EXPECT_EQ(s->ProgramSequence,
              (QStringList{QStringLiteral("p"), QStringLiteral("Q"), QStringLiteral("R"), QStringLiteral("P")}));
    for (const TDoubleStringList* list : {&s->ProgramFilter, &s->ProgramPlayCount, &s->ProgramStartScene,
                                          &s->ProgramLoopScene, &s->ProgramStopScene})
        EXPECT_EQ(list->GetKey(0), QStringLiteral("Q"));
}

TEST_F(States, RenameDeviceAndGroupRewriteFilterTexts)
{
    TStates states;
    TState* s = states.AddState(std::make_unique<TState>());
    // "a" differs from "A" only in letter case and must not be renamed.
    s->SelectedDevices = {QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("B2")};
    s->DeviceNamesForManualOverride = {QStringLiteral("A"), QStringLiteral("C")};
    s->GroupNamesForManualOverride = {QStringLiteral("G")};
    s->LedFramesConfig.Add(QStringLiteral("A"), 7, 9, true);
    s->LedFramesConfig.Add(QStringLiteral("a"), 1, 2, false);
    s->ProgramFilter.Add(QStringLiteral("P1"), QStringLiteral("0;0;A,C;G;1;"));
    s->ProgramFilter.Add(QStringLiteral("P2"), QStringLiteral("1;0;C;;0;"));

    // The rename reaches the selected devices, the override device names, the LED frame names and
    // the device lists inside filter texts, always matching names exactly.
    states.RenameDevice(QStringLiteral("A"), QStringLiteral("New A"));
    EXPECT_EQ(s->SelectedDevices, (QStringList{QStringLiteral("New A"), QStringLiteral("a"), QStringLiteral("B2")}));
    EXPECT_EQ(s->DeviceNamesForManualOverride, (QStringList{QStringLiteral("New A"), QStringLiteral("C")}));
    ASSERT_EQ(s->LedFramesConfig.Count(), 2);
    EXPECT_EQ(*s->LedFramesConfig.LedFrameConfig[0], (TLedFrameConfig{7, 9, true, QStringLiteral("New A")}));
    EXPECT_EQ(s->LedFramesConfig.LedFrameConfig[1]->LedFrameName, QStringLiteral("a"));
    TFilter f;
    // Each filter text is parsed with TFilter so the device list inside "0;0;A,C;G;1;" can be
    // checked.
    f.SetAsText(s->ProgramFilter.GetItem(0));
    EXPECT_EQ(f.WDeviceNames, (QStringList{QStringLiteral("New A"), QStringLiteral("C")}));
    f.SetAsText(s->ProgramFilter.GetItem(1));
    EXPECT_EQ(f.WDeviceNames, QStringList{QStringLiteral("C")});

    states.RenameGroup(QStringLiteral("G"), QStringLiteral("H"));
    f.SetAsText(s->ProgramFilter.GetItem(0));
    EXPECT_EQ(f.WGroupNames, QStringList{QStringLiteral("H")});
    EXPECT_EQ(f.WDeviceNames, (QStringList{QStringLiteral("New A"), QStringLiteral("C")}));
    EXPECT_EQ(s->GroupNamesForManualOverride, QStringList{QStringLiteral("G")});
}

TEST_F(States, ChannelBlocksMoveAndCopyInEveryArray)
{
    struct Case {
        const char* what;
        bool move;
        int origin, dest, count;
        std::vector<int> expected; // ValuesManual 1..8 after the edit
    };
    // Manual values start as 10, 20, 30, 40 on channels 1 to 4. Moving four channels from 1 to 3
    // puts them on 3..6 and zeroes 1 and 2. Moving from 3 to 1 carries 30, 40, 0, 0 to 1..4 and
    // clears 5 and 6. A forward copy onto an overlapping block goes from the low end, so each
    // channel reads the 10 just written and that value repeats.
    const Case cases[] = {
        {"move onto an overlapping block", true, 1, 3, 4, {0, 0, 10, 20, 30, 40, 0, 0}},
        {"move back over itself", true, 3, 1, 4, {30, 40, 0, 0, 0, 0, 0, 0}},
        {"move apart", true, 1, 5, 2, {0, 0, 30, 40, 10, 20, 0, 0}},
        {"copy apart", false, 1, 5, 2, {10, 20, 30, 40, 10, 20, 0, 0}},
        {"copy forward onto itself repeats", false, 1, 2, 3, {10, 10, 10, 10, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        TStates states;
        TState* a = states.AddState(std::make_unique<TState>());
        TState* b = states.AddState(std::make_unique<TState>());
        for (int ch = 1; ch <= 4; ++ch) {
            a->ValuesManual[ch] = static_cast<std::uint8_t>(ch * 10);
            b->ChannelDelay[ch] = static_cast<std::uint8_t>(ch * 10);
        }
        a->ChannelOverride[1] = 1;
        // Both calls return a count, and the test expects 2, the number of states held.
        const int n = c.move ? states.ChangeStateChannel(c.origin, c.dest, c.count)
                             : states.DuplicateStateChannel(c.origin, c.dest, c.count);
        EXPECT_EQ(n, 2) << c.what;
        for (int ch = 1; ch <= 8; ++ch) {
            EXPECT_EQ(a->ValuesManual[ch], c.expected[ch - 1]) << c.what << " channel " << ch;
            EXPECT_EQ(b->ChannelDelay[ch], c.expected[ch - 1]) << c.what << " channel " << ch;
        }
        EXPECT_EQ(a->ChannelOverride[1], 1) << "the override mask is not moved";
    }
}

TEST_F(States, ChannelBlocksOutsideTheChannelSpaceAreClipped)
{
    TStates states;
    TState* s = states.AddState(std::make_unique<TState>());
    s->ValuesScene[4096] = 9;
    s->ValuesScene[1] = 7;
    // The source 4095..4104 and the destination 4090..4099 are cut to the channel space, so the
    // value on 4096 lands on 4091.
    states.ChangeStateChannel(4095, 4090, 10);
    EXPECT_EQ(s->ValuesScene[4091], 9);
    // A negative origin, a destination past the end and a negative count must all be handled; the
    // only value checked is channel 1.
    states.DuplicateStateChannel(-5, 4093, 20);
    states.ChangeStateChannel(1, 5000, 3);
    // The move of channel 1 to 5000 writes nothing, but it still clears the source, so the 7 there
    // becomes 0.
    EXPECT_EQ(s->ValuesScene[1], 0);
    states.ChangeStateChannel(1, 1, -4);
}

} // namespace
