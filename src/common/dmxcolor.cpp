/*
 * Converts between the show files' 0x00BBGGRR colours and Qt's colours: qRgb builds an opaque Qt
 * value, and red, green and blue are packed back into the low three bytes.
 */
#include "common/dmxcolor.h"

QRgb TColorToRgb(TColor Color)
{
    return qRgb(TColorRed(Color), TColorGreen(Color), TColorBlue(Color));
}

TColor RgbToTColor(QRgb Rgb)
{
    return static_cast<TColor>(qRed(Rgb)) | (static_cast<TColor>(qGreen(Rgb)) << 8)
        | (static_cast<TColor>(qBlue(Rgb)) << 16);
}

QColor TColorToQColor(TColor Color) { return QColor(TColorToRgb(Color)); }

TColor QColorToTColor(const QColor& Color) { return RgbToTColor(Color.rgb()); }
