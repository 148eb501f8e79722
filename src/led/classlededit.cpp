/*
 * Implements the LED editor model without a display. Image holds the committed pixels.
 * ComposeWorkingCopy rebuilds ImageEdit from Image plus the shape of a running line, rectangle or
 * ellipse drag, and Process maps ImageEdit through the LED frames into Output. The mouse handlers
 * share the drag state (FPosX/FPosY, FPosXEnd/FPosYEnd, SelectedTool, SelectedLedFrame). MouseDown
 * picks the tool and start point, MouseMove draws or drags frames, and MouseUp commits the working
 * copy into Image. The static drawers plot pixel by pixel in 64-bit arithmetic and skip pixels off
 * the image. RecordLedScene stores the output's manual values as a new scene.
 */
#include "led/classlededit.h"

#include "common/dmxpublic.h"
#include "show/classledframe.h"
#include "show/classprocessoutput.h"
#include "show/classprogramscene.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

bool inImage(const QImage& image, std::int64_t x, std::int64_t y)
{
    return x >= 0 && y >= 0 && x < image.width() && y < image.height();
}

void plot(QImage& image, std::int64_t x, std::int64_t y, QRgb color)
{
    if (inImage(image, x, y))
        image.setPixel(static_cast<int>(x), static_cast<int>(y), color);
}

// Keeps drag end points on the image; for a size of 50, -3 becomes 0 and 60 becomes 49.
std::int32_t clipToImage(std::int32_t v, std::int32_t size)
{
    return std::clamp(v, 0, size - 1);
}

std::int32_t clampInt(std::int64_t v)
{
    // Narrows 64-bit results back to int32 by saturating rather than wrapping.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

// A frame's position limited so that it stays inside the image; a frame larger than
// the image stays where fitting puts it, on the far edge.
std::int32_t limitPos(std::int64_t pos, std::int64_t size, std::int64_t imageSize)
{
    // hi is the last position that keeps the frame's far edge inside. With an image of 50 and a
    // frame of 10, hi is 40, so 45 becomes 40 and -5 becomes 0. With a frame of 60, hi is -10, so
    // every position becomes -10.
    const std::int64_t hi = imageSize - size;
    pos = std::min(pos, hi);
    pos = std::max(pos, std::min<std::int64_t>(0, hi));
    return clampInt(pos);
}

} // namespace

TLedEditModel::TLedEditModel()
    : Image(BlackImage())
    , ImageEdit(BlackImage())
{
}

QImage TLedEditModel::BlackImage()
{
    // RGB32 keeps every pixel opaque, so pixel() always returns 0xFFRRGGBB.
    QImage image(LED_IMAGE_WIDTH, LED_IMAGE_HEIGHT, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 0));
    return image;
}

void TLedEditModel::ComposeWorkingCopy()
{
    // Works on a deep copy, so the shape drawn below reaches Image only when MouseUp commits it.
    ImageEdit = Image.copy();
    const QRgb c = DrawingColor.rgb();
    switch (SelectedTool) {
    case ltLine:
        DrawLine(ImageEdit, FPosX, FPosY, FPosXEnd, FPosYEnd, c);
        break;
    case ltRectangle:
        DrawRectangle(ImageEdit, FPosX, FPosY, FPosXEnd, FPosYEnd, c);
        break;
    case ltEllipse:
        DrawEllipse(ImageEdit, FPosX, FPosY, FPosXEnd, FPosYEnd, c);
        break;
    // Pencil, fill, pointer and move-record have no pending shape, so the working copy equals the
    // image.
    default:
        break;
    }
}

void TLedEditModel::Process()
{
    ComposeWorkingCopy();
    if (LedFrames)
        LedFrames->Process(Output, &ImageEdit);
}

QString TLedEditModel::GetImageAsString() const
{
    static const char digits[] = "0123456789ABCDEF";
    // Six hex digits per pixel are written in place; 2500 pixels give 15000 characters.
    QString s(LED_IMAGE_SIZE * 6, Qt::Uninitialized);
    QChar* out = s.data();
    for (int y = 0; y < LED_IMAGE_HEIGHT; ++y)
        for (int x = 0; x < LED_IMAGE_WIDTH; ++x) {
            const QRgb px = Image.pixel(x, y);
            // Alpha is not stored; a red of 0xC8 becomes the two characters "C8".
            for (const int v : {qRed(px), qGreen(px), qBlue(px)}) {
                *out++ = QLatin1Char(digits[v >> 4]);
                *out++ = QLatin1Char(digits[v & 15]);
            }
        }
    return s;
}

