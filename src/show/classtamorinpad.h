#pragma once
// The pan/tilt pad without its display: a cursor of two 16-bit positions (pan,
// tilt), lists of points ("point programs") of which one is active, and the play
// that walks the cursor along the active program, jumping from point to point or
// travelling the segments between them in steps set by the precision. Every cursor
// change is reported as coarse (high) and fine (low) bytes through OnChangePosition.
// Point programs live in ".points" files and in the show file's "pad" element.
//
// The main window's pad sits under a widget that paints it and feeds it the mouse;
// each playback makes a pad of its own with CreatePad. Nothing here touches a widget.

#include "show/classplayback.h"
#include "show/showfile.h"

#include <QByteArray>
#include <QString>
#include <QTimer>
#include <pugixml.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

// Pad units run 0..65535 on each axis; the widget maps them onto its pixels.
constexpr std::int32_t PAD_MAX = 65535;
// Half the width of the square around a point in which a right click catches it.
constexpr std::int32_t PAD_POINT_CATCH = 2550;

// Unit to pixel and pixel to unit, trunc(u / 65535 * size) and trunc(p / size * 65535)
// in exact integers; a size of 0 or less gives 0.
std::int32_t PadUnitToPixel(std::int32_t Unit, std::int32_t Size);
std::int32_t PadPixelToUnit(std::int32_t Pixel, std::int32_t Size);
// The step length of the trajectory for a precision 0..100: 100 gives 1 unit, 0 gives 2551.
std::int32_t PadStepLength(std::int32_t Precision);

// A malformed points file or pad element (a value out of range, a document too deep).
class TPadReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TTamorinPoint {
public:
    std::uint16_t RealX = 0; // pan, pad units
    std::uint16_t RealY = 0; // tilt, pad units
    // Second values kept with the point and copied; the pad never reads them.
    std::uint16_t X = 0;
    std::uint16_t Y = 0;

    // The older attributes rx, ry, x, y (0..257, times 255), then rp, rt, p, t
    // (0..65535) overriding them. A value out of range throws TPadReadError.
    void Define(pugi::xml_node Node);
    // Appends a "point" element with rp, rt, p, t.
    void GetXML(pugi::xml_node Node) const;
};

class TTamorinPoints {
public:
    // Play order. Owned one by one, so that a point being dragged stays put while
    // others are added.
    std::vector<std::unique_ptr<TTamorinPoint>> Points;

    std::int32_t Count() const { return static_cast<std::int32_t>(Points.size()); }
    void Clear() { Points.clear(); }
    TTamorinPoint* AddPoint(std::uint16_t X, std::uint16_t Y, std::uint16_t RealX, std::uint16_t RealY);
    // The first point whose RealX and RealY lie strictly within PAD_POINT_CATCH of X and Y.
    TTamorinPoint* GetPoint(std::int32_t X, std::int32_t Y) const;
    // Removes and frees Point; nothing when it is not in the list.
    void RemovePoint(const TTamorinPoint* Point);
    bool HasPoint(const TTamorinPoint* Point) const;
    // Target becomes a copy of this program.
    void Duplicate(TTamorinPoints& Target) const;
    // Every element child becomes a point; throws TPadReadError on a bad value, with
    // the points read before it kept.
    void Define(pugi::xml_node Node);
    // Appends a "points" element with one "point" per point.
    void GetXML(pugi::xml_node Node) const;
};

// What a points file holds: its autoload mark and its program. Throws TPadReadError
// when the bytes are no XML, nest too deep or carry a bad value; OtherRoot is set
// (and nothing read) when the root is not "pointsdef".
struct TPointsFile {
    bool OtherRoot = false;
    bool AutoLoad = false;
    TTamorinPoints Points;
};
TPointsFile ReadPointsFile(const QByteArray& Bytes);
// The bytes of a points file holding Points.
QByteArray WritePointsFile(const TTamorinPoints* Points, bool AutoLoad);

// The mouse as the pad sees it: which buttons are down and which keys held.
struct TPadMouse {
    bool Left = false;
    bool Right = false;
    bool Shift = false;
    bool Ctrl = false;
};

class TTamorinPad : public TPadService, public TShowSection {
public:
    TTamorinPad();
    ~TTamorinPad() override;
    TTamorinPad(const TTamorinPad&) = delete;
    TTamorinPad& operator=(const TTamorinPad&) = delete;

