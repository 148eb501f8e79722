// Texts drawn from their kept shapes look exactly as QPainter::drawText draws them,
// the first time and from the cache, at any resolution and for any script, and
// touch no pixel outside the rectangle they report.

#include "mainwindow/shapedtexts.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

QImage canvas(int Dpi)
{
    QImage image(160, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(200, 220, 240));
    image.setDotsPerMeterX(int(Dpi / 0.0254 + 0.5));
    image.setDotsPerMeterY(int(Dpi / 0.0254 + 0.5));
    return image;
}

void paintDirect(QImage& Image, const QFont& Font, int X, int Baseline, const QString& Text)
{
    QPainter g(&Image);
    g.setFont(Font);
    g.setPen(Qt::black);
    g.drawText(X, Baseline, Text);
}

void paintShaped(QImage& Image, TShapedTexts& Texts, const QFont& Font, int X, int Baseline, const QString& Text)
{
    QPainter g(&Image);
    g.setFont(Font);
    g.setPen(Qt::black);
    Texts.Begin(g);
    Texts.Draw(g, X, Baseline, Text);
}

const QStringList& someTexts()
{
    static const QStringList texts{
        QStringLiteral("1"),          QStringLiteral("4096"),     QStringLiteral("255"),
        QStringLiteral("100%"),       QStringLiteral("Dimmer 12"), QStringLiteral("Ärger Öl"),
        QStringLiteral("שלום"),       QStringLiteral("ab עב 12"), QStringLiteral("fi ffl AV"),
        QStringLiteral("Wash 3 / R"), QStringLiteral("1s 0"),     QStringLiteral("LIB"),
        QStringLiteral("All channels (>0)"), QStringLiteral("fjy_|"), QString()};
    return texts;
}

TEST(ShapedTexts, DrawTheSamePixelsAsDrawText)
{
    QFont font;
    font.setPointSize(9);
    const QStringList& texts = someTexts();
    TShapedTexts shaped(font); // one for both resolutions: a change of resolution shapes afresh
    for (const int dpi : {96, 144}) {
        for (int pass = 0; pass < 2; ++pass) // shaped, then from the cache
            for (const QString& text : texts) {
                QImage expected = canvas(dpi);
                QImage actual = canvas(dpi);
                paintDirect(expected, font, 7, 25, text);
                paintShaped(actual, shaped, font, 7, 25, text);
                EXPECT_EQ(actual, expected) << text.toStdString() << " at " << dpi << " dpi, pass " << pass;
            }
    }
}

// Drawn from the top of their line in a rectangle, as the scene grid draws its
// texts: the pixels of drawText in that rectangle, aligned left and top, or
// nothing at all when drawText would cut the glyphs at the rectangle's edge.
TEST(ShapedTexts, DrawFromTheTopTheSamePixelsAsDrawTextInARectangle)
{
    for (const int size : {8, 9}) {
        QFont font;
        font.setPointSize(size);
        font.setItalic(size == 8); // glyphs that lean past their advance
        TShapedTexts shaped(font);
        for (const int dpi : {96, 144})
            for (const QString& text : someTexts()) {
                QImage probe = canvas(dpi);
                QPainter g(&probe);
                shaped.Begin(g);
                const QFontMetrics fm(font, &probe);
                EXPECT_EQ(shaped.Advance(g, text), fm.horizontalAdvance(text)) << text.toStdString();
                EXPECT_EQ(shaped.Height(), fm.height());
                EXPECT_EQ(shaped.Ascent(), fm.ascent());
                g.end();
                for (const int width : {fm.horizontalAdvance(text) + 1, fm.horizontalAdvance(text) / 2}) {
                    const QRect box(7, 5, width, fm.height());
                    QImage expected = canvas(dpi);
                    QImage actual = canvas(dpi);
                    {
                        QPainter p(&expected);
                        p.setFont(font);
                        p.setPen(Qt::black);
                        p.drawText(box, Qt::AlignLeft | Qt::AlignTop, text);
                    }
                    QPainter p(&actual);
                    p.setPen(Qt::black);
                    shaped.Begin(p);
                    const bool drawn = shaped.DrawTop(p, box, text);
                    p.end();
                    if (drawn)
                        EXPECT_EQ(actual, expected) << text.toStdString() << " in " << width << " at " << dpi << " dpi";
                    else
                        EXPECT_EQ(actual, canvas(dpi)) << text.toStdString() << ": nothing drawn when refused";
                }
            }
    }
}

// Every pixel a text changes lies within its reported rectangle, from the baseline
// and from the line's top.
TEST(ShapedTexts, TheInkRectangleHoldsEveryPixelTheTextTouches)
{
    QFont font;
    font.setPointSize(9);
    TShapedTexts shaped(font);
    QStringList texts = someTexts();
    for (int v = 0; v < 256; v += 5)
        texts << QString::number(v) << QString::number(v * 100 / 255) + QStringLiteral("%");
    for (const int c : {1, 48, 512, 1000, 4096})
        texts << QString::number(c);
    auto inked = [](const QImage& Image) {
        QRect r;
        const QImage blank = canvas(96);
        for (int y = 0; y < Image.height(); ++y)
            for (int x = 0; x < Image.width(); ++x)
                if (Image.pixel(x, y) != blank.pixel(x, y))
                    r |= QRect(x, y, 1, 1);
        return r;
    };
    for (const QString& text : texts) {
        QImage image = canvas(96);
        QPainter g(&image);
        g.setPen(Qt::black);
        shaped.Begin(g);
        const QRect ink = shaped.Ink(g, text).translated(20, 25);
        const QRect inkFromTop = shaped.InkFromTop(g, text).translated(20, 25 - shaped.Ascent());
        shaped.Draw(g, 20, 25, text);
        g.end();
        const QRect touched = inked(image);
        EXPECT_TRUE(ink.contains(touched) || touched.isEmpty()) << text.toStdString();
        EXPECT_TRUE(inkFromTop.contains(touched) || touched.isEmpty()) << text.toStdString();
    }
}

} // namespace
