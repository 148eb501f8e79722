#pragma once
// LED frames: each LED-panel fixture of the show placed as a rectangle on the 50 x 50
// LED image, one image pixel per LED, and the mapping of the image's pixels into the
// fixture's channels in the panel's wiring order and colour format. A state keeps
// only the placement of the frames (its fixture's name, top-left pixel and whether
// it is switched on) and applies it back to the frames when it is loaded.

#include <QString>
#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <vector>

class QImage;
class TDevice;
class TProcessOutput;

class TLedFrame {
public:
    QString LedFrameName; // the fixture's name, at most 255 characters
    std::int32_t Rows = 1;
    std::int32_t Cols = 1;
    std::int32_t ColorMode = 0; // 0 grey, 1 packed 3-3-2, 2 RGB, 3 RGB + dimmer, 4 dimmer + RGB
    std::int32_t FillMode = 0;  // 0 rows, 1 columns, 2 serpentine rows, 3 serpentine columns
    bool InvertHorizontal = false;
    bool InvertVertical = false;
    std::int32_t PosX = 0;
    std::int32_t PosY = 0;
    bool Active = false;
    std::int32_t StartChannel = 0;
    bool DeleteFrame = false;
    std::uint8_t Dimmer = 255;

    // Channels one LED takes in ColorMode; 0 for an unknown mode.
    std::int32_t ColorWidth() const;
    // Moves the frame back inside the image where its size allows: a frame larger
    // than the image on an axis keeps its size and ends on the image's far edge.
    void Fit();
    // Writes the frame's pixels of Image into Output's manual values, from
    // StartChannel on, in wiring order; stops at the first LED whose channels would
    // leave 1..4096. Pixels outside the image read as black.
    void Process(TProcessOutput* Output, const QImage* Image) const;
};

class TLedFrames {
public:
    TLedFrames() = default;
    TLedFrames(const TLedFrames&) = delete;
    TLedFrames& operator=(const TLedFrames&) = delete;

    // In creation order; the list owns its frames.
    std::vector<std::unique_ptr<TLedFrame>> LedFrames;

    std::int32_t Count() const { return static_cast<std::int32_t>(LedFrames.size()); }
    std::uint8_t Dimmer() const { return FDimmer; }

    // Bringing the frames in step with the show's LED-frame fixtures: StartVerify,
    // Verify for each of them, EndVerify. A frame keeps its position and Active.
    void StartVerify();
    void Verify(const TDevice& Device);
    void EndVerify();
    // The three steps over the show's fixture list, verifying every fixture of type
    // LED frame that is not only for 3D.
    void VerifyDevices(const std::vector<std::unique_ptr<TDevice>>& Devices);
    // A renamed fixture's frame takes the new name, keeping its place and Active.
    void RenameFrame(const QString& OldName, const QString& NewName);

    TLedFrame* GetFrame(const QString& Name) const;
    // From the last frame to the first, the first whose rectangle holds the pixel,
    // its right and bottom bounds included.
    TLedFrame* GetLedFrameAtPos(std::int32_t X, std::int32_t Y) const;
    void Process(TProcessOutput* Output, const QImage* Image) const;
    void SetDimmer(std::uint8_t Value);
    std::int32_t GetActiveFramesCount() const;
    // The bounding rectangle of the active frames inside the image, right and bottom
    // exclusive; (50, 50, 0, 0), an empty rectangle, when no frame is active.
    struct TLedRect {
        std::int32_t Left = 50;
        std::int32_t Top = 50;
        std::int32_t Right = 0;
        std::int32_t Bottom = 0;
        std::int32_t Width() const { return Right - Left; }
        std::int32_t Height() const { return Bottom - Top; }
        bool operator==(const TLedRect&) const = default;
    };
    TLedRect GetActiveFramesPosition() const;

private:
    std::uint8_t FDimmer = 255;
};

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

    // A renamed fixture: its entries take the new name.
    void RenameFrame(const QString& OldName, const QString& NewName);
    // The list becomes one entry per frame, in the frames' order.
    void GetConfig(const TLedFrames& Frames);
    // Each frame takes the position and Active of its entry and is fitted into the
    // image; a frame without an entry goes to (0, 0) and is switched off.
    void SetConfig(TLedFrames& Frames) const;

    bool operator==(const TLedFramesConfig& other) const;
};

