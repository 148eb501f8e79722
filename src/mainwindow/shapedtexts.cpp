#include "mainwindow/shapedtexts.h"

#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>

namespace {

// Enough for every channel number, value and name a monitor shows; past it the
// texts are shaped afresh rather than kept without end.
constexpr qsizetype MaxTexts = 16384;

} // namespace

void TShapedTexts::Begin(const QPainter& g)
{
    const int dpi = g.device() ? g.device()->logicalDpiY() : 0;
    if (g.layoutDirection() != direction_ || dpi != dpi_) {
        runs_.clear();
        direction_ = g.layoutDirection();
        dpi_ = dpi;
    }
}

void TShapedTexts::Draw(QPainter& g, int X, int Baseline, const QString& Text)
{
    auto it = runs_.constFind(Text);
    if (it == runs_.cend()) {
        if (runs_.size() >= MaxTexts)
            runs_.clear();
        QTextLayout layout(Text, font_, g.device());
        QTextOption option;
        option.setTextDirection(direction_);
        layout.setTextOption(option);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        QList<QGlyphRun> runs = layout.glyphRuns();
        // From the layout's top to the baseline.
        const qreal ascent = line.isValid() ? line.ascent() : 0;
        for (QGlyphRun& run : runs) {
            QList<QPointF> at = run.positions();
            for (QPointF& p : at)
                p.ry() -= ascent;
            run.setPositions(at);
        }
        it = runs_.insert(Text, std::move(runs));
    }
    for (const QGlyphRun& run : *it)
        g.drawGlyphRun(QPointF(X, Baseline), run);
}
