/*
 * Tests TShow's reading and writing of show files from start to finish. Each test builds a TShow,
 * opens a file from the shows test data or bytes assembled on the spot, and checks the show's
 * fields, the global channel tables, the saved bytes and what the installed test reporter
 * recorded. SetUp fixes the written version string, switches to English texts and installs a
 * recording reporter, so each error and question raised lands in the reporter rather than a
 * dialog. Saved bytes are parsed with pugixml to compare section order, and fillShow seeds a show
 * so a test can tell whether a refused, declined or failed operation kept or replaced it.
 */
#include "support/testreporter.h"
#include "support/testsupport.h"

#include "common/classlog.h"
#include "common/language.h"
#include "common/xmlutil.h"
#include "show/showfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <pugixml.hpp>

#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Fixture for every test below; SetUp runs before each one, and tests that loop over cases call
// Clear on the reporter so a case only sees what it caused.
class ShowFile : public KorvaneTest {
protected:
    void SetUp() override
    {
        // The base setup runs first, so the assignments after it decide the version and language
        // the tests see.
        KorvaneTest::SetUp();
        // Saved roots carry this as their version attribute, as the byte comparisons in the write
        // tests expect; a file whose version compares greater than it asks before opening.
        WPVersion = QStringLiteral("200?");
        // Texts compared below, such as progress step names and error messages, are English
        // strings.
        PSetEnglish();
        // Kept as a pointer to the installed reporter so tests can read the errors and questions
        // it recorded and queue answers.
        reporter = &InstallTestReporter();
    }

    // Resolves a file under the shows test data folder; Open stores this same path as FileName, so
    // tests compare FileName against it.
    static QString show(const char* name) { return dataFile(QStringLiteral("shows/") + QLatin1String(name)); }

    // The element names under the root of a show file's text, in order.
    static std::vector<std::string> sectionNames(const QByteArray& bytes)
    {
        pugi::xml_document doc;
        // A parse failure fails the current test, but the helper still returns; a document with no
        // element gives an empty list.
        EXPECT_TRUE(doc.load_buffer(bytes.constData(), bytes.size()));
        std::vector<std::string> names;
        for (pugi::xml_node n : doc.document_element().children())
            names.push_back(n.name());
        return names;
    }

    // A show that is clearly not empty, to see what an operation leaves of it.
    static void fillShow(TShow& s)
    {
        // GroupNames and GroupDevices run in parallel, one devices string per group name, so both
        // get one entry.
        s.GroupNames = {QStringLiteral("Keep")};
        s.GroupDevices = {QString()};
        s.Devices.push_back(std::make_unique<TDevice>());
        s.Devices.back()->DeviceName = QStringLiteral("Old");
        // A path no open in these tests produces, so a FileName still equal to it shows the
        // previous show survived.
        s.FileName = QStringLiteral("/somewhere/previous.korvshow");
        // Set so a test can see whether an operation clears the flag, even one that refuses the
        // file.
        s.Modified = true;
    }

    TTestReporter* reporter = nullptr;
};

// Section order under the root of a saved show that has no 3D locations; a show read with a
// locations section writes it after quickMacros, and sections unknown to the show follow at the
// end.
const std::vector<std::string> kWriteOrder = {"devices",       "programs",      "devicegroups",   "pad",
                                              "channelgroups", "states",        "quickMacros",    "minmaxtables",
                                              "patchprofiles", "dmxinputaction", "midiinputaction", "sainterface",
                                              "playback",      "presets"};

// Records what the progress window would show, and whether the show was busy then.
class RecordingProgress : public TProgressSink {
public:
    void Start(const QString& Caption, std::int32_t Max) override
    {
        Captions.append(Caption);
        Maxima.push_back(Max);
    }
    void MoveNext(const QString& Text) override
    {
        Steps.append(Text);
        // Stays true only while the global busy flag was set at every step; one step outside the
        // busy period leaves it false for good.
        BusyAtEveryStep = BusyAtEveryStep && WPShowFileBusy;
    }
    // Counted so a test can check the progress window closes once per operation.
    void Finish() override { ++Finished; }

    QStringList Captions;
    std::vector<int> Maxima;
    QStringList Steps;
    bool BusyAtEveryStep = true;
    int Finished = 0;
};

