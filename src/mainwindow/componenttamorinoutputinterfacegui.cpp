#include "mainwindow/componenttamorinoutputinterfacegui.h"

#include "common/dmxpublic.h"
#include "common/dmxutils.h"
#include "show/classprocessoutput.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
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

QFont monitorFont(QFont Font)
{
    Font.setPointSize(9);
    return Font;
}

} // namespace

TTamorinOutputInterface::TTamorinOutputInterface(QWidget* AOwner) : QWidget(AOwner), font_(monitorFont(font())), texts_(font_)
{
    setObjectName(QStringLiteral("Output"));
    setMouseTracking(true);
    // Every pixel is painted here, so nothing is painted under the monitor first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    painted_.assign(CHANNEL_COUNT + 1, NotPainted);
    nameWidths_.assign(CHANNEL_COUNT + 1, -1);
    numberWidths_.assign(CHANNEL_COUNT + 1, -1);
    Timer = new QTimer(this);
    Timer->setInterval(200);
    connect(Timer, &QTimer::timeout, this, [this] { onTimer(); });
    Timer->start();
}

std::uint64_t TTamorinOutputInterface::columnKey(int Channel) const
{
    const std::uint64_t out = ChannelOut[Channel];
    if (model_.PlaybackMode)
        return out;
    const TProcessOutput& p = *FProcessOutput;
    return out | std::uint64_t(p.ValuesProcessed[Channel]) << 8 | std::uint64_t(p.ChannelDelay[Channel]) << 16
        | std::uint64_t(p.ChannelSwitch[Channel] == 0) << 24 | std::uint64_t(Channel == model_.WSelected) << 25;
}

void TTamorinOutputInterface::takeValueWidths(const QFontMetrics& Metrics)
{
    const int percent = WPShowDMXAsPercent ? 1 : 0;
    if (valueWidthsFor_ == percent)
        return;
    int widest = 0;
    for (int v = 0; v < 256; ++v) {
        valueWidths_[std::size_t(v)] = std::int16_t(Metrics.horizontalAdvance(valueText(std::uint8_t(v))));
        widest = std::max(widest, int(valueWidths_[std::size_t(v)]));
    }
    // How far a value text may reach past its column, with room for the glyphs.
    valueOverhang_ = std::max(0, (widest - ColumnWidth + 1) / 2) + TextSlack;
    valueWidthsFor_ = percent;
}

std::uint64_t TTamorinOutputInterface::viewKey() const
{
    return std::uint64_t(model_.PlaybackMode) | std::uint64_t(WPShowDMXAsPercent ? 1 : 0) << 1
        | std::uint64_t(model_.FChPosition & 0xFFFF) << 2 | std::uint64_t(width() & 0xFFFF) << 18
        | std::uint64_t(height() & 0xFFFF) << 34;
}

void TTamorinOutputInterface::onTimer()
{
    if (!WCanRepaint)
        return;
    WCanRepaint = false;
    if (!FProcessOutput || !isVisible() || viewKey() != paintedView_) {
        update();
    } else {
        // Runs of changed columns, each with room for its value text, which may be
        // wider than the column.
        const TVisibleChannels vis = VisibleChannels(model_.FChPosition, width());
        const int shown = std::min(vis.Last, vis.First + (width() - 1) / ColumnWidth); // columns on the control
        const int margin = valueOverhang_;
        int run = 0;
        for (int c = vis.First; c <= shown + 1; ++c) {
            const bool changed = c <= shown && columnKey(c) != painted_[std::size_t(c)];
            if (changed && run == 0)
                run = c;
            if (!changed && run != 0) {
                const int left = ColumnLeft(run, vis.First) - margin;
                update(left, 0, ColumnLeft(c, vis.First) + margin - left, height());
                run = 0;
            }
        }
    }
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
    std::fill(nameWidths_.begin(), nameWidths_.end(), std::int16_t(-1));
    update();
}

void TTamorinOutputInterface::AddDevice(const TDevice& Device)
{
    model_.AddDevice(Device, FProcessOutput);
    std::fill(nameWidths_.begin(), nameWidths_.end(), std::int16_t(-1));
    update();
}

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

