#pragma once
// Colours as the show files store them: 0x00BBGGRR, red in the low byte. This is the
// one place that converts them to and from Qt's colours (which hold 0xAARRGGBB).

#include <QColor>
#include <QRgb>

#include <cstdint>

using TColor = std::uint32_t;

QColor TColorToQColor(TColor Color);
// The alpha channel is dropped.
TColor QColorToTColor(const QColor& Color);

// The same conversions for raw pixels of a QImage, opaque.
QRgb TColorToRgb(TColor Color);
TColor RgbToTColor(QRgb Rgb);

inline int TColorRed(TColor Color) { return static_cast<int>(Color & 0xFFu); }
inline int TColorGreen(TColor Color) { return static_cast<int>((Color >> 8) & 0xFFu); }
inline int TColorBlue(TColor Color) { return static_cast<int>((Color >> 16) & 0xFFu); }