// Checks the hand-written file's values section by section, including the global tables the active
// min/max table and patch profile are applied to.
TEST_F(ShowFile, TheHandWrittenShowReadsAsWritten)
{
    TShow s;
    ASSERT_EQ(s.Open(show("every_section.korvshow")), TOpenResult::Opened);
    EXPECT_TRUE(reporter->Questions().isEmpty());
    EXPECT_TRUE(reporter->Errors().isEmpty());
    EXPECT_EQ(s.FileName, show("every_section.korvshow"));
    EXPECT_EQ(s.LastShowFile, s.FileName);
    // A freshly opened show is unmodified and becomes the last show file.
    EXPECT_FALSE(s.Modified);

    ASSERT_EQ(s.Devices.size(), 2u);
    EXPECT_EQ(s.Devices[0]->DeviceName, QStringLiteral("Spot1"));
    EXPECT_EQ(s.Devices[0]->FixtureType, ftMovehead);
    EXPECT_EQ(s.Devices[1]->StartChannel, 5);
    ASSERT_EQ(s.Programs.Count(), 2);
    EXPECT_EQ(s.Programs.Programs[0]->Scenes.size(), 3u);
    EXPECT_EQ(s.GroupNames, (QStringList{QStringLiteral("Front"), QStringLiteral("Back")}));
    EXPECT_EQ(s.GroupDevices, (QStringList{QStringLiteral("Spot1,Par"), QString()}));
    ASSERT_EQ(s.Groups.Count(), 1);
    // Channel states are indexed by channel; index 4 is set in the file and index 3 is not.
    EXPECT_EQ(s.Groups.ChannelGroups[0]->ChannelState[4], 1);
    EXPECT_EQ(s.Groups.ChannelGroups[0]->ChannelState[3], 0);
    ASSERT_EQ(s.QuickMacros.Macros.size(), 1u);
    EXPECT_EQ(s.QuickMacros.Macros[0]->MacroName, QStringLiteral("F1"));
    ASSERT_EQ(s.States.Count(), 1);
    EXPECT_EQ(s.States.States[0]->StateName, QStringLiteral("Look A"));
    EXPECT_EQ(s.States.States[0]->ValuesManual[4], 0x80);
    EXPECT_EQ(s.States.States[0]->LedFramesConfig.Count(), 1);

    // The active min/max table reaches the global ChannelMinTable and ChannelMaxTable; channel 3
    // shows 255, the maximum a new show resets it to.
    ASSERT_NE(s.MinMaxTables.ActiveMinMaxTable, nullptr);
    EXPECT_EQ(ChannelMinTable[4], 10);
    EXPECT_EQ(ChannelMaxTable[4], 200);
    EXPECT_EQ(ChannelMaxTable[3], 255);
    ASSERT_NE(s.ChannelPatchProfiles.ActiveChannelPatchProfile, nullptr);
    EXPECT_EQ(s.ChannelPatchProfiles.ActiveChannelPatchProfile->Name, QStringLiteral("Swap"));
    EXPECT_EQ(ChannelPatchListOrigin[10].DestinationChannel, 20);
    ASSERT_NE(s.DMXInAction.ActiveActionsList, nullptr);
    EXPECT_EQ(s.DMXInAction.ActiveActionsList->Name, QStringLiteral("desk"));
    // The MIDI handler read one list but none is active, so reading a list does not make it
    // active.
    EXPECT_EQ(s.MIDIInAction.ActiveActionsList, nullptr);
    EXPECT_EQ(s.MIDIInAction.Count(), 1);
    EXPECT_EQ(s.SAInterface.Programs[1], QStringLiteral("Chase"));
    EXPECT_EQ(s.SAInterface.Loops[1], 2);

    // PlaybackLock holds a stage per fader, -1 meaning no lock; other negative values such as -2
    // are read as given.
    EXPECT_EQ(s.PlaybackLock[3], 7);
    EXPECT_EQ(s.PlaybackLock[15], -2);
    EXPECT_EQ(s.PlaybackLock[0], -1);
    EXPECT_EQ(s.ActiveStage, 2);
    EXPECT_EQ(s.ActiveState, 1);
    EXPECT_TRUE(s.ShowSceneNames);
    EXPECT_EQ(s.ActiveLocationNo3D, QStringLiteral("Hall"));
    EXPECT_EQ(s.AmbientLightNo3D, 255);
    EXPECT_TRUE(s.HasLocationNo3D());
}

TEST_F(ShowFile, AShowWithEverySectionWritesReadsAndWritesTheSameBytes)
{
    TShow first;
    ASSERT_EQ(first.Open(show("every_section.korvshow")), TOpenResult::Opened);
    const QByteArray written = first.SaveToBytes();

    std::vector<std::string> order = kWriteOrder;
    // The file has a 3D section, so "locations" goes in at index 7, between quickMacros and
    // minmaxtables.
    order.insert(order.begin() + 7, "locations");
    EXPECT_EQ(sectionNames(written), order);
    // Root attributes come in a fixed order, and the version is the fixture's, not the file's.
    EXPECT_TRUE(written.contains(R"(<tamorin version="200?" showscenenames="True" activeLocation="Hall" )"
                                 R"(ambientLight="255" activeStage="2" activeState="1">)"))
        << written.left(300).constData();
    // Sections kept as read, comments and all.
    EXPECT_TRUE(written.contains("<!-- kept as it is -->"));
    // These lines come from sections the show keeps as read, so their spelling and spacing must
    // survive unchanged.
    EXPECT_TRUE(written.contains(R"(ledFrameName="Wall")"));
    EXPECT_TRUE(written.contains(R"(<point rp="65535" rt="32768" p="65535" t="32768" />)"));
    EXPECT_TRUE(written.contains(R"(<preset presetname="Q1" fader0="0" stage="0" />)"));

    TShow second;
    ASSERT_EQ(second.OpenBytes(written, QStringLiteral("again.korvshow")), TOpenResult::Opened);
    // A second write of what was read equals the first byte for byte, so reading and writing
    // neither lose nor add anything.
    EXPECT_EQ(second.SaveToBytes(), written);
    EXPECT_TRUE(reporter->Errors().isEmpty());
}

