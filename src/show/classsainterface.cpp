/*
 * Keeps the stand-alone interface's start settings and its program slot list, and converts between
 * them and the attributes of the show's XML element. Add, Delete, MoveUp and MoveDown all keep the
 * occupied slots as one run from slot 1, so SlotCount and AddProgram can stop at the first free
 * name. A program's speed is stored as an index into the speed table of the interface's firmware
 * generation, found from the program's average scene time. Define and GetXML are inverse: each
 * per-slot array travels as a comma list with one entry per slot.
 */
#include "show/classsainterface.h"

#include "common/classdoublelist.h"
#include "common/xmlutil.h"
#include "show/classprogramscene.h"

#include <QStringList>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

// Puts one slot back to the values ClearList gives every slot; Delete uses it on the last slot
// after shifting.
void clearSlot(TSAinterface& sa, int slot)
{
    sa.Loops[slot] = 1;
    sa.SceneTime[slot] = 5;
    sa.Transition[slot] = 0;
    sa.Programs[slot].clear();
}

// All four arrays are swapped together so a slot's speed, loops and transition stay with its
// program name.
void swapSlots(TSAinterface& sa, int a, int b)
{
    std::swap(sa.Loops[a], sa.Loops[b]);
    std::swap(sa.SceneTime[a], sa.SceneTime[b]);
    std::swap(sa.Transition[a], sa.Transition[b]);
    std::swap(sa.Programs[a], sa.Programs[b]);
}

// Always writes all 60 slots in slot order, so Define reading the list back fills every slot.
QString ListInt(const TChannelArray<std::uint8_t, SA_PROGRAM_SLOTS>& values)
{
    QStringList entries;
    for (int slot = 1; slot <= SA_PROGRAM_SLOTS; ++slot)
        entries.append(QString::number(values[slot]));
    return StringsToCommaText(entries);
}

QString ListString(const TChannelArray<QString, SA_PROGRAM_SLOTS>& values)
{
    QStringList entries;
    for (int slot = 1; slot <= SA_PROGRAM_SLOTS; ++slot)
        entries.append(values[slot]);
    return StringsToCommaText(entries);
}

// Entries in slot order up to the first that is no number or lies outside 0..255;
// the slots from there on keep what they hold.
void TextToArrayInt(const QString& text, TChannelArray<std::uint8_t, SA_PROGRAM_SLOTS>& values)
{
    const QStringList entries = CommaTextToStrings(text);
    const int count = static_cast<int>(std::min<qsizetype>(entries.size(), SA_PROGRAM_SLOTS));
    // Entry i goes to slot i + 1; entries past the 60th are ignored, and a shorter list leaves the
    // remaining slots as they are.
    for (int i = 0; i < count; ++i) {
        const std::optional<std::int32_t> v = StrToIntStrict(entries[i]);
        // For "1,x,3" slot 1 becomes 1 and the reading stops at "x", so slots 2 and 3 keep their
        // earlier values.
        if (!v || *v < 0 || *v > 255)
            return;
        values[i + 1] = static_cast<std::uint8_t>(*v);
    }
}

// Names are taken without checks, so a blank entry makes that slot free and ends the occupied run
// there.
void TextToArrayString(const QString& text, TChannelArray<QString, SA_PROGRAM_SLOTS>& values)
{
    const QStringList entries = CommaTextToStrings(text);
    const int count = static_cast<int>(std::min<qsizetype>(entries.size(), SA_PROGRAM_SLOTS));
    for (int i = 0; i < count; ++i)
        values[i + 1] = ShortText(entries[i]);
}

std::uint8_t byteAttribute(pugi::xml_node node, const char* name)
{
    const std::int32_t v = GetAttributeInteger(node, QString::fromLatin1(name));
    if (v < 0 || v > 255)
        throw std::out_of_range(std::string("attribute ") + name + " out of range 0..255");
    return static_cast<std::uint8_t>(v);
}

} // namespace

const TSASpeedTable& SASpeedTable(std::uint8_t Version)
{
    return Version == 0 ? WCTimesFirmware0 : WCTimesFirmware1;
}

// A linear scan over the ascending table, falling back to index 99 when every entry is shorter.
// With firmware 0 (46 ms steps) an average of 100 ms gives index 2, since 92 < 100 ≤ 138; an
// average of -1 from a program without scenes gives index 0.
std::uint8_t SASpeedIndex(const TSASpeedTable& Table, std::int64_t AverageMs)
{
    for (int i = 0; i < SA_SPEED_COUNT; ++i)
        if (Table[static_cast<std::size_t>(i)] >= AverageMs)
            return static_cast<std::uint8_t>(i);
    return SA_SPEED_COUNT - 1;
}

std::int64_t SAAverageSceneTime(const TTamorinProgram& P)
{
    if (P.Scenes.empty())
        return -1;
    std::int64_t total = 0;
    for (const auto& scene : P.Scenes)
        total += static_cast<std::int64_t>(scene->RealTime) * CLOCK_TIME;
    return total / static_cast<std::int64_t>(P.Scenes.size());
}

bool TSAinterface::IsFreeName(const QString& Name)
{
    // A name counts as free when every character is a space or a control code, so an empty name is
    // free too.
    for (QChar c : Name)
        if (c.unicode() > u' ')
            return false;
    return true;
}

