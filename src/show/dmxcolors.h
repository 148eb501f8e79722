#pragma once
// Fixture icons as text: 32x32 pixels, one palette letter per pixel, row by row from
// the top left, or a single letter for an icon of one colour.

#include "common/dmxcolor.h"

#include <QChar>
#include <QImage>
#include <QList>
#include <QString>

#include <cstdint>

constexpr int ICON_SIZE = 32;
constexpr int ICON_LETTERS = ICON_SIZE * ICON_SIZE;

// The palette colour of a letter "A" to "W"; black for every other character.
TColor TamorinCToC(QChar Letter);
// The letter whose palette colour is exactly Color; "X" for any other colour.
QChar CToTamorinC(TColor Color);
// The letter of the palette colour nearest to Color (sum of the component
// differences); of equally near colours the earlier letter wins, black last.
QChar TColor2TamorinColor(TColor Color);

// A new 32x32 picture of the icon text; a text that is no icon (neither 1 nor
// 1024 letters) paints nothing and leaves the picture black.
QImage TamorinImageToImage(const QString& Text);

// A 1024-letter icon showing N in white on black. Needs a QGuiApplication for its
// font; without one the icon stays black.
QString ImageFromNumber(std::int32_t N);

// Image becomes a copy of List[Index]; it is left alone for Index -1, no list, or
// an index outside the list.
void SetListImage(QImage& Image, const QList<QImage>* List, std::int32_t Index);