// Devices, states and scenes append their attributes without looking for one of the
// same name first; that writes what replacing would only while no name comes twice.
TEST_F(ShowFile, NoElementOfASavedShowNamesAnAttributeTwice)
{
    TShow s;
    ASSERT_EQ(s.Open(show("every_section.korvshow")), TOpenResult::Opened);
    const QByteArray written = s.SaveToBytes();
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_buffer(written.constData(), written.size()));
    // Depth-first walk with an explicit stack over every element of the saved document, root
    // included.
    std::vector<pugi::xml_node> pending{doc.document_element()};
    while (!pending.empty()) {
        const pugi::xml_node e = pending.back();
        pending.pop_back();
        std::vector<std::string> names;
        for (pugi::xml_attribute a : e.attributes())
            names.emplace_back(a.name());
        std::sort(names.begin(), names.end());
        // Sorted names have no equal neighbours exactly when no name repeats within this element.
        EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << "in <" << e.name() << ">";
        for (pugi::xml_node c : ElementChildren(e))
            pending.push_back(c);
    }
    // Makes sure the elements the check is about were written, so the walk above did not pass on a
    // document lacking them.
    for (const char* owner : {"<device ", "<state ", "<scene ", "<ledFrameConfig "})
        EXPECT_TRUE(written.contains(owner)) << owner;
}

TEST_F(ShowFile, ANewShowWritesEverySectionButLocations)
{
    TShow s;
    s.PNewShow();
    const QByteArray written = s.SaveToBytes();
    EXPECT_EQ(sectionNames(written), kWriteOrder);
    // A new show writes its defaults: no scene names, an empty location, the default ambient light
    // and stage and state 0.
    EXPECT_TRUE(written.contains(R"(<tamorin version="200?" showscenenames="False" activeLocation="" )"
                                 R"(ambientLight="5921370" activeStage="0" activeState="0">)"));
    // A new show's DMX input handler already has an active list, written by name.
    EXPECT_TRUE(written.contains(R"(<dmxinputaction activeActionList="default">)"));

    // After an opened show with a 3D section, a new show has none.
    ASSERT_EQ(s.Open(show("every_section.korvshow")), TOpenResult::Opened);
    // Resets after a show that had a locations section; the section must not be written again.
    s.PNewShow();
    EXPECT_EQ(sectionNames(s.SaveToBytes()), kWriteOrder);
}

TEST_F(ShowFile, ANewShowEmptiesEverythingButTheFileName)
{
    TShow s;
    ASSERT_EQ(s.Open(show("every_section.korvshow")), TOpenResult::Opened);
    // Set so the test can see PNewShow clear it.
    s.Modified = true;
    s.PNewShow();

    EXPECT_TRUE(s.Devices.empty());
    EXPECT_EQ(s.Programs.Count(), 0);
    EXPECT_EQ(s.Groups.Count(), 0);
    EXPECT_EQ(s.States.Count(), 0);
    EXPECT_TRUE(s.GroupNames.isEmpty());
    EXPECT_TRUE(s.QuickMacros.Macros.empty());
    // The parameter library is global, and a new show empties it along with the show.
    EXPECT_EQ(ParameterLibrary().Color.Count(), 0);
    // Tables and profiles go with the old show, and with them whatever reached the output.
    EXPECT_EQ(s.MinMaxTables.Count(), 0);
    EXPECT_EQ(s.MinMaxTables.ActiveMinMaxTable, nullptr);
    EXPECT_EQ(s.ChannelPatchProfiles.Count(), 0);
    EXPECT_EQ(s.ChannelPatchProfiles.ActiveChannelPatchProfile, nullptr);
    // Channel 10 was patched to 20 by the file's active profile; both ends must be unpatched
    // again.
    EXPECT_FALSE(ChannelPatchListOrigin[10].Patched);
    EXPECT_FALSE(ChannelPatchListDestination[20].Patched);
    EXPECT_EQ(ChannelMinTable[4], 0);
    EXPECT_EQ(ChannelMaxTable[4], 255);
    // Each input handler is left with exactly one list, named LDefault and made active.
    for (TActionsHandler* h : {&s.DMXInAction, &s.MIDIInAction}) {
        ASSERT_EQ(h->Count(), 1);
        EXPECT_EQ(h->ActiveActionsList, h->ActionsLists[0].get());
        EXPECT_EQ(h->ActiveActionsList->Name, LDefault);
    }
    for (std::int16_t lock : s.PlaybackLock)
        EXPECT_EQ(lock, -1);
    EXPECT_EQ(s.SAInterface.Programs[1], QString());
    EXPECT_FALSE(s.HasLocationNo3D());
    EXPECT_TRUE(s.ActiveLocationNo3D.isEmpty());
    EXPECT_EQ(s.AmbientLightNo3D, TShow::DEFAULT_AMBIENT_LIGHT);
    EXPECT_FALSE(s.ShowSceneNames);
    EXPECT_EQ(s.ActiveStage, 0);
    EXPECT_FALSE(s.Modified);
    // FileName is the one field kept, so the old name stays with the new, empty show.
    EXPECT_EQ(s.FileName, show("every_section.korvshow"));
}

