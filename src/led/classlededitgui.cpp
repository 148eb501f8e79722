/*
 * Implements TLedEdit, the widget around TLedEditModel. It paints the working copy scaled by
 * FZoom, draws the LED frames over it, turns mouse positions into image pixels and the checked
 * tool button into a tool, and loads pictures and animated GIFs. Before model calls, sync()
 * re-reads the model's output from Host and its drawing colour from shLedColor, so both follow
 * changes made elsewhere. A GIF with several frames first asks for a scene time and a dimmer. Each
 * frame is then drawn, processed and recorded as a scene through the model's add-scene event.
 */
#include "led/classlededitgui.h"

#include "common/dmxpublic.h"
#include "common/frprogress.h"
#include "common/language.h"
#include "common/reporter.h"
#include "led/frledgeneratetext.h"
#include "led/frledimportframes.h"
#include "led/ledcolorsgui.h"
#include "led/lededithost.h"
#include "show/classledframe.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>

#include <algorithm>

namespace {

// Picture files the editor reads (Qt has no reader for metafiles or animated cursors).
const QString PictureFilter = QStringLiteral("Images (*.jpg;*.jpeg;*.bmp;*.ico;*.png;*.gif)|"
                                             "*.jpg;*.jpeg;*.bmp;*.ico;*.png;*.gif");

void reportUnreadable(const QString& fileName, const QImageReader& reader)
{
    PErr(fileName + QStringLiteral(": ") + reader.errorString());
}

} // namespace

TLedEdit::TLedEdit(QWidget* Owner, TPrograms* Programs)
    : QWidget(Owner)
    , WPrograms(Programs)
{
    setObjectName(QStringLiteral("LedEdit"));
    // paintEvent fills every pixel cell, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(LED_IMAGE_WIDTH * FZoom, LED_IMAGE_HEIGHT * FZoom);
    // The editor starts from a black image with its working copy composed.
    FModel.SetImageFromString(QString());
}

void TLedEdit::SetLedFrames(TLedFrames* Frames)
{
    FModel.LedFrames = Frames;
    FModel.SelectedLedFrame = nullptr;
    update();
}

void TLedEdit::SetZoom(std::int32_t Value)
{
    // A zoom outside 2..15 is ignored; 15 makes the widget 750 pixels square.
    if (Value < 2 || Value > 15)
        return;
    FZoom = Value;
    setFixedSize(LED_IMAGE_WIDTH * FZoom, LED_IMAGE_HEIGHT * FZoom);
    update();
}

void TLedEdit::sync()
{
    // With no Host the model has no output, and with no colour picker it draws white.
    FModel.Output = Host ? Host->LedOutput() : nullptr;
    FModel.DrawingColor = shLedColor ? shLedColor->Color() : QColor(Qt::white);
}

void TLedEdit::Process()
{
    sync();
    FModel.Process();
}

void TLedEdit::SetImageFromString(const QString& s)
{
    sync();
    FModel.SetImageFromString(s);
    update();
}

void TLedEdit::FillColor(const QColor& Color)
{
    sync();
    FModel.FillColor(Color);
    update();
}

void TLedEdit::Paste()
{
    // Only an image on the clipboard counts; text or an empty clipboard leaves the editor
    // unchanged.
    const QImage picture = QGuiApplication::clipboard()->image();
    if (picture.isNull())
        return;
    sync();
    FModel.PasteImage(picture);
    update();
}

void TLedEdit::LoadImage()
{
    TFileQuestion question;
    question.InitialDir = WPBaseDir + QStringLiteral("leds");
    question.Filter = PictureFilter;
    const QString fileName = AskOpenFileName(question);
    if (!fileName.isEmpty())
        LoadImageFile(fileName);
}

void TLedEdit::LoadImageFile(const QString& FileName)
{
    sync();
    // Only a plain file: a pipe or a device would never end.
    const QFileInfo info(FileName);
    // A name that does not exist passes this check, and the reader below reports it.
    if (info.exists() && !info.isFile()) {
        PErr(FileName + QStringLiteral(": ") + LErrInvalidFile);
        return;
    }
    // Only the .gif suffix takes the frame path; any other file goes through the reader's format
    // detection and is pasted as one picture.
    if (QFileInfo(FileName).suffix().toLower() != QStringLiteral("gif")) {
        QImageReader reader(FileName);
        const QImage picture = reader.read();
        if (picture.isNull()) {
            reportUnreadable(FileName, reader);
            return;
        }
        FModel.PasteImage(picture);
        update();
        return;
    }

    // The frames are decoded one at a time, each the decoder's composite of the
    // animation so far.
    QImageReader reader(FileName, "gif");
    // The count may be 0 when the reader cannot tell; 0 and 1 both paste the first frame as a
    // still picture.
    const int count = reader.imageCount();
    QImage frame = reader.read();
    if (frame.isNull()) {
        reportUnreadable(FileName, reader);
        return;
    }
    if (count <= 1) {
        FModel.PasteImage(frame);
        update();
        return;
    }
    // These defaults go to the import dialog, which may change both. When it returns false, no
    // frames are imported.
    std::int32_t sceneTime = 200;
    std::int32_t dimmer = 255;
    if (LedImportFrames(FileName, frame.height(), frame.width(), count, ftGif, sceneTime, dimmer)) {
        TfrmProgress progress(window());
        progress.setWindowTitle(FileName);
        progress.progress->setMaximum(count);
        // Nothing else may change the current program while the frames go into it.
        progress.setWindowModality(Qt::ApplicationModal);
        progress.show();
        sync();
        // Frame 1 was read above, and later frames are read in turn. A frame that fails to decode
        // ends the import, and the scenes added so far are kept.
        for (int i = 1; i <= count; ++i) {
            if (i > 1) {
                frame = reader.read();
                if (frame.isNull()) {
                    reportUnreadable(FileName, reader);
                    break;
                }
            }
            progress.MoveNext(QStringLiteral("%1/%2").arg(i).arg(count));
            // Each frame is drawn over the image rather than pasted, so its transparent parts keep
            // what the previous frames left.
            FModel.DrawAtTopLeft(frame);
            update();
            if (FModel.LedFrames)
                FModel.LedFrames->SetDimmer(static_cast<std::uint8_t>(std::clamp(dimmer, 0, 255)));
            FModel.Process();
            // Each frame becomes a scene of sceneTime ms through the add-scene event.
            FModel.AddSceneWithTime(sceneTime);
        }
        progress.close();
    }
    // After a multi-frame GIF, whether imported or not, the editor is set back to black and the
    // output updated.
    SetImageFromString(QString());
}