    // The cursor.
    std::uint16_t PP = 32767;
    std::uint16_t PT = 32767;
    // The active point program; kept within the programs present (0 with none).
    std::int32_t ActivePointsProgram = 0;
    std::vector<std::unique_ptr<TTamorinPoints>> PointsProgramList;
    // The point the play has reached; -1 before the first step of a play.
    std::int32_t Sequence = -1;
    // The cursor reached the end of its segment; the next step takes the next one.
    bool CanChange = false;
    // The point a right-button drag carries, or none.
    TTamorinPoint* LastPoint = nullptr;
    // Last mouse position of a Ctrl-drag, in pixels.
    std::int32_t XI = 0;
    std::int32_t YI = 0;

    // Asked for after every visible change (the widget repaints).
    std::function<void()> OnRepaint;
    // Told after a mouse edit of the points (the show file keeps them); the commands
    // that change programs are marked by whoever runs them.
    std::function<void()> OnModified;

    bool Trajectory() const { return FTrajectory; }
    bool TimerEnabled() const { return FTimerEnabled; }
    std::int32_t TimerInterval() const { return FTimerInterval; }
    std::int32_t Precision() const { return FPrecision; }
    bool DrawGrid() const { return FDrawGrid; }
    std::int32_t GridSize() const { return FGridSize; }
    void SetDrawGrid(bool Value);
    void SetGridSize(std::int32_t Value);

    // TPadService
    std::unique_ptr<TPadService> CreatePad() const override;
    void SetTimerEnabled(bool Value) override;
    void SetTimerInterval(std::int32_t Value) override;
    void SetTrajectory(bool Value) override;
    // Clamped to 0..100.
    void SetPrecision(std::int32_t Value) override;
    // Clamped to the programs present.
    void SetActivePointsProgram(std::int32_t Index) override;
    void Duplicate(TPadService* Target, std::int32_t PadIndex) const override;

    // The active program, or none when the pad has no program.
    TTamorinPoints* ActiveProgram() const;
    std::int32_t ProgramCount() const { return static_cast<std::int32_t>(PointsProgramList.size()); }

    // Point programs.
    void ResetPoints();
    void Add();
    bool Delete();
    void Next();
    void Prior();
    void ClearPoints();
    void Reset() { Sequence = 0; }
    // I 0..255 picks a program in proportion: 0 the first, 255 the last.
    void ChangePoints(std::int32_t I);

    // Cursor. NewPosition takes pixels of a Width x Height surface when
    // ProportionalToSize, pad units otherwise.
    void NewPosition(std::int32_t X, std::int32_t Y, bool ProportionalToSize, bool ChangePosition,
                     std::int32_t Width = 0, std::int32_t Height = 0);
    void RefreshPosition();
    void SetPan(std::int32_t I);
    void SetTilt(std::int32_t I);
    void SetFinePan(std::int32_t I);
    void SetFineTilt(std::int32_t I);

    // The mouse over a Width x Height surface: a press stores the position and then
    // acts as a move.
    void MouseDown(const TPadMouse& Mouse, std::int32_t X, std::int32_t Y, std::int32_t Width, std::int32_t Height);
    void MouseMove(const TPadMouse& Mouse, std::int32_t X, std::int32_t Y, std::int32_t Width, std::int32_t Height);

    // Play: one step. ZeroCross tells that the step passed from the last point back to
    // the first; false when there is nothing to play.
    bool GoNextPoint(bool& ZeroCross);
    void OnTimer();

    // Points files. SavePoints appends ".points" to a name without extension and
    // writes the active program (an empty one without); it throws std::runtime_error
    // when the file cannot be written, and the previous file stays. LoadPoints throws
    // on a file that cannot be read or parsed and then changes nothing; a root other
    // than "pointsdef" is ignored.
    void SavePoints(const QString& FileName, bool AutoLoad) const;
    void LoadPoints(const QString& FileName);
    void LoadPointsBytes(const QByteArray& Bytes);
    // One empty program, then every autoload file of Path + "points", in name order,
    // each one more program; the first file that fails ends it silently.
    void AutoLoad(const QString& Path);
    // The file name SavePoints writes to.
    static QString PointsFileName(const QString& FileName);

    // The show file's "pad" element. Define keeps what it read before an error and
    // leaves the pad one empty program when it read none.
    void GetXML(pugi::xml_node Node) const override;
    void Define(pugi::xml_node Node) override;
    // TShowSection: a new show empties the active program and takes the autoload files.
    void NewShow() override;

private:
    void fire();
    void repaint();
    void modified();
    void clampActive();
    void stepToward(std::uint16_t& Pos, std::int32_t Target, std::int32_t Factor);

    bool FDrawGrid = true;
    std::int32_t FGridSize = 12;
    std::int32_t FPrecision = 100;
    bool FTrajectory = true;
    bool FTimerEnabled = false;
    std::int32_t FTimerInterval = 10;
    QTimer FTimer;
};
