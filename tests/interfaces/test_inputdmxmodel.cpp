// DMX input without a display: the monitor's copy against the pump, the action
// table rules and files, and recordings driven through the interface pump.
#include "support/testreporter.h"
#include "support/testsupport.h"

#include "common/language.h"
#include "test_inputdmxhost.h"

#include <pugixml.hpp>

#include <QFile>

#include <sstream>

#include <sys/stat.h>

namespace {

// PConfigLanguage runs after the base set-up, so each test starts with the language texts that the
// description and error checks below compare against.
class InputDMXTest : public KorvaneTest {
protected:
    void SetUp() override
    {
        KorvaneTest::SetUp();
        PConfigLanguage();
    }
};

// Prints a node without indentation or declaration, so an exported document can be compared as one
// exact string.
std::string rawText(pugi::xml_node node)
{
    std::ostringstream out;
    node.print(out, "", pugi::format_raw | pugi::format_no_declaration);
    return out.str();
}

// Lists the (action code, destination) pairs on one channel of a table in their stored order; a
// channel with no set gives an empty list.
std::vector<std::pair<QString, int>> actionsOf(const TActionsList* list, int channel)
{
    std::vector<std::pair<QString, int>> out;
    if (const TActions* set = list->GetActionsByChannel(static_cast<std::uint16_t>(channel)))
        for (const auto& a : set->Actions)
            out.emplace_back(a->Action, a->DestinationChannel);
    return out;
}

using Pairs = std::vector<std::pair<QString, int>>;

} // namespace

// ---- monitor

using InputDMXMonitorModel = InputDMXTest;

// SetChannelValue writes ChannelIn and returns true only when the value changes. With a handler,
// the active table's action on that channel is dispatched once with the new value; without one,
// nothing is dispatched. Channels 0 and 513 lie outside 1..512 and are refused.
TEST_F(InputDMXMonitorModel, SetChannelValueTakesOnlyChangesAndFiresOnlyThroughAHandler)
{
    TInputHost host;
    host.DMXInAction.ActiveActionsList = host.DMXInAction.Add(QStringLiteral("t"));
    InputActions::AddActionString(host.DMXInAction.ActiveActionsList, 5, QStringLiteral("[FF01]"), 1);

    EXPECT_TRUE(InputMonitor::SetChannelValue(nullptr, 5, 9));
    EXPECT_EQ(ChannelIn[5], 9);
    EXPECT_FALSE(InputMonitor::SetChannelValue(nullptr, 5, 9));
    EXPECT_TRUE(host.Dispatcher.Commands.empty());

    EXPECT_TRUE(InputMonitor::SetChannelValue(&host.DMXInAction, 5, 10));
    EXPECT_FALSE(InputMonitor::SetChannelValue(&host.DMXInAction, 5, 10));
    EXPECT_EQ(host.Dispatcher.Commands, (std::vector<TInputCommand>{{"FF01", 10, 1}}));
    // Outside the input channels nothing is touched.
    EXPECT_FALSE(InputMonitor::SetChannelValue(nullptr, 0, 1));
    EXPECT_FALSE(InputMonitor::SetChannelValue(nullptr, 513, 1));
}

// While WPProcessInput is set, a frame is waiting for the pump, so CopyInput must not take it; if
// it did, the pump would see no change and the action would not fire. The second run changes
// channel 7 from 200 to 3, which is the second command; channel 8 has no action. A value put in
// WPInputDMX with no frame pending is copied.
TEST_F(InputDMXMonitorModel, TheCopyNeverTakesAChangeThePumpHasNotSeen)
{
    TInputHost host;
    host.DMXInAction.ActiveActionsList = host.DMXInAction.Add(QStringLiteral("t"));
    InputActions::AddActionString(host.DMXInAction.ActiveActionsList, 7, QStringLiteral("[FF02]"), 1);
    TInputRig rig(host);

    // A frame written but not yet taken by the pump: the monitor leaves it alone...
    WPInputDMX[7] = 200;
    WPProcessInput = true;
    InputMonitor::CopyInput(nullptr);
    EXPECT_EQ(ChannelIn[7], 0);
    // ...so the pump still sees the change and fires its action once.
    rig.Run();
    EXPECT_EQ(ChannelIn[7], 200);
    EXPECT_EQ(host.Dispatcher.Commands, (std::vector<TInputCommand>{{"FF02", 200, 1}}));

    // Frames taken in the pump leave the monitor nothing to copy.
    rig.Run({{7, 3}, {8, 4}});
    InputMonitor::CopyInput(nullptr);
    EXPECT_EQ(host.Dispatcher.Commands.size(), 2u);
    EXPECT_EQ(ChannelIn[8], 4);

    // Input that reached WPInputDMX outside a pump frame is shown.
    WPInputDMX[9] = 99;
    InputMonitor::CopyInput(nullptr);
    EXPECT_EQ(ChannelIn[9], 99);
}