bool TLedEdit::LedImportFrames(const QString& FileName, std::int32_t Height, std::int32_t Width,
                               std::int32_t FrameCount, TLedFileType Kind, std::int32_t& SceneTime,
                               std::int32_t& Dimmer)
{
    return TfrmLedImportFrames::Execute(this, WPrograms, FileName, Height, Width, FrameCount, Kind, SceneTime, Dimmer);
}

void TLedEdit::GenerateText()
{
    TfrmLedGenerateText::GenerateText(this, WPrograms);
}

std::int32_t TLedEdit::ButtonTool() const
{
    // The first checked button wins, null buttons are skipped, and with none checked the tool is
    // the pointer.
    const std::pair<QAbstractButton*, TLedTool> buttons[] = {
        {btLedPencil, ltPencil},       {btLedLine, ltLine},     {btLedFill, ltFill},
        {btLedRectangle, ltRectangle}, {btLedCircle, ltEllipse}, {btLedMoveCreateScene, ltMoveRecord},
    };
    for (const auto& [button, tool] : buttons)
        if (button && button->isChecked())
            return tool;
    return ltPointer;
}

int TLedEdit::screen(std::int32_t imagePixels) const
{
    // Positions and sizes read from a file can be anything; far outside is enough.
    return static_cast<int>(std::clamp<std::int64_t>(std::int64_t(imagePixels) * FZoom, -100000, 100000));
}

void TLedEdit::paintEvent(QPaintEvent*)
{
    sync();
    // Composed here as well, so the painting shows the current image even when no Process has run.
    FModel.ComposeWorkingCopy();
    QPainter p(this);
    const QImage& image = FModel.ImageEdit;
    // Each image pixel is painted as an FZoom-sized square.
    for (int y = 0; y < LED_IMAGE_HEIGHT; ++y)
        for (int x = 0; x < LED_IMAGE_WIDTH; ++x)
            p.fillRect(x * FZoom, y * FZoom, FZoom, FZoom, QColor::fromRgb(image.pixel(x, y)));
    if (!FModel.LedFrames)
        return;
    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    for (const auto& frame : FModel.LedFrames->LedFrames) {
        const QRect r(screen(frame->PosX), screen(frame->PosY), screen(frame->Cols), screen(frame->Rows));
        // The selected frame is outlined in red and the others in grey, with a pen FZoom - 2 wide.
        // At zoom 2 that width is 0, which QPainter draws as a cosmetic one-pixel line.
        QPen wide(frame.get() == FModel.SelectedLedFrame ? QColor(Qt::red) : QColor(0xC0, 0xC0, 0xC0));
        wide.setWidth(FZoom - 2);
        p.setPen(wide);
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
        // An inactive frame is crossed by a diagonal from its top-left corner.
        if (!frame->Active)
            p.drawLine(r.topLeft(), r.topLeft() + QPoint(r.width() - 1, r.height() - 1));
        // A thin blue outline goes over the wide one.
        p.setPen(QPen(Qt::blue, 1));
        p.drawRect(r);
        p.setPen(Qt::white);
        p.drawText(r.topLeft() + QPoint(2, p.fontMetrics().ascent() + 1), frame->LedFrameName);
    }
}

void TLedEdit::mousePressEvent(QMouseEvent* event)
{
    sync();
    const QPoint pos = event->position().toPoint();
    // Only the left button starts a tool; any other press just clears the tool and the frame
    // selection.
    FModel.MouseDown(pixel(pos.x()), pixel(pos.y()), event->button() == Qt::LeftButton, ButtonTool());
    update();
}

void TLedEdit::mouseMoveEvent(QMouseEvent* event)
{
    sync();
    const QPoint pos = event->position().toPoint();
    // buttons() reports the buttons held during the move, whereas button() names only the one that
    // changed.
    FModel.MouseMove(pixel(pos.x()), pixel(pos.y()), (event->buttons() & Qt::LeftButton) != 0,
                     (event->modifiers() & Qt::ControlModifier) != 0);
    update();
}

void TLedEdit::mouseReleaseEvent(QMouseEvent*)
{
    sync();
    FModel.MouseUp();
    update();
}
