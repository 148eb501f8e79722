/*
 * Unit tests for TLedEditModel, the drawing model behind the LED editor, run without widgets. The
 * fixture gives the model a list of LED frames and a TProcessOutput. It also records each time
 * passed to the add-scene callback, so tests can compare the scenes recorded. Tests drive the
 * model with MouseDown, MouseMove and MouseUp and a tool, then check three things: the 50 by 50
 * Image, the uncommitted ImageEdit layer and the channel values in out.ValuesManual. Separate
 * tests cover the hex text form of the image, pasting pictures and RecordLedScene.
 */
#include "support/testsupport.h"

#include "led/classlededit.h"
#include "show/classdevice.h"
#include "show/classledframe.h"
#include "show/classprocessoutput.h"
#include "show/classprogramscene.h"

#include <QImage>

#include <vector>

namespace {

class LedEditModel : public KorvaneTest {
protected:
    // One active frame of rows x cols at (0, 0), RGB, rows left to right, from channel 1.
    TLedFrame* addFrame(const QString& name, int rows, int cols, int start, bool active = true)
    {
        auto f = std::make_unique<TLedFrame>();
        f->LedFrameName = name;
        f->Rows = rows;
        f->Cols = cols;
        f->ColorMode = 2;
        f->FillMode = 0;
        f->StartChannel = start;
        f->Active = active;
        // The fixture's TLedFrames owns the frame, so the returned raw pointer stays valid for the
        // whole test and can be used to move the frame through PosX and PosY.
        frames.LedFrames.push_back(std::move(f));
        return frames.LedFrames.back().get();
    }
    void SetUp() override
    {
        KorvaneTest::SetUp();
        // The model only holds pointers to frames and out. Both are declared before model, so they
        // are destroyed after it.
        model.LedFrames = &frames;
        model.Output = &out;
        // Each scene the model asks to add is stored by its time, so a test can compare the whole
        // sequence, for example six -1 entries for six moving steps.
        model.SetOnAddScene([this](std::int32_t t) { scenes.push_back(t); });
    }
    // Masks off the alpha byte so comparisons use plain 0xRRGGBB values.
    QRgb at(int x, int y) const { return model.Image.pixel(x, y) & 0xFFFFFF; }
    int count(QRgb color) const
    {
        // Scans the whole 50 by 50 image and masks both sides, so a colour matches whether or not
        // it was given with alpha.
        int n = 0;
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 50; ++x)
                n += (model.Image.pixel(x, y) & 0xFFFFFF) == (color & 0xFFFFFF);
        return n;
    }

    TLedFrames frames;
    TProcessOutput out;
    TLedEditModel model;
    std::vector<std::int32_t> scenes;
};

