#include "mainwindow/componenttamorinoutputinterfacegui.h"

#include "common/dmxpublic.h"
#include "common/dmxutils.h"
#include "show/classprocessoutput.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

using namespace OutputMonitorGeometry;

namespace {

// Texts drawn at every repaint, made once: channel numbers and formatted values.
const QString& channelNumberText(int Channel)
{
    static const auto texts = [] {
        std::vector<QString> t(CHANNEL_COUNT + 1);
        for (int c = 1; c <= CHANNEL_COUNT; ++c)
            t[std::size_t(c)] = QString::number(c);
        return t;
    }();
    return texts[std::size_t(Channel)];
}

const QString& valueText(std::uint8_t Value)
{
    static std::array<QString, 256> texts;
    static int madeFor = -1; // the percent setting the texts were made for
    const int percent = WPShowDMXAsPercent ? 1 : 0;
    if (madeFor != percent) {
        for (int v = 0; v < 256; ++v)
            texts[std::size_t(v)] = FShowDMXValue(std::uint8_t(v));
        madeFor = percent;
    }
    return texts[Value];
}

QColor colour(TColor c) { return TColorToQColor(c); }

} // namespace

TTamorinOutputInterface::TTamorinOutputInterface(QWidget* AOwner) : QWidget(AOwner)
{
    setObjectName(QStringLiteral("Output"));
    setMouseTracking(true);
    font_ = font();
    font_.setPointSize(9);
    Timer = new QTimer(this);
    Timer->setInterval(200);
    connect(Timer, &QTimer::timeout, this, [this] { onTimer(); });
    Timer->start();
}

void TTamorinOutputInterface::onTimer()
{
    if (!WCanRepaint)
        return;
    WCanRepaint = false;
    update();
    WCanRepaint = true;
}

void TTamorinOutputInterface::SetPlaybackMode(bool Value)
{
    if (model_.PlaybackMode == Value)
        return;
    model_.PlaybackMode = Value;
    update();
}

void TTamorinOutputInterface::SetChPosition(std::int32_t Value)
{
    model_.FChPosition = std::clamp(Value, 0, CHANNEL_COUNT - 1);
    update();
}

void TTamorinOutputInterface::ClearDevices()
{
    model_.ClearDevices(FProcessOutput);
    update();
}

void TTamorinOutputInterface::AddDevice(const TDevice& Device) { model_.AddDevice(Device, FProcessOutput); }

void TTamorinOutputInterface::ClearNames()
{
    model_.ClearDevices(nullptr);
    update();
}

void TTamorinOutputInterface::AddNames(const TDevice& Device) { model_.AddDevice(Device, nullptr); }

TRecFixture TTamorinOutputInterface::Fixture(std::int32_t Index) const
{
    const auto& f = model_.RecFixtures();
    if (Index < 0 || Index >= std::int32_t(f.size()))
        return {};
    return f[std::size_t(Index)];
}

TOutputMonitorModel::TMouse TTamorinOutputInterface::mouseOf(const QMouseEvent& event) const
{
    TOutputMonitorModel::TMouse m;
    const QPoint p = event.position().toPoint();
    m.X = p.x();
    m.Y = p.y();
    m.Height = height();
    m.Left = event.buttons() & Qt::LeftButton;
    m.Right = event.buttons() & Qt::RightButton;
    m.Shift = event.modifiers() & Qt::ShiftModifier;
    m.Ctrl = event.modifiers() & Qt::ControlModifier;
    return m;
}

void TTamorinOutputInterface::mousePressEvent(QMouseEvent* event)
{
    if (FProcessOutput && model_.MouseDown(mouseOf(*event), *FProcessOutput))
        update();
}

void TTamorinOutputInterface::mouseMoveEvent(QMouseEvent* event)
{
    if (FProcessOutput && model_.MouseMove(mouseOf(*event), *FProcessOutput))
        update();
}