void TTamorinOutputInterface::paintEvent(QPaintEvent* event)
{
    QPainter g(this);
    const QBrush background = palette().brush(QPalette::Window);
    const QRect dirty = event->rect();
    if (!FProcessOutput) {
        g.fillRect(dirty, background);
        return;
    }
    const TProcessOutput& p = *FProcessOutput;
    const int H = height();
    const int area = BarArea(H);
    g.setFont(font_);
    g.setPen(Qt::NoPen);
    texts_.Begin(g);
    const QFontMetrics fm(font_);
    const TVisibleChannels vis = VisibleChannels(model_.FChPosition, width());
    const bool playback = model_.PlaybackMode;
    if (const std::uint64_t view = viewKey(); view != paintedView_) {
        std::fill(painted_.begin(), painted_.end(), NotPainted);
        paintedView_ = view;
    }
    // The columns painted: those in the dirty region and two more on each side,
    // whose texts may reach into it.
    const QRegion& region = event->region();
    const int first = std::max(vis.First, vis.First + dirty.left() / ColumnWidth - 2);
    const int last = std::min(vis.Last, vis.First + dirty.right() / ColumnWidth + 2);
    std::vector<bool>& wanted = wanted_;
    wanted.assign(std::size_t(std::max(last - first + 1, 0)), false);
    for (const QRect& r : region)
        for (int c = std::max(first, vis.First + r.left() / ColumnWidth - 2);
             c <= std::min(last, vis.First + r.right() / ColumnWidth + 2); ++c)
            wanted[std::size_t(c - first)] = true;
    auto painted = [&](int c) { return wanted[std::size_t(c - first)]; };
    // A text is drawn only where it reaches the dirty region: it is the costly part.
    auto drawText = [&](int Left, int Top, int Width, const QString& Text) {
        if (region.intersects(QRect(Left - TextSlack, Top, Width + 2 * TextSlack, fm.height())))
            texts_.Draw(g, Left, Top + fm.ascent(), Text);
    };
    takeValueWidths(fm);

    // What no column covers: below the bars, the pixel between two columns, and
    // right of the last channel.
    const int barsEnd = std::max(area, 0);
    g.fillRect(QRect(0, barsEnd, width(), H - barsEnd) & dirty, background);
    for (int c = first; c <= last; ++c)
        if (painted(c))
            g.fillRect(ColumnLeft(c, vis.First) + ColumnWidth - 1, 0, 1, barsEnd, background);
    if (const int right = ColumnLeft(std::max(vis.Last, vis.First - 1) + 1, vis.First); right < width())
        g.fillRect(QRect(right, 0, width() - right, H) & dirty, background);

    for (int c = first; c <= last; ++c) {
        if (!painted(c))
            continue;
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
            std::int16_t& width = nameWidths_[std::size_t(c)];
            if (width < 0)
                width = std::int16_t(fm.horizontalAdvance(name));
            g.setPen(Qt::black);
            const int left = x + (BarWidth - width) / 2;
            drawText(left, H - 45, width, name);
            drawText(left, 2, width, name);
            g.setPen(Qt::NoPen);
        }
    }

    g.setPen(Qt::black);
    for (int c = first; c <= last; ++c) {
        if (!painted(c))
            continue;
        const int x = ColumnLeft(c, vis.First);
        std::int16_t& numberWidth = numberWidths_[std::size_t(c)];
        if (numberWidth < 0)
            numberWidth = std::int16_t(fm.horizontalAdvance(channelNumberText(c)));
        drawText(x + (ColumnWidth - numberWidth) / 2, H - 32, numberWidth, channelNumberText(c));
        const std::uint8_t v = playback ? ChannelOut[c] : p.ValuesProcessed[c];
        const int valueWidth = valueWidths_[v];
        drawText(x + (ColumnWidth - valueWidth) / 2, H - 23, valueWidth, valueText(v));
    }

    const QColor face = palette().color(QPalette::Button);
    for (const TRecFixture& f : model_.RecFixtures()) {
        const auto span = FixtureLabel(f, model_.FChPosition, vis);
        if (!span || !region.intersects(QRect(span->Left, H - 12, span->Right + 6 - span->Left, 12)))
            continue;
        const QRect r(span->Left, H - 12, std::max(span->Right - span->Left, 0), 12);
        g.fillRect(r, colour(ColourStrip));
        g.save();
        g.setClipRect(r);
        texts_.Draw(g, r.left(), r.top() + fm.ascent(), f.DisplayName);
        g.restore();
        g.fillRect(span->Right + 1, H - 12, 4, 12, face);
    }

    // A column painted whole shows its values now; one painted in part still shows
    // its last values only where they did not change.
    for (int c = first; c <= last; ++c) {
        if (!painted(c))
            continue;
        const QRect column = QRect(ColumnLeft(c, vis.First), 0, ColumnWidth, H) & rect();
        const std::uint64_t key = columnKey(c);
        std::uint64_t& shown = painted_[std::size_t(c)];
        if (region.rectCount() == 1 ? dirty.contains(column) : (QRegion(column) - region).isEmpty())
            shown = key;
        else if (shown != key)
            shown = NotPainted;
    }
}
