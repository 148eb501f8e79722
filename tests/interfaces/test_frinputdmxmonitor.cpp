// The DMX input monitor on screen: bars, labels, scrolling and the timer's copy.
#include "support/testsupport.h"

#include "common/dmxpublic.h"
#include "common/language.h"
#include "interfaces/componenttamorininputinterfacegui.h"

#include <QImage>
#include <QTest>

namespace {

const QRgb Silver = qRgb(0xC0, 0xC0, 0xC0);
const QRgb Blue = qRgb(0, 0, 0xFF);

class InputDMXMonitor : public KorvaneTest {
protected:
    void SetUp() override
    {
        KorvaneTest::SetUp();
        PConfigLanguage();
        monitor.resize(240, 100);
    }
    QImage shot() { return monitor.grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // Pixels of a rectangle that are neither silver nor blue: text or background.
    static int otherPixels(const QImage& img, const QRect& r)
    {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (img.pixel(x, y) != Silver && img.pixel(x, y) != Blue)
                    ++n;
        return n;
    }
    static QImage part(const QImage& img, const QRect& r) { return img.copy(r); }

    TTamorinInputInterface monitor;
};

} // namespace

TEST_F(InputDMXMonitor, BarsShowTheLevelsOfChannelInOnA24PixelPitch)
{
    ChannelIn[1] = 255;
    ChannelIn[2] = 0;
    ChannelIn[3] = 128;
    const QImage img = shot();
    ASSERT_EQ(img.size(), QSize(240, 100));
    struct Case {
        int x, y;
        QRgb colour;
    } cases[] = {
        {5, 0, Blue},    {5, 10, Blue},   {22, 67, Blue},  // 255: the level reaches the top edge
        {29, 10, Silver}, {29, 67, Silver},               // 0: silver down to the label field
        {53, 32, Silver}, {53, 33, Blue}, {53, 67, Blue}, // 128: the level starts at 33
        {5, 69, Silver},                                  // the label field
    };
    for (const Case& c : cases)
        EXPECT_EQ(img.pixel(c.x, c.y), c.colour) << c.x << "," << c.y;
    // The gap column and the row between bars and labels are background.
    for (QPoint p : {QPoint(23, 10), QPoint(47, 50), QPoint(5, 68)})
        EXPECT_NE(img.pixel(p), Silver) << p.x() << "," << p.y();
    EXPECT_NE(img.pixel(23, 10), Blue);
    // The twelve columns that fit, each with its number and value written in its label field.
    for (int c = 0; c < 10; ++c)
        EXPECT_GT(otherPixels(img, QRect(c * 24, 69, 23, 18)), 0) << "labels of channel " << c + 1;
}

TEST_F(InputDMXMonitor, ValueTextsFollowThePercentSetting)
{
    ChannelIn[1] = 255;
    const QRect numberRows(0, 69, 23, 7);
    const QRect valueRows(0, 78, 23, 9);
    const QImage raw = shot();
    WPShowDMXAsPercent = true;
    const QImage percent = shot();
    EXPECT_EQ(part(raw, numberRows), part(percent, numberRows)) << "the channel number stays";
    EXPECT_NE(part(raw, valueRows), part(percent, valueRows)) << "255 becomes 100";
}

TEST_F(InputDMXMonitor, ScrollingShowsLaterChannelsAndNeverPast512)
{
    ChannelIn[511] = 255;
    ChannelIn[512] = 255;
    monitor.SetChPosition(510);
    QImage img = shot();
    EXPECT_EQ(img.pixel(5, 10), Blue);
    EXPECT_EQ(img.pixel(29, 10), Blue);
    EXPECT_EQ(otherPixels(img, QRect(48, 0, 192, 100)), 192 * 100) << "nothing after channel 512";

    monitor.SetChPosition(511);
    EXPECT_EQ(monitor.ChPosition(), 511);
    img = shot();
    EXPECT_EQ(img.pixel(5, 10), Blue);
    EXPECT_EQ(otherPixels(img, QRect(24, 0, 216, 100)), 216 * 100);
}

TEST_F(InputDMXMonitor, ANarrowMonitorDrawsTheColumnsThatStart)
{
    ChannelIn[2] = 255;
    monitor.resize(30, 100);
    const QImage img = shot();
    EXPECT_EQ(img.pixel(25, 10), Blue) << "channel 2 starts inside the control";
    EXPECT_EQ(img.pixel(5, 10), Silver);
}

TEST_F(InputDMXMonitor, TheTimerCopiesTheInputAndRepaintsButLeavesAWaitingFrameToThePump)
{
    EXPECT_TRUE(monitor.Timer->isActive());
    EXPECT_EQ(monitor.Timer->interval(), 100);
    monitor.show();

    WPInputDMX[1] = 255;
    WPProcessInput = true; // the pump has not run since the driver wrote it
    monitor.POnTimer();
    EXPECT_EQ(ChannelIn[1], 0);
    EXPECT_EQ(shot().pixel(5, 10), Silver);

    WPProcessInput = false;
    monitor.POnTimer();
    EXPECT_EQ(ChannelIn[1], 255);
    EXPECT_EQ(shot().pixel(5, 10), Blue);
}

TEST_F(InputDMXMonitor, ClicksAndMovesChangeNothing)
{
    monitor.show();
    const QImage before = shot();
    QTest::mouseClick(&monitor, Qt::LeftButton, {}, QPoint(5, 10));
    QTest::mouseMove(&monitor, QPoint(40, 40));
    QTest::mouseClick(&monitor, Qt::RightButton, {}, QPoint(40, 40));
    EXPECT_EQ(monitor.ChPosition(), 0);
    EXPECT_EQ(ChannelIn, TInputArray());
    EXPECT_EQ(shot(), before);
}
