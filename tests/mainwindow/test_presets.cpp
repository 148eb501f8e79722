// The fader presets without a window: what a preset stores of the desk, its
// "preset" element, and the "presets" section read by element position.

#include "mainwindow/presets.h"
#include "support/testsupport.h"

#include <pugixml.hpp>

#include <sstream>

namespace {

// Writes the presets into a fresh "presets" element and saves it raw, with no declaration and no
// indentation, so the tests can compare exact bytes.
std::string xmlOf(const TPresets& presets)
{
    pugi::xml_document doc;
    presets.GetXML(doc.append_child("presets"));
    std::ostringstream s;
    doc.save(s, "", pugi::format_raw | pugi::format_no_declaration);
    return s.str();
}

pugi::xml_node load(pugi::xml_document& doc, const char* xml)
{
    // Comments are parsed into the tree so that the position test really has comment nodes among
    // the elements. Without parse_comments, pugixml drops them and that case would prove nothing.
    EXPECT_TRUE(doc.load_string(xml, pugi::parse_default | pugi::parse_comments));
    return doc.first_child();
}

class PresetsTest : public KorvaneTest {};

TEST_F(PresetsTest, AClearedPresetRecallsEveryFaderDownNoLocksNoTriggersOnTheFirstStage)
{
    // A default-constructed preset must already be cleared: every position 0, every lock -1, no
    // trigger and stage 0.
    TPreset p;
    const TPresetDesk d = p.Desk();
    for (std::uint8_t pos : d.Position)
        EXPECT_EQ(pos, 0);
    for (std::int16_t lock : d.Lock)
        EXPECT_EQ(lock, -1);
    for (bool t : d.Trigger)
        EXPECT_FALSE(t);
    EXPECT_EQ(d.Stage, 0);
    EXPECT_TRUE(p.PresetName.isEmpty());
}

TEST_F(PresetsTest, StoringKeepsTheFadersInvertedAndCleansTheName)
{
    TPresetDesk desk;
    desk.Position.fill(0);
    desk.Position[3] = 255;
    desk.Position[16] = 100;
    desk.Lock.fill(-1);
    desk.Lock[2] = 7;
    desk.Trigger[5] = true;
    desk.Stage = 12;
    TPresets presets;
    // Store keeps the desk's positions inverted. Position[3] 255 is kept as Fader[3] 0,
    // Position[0] 0 as 255, and Position[16] 100 as 155. The "/" in the name becomes "_", while
    // the space and the parentheses stay.
    presets.Presets[0].Store(QStringLiteral("a/b c(1)"), desk);
    const TPreset& p = presets.Presets[0];
    EXPECT_EQ(p.PresetName, QStringLiteral("a_b c(1)"));
    EXPECT_EQ(p.Fader[3], 0);
    EXPECT_EQ(p.Fader[0], 255);
    EXPECT_EQ(p.Fader[16], 155);
    // Desk() turns the stored faders back, so the desk comes out as it went in.
    EXPECT_EQ(p.Desk().Position, desk.Position);
    EXPECT_EQ(p.Desk().Lock, desk.Lock);
    EXPECT_EQ(p.Desk().Trigger, desk.Trigger);
    EXPECT_EQ(p.Desk().Stage, 12);

    // Written in the fixed order: lock, trigger, fader per fader, then INPUT, stage, name.
    const std::string xml = xmlOf(presets);
    std::string expected = "<presets><preset ";
    // Lock and trigger run from 0 to 15 only, so fader16 is appended on its own after the loop.
    for (int i = 0; i < 16; ++i) {
        expected += "lock" + std::to_string(i) + "=\"" + (i == 2 ? "7" : "-1") + "\" ";
        expected += "trigger" + std::to_string(i) + "=\"" + (i == 5 ? "True" : "False") + "\" ";
        expected += "fader" + std::to_string(i) + "=\"" + (i == 3 ? "0" : "255") + "\" ";
    }
    expected += "fader16=\"155\" stage=\"12\" presetname=\"a_b c(1)\"/>";
    // Only a prefix is compared: the first preset element. The later presets of the section follow
    // it in the text.
    EXPECT_EQ(xml.substr(0, expected.size()), expected);

    // Read back, written again: the same bytes.
    pugi::xml_document doc;
    TPresets back;
    back.Define(load(doc, xml.c_str()));
    // Reading and writing again must give the same bytes, so the attribute order and the
    // True/False spelling are stable.
    EXPECT_EQ(xmlOf(back), xml);
}

TEST_F(PresetsTest, PresetsAreElementsByPositionWhateverCommentsOrOtherElementsStandAmongThem)
{
    pugi::xml_document doc;
    TPresets presets;
    presets.Define(load(doc, R"(<presets>
        <!-- a comment before the first preset -->
        <preset presetname="First" stage="1"/>
        <other presetname="Skipped"/>
        <preset presetname="Third"/>
        <PRESET presetname="Wrong case"/>
        <preset/><preset/><preset/><preset/>
        <preset presetname="Ninth"/>
        <preset presetname="Tenth"/>
    </presets>)"));
    // Positions count elements only. The comment is skipped, "other" still takes position 1 and
    // leaves preset 1 cleared, and "PRESET" in another letter case is not read, so preset 3 stays
    // empty.
    EXPECT_EQ(presets.Presets[0].PresetName, QStringLiteral("First"));
    EXPECT_EQ(presets.Presets[0].Stage, 1);
    EXPECT_TRUE(presets.Presets[1].PresetName.isEmpty());
    EXPECT_EQ(presets.Presets[2].PresetName, QStringLiteral("Third"));
    EXPECT_TRUE(presets.Presets[3].PresetName.isEmpty());
    // The four bare preset elements fill positions 4 to 7, which puts "Ninth" at index 8.
    EXPECT_EQ(presets.Presets[8].PresetName, QStringLiteral("Ninth"));

    // No section (an older file): all cleared, also after presets were set.
    presets.Define(pugi::xml_node());
    for (const TPreset& p : presets.Presets)
        EXPECT_TRUE(p.PresetName.isEmpty());
}

TEST_F(PresetsTest, ValuesNoDeskCanHaveReadAsCleared)
{
    struct Case {
        const char* xml;
        std::int16_t lock0, fader0, stage;
    };
    // Lock and stage keep 39. A value of 40, a negative value or 99999 reads -1 for a lock and 0
    // for a stage. A fader of 256, -1 or 70000 reads 255, the cleared value.
    const Case cases[] = {
        {R"(<preset lock0="39" fader0="0" stage="39"/>)", 39, 0, 39},
        {R"(<preset lock0="40" fader0="256" stage="40"/>)", -1, 255, 0},
        {R"(<preset lock0="-2" fader0="-1" stage="-1"/>)", -1, 255, 0},
        {R"(<preset lock0="99999" fader0="70000" stage="41"/>)", -1, 255, 0},
        // A malformed number reads 0, as every number of the file does.
        {R"(<preset lock0="" fader0="x" stage=""/>)", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        pugi::xml_document doc;
        TPreset p;
        p.Define(load(doc, c.xml));
        EXPECT_EQ(p.Lock[0], c.lock0);
        EXPECT_EQ(p.Fader[0], c.fader0);
        EXPECT_EQ(p.Stage, c.stage);
    }
    // A long name is cut.
    pugi::xml_document doc;
    TPreset p;
    const std::string xml = "<preset presetname=\"" + std::string(300, 'n') + "\"/>";
    p.Define(load(doc, xml.c_str()));
    // The 300 characters are cut to 255.
    EXPECT_EQ(p.PresetName.size(), 255);
}

} // namespace
