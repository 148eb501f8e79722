#include "mainwindow/shapedtexts.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

namespace {

// Enough for every channel number, value and name a monitor shows; past it the
// texts are shaped afresh rather than kept without end.
constexpr qsizetype MaxTexts = 16384;

// Whole pixels around glyph boxes, one more on each side for the antialiasing of
// a glyph placed between two pixels.
QRect pixelsAround(const QRectF& Glyphs)
{
    return Glyphs.isEmpty() ? QRect() : Glyphs.toAlignedRect().adjusted(-1, 0, 1, 0);
}

} // namespace

void TShapedTexts::Begin(const QPainter& g)
{
    const int dpi = g.device() ? g.device()->logicalDpiY() : 0;
    if (g.layoutDirection() != direction_ || dpi != dpi_) {
        texts_.clear();
        direction_ = g.layoutDirection();
        dpi_ = dpi;
        const QFontMetrics metrics(font_, g.device());
        height_ = metrics.height();
        ascent_ = metrics.ascent();
    }
}

const TShapedTexts::TText& TShapedTexts::shaped(const QPainter& g, const QString& Text)
{
    auto it = texts_.constFind(Text);
    if (it != texts_.cend())
        return *it;
    if (texts_.size() >= MaxTexts)
        texts_.clear();
    QTextLayout layout(Text, font_, g.device());
    QTextOption option;
    option.setTextDirection(direction_);
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    TText text;
    text.Runs = layout.glyphRuns();
    if (line.isValid()) {
        text.LineAscent = line.ascent();
        text.Line = QSizeF(line.naturalTextWidth(), line.height());
    }
    QRectF ink;
    for (QGlyphRun& run : text.Runs) {
        QList<QPointF> at = run.positions();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QRawFont font = run.rawFont();
        for (qsizetype i = 0; i < at.size(); ++i) {
            at[i].ry() -= text.LineAscent;
            if (i < glyphs.size())
                ink |= font.boundingRect(glyphs[i]).translated(at[i]);
        }
        run.setPositions(at);
    }
    text.Ink = pixelsAround(ink);
    text.InkFromTop = pixelsAround(ink.translated(0, text.LineAscent));
    text.Advance = QFontMetrics(font_, g.device()).horizontalAdvance(Text);
    return *texts_.insert(Text, std::move(text));
}

void TShapedTexts::Draw(QPainter& g, int X, int Baseline, const QString& Text)
{
    for (const QGlyphRun& run : shaped(g, Text).Runs)
        g.drawGlyphRun(QPointF(X, Baseline), run);
}

bool TShapedTexts::DrawTop(QPainter& g, const QRect& Box, const QString& Text)
{
    const TText& text = shaped(g, Text);
    // drawText cuts at the rectangle only when the line does not fit in it, and
    // that changes pixels only when glyphs reach past it.
    if (!QRectF(Box).contains(QRectF(Box.topLeft(), text.Line))
        && !Box.contains(text.InkFromTop.translated(Box.topLeft())))
        return false;
    for (const QGlyphRun& run : text.Runs)
        g.drawGlyphRun(QPointF(Box.left(), Box.top() + text.LineAscent), run);
    return true;
}

QRect TShapedTexts::Ink(const QPainter& g, const QString& Text) { return shaped(g, Text).Ink; }

QRect TShapedTexts::InkFromTop(const QPainter& g, const QString& Text) { return shaped(g, Text).InkFromTop; }

int TShapedTexts::Advance(const QPainter& g, const QString& Text) { return shaped(g, Text).Advance; }
