#pragma once
// What the icon editor and the parameter library list compute, apart from their
// widgets: the 32x32 cells of an icon text with their one-step undo, the template
// strip, and the cleaning of a new library entry's name.

#include "show/dmxcolors.h"

#include <QChar>
#include <QImage>
#include <QString>

#include <array>

constexpr int ICON_PALETTE_SIZE = 24; // "A" to "W" and black "X"
constexpr int TEMPLATE_COUNT = 648;

class TIconCells {
public:
    std::array<QChar, ICON_LETTERS> Image;
    std::array<QChar, ICON_LETTERS> ImageOld;

    TIconCells();
    // Every cell black, then a text of 1024 letters cell by cell, or one letter in
    // every cell; a text of another length leaves the picture black.
    void Load(const QString& Icon);
    // The one letter when all cells hold it, else the 1024 letters.
    QString Text() const;

    QChar Cell(int Column, int Row) const { return Image[static_cast<std::size_t>(Row * ICON_SIZE + Column)]; }
    // Takes the undo copy, then puts Letter into the cell; a cell outside the
    // picture changes nothing (and takes no copy).
    void Paint(int Column, int Row, QChar Letter);
    // Takes the undo copy, then fills every cell.
    void Fill(QChar Letter);
    // Takes the undo copy; "A" + i becomes "A" + (23 - i). A character that is no
    // palette letter counts as black.
    void Inverse();
    void LogImage() { ImageOld = Image; }
    void Undo() { Image = ImageOld; }
    // The 32x32 picture whose left edge stands at Edge on Strip, letter by letter
    // (exact palette colours; any other colour black). No undo copy.
    void TemplateFromImage(int Edge, int Top, const QImage& Strip);
    // Picture stretched to 32x32, each pixel the nearest palette letter. No undo copy.
    void ImportImage(const QImage& Picture);
};

// The palette letter of swatch k (0..23).
inline QChar PaletteLetter(int k) { return QChar(u'A' + k); }

// The template strip: 648 icons of 32x32 side by side, in palette colours only.
const QImage& TemplateStrip();

// A new library entry's name: every character other than the blank, the double
// quote, "#", "(", ")", a digit or an ASCII letter becomes "_"; at most 255 characters.
QString CleanLibraryName(const QString& Name);
