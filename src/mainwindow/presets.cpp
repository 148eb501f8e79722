/*
 * Reads and writes the show file's presets section, and converts between a stored preset and the
 * desk. TPresets::Define clears all nine presets, then gives each element child to TPreset::Define
 * by its position. GetXML appends one "preset" element for each of the nine presets, so a written
 * file reads back slot for slot. A preset keeps 255 minus each fader position.
 */
#include "mainwindow/presets.h"

#include "common/dmxpublic.h"
#include "common/dmxutils.h"
#include "common/xmlutil.h"

#include <algorithm>
#include <cstring>

namespace {

// Locks and the stage are valid only from 0 to STAGES - 1, and a lock may also be -1.
constexpr int STAGES = 40;

QString indexed(const char* Name, int Index) { return QString::fromLatin1(Name) + QString::number(Index); }

// The attribute as a number when present and within Min..Max.
bool readInRange(pugi::xml_node Node, const QString& Name, int Min, int Max, std::int16_t& Value)
{
    // When the attribute is missing or out of range, Value is left as it was, which after Clear is
    // the cleared value. Example: lock3="45" leaves Lock[3] at -1.
    if (!HasAttribute(Node, Name))
        return false;
    const std::int32_t v = GetAttributeInteger(Node, Name);
    if (v < Min || v > Max)
        return false;
    Value = static_cast<std::int16_t>(v);
    return true;
}

} // namespace

void TPreset::Clear()
{
    PresetName.clear();
    Lock.fill(-1);
    Trigger.fill(false);
    Fader.fill(255);
    Stage = 0;
}

void TPreset::Define(pugi::xml_node Node)
{
    Clear();
    // A value no desk can have (a file edited by hand) reads as cleared.
    for (int i = 0; i < PRESET_FADERS; ++i) {
        const auto at = static_cast<std::size_t>(i);
        readInRange(Node, indexed("lock", i), -1, STAGES - 1, Lock[at]);
        if (HasAttribute(Node, indexed("trigger", i)))
            Trigger[at] = GetAttributeBoolean(Node, indexed("trigger", i));
        readInRange(Node, indexed("fader", i), 0, 255, Fader[at]);
    }
    // The fader at index PRESET_FADERS is the INPUT fader, which has no lock or trigger.
    readInRange(Node, indexed("fader", PRESET_FADERS), 0, 255, Fader[PRESET_FADERS]);
    readInRange(Node, QStringLiteral("stage"), 0, STAGES - 1, Stage);
    if (HasAttribute(Node, QStringLiteral("presetname")))
        PresetName = ShortText(GetAttributeString(Node, QStringLiteral("presetname")));
}

void TPreset::GetXML(pugi::xml_node Node) const
{
    pugi::xml_node e = AddChild(Node, QStringLiteral("preset"));
    for (int i = 0; i < PRESET_FADERS; ++i) {
        const auto at = static_cast<std::size_t>(i);
        SetAttributeInteger(e, indexed("lock", i), Lock[at]);
        SetAttributeBoolean(e, indexed("trigger", i), Trigger[at]);
        SetAttributeInteger(e, indexed("fader", i), Fader[at]);
    }
    SetAttributeInteger(e, indexed("fader", PRESET_FADERS), Fader[PRESET_FADERS]);
    SetAttributeInteger(e, QStringLiteral("stage"), Stage);
    SetAttributeString(e, QStringLiteral("presetname"), PresetName);
}

void TPreset::Store(const QString& Name, const TPresetDesk& Desk)
{
    PresetName = ShortText(::Clear(Name));
    Lock = Desk.Lock;
    Trigger = Desk.Trigger;
    // Example: position 200 is stored as 55, and position 0 as 255.
    for (std::size_t i = 0; i < Fader.size(); ++i)
        Fader[i] = static_cast<std::int16_t>(255 - Desk.Position[i]);
    Stage = Desk.Stage;
}

TPresetDesk TPreset::Desk() const
{
    TPresetDesk d;
    // The clamp covers Fader values set outside Define, which may fall outside 0..255. Example: 55
    // recalls position 200.
    for (std::size_t i = 0; i < Fader.size(); ++i)
        d.Position[i] = static_cast<std::uint8_t>(std::clamp(255 - Fader[i], 0, 255));
    d.Lock = Lock;
    d.Trigger = Trigger;
    d.Stage = Stage;
    return d;
}

void TPresets::NewShow()
{
    for (TPreset& p : Presets)
        p.Clear();
}

void TPresets::Define(pugi::xml_node Node)
{
    NewShow();
    int i = 0;
    // i counts every element child, whatever its name. Example: the children preset, note, preset
    // fill slots 0 and 2 and leave slot 1 cleared; any child past the ninth is ignored.
    for (pugi::xml_node child : ElementChildren(Node)) {
        if (i >= PRESETS)
            break;
        if (std::strcmp(child.name(), "preset") == 0)
            Presets[static_cast<std::size_t>(i)].Define(child);
        ++i;
    }
}

void TPresets::GetXML(pugi::xml_node Node) const
{
    for (const TPreset& p : Presets)
        p.GetXML(Node);
}