// The cases fit position + width / 24 + 2, capped at 512: width 240 from position 0 gives 12, and
// from 500 gives 512. BarTop runs from 68 at value 0 down to 0 at 255.
TEST_F(InputDMXMonitorModel, Geometry)
{
    struct Case {
        int position, width, last;
    } cases[] = {{0, 0, 2}, {0, 23, 2}, {0, 24, 3}, {0, 240, 12}, {500, 240, 512}, {511, 240, 512}, {511, 0, 512}};
    for (const Case& c : cases)
        EXPECT_EQ(InputMonitor::LastChannel(c.position, c.width), c.last) << c.position << " " << c.width;
    EXPECT_EQ(InputMonitor::BarTop(0, 100), 68);
    EXPECT_EQ(InputMonitor::BarTop(255, 100), 0);
    EXPECT_EQ(InputMonitor::BarTop(128, 100), 33); // 127 * 68 / 255 = 33.87
}

// ---- action tables

using InputDMXActions = InputDMXTest;

// A channel without a set shows its number alone. Once a set exists, the count is shown in
// brackets, even after it drops back to 0.
TEST_F(InputDMXActions, ChannelRowsCountTheActionsOfTheirSet)
{
    TActionsHandler handler;
    TActionsList* list = handler.Add(QStringLiteral("t"));
    EXPECT_EQ(InputActions::ChannelRowText(nullptr, 5), "5");
    EXPECT_EQ(InputActions::ChannelRowText(list, 5), "5");
    InputActions::AddActionString(list, 5, QStringLiteral("[FF01]"), 1);
    InputActions::AddActionString(list, 5, QStringLiteral("[FF02]"), 1);
    EXPECT_EQ(InputActions::ChannelRowText(list, 5), "5 - [2]");
    TActions* set = list->GetActionsByChannel(5);
    set->Remove(set->Actions[0].get());
    set->Remove(set->Actions[0].get());
    EXPECT_EQ(InputActions::ChannelRowText(list, 5), "5 - [0]");
}

// AddActionString takes either an action's description or its code in brackets. The same action
// with the same destination is refused with nullptr. GC01 is stored with destination 0 whatever is
// given and is never refused as a duplicate. A null list gives nullptr. New actions start with
// every flag off and fixed value 0.
TEST_F(InputDMXActions, AddingActions)
{
    TActionsHandler handler;
    TActionsList* list = handler.Add(QStringLiteral("t"));
    const QString fader = GetActionDescription(LActions, QStringLiteral("FF03"));
    ASSERT_FALSE(fader.isEmpty());

    EXPECT_NE(InputActions::AddActionString(list, 1, fader, 4), nullptr);
    EXPECT_EQ(InputActions::AddActionString(list, 1, fader, 4), nullptr) << "a duplicate is dropped";
    EXPECT_NE(InputActions::AddActionString(list, 1, fader, 5), nullptr) << "another destination is another action";
    // "GC01" always lands with destination 0 and is always added.
    EXPECT_NE(InputActions::AddActionString(list, 1, QStringLiteral("[GC01]"), 9), nullptr);
    EXPECT_NE(InputActions::AddActionString(list, 1, QStringLiteral("[GC01]"), 9), nullptr);
    EXPECT_EQ(actionsOf(list, 1), (Pairs{{"FF03", 4}, {"FF03", 5}, {"GC01", 0}, {"GC01", 0}}));
    // No channel chosen: channel 0, which no input reaches.
    InputActions::AddActionString(list, 0, fader, 1);
    EXPECT_EQ(actionsOf(list, 0), (Pairs{{"FF03", 1}}));
    EXPECT_EQ(InputActions::AddActionString(nullptr, 1, fader, 1), nullptr);
    const TAction* a = list->GetActionsByChannel(1)->Actions[0].get();
    EXPECT_FALSE(a->Inverse || a->UseFixedValue || a->HasFeedback);
    EXPECT_EQ(a->FixedValue, 0);
}

