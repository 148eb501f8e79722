#pragma once
// Where the LED frames lie on the LED image, as a state stores it: one placement per
// frame (its fixture's name, top-left pixel and whether it is switched on). The LED
// editor applies a placement to its frames; a state only keeps and stores it.

#include <QString>
#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <vector>

class TLedFrameConfig {
public:
    std::int32_t PosX = 0;
    std::int32_t PosY = 0;
    bool Active = false;
    QString LedFrameName; // at most 255 characters

    bool operator==(const TLedFrameConfig&) const = default;
};

class TLedFramesConfig {
public:
    TLedFramesConfig() = default;
    virtual ~TLedFramesConfig() = default;
    TLedFramesConfig(const TLedFramesConfig&) = delete;
    TLedFramesConfig& operator=(const TLedFramesConfig&) = delete;

    // In list order; the list owns its entries.
    std::vector<std::unique_ptr<TLedFrameConfig>> LedFrameConfig;

    std::int32_t Count() const { return static_cast<std::int32_t>(LedFrameConfig.size()); }
    TLedFrameConfig* Add(const QString& Name, std::int32_t PosX, std::int32_t PosY, bool Active);
    void Clear() { LedFrameConfig.clear(); }
    // The first entry named exactly Name; none when there is none.
    TLedFrameConfig* GetLedFrameConfigByName(const QString& Name) const;

    // Reads the "ledFramesConfig" child of a state element (found ignoring letter
    // case); only its children named exactly "ledFrameConfig" are placements.
    // Without the child the list stays empty.
    void Define(pugi::xml_node StateNode);
    // Appends "ledFramesConfig" to the state element, also when the list is empty.
    void GetXML(pugi::xml_node StateNode) const;

    bool operator==(const TLedFramesConfig& other) const;
};