void TSAinterface::Clear()
{
    Version = 2;
    StartProgram = 0;
    StartMode = 1;
    StartSpeed = 5;
    Macro.clear();
    ClearList();
}

void TSAinterface::ClearList()
{
    for (int slot = 1; slot <= SA_PROGRAM_SLOTS; ++slot)
        clearSlot(*this, slot);
}

void TSAinterface::Add(const TTamorinProgram* P)
{
    if (P)
        AddProgram(P->ProgramName, SAAverageSceneTime(*P));
}

// Takes the first free slot, which the contiguous-run rule makes the slot right after the last
// occupied one. Versions 1 and 2 share one speed table, so only Version 0 gives different indexes.
void TSAinterface::AddProgram(const QString& Name, std::int64_t AverageMs)
{
    for (int slot = 1; slot <= SA_PROGRAM_SLOTS; ++slot) {
        if (!IsFreeName(Programs[slot]))
            continue;
        Programs[slot] = ShortText(Name);
        // The index means a time only in the table of the interface's own firmware.
        SceneTime[slot] = SASpeedIndex(SASpeedTable(Version), AverageMs);
        Loops[slot] = 1;
        Transition[slot] = 0;
        return;
    }
}

void TSAinterface::Delete(std::int32_t Index)
{
    if (Index < 1 || Index > SA_PROGRAM_SLOTS)
        return;
    // Each later slot moves up by one, so a gap never forms inside the run.
    for (int slot = Index; slot < SA_PROGRAM_SLOTS; ++slot) {
        Loops[slot] = Loops[slot + 1];
        SceneTime[slot] = SceneTime[slot + 1];
        Transition[slot] = Transition[slot + 1];
        Programs[slot] = Programs[slot + 1];
    }
    clearSlot(*this, SA_PROGRAM_SLOTS);
}

void TSAinterface::MoveUp(std::int32_t Index)
{
    // A free slot moved above an occupied one would end the list early and hide it.
    if (Index < 2 || Index > SA_PROGRAM_SLOTS || IsFreeName(Programs[Index]))
        return;
    swapSlots(*this, Index, Index - 1);
}

// The slot below must hold a name; otherwise the swap would move a free slot above this one and
// end the list early.
void TSAinterface::MoveDown(std::int32_t Index)
{
    if (Index < 1 || Index > SA_PROGRAM_SLOTS - 1 || IsFreeName(Programs[Index + 1]))
        return;
    swapSlots(*this, Index, Index + 1);
}

std::int32_t TSAinterface::SlotCount() const
{
    for (int slot = 1; slot <= SA_PROGRAM_SLOTS; ++slot)
        if (IsFreeName(Programs[slot]))
            return slot - 1;
    return SA_PROGRAM_SLOTS;
}

void TSAinterface::Define(pugi::xml_node PXMLNode)
{
    // Clear runs first, so any attribute that is missing gets its default rather than a value left
    // from an earlier read. Reading a different version does not recompute the stored SceneTime
    // indexes.
    Clear();
    auto has = [&](const char* name) { return HasAttribute(PXMLNode, QString::fromLatin1(name)); };
    if (has("version"))
        Version = byteAttribute(PXMLNode, "version");
    if (has("startprogram"))
        StartProgram = byteAttribute(PXMLNode, "startprogram");
    if (has("startmode"))
        StartMode = byteAttribute(PXMLNode, "startmode");
    if (has("startspeed"))
        StartSpeed = byteAttribute(PXMLNode, "startspeed");
    if (has("macro"))
        Macro = ShortText(GetAttributeString(PXMLNode, QStringLiteral("macro")));
    if (has("loops"))
        TextToArrayInt(GetAttributeString(PXMLNode, QStringLiteral("loops")), Loops);
    if (has("scenetime"))
        TextToArrayInt(GetAttributeString(PXMLNode, QStringLiteral("scenetime")), SceneTime);
    if (has("transition"))
        TextToArrayInt(GetAttributeString(PXMLNode, QStringLiteral("transition")), Transition);
    if (has("programs"))
        TextToArrayString(GetAttributeString(PXMLNode, QStringLiteral("programs")), Programs);
}

void TSAinterface::GetXML(pugi::xml_node PXMLNode) const
{
    // Every attribute is written on each call, whatever its value, so the element always holds the
    // full settings.
    SetAttributeInteger(PXMLNode, QStringLiteral("version"), Version);
    SetAttributeInteger(PXMLNode, QStringLiteral("startprogram"), StartProgram);
    SetAttributeInteger(PXMLNode, QStringLiteral("startmode"), StartMode);
    SetAttributeInteger(PXMLNode, QStringLiteral("startspeed"), StartSpeed);
    SetAttributeString(PXMLNode, QStringLiteral("macro"), Macro);
    SetAttributeString(PXMLNode, QStringLiteral("loops"), ListInt(Loops));
    SetAttributeString(PXMLNode, QStringLiteral("scenetime"), ListInt(SceneTime));
    SetAttributeString(PXMLNode, QStringLiteral("transition"), ListInt(Transition));
    SetAttributeString(PXMLNode, QStringLiteral("programs"), ListString(Programs));
}