TEST_F(LedEditModel, ImageStringReadsAnyText)
{
    // Each case lists pixels to check after reading the text, and whether SetImageFromString
    // should report that every pixel was set.
    struct Case {
        const char* name;
        QString text;
        std::vector<std::array<int, 5>> pixels; // x, y, r, g, b
        bool allSet;
    };
    // 2500 six-digit groups, one per pixel, 15000 characters in all. Only the last group differs,
    // so a case shows whether the final pixel was read.
    QString full;
    for (int i = 0; i < 2500; ++i)
        full += i == 2499 ? QStringLiteral("0A0B0C") : QStringLiteral("102030");
    // Worked cases. "ZZ0G-!" gives FF, 0F, FF = 255, 15, 255, because non-hex characters count as
    // F. Text one character short, or one character long, leaves the checked pixels black and
    // returns false. A whole extra group is ignored and still returns true.
    const std::vector<Case> cases = {
        {"every pixel, the last included", full, {{0, 0, 16, 32, 48}, {49, 49, 10, 11, 12}}, true},
        {"one short", full.left(14999), {{0, 0, 0, 0, 0}, {49, 49, 0, 0, 0}}, false},
        {"one group", "FF0000", {{0, 0, 255, 0, 0}, {1, 0, 0, 0, 0}}, false},
        {"lower-case letters read as hex", "a0ff1b", {{0, 0, 160, 255, 27}}, false},
        {"other characters read as 15", "ZZ0G-!", {{0, 0, 255, 15, 255}}, false},
        {"empty", "", {{0, 0, 0, 0, 0}}, false},
        {"longer than the image", full + "FFFFFF", {{49, 49, 10, 11, 12}}, true},
        {"not whole groups", full + "F", {{49, 49, 0, 0, 0}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Filling blue first shows which pixels the call overwrote, including those it set to
        // black.
        model.FillColor(Qt::blue);
        EXPECT_EQ(model.SetImageFromString(c.text), c.allSet);
        for (const auto& [x, y, r, g, b] : c.pixels)
            EXPECT_EQ(at(x, y), qRgb(r, g, b) & 0xFFFFFF) << x << "," << y;
    }
    // Round trip: the string reads back unchanged, and an all-black image writes as 15000 zeros,
    // six per pixel.
    model.SetImageFromString(full);
    EXPECT_EQ(model.GetImageAsString(), full);
    model.SetImageFromString(QString());
    EXPECT_EQ(model.GetImageAsString(), QString(15000, QLatin1Char('0')));
}

TEST_F(LedEditModel, ImageStringUpdatesTheOutputUnlessEveryPixelWasSet)
{
    // A 1x1 RGB frame from channel 1 sends pixel (0,0) on channels 1 to 3, so "010203" shows up as
    // 1 and 3 at once.
    addFrame("A", 1, 1, 1);
    model.SetImageFromString("010203");
    EXPECT_EQ(out.ValuesManual[1], 1);
    EXPECT_EQ(out.ValuesManual[3], 3);
    QString full = QStringLiteral("070707").repeated(2500);
    // A complete string changes the image but leaves channel 1 at its earlier value until Process
    // runs.
    model.SetImageFromString(full);
    EXPECT_EQ(at(0, 0), 0x070707u);
    EXPECT_EQ(out.ValuesManual[1], 1); // the caller processes
    model.Process();
    EXPECT_EQ(out.ValuesManual[1], 7);
}

TEST_F(LedEditModel, PencilAndFillDrawAtOnce)
{
    // In a 1x3 frame, pixel x uses channels 1 + 3x to 3 + 3x, so pixel 1 starts at channel 4 and
    // pixel 2 at channel 7.
    addFrame("A", 1, 3, 1);
    model.DrawingColor = QColor(10, 20, 30);
    model.MouseDown(1, 0, true, ltPencil);
    EXPECT_EQ(at(1, 0), 0x0A141Eu);
    EXPECT_EQ(out.ValuesManual[4], 10);
    // The pencil draws on each move while the left button is held. The last argument is the Ctrl
    // key, unused here.
    model.MouseMove(2, 0, true, false);
    EXPECT_EQ(out.ValuesManual[7], 10);
    model.MouseMove(60, -3, true, false); // off the image: nothing
    model.MouseUp();
    EXPECT_EQ(count(0x0A141E), 2);

    model.DrawingColor = Qt::red;
    // The flood fill from (0,0) covers every black pixel connected to it, so only the two pencil
    // pixels keep their colour: 2500 - 2.
    model.MouseDown(0, 0, true, ltFill);
    model.MouseUp();
    EXPECT_EQ(count(0xFF0000), 2500 - 2);
    EXPECT_EQ(out.ValuesManual[1], 255);

    // The right button draws nothing.
    model.DrawingColor = Qt::green;
    // The third argument false stands for the right button.
    model.MouseDown(5, 5, false, ltPencil);
    model.MouseUp();
    EXPECT_EQ(at(5, 5), 0xFF0000u);
}

TEST_F(LedEditModel, RectangleIsSentWhileDraggedAndKeptOnRelease)
{
    // One row of 50 LEDs over the image's row 2.
    TLedFrame* f = addFrame("Row", 1, 50, 1);
    // Frame row 0 is placed at image row 2, so LED x reads image pixel (x, 2) and sends its red on
    // channel 1 + 3x.
    f->PosY = 2;
    model.DrawingColor = Qt::white;
    // While dragging, the rectangle from the press point to the latest point (10,6) is drawn only
    // into ImageEdit, and that layer is what reaches the output.
    model.MouseDown(2, 2, true, ltRectangle);
    model.MouseMove(7, 4, true, false);
    model.MouseMove(10, 6, true, false);
    EXPECT_EQ(at(2, 2), 0u); // not yet part of the image
    EXPECT_EQ(model.ImageEdit.pixel(10, 6) & 0xFFFFFF, 0xFFFFFFu);
    // Only LEDs 2 to 10 lie on the rectangle's top edge, which spans x 2 to 10, so only their red
    // channels are 255.
    for (int x = 0; x < 50; ++x)
        EXPECT_EQ(out.ValuesManual[1 + x * 3], (x >= 2 && x <= 10) ? 255 : 0) << x;
    model.MouseUp();
    // Nine pixels on each of rows 2 and 6, plus the three inner rows 3 to 5 on the left and right
    // edges: 18 + 6 = 24.
    EXPECT_EQ(count(0xFFFFFF), 2 * 9 + 2 * 3); // both end pixels included
    for (int x = 2; x <= 10; ++x) {
        EXPECT_EQ(at(x, 2), 0xFFFFFFu);
        EXPECT_EQ(at(x, 6), 0xFFFFFFu);
    }

    // Filling inside changes only the enclosed area.
    model.DrawingColor = Qt::red;
    // The interior spans x 3 to 9 and y 3 to 5, 7 by 3 = 21 pixels. The outline stops the fill, so
    // (1,4) outside stays black.
    model.MouseDown(5, 4, true, ltFill);
    model.MouseUp();
    EXPECT_EQ(count(0xFF0000), 7 * 3);
    EXPECT_EQ(at(1, 4), 0u);
    // Filling with the colour already there changes nothing.
    model.MouseDown(5, 4, true, ltFill);
    model.MouseUp();
    EXPECT_EQ(count(0xFF0000), 7 * 3);
}

TEST_F(LedEditModel, ShapesSpanBothEndPixelsAndEllipsesHoldAFill)
{
    struct Case {
        TLedTool tool;
        int x0, y0, x1, y1;
    };
    // End points come in any order, including a zero-length line and a rectangle dragged up and to
    // the left. The loop adds every ellipse from 1 to 15 pixels wide and high.
    std::vector<Case> cases = {{ltLine, 3, 40, 20, 31}, {ltLine, 7, 7, 7, 7}, {ltRectangle, 30, 9, 12, 2},
                               {ltEllipse, 40, 30, 31, 44}};
    for (int w = 0; w <= 14; ++w)
        for (int h = 0; h <= 14; ++h)
            cases.push_back({ltEllipse, 20, 20, 20 + w, 20 + h});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tool << " " << c.x0 << "," << c.y0);
        // Clearing with an empty string makes the image black, so white pixels can only come from
        // this case's shape.
        model.SetImageFromString(QString());
        model.DrawingColor = Qt::white;
        model.MouseDown(c.x0, c.y0, true, c.tool);
        model.MouseMove(c.x1, c.y1, true, false);
        model.MouseUp();
        const int left = std::min(c.x0, c.x1), right = std::max(c.x0, c.x1);
        const int top = std::min(c.y0, c.y1), bottom = std::max(c.y0, c.y1);
        bool leftEdge = false, rightEdge = false, topEdge = false, bottomEdge = false;
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 50; ++x)
                if (at(x, y) == 0xFFFFFFu) {
                    // Every white pixel must lie inside the box spanned by the two end pixels, and
                    // the flags below prove the shape touches all four sides of that box.
                    EXPECT_TRUE(x >= left && x <= right && y >= top && y <= bottom) << x << "," << y;
                    leftEdge |= x == left;
                    rightEdge |= x == right;
                    topEdge |= y == top;
                    bottomEdge |= y == bottom;
                }
        EXPECT_TRUE(leftEdge && rightEdge && topEdge && bottomEdge);
        // An ellipse with a black centre must be closed. A fill from the centre may not reach
        // (0,0), which lies outside every such box here.
        if (c.tool == ltEllipse && at((left + right) / 2, (top + bottom) / 2) == 0u) {
            model.DrawingColor = Qt::red;
            model.MouseDown((left + right) / 2, (top + bottom) / 2, true, ltFill);
            model.MouseUp();
            EXPECT_EQ(at(0, 0), 0u) << "the fill leaked out";
            EXPECT_GT(count(0xFF0000), 0);
        }
    }
}