TEST_F(ShowFile, AFileThatIsNoShowIsRefusedAndTheShowStays)
{
    // Starts the log so the lines written by the refused opens can be read back after the loop.
    LogStart();
    const QString path = baseDir() + QStringLiteral("refused.korvshow");
    // A wrong root element, no bytes at all, a declaration with no element, and a section name
    // used as the root: each must be refused.
    const QByteArray cases[] = {
        readFile(show("wrong_root.korvshow")),
        QByteArray(),
        QByteArray("<?xml version=\"1.0\"?><!-- no element at all -->"),
        QByteArray("<devices/>"),
    };
    for (const QByteArray& bytes : cases) {
        SCOPED_TRACE(bytes.constData());
        writeFile(path, bytes);
        // Cleared per case so the single-error check sees only this case's report.
        reporter->Clear();
        TShow s;
        fillShow(s);
        EXPECT_EQ(s.Open(path), TOpenResult::Refused);
        EXPECT_EQ(reporter->Errors(), QStringList{LErrInvalidFile});
        EXPECT_EQ(s.GroupNames, QStringList{QStringLiteral("Keep")});
        ASSERT_EQ(s.Devices.size(), 1u);
        EXPECT_EQ(s.FileName, QStringLiteral("/somewhere/previous.korvshow"));
        // It counts as unchanged and is remembered as the last show.
        EXPECT_FALSE(s.Modified);
        EXPECT_EQ(s.LastShowFile, path);
    }
    // Each refusal logs an INFO line naming the file and an ERROR line giving the reason.
    const QString log = QString::fromUtf8(readFile(baseDir() + QStringLiteral("korvane.log")));
    EXPECT_TRUE(log.contains(QStringLiteral(" ERROR: OPEN FILE: ") + path + QStringLiteral(": Invalid file format\n")))
        << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral(" INFO: OPEN FILE: ") + path + QLatin1Char('\n')));
}

TEST_F(ShowFile, ANewerVersionAsksWhetherToOpen)
{
    struct Case {
        const char* file;
        std::optional<int> answer; // none: no question expected
        TOpenResult result;
    };
    // Yes opens the newer file, No and Cancel both decline, and a file with no version or a lower
    // one asks nothing.
    const Case cases[] = {
        {"newer_version.korvshow", mrYes, TOpenResult::Opened},
        {"newer_version.korvshow", mrNo, TOpenResult::Declined},
        {"newer_version.korvshow", mrCancel, TOpenResult::Declined},
        {"no_version.korvshow", std::nullopt, TOpenResult::Opened},
        {"every_section.korvshow", std::nullopt, TOpenResult::Opened}, // "1.0" < "200?" as text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        reporter->Clear();
        // The reporter answers the version question with the queued result instead of waiting for
        // an operator.
        if (c.answer)
            reporter->QueueAnswer(*c.answer);
        TShow s;
        s.QuestionCaption = QStringLiteral("Korvane - show");
        fillShow(s);
        EXPECT_EQ(s.Open(show(c.file)), c.result);
        if (!c.answer) {
            EXPECT_TRUE(reporter->Questions().isEmpty());
            continue;
        }
        ASSERT_EQ(reporter->Questions().size(), 1);
        const TRecordedQuestion& q = reporter->Questions()[0];
        EXPECT_EQ(q.Text, LErrInvalidVersion);
        EXPECT_EQ(q.Caption, QStringLiteral("Korvane - show"));
        // Only Yes and No are offered, yet a Cancel answer is still taken as a decline.
        EXPECT_EQ(q.Buttons, (QStringList{LYes, LNo}));
        EXPECT_EQ(q.Results, (QList<int>{mrYes, mrNo}));
        if (c.result == TOpenResult::Opened) {
            EXPECT_EQ(s.GroupNames, QStringList{QStringLiteral("New")});
            EXPECT_EQ(s.FileName, show(c.file));
        } else {
            EXPECT_EQ(s.GroupNames, QStringList{QStringLiteral("Keep")});
            EXPECT_EQ(s.FileName, QStringLiteral("/somewhere/previous.korvshow"));
        }
    }
}

TEST_F(ShowFile, AFailedOpenLeavesANewEmptyShowWithoutAName)
{
    for (const char* file : {"broken.korvshow", "bad_section.korvshow"}) {
        SCOPED_TRACE(file);
        reporter->Clear();
        TShow s;
        fillShow(s);
        // Unlike a refusal, a failure leaves the old show gone: the test expects an empty show
        // with no file name and one error prefixed by the path.
        EXPECT_EQ(s.Open(show(file)), TOpenResult::Failed);
        ASSERT_EQ(reporter->Errors().size(), 1);
        EXPECT_TRUE(reporter->Errors()[0].startsWith(show(file) + QStringLiteral(": "))) << reporter->Errors()[0].toStdString();
        EXPECT_TRUE(s.FileName.isEmpty());
        EXPECT_TRUE(s.Devices.empty());
        EXPECT_TRUE(s.GroupNames.isEmpty());
        EXPECT_EQ(s.ChannelPatchProfiles.Count(), 0);
        EXPECT_FALSE(s.Modified);
        // The busy flag must be cleared on the failure path as well.
        EXPECT_FALSE(WPShowFileBusy);
        // What remains saves like a new show, every section present and no locations.
        EXPECT_EQ(sectionNames(s.SaveToBytes()), kWriteOrder);
    }
}

TEST_F(ShowFile, OpenLooksInTheShowsFolderAndIgnoresANameFoundNowhere)
{
    // Copies a known file into the shows folder under the test base directory, so a bare name can
    // be found there.
    writeFile(baseDir() + QStringLiteral("shows/inshows.korvshow"), readFile(show("no_version.korvshow")));
    TShow s;
    ASSERT_EQ(s.Open(QStringLiteral("inshows.korvshow")), TOpenResult::Opened);
    EXPECT_EQ(s.FileName, baseDir() + QStringLiteral("shows/inshows.korvshow"));
    EXPECT_EQ(s.GroupNames, QStringList{QStringLiteral("Plain")});

    fillShow(s);
    s.LastShowFile = QStringLiteral("last");
    // A directory carrying a show's name is treated like a missing file.
    QDir().mkpath(baseDir() + QStringLiteral("shows/folder.korvshow"));
    for (const QString& name : {QStringLiteral("nowhere.korvshow"), QStringLiteral("folder.korvshow")}) {
        EXPECT_EQ(s.Open(name), TOpenResult::NotFound);
        // NotFound changes nothing, not Modified, not LastShowFile, not the show's contents, and
        // reports no error.
        EXPECT_TRUE(s.Modified);
        EXPECT_EQ(s.LastShowFile, QStringLiteral("last"));
        EXPECT_EQ(s.GroupNames, QStringList{QStringLiteral("Keep")});
    }
    EXPECT_TRUE(reporter->Errors().isEmpty());
}

