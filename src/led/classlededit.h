#pragma once
// What the LED editor does, without a display: the committed 50 x 50 image and its
// working copy (the image plus the shape being dragged), the drawing tools, frame
// dragging with move-and-record, the image string, and the mapping of the working
// copy through the LED frames into the edit-mode output. The widget TLedEdit turns
// mouse events into these calls and paints what they leave.

#include <QColor>
#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>

class TLedFrame;
class TLedFrames;
class TPrograms;
class TProcessOutput;
class TTamorinProgram;
class TTamorinScene;

// The tools, numbered as the tool buttons are.
enum TLedTool : std::int32_t {
    ltPointer = 0,
    ltPencil = 1,
    ltLine = 2,
    ltFill = 3,
    ltRectangle = 4,
    ltEllipse = 5,
    ltMoveRecord = 6,
};

// The kind of picture handed to the frame import.
enum TLedFileType { ftGif };

// The add-scene event: the scene time in milliseconds, or -1 for the time on the
// scene-time fader.
using TLedAddSceneEvent = std::function<void(std::int32_t)>;

class TLedEditModel {
public:
    TLedEditModel();

    QImage Image;     // the committed image, 50 x 50
    QImage ImageEdit; // the working copy: what is shown and sent to the output
    std::int32_t FPosX = 0;
    std::int32_t FPosY = 0;
    std::int32_t FPosXEnd = 0;
    std::int32_t FPosYEnd = 0;
    std::int32_t SelectedTool = ltPointer; // tool of the running drag
    TLedFrame* SelectedLedFrame = nullptr;
    TLedFrames* LedFrames = nullptr;
    TProcessOutput* Output = nullptr; // the edit-mode output processor
    QColor DrawingColor = Qt::white;

    // The working copy from the image and the shape being dragged. Process runs it
    // first, so what is sent never depends on the editor having been painted.
    void ComposeWorkingCopy();
    // The working copy through the active frames into the output's manual values.
    void Process();

    // 2500 groups "RRGGBB" (upper-case hex), row by row from the top.
    QString GetImageAsString() const;
    // Black first, then the groups of s while they last, when its length is a
    // multiple of 6. Returns true when every pixel was set (then only a repaint is
    // due); otherwise the output is updated too and false is returned.
    bool SetImageFromString(const QString& s);
    void FillColor(const QColor& color);
    // The picture at the image's top-left corner, cut at 50 x 50; the rest black.
    void PasteImage(const QImage& picture);
    // The picture drawn over the image at the top-left corner with its alpha.
    void DrawAtTopLeft(const QImage& picture);
    void Clear();

    // Mouse handling in image pixels (coordinate div zoom). Tool is the tool of
    // the button that is down; Ctrl moves the other active frames with the one dragged.
    void MouseDown(std::int32_t X, std::int32_t Y, bool Left, std::int32_t Tool);
    void MouseMove(std::int32_t X, std::int32_t Y, bool Left, bool Ctrl);
    void MouseUp();

    void SetOnAddScene(TLedAddSceneEvent Event) { FOnAddScene = std::move(Event); }
    void AddScene();
    void AddSceneWithTime(std::int32_t Ms);

    // Drawing on the image: 4-connected flood fill from a pixel, and the outlines of a
    // line, rectangle and ellipse spanning both end pixels. End pixels lie inside the
    // image (the mouse handlers clip them); pixels off the image are skipped.
    static void FloodFill(QImage& image, std::int32_t X, std::int32_t Y, QRgb color);
    static void DrawLine(QImage& image, std::int32_t X0, std::int32_t Y0, std::int32_t X1, std::int32_t Y1, QRgb color);
    static void DrawRectangle(QImage& image, std::int32_t X0, std::int32_t Y0, std::int32_t X1, std::int32_t Y1,
                              QRgb color);
    static void DrawEllipse(QImage& image, std::int32_t X0, std::int32_t Y0, std::int32_t X1, std::int32_t Y1,
                            QRgb color);
    // A new black 50 x 50 image.
    static QImage BlackImage();

private:
    TLedAddSceneEvent FOnAddScene;
};

// The main window's add-scene handler, without the window: stops and resets the
// programs, then appends to Current (the program of the scene grid's current row;
// nothing when there is none) a value scene holding the output's manual values of
// all channels, timed FaderTicks for -1, otherwise SceneTime div 20 ticks (at least 1).
TTamorinScene* RecordLedScene(TPrograms& Programs, TTamorinProgram* Current, const TProcessOutput& Output,
                              std::int32_t SceneTime, std::int32_t FaderTicks);
