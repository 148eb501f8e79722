// Copy properties and the two show-setup wizards without a window: which fixtures
// they offer, the definitions they copy, and the channel blocks they move or copy in
// scenes (the scene library's too), groups and states.
#include "support/testreporter.h"
#include "support/testsupport.h"

#include "common/dmxpublic.h"
#include "common/language.h"
#include "editors/showsetupwizards.h"
#include "show/showfile.h"

#include <sstream>

namespace {

// Converts a UTF-8 literal so every name and expected message below compares as a QString.
QString q(const char* s) { return QString::fromUtf8(s); }

// Every fixture made here has manufacturer "Acme" and channel descriptions of model plus a 1-based
// index. For example, model "Spot" with count 4 gives Spot1 to Spot4, so two fixtures of one model
// carry equal descriptions.
std::unique_ptr<TDevice> fixture(const char* name, const char* model, int start, int count)
{
    auto d = std::make_unique<TDevice>();
    d->DeviceName = q(name);
    d->Manufacturer = q("Acme");
    d->Model = q(model);
    d->StartChannel = start;
    d->ChannelCount = count;
    for (int k = 1; k <= count; ++k)
        d->ChannelDesc << q(model) + QString::number(k);
    return d;
}

std::unique_ptr<TTamorinScene> scene()
{
    return std::make_unique<TTamorinScene>();
}

class ShowSetupWizards : public KorvaneTest {
protected:
    // Switches the language to English so the wizard messages compared below come out as English
    // text.
    void SetUp() override
    {
        KorvaneTest::SetUp();
        PSetEnglish();
        reporter = &InstallTestReporter();
    }
    // The returned reference stays valid after later pushes, because the vector holds unique_ptrs
    // and a reallocation moves only the pointers, not the devices.
    TDevice& add(const char* name, const char* model, int start, int count)
    {
        show.Devices.push_back(fixture(name, model, start, count));
        return *show.Devices.back();
    }
    // Writes 1..n on the n channels from first into every array the wizards touch.
    void fill(int first, int n)
    {
        // Program scenes get i+1, library scenes 100+i, and the state arrays each get a different
        // offset. A test can then tell which source a value came from and whether two arrays were
        // swapped. For example, fill(1, 16) writes 1..16 on channels 1..16 of every show scene and
        // 100..115 in the library.
        for (auto& p : show.Programs.Programs)
            for (auto& s : p->Scenes)
                for (int i = 0; i < n; ++i)
                    s->Channel.Edit()[first + i] = static_cast<std::uint8_t>(i + 1);
        for (auto& s : library.Scenes)
            for (int i = 0; i < n; ++i)
                s->Channel.Edit()[first + i] = static_cast<std::uint8_t>(100 + i);
        for (auto& g : show.Groups.ChannelGroups)
            for (int i = 0; i < n; ++i)
                g->ChannelState[first + i] = 1;
        for (auto& st : show.States.States)
            for (int i = 0; i < n; ++i) {
                st->ValuesManual[first + i] = static_cast<std::uint8_t>(i + 1);
                st->ValuesScene[first + i] = static_cast<std::uint8_t>(i + 2);
                st->ChannelSwitch[first + i] = 1;
                st->ChannelInvert[first + i] = 1;
                st->ChannelDelay[first + i] = static_cast<std::uint8_t>(i + 3);
            }
    }
    // The show with two programs (3 scenes, one linked to the library), two groups and
    // four states.
    void buildShow()
    {
        // Program A's second scene shares the LibName "Look" with the library scene, which makes
        // it the linked one; with B's single scene the show holds three scenes in all.
        TTamorinProgram* a = show.Programs.Add(q("A"));
        a->AddScene(scene());
        a->AddScene(scene())->LibName = q("Look");
        show.Programs.Add(q("B"))->AddScene(scene());
        library.AddScene(scene())->LibName = q("Look");
        show.Groups.Add(q("G1"));
        show.Groups.Add(q("G2"));
        for (int i = 0; i < 4; ++i)
            show.States.AddState(std::make_unique<TState>());
    }

