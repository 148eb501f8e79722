#pragma once
// Texts drawn over and over in one font, shaped once: shaping a text costs far more
// than drawing its glyphs, and a monitor repaints the same numbers many times a second.

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QRect>
#include <QSizeF>
#include <QString>

class QPainter;

class TShapedTexts {
public:
    explicit TShapedTexts(const QFont& Font) : font_(Font) {}
    const QFont& Font() const { return font_; }
    // Takes the painter's direction and resolution before a paint's Draws: the
    // texts kept for others are shaped afresh.
    void Begin(const QPainter& g);
    // The font's line height and ascent at the resolution Begin took.
    int Height() const { return height_; }
    int Ascent() const { return ascent_; }
    // Draws Text with its baseline starting at (X, Baseline): the same pixels as
    // QPainter::drawText(X, Baseline, Text) in this font.
    void Draw(QPainter& g, int X, int Baseline, const QString& Text);
    // Draws Text as one line whose top is at Top: the pixels QPainter::drawText
    // draws for it in the rectangle Box from (X, Top), aligned left and top. False
    // (and nothing drawn) when drawText would cut glyphs at the rectangle's edge.
    bool DrawTop(QPainter& g, const QRect& Box, const QString& Text);
    // The pixels Draw may touch, with the baseline's start at (0, 0); those DrawTop
    // may touch, with the line's top left at (0, 0).
    QRect Ink(const QPainter& g, const QString& Text);
    QRect InkFromTop(const QPainter& g, const QString& Text);
    // The text's width as QFontMetrics::horizontalAdvance gives it.
    int Advance(const QPainter& g, const QString& Text);

private:
    struct TText {
        QList<QGlyphRun> Runs; // its glyphs, placed from its baseline start
        qreal LineAscent = 0; // from the line's top to the baseline
        QSizeF Line; // the line's natural width and its height
        QRect Ink;
        QRect InkFromTop;
        int Advance = 0;
    };
    const TText& shaped(const QPainter& g, const QString& Text);

    QFont font_;
    // What the texts were shaped for: the painter's direction and its device's resolution.
    Qt::LayoutDirection direction_ = Qt::LeftToRight;
    int dpi_ = 0;
    int height_ = 0;
    int ascent_ = 0;
    QHash<QString, TText> texts_;
};
