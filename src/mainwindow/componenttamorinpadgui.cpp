/*
 * Connects the pad model to the screen: mouse events go to the pad with the widget's own width and
 * height, and each paint puts two cached pictures around the cursor. layerKey gathers everything
 * those pictures depend on. When the key differs from the one they were drawn from, startLayers
 * makes fresh pictures holding the background and grid and resets the progress counters.
 * drawLayers then adds path segments and numbered points for a bounded time, and when it stops
 * short, paint queues one more repaint. The pad asks for repaints through OnRepaint, which the
 * view sets on creation and clears on destruction.
 */
#include "mainwindow/componenttamorinpadgui.h"

#include "show/classtamorinpad.h"

#include <QElapsedTimer>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace {

// Takes the buttons held, not only the one pressed, so a move with no button held reaches the pad
// with Left and Right both false.
TPadMouse padMouse(const QMouseEvent* e)
{
    TPadMouse m;
    m.Left = e->buttons().testFlag(Qt::LeftButton);
    m.Right = e->buttons().testFlag(Qt::RightButton);
    m.Shift = e->modifiers().testFlag(Qt::ShiftModifier);
    m.Ctrl = e->modifiers().testFlag(Qt::ControlModifier);
    return m;
}

} // namespace

TTamorinPadView::TTamorinPadView(QWidget* parent, TTamorinPad& Pad) : QWidget(parent), pad_(Pad)
{
    // Moves without a button end a right-button drag.
    setMouseTracking(true);
    // Right clicks belong to the pad, so they raise no context menu.
    setContextMenuPolicy(Qt::PreventContextMenu);
    pad_.OnRepaint = [this] { update(); };
}

// Cleared so the pad, which outlives the view, never calls update on a destroyed widget.
TTamorinPadView::~TTamorinPadView() { pad_.OnRepaint = nullptr; }

void TTamorinPadView::mousePressEvent(QMouseEvent* event)
{
    // The position is rounded to whole pixels; the pad turns it into its own units using the width
    // and height passed with it.
    const QPoint at = event->position().toPoint();
    pad_.MouseDown(padMouse(event), at.x(), at.y(), width(), height());
}

void TTamorinPadView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    pad_.MouseMove(padMouse(event), at.x(), at.y(), width(), height());
}

void TTamorinPadView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    try {
        paint(p);
    } catch (...) {
        // A failed painting ends here; the next repaint tries again.
    }
}

TTamorinPadView::TLayerKey TTamorinPadView::layerKey() const
{
    TLayerKey k;
    k.Size = size();
    // The pictures are made in device pixels, so moving to a screen of another scale redraws them.
    k.Ratio = devicePixelRatioF();
    k.Grid = pad_.DrawGrid();
    k.GridSize = pad_.GridSize();
    k.Trajectory = pad_.Trajectory();
    k.Font = font();
    const TTamorinPoints* program = pad_.ActiveProgram();
    // The program's address is compared too, so switching to another program redraws even when its
    // points sum up alike.
    k.Program = program;
    if (program) {
        // Points are edited in place (dragged, added, removed): their positions are
        // summed up at every repaint, a pass far cheaper than drawing them.
        std::uint64_t h = 14695981039346656037ull;
        // Each coordinate is mixed into h with an xor and a multiply, so a moved, added or removed
        // point almost always changes the key.
        for (const auto& point : program->Points) {
            h = (h ^ point->RealX) * 1099511628211ull;
            h = (h ^ point->RealY) * 1099511628211ull;
        }
        k.Count = program->Points.size();
        k.Points = h;
    }
    return k;
}

void TTamorinPadView::startLayers(const TLayerKey& Key)
{
    key_ = Key;
    // With both counters at zero, drawLayers starts again from the first segment and the first
    // point.
    lines_ = 0;
    points_ = 0;
    // Example: a 300×200 widget at ratio 1.5 gives 450×300 pictures; setDevicePixelRatio lets
    // painting go on in widget coordinates.
    const QSize pixels = (QSizeF(Key.Size) * Key.Ratio).toSize();
    // The under picture is filled white, so it needs no alpha; the over picture must stay
    // transparent around the points.
    under_ = QImage(pixels, QImage::Format_RGB32);
    over_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    // The numbers take the widget's font size in points, so the pictures take its resolution.
    for (QImage* image : {&under_, &over_}) {
        image->setDevicePixelRatio(Key.Ratio);
        // Inches to metres: 96 dpi gives about 3780 dots per metre.
        image->setDotsPerMeterX(qRound(logicalDpiX() * 100 / 2.54));
        image->setDotsPerMeterY(qRound(logicalDpiY() * 100 / 2.54));
    }
    over_.fill(Qt::transparent);

    QPainter p(&under_);
    const int w = Key.Size.width();
    const int h = Key.Size.height();
    p.fillRect(QRect(0, 0, w, h), Qt::white);
    if (!Key.Grid)
        return;
    p.setPen(QPen(QColor(0xC0, 0xC0, 0xC0), 1, Qt::SolidLine));
    // The centre lines sit at 127 on the 0..255 scale, e.g. at row 127 when h is 255.
    p.drawLine(0, h * 127 / 255, w, h * 127 / 255);
    p.drawLine(w * 127 / 255, 0, w * 127 / 255, h);
    // A grid size from the settings of 0 or less draws only the centre lines.
    const int every = Key.GridSize * 8;
    // Example: GridSize 4 gives every 32, so lines fall at 96, 64, 32 and 0 and their mirrors 159,
    // 191, 223 and 255.
    if (every > 0) {
        for (int v = 127; v >= 0; --v)
            if (v % every == 0) {
                p.drawLine(0, h * v / 255, w, h * v / 255);
                p.drawLine(0, h * (255 - v) / 255, w, h * (255 - v) / 255);
            }
        for (int v = 127; v >= 0; --v)
            if (v % every == 0) {
                p.drawLine(w * v / 255, 0, w * v / 255, h);
                p.drawLine(w * (255 - v) / 255, 0, w * (255 - v) / 255, h);
            }
    }
}