bool TLedEditModel::SetImageFromString(const QString& s)
{
    Image = BlackImage();
    qsizetype groups = 0;
    // A length that is not a multiple of 6 sets no pixel and leaves the image black. Longer
    // strings are cut at LED_IMAGE_SIZE groups.
    if (s.size() % 6 == 0)
        groups = std::min<qsizetype>(s.size() / 6, LED_IMAGE_SIZE);
    for (qsizetype i = 0; i < groups; ++i) {
        const qsizetype at = i * 6;
        const std::uint8_t r = HexToByte(s[at], s[at + 1]);
        const std::uint8_t g = HexToByte(s[at + 2], s[at + 3]);
        const std::uint8_t b = HexToByte(s[at + 4], s[at + 5]);
        // Group i lands at column i mod width and row i div width; with a width of 50, group 51 is
        // pixel (1, 1).
        Image.setPixel(static_cast<int>(i % LED_IMAGE_WIDTH), static_cast<int>(i / LED_IMAGE_WIDTH), qRgb(r, g, b));
    }
    // A complete image only refreshes the working copy. A partial or empty string also sends the
    // result out through Process.
    const bool all = groups == LED_IMAGE_SIZE;
    if (all)
        ComposeWorkingCopy();
    else
        Process();
    return all;
}

void TLedEditModel::FillColor(const QColor& color)
{
    Image.fill(color.rgb());
    Process();
}

void TLedEditModel::PasteImage(const QImage& picture)
{
    Image = BlackImage();
    // Black goes down first, so around a smaller or partly transparent picture the old image does
    // not show through.
    DrawAtTopLeft(picture);
    Process();
}

void TLedEditModel::DrawAtTopLeft(const QImage& picture)
{
    if (picture.isNull())
        return;
    QPainter p(&Image);
    // The picture's alpha blends over Image, and the painter clips whatever lies beyond 50 x 50.
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.drawImage(0, 0, picture);
}

void TLedEditModel::Clear()
{
    Image = BlackImage();
    ComposeWorkingCopy();
}

void TLedEditModel::MouseDown(std::int32_t X, std::int32_t Y, bool Left, std::int32_t Tool)
{
    // Every press first ends the previous tool and frame selection; a press with any button other
    // than the left does nothing more.
    SelectedTool = ltPointer;
    SelectedLedFrame = nullptr;
    if (!Left)
        return;
    // Pencil, fill and the frame hit test below use the raw position; the shape tools clip it
    // further down.
    FPosX = X;
    FPosY = Y;
    // A shape starts as the one pixel clicked, not toward the end of the last drag.
    FPosXEnd = clipToImage(X, LED_IMAGE_WIDTH);
    FPosYEnd = clipToImage(Y, LED_IMAGE_HEIGHT);
    switch (Tool) {
    case ltPencil:
        SelectedTool = ltPencil;
        plot(Image, X, Y, DrawingColor.rgb());
        Process();
        break;
    case ltFill:
        SelectedTool = ltFill;
        if (inImage(Image, X, Y))
            FloodFill(Image, X, Y, DrawingColor.rgb());
        Process();
        break;
    case ltLine:
    case ltRectangle:
    case ltEllipse:
        SelectedTool = Tool;
        FPosX = clipToImage(X, LED_IMAGE_WIDTH);
        FPosY = clipToImage(Y, LED_IMAGE_HEIGHT);
        break;
    case ltMoveRecord:
        SelectedTool = ltMoveRecord;
        break;
    default:
        break;
    }
    // Pointer and move-record grab the frame under the press, and FPos becomes the grab offset
    // inside that frame. For example, a press at (12, 7) on a frame at (10, 5) leaves (2, 3), so
    // MouseMove can place the frame at the mouse minus the offset.
    if ((SelectedTool == ltPointer || SelectedTool == ltMoveRecord) && LedFrames) {
        SelectedLedFrame = LedFrames->GetLedFrameAtPos(FPosX, FPosY);
        if (SelectedLedFrame) {
            FPosX = clampInt(std::int64_t(FPosX) - SelectedLedFrame->PosX);
            FPosY = clampInt(std::int64_t(FPosY) - SelectedLedFrame->PosY);
        }
    }
}

