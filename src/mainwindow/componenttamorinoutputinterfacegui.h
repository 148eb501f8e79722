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
#include <climits>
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
    // Where a text stands in its column, measured once: its start from the column's
    // left, and the pixels it touches from there and its baseline.
    struct TPlace {
        static constexpr std::int16_t Unmeasured = INT16_MIN;
        std::int16_t Left = Unmeasured;
        std::int16_t InkLeft = 0;
        std::int16_t InkTop = 0;
        std::int16_t InkWidth = 0;
        std::int16_t InkHeight = 0;
        QRect Ink(int X, int Baseline) const { return QRect(X + InkLeft, Baseline + InkTop, InkWidth, InkHeight); }
    };
    // Text centred over Span pixels from its column's left.
    TPlace place(const QPainter& g, const QFontMetrics& Metrics, const QString& Text, int Span);
    void takeValuePlaces(const QPainter& g, const QFontMetrics& Metrics);
    // The names of channels First to Last are to be measured again.
    void forgetNames(std::int64_t First, std::int64_t Last);
    static constexpr int TextSlack = 2; // pixels a glyph may reach past its advance
    // By channel for the names (they change with the fixtures) and the numbers, by
    // value for the values.
    std::vector<TPlace> namePlaces_;
    std::vector<TPlace> numberPlaces_;
    std::array<TPlace, 256> valuePlaces_{};
    int valueBaseline_ = 0; // from the monitor's foot
    int valuePlacesFor_ = -1; // the percent setting the value places are for
    int valueOverhang_ = OutputMonitorGeometry::ColumnWidth / 2; // how far a value text reaches past its column
};
