#pragma once
// Texts drawn over and over in one font, shaped once: shaping a text costs far more
// than drawing its glyphs, and a monitor repaints the same numbers many times a second.

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QString>

class QPainter;

class TShapedTexts {
public:
    explicit TShapedTexts(const QFont& Font) : font_(Font) {}
    // Takes the painter's direction and resolution before a paint's Draws: the
    // texts kept for others are shaped afresh.
    void Begin(const QPainter& g);
    // Draws Text with its baseline starting at (X, Baseline): the same pixels as
    // QPainter::drawText(X, Baseline, Text) in this font.
    void Draw(QPainter& g, int X, int Baseline, const QString& Text);

private:
    QFont font_;
    // What the texts were shaped for: the painter's direction and its device's resolution.
    Qt::LayoutDirection direction_ = Qt::LeftToRight;
    int dpi_ = 0;
    QHash<QString, QList<QGlyphRun>> runs_; // by text: its glyphs, placed from its baseline start
};