void TLedEditModel::MouseMove(std::int32_t X, std::int32_t Y, bool Left, bool Ctrl)
{
    if (!Left)
        return;
    switch (SelectedTool) {
    case ltPointer:
    case ltMoveRecord: {
        TLedFrame* frame = SelectedLedFrame;
        if (!frame)
            return;
        // The new position is the mouse minus the grab offset, kept on the image by limitPos. dx
        // and dy are the old position minus the new one, so they are positive for a move toward
        // the top-left.
        const std::int32_t newX = limitPos(std::int64_t(X) - FPosX, frame->Cols, LED_IMAGE_WIDTH);
        const std::int32_t newY = limitPos(std::int64_t(Y) - FPosY, frame->Rows, LED_IMAGE_HEIGHT);
        const std::int64_t dx = std::int64_t(frame->PosX) - newX;
        const std::int64_t dy = std::int64_t(frame->PosY) - newY;
        frame->PosX = newX;
        frame->PosY = newY;
        // With Ctrl, every other active frame shifts by the same step, each limited on its own, so
        // a frame at an edge stops while the rest keep moving.
        if (Ctrl && LedFrames)
            for (auto& other : LedFrames->LedFrames) {
                if (other.get() == frame || !other->Active)
                    continue;
                other->PosX = limitPos(std::int64_t(other->PosX) - dx, other->Cols, LED_IMAGE_WIDTH);
                other->PosY = limitPos(std::int64_t(other->PosY) - dy, other->Rows, LED_IMAGE_HEIGHT);
            }
        Process();
        // Move-record adds a scene only for a step that actually moved the frame, after Process
        // has put the new position into the output.
        if (SelectedTool == ltMoveRecord && (dx != 0 || dy != 0))
            AddScene();
        break;
    }
    case ltPencil:
        // The pencil draws straight into Image, so a fast move leaves gaps between the plotted
        // pixels.
        plot(Image, X, Y, DrawingColor.rgb());
        Process();
        break;
    case ltLine:
    case ltRectangle:
    case ltEllipse:
        // Only the end point follows the mouse; the shape is redrawn in the working copy from the
        // fixed start.
        FPosXEnd = clipToImage(X, LED_IMAGE_WIDTH);
        FPosYEnd = clipToImage(Y, LED_IMAGE_HEIGHT);
        Process();
        break;
    default:
        break;
    }
}

void TLedEditModel::MouseUp()
{
    SelectedLedFrame = nullptr;
    // A running shape is composed once more with the last end point and copied into Image, which
    // commits it. Pencil and fill have already drawn into Image.
    if (SelectedTool != ltPointer) {
        ComposeWorkingCopy();
        Image = ImageEdit.copy();
        // Returning to the pointer means the final ComposeWorkingCopy draws no shape.
        SelectedTool = ltPointer;
    }
    ComposeWorkingCopy();
}

void TLedEditModel::AddScene()
{
    // -1 asks the handler for the fader's scene time; with no handler set, nothing is recorded.
    if (FOnAddScene)
        FOnAddScene(-1);
}

void TLedEditModel::AddSceneWithTime(std::int32_t Ms)
{
    if (FOnAddScene)
        FOnAddScene(Ms);
}

void TLedEditModel::FloodFill(QImage& image, std::int32_t X, std::int32_t Y, QRgb color)
{
    if (!inImage(image, X, Y))
        return;
    const QRgb target = image.pixel(X, Y);
    // Colours are compared without alpha. Filling with the pixel's own colour would keep pushing
    // neighbours that still match, so the call returns early.
    if (qRgb(qRed(target), qGreen(target), qBlue(target)) == qRgb(qRed(color), qGreen(color), qBlue(color)))
        return;
    // An explicit stack holds the pending pixels. Neighbours are pushed unchecked and tested when
    // they are popped.
    std::vector<std::pair<int, int>> stack{{X, Y}};
    while (!stack.empty()) {
        const auto [x, y] = stack.back();
        stack.pop_back();
        // A pixel already set no longer equals target, so each pixel is changed once.
        if (!inImage(image, x, y) || image.pixel(x, y) != target)
            continue;
        image.setPixel(x, y, color);
        stack.push_back({x + 1, y});
        stack.push_back({x - 1, y});
        stack.push_back({x, y + 1});
        stack.push_back({x, y - 1});
    }
}

