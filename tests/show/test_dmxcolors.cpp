/*
 * Checks the colour helpers: stored TColor values keep red in the low byte, palette letters A to W
 * map to fixed colours and back, and other colours map to the nearest letter. Icon texts of
 * ICON_LETTERS letters draw as 32 by 32 images row by row, SetListImage copies only from a valid
 * index, and number icons need a GUI application.
 */
#include "support/testsupport.h"

#include "common/dmxcolor.h"
#include "show/dmxcolors.h"

namespace {

class DmxColorsTest : public KorvaneTest {};

TEST_F(DmxColorsTest, StoredColoursKeepRedInTheLowByte)
{
    // A TColor reads as 0xBBGGRR, so 0x0000FF is pure red.
    EXPECT_EQ(TColorToQColor(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(TColorToQColor(0xFF0000), QColor(0, 0, 255));
    EXPECT_EQ(TColorToQColor(0x4BBDF3), QColor(243, 189, 75));
    EXPECT_EQ(QColorToTColor(QColor(243, 189, 75)), 0x4BBDF3u);
    // Alpha is dropped when a QColor becomes a TColor.
    EXPECT_EQ(QColorToTColor(QColor(1, 2, 3, 10)), 0x030201u);
    EXPECT_EQ(TamorinCToC(u'G'), QColorToTColor(Qt::red));
    EXPECT_EQ(TamorinCToC(u'O'), QColorToTColor(Qt::blue));
}

TEST_F(DmxColorsTest, LettersAndColours)
{
    EXPECT_EQ(TamorinCToC(u'A'), 0xFFFFFFu);
    EXPECT_EQ(TamorinCToC(u'W'), 0x004080u);
    // Letters outside A to W, lower case included, map to 0, i.e. black.
    for (char16_t c : {u'X', u'a', u'Z', u' ', u'@'})
        EXPECT_EQ(TamorinCToC(c), 0u) << char(c);
    for (char16_t c = u'A'; c <= u'W'; ++c)
        EXPECT_EQ(CToTamorinC(TamorinCToC(c)), QChar(c));
    EXPECT_EQ(CToTamorinC(0xFFFFFF), QChar(u'A'));
    // CToTamorinC matches palette colours exactly; any other colour, black included, gives X.
    EXPECT_EQ(CToTamorinC(0), QChar(u'X'));
    EXPECT_EQ(CToTamorinC(0xFFFFFE), QChar(u'X')); // 254, 255, 255
}

TEST_F(DmxColorsTest, NearestPaletteColourPrefersTheEarlierLetterOnATie)
{
    struct Case {
        TColor color;
        char16_t letter;
    };
    // TColor2TamorinColor picks the letter at the least distance, and on a tie the earlier one.
    const Case cases[] = {
        {0x000000, u'X'},
        {0x808080, u'K'}, // distance 111
        {0x404040, u'T'}, // ties with W at 128
        {0x202020, u'T'}, // ties with black at 96
        {0x0000FE, u'G'},
        {0xFEFFFF, u'A'},
        {0x0DCABD, u'D'},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TColor2TamorinColor(c.color), QChar(c.letter)) << std::hex << c.color;
    for (char16_t c = u'A'; c <= u'W'; ++c)
        EXPECT_EQ(TColor2TamorinColor(TamorinCToC(c)), QChar(c));
}

TEST_F(DmxColorsTest, IconTextDrawsRowByRow)
{
    // 1024 letters laid out 32 per row: index 31 is the top-right pixel and 32 starts the second
    // row.
    QString text(ICON_LETTERS, QChar(u'A'));
    text[0] = u'G';
    text[31] = u'O';
    text[32] = u'S';
    text[1023] = u'x';
    const QImage image = TamorinImageToImage(text);
    ASSERT_EQ(image.size(), QSize(32, 32));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(31, 0), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(0, 1), QColor(0, 128, 0));
    EXPECT_EQ(image.pixelColor(31, 31), QColor(0, 0, 0));
    EXPECT_EQ(image.pixelColor(5, 5), QColor(255, 255, 255));

    // Back to text through the exact colour of each pixel.
    QString back;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            back.append(CToTamorinC(QColorToTColor(image.pixelColor(x, y))));
    QString expected = text;
    // The lower-case x drew black, and black reads back as X.
    expected[1023] = u'X';
    EXPECT_EQ(back, expected);
}

TEST_F(DmxColorsTest, OneLetterIconIsOneColourAndOtherLengthsPaintNothing)
{
    // A single letter paints every pixel with its colour.
    const QImage red = TamorinImageToImage(QStringLiteral("G"));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(red.pixelColor(x, y), QColor(255, 0, 0));
    // A text of neither 1 nor ICON_LETTERS letters draws the same black image as the empty text.
    const QImage blank = TamorinImageToImage(QString(1023, QChar(u'A')));
    EXPECT_EQ(blank, TamorinImageToImage(QString()));
    EXPECT_EQ(blank.pixelColor(10, 10), QColor(0, 0, 0));
}

TEST_F(DmxColorsTest, SetListImageCopiesOnlyAValidIndex)
{
    const QList<QImage> list = {TamorinImageToImage("G"), TamorinImageToImage("O")};
    QImage target = TamorinImageToImage("A");
    const QImage white = target;
    // A negative index, a null list or an index past the end leaves the target as it was.
    SetListImage(target, &list, -1);
    EXPECT_EQ(target, white);
    SetListImage(target, nullptr, 0);
    EXPECT_EQ(target, white);
    SetListImage(target, &list, 2);
    EXPECT_EQ(target, white);
    SetListImage(target, &list, 1);
    EXPECT_EQ(target, list[1]);
}

TEST_F(DmxColorsTest, NumberIconWithoutAGuiApplicationStaysBlack)
{
    // Without a GUI application the number icon is all X, black.
    EXPECT_EQ(ImageFromNumber(7), QString(ICON_LETTERS, QChar(u'X')));
}

} // namespace