TEST_F(ShowFile, OwnSectionsFollowTheirReadingRules)
{
    struct Case {
        const char* what;
        const char* body;
        TOpenResult result;
        std::vector<std::pair<int, int>> locks; // fader, stage
    };
    const Case cases[] = {
        {"any child with both attributes is a lock", R"(<playback><x state="0" stage="4"/><lock state="15" stage="32767"/></playback>)",
         TOpenResult::Opened, {{0, 4}, {15, 32767}}},
        {"fader 16, a negative fader or a missing attribute is ignored",
         R"(<playback><lock state="16" stage="2"/><lock state="-1" stage="2"/><lock stage="2"/><lock state="1"/></playback>)",
         TOpenResult::Opened, {}},
        {"a stage past 16 bits ends the reading", R"(<playback><lock state="2" stage="32768"/></playback>)",
         TOpenResult::Failed, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TShow s;
        // Each body is wrapped in a root with no version attribute, so no version question is
        // asked.
        const QByteArray bytes = QByteArray("<tamorin>") + c.body + "</tamorin>";
        EXPECT_EQ(s.OpenBytes(bytes, QStringLiteral("x.korvshow")), c.result);
        std::vector<std::pair<int, int>> locks;
        // Collects each fader whose lock differs from -1, the no-lock value.
        for (int i = 0; i < 16; ++i)
            if (s.PlaybackLock[i] != -1)
                locks.emplace_back(i, s.PlaybackLock[i]);
        EXPECT_EQ(locks, c.locks);
    }

    // Fixture groups: any child, missing attributes give empty items; the ambient
    // light falls back to its default when it is no number.
    TShow s;
    // Comments among group children add no group, and a macro nested inside another child is still
    // read while an empty child adds none.
    ASSERT_EQ(s.OpenBytes(R"(<tamorin ambientLight="12a"><devicegroups><a devices="x"/><!--c--><b groupname="B"/></devicegroups>
                             <quickMacros><!--c--><anything><macro macroname="F2"/></anything><macros/></quickMacros></tamorin>)",
                          QStringLiteral("x.korvshow")),
              TOpenResult::Opened);
    EXPECT_EQ(s.GroupNames, (QStringList{QString(), QStringLiteral("B")}));
    EXPECT_EQ(s.GroupDevices, (QStringList{QStringLiteral("x"), QString()}));
    EXPECT_EQ(s.AmbientLightNo3D, TShow::DEFAULT_AMBIENT_LIGHT);
    ASSERT_EQ(s.QuickMacros.Macros.size(), 1u);
    EXPECT_EQ(s.QuickMacros.Macros[0]->MacroName, QStringLiteral("F2"));
}

TEST_F(ShowFile, AnActiveUnnamedTableAndProfileStayActive)
{
    TShow s;
    // A table and a profile with empty names, then activated by that empty name.
    s.MinMaxTables.Add(QString())->MaxTable[1] = 9;
    s.ChannelPatchProfiles.Add(QString())->Items = {{1, 2}};
    s.MinMaxTables.SetActiveMinMaxTable(QString());
    s.ChannelPatchProfiles.SetActiveChannelPatchProfile(QString());
    const QByteArray written = s.SaveToBytes();
    // The global tables are reset so the values checked after reading can only come from the read.
    ResetChannelMinMax();
    ResetChannelPatchList();
    TShow read;
    ASSERT_EQ(read.OpenBytes(written, QStringLiteral("x.korvshow")), TOpenResult::Opened);
    EXPECT_NE(read.MinMaxTables.ActiveMinMaxTable, nullptr);
    EXPECT_NE(read.ChannelPatchProfiles.ActiveChannelPatchProfile, nullptr);
    // Reading the saved show applies the unnamed table and profile again, so channel 1 gets the
    // max of 9 and is patched.
    EXPECT_EQ(ChannelMaxTable[1], 9);
    EXPECT_TRUE(ChannelPatchListOrigin[1].Patched);
    EXPECT_EQ(read.SaveToBytes(), written);
}

TEST_F(ShowFile, SectionsWithoutAnOwnerHereSurviveOpenAndSave)
{
    TShow s;
    ASSERT_EQ(s.Open(show("unknown_sections.korvshow")), TOpenResult::Opened);
    ASSERT_NE(s.ChannelPatchProfiles.ActiveChannelPatchProfile, nullptr); // found without regard to case
    EXPECT_EQ(s.States.Count(), 2);
    const QByteArray written = s.SaveToBytes();
    std::vector<std::string> order = kWriteOrder;
    // A section the show does not know is written after all known ones.
    order.push_back("futureSection");
    EXPECT_EQ(sectionNames(written), order);
    // Attributes, comments and escaped text of kept sections are written as they were read.
    for (const char* kept : {R"(<pad trajectory="False" interval="3">)", R"(<points name="circle">)",
                             "<!--x-->", R"(<preset presetname="A" fader3="10" />)",
                             R"(<futureSection mode="x">)", "text &amp; more"})
        EXPECT_TRUE(written.contains(kept)) << kept << "\n" << written.constData();

    TShow again;
    ASSERT_EQ(again.OpenBytes(written, QStringLiteral("again.korvshow")), TOpenResult::Opened);
    EXPECT_EQ(again.SaveToBytes(), written);
}