// AddDefault16 puts FF01..FF16 on channels 1..16 with the given destination. A second call with
// the same destination adds nothing; another destination appends. AddDefault512 reports each
// channel from 1 to 512 to the callback and puts GC01 on each. Called twice, it leaves two GC01 on
// every channel, since GC01 is never deduplicated.
TEST_F(InputDMXActions, DefaultsForSixteenFadersAndForAllChannels)
{
    TActionsHandler handler;
    TActionsList* faders = handler.Add(QStringLiteral("faders"));
    InputActions::AddDefault16(faders, 1);
    InputActions::AddDefault16(faders, 1);
    for (int c = 1; c <= 16; ++c)
        EXPECT_EQ(actionsOf(faders, c), (Pairs{{QStringLiteral("FF%1").arg(c, 2, 10, QLatin1Char('0')), 1}})) << c;
    EXPECT_EQ(faders->GetActionsByChannel(17), nullptr);
    InputActions::AddDefault16(faders, 2);
    EXPECT_EQ(actionsOf(faders, 16), (Pairs{{"FF16", 1}, {"FF16", 2}}));

    TActionsList* all = handler.Add(QStringLiteral("all"));
    std::vector<int> steps;
    InputActions::AddDefault512(all, [&](int c) { steps.push_back(c); });
    InputActions::AddDefault512(all);
    ASSERT_EQ(steps.size(), 512u);
    EXPECT_EQ(steps.front(), 1);
    EXPECT_EQ(steps.back(), 512);
    for (int c : {1, 2, 256, 512})
        EXPECT_EQ(actionsOf(all, c), (Pairs{{"GC01", 0}, {"GC01", 0}})) << c;
}

// Channels 1, 300 and 512 each fire GC01 with their value and channel. A repeated frame is no
// change, so nothing fires. With no active table, the new value still reaches ChannelIn.
TEST_F(InputDMXActions, TheAllChannelsDefaultCopiesEachInputToItsOwnOutputThroughThePump)
{
    TInputHost host;
    TActionsList* all = host.DMXInAction.Add(QStringLiteral("all"));
    InputActions::AddDefault512(all);
    host.DMXInAction.SetActiveActionsList(QStringLiteral("all"));
    TInputRig rig(host);
    rig.Run({{1, 10}, {300, 20}, {512, 30}});
    EXPECT_EQ(host.Dispatcher.Commands,
              (std::vector<TInputCommand>{{"GC01", 10, 1}, {"GC01", 20, 300}, {"GC01", 30, 512}}));
    // The same frame again changes nothing and fires nothing.
    rig.Run({{1, 10}, {300, 20}, {512, 30}});
    EXPECT_EQ(host.Dispatcher.Commands.size(), 3u);
    // Without an active table changes are only copied.
    host.DMXInAction.SetActiveActionsList(QString());
    rig.Run({{1, 11}});
    EXPECT_EQ(host.Dispatcher.Commands.size(), 3u);
    EXPECT_EQ(ChannelIn[1], 11);
}

// Spaces become underscores and names compare without regard to case, so "MY_TABLE" clashes with
// "my_table" and sets the in-use error. An empty name is refused with no error text. Names are
// kept to 255 characters, so 300 x's and the same name plus "y" both become 255 x's and clash.
TEST_F(InputDMXActions, TableNamesAreCleanedAndUnique)
{
    TActionsHandler handler;
    QString error;
    TActionsList* first = InputActions::AddTable(handler, QStringLiteral("my table"), error);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Name, "my_table");
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(InputActions::AddTable(handler, QStringLiteral("MY_TABLE"), error), nullptr);
    EXPECT_EQ(error, LErrTableNameAllreadyInUse);
    EXPECT_EQ(InputActions::AddTable(handler, QString(), error), nullptr);
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(handler.Count(), 1);
    const QString longName(300, QLatin1Char('x'));
    ASSERT_NE(InputActions::AddTable(handler, longName, error), nullptr);
    EXPECT_EQ(InputActions::AddTable(handler, longName + QStringLiteral("y"), error), nullptr)
        << "names are compared as they are kept, 255 characters";
}

