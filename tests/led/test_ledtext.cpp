/*
 * Checks the LED text scroller. LedTextFrameCount must be one less than the number of Step calls
 * TLedTextScroller needs from Start until EndTextCicle. The first steps must place the text where
 * its direction says, and LedProgramNameInUse must match names the way the main window takes them.
 */
#include "support/testsupport.h"

#include "led/classledtext.h"
#include "show/classprogramscene.h"

#include <vector>

namespace {

class LedText : public KorvaneTest {};

TEST_F(LedText, SceneCountAndStepsAgree)
{
    struct Case {
        TLedTextDirection dir;
        int w, h, tw, th, s;
        int fc;
    };
    // The counts fit (area side + text side) / step rounded down, using width for left and right
    // and height for up and down: (10 + 21) / 4 = 7 and (8 + 5) / 2 = 6.
    const std::vector<Case> cases = {
        {tdLeft, 10, 8, 20, 5, 1, 30},  {tdLeft, 10, 8, 20, 5, 3, 10},  {tdRight, 10, 8, 20, 5, 1, 30},
        {tdRight, 10, 8, 21, 5, 4, 7},  {tdUp, 16, 8, 20, 5, 1, 13},    {tdDown, 16, 8, 20, 5, 2, 6},
        {tdLeft, 0, 0, 1, 1, 10, 0},    {tdDown, 50, 50, 300, 9, 1, 59}, {tdLeft, 10, 8, 245, 5, 1, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << c.dir << " s " << c.s << " tw " << c.tw);
        EXPECT_EQ(LedTextFrameCount(false, c.w, c.h, c.tw, c.th, c.s, c.dir), c.fc);
        // The recording steps from the start until the text is back there: FC + 1 steps.
        TLedTextScroller scroller;
        scroller.Start(c.w, c.h, c.tw, c.th, c.dir);
        int steps = 0;
        // The 10000 cap ends the loop if EndTextCicle is never set, and the step check then fails.
        while (!scroller.EndTextCicle && steps < 10000) {
            scroller.Step(c.w, c.h, c.tw, c.th, c.s, c.dir);
            ++steps;
        }
        EXPECT_EQ(steps, c.fc + 1);
    }
    EXPECT_EQ(LedTextFrameCount(true, 10, 8, 0, 5, 1, tdLeft), -1);
}

TEST_F(LedText, TextIsDrawnWhereItsDirectionPutsIt)
{
    TLedTextScroller s;
    s.Start(10, 8, 4, 2, tdLeft);
    // Moving left starts at the right edge and steps 3 in, so x = 10 - 3 = 7, with y centred at (8
    // - 2) / 2 = 3. Moving up mirrors this: x = (10 - 4) / 2 = 3 and y = 8 - 3 = 5.
    s.Step(10, 8, 4, 2, 3, tdLeft);
    EXPECT_EQ(s.DrawX, 7);
    EXPECT_EQ(s.DrawY, 3);
    s.Start(10, 8, 4, 2, tdUp);
    s.Step(10, 8, 4, 2, 3, tdUp);
    EXPECT_EQ(s.DrawX, 3);
    EXPECT_EQ(s.DrawY, 5);
    EXPECT_FALSE(s.EndTextCicle);
}

TEST_F(LedText, NamesAreCheckedAsTheMainWindowWillTakeThem)
{
    TPrograms programs(nullptr, nullptr);
    programs.Add(QStringLiteral("ABC"));
    programs.Add(QStringLiteral("x_y"));
    EXPECT_TRUE(LedProgramNameInUse(&programs, "abc"));
    // Case is ignored and x?y is taken as x_y, while blank names and a null program list never
    // match.
    EXPECT_TRUE(LedProgramNameInUse(&programs, "x?y"));
    EXPECT_FALSE(LedProgramNameInUse(&programs, "abcd"));
    EXPECT_FALSE(LedProgramNameInUse(&programs, "  "));
    EXPECT_FALSE(LedProgramNameInUse(nullptr, "abc"));
}

} // namespace