    TShow show;
    TTamorinProgram library;
    TTestReporter* reporter = nullptr;
};

// The source A is never offered. B matches in manufacturer and model and comes checked. C differs
// in model and D in manufacturer, so both are offered unchecked. An unknown source name yields an
// empty list.
TEST_F(ShowSetupWizards, CopyPropertiesOffersEveryOtherFixture)
{
    add("A", "Spot", 1, 16);
    add("B", "Spot", 17, 16);
    add("C", "Wash", 33, 8);
    auto& d = add("D", "Spot", 41, 16);
    d.Manufacturer = q("Other");
    const std::vector<TCopyCandidate> offered = CopyPropertiesCandidates(show.Devices, q("A"));
    ASSERT_EQ(offered.size(), 3u);
    EXPECT_EQ(offered[0].Name, q("B"));
    EXPECT_TRUE(offered[0].Checked);
    EXPECT_EQ(offered[1].Name, q("C"));
    EXPECT_FALSE(offered[1].Checked);
    EXPECT_EQ(offered[2].Name, q("D"));
    EXPECT_FALSE(offered[2].Checked);
    EXPECT_TRUE(CopyPropertiesCandidates(show.Devices, q("Nobody")).empty());
}

TEST_F(ShowSetupWizards, CopyPropertiesGivesExactlyTheSourceDefinition)
{
    TDevice& a = add("A", "Spot", 1, 4);
    a.ColorIAvailable = true;
    a.ColorIChannel = 2;
    a.ColorI.AddParameterValue(q("Red"), 10, 19, 0x0000FF);
    a.Macros.Add(q("Lamp on"))->Add(4, 200);
    // B has more ranges and macros than A, and another channel count.
    TDevice& b = add("B", "Old", 3000, 24);
    b.X = 7;
    b.Y = 9;
    for (const char* r : {"R", "G", "B"})
        b.ColorI.AddParameterValue(q(r), 0, 9, 0);
    b.GoboI.AddParameterValue(q("Dots"), 0, 9, 0);
    b.Special.AddParameterValue(q("Reset"), 0, 9, 0);
    b.Macros.Add(q("Old macro"));
    b.Macros.Add(q("Lamp on"));
    TDevice& c = add("C", "Wash", 40, 6);
    // C's serialized form is captured before the copy and compared after it, so any change to a
    // fixture not named in the target list shows.
    std::ostringstream before;
    {
        pugi::xml_document doc;
        c.GetXML(doc);
        doc.save(before);
    }

    // "Missing" names no fixture and is skipped, so the count is 1. B keeps its name, start
    // channel and position, and takes everything else from A.
    EXPECT_EQ(CopyDeviceProperties(show, q("A"), {q("B"), q("Missing")}), 1);
    EXPECT_TRUE(show.Modified);
    EXPECT_EQ(b.DeviceName, q("B"));
    EXPECT_EQ(b.StartChannel, 3000);
    EXPECT_EQ(b.X, 7);
    EXPECT_EQ(b.Y, 9);
    EXPECT_EQ(b.Model, q("Spot"));
    // The channel count comes from A (4), not from B's own 24.
    EXPECT_EQ(b.ChannelCount, 4);
    EXPECT_EQ(b.ChannelDesc, a.ChannelDesc);
    ASSERT_EQ(b.ColorI.ParametersValues.size(), 1u);
    EXPECT_EQ(b.ColorI.ParametersValues[0].ParameterName, q("Red"));
    EXPECT_EQ(b.ColorI.ParametersValues[0].MaxValue, 19);
    EXPECT_TRUE(b.GoboI.ParametersValues.empty());
    EXPECT_TRUE(b.Special.ParametersValues.empty());
    // B's three colour ranges, its gobo and special ranges and its two macros are all replaced
    // rather than merged, even the macro named like A's.
    ASSERT_EQ(b.Macros.Macros.size(), 1u);
    EXPECT_EQ(b.Macros.Macros[0]->MacroItems.size(), 1u);

    std::ostringstream after;
    pugi::xml_document doc;
    c.GetXML(doc);
    doc.save(after);
    EXPECT_EQ(after.str(), before.str());
}

// Near at 4090 taking 16 channels would end at 4105, past 4096, so its start drops to 4096 - 16 +
// 1 = 4081. Fits already ends exactly at 4096 and keeps its start.
TEST_F(ShowSetupWizards, CopyPropertiesNear4096LowersTheStart)
{
    add("Big", "Spot", 1, 16);
    TDevice& near = add("Near", "Dimmer", 4090, 4);
    TDevice& fits = add("Fits", "Dimmer", 4081, 4);
    EXPECT_EQ(CopyDeviceProperties(show, q("Big"), {q("Near"), q("Fits")}), 2);
    EXPECT_EQ(near.ChannelCount, 16);
    EXPECT_EQ(near.StartChannel, 4081);
    EXPECT_EQ(fits.StartChannel, 4081);
}

TEST_F(ShowSetupWizards, ChangeChannelMovesScenesGroupsStatesAndTheLibrary)
{
    buildShow();
    TDevice& spot = add("Spot", "Spot", 1, 16);
    fill(1, 16);
    EXPECT_EQ(MaxStartChannel(16), 4081);

    // The counts are the whole show's: the library scene moves too but is not counted, so Scenes
    // stays 3.
    const TWizardCounts counts = WizardChangeChannel(show, &library, spot, 5);
    EXPECT_EQ(spot.StartChannel, 5);
    EXPECT_EQ(counts.Scenes, 3);
    EXPECT_EQ(counts.Groups, 2);
    EXPECT_EQ(counts.States, 4);
    EXPECT_TRUE(show.Modified);
    EXPECT_EQ(WizardChangeChannelMessage(counts),
              q("Change channel wizard: changed 3 scenes, 2 groups and 4 states."));

    // The library closes: linked scenes take the library's values, which moved too.
    show.Programs.UpdateScenesWithLibrary(library);
    const TTamorinScene& linked = *show.Programs.Programs[0]->Scenes[1];
    const TTamorinScene& plain = *show.Programs.Programs[1]->Scenes[0];
    // Channels 1..4 left behind by the move read 0, so the vacated part of the old block is
    // cleared rather than keeping its values.
    for (int c = 1; c <= 4; ++c) {
        EXPECT_EQ(linked.Channel[c], 0) << c;
        EXPECT_EQ(plain.Channel[c], 0) << c;
        EXPECT_EQ(show.Groups.ChannelGroups[0]->ChannelState[c], 0) << c;
        EXPECT_EQ(show.States.States[3]->ValuesManual[c], 0) << c;
    }
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(linked.Channel[5 + i], 100 + i) << i;
        EXPECT_EQ(plain.Channel[5 + i], i + 1) << i;
        EXPECT_EQ(show.Groups.ChannelGroups[1]->ChannelState[5 + i], 1) << i;
        const TState& st = *show.States.States[2];
        EXPECT_EQ(st.ValuesManual[5 + i], i + 1) << i;
        EXPECT_EQ(st.ValuesScene[5 + i], i + 2) << i;
        EXPECT_EQ(st.ChannelSwitch[5 + i], 1) << i;
        EXPECT_EQ(st.ChannelInvert[5 + i], 1) << i;
        EXPECT_EQ(st.ChannelDelay[5 + i], i + 3) << i;
    }
    // Channel 21 lies just past the moved block (5..20) and must not be written.
    EXPECT_EQ(linked.Channel[21], 0);