// Removing the active table clears ActiveActionsList. The last table left cannot be removed, and
// the attempt sets LErrLastTable.
TEST_F(InputDMXActions, RemovingTables)
{
    TActionsHandler handler;
    TActionsList* a = handler.Add(QStringLiteral("a"));
    TActionsList* b = handler.Add(QStringLiteral("b"));
    handler.ActiveActionsList = b;
    QString error;
    EXPECT_TRUE(InputActions::RemoveTable(handler, b, error));
    EXPECT_EQ(handler.ActiveActionsList, nullptr);
    EXPECT_FALSE(InputActions::RemoveTable(handler, a, error));
    EXPECT_EQ(error, LErrLastTable);
    EXPECT_EQ(handler.Count(), 1);
}

// The extension is added unless the name already ends in it in lower case; an upper-case ending
// counts as no extension.
TEST_F(InputDMXActions, ExportedFileNames)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/x/a.txt", "/x/a.txt.dmxinputaction"},
        {"/x/b.dmxinputaction", "/x/b.dmxinputaction"},
        {"/x/c.DMXINPUTACTION", "/x/c.DMXINPUTACTION.dmxinputaction"},
        {"/x/d", "/x/d.dmxinputaction"},
    };
    for (auto [chosen, written] : cases)
        EXPECT_EQ(InputActions::ExportFileName(QString::fromLatin1(chosen)), QString::fromLatin1(written));
    EXPECT_EQ(InputActions::Folder(), baseDir() + "dmxinputaction");
    EXPECT_EQ(InputActions::FileFilter(), "DMXInputAction (*.dmxinputaction)|*.dmxinputaction|All files (*.*)|*.*");
}

// Import replaces the target's actions with the file's, so channel 1 loses FF01, while the
// target's Name and MIDI bindings stay. GC01 is written with destination 0 even though 1 was
// given. Exporting the imported table again must give the same bytes.
TEST_F(InputDMXActions, ExportWritesTheSetsUnderItsOwnRootAndImportGivesTheSameTable)
{
    TActionsHandler handler;
    TActionsList* source = handler.Add(QStringLiteral("src"));
    InputActions::AddActionString(source, 5, QStringLiteral("[MQ01]"), 3);
    InputActions::AddActionString(source, 5, QStringLiteral("[FF03]"), 1);
    InputActions::AddActionString(source, 9, QStringLiteral("[GC01]"), 1);
    const QString path = baseDir() + "dmxinputaction/t.dmxinputaction";
    QString error;
    ASSERT_TRUE(InputActions::ExportFile(*source, path, error)) << error.toStdString();

    pugi::xml_document doc;
    const QByteArray bytes = readFile(path);
    ASSERT_TRUE(doc.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size())));
    EXPECT_EQ(rawText(doc.document_element()),
              "<dmxinputaction><actions channel=\"5\" data1=\"0\" midimessage=\"0\">"
              "<action destinationChannel=\"3\" action=\"MQ01\" inverse=\"False\" useFixedValue=\"False\" "
              "fixedValue=\"0\" hasFeedback=\"False\"/>"
              "<action destinationChannel=\"1\" action=\"FF03\" inverse=\"False\" useFixedValue=\"False\" "
              "fixedValue=\"0\" hasFeedback=\"False\"/></actions>"
              "<actions channel=\"9\" data1=\"0\" midimessage=\"0\">"
              "<action destinationChannel=\"0\" action=\"GC01\" inverse=\"False\" useFixedValue=\"False\" "
              "fixedValue=\"0\" hasFeedback=\"False\"/></actions></dmxinputaction>");

    TActionsList* target = handler.Add(QStringLiteral("dst"));
    target->EditMIDI(1, 2, 144, 60, 127);
    InputActions::AddActionString(target, 1, QStringLiteral("[FF01]"), 1);
    EXPECT_EQ(InputActions::ImportFile(*target, path, error), InputActions::TImportResult::Imported);
    EXPECT_EQ(target->Name, "dst");
    EXPECT_EQ(target->MIDIStageStateList.size(), 1u) << "MIDI bindings stay";
    EXPECT_EQ(target->GetActionsByChannel(1), nullptr);
    for (int c : {5, 9})
        EXPECT_EQ(actionsOf(target, c), actionsOf(source, c)) << c;
    // Exported again, the imported table gives the same file.
    const QString again = baseDir() + "again.dmxinputaction";
    ASSERT_TRUE(InputActions::ExportFile(*target, again, error));
    EXPECT_EQ(readFile(again), bytes);
}

