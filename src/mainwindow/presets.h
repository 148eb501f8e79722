#pragma once
// The nine fader presets of playback mode: what each stores of the playback desk
// (fader positions, locks, the triggered flags of the current stage's states and
// the stage itself), and the show file's "presets" section that holds them.

#include "show/showfile.h"

#include <QString>
#include <pugixml.hpp>

#include <array>
#include <cstdint>

constexpr int PRESETS = 9;
constexpr int PRESET_FADERS = 16;

// The desk as a preset sees it: positions 0..255 of the 16 faders and INPUT,
// the lock stage of each fader (-1 none), the triggered flag of each state of
// the current stage, and that stage.
struct TPresetDesk {
    std::array<std::uint8_t, PRESET_FADERS + 1> Position{};
    std::array<std::int16_t, PRESET_FADERS> Lock{};
    std::array<bool, PRESET_FADERS> Trigger{};
    std::int16_t Stage = 0;
};

struct TPreset {
    QString PresetName;
    std::array<std::int16_t, PRESET_FADERS> Lock{};
    std::array<bool, PRESET_FADERS> Trigger{};
    // 255 - the position: a cleared preset recalls every fader down.
    std::array<std::int16_t, PRESET_FADERS + 1> Fader{};
    std::int16_t Stage = 0;

    TPreset() { Clear(); }
    void Clear();
    void SetPresetName(const QString& Value) { PresetName = Value; }
    // Clear, then each attribute that is present and in range.
    void Define(pugi::xml_node Node);
    // Appends a "preset" element to Node.
    void GetXML(pugi::xml_node Node) const;

    // Stores the desk under Name (cleaned as names typed by the operator are).
    void Store(const QString& Name, const TPresetDesk& Desk);
    // The desk this preset recalls.
    TPresetDesk Desk() const;
};

class TPresets : public TShowSection {
public:
    std::array<TPreset, PRESETS> Presets;

    void NewShow() override;
    // Preset i is the i-th element child when it is named exactly "preset".
    void Define(pugi::xml_node Node) override;
    void GetXML(pugi::xml_node Node) const override;
};