// A pad owned elsewhere: the show hands it its section.
class FakePad : public TShowSection {
public:
    // Each new show resets to one point, the count a pad keeps as its minimum.
    void NewShow() override { ++newShows; points = 1; }
    void Define(pugi::xml_node Node) override
    {
        // A null node means the file had no pad section; it is recorded as "(none)".
        defined.push_back(Node ? std::string(Node.name()) : std::string("(none)"));
        if (Node)
            points = static_cast<int>(std::distance(Node.children().begin(), Node.children().end()));
        if (points == 0)
            points = 1; // a pad always has a point program
    }
    void GetXML(pugi::xml_node Node) const override { Node.append_attribute("points") = points; }
    int newShows = 0;
    int points = 0;
    std::vector<std::string> defined;
};

TEST_F(ShowFile, ASectionOwnedElsewhereIsReadAndWrittenByItsOwner)
{
    TShow s;
    FakePad pad;
    // The show reads and writes its pad section through this object instead of keeping the section
    // itself.
    s.SetPadSection(&pad);
    // The section is named PAD here yet is found and handed to the pad; the save writes it as pad.
    ASSERT_EQ(s.OpenBytes("<tamorin><PAD><p/><p/></PAD></tamorin>", QStringLiteral("a")), TOpenResult::Opened);
    EXPECT_EQ(pad.points, 2);
    EXPECT_TRUE(s.SaveToBytes().contains(R"(<pad points="2" />)"));
    // A file with no pad section still calls Define, with a null node, so the pad falls back to
    // one point.
    ASSERT_EQ(s.OpenBytes("<tamorin/>", QStringLiteral("b")), TOpenResult::Opened);
    EXPECT_EQ(pad.defined, (std::vector<std::string>{"PAD", "(none)"}));
    EXPECT_EQ(pad.points, 1);
    // Two opens give two new shows, since each Open starts one before reading.
    EXPECT_EQ(pad.newShows, 2);
}

TEST_F(ShowFile, ProgressStepsAndTheBusyFlag)
{
    TShow s;
    RecordingProgress progress;
    s.SetProgress(&progress);
    std::vector<bool> busyChanges;
    // Records each change of the busy state so the number of on and off transitions can be
    // checked.
    s.OnBusyChanged = [&](bool busy) { busyChanges.push_back(busy); };
    const QString name = baseDir() + QStringLiteral("steps");
    // Save appends the extension, so the caption and the file opened next carry .korvshow.
    ASSERT_TRUE(s.Save(name));
    EXPECT_EQ(progress.Captions, QStringList{QStringLiteral("Save ") + name + QStringLiteral(".korvshow")});
    // The maximum is 15, the section count, while 17 steps are reported, the last two for the
    // backup and the write.
    EXPECT_EQ(progress.Maxima, std::vector<int>{15});
    EXPECT_EQ(progress.Steps,
              (QStringList{"Fixtures/devices", "Programs/scenes", "Fixtures/devices groups", "PAD", "Channel groups",
                           "States", "Quick macros", "3D locations", "Min/Max tables", "Channel patches",
                           "DMX input actions", "MIDI input actions", "SA interface", "Playback", "Fader presets",
                           "Creating backup file", "Writing file"}));

    // A fresh recorder, so the open's captions, steps and Finish count are seen alone.
    progress = RecordingProgress();
    ASSERT_EQ(s.Open(name + QStringLiteral(".korvshow")), TOpenResult::Opened);
    EXPECT_EQ(progress.Captions, QStringList{QStringLiteral("Open Show ") + name + QStringLiteral(".korvshow")});
    // Reading reports 18 steps against a maximum of 19: the devices, tables, patches and input
    // actions first, then the rest, then three refresh steps.
    EXPECT_EQ(progress.Maxima, std::vector<int>{19});
    EXPECT_EQ(progress.Steps,
              (QStringList{"Fixtures / devices", "Min/max tables", "Channel patches", "DMX input actions",
                           "MIDI input actions", "Programs / scenes", "Fixtures/devices groups", "PAD",
                           "Channel groups", "States", "Quick macros", "3D locations", "SA interface", "Playback",
                           "Fader presets", "Refreshing fixtures/devices", "Refreshing PAD",
                           "Refreshing programs/scenes"}));
    EXPECT_EQ(progress.Finished, 1);
    // Every progress step of the open came while the global busy flag was set.
    EXPECT_TRUE(progress.BusyAtEveryStep);
    // Once on and once off per operation, however deep they nest (Open runs New).
    EXPECT_EQ(busyChanges, (std::vector<bool>{true, false, true, false}));
    EXPECT_FALSE(s.Busy());
    EXPECT_FALSE(WPShowFileBusy);
}