// Each case must leave the table as it was: FF01 on channel 2 and nothing on channel 3. This holds
// even where a valid channel 3 entry comes before the bad part, so a file is taken whole or not at
// all. The error text is set only for Failed; another root gives OtherRoot with no error. Channel
// 70000, destination 99999 and fixed value 256 lie outside their ranges.
TEST_F(InputDMXActions, AFileThatCannotBeTakenWholeLeavesTheTableAsItWas)
{
    TActionsHandler handler;
    TActionsList* list = handler.Add(QStringLiteral("t"));
    InputActions::AddActionString(list, 2, QStringLiteral("[FF01]"), 7);
    struct Case {
        const char* name;
        QByteArray content; // empty: no file at all
        InputActions::TImportResult result;
    } cases[] = {
        {"missing", {}, InputActions::TImportResult::Failed},
        {"a pipe", {}, InputActions::TImportResult::Failed},
        {"not xml", "this is not xml <", InputActions::TImportResult::Failed},
        {"channel out of range",
         "<dmxinputaction><actions channel=\"3\"><action destinationChannel=\"1\" action=\"FF02\"/></actions>"
         "<actions channel=\"70000\"/></dmxinputaction>",
         InputActions::TImportResult::Failed},
        {"destination out of range",
         "<dmxinputaction><actions channel=\"3\"><action destinationChannel=\"99999\" action=\"FF02\"/></actions>"
         "</dmxinputaction>",
         InputActions::TImportResult::Failed},
        {"fixed value out of range",
         "<dmxinputaction><actions channel=\"3\"><action fixedValue=\"256\" action=\"FF02\"/></actions>"
         "</dmxinputaction>",
         InputActions::TImportResult::Failed},
        {"another root", "<actionlist><actions channel=\"3\"/></actionlist>", InputActions::TImportResult::OtherRoot},
        {"empty document", "<?xml version=\"1.0\"?><!-- nothing -->", InputActions::TImportResult::Failed},
        {"nested too deep",
         "<dmxinputaction><actions channel=\"3\"/>" + QByteArray("<x>").repeated(70) + QByteArray("</x>").repeated(70)
             + "</dmxinputaction>",
         InputActions::TImportResult::Failed},
    };
    // A pipe is refused without being opened: nobody ever writes into it.
    ASSERT_EQ(mkfifo(QFile::encodeName(baseDir() + "a pipe.dmxinputaction").constData(), 0600), 0);
    // The missing and pipe cases have empty content, so nothing is written and the path is either
    // absent or the FIFO made above.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = baseDir() + QString::fromLatin1(c.name) + ".dmxinputaction";
        if (!c.content.isEmpty())
            writeFile(path, c.content);
        QString error;
        EXPECT_EQ(InputActions::ImportFile(*list, path, error), c.result);
        EXPECT_EQ(error.isEmpty(), c.result != InputActions::TImportResult::Failed) << error.toStdString();
        EXPECT_EQ(actionsOf(list, 2), (Pairs{{"FF01", 7}}));
        EXPECT_EQ(list->GetActionsByChannel(3), nullptr);
    }
}

// A path whose folders do not exist makes ExportFile return false and fill in the error text.
TEST_F(InputDMXActions, AnExportThatCannotBeWrittenSaysSo)
{
    TActionsHandler handler;
    TActionsList* list = handler.Add(QStringLiteral("t"));
    QString error;
    EXPECT_FALSE(InputActions::ExportFile(*list, baseDir() + "no/such/folder/x.dmxinputaction", error));
    EXPECT_FALSE(error.isEmpty());
}

// ---- recording through the pump

