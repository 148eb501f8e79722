#pragma once
// What a show keeps for the stand-alone interface: its firmware generation, how it
// starts, the quick macro for its F1 button and up to 60 program slots, each with
// the speed, repeat count and scene transition the interface plays it with. Stored
// as the show's "sainterface" element; the copy dialog edits it and builds the
// interface's memory image from it.

#include "common/dmxpublic.h"

#include <QString>
#include <pugixml.hpp>

#include <array>
#include <cstdint>

class TTamorinProgram;

constexpr int SA_PROGRAM_SLOTS = 60;
constexpr int SA_SPEED_COUNT = 100;

using TSASpeedTable = std::array<std::int64_t, SA_SPEED_COUNT>;

namespace sainterface_detail {
constexpr TSASpeedTable firmware0()
{
    TSASpeedTable t{};
    for (int i = 0; i < SA_SPEED_COUNT; ++i)
        t[static_cast<std::size_t>(i)] = 46LL * (i + 1);
    return t;
}
constexpr TSASpeedTable firmware1()
{
    TSASpeedTable t{};
    for (int i = 0; i < SA_SPEED_COUNT; ++i) {
        std::int64_t ms = 0;
        if (i <= 39)
            ms = 250LL * (i + 1);
        else if (i <= 59)
            ms = 30000LL * (i - 39);
        else if (i <= 79)
            ms = 660000LL + 60000LL * (i - 60);
        else if (i <= 97)
            ms = 2100000LL + 300000LL * (i - 80);
        else
            ms = i == 98 ? 10800000LL : 14400000LL;
        t[static_cast<std::size_t>(i)] = ms;
    }
    return t;
}
} // namespace sainterface_detail

// Milliseconds per speed index 0..99: the time each scene lasts.
inline constexpr TSASpeedTable WCTimesFirmware0 = sainterface_detail::firmware0(); // firmware 0
inline constexpr TSASpeedTable WCTimesFirmware1 = sainterface_detail::firmware1(); // firmware 1 and 2

// The speed table of a firmware generation (Version 0, 1 or 2).
const TSASpeedTable& SASpeedTable(std::uint8_t Version);
// The first speed index whose time is at least AverageMs; past the table's end,
// the slowest index 99.
std::uint8_t SASpeedIndex(const TSASpeedTable& Table, std::int64_t AverageMs);

class TSAinterface {
public:
    TSAinterface() { Clear(); }

    std::uint8_t Version = 2;      // firmware generation 0, 1 or 2
    std::uint8_t StartProgram = 0; // 0 = DMX/USB mode, 1..60 = that slot, 99 = all in sequence
    std::uint8_t StartMode = 1;    // 0 = one speed for all, 1 = each its own speed, 2 = sound
    std::uint8_t StartSpeed = 5;   // speed index at start
    QString Macro;                 // "F1".."F12"; empty for none
    // Slots 1..60. The occupied slots form one run from slot 1: the first slot whose
    // name is empty or blanks only ends the list for every user.
    TChannelArray<std::uint8_t, SA_PROGRAM_SLOTS> Loops;
    TChannelArray<std::uint8_t, SA_PROGRAM_SLOTS> SceneTime; // speed index
    TChannelArray<std::uint8_t, SA_PROGRAM_SLOTS> Transition;
    TChannelArray<QString, SA_PROGRAM_SLOTS> Programs; // show program names, matched exactly

    // Version 2, StartProgram 0, StartMode 1, StartSpeed 5, no macro, then ClearList.
    void Clear();
    // Every slot free: Loops 1, SceneTime 5, Transition 0, no name.
    void ClearList();

    // Puts P into the first free slot with the speed index of its average scene
    // time in this firmware's speed table, Loops 1 and Transition 0. Nothing when
    // every slot is taken.
    void Add(const TTamorinProgram* P);
    // The same for a program given by its name and average scene time in ms
    // (negative for a program without scenes).
    void AddProgram(const QString& Name, std::int64_t AverageMs);
    // Removes slot Index (1..60); the later slots move down and slot 60 is freed.
    void Delete(std::int32_t Index);
    // Swaps slot Index (2..60) with the one above, when slot Index holds a name.
    void MoveUp(std::int32_t Index);
    // Swaps slot Index (1..59) with the one below, when that one holds a name.
    void MoveDown(std::int32_t Index);

    // Number of occupied slots: those before the first free one.
    std::int32_t SlotCount() const;
    static bool IsFreeName(const QString& Name);

    // Reads the "sainterface" element. A number attribute outside 0..255 stops the
    // reading with std::out_of_range; what was read before stays.
    void Define(pugi::xml_node PXMLNode);
    // Writes the settings as attributes onto the given element.
    void GetXML(pugi::xml_node PXMLNode) const;
};

// Average run length of the program's scenes in ms (64-bit); -1 without scenes.
std::int64_t SAAverageSceneTime(const TTamorinProgram& P);
