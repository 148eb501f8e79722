/*
 * Holds a square icon as a grid of palette letters and edits it: loading from and writing to its
 * text form, painting single cells, filling, inverting colours, copying a window of the template
 * strip and importing a scaled picture. Image is the working grid, and ImageOld is set to it in
 * the constructor and in Load. Paint, Fill and Inverse call LogImage before they change cells;
 * TemplateFromImage and ImportImage write without it. The file also builds the template strip once
 * from a list of shape tests, and cleans names for the library.
 */
#include "editors/imageeditormodel.h"

#include "common/dmxpublic.h"

#include <cmath>
#include <functional>

TIconCells::TIconCells()
{
    // A new icon starts with every cell 'X', as after a Load of text it cannot read.
    Image.fill(QChar(u'X'));
    ImageOld = Image;
}

void TIconCells::Load(const QString& Icon)
{
    Image.fill(QChar(u'X'));
    // Accepts either a full string of ICON_LETTERS characters or a single letter for a one-colour
    // icon; any other length, empty included, leaves every cell 'X'.
    if (Icon.size() == ICON_LETTERS)
        for (int i = 0; i < ICON_LETTERS; ++i)
            Image[static_cast<std::size_t>(i)] = Icon.at(i);
    else if (Icon.size() == 1)
        Image.fill(Icon.at(0));
    ImageOld = Image;
}

QString TIconCells::Text() const
{
    // A one-colour icon is written as a single letter, e.g. an all-'X' grid gives "X".
    bool same = true;
    for (const QChar c : Image)
        same = same && c == Image[0];
    if (same)
        return QString(Image[0]);
    // Otherwise the full grid is written in row order, one letter per cell; Load reads both forms
    // back.
    return QString(Image.data(), ICON_LETTERS);
}

void TIconCells::Paint(int Column, int Row, QChar Letter)
{
    // Cells outside the grid are rejected before LogImage, so LogImage is not called for them.
    if (Column < 0 || Column >= ICON_SIZE || Row < 0 || Row >= ICON_SIZE)
        return;
    LogImage();
    // Cells are stored row by row: Column 2, Row 1 is index ICON_SIZE + 2.
    Image[static_cast<std::size_t>(Row * ICON_SIZE + Column)] = Letter;
}

void TIconCells::Fill(QChar Letter)
{
    LogImage();
    Image.fill(Letter);
}

void TIconCells::Inverse()
{
    LogImage();
    for (QChar& c : Image) {
        // A letter's palette index is its distance from 'A', and anything outside the palette
        // counts as the last entry; index i becomes ICON_PALETTE_SIZE - 1 - i, so 'A' turns into
        // the last palette letter and a stray letter into the first.
        int i = c.unicode() - u'A';
        if (i < 0 || i >= ICON_PALETTE_SIZE)
            i = ICON_PALETTE_SIZE - 1;
        c = PaletteLetter(ICON_PALETTE_SIZE - 1 - i);
    }
}

void TIconCells::TemplateFromImage(int Edge, int Top, const QImage& Strip)
{
    // Reads the ICON_SIZE square whose top-left corner is (Edge, Top); template t of TemplateStrip
    // is read back with Edge t * ICON_SIZE and Top 0, and pixels outside the image become 'X'.
    for (int r = 0; r < ICON_SIZE; ++r)
        for (int c = 0; c < ICON_SIZE; ++c) {
            const int x = Edge + c;
            const int y = Top + r;
            const bool inside = x >= 0 && y >= 0 && x < Strip.width() && y < Strip.height();
            Image[static_cast<std::size_t>(r * ICON_SIZE + c)] =
                inside ? CToTamorinC(RgbToTColor(Strip.pixel(x, y))) : QChar(u'X');
        }
}

