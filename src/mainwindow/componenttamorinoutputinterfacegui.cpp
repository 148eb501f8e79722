#include "mainwindow/componenttamorinoutputinterfacegui.h"

#include "common/dmxpublic.h"
#include "common/dmxutils.h"
#include "show/classdevice.h"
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

// QRect::intersects, inline: a repaint asks it of every fill and text near a
// changed rectangle.
bool meets(const QRect& A, const QRect& B)
{
    return !A.isEmpty() && !B.isEmpty() && A.left() <= B.right() && B.left() <= A.right() && A.top() <= B.bottom()
        && B.top() <= A.bottom();
}

// Where the footer's texts stand, from the monitor's foot: their tops.
constexpr int NumberTop = -32;
constexpr int ValueTop = -23;
constexpr int NameTop = -45;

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
    namePlaces_.assign(CHANNEL_COUNT + 1, TPlace{});
    numberPlaces_.assign(CHANNEL_COUNT + 1, TPlace{});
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

TTamorinOutputInterface::TPlace TTamorinOutputInterface::place(const QPainter& g, const QFontMetrics& Metrics,
                                                               const QString& Text, int Span)
{
    TPlace p;
    p.Left = std::int16_t((Span - Metrics.horizontalAdvance(Text)) / 2);
    const QRect ink = texts_.Ink(g, Text).translated(p.Left, 0);
    p.InkLeft = std::int16_t(ink.left());
    p.InkTop = std::int16_t(ink.top());
    p.InkWidth = std::int16_t(ink.width());
    p.InkHeight = std::int16_t(ink.height());
    return p;
}

void TTamorinOutputInterface::takeValuePlaces(const QPainter& g, const QFontMetrics& Metrics)
{
    const int percent = WPShowDMXAsPercent ? 1 : 0;
    if (valuePlacesFor_ == percent)
        return;
    int widest = 0;
    for (int v = 0; v < 256; ++v) {
        const QString& text = valueText(std::uint8_t(v));
        valuePlaces_[std::size_t(v)] = place(g, Metrics, text, ColumnWidth);
        widest = std::max(widest, Metrics.horizontalAdvance(text));
    }
    valueBaseline_ = ValueTop + Metrics.ascent();
    // How far a value text may reach past its column, with room for the glyphs.
    valueOverhang_ = std::max(0, (widest - ColumnWidth + 1) / 2) + TextSlack;
    valuePlacesFor_ = percent;
}

void TTamorinOutputInterface::forgetNames(std::int64_t First, std::int64_t Last)
{
    First = std::max<std::int64_t>(First, 0);
    Last = std::min<std::int64_t>(Last, CHANNEL_COUNT);
    if (First <= Last)
        std::fill(namePlaces_.begin() + First, namePlaces_.begin() + Last + 1, TPlace{});
}

std::uint64_t TTamorinOutputInterface::viewKey() const
{
    return std::uint64_t(model_.PlaybackMode) | std::uint64_t(WPShowDMXAsPercent ? 1 : 0) << 1
        | std::uint64_t(model_.FChPosition & 0xFFFF) << 2 | std::uint64_t(width() & 0xFFFF) << 18
        | std::uint64_t(height() & 0xFFFF) << 34;
}

TTamorinOutputInterface::TColumnLook TTamorinOutputInterface::look(std::uint64_t Key) const
{
    const int H = height();
    const int out = int(Key & 0xFF);
    TColumnLook l;
    if (model_.PlaybackMode) {
        const TStrip bar{BarTop(out, H), ColourBackground, ColourPlaybackBar};
        l.Strips = {bar, bar, TStrip{0, ColourDelayOff, ColourDelayOff}};
        l.Value = std::uint8_t(out);
        return l;
    }
    const int proc = int(Key >> 8 & 0xFF);
    const bool manual = (Key >> 24 & 1) != 0;
    const bool selected = (Key >> 25 & 1) != 0;
    const bool differs = proc != out;
    const TColor bar = BarColour(differs, manual, selected);
    if (differs)
        l.Strips = {TStrip{BarTop(proc, H), ColourBackgroundDiffers, bar},
                    TStrip{BarTop(out, H), ColourBackgroundDiffers, ColourFinalBar}, TStrip{}};
    else
        l.Strips = {TStrip{BarTop(proc, H), ColourBackground, bar}, TStrip{BarTop(proc, H), ColourBackground, bar},
                    TStrip{}};
    l.Strips[2] = TStrip{DelayTop(int(Key >> 16 & 0xFF), H), ColourDelayOff, ColourDelayOn};
    l.Value = std::uint8_t(proc);
    return l;
}