TEST_F(ShowFile, SavingKeepsThePreviousFileAsBackup)
{
    TShow s;
    const QString name = baseDir() + QStringLiteral("shows/twice.korvshow");
    s.GroupNames = {QStringLiteral("one")};
    s.GroupDevices = {QString()};
    s.Modified = true;
    ASSERT_TRUE(s.Save(name));
    EXPECT_FALSE(s.Modified);
    const QByteArray first = readFile(name);
    EXPECT_TRUE(first.contains(R"(groupname="one")"));
    // The first save has no earlier file, so no backup exists.
    EXPECT_FALSE(QFileInfo::exists(TShow::BackupFileName(name)));

    s.GroupNames = {QStringLiteral("two")};
    ASSERT_TRUE(s.Save(name));
    const QByteArray second = readFile(name);
    // The second save keeps the first file's bytes as its backup.
    EXPECT_EQ(readFile(TShow::BackupFileName(name)), first);

    // A mode the save would not produce by itself, so the check after saving shows it was copied
    // from the old file.
    const QFileDevice::Permissions mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
        | QFileDevice::ReadUser | QFileDevice::WriteUser;
    ASSERT_TRUE(QFile::setPermissions(name, mode));
    s.GroupNames = {QStringLiteral("three")};
    ASSERT_TRUE(s.Save(name));
    EXPECT_EQ(QFileInfo(name).permissions(), mode); // the new file keeps the old one's permissions
    EXPECT_EQ(readFile(TShow::BackupFileName(name)), second); // the older backup is replaced
    EXPECT_TRUE(readFile(name).contains(R"(groupname="three")"));
    // The temporary file is gone after a successful save.
    EXPECT_FALSE(QFileInfo::exists(TShow::TempFileName(name)));
    // Save keeps the file name; that is its caller's business.
    EXPECT_TRUE(s.FileName.isEmpty());
    EXPECT_TRUE(reporter->Errors().isEmpty());
}