TEST_F(LedEditModel, AClickWithAShapeToolDrawsOnlyThePixelClicked)
{
    model.DrawingColor = Qt::white;
    model.MouseDown(2, 2, true, ltLine);
    model.MouseMove(40, 40, true, false);
    model.MouseUp();
    // The first line is wiped. Then a press and release with no move must draw just one pixel.
    model.SetImageFromString(QString());
    model.MouseDown(10, 3, true, ltLine);
    model.MouseUp();
    EXPECT_EQ(count(0xFFFFFF), 1);
    EXPECT_EQ(at(10, 3), 0xFFFFFFu);
}

TEST_F(LedEditModel, DraggedFrameStopsAtTheEdgeAndCtrlMovesTheActiveOthers)
{
    TLedFrame* a = addFrame("A", 4, 10, 1);
    TLedFrame* b = addFrame("B", 5, 5, 200);
    TLedFrame* off = addFrame("Off", 2, 2, 400, false);
    a->PosX = 20;
    a->PosY = 20;
    b->PosX = 40;
    b->PosY = 0;
    off->PosX = 30;
    off->PosY = 30;

    model.MouseDown(22, 21, true, ltPointer); // grab A at offset (2, 1)
    ASSERT_EQ(model.SelectedLedFrame, a);
    // Ctrl, the last argument, makes every other active frame follow. Off is inactive and stays at
    // (30,30).
    model.MouseMove(25, 21, true, true); // A +3, B too
    EXPECT_EQ(a->PosX, 23);
    EXPECT_EQ(b->PosX, 43);
    // A is 10 columns by 4 rows, so it stops at 50 - 10 = 40 and 50 - 4 = 46. B follows A's
    // clamped offset, not the mouse: y goes 0 + 26 = 26, and x goes 43 + 17, which stops at 50 - 5
    // = 45.
    model.MouseMove(60, 70, true, true); // past the edges: each stops by its own size
    EXPECT_EQ(a->PosX, 40);
    EXPECT_EQ(a->PosY, 46);
    EXPECT_EQ(b->PosX, 45);
    EXPECT_EQ(b->PosY, 26);
    EXPECT_EQ(off->PosX, 30);
    // Without Ctrl only A moves, stopping at 0 on both axes while B stays at 45.
    model.MouseMove(-20, -20, true, false);
    EXPECT_EQ(a->PosX, 0);
    EXPECT_EQ(a->PosY, 0);
    EXPECT_EQ(b->PosX, 45);
    model.MouseUp();
    // Release drops the selection.
    EXPECT_EQ(model.SelectedLedFrame, nullptr);
    EXPECT_TRUE(scenes.empty()); // the pointer records nothing

    // Without the left button nothing moves.
    model.MouseDown(1, 1, true, ltPointer);
    model.MouseMove(5, 5, false, false);
    EXPECT_EQ(a->PosX, 0);
}