void TTamorinOutputInterface::paintEvent(QPaintEvent*)
{
    if (!FProcessOutput)
        return;
    const TProcessOutput& p = *FProcessOutput;
    const int H = height();
    const int area = BarArea(H);
    QPainter g(this);
    g.setFont(font_);
    g.setPen(Qt::NoPen);
    const QFontMetrics fm(font_);
    const TVisibleChannels vis = VisibleChannels(model_.FChPosition, width());
    const bool playback = model_.PlaybackMode;

    for (int c = vis.First; c <= vis.Last; ++c) {
        const int x = ColumnLeft(c, vis.First);
        // Bars only while there is room for them.
        if (area > 0) {
            const int out = ChannelOut[c];
            if (playback) {
                const int top = BarTop(out, H);
                g.fillRect(x, 0, BarWidth, top, colour(ColourBackground));
                g.fillRect(x, top, BarWidth, area - top, colour(ColourPlaybackBar));
                g.fillRect(x + BarWidth, 0, ColumnWidth - BarWidth - 1, area, colour(ColourDelayOff));
            } else {
                const int proc = p.ValuesProcessed[c];
                const bool manual = p.ChannelSwitch[c] == 0;
                const bool selected = c == model_.WSelected;
                const bool differs = proc != out;
                const int topProc = BarTop(proc, H);
                const QColor bar = colour(BarColour(differs, manual, selected));
                if (differs) {
                    const int topOut = BarTop(out, H);
                    g.fillRect(x, 0, HalfBarWidth, topProc, colour(ColourBackgroundDiffers));
                    g.fillRect(x + HalfBarWidth, 0, HalfBarWidth, topOut, colour(ColourBackgroundDiffers));
                    g.fillRect(x, topProc, HalfBarWidth, area - topProc, bar);
                    g.fillRect(x + HalfBarWidth, topOut, HalfBarWidth, area - topOut, colour(ColourFinalBar));
                } else {
                    g.fillRect(x, 0, BarWidth, topProc, colour(ColourBackground));
                    g.fillRect(x, topProc, BarWidth, area - topProc, bar);
                }
                const int delayTop = DelayTop(p.ChannelDelay[c], H);
                g.fillRect(x + BarWidth, 0, ColumnWidth - BarWidth - 1, delayTop, colour(ColourDelayOff));
                g.fillRect(x + BarWidth, delayTop, ColumnWidth - BarWidth - 1, area - delayTop, colour(ColourDelayOn));
            }
        }
        g.fillRect(x, H - 31, ColumnWidth - 1, 18, colour(ColourStrip));
        const QString& name = model_.ShortChannelName(c);
        if (!name.isEmpty()) {
            g.setPen(Qt::black);
            const int left = x + (BarWidth - fm.horizontalAdvance(name)) / 2;
            g.drawText(left, H - 45 + fm.ascent(), name);
            g.drawText(left, 2 + fm.ascent(), name);
            g.setPen(Qt::NoPen);
        }
    }

    g.setPen(Qt::black);
    for (int c = vis.First; c <= vis.Last; ++c) {
        const int x = ColumnLeft(c, vis.First);
        const QString& number = channelNumberText(c);
        g.drawText(x + (ColumnWidth - fm.horizontalAdvance(number)) / 2, H - 32 + fm.ascent(), number);
        const QString& value = valueText(playback ? ChannelOut[c] : p.ValuesProcessed[c]);
        g.drawText(x + (ColumnWidth - fm.horizontalAdvance(value)) / 2, H - 23 + fm.ascent(), value);
    }

    const QColor face = palette().color(QPalette::Button);
    for (const TRecFixture& f : model_.RecFixtures()) {
        const auto span = FixtureLabel(f, model_.FChPosition, vis);
        if (!span)
            continue;
        const QRect r(span->Left, H - 12, std::max(span->Right - span->Left, 0), 12);
        g.fillRect(r, colour(ColourStrip));
        g.save();
        g.setClipRect(r);
        g.drawText(r.left(), r.top() + fm.ascent(), f.DisplayName);
        g.restore();
        g.fillRect(span->Right + 1, H - 12, 4, 12, face);
    }
}