bool TTamorinPadView::drawLayers()
{
    const TTamorinPoints* program = pad_.ActiveProgram();
    // With no program, the background and grid are all there is, so the pictures are already
    // whole.
    if (!program)
        return true;
    const auto& pts = program->Points;
    const int w = key_.Size.width();
    const int h = key_.Size.height();
    const auto at = [w, h](int x, int y) { return QPoint(PadUnitToPixel(x, w), PadUnitToPixel(y, h)); };
    // Well under one engine tick of drawing per repaint; a save or open, whose progress
    // window lets a repaint through at each of its steps, waits little for it.
    constexpr qint64 BUDGET_NS = 8'000'000;
    QElapsedTimer clock;
    clock.start();
    // The clock is read only at indexes whose low six bits are all set (63, 127, …), so timing
    // costs little; on a false return the counter stays put and the next call resumes there.
    const auto spent = [&clock](std::size_t i) { return (i & 63) == 63 && clock.nsecsElapsed() > BUDGET_NS; };

    // Segment i joins point i to point i+1, and the last one wraps to the first, closing the path.
    if (pts.size() >= 2 && lines_ < pts.size()) {
        QPainter p(&under_);
        p.setPen(QPen(Qt::black, 1, key_.Trajectory ? Qt::SolidLine : Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        for (; lines_ < pts.size(); ++lines_) {
            if (spent(lines_))
                return false;
            const TTamorinPoint& a = *pts[lines_];
            const TTamorinPoint& b = *pts[(lines_ + 1) % pts.size()];
            p.drawLine(at(a.RealX, a.RealY), at(b.RealX, b.RealY));
        }
    }
    if (points_ < pts.size()) {
        QPainter p(&over_);
        QFont font = key_.Font;
        // The font comes from the key, so a change of the widget's font redraws the numbers.
        font.setPointSize(7);
        p.setFont(font);
        const QFontMetrics metrics = p.fontMetrics();
        for (; points_ < pts.size(); ++points_) {
            if (spent(points_))
                return false;
            const QPoint c = at(pts[points_]->RealX, pts[points_]->RealY);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::red);
            p.drawEllipse(c, 3, 3);
            const QString number = QString::number(points_ + 1);
            const QRect box = metrics.boundingRect(number);
            // The label starts 5 pixels right of the dot and 3 above it; its white box, 2 pixels
            // wider than the text, hides the path and cursor behind it.
            const QRect place(c.x() + 5, c.y() - 3, box.width() + 2, box.height());
            p.fillRect(place, Qt::white);
            p.setPen(Qt::black);
            p.drawText(place, Qt::AlignLeft | Qt::AlignTop, number);
        }
    }
    return true;
}

void TTamorinPadView::paint(QPainter& p)
{
    // A zero-sized widget would make null pictures.
    if (width() <= 0 || height() <= 0)
        return;
    const TLayerKey key = layerKey();
    if (under_.isNull() || !(key == key_))
        startLayers(key);
    // Drawing comes before the blit, so each repaint shows whatever progress has been made so far.
    const bool whole = drawLayers();
    p.drawImage(0, 0, under_);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    // The cursor is drawn between the pictures, so points and their numbers cover it.
    p.drawEllipse(QPoint(PadUnitToPixel(pad_.PP, width()), PadUnitToPixel(pad_.PT, height())), 5, 5);
    p.drawImage(0, 0, over_);
    // The rest of a large program comes in the next repaints, with the engine's
    // ticks between them.
    if (!whole && !continuing_) {
        continuing_ = true;
        QTimer::singleShot(0, this, [this] {
            continuing_ = false;
            update();
        });
    }
}
