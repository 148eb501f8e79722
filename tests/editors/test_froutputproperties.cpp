// The channel output properties dialog on a processor of its own.
#include "support/testreporter.h"
#include "support/testsupport.h"

#include "common/dmxutils.h"
#include "common/language.h"
#include "editors/froutputproperties.h"
#include "show/classprocessoutput.h"

#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

namespace {

class OutputProperties : public KorvaneTest {
protected:
    // The language gives the English texts asserted. Each test gets a new form and its own
    // processor, so delays written here touch no other output.
    void SetUp() override
    {
        KorvaneTest::SetUp();
        PConfigLanguage();
        reporter = &InstallTestReporter();
        form = std::make_unique<TfrmOutputProperties>();
    }

    TProcessOutput processor;
    std::unique_ptr<TfrmOutputProperties> form;
    TTestReporter* reporter = nullptr;
};

} // namespace

// The label shows FormatTime of the stored delay times 20, as the values traced here show: 20
// gives 400, 10 gives 200 and 50 gives 1000.
TEST_F(OutputProperties, Channel37WithDelay20)
{
    processor.ChannelDelay[37] = 20;
    reporter->QueueDialog([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "DMX out properties");
        EXPECT_EQ(form->edChannel->value(), 37);
        EXPECT_EQ(form->edDelay->value(), 20);
        EXPECT_EQ(form->lbDelay->text(), FormatTime(400));
        // The bar writes at once, before the dialog closes.
        form->edDelay->setValue(10);
        EXPECT_EQ(processor.ChannelDelay[37], 10);
        EXPECT_EQ(form->lbDelay->text(), FormatTime(200));
        // Both roads to 0 read "No delay".
        form->edDelay->setValue(0);
        EXPECT_EQ(processor.ChannelDelay[37], 0);
        EXPECT_EQ(form->lbDelay->text(), "No delay");
        form->edDelay->setValue(50);
        EXPECT_EQ(form->lbDelay->text(), FormatTime(1000));
        // Moving to channel 38 loads its own delay, 0, and switching back shows channel 37's 50
        // again.
        form->edChannel->setValue(38);
        EXPECT_EQ(form->edDelay->value(), 0);
        EXPECT_EQ(form->lbDelay->text(), "No delay");
        form->edChannel->setValue(37);
        EXPECT_EQ(form->lbDelay->text(), FormatTime(1000));
        QTest::mouseClick(form->btOk, Qt::LeftButton);
        return d.result();
    });
    // ChannelProperties runs the queued callback, whose OK click ends the dialog; the last bar
    // value, 50, stays on channel 37 and channel 38 is untouched.
    form->ChannelProperties(37, &processor);
    EXPECT_EQ(processor.ChannelDelay[37], 50);
    EXPECT_EQ(processor.ChannelDelay[38], 0);
    EXPECT_EQ(reporter->Questions(TRecordedQuestion::Dialog).size(), 1);
    EXPECT_EQ(form->lbChannel->text(), "Channel");
    EXPECT_EQ(form->btOk->text().remove('&'), "OK");
}

TEST_F(OutputProperties, RangesAndStoredValuesOutsideThem)
{
    EXPECT_EQ(form->edChannel->minimum(), 1);
    EXPECT_EQ(form->edChannel->maximum(), 2048);
    EXPECT_EQ(form->edDelay->minimum(), 0);
    EXPECT_EQ(form->edDelay->maximum(), 50);
    EXPECT_EQ(form->edDelay->tickInterval(), 10);

    // The window's command opens channel 1.
    processor.ChannelDelay[1] = 3;
    form->Load(1, &processor);
    EXPECT_EQ(form->edDelay->value(), 3);
    EXPECT_EQ(form->lbDelay->text(), FormatTime(60));

    // A channel above 2048 is clamped to 2048, and Up at the maximum stays there.
    form->Load(3000, &processor);
    EXPECT_EQ(form->edChannel->value(), 2048);
    QTest::keyClick(form->edChannel, Qt::Key_Up);
    EXPECT_EQ(form->edChannel->value(), 2048);

    // A delay beyond the bar (from a file) is shown, not rewritten, until the bar moves.
    processor.ChannelDelay[5] = 120;
    form->edChannel->setValue(5);
    // The stored 120 puts the bar at its limit of 50, while the label reports 120 * 20 = 2400; the
    // store keeps 120 until the bar is moved.
    EXPECT_EQ(form->edDelay->value(), 50);
    EXPECT_EQ(form->lbDelay->text(), FormatTime(2400));
    EXPECT_EQ(processor.ChannelDelay[5], 120);
    form->edDelay->setValue(49);
    EXPECT_EQ(processor.ChannelDelay[5], 49);
}