class InputDMXRecording : public InputDMXTest {
protected:
    // The reporter is installed before the rig is built, so errors raised while the rig and
    // recorder work are captured.
    void SetUp() override
    {
        InputDMXTest::SetUp();
        reporter = &InstallTestReporter();
        rig = std::make_unique<TInputRig>(host);
    }
    // The rig is destroyed before the base TearDown, so its pump is already gone when the base
    // fixture finishes.
    void TearDown() override
    {
        rig.reset();
        InputDMXTest::TearDown();
    }
    // Returns the program the host last created for recording, so after a second Rec it refers to
    // the newer program.
    TTamorinProgram* program() const { return host.RecordDMXProgram; }
    const TTamorinScene& scene(int i) const { return *program()->Scenes.at(static_cast<size_t>(i)); }

    TInputHost host;
    TInputDMXRecorder recorder{host};
    std::unique_ptr<TInputRig> rig;
    TTestReporter* reporter = nullptr;
};

// Rec(name, 4, 1) records channels 1 to 4. It creates the program but adds no scene until the next
// pump run, which takes one scene of the current values and clears WPRecordingDMXFirstScene. Later
// runs add a scene only when a recorded channel changes; channel 9 lies outside 1..4. No action is
// dispatched while recording.
TEST_F(InputDMXRecording, RecStartsWithOneSceneAtTheNextRunThenOneSceneForEachRunWithAChange)
{
    ChannelIn[1] = 40; // already there before Rec: the first scene holds it
    WPInputDMX[1] = 40;
    ASSERT_TRUE(recorder.Rec(QStringLiteral("take"), 4, 1));
    EXPECT_EQ(recorder.State(), TInputDMXRecorder::Recording);
    ASSERT_NE(program(), nullptr);
    EXPECT_EQ(program()->ProgramName, "take");
    EXPECT_EQ(program()->SceneCount(), 0);

    rig->Run(); // no frame at all
    ASSERT_EQ(program()->SceneCount(), 1);
    EXPECT_EQ(scene(0).Channel[1], 40);
    EXPECT_EQ(scene(0).SceneType, stValue);
    EXPECT_FALSE(WPRecordingDMXFirstScene);

    rig->Run();                 // nothing
    rig->Run({{1, 40}});        // a frame without a change
    EXPECT_EQ(program()->SceneCount(), 1);
    rig->Run({{2, 7}, {9, 9}}); // a change; channel 9 is not recorded
    ASSERT_EQ(program()->SceneCount(), 2);
    TDMXArray expected;
    expected[1] = 40;
    expected[2] = 7;
    EXPECT_EQ(scene(1).Channel, expected);
    rig->Run({{2, 8}});
    ASSERT_EQ(program()->SceneCount(), 3);
    EXPECT_EQ(scene(2).Channel[2], 8);
    // Times count the runs since the scene before: 1 run -> 2, 3 runs -> 7, 1 run -> 2.
    EXPECT_EQ(scene(0).SceneTime(), 2);
    EXPECT_EQ(scene(1).SceneTime(), 7);
    EXPECT_EQ(scene(2).SceneTime(), 2);
    EXPECT_TRUE(host.Dispatcher.Commands.empty());
}

// The four cases fit the number of runs times 2.5, rounded down: 1 run gives 2 and 3 runs give 7.
TEST_F(InputDMXRecording, SceneTimesFollowTheRunsBetweenScenes)
{
    ASSERT_TRUE(recorder.Rec(QStringLiteral("t"), 1, 1));
    rig->Run();
    const std::pair<int, int> cases[] = {{1, 2}, {2, 5}, {3, 7}, {4, 10}};
    int value = 0;
    for (auto [runs, time] : cases) {
        for (int r = 1; r < runs; ++r)
            rig->Run();
        rig->Run({{1, ++value}});
        EXPECT_EQ(program()->Scenes.back()->SceneTime(), time) << runs;
    }
}

