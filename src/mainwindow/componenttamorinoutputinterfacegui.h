#pragma once
// The output monitor: one 24-pixel column per channel with the processor's value,
// the final output and the channel delay as bars. The operator draws manual values
// (left button), delays (Ctrl + left) and flips a channel between its manual and
// scene value (right button); Shift keeps the drag on the channel it began on.
// It also keeps the show's channel names and fixture ranges. It paints itself
// whole (opaque) and every 200 ms repaints only the parts of the columns whose
// values changed: the rows of a bar that changed and the value under it.

#include "common/dmxcolor.h"
#include "common/outputmonitor.h"
#include "mainwindow/outputmonitormodel.h"
#include "mainwindow/shapedtexts.h"

#include <QFont>
#include <QRect>
#include <QWidget>

#include <array>
#include <cstdint>
#include <vector>

class QFontMetrics;
class QPainter;
class QTimer;
class TDevice;
class TProcessOutput;

class TTamorinOutputInterface : public QWidget, public TOutputMonitor {
    Q_OBJECT
public:
    explicit TTamorinOutputInterface(QWidget* AOwner = nullptr);

    QTimer* Timer; // 200 ms repaint, running from creation

    void SetProcessOutput(TProcessOutput* Value) { FProcessOutput = Value; }
    TProcessOutput* ProcessOutput() const { return FProcessOutput; }
    void SetPlaybackMode(bool Value);
    bool PlaybackMode() const { return model_.PlaybackMode; }
    // The first column shows channel Value + 1 (Value 0..4095).
    void SetChPosition(std::int32_t Value);
    std::int32_t ChPosition() const { return model_.FChPosition; }
    std::int32_t Selected() const { return model_.WSelected; }

    void ClearDevices();
    void AddDevice(const TDevice& Device);
    // The same for the names and ranges alone; the processor's flags stay as they are.
    void ClearNames();
    void AddNames(const TDevice& Device);

    const TOutputMonitorModel& Model() const { return model_; }

    // TOutputMonitor: the names and fixture ranges the channel descriptions read.
    QString ChannelName(std::int32_t Channel) const override { return model_.ChannelName(Channel); }
    std::int32_t FixtureCount() const override { return std::int32_t(model_.RecFixtures().size()); }
    TRecFixture Fixture(std::int32_t Index) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void onTimer();
    TOutputMonitorModel::TMouse mouseOf(const QMouseEvent& event) const;
    // What a column shows of the live arrays, and what the whole monitor shows
    // apart from them; a repaint is asked only for what differs from the last paint.
    std::uint64_t columnKey(int Channel) const;
    std::uint64_t viewKey() const;
    // What a column shows of a key: its bar as three strips (the value bar's left
    // and right halves, the delay strip), each one colour above its top and another
    // from there down, and the value printed under them.
    struct TStrip {
        int Top = 0;
        TColor Above = 0;
        TColor Below = 0;
    };
    struct TColumnLook {
        std::array<TStrip, 3> Strips;
        std::uint8_t Value = 0;
    };
    TColumnLook look(std::uint64_t Key) const;
    // The parts of the column at X that differ between what keys From and To show:
    // the rows of its bar that changed, and the pixels of the old and the new value.
    struct TChangedParts {
        QRect Bar;
        QRect Value;
    };
    TChangedParts changedParts(int X, std::uint64_t From, std::uint64_t To) const;

    TProcessOutput* FProcessOutput = nullptr;
    TOutputMonitorModel model_;
    bool WCanRepaint = true;
    QFont font_; // made once: a repaint allocates nothing of its own
    TShapedTexts texts_; // the texts drawn, in that font
    // By channel: the column key last painted (NotPainted when the column may show
    // anything), and the view key those were painted under.
    static constexpr std::uint64_t NotPainted = ~std::uint64_t(0);
    std::vector<std::uint64_t> painted_;
    std::uint64_t paintedView_ = NotPainted;
    std::vector<bool> wanted_; // by column of a paint: whether it is painted
    // Text widths, measured once: by channel for the names (-1 until measured; the
    // names change with the fixtures) and the numbers, by value for the values.
    void takeValueWidths(const QPainter& g, const QFontMetrics& Metrics);
    static constexpr int TextSlack = 2; // pixels a glyph may reach past its advance
    std::vector<std::int16_t> nameWidths_;
    std::vector<std::int16_t> numberWidths_;
    std::array<std::int16_t, 256> valueWidths_{};
    // By value: the pixels its text touches, from its column's left at the monitor's foot.
    std::array<QRect, 256> valueInks_{};
    int valueWidthsFor_ = -1; // the percent setting the value widths are for
    int valueOverhang_ = OutputMonitorGeometry::ColumnWidth / 2; // how far a value text reaches past its column
};