namespace {

// The rows of [0, Area) where two strips differ, as [First, End); empty when none.
std::pair<int, int> changedRows(const auto& A, const auto& B, int Area)
{
    auto at = [](const auto& S, int Row) { return Row < S.Top ? S.Above : S.Below; };
    const int cuts[] = {0, std::clamp(std::min(A.Top, B.Top), 0, Area), std::clamp(std::max(A.Top, B.Top), 0, Area),
                        Area};
    int first = Area;
    int end = 0;
    for (int i = 0; i + 1 < 4; ++i)
        if (cuts[i] < cuts[i + 1] && at(A, cuts[i]) != at(B, cuts[i])) {
            first = std::min(first, cuts[i]);
            end = cuts[i + 1];
        }
    return {first, end};
}

} // namespace

TTamorinOutputInterface::TChangedParts TTamorinOutputInterface::changedParts(int X, std::uint64_t From,
                                                                             std::uint64_t To) const
{
    TChangedParts parts;
    const TColumnLook a = look(From);
    const TColumnLook b = look(To);
    // The strips side by side: the two halves of the value bar, then the delay strip.
    constexpr int lefts[] = {0, HalfBarWidth, BarWidth};
    constexpr int widths[] = {HalfBarWidth, HalfBarWidth, ColumnWidth - BarWidth - 1};
    const int area = std::max(BarArea(height()), 0);
    for (std::size_t i = 0; i < 3; ++i) {
        const auto [first, end] = changedRows(a.Strips[i], b.Strips[i], area);
        if (first < end)
            parts.Bar |= QRect(X + lefts[i], first, widths[i], end - first);
    }
    if (a.Value != b.Value) {
        const int baseline = height() + valueBaseline_;
        parts.Value = valuePlaces_[a.Value].Ink(X, baseline) | valuePlaces_[b.Value].Ink(X, baseline);
    }
    return parts;
}

