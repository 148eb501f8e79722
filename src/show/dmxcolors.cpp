/*
 * Converts between palette letters and colours, and between icon text and 32x32 pictures. A letter
 * "A" to "W" indexes a 24-entry palette. Colours map back by exact match, or by the nearest entry
 * under the sum of component differences. TamorinImageToImage decodes text into an RGB32 picture.
 * ImageFromNumber goes the other way: it draws into a picture and encodes each pixel by exact
 * match, so it relies on unsmoothed drawing.
 */
#include "show/dmxcolors.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>

#include <array>
#include <cstdlib>

namespace {

// Letters "A" to "W", then black as "X".
constexpr std::array<TColor, 24> Palette = {
    0xFFFFFF, 0x80FFFF, 0x00FFFF, 0x0DCABC, 0x9F9FFF, 0x5353FF, 0x0000FF, 0x1717C1,
    0xFF80FF, 0xFF00FF, 0x7E2592, 0xBC3D79, 0xFFFF80, 0xFF8000, 0xFF0000, 0xA00000,
    0x80FF80, 0x40FF00, 0x008000, 0x004000, 0x4BBDF3, 0x00B1FD, 0x004080, 0x000000,
};

} // namespace

TColor TamorinCToC(QChar Letter)
{
    const char16_t c = Letter.unicode();
    if (c >= u'A' && c <= u'W')
        return Palette[static_cast<std::size_t>(c - u'A')];
    return 0;
}

QChar CToTamorinC(TColor Color)
{
    // The loop stops before the last entry, so it tries only "A" to "W"; black and every unmatched
    // colour fall through to "X".
    for (std::size_t i = 0; i + 1 < Palette.size(); ++i)
        if (Palette[i] == Color)
            return QChar(static_cast<char16_t>(u'A' + i));
    return QChar(u'X');
}

QChar TColor2TamorinColor(TColor Color)
{
    // 100000 is above the largest possible distance of 3 * 255 = 765, so the first entry always
    // becomes the best. The strict < keeps the earlier letter on ties. An exact black reaches
    // distance 0 at index 23 and returns "X".
    int best = 100000;
    std::size_t bestIndex = Palette.size() - 1;
    for (std::size_t i = 0; i < Palette.size(); ++i) {
        const TColor p = Palette[i];
        const int distance = std::abs(TColorRed(Color) - TColorRed(p))
            + std::abs(TColorGreen(Color) - TColorGreen(p)) + std::abs(TColorBlue(Color) - TColorBlue(p));
        if (distance < best) {
            best = distance;
            bestIndex = i;
        }
    }
    return QChar(static_cast<char16_t>(u'A' + bestIndex));
}

QImage TamorinImageToImage(const QString& Text)
{
    QImage image(ICON_SIZE, ICON_SIZE, QImage::Format_RGB32);
    image.fill(Qt::black);
    if (Text.size() == ICON_LETTERS) {
        // Written row by row from a table of the letters' pixels: large shows decode
        // an icon per fixture whenever their lists are built.
        static const auto pixels = [] {
            std::array<QRgb, 24> t{};
            for (std::size_t i = 0; i < t.size(); ++i)
                t[i] = 0xFF000000u | TColorToRgb(TamorinCToC(QChar(static_cast<char16_t>(u'A' + i))));
            return t;
        }();
        const QChar* letter = Text.constData();
        for (int y = 0; y < ICON_SIZE; ++y) {
            // RGB32 stores one QRgb per pixel, so each row is written in place. The letter pointer
            // runs on across rows, reading index y * 32 + x.
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < ICON_SIZE; ++x, ++letter) {
                const char16_t c = letter->unicode();
                line[x] = c >= u'A' && c <= u'W' ? pixels[static_cast<std::size_t>(c - u'A')] : pixels[23];
            }
        }
    } else if (Text.size() == 1) {
        image.fill(TColorToRgb(TamorinCToC(Text.at(0))));
    }
    return image;
}

QString ImageFromNumber(std::int32_t N)
{
    QImage image(ICON_SIZE, ICON_SIZE, QImage::Format_RGB32);
    image.fill(Qt::black);
    // Fonts need a GUI application; under a core-only application the picture stays black.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        const QString s = QString::number(N);
        // Measured with the picture's first font, drawn in a smaller bold one: the
        // number sits where the icons of older shows have it.
        const QFontMetrics metrics{QFont()};
        const int w = metrics.horizontalAdvance(s);
        const int h = metrics.height();
        QPainter painter(&image);
        QFont font = painter.font();
        font.setPointSize(9);
        font.setBold(true);
        // Only pure white pixels count as the digit, so its edges must not be smoothed.
        font.setStyleStrategy(QFont::NoAntialias);
        painter.setFont(font);
        painter.setPen(Qt::white);
        const QFontMetrics drawn(font);
        // Centred from the default font's size: x = (32 - w) / 2, baseline at (32 - h) / 2 plus
        // the drawn font's ascent.
        painter.drawText((ICON_SIZE - w) / 2, (ICON_SIZE - h) / 2 + drawn.ascent(), s);
    }
    QString text;
    text.reserve(ICON_LETTERS);
    // White equals the palette's first entry, so digit pixels become "A" and black pixels become
    // "X".
    for (int y = 0; y < ICON_SIZE; ++y)
        for (int x = 0; x < ICON_SIZE; ++x)
            text.append(CToTamorinC(RgbToTColor(image.pixel(x, y))));
    return text;
}

void SetListImage(QImage& Image, const QList<QImage>* List, std::int32_t Index)
{
    // The bounds are checked before at(), so a stale or negative index leaves Image unchanged.
    if (Index == -1 || List == nullptr || Index < 0 || Index >= List->size())
        return;
    Image = List->at(Index);
}
