/*
 * Shows the input channels as a row of bars, redrawn from the latest input. A 100 ms timer copies
 * the input through InputMonitor::CopyInput and then repaints. Each paint starts at channel
 * FChPosition + 1 and ends at the last channel LastChannel finds room for in the width. Each
 * channel gets a silver top, a blue level, a silver label strip, and its number and value.
 * SetChannelValue hands values to InputMonitor along with the actions handler.
 */
#include "interfaces/componenttamorininputinterfacegui.h"

#include "common/dmxpublic.h"
#include "common/dmxutils.h"
#include "interfaces/inputdmxmodel.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {
const QColor Silver(0xC0, 0xC0, 0xC0);
const QColor Level(0, 0, 0xFF);
} // namespace

TTamorinInputInterface::TTamorinInputInterface(QWidget* AOwner) : QWidget(AOwner), Timer(new QTimer(this))
{
    QFont f = font();
    f.setPointSize(7);
    setFont(f);
    Timer->setInterval(100);
    connect(Timer, &QTimer::timeout, this, &TTamorinInputInterface::POnTimer);
    Timer->start();
}

void TTamorinInputInterface::SetChPosition(std::int32_t Position)
{
    // Out-of-range positions go to the nearest end: a negative value gives 0, and one past the end
    // gives INPUT_CHANNEL_COUNT - 1.
    FChPosition = std::clamp(Position, 0, INPUT_CHANNEL_COUNT - 1);
    repaint();
}

void TTamorinInputInterface::SetChannelValue(std::uint16_t Channel, std::uint8_t Value)
{
    InputMonitor::SetChannelValue(FActionsHandler, Channel, Value);
}

void TTamorinInputInterface::POnTimer()
{
    InputMonitor::CopyInput(FActionsHandler);
    repaint();
}

void TTamorinInputInterface::paintEvent(QPaintEvent*)
{
    using namespace InputMonitor;
    const int first = FChPosition + 1;
    const int last = LastChannel(FChPosition, width());
    // When LastChannel leaves no channel at or after first, as in a very narrow widget, nothing is
    // painted.
    if (last < first)
        return;
    QPainter p(this);
    QFont f = font();
    f.setPointSize(9);
    p.setFont(f);
    const QFontMetrics fm(f);
    const int h = height();
    for (int c = first; c <= last; ++c) {
        // Bars sit one Pitch apart from the left edge: the third channel shown starts at 2 *
        // Pitch.
        const int x = (c - first) * Pitch;
        const std::uint8_t v = ChannelIn[c];
        const int b = BarTop(v, h);
        // Rectangles leave out their right and bottom edges: 23 pixels, then a gap.
        p.fillRect(QRect(x, 0, BarWidth, b), Silver);
        // The level runs from BarTop down to the top of the label area at h - LabelHeight.
        p.fillRect(QRect(x, b, BarWidth, (h - LabelHeight) - b), Level);
        p.fillRect(QRect(x, h - 31, BarWidth, 18), Silver);
        p.setPen(Qt::black);
        const QString number = QString::number(c);
        const QString value = FShowDMXValue(v);
        // Each text is centred in its Pitch: x + (Pitch - text width) / 2.
        p.drawText(x + (Pitch - fm.horizontalAdvance(number)) / 2, h - 32 + fm.ascent(), number);
        p.drawText(x + (Pitch - fm.horizontalAdvance(value)) / 2, h - 24 + fm.ascent(), value);
    }
}

// A press is handled like a move: it is accepted, so it goes no further.
void TTamorinInputInterface::mousePressEvent(QMouseEvent* event) { mouseMoveEvent(event); }

void TTamorinInputInterface::mouseMoveEvent(QMouseEvent* event) { event->accept(); }