void TTamorinOutputInterface::onTimer()
{
    if (!WCanRepaint)
        return;
    WCanRepaint = false;
    if (!FProcessOutput || !isVisible() || viewKey() != paintedView_) {
        update();
    } else {
        // Every column that may reach the control: the value text of the one past
        // its right edge may.
        const TVisibleChannels vis = VisibleChannels(model_.FChPosition, width());
        // The parts of neighbouring columns that changed in the same rows are asked
        // as one rectangle.
        struct TRun {
            QRect Rect;
            int Last = 0; // its last column
        };
        auto add = [&](TRun& Run, const QRect& Part, int Column) {
            if (Part.isEmpty())
                return;
            if (!Run.Rect.isEmpty()
                && (Column != Run.Last + 1 || Part.top() != Run.Rect.top() || Part.bottom() != Run.Rect.bottom())) {
                update(Run.Rect);
                Run.Rect = QRect();
            }
            Run.Rect |= Part;
            Run.Last = Column;
        };
        TRun bars;
        TRun values;
        for (int c = vis.First; c <= vis.Last; ++c) {
            const std::uint64_t key = columnKey(c);
            const std::uint64_t was = painted_[std::size_t(c)];
            if (key == was)
                continue;
            const int x = ColumnLeft(c, vis.First);
            if (was == NotPainted) {
                // The whole column, with room for its value text, which may be wider.
                update(x - valueOverhang_, 0, ColumnWidth + 2 * valueOverhang_, height());
                continue;
            }
            const TChangedParts parts = changedParts(x, was, key);
            add(bars, parts.Bar, c);
            add(values, parts.Value, c);
        }
        for (const TRun* run : {&bars, &values})
            if (!run->Rect.isEmpty())
                update(run->Rect);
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
    forgetNames(0, CHANNEL_COUNT);
    update();
}

void TTamorinOutputInterface::AddDevice(const TDevice& Device)
{
    model_.AddDevice(Device, FProcessOutput);
    forgetNames(Device.StartChannel, std::int64_t(Device.StartChannel) + Device.ChannelCount - 1);
    update();
}

void TTamorinOutputInterface::ClearNames()
{
    model_.ClearDevices(nullptr);
    forgetNames(0, CHANNEL_COUNT);
    update();
}

void TTamorinOutputInterface::AddNames(const TDevice& Device)
{
    model_.AddDevice(Device, nullptr);
    forgetNames(Device.StartChannel, std::int64_t(Device.StartChannel) + Device.ChannelCount - 1);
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
    if (!FProcessOutput) {
        g.fillRect(event->rect(), background);
        return;
    }
    const TProcessOutput& p = *FProcessOutput;
    const int H = height();
    const int area = BarArea(H);
    g.setFont(font_);
    g.setPen(Qt::black); // for the texts: the fills take no pen
    texts_.Begin(g);
    const QFontMetrics fm(font_);
    const TVisibleChannels vis = VisibleChannels(model_.FChPosition, width());
    const bool playback = model_.PlaybackMode;
    if (const std::uint64_t view = viewKey(); view != paintedView_) {
        std::fill(painted_.begin(), painted_.end(), NotPainted);
        paintedView_ = view;
    }
    const int ascent = fm.ascent();
    takeValuePlaces(g, fm);
    const QColor face = palette().color(QPalette::Button);
    const QColor unlit = colour(ColourBackground), unlitDiffers = colour(ColourBackgroundDiffers),
                 playbackBar = colour(ColourPlaybackBar), finalBar = colour(ColourFinalBar),
                 delayOff = colour(ColourDelayOff), delayOn = colour(ColourDelayOn), strip = colour(ColourStrip);

    // One rectangle of the dirty region: the columns in it and two more on each
    // side, whose texts may reach into it.
    auto paintRect = [&](const QRect& dirty) {
        const int first = std::max(vis.First, vis.First + dirty.left() / ColumnWidth - 2);
        const int last = std::min(vis.Last, vis.First + dirty.right() / ColumnWidth + 2);
        auto fill = [&](const QRect& r, const auto& c) {
            if (meets(r, dirty))
                g.fillRect(r & dirty, c);
        };
        // A text is drawn only where its pixels reach the rectangle: it is the costly part.
        auto drawText = [&](int X, int Top, const TPlace& Place, const QString& Text) {
            if (meets(Place.Ink(X, Top + ascent), dirty))
                texts_.Draw(g, X + Place.Left, Top + ascent, Text);
        };

    // What no column covers: below the bars, the pixel between two columns, and
    // right of the last channel.
    const int barsEnd = std::max(area, 0);
    fill(QRect(0, barsEnd, width(), H - barsEnd), background);
    for (int c = first; c <= last; ++c)
        fill(QRect(ColumnLeft(c, vis.First) + ColumnWidth - 1, 0, 1, barsEnd), background);
    if (const int right = ColumnLeft(std::max(vis.Last, vis.First - 1) + 1, vis.First); right < width())
        fill(QRect(right, 0, width() - right, H), background);

    for (int c = first; c <= last; ++c) {
        const int x = ColumnLeft(c, vis.First);
        // Bars only while there is room for them.
        if (area > 0) {
            const int out = ChannelOut[c];
            if (playback) {
                const int top = BarTop(out, H);
                fill(QRect(x, 0, BarWidth, top), unlit);
                fill(QRect(x, top, BarWidth, area - top), playbackBar);
                fill(QRect(x + BarWidth, 0, ColumnWidth - BarWidth - 1, area), delayOff);
            } else {
                const int proc = p.ValuesProcessed[c];
                const bool manual = p.ChannelSwitch[c] == 0;
                const bool selected = c == model_.WSelected;
                const bool differs = proc != out;
                const int topProc = BarTop(proc, H);
                const QColor bar = colour(BarColour(differs, manual, selected));
                if (differs) {
                    const int topOut = BarTop(out, H);
                    fill(QRect(x, 0, HalfBarWidth, topProc), unlitDiffers);
                    fill(QRect(x + HalfBarWidth, 0, HalfBarWidth, topOut), unlitDiffers);
                    fill(QRect(x, topProc, HalfBarWidth, area - topProc), bar);
                    fill(QRect(x + HalfBarWidth, topOut, HalfBarWidth, area - topOut), finalBar);
                } else {
                    fill(QRect(x, 0, BarWidth, topProc), unlit);
                    fill(QRect(x, topProc, BarWidth, area - topProc), bar);
                }
                const int delayTop = DelayTop(p.ChannelDelay[c], H);
                fill(QRect(x + BarWidth, 0, ColumnWidth - BarWidth - 1, delayTop), delayOff);
                fill(QRect(x + BarWidth, delayTop, ColumnWidth - BarWidth - 1, area - delayTop), delayOn);
            }
        }
        fill(QRect(x, H - 31, ColumnWidth - 1, 18), strip);
        const QString& name = model_.ShortChannelName(c);
        if (!name.isEmpty()) {
            TPlace& at = namePlaces_[std::size_t(c)];
            if (at.Left == TPlace::Unmeasured)
                at = place(g, fm, name, BarWidth);
            drawText(x, H + NameTop, at, name);
            drawText(x, 2, at, name);
        }
    }

    for (int c = first; c <= last; ++c) {
        const int x = ColumnLeft(c, vis.First);
        TPlace& number = numberPlaces_[std::size_t(c)];
        if (number.Left == TPlace::Unmeasured)
            number = place(g, fm, channelNumberText(c), ColumnWidth);
        drawText(x, H + NumberTop, number, channelNumberText(c));
        const std::uint8_t v = playback ? ChannelOut[c] : p.ValuesProcessed[c];
        drawText(x, H + ValueTop, valuePlaces_[v], valueText(v));
    }

    // The fixture labels, when the rectangle reaches their band.
    if (dirty.bottom() >= H - 12)
        for (const TRecFixture& f : model_.RecFixtures()) {
            const auto span = FixtureLabel(f, model_.FChPosition, vis);
            if (!span || !dirty.intersects(QRect(span->Left, H - 12, span->Right + 6 - span->Left, 12)))
                continue;
            const QRect r(span->Left, H - 12, std::max(span->Right - span->Left, 0), 12);
            g.fillRect(r, strip);
            // The name, cut at the label's end, where its pixels reach the rectangle.
            const QPoint at(r.left(), r.top() + ascent);
            if (dirty.intersects(texts_.Ink(g, f.DisplayName).translated(at) & r)) {
                g.save();
                g.setClipRect(r & dirty);
                texts_.Draw(g, at.x(), at.y(), f.DisplayName);
                g.restore();
            }
            fill(QRect(span->Right + 1, H - 12, 4, 12), face);
        }
    };
    // Rectangle by rectangle, each the painter's only clip: filling and drawing
    // within one rectangle is far cheaper than within a region of many. Each
    // clip is set as a region that also holds a pixel off the monitor, which the
    // paint's own region never does: the clip is the rectangle all the same, but
    // Qt keeps it in the clip it made for the first, where a rectangle alone
    // would make a new one, whose clip lines for the whole window it allocates
    // and fills the first time a glyph is cut by it.
    const QRegion& region = event->region();
    if (region.rectCount() <= 1) {
        paintRect(event->rect());
    } else {
        const QRegion offMonitor(-1, -1, 1, 1);
        for (const QRect& r : region) {
            g.setClipRegion(offMonitor + r);
            paintRect(r);
        }
    }

    // A column shows its values now where the paint reached every part that changed
    // since it was last painted (all of it, with its value text, when it may show
    // anything); else it shows a mix, and is painted whole at the next change.
    const QRect dirty = event->rect();
    // The region's rectangles do not overlap: they cover a rectangle when the parts
    // of it they hold add up to its area.
    auto covered = [&](const QRect& r) {
        const QRect in = r & rect();
        if (in.isEmpty())
            return true;
        if (region.rectCount() <= 1)
            return dirty.contains(in);
        std::int64_t held = 0;
        for (const QRect& d : region) {
            const int w = std::min(d.right(), in.right()) - std::max(d.left(), in.left()) + 1;
            const int h = std::min(d.bottom(), in.bottom()) - std::max(d.top(), in.top()) + 1;
            if (w > 0 && h > 0)
                held += std::int64_t(w) * h;
        }
        return held == std::int64_t(in.width()) * in.height();
    };
    const int first = std::max(vis.First, vis.First + dirty.left() / ColumnWidth - 2);
    const int last = std::min(vis.Last, vis.First + dirty.right() / ColumnWidth + 2);
    for (int c = first; c <= last; ++c) {
        const std::uint64_t key = columnKey(c);
        std::uint64_t& shown = painted_[std::size_t(c)];
        if (shown == key)
            continue;
        const int x = ColumnLeft(c, vis.First);
        bool whole = false;
        if (shown == NotPainted) {
            whole = covered(QRect(x - valueOverhang_, 0, ColumnWidth + 2 * valueOverhang_, H));
        } else {
            const TChangedParts parts = changedParts(x, shown, key);
            whole = covered(parts.Bar) && covered(parts.Value);
        }
        shown = whole ? key : NotPainted;
    }
}