    // Without a library the show still moves.
    const TWizardCounts back = WizardChangeChannel(show, nullptr, spot, 1);
    EXPECT_EQ(back.Scenes, 3);
    EXPECT_EQ(plain.Channel[1], 1);
    EXPECT_EQ(plain.Channel[5], 5);
}

TEST_F(ShowSetupWizards, ChangeChannelToTheEndOfTheSpace)
{
    buildShow();
    TDevice& spot = add("Spot", "Spot", 1, 16);
    fill(1, 16);
    // At start 4081 the 16th value lands on channel 4096: 16 in a show scene, 115 in the library.
    WizardChangeChannel(show, &library, spot, MaxStartChannel(16));
    EXPECT_EQ(spot.StartChannel, 4081);
    EXPECT_EQ(show.Programs.Programs[1]->Scenes[0]->Channel[4096], 16);
    EXPECT_EQ(library.Scenes[0]->Channel[4096], 115);
    struct Case {
        int count, max;
    };
    // A count of 0 or below gives 4096, the same as one channel. Counts of 4096 and above leave
    // only start 1.
    for (const Case& c : {Case{1, 4096}, Case{4096, 1}, Case{0, 4096}, Case{5000, 1}, Case{-1, 4096}})
        EXPECT_EQ(MaxStartChannel(c.count), c.max) << c.count;
}