// Each input value is c % 250 + 1, never 0, so any stray write below 4000 would show. With start
// 4000, input channel k lands on 4000 + k - 1, so k = 97 reaches 4096.
TEST_F(InputDMXRecording, DestinationsRunUpToTheLastChannel)
{
    for (int c = 1; c <= 512; ++c)
        ChannelIn[c] = WPInputDMX[c] = static_cast<std::uint8_t>(c % 250 + 1);
    ASSERT_TRUE(recorder.Rec(QStringLiteral("top"), 512, 4000));
    rig->Run();
    ASSERT_EQ(program()->SceneCount(), 1);
    const TTamorinScene& s = scene(0);
    for (int c = 1; c < 4000; ++c)
        ASSERT_EQ(s.Channel[c], 0) << c;
    for (int k = 1; k <= 97; ++k)
        EXPECT_EQ(s.Channel[4000 + k - 1], ChannelIn[k]) << k;
    EXPECT_EQ(s.Channel[4096], ChannelIn[97]) << "channel 4096 is recorded too";
}

// The count is kept within 1..512 and the start within 1..4096: a count of 600 becomes 512, a
// count of 0 becomes 1, a start of 0 becomes 1 and a start of 5000 becomes 4096.
TEST_F(InputDMXRecording, RecTakesTheCountAndStartWithinTheirRanges)
{
    const struct {
        int count, start, keptCount, keptStart;
    } cases[] = {{600, 0, 512, 1}, {0, 5000, 1, 4096}, {16, 100, 16, 100}};
    for (const auto& c : cases) {
        TInputDMXRecorder r(host);
        ASSERT_TRUE(r.Rec(QStringLiteral("n%1").arg(c.count), c.count, c.start));
        EXPECT_EQ(WPRecordDMXCount, c.keptCount);
        EXPECT_EQ(WPRecordDMXStartChannel, c.keptStart);
        r.Stop();
    }
}

// CanRecord checks the name as typed, without regard to case: "a b" is free, but "A_B" clashes
// with "a_b". Rec cleans "a b" to "a_b", so the host refuses it and reports the error. The
// recorder stays Idle, and the recording globals, WPRecordDMXCount included, keep their values.
TEST_F(InputDMXRecording, ARefusedNameStartsNothing)
{
    host.Programs.Add(QStringLiteral("a_b"));
    WPRecordDMXCount = 8;
    EXPECT_TRUE(recorder.CanRecord(QStringLiteral("a b"))) << "the check sees the name as typed";
    EXPECT_FALSE(recorder.CanRecord(QStringLiteral("A_B")));
    EXPECT_FALSE(recorder.CanRecord(QString()));
    EXPECT_FALSE(recorder.Rec(QStringLiteral("a b"), 16, 1));
    EXPECT_EQ(reporter->Errors(), QStringList{"Choose another program name"});
    EXPECT_EQ(recorder.State(), TInputDMXRecorder::Idle);
    EXPECT_FALSE(WPRecordingDMX);
    EXPECT_FALSE(WPRecordingDMXFirstScene);
    EXPECT_EQ(WPRecordDMXCount, 8);
    EXPECT_EQ(host.Programs.Count(), 1);
}

// Paused runs add no scene and leave WPRecordingDMXFirstScene set. A second Pause resumes, and the
// next run takes the first scene with the latest value, 6. Its time counts all three runs since
// Rec, giving 7.
TEST_F(InputDMXRecording, APauseBeforeTheFirstRunKeepsTheFirstSceneWithThePausedTime)
{
    ASSERT_TRUE(recorder.Rec(QStringLiteral("p"), 2, 1));
    recorder.Pause();
    EXPECT_EQ(recorder.State(), TInputDMXRecorder::Paused);
    rig->Run({{1, 5}});
    rig->Run({{1, 6}});
    EXPECT_EQ(program()->SceneCount(), 0);
    EXPECT_TRUE(WPRecordingDMXFirstScene);
    recorder.Pause();
    EXPECT_EQ(recorder.State(), TInputDMXRecorder::Recording);
    rig->Run();
    ASSERT_EQ(program()->SceneCount(), 1);
    EXPECT_EQ(scene(0).Channel[1], 6);
    EXPECT_EQ(scene(0).SceneTime(), 7) << "three runs, the paused ones included";
}