TEST_F(LedEditModel, MoveAndRecordAddsASceneForEveryStepThatMovedTheFrame)
{
    TLedFrame* a = addFrame("A", 2, 2, 1);
    model.FillColor(Qt::white);
    // Move-and-record grabs the frame under the press the same way the pointer does.
    model.MouseDown(0, 0, true, ltMoveRecord);
    ASSERT_EQ(model.SelectedLedFrame, a);
    // Five one-pixel steps add five scenes.
    for (int x = 1; x <= 5; ++x)
        model.MouseMove(x, 0, true, false);
    model.MouseMove(5, 0, true, false);   // no move, no scene
    // The move to 70 is held at 50 - 2 = 48 but still moves the frame, so it adds a sixth scene.
    // The move to 80 changes nothing and adds none.
    model.MouseMove(70, 0, true, false);  // to the edge
    model.MouseMove(80, 0, true, false);  // held at the edge
    model.MouseUp();
    EXPECT_EQ(scenes, (std::vector<std::int32_t>{-1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(a->PosX, 48);
    // The moved frame still lies over the white image, so channel 1 reads 255.
    EXPECT_EQ(out.ValuesManual[1], 255);
}

TEST_F(LedEditModel, PasteAndPicturesGoToTheTopLeftCorner)
{
    QImage small(10, 5, QImage::Format_RGB32);
    small.fill(qRgb(1, 2, 3));
    model.FillColor(Qt::white);
    // The 10x5 picture lands at the top left, and the rest of the image becomes black rather than
    // the earlier white: 50 picture pixels and 2450 black ones.
    model.PasteImage(small);
    EXPECT_EQ(count(0x010203), 50);
    EXPECT_EQ(count(0x000000), 2450); // the rest is black

    QImage big(100, 100, QImage::Format_RGB32);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            big.setPixel(x, y, qRgb(x, y, 0));
    // Larger pictures are cut to their top-left 50 by 50, so (49,49) keeps the source colour
    // (49,49,0).
    model.PasteImage(big);
    EXPECT_EQ(at(49, 49), 0x313100u);

    // A picture with transparent pixels is drawn over what is there.
    QImage alpha(2, 1, QImage::Format_ARGB32);
    alpha.setPixel(0, 0, qRgba(0, 0, 255, 255));
    alpha.setPixel(1, 0, qRgba(0, 0, 0, 0));
    model.FillColor(Qt::red);
    // DrawAtTopLeft draws over the current image, so the fully transparent pixel leaves the red
    // below it.
    model.DrawAtTopLeft(alpha);
    EXPECT_EQ(at(0, 0), 0x0000FFu);
    EXPECT_EQ(at(1, 0), 0xFF0000u);
}

TEST_F(LedEditModel, RecordedSceneHoldsTheManualValuesOfTheCurrentProgram)
{
    TPrograms programs(nullptr, nullptr);
    TTamorinProgram* p = programs.Add(QStringLiteral("Led"));
    // Programs are switched on so the test can show that recording leaves them switched off.
    programs.SetActive(true);
    // Channels 1 and 4096 are set so each scene's copied values can be compared with the whole
    // ValuesManual array.
    out.ValuesManual[1] = 11;
    out.ValuesManual[4096] = 22;

    struct Case {
        std::int32_t sceneTime;
        std::int32_t ticks;
    };
    // The last argument is 35. A time of -1 takes those 35 ticks, while 200, 10 and 1000 give 10,
    // 1 and 50 ticks.
    for (const Case& c : {Case{-1, 35}, Case{200, 10}, Case{10, 1}, Case{1000, 50}}) {
        TTamorinScene* s = RecordLedScene(programs, p, out, c.sceneTime, 35);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->SceneTime(), c.ticks) << c.sceneTime;
        EXPECT_EQ(s->SceneType, stValue);
        EXPECT_EQ(s->Channel, out.ValuesManual);
    }
    EXPECT_EQ(p->SceneCount(), 4);
    EXPECT_FALSE(programs.Active());

    // Without a program nothing is recorded, and the count stays at 4.
    EXPECT_EQ(RecordLedScene(programs, nullptr, out, -1, 35), nullptr);
    EXPECT_EQ(p->SceneCount(), 4);
}

} // namespace