void TLedEditModel::DrawLine(QImage& image, std::int32_t X0, std::int32_t Y0, std::int32_t X1, std::int32_t Y1,
                             QRgb color)
{
    std::int64_t x0 = X0, y0 = Y0;
    const std::int64_t x1 = X1, y1 = Y1;
    // Bresenham's line with error err = dx + dy, where dy is negative, stepping x, y or both at
    // each pixel. Example: (0,0) to (3,1) gives dx 3, dy -1, err 2 and plots (0,0), (1,0), (2,1),
    // (3,1).
    const std::int64_t dx = std::llabs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const std::int64_t dy = -std::llabs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    std::int64_t err = dx + dy;
    for (;;) {
        plot(image, x0, y0, color);
        if (x0 == x1 && y0 == y1)
            break;
        const std::int64_t e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void TLedEditModel::DrawRectangle(QImage& image, std::int32_t X0, std::int32_t Y0, std::int32_t X1, std::int32_t Y1,
                                  QRgb color)
{
    // Four lines sharing their corners; a box of zero width draws the same line twice.
    DrawLine(image, X0, Y0, X1, Y0, color);
    DrawLine(image, X1, Y0, X1, Y1, color);
    DrawLine(image, X1, Y1, X0, Y1, color);
    DrawLine(image, X0, Y1, X0, Y0, color);
}

// The ellipse inscribed in the box of both end pixels, as a closed 8-connected
// outline (so a 4-connected fill inside it stays inside).
void TLedEditModel::DrawEllipse(QImage& image, std::int32_t X0, std::int32_t Y0, std::int32_t X1, std::int32_t Y1,
                                QRgb color)
{
    std::int64_t x0 = X0, y0 = Y0, x1 = X1, y1 = Y1;
    std::int64_t a = std::llabs(x1 - x0), b = std::llabs(y1 - y0);
    const std::int64_t b1 = b & 1;
    // dx and dy are the error steps for x and y. b1 marks an odd height, where the two middle rows
    // are one apart.
    std::int64_t dx = 4 * (1 - a) * b * b, dy = 4 * (b1 + 1) * a * a;
    std::int64_t err = dx + dy + b1 * a * a;
    // Normalised so that x0 is left, x1 is right and y0 is the top.
    if (x0 > x1) {
        x0 = x1;
        x1 += a;
    }
    if (y0 > y1)
        y0 = y1;
    // y0 and y1 become the middle rows. For y from 0 to 3, b is 3, y0 is 2 and y1 is 1.
    y0 += (b + 1) / 2;
    y1 = y0 - b1;
    a *= 8 * a;
    const std::int64_t bb = 8 * b * b;
    // Each pass plots the four mirrored points, then steps the rows outward and the columns inward
    // as the error decides, until the column ends cross.
    do {
        plot(image, x1, y0, color);
        plot(image, x0, y0, color);
        plot(image, x0, y1, color);
        plot(image, x1, y1, color);
        const std::int64_t e2 = 2 * err;
        if (e2 <= dy) {
            ++y0;
            --y1;
            err += dy += a;
        }
        if (e2 >= dx || 2 * err > dy) {
            ++x0;
            --x1;
            err += dx += bb;
        }
    } while (x0 <= x1);
    // When the columns cross before the rows reach the box's top and bottom, as in a flat box, the
    // remaining rows are finished with short runs beside the last columns.
    while (y0 - y1 <= b) {
        plot(image, x0 - 1, y0, color);
        plot(image, x1 + 1, y0++, color);
        plot(image, x0 - 1, y1, color);
        plot(image, x1 + 1, y1--, color);
    }
}

TTamorinScene* RecordLedScene(TPrograms& Programs, TTamorinProgram* Current, const TProcessOutput& Output,
                              std::int32_t SceneTime, std::int32_t FaderTicks)
{
    // Programs are stopped and reset even when there is no current program to record into.
    Programs.SetActive(false);
    Programs.Reset();
    if (!Current)
        return nullptr;
    auto scene = std::make_unique<TTamorinScene>();
    scene->SceneType = stValue;
    // The scene time in ms is divided by CLOCK_TIME to give ticks, and -1 takes FaderTicks
    // instead. For example, 200 ms at 20 ms per tick gives 10 ticks.
    scene->SetSceneTime(SceneTime == -1 ? FaderTicks : SceneTime / CLOCK_TIME);
    scene->Channel = Output.ValuesManual;
    // AddScene takes ownership of the scene, and its return value is passed on.
    return Current->AddScene(std::move(scene));
}