// Input while recording fires no action. While paused and after Stop, it fires FF01 with 6 and
// then 7. The program keeps only the scene from the first run.
TEST_F(InputDMXRecording, WhilePausedOrStoppedInputRunsTheActionsInstead)
{
    TActionsList* t = host.DMXInAction.Add(QStringLiteral("t"));
    InputActions::AddActionString(t, 1, QStringLiteral("[FF01]"), 1);
    host.DMXInAction.ActiveActionsList = t;
    ASSERT_TRUE(recorder.Rec(QStringLiteral("p"), 2, 1));
    rig->Run({{1, 5}});
    EXPECT_TRUE(host.Dispatcher.Commands.empty());
    recorder.Pause();
    rig->Run({{1, 6}});
    recorder.Pause();
    recorder.Stop();
    rig->Run({{1, 7}});
    EXPECT_EQ(host.Dispatcher.Commands, (std::vector<TInputCommand>{{"FF01", 6, 1}, {"FF01", 7, 1}}));
    EXPECT_EQ(program()->SceneCount(), 1);
    EXPECT_EQ(recorder.State(), TInputDMXRecorder::Idle);
}

// Channel 1 alternates between 1 and 2, so each of the 1000 runs is a change. With the first scene
// that makes 1001 scenes and sets WPRecordingDMXStop. Scenes keep coming until StopTimerTick
// returns true; that call ends the recording, and later runs add nothing.
TEST_F(InputDMXRecording, PastAThousandScenesTheStopTimerEndsTheRecording)
{
    ASSERT_TRUE(recorder.Rec(QStringLiteral("long"), 1, 1));
    rig->Run();
    EXPECT_FALSE(recorder.StopTimerTick());
    for (int i = 1; i <= 1000; ++i)
        rig->Run({{1, i % 2 ? 1 : 2}});
    EXPECT_EQ(program()->SceneCount(), 1001);
    EXPECT_TRUE(WPRecordingDMXStop);
    rig->Run({{1, 3}}); // scenes before the timer's tick stay
    EXPECT_EQ(program()->SceneCount(), 1002);
    EXPECT_TRUE(recorder.StopTimerTick());
    EXPECT_FALSE(WPRecordingDMXStop);
    EXPECT_FALSE(WPRecordingDMX);
    EXPECT_EQ(recorder.State(), TInputDMXRecorder::Idle);
    rig->Run({{1, 4}});
    EXPECT_EQ(program()->SceneCount(), 1002);
}

// Close stops a running recording. A paused one stays Paused, and a later frame still adds no
// scene to program "b".
TEST_F(InputDMXRecording, ClosingStopsARunningRecordingAndLeavesAPausedOne)
{
    ASSERT_TRUE(recorder.Rec(QStringLiteral("a"), 1, 1));
    recorder.Close();
    EXPECT_EQ(recorder.State(), TInputDMXRecorder::Idle);
    EXPECT_FALSE(WPRecordingDMX);

    TInputDMXRecorder paused(host);
    ASSERT_TRUE(paused.Rec(QStringLiteral("b"), 1, 1));
    rig->Run();
    paused.Pause();
    paused.Close();
    EXPECT_EQ(paused.State(), TInputDMXRecorder::Paused);
    rig->Run({{1, 9}});
    EXPECT_EQ(program()->SceneCount(), 1);
}

// Every prefix of a valid file, from empty to whole, must either import and clear channel 9, or
// leave the table exactly as it was, with its one set.
TEST_F(InputDMXActions, EveryCutOfAGoodFileImportsWholeOrLeavesTheTable)
{
    const QByteArray whole = readFile(dataFile("inputdmx/twochannels.dmxinputaction"));
    ASSERT_FALSE(whole.isEmpty());
    const QString path = baseDir() + "cut.dmxinputaction";
    for (qsizetype n = 0; n <= whole.size(); ++n) {
        TActionsHandler handler;
        TActionsList* list = handler.Add(QStringLiteral("t"));
        InputActions::AddActionString(list, 9, QStringLiteral("[FF09]"), 9);
        writeFile(path, whole.left(n));
        QString error;
        const auto result = InputActions::ImportFile(*list, path, error);
        if (result == InputActions::TImportResult::Imported) {
            EXPECT_EQ(list->GetActionsByChannel(9), nullptr) << n;
        } else {
            ASSERT_EQ(actionsOf(list, 9), (Pairs{{"FF09", 9}})) << n;
            EXPECT_EQ(list->ActionsList.size(), 1u) << n;
        }
    }
}
