/*
 * Checks that ImageFromNumber draws numbers, negative and three-digit ones included, as
 * ICON_LETTERS letters, 'A' for white and 'X' for black, with some white inside the central
 * square.
 */
#include "support/testsupport.h"

#include "show/dmxcolors.h"

namespace {

class NumberIconTest : public KorvaneTest {};

TEST_F(NumberIconTest, DigitIsWhiteNearTheMiddle)
{
    for (int n : {7, 12, 255, -3}) {
        const QString icon = ImageFromNumber(n);
        ASSERT_EQ(icon.size(), ICON_LETTERS);
        int white = 0;
        int whiteInMiddle = 0;
        for (int k = 0; k < ICON_LETTERS; ++k) {
            const QChar c = icon.at(k);
            ASSERT_TRUE(c == u'A' || c == u'X') << n;
            if (c == u'A') {
                ++white;
                // The index runs row by row over a 32-wide grid, so 0 and 1023 are opposite
                // corners.
                const int x = k % 32;
                const int y = k / 32;
                if (x >= 8 && x < 24 && y >= 8 && y < 24)
                    ++whiteInMiddle;
            }
        }
        EXPECT_GT(white, 0) << n;
        EXPECT_GT(whiteInMiddle, 0) << n;
        // The corners stay black.
        EXPECT_EQ(icon.at(0), QChar(u'X'));
        EXPECT_EQ(icon.at(1023), QChar(u'X'));
    }
}

} // namespace