void TIconCells::ImportImage(const QImage& Picture)
{
    // The aspect ratio is dropped and the fast, unsmoothed scaling is used; converting to RGB32
    // makes pixel() return plain colours.
    const QImage small = Picture.scaled(ICON_SIZE, ICON_SIZE, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                             .convertToFormat(QImage::Format_RGB32);
    for (int r = 0; r < ICON_SIZE; ++r)
        for (int c = 0; c < ICON_SIZE; ++c)
            Image[static_cast<std::size_t>(r * ICON_SIZE + c)] = TColor2TamorinColor(RgbToTColor(small.pixel(c, r)));
}

namespace {

// The template shapes: each says whether pixel (x, y) of a 32x32 icon is drawn.
using TShape = std::function<bool(int, int)>;

std::vector<TShape> shapes()
{
    // dist and angle measure from 15.5, the midpoint between pixels 15 and 16, so the shapes are
    // symmetric on a 32-pixel grid; e.g. pixel (15, 15) lies about 0.71 from it.
    auto dist = [](int x, int y) { return std::hypot(x - 15.5, y - 15.5); };
    auto angle = [](int x, int y) { return std::atan2(y - 15.5, x - 15.5); };
    // The spoke tests add 4 pi so that the atan2 angle is positive before fmod; keeping the lower
    // half of each pi/3 sector gives six spokes, and of each pi/2 sector four.
    return {
        [](int, int) { return true; },
        [=](int x, int y) { return dist(x, y) < 14; },
        [=](int x, int y) { return dist(x, y) < 8; },
        [=](int x, int y) { return dist(x, y) < 14 && dist(x, y) >= 10; },
        [=](int x, int y) { return dist(x, y) < 14 && (int(dist(x, y)) / 3) % 2 == 0; },
        [](int x, int y) { return x >= 4 && x < 28 && y >= 4 && y < 28; },
        [](int x, int y) { return (x >= 3 && x < 29 && y >= 3 && y < 29) && !(x >= 8 && x < 24 && y >= 8 && y < 24); },
        [](int x, int y) { return std::abs(x - 15.5) + std::abs(y - 15.5) < 15; },
        [](int x, int y) { return y >= 4 && y < 28 && std::abs(x - 15.5) <= (y - 4) / 2.0; },
        [](int x, int y) { return y >= 4 && y < 28 && std::abs(x - 15.5) <= (27 - y) / 2.0; },
        [](int x, int y) { return std::abs(x - 15.5) < 3 || std::abs(y - 15.5) < 3; },
        [](int x, int y) { return std::abs(x - y) < 3 || std::abs(x + y - 31) < 3; },
        [](int, int y) { return (y / 4) % 2 == 0; },
        [](int x, int) { return (x / 4) % 2 == 0; },
        [](int x, int y) { return ((x / 8) + (y / 8)) % 2 == 0; },
        [](int x, int y) { return ((x + y) / 4) % 2 == 0; },
        [](int x, int y) { return (x % 8 - 3.5) * (x % 8 - 3.5) + (y % 8 - 3.5) * (y % 8 - 3.5) < 7; },
        [](int x, int) { return x < 16; },
        [](int, int y) { return y < 16; },
        [](int x, int y) { return x > y; },
        [=](int x, int y) { return dist(x, y) < 14 && std::fmod(angle(x, y) + 4 * M_PI, M_PI / 3) < M_PI / 6; },
        [=](int x, int y) { return dist(x, y) < 14 && std::fmod(angle(x, y) + 4 * M_PI, M_PI / 2) < M_PI / 4; },
        [=](int x, int y) { return dist(x, y) < 14 && (dist(x, y) < 5 || std::fmod(angle(x, y) + 4 * M_PI, M_PI / 4) < M_PI / 12); },
        [=](int x, int y) { return dist(x, y) < 14 && std::fmod(angle(x, y) + dist(x, y) / 4 + 4 * M_PI, M_PI / 2) < M_PI / 4; },
        [=](int x, int y) { return dist(x, y) < 14 && x < 16; },
        [=](int x, int y) {
            const double a = angle(x, y);
            // The radius swings between 6 and 14 as |cos(2.5a)| goes from 0 to 1, which gives five
            // petals.
            const double r = 6 + 8 * std::abs(std::cos(2.5 * a));
            return dist(x, y) < r;
        },
        [=](int x, int y) { return dist(x, y) < 14 && (std::abs(x - 15.5) < 2 || dist(x, y) >= 11); },
    };
}

} // namespace

const QImage& TemplateStrip()
{
    // Built on the first call only and shared by every later call.
    static const QImage strip = [] {
        const std::vector<TShape> all = shapes();
        // Each shape in each palette colour: 27 shapes x 24 colours.
        QImage img(TEMPLATE_COUNT * ICON_SIZE, ICON_SIZE, QImage::Format_RGB32);
        for (int t = 0; t < TEMPLATE_COUNT; ++t) {
            // Templates run through every colour of one shape before the next shape: t =
            // ICON_PALETTE_SIZE + 2 draws shape 1 in palette colour 2, and the modulo wraps to the
            // first shape if TEMPLATE_COUNT asks for more than the list holds.
            const TShape& shape = all[static_cast<std::size_t>(t / ICON_PALETTE_SIZE) % all.size()];
            const int k = t % ICON_PALETTE_SIZE;
            const QRgb fore = TColorToRgb(TamorinCToC(PaletteLetter(k)));
            // Black shapes stand on white, every other colour on black.
            const QRgb back = TColorToRgb(TamorinCToC(k == ICON_PALETTE_SIZE - 1 ? QChar(u'A') : QChar(u'X')));
            for (int y = 0; y < ICON_SIZE; ++y)
                for (int x = 0; x < ICON_SIZE; ++x)
                    img.setPixel(t * ICON_SIZE + x, y, shape(x, y) ? fore : back);
        }
        return img;
    }();
    return strip;
}

QString CleanLibraryName(const QString& Name)
{
    // One "_" per character, whatever its encoded length.
    QString out;
    // For example, "Spot/2é" becomes "Spot_2_" before ShortText is applied.
    for (const char32_t c : Name.toUcs4()) {
        const bool keep = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == ' ' ||
                          c == '"' || c == '#' || c == '(' || c == ')';
        // Only ASCII characters are kept, so the narrowing cast loses nothing.
        out += keep ? QChar(static_cast<char16_t>(c)) : QChar(u'_');
    }
    return ShortText(out);
}
