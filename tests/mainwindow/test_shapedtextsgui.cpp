// Texts drawn from their kept shapes look exactly as QPainter::drawText draws them,
// the first time and from the cache, at any resolution and for any script.

#include "mainwindow/shapedtexts.h"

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

TEST(ShapedTexts, DrawTheSamePixelsAsDrawText)
{
    QFont font;
    font.setPointSize(9);
    const QStringList texts{QStringLiteral("1"),          QStringLiteral("4096"),       QStringLiteral("255"),
                            QStringLiteral("100%"),       QStringLiteral("Dimmer 12"),  QStringLiteral("Ärger Öl"),
                            QStringLiteral("שלום"),       QStringLiteral("ab עב 12"),   QStringLiteral("fi ffl AV"),
                            QStringLiteral("Wash 3 / R"), QString()};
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

} // namespace
