#pragma once
// The LED editor control: the 50 x 50 LED image shown enlarged with the LED frames
// drawn over it. Mouse events go to the drawing model (TLedEditModel); the tool is
// the tool button that is down, the colour the drawing-colour swatch's. The main
// window gives it the LED frames, the tool buttons, the swatch and itself as host,
// and binds the add-scene event to its AddLedScene.

#include "led/classlededit.h"

#include <QWidget>

#include <cstdint>

class QAbstractButton;
class TLedEditHost;
class TLedSwatch;
class TPrograms;

class TLedEdit : public QWidget {
    Q_OBJECT
public:
    TLedEdit(QWidget* Owner, TPrograms* Programs);
    static TLedEdit* CreateNew(QWidget* Owner, TPrograms* Programs) { return new TLedEdit(Owner, Programs); }

    TPrograms* WPrograms = nullptr;
    TLedEditHost* Host = nullptr;
    // The tool buttons, one exclusive group; any of them may be missing.
    QAbstractButton* btLedMousePointer = nullptr;
    QAbstractButton* btLedPencil = nullptr;
    QAbstractButton* btLedLine = nullptr;
    QAbstractButton* btLedFill = nullptr;
    QAbstractButton* btLedRectangle = nullptr;
    QAbstractButton* btLedCircle = nullptr;
    QAbstractButton* btLedMoveCreateScene = nullptr;
    // Its colour is the drawing colour (white without one).
    TLedSwatch* shLedColor = nullptr;

    TLedEditModel& Model() { return FModel; }
    QImage& Image() { return FModel.Image; }
    TLedFrames* LedFrames() const { return FModel.LedFrames; }
    void SetLedFrames(TLedFrames* Frames);

    std::int32_t Zoom() const { return FZoom; }
    // 2..15; anything else is ignored. The control is 50 x Value pixels square.
    void SetZoom(std::int32_t Value);

    void Process();
    QString GetImageAsString() const { return FModel.GetImageAsString(); }
    void SetImageFromString(const QString& s);
    void FillColor(const QColor& Color);
    // The clipboard's picture at the top-left corner; nothing without one.
    void Paste();
    // Asks for a picture in the "leds" folder and loads it (LoadImageFile).
    void LoadImage();
    // A still picture, or a GIF: one frame is loaded like a still picture, several
    // are recorded one scene per frame into a new program after the frame import
    // dialog. An unreadable picture is reported and the image stays as it was.
    void LoadImageFile(const QString& FileName);
    // The frame import dialog: true when confirmed and its new program was created.
    bool LedImportFrames(const QString& FileName, std::int32_t Height, std::int32_t Width, std::int32_t FrameCount,
                         TLedFileType Kind, std::int32_t& SceneTime, std::int32_t& Dimmer);
    void GenerateText();

    void SetOnAddScene(TLedAddSceneEvent Event) { FModel.SetOnAddScene(std::move(Event)); }
    void AddScene() { FModel.AddScene(); }
    void AddSceneWithTime(std::int32_t Ms) { FModel.AddSceneWithTime(Ms); }

    // The tool of the button that is down.
    std::int32_t ButtonTool() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The model takes the current output and drawing colour before it works.
    void sync();
    std::int32_t pixel(int coordinate) const { return coordinate / FZoom; }
    int screen(std::int32_t imagePixels) const;

    TLedEditModel FModel;
    std::int32_t FZoom = 8;
};
