#include "mainwindow/componenttamorinpadgui.h"

#include "show/classtamorinpad.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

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
    setContextMenuPolicy(Qt::PreventContextMenu);
    pad_.OnRepaint = [this] { update(); };
}

TTamorinPadView::~TTamorinPadView() { pad_.OnRepaint = nullptr; }

void TTamorinPadView::mousePressEvent(QMouseEvent* event)
{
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

void TTamorinPadView::paint(QPainter& p)
{
    const int w = width();
    const int h = height();
    p.fillRect(rect(), Qt::white);
    if (pad_.DrawGrid()) {
        p.setPen(QPen(QColor(0xC0, 0xC0, 0xC0), 1, Qt::SolidLine));
        p.drawLine(0, h * 127 / 255, w, h * 127 / 255);
        p.drawLine(w * 127 / 255, 0, w * 127 / 255, h);
        // A grid size from the settings of 0 or less draws only the centre lines.
        const int every = pad_.GridSize() * 8;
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
    const TTamorinPoints* program = pad_.ActiveProgram();
    const auto at = [w, h](int x, int y) { return QPoint(PadUnitToPixel(x, w), PadUnitToPixel(y, h)); };
    if (program && program->Count() >= 2) {
        p.setPen(QPen(Qt::black, 1, pad_.Trajectory() ? Qt::SolidLine : Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        const auto& pts = program->Points;
        for (std::size_t i = 0; i < pts.size(); ++i) {
            const TTamorinPoint& a = *pts[i];
            const TTamorinPoint& b = *pts[(i + 1) % pts.size()];
            p.drawLine(at(a.RealX, a.RealY), at(b.RealX, b.RealY));
        }
    }
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(at(pad_.PP, pad_.PT), 5, 5);
    if (!program)
        return;
    QFont font = p.font();
    font.setPointSize(7);
    p.setFont(font);
    for (std::size_t i = 0; i < program->Points.size(); ++i) {
        const QPoint c = at(program->Points[i]->RealX, program->Points[i]->RealY);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::red);
        p.drawEllipse(c, 3, 3);
        const QString number = QString::number(i + 1);
        const QRect box = p.fontMetrics().boundingRect(number);
        const QRect place(c.x() + 5, c.y() - 3, box.width() + 2, box.height());
        p.fillRect(place, Qt::white);
        p.setPen(Qt::black);
        p.drawText(place, Qt::AlignLeft | Qt::AlignTop, number);
    }
}