TEST_F(ShowFile, FileNameRules)
{
    struct Case {
        const char* given;
        const char* save;
        const char* saveAs;
    };
    // Save adds the extension only when the name has none; SaveAs adds it unless the name ends in
    // lowercase .korvshow; a dot in a folder name is no extension.
    const Case cases[] = {
        {"/d/show", "/d/show.korvshow", "/d/show.korvshow"},
        {"/d/show.korvshow", "/d/show.korvshow", "/d/show.korvshow"},
        {"/d/show.txt", "/d/show.txt", "/d/show.txt.korvshow"},
        {"/d/SHOW.KORVSHOW", "/d/SHOW.KORVSHOW", "/d/SHOW.KORVSHOW.korvshow"},
        {"/d.x/show", "/d.x/show.korvshow", "/d.x/show.korvshow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        EXPECT_EQ(TShow::SaveFileName(QString::fromUtf8(c.given)), QString::fromUtf8(c.save));
        EXPECT_EQ(TShow::SaveAsFileName(QString::fromUtf8(c.given)), QString::fromUtf8(c.saveAs));
    }
    TShow s;
    // A bare name is saved with the extension added.
    ASSERT_TRUE(s.Save(baseDir() + QStringLiteral("plain")));
    EXPECT_TRUE(QFileInfo::exists(baseDir() + QStringLiteral("plain.korvshow")));
}

TEST_F(ShowFile, AFailedSaveKeepsThePreviousFileAndTheModifiedFlag)
{
    TShow s;
    const QString name = baseDir() + QStringLiteral("keep.korvshow");
    ASSERT_TRUE(s.Save(name));
    ASSERT_TRUE(s.Save(name)); // now there is a backup too
    const QByteArray previous = readFile(name);
    const QByteArray backup = readFile(TShow::BackupFileName(name));

    // A directory where the temporary file goes: nothing can be written.
    ASSERT_TRUE(QDir().mkpath(TShow::TempFileName(name)));
    s.GroupNames = {QStringLiteral("lost?")};
    s.Modified = true;
    reporter->Clear();
    // Fails before any rename: the show file and backup keep their bytes and one error names the
    // file.
    EXPECT_FALSE(s.Save(name));
    ASSERT_EQ(reporter->Errors().size(), 1);
    EXPECT_TRUE(reporter->Errors()[0].startsWith(name));
    // The show stays modified, since its changes reached no file.
    EXPECT_TRUE(s.Modified);
    EXPECT_EQ(readFile(name), previous);
    EXPECT_EQ(readFile(TShow::BackupFileName(name)), backup);
    EXPECT_FALSE(WPShowFileBusy);
}

TEST_F(ShowFile, ASaveIntoAFolderThatCannotBeWrittenFailsCleanly)
{
    // The superuser ignores folder permissions, so the test cannot make the save fail.
    if (::geteuid() == 0)
        GTEST_SKIP() << "a read-only folder does not stop the superuser";
    TShow s;
    s.Modified = true;
    const QString folder = baseDir() + QStringLiteral("locked/");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(s.Save(folder + QStringLiteral("show.korvshow")));
    s.Modified = true;
    const QByteArray locked = readFile(folder + QStringLiteral("show.korvshow"));
    // The folder can be read and entered but nothing created or renamed in it, so the save cannot
    // put its files there.
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    reporter->Clear();
    EXPECT_FALSE(s.Save(folder + QStringLiteral("show.korvshow")));
    EXPECT_EQ(reporter->Errors().size(), 1);
    EXPECT_TRUE(s.Modified);
    // Write permission is restored before the last check so the folder can be handled again.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(readFile(folder + QStringLiteral("show.korvshow")), locked);
}

// A show nested deeper than any of ours is refused, the current show kept; one at the
// limit still opens.
TEST_F(ShowFile, ADeeplyNestedFileIsRefusedAndTheShowStays)
{
    // Builds a root with depth-1 nested deep elements, so depth 3 gives tamorin, deep, deep.
    const auto nested = [](int depth) {
        // The root counts as the first level.
        QByteArray text("<tamorin version=\"1.0\">");
        for (int i = 1; i < depth; ++i)
            text += "<deep>";
        for (int i = 1; i < depth; ++i)
            text += "</deep>";
        return text + "</tamorin>";
    };
    const QString path = baseDir() + QStringLiteral("nested.korvshow");
    // 65 is one level past the limit and 20000 far past it; both must be refused with one error
    // prefixed by the path.
    for (const int depth : {65, 20000}) {
        SCOPED_TRACE(depth);
        writeFile(path, nested(depth));
        reporter->Clear();
        TShow s;
        fillShow(s);
        EXPECT_EQ(s.Open(path), TOpenResult::Refused);
        ASSERT_EQ(reporter->Errors().size(), 1);
        EXPECT_TRUE(reporter->Errors()[0].startsWith(path + QStringLiteral(": "))) << reporter->Errors()[0].toStdString();
        EXPECT_EQ(s.GroupNames, QStringList{QStringLiteral("Keep")});
        EXPECT_EQ(s.FileName, QStringLiteral("/somewhere/previous.korvshow"));
    }
    // Exactly 64 levels opens, and the unknown deep section is kept on save.
    writeFile(path, nested(64));
    reporter->Clear();
    TShow s;
    EXPECT_EQ(s.Open(path), TOpenResult::Opened);
    EXPECT_TRUE(reporter->Errors().isEmpty());
    EXPECT_TRUE(s.SaveToBytes().contains("<deep>"));
}

// While a save renames its files, the show file is there at every step, and the
// backup is the previous file.
TEST_F(ShowFile, TheShowFileExistsAtEveryStepOfASave)
{
    // Checks at each progress step and at the end that the show file exists on disk.
    class TWatch : public TProgressSink {
    public:
        explicit TWatch(QString name) : name_(std::move(name)) {}
        void Start(const QString&, std::int32_t) override {}
        void MoveNext(const QString&) override { Missing = Missing || !QFileInfo::exists(name_); }
        void Finish() override { Missing = Missing || !QFileInfo::exists(name_); }
        bool Missing = false;

    private:
        QString name_;
    };
    const QString name = baseDir() + QStringLiteral("always.korvshow");
    TShow s;
    s.GroupNames = {QStringLiteral("one")};
    s.GroupDevices = {QString()};
    ASSERT_TRUE(s.Save(name));
    const QByteArray first = readFile(name);
    TWatch watch(name);
    s.SetProgress(&watch);
    for (const char* group : {"two", "three"}) {
        const QByteArray before = readFile(name);
        s.GroupNames = {QString::fromLatin1(group)};
        ASSERT_TRUE(s.Save(name));
        EXPECT_FALSE(watch.Missing) << group;
        // After each save the backup holds the file's bytes as they were just before it.
        EXPECT_EQ(readFile(TShow::BackupFileName(name)), before);
        EXPECT_TRUE(readFile(name).contains(QByteArray("groupname=\"") + group));
    }
    EXPECT_NE(first, readFile(name));
}

// Every question and error box of Open and Save comes once the show is no longer
// busy, so the engine and the pump go on while it waits for the operator.
TEST_F(ShowFile, QuestionsAndErrorsComeWhenTheShowIsNotBusy)
{
    // A reporter that notes the global busy flag at each error or question before recording it as
    // usual.
    class TBusyWatch : public TTestReporter {
    public:
        void ShowError(const QString& msg) override
        {
            BusyWhenAsked.push_back(WPShowFileBusy);
            TTestReporter::ShowError(msg);
        }
        int Ask(const TQuestion& question) override
        {
            BusyWhenAsked.push_back(WPShowFileBusy);
            return TTestReporter::Ask(question);
        }
        std::vector<bool> BusyWhenAsked;
    };
    // Ownership moves to SetReporter; the reference stays usable because the installed reporter
    // keeps the object alive.
    auto owned = std::make_unique<TBusyWatch>();
    TBusyWatch& watch = *owned;
    SetReporter(std::move(owned));

    const QString nested = baseDir() + QStringLiteral("nested.korvshow");
    // 100 levels deep, past the nesting limit, so opening it is refused.
    writeFile(nested, "<tamorin>" + QByteArray("<a>").repeated(100) + QByteArray("</a>").repeated(100) + "</tamorin>");
    TShow s;
    EXPECT_EQ(s.Open(show("broken.korvshow")), TOpenResult::Failed);
    EXPECT_EQ(s.Open(show("bad_section.korvshow")), TOpenResult::Failed);
    EXPECT_EQ(s.Open(show("wrong_root.korvshow")), TOpenResult::Refused);
    EXPECT_EQ(s.Open(nested), TOpenResult::Refused);
    watch.QueueAnswer(mrNo);
    EXPECT_EQ(s.Open(show("newer_version.korvshow")), TOpenResult::Declined);
    const QString name = baseDir() + QStringLiteral("fails.korvshow");
    ASSERT_TRUE(QDir().mkpath(TShow::TempFileName(name)));
    EXPECT_FALSE(s.Save(name));
    // Six reports came, one each for the broken file, bad section, wrong root, deep nesting,
    // version question and failed save, all while the show was not busy.
    EXPECT_EQ(watch.BusyWhenAsked, std::vector<bool>(6, false));
}

} // namespace