TEST_F(ShowSetupWizards, DuplicateScenesOntoTheSameModel)
{
    buildShow();
    add("A", "Spot", 1, 4);
    add("B", "Spot", 11, 4);
    add("C", "Wash", 21, 4);
    add("D", "Spot", 4095, 4); // the copy runs past 4096 and is cut there
    // Only fixtures of A's model other than A are offered, in device order; C's model has no other
    // fixture.
    EXPECT_EQ(DuplicateSceneCandidates(show.Devices, q("A")), (QStringList{q("B"), q("D")}));
    EXPECT_TRUE(DuplicateSceneCandidates(show.Devices, q("C")).isEmpty());
    fill(1, 4);

    // "Gone" names no fixture and is skipped, so two fixtures receive copies.
    const TWizardCounts counts =
        WizardDuplicateScenes(show, &library, *show.Devices[0], {q("B"), q("Gone"), q("D")});
    EXPECT_EQ(counts.Fixtures, 2);
    EXPECT_EQ(counts.Scenes, 3); // the show's totals, not sums over the fixtures
    EXPECT_EQ(counts.Groups, 2);
    EXPECT_EQ(counts.States, 4);
    EXPECT_EQ(WizardDuplicateScenesMessage(counts),
              q("Duplicate channel wizard: changed 2 fixtures, 3 scenes, 2 groups and 4 states."));
    EXPECT_TRUE(show.Modified);
    const TTamorinScene& s = *show.Programs.Programs[0]->Scenes[0];
    // A's values stay on 1..4 and are also written on B's 11..14, so the wizard copies rather than
    // moves.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(s.Channel[1 + i], i + 1);
        EXPECT_EQ(s.Channel[11 + i], i + 1);
        EXPECT_EQ(library.Scenes[0]->Channel[11 + i], 100 + i);
        EXPECT_EQ(show.Groups.ChannelGroups[0]->ChannelState[11 + i], 1);
        EXPECT_EQ(show.States.States[1]->ChannelDelay[11 + i], i + 3);
    }
    // D at 4095 has room for two channels only: 4095 and 4096 get A's first two values and nothing
    // wraps. C, another model, stays 0.
    EXPECT_EQ(s.Channel[4095], 1);
    EXPECT_EQ(s.Channel[4096], 2);
    EXPECT_EQ(s.Channel[21], 0);

    // An empty target list changes nothing and leaves the show unmodified.
    TShow untouched;
    untouched.Devices.push_back(fixture("A", "Spot", 1, 4));
    EXPECT_EQ(WizardDuplicateScenes(untouched, nullptr, *untouched.Devices[0], {}).Fixtures, 0);
    EXPECT_FALSE(untouched.Modified);
}

TEST_F(ShowSetupWizards, Placeholders)
{
    struct Case {
        const char* text;
        QStringList values;
        const char* out;
    };
    // Substitution is one pass: in "%1 %3" the value "%3" put in for %1 is not replaced again. A %
    // without a digit, or with a number beyond the values given, stays as written.
    const Case cases[] = {
        {"%1 and %2", {q("a"), q("b")}, "a and b"},
        {"%2%1%2", {q("a"), q("b")}, "bab"},
        {"%1 %3", {q("%3"), q("x"), q("y")}, "%3 y"},
        {"100% sure %", {q("a")}, "100% sure %"},
        {"%4 stays", {q("a")}, "%4 stays"},
        {"%", {}, "%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FillPlaceholders(q(c.text), c.values), q(c.out)) << c.text;
}

} // namespace
