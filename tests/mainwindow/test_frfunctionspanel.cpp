// The functions panel on the real main window: rebuilt for the fixtures selected
// on the fixture panel, its faders, buttons, picker and description faders
// reaching the output frame, its status labels, value texts and scrolling.

#include "common/dmxpublic.h"
#include "common/dmxutilsgui.h"
#include "common/language.h"
#include "mainwindow/frconfig.h"
#include "mainwindow/frdevicelistbuttons.h"
#include "mainwindow/frfixturearea.h"
#include "mainwindow/frfunctionspanel.h"
#include "mainwindow/frmain.h"
#include "mainwindow/frmainwidgets.h"
#include "mainwindow/frmaintoolbar.h"
#include "mainwindow/froutputpanel.h"
#include "mainwindow/frpadpanel.h"
#include "show/classcontrols.h"
#include "show/classdevice.h"
#include "support/mainwindowtest.h"
#include "support/testreporter.h"
#include "support/testsupport.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QSplitter>
#include <QTest>

#include <algorithm>
#include <functional>

namespace {

// Drives the real main window's functions panel through gtest cases that each build a window of
// made-up fixtures, select some of them on the fixture list and then work the panel's faders,
// buttons, colour picker, captions and scroll bars. Results are checked in the engine's manual
// buffers and switch flags, and in ChannelOut once tick() has run the time base. startWith has to
// come first, because every helper dereferences window. The window's timers are stopped, so
// output, label refreshes and rebuilds happen only when a case calls for them. The parameter
// library is global, so it is cleared before and after each case.
struct TFix {
    QString name;
    int start = 1;
    std::function<void(TDevice&)> setup;
};

// Channels are counted from the fixture's start channel: with the default 5, a fixture at 1 writes
// output 5 and one at 20 writes output 24 (start + channel - 1).
void Dimmer(TDevice& d, int channel = 5)
{
    d.DimmerAvailable = true;
    d.DimmerChannel = channel;
}

// Only one of IsCMY and IsRGB is set, and both kinds use channels 1 to 3, so a fixture starting at
// 40 fills outputs 40, 41 and 42, which is what frame(40) reads.
void Mixing(TDevice& d, bool cmy)
{
    (cmy ? d.IsCMY : d.IsRGB) = true;
    d.CChannel = 1;
    d.MChannel = 2;
    d.YChannel = 3;
}

// Reads the colour the label actually paints with, whether SetTextColor set it on the label or the
// label took it from its parent.
QColor TextColour(QWidget* w) { return w->palette().color(QPalette::WindowText); }

// Owns the window for each case and gives the cases short ways to reach its panel, output buffers
// and timers; each helper dereferences window, so startWith must run first.
class FunctionsPanelTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        // writeQuietConfig comes after the base set-up so the window created later reads that
        // configuration.
        MainWindowFixture::SetUp();
        writeQuietConfig();
        WPVersion = QStringLiteral("999");
        // The library is process-wide, and cases fill it with colour and gobo pictures, so it
        // starts empty here and is emptied again in TearDown.
        ParameterLibrary().Clear();
    }
    void TearDown() override
    {
        // Cases that already closed and reset the window themselves, as the per-case loop further
        // down does, leave nothing to close here.
        if (window) {
            // The flag is cleared before close() so the window closes without finding unsaved
            // changes, even though a case may have marked the show modified.
            Parts(*window).Show->Modified = false;
            window->close();
        }
        window.reset();
        ParameterLibrary().Clear();
        MainWindowFixture::TearDown();
    }

    TfrmMain& startWith(const QList<TFix>& fixtures)
    {
        // Any earlier window is replaced, which lets a case call startWith again after resetting.
        window = std::make_unique<TfrmMain>();
        TfrmMain& w = *window;
        // With the time base, interface and refresh timers stopped, values reach ChannelOut only
        // through tick(), and labels change only through an explicit refresh. No background tick
        // can race the checks.
        Parts(w).tmrTimeBase->stop();
        Parts(w).tmrProcessInterfaces->stop();
        Parts(w).tmrRefreshData->stop();
        // Fixtures are placed 60 pixels apart on the fixture area, so none of them overlap.
        int x = 0;
        for (const TFix& f : fixtures) {
            auto d = std::make_unique<TDevice>();
            d->DeviceName = f.name;
            d->StartChannel = f.start;
            // Eight channels each: cases start fixtures at least 10 channels apart so their
            // outputs never overlap. A setup may still raise the count, as the 400-description
            // case does.
            d->ChannelCount = 8;
            d->X = x;
            x += 60;
            // An empty setup, as with fixture C in the first case, leaves a plain fixture with no
            // functions.
            if (f.setup)
                f.setup(*d);
            // The default picture is made after setup, so it is built from the flags the setup
            // chose.
            d->PDefaultImage();
            Parts(w).Show->Devices.push_back(std::move(d));
        }
        // The device list has to know the new devices before select() can find their buttons by
        // name.
        Parts(w).FixtureArea->RefreshDeviceList();
        QApplication::processEvents();
        return w;
    }
    // Selects the fixtures named and rebuilds the panel as the delayed timer would.
    void select(const QStringList& names)
    {
        TdeviceListButtons& list = *Ui(Parts(*window).FixtureArea).DeviceList;
        list.UnselectAll(false);
        for (const QString& n : names)
            list.Select(n, false);
        // A selection change starts the delayed rebuild timer. Stopping it keeps a second rebuild
        // from running later in the case, after ProcessList has already rebuilt the panel here.
        Parts(*window).tmrProcess->stop();
        Parts(*window).FunctionsPanel->ProcessList();
    }
    TFunctionsPanel& panel() { return *Parts(*window).FunctionsPanel; }
    // Fader, value label and caption are indexed by role constants such as frDimmer or FADER_C,
    // which makes each accessor a fixed slot whatever the selection is.
    QSlider* fader(int f) { return Ui(panel()).Faders[static_cast<std::size_t>(f)]; }
    QString valueText(int f) { return Ui(panel()).ValueLabels[static_cast<std::size_t>(f)]->text(); }
    QLabel* label(int r) { return Ui(panel()).RoleLabels[static_cast<std::size_t>(r)]; }
    TDevice& device(const char* name) { return *Parts(*window).FixtureArea->GetDevice(QString::fromLatin1(name)); }
    TProcessOutput& out() { return Parts(*window).Engine->WProcessOutput; }
    // Runs one time-base step by hand, which is what copies the engine's values into ChannelOut.
    void tick() { window->tmrTimeBaseTimer(); }
    // Three consecutive outputs, for example the C, M and Y (or R, G, B) channels of a mixing
    // fixture.
    std::array<int, 3> frame(int first) { return {ChannelOut[first], ChannelOut[first + 1], ChannelOut[first + 2]}; }

};

TEST_F(FunctionsPanelTest, ARoleFaderWritesEverySelectedFixtureThatHasTheRole)
{
    // A's dimmer is output 5, B's is output 24 and C's channel 5 would be output 44. C has no
    // dimmer, so it must stay 0.
    startWith({{"A", 1, [](TDevice& d) { Dimmer(d); }},
               {"B", 20, [](TDevice& d) { Dimmer(d); }},
               {"C", 40, {}}});
    // The order of the names does not matter here because both selected fixtures get the same
    // value.
    select({"B", "A"});
    EXPECT_TRUE(fader(frDimmer)->isVisible());
    EXPECT_TRUE(label(frDimmer)->isVisible());
    EXPECT_FALSE(fader(frIris)->isVisible());
    // Moving the fader updates its value text at once, but the output frame only changes on the
    // next tick.
    fader(frDimmer)->setValue(200);
    EXPECT_EQ(valueText(frDimmer), QStringLiteral("200"));
    tick();
    EXPECT_EQ(ChannelOut[5], 200);
    EXPECT_EQ(ChannelOut[24], 200);
    EXPECT_EQ(ChannelOut[44], 0);
    // Writes change the output, not the show.
    EXPECT_FALSE(Parts(*window).Show->Modified);

    // A fixture without a dimmer in the selection: no dimmer section at all.
    select({"A", "C"});
    EXPECT_FALSE(fader(frDimmer)->isVisible());
    EXPECT_FALSE(label(frDimmer)->isVisible());
    // The fader kept its place; nothing selected leaves an empty page.
    EXPECT_EQ(fader(frDimmer)->value(), 200);
    select({});
    // An empty selection builds no macro buttons and leaves the functions scroll bar with no
    // range.
    EXPECT_TRUE(Ui(panel()).MacroButtons.empty());
    EXPECT_EQ(Ui(panel()).vFunctions->maximum(), 0);
}

TEST_F(FunctionsPanelTest, RangeButtonsAndPickerColourWheelRGBAndCMYFixtures)
{
    // A names Red at 10-19 and Blue at 20-29, while B names Red only, at 40-49. Only Red is
    // common, so it is the only button.
    startWith({{"A", 1,
                [](TDevice& d) {
                    d.ColorIAvailable = true;
                    d.ColorIChannel = 4;
                    d.ColorI.AddParameterValue(QStringLiteral("Red"), 10, 19, 0);
                    d.ColorI.AddParameterValue(QStringLiteral("Blue"), 20, 29, 0);
                }},
               {"B", 20,
                [](TDevice& d) {
                    d.ColorIAvailable = true;
                    d.ColorIChannel = 4;
                    d.ColorI.AddParameterValue(QStringLiteral("Red"), 40, 49, 0);
                }},
               {"RGB", 40, [](TDevice& d) { Mixing(d, false); }},
               {"CMY", 50, [](TDevice& d) { Mixing(d, true); }}});
    // The library as a show fills it: a pure red picture and a blue one.
    ParameterLibrary().Color.Add(QStringLiteral("Red"), QStringLiteral("G"));
    ParameterLibrary().Color.Add(QStringLiteral("Blue"), QStringLiteral("O"));

    // Two wheels: the one name they share, each fixture its own range.
    select({"A", "B"});
    ASSERT_EQ(Ui(panel()).ValueButtons.size(), 1u);
    TParameterButton* red = Ui(panel()).ValueButtons[0];
    EXPECT_EQ(red->toolTip(), QStringLiteral("Red"));
    EXPECT_EQ(red->GetB(), 255);
    EXPECT_EQ(red->GetR(), 0);
    // A click writes the low end of each fixture's own range: 10 to A's channel 4 (output 4) and
    // 40 to B's channel 4 (output 23).
    QTest::mouseClick(red, Qt::LeftButton);
    tick();
    EXPECT_EQ(ChannelOut[4], 10);
    EXPECT_EQ(ChannelOut[23], 40);
    // The fader and its text show 10, the value in A's channel, rather than B's 40.
    EXPECT_EQ(fader(frColorI)->value(), 10);
    EXPECT_EQ(valueText(frColorI), QStringLiteral("10"));
    // The wheel fader writes again once the click is over.
    EXPECT_TRUE(panel().WCanChange);
    // After the click, the fader writes the raw value to every selected wheel, so B's output 23
    // reads 77 instead of its range start.
    fader(frColorI)->setValue(77);
    tick();
    EXPECT_EQ(ChannelOut[23], 77);

    // The wheel beside RGB and CMY fixtures: a red button gives RGB red and CMY its inverse.
    select({"A", "RGB", "CMY"});
    EXPECT_TRUE(label(frColorI)->isVisible());
    EXPECT_TRUE(label(frCMY)->isVisible());
    ASSERT_EQ(Ui(panel()).ValueButtons.size(), 2u);
    QTest::mouseClick(Ui(panel()).ValueButtons[0], Qt::LeftButton);
    tick();
    EXPECT_EQ(ChannelOut[4], 10);
    EXPECT_EQ(frame(40), (std::array{255, 0, 0}));
    EXPECT_EQ(frame(50), (std::array{0, 255, 255}));

    // The picker: Y, M and C faders show the picked colour; CMY fixtures get its inverse.
    TColorPickerImage* picker = Ui(panel()).imgColor;
    ASSERT_TRUE(picker->isVisible());
    // A point well inside the picture. The expected colour is read from the picker's own image, so
    // the check does not depend on how the picture is drawn.
    const QPoint at(150, 60);
    const TColor picked = RgbToTColor(picker->Picture.pixel(at));
    // A right-button press picks as well as a left one.
    QTest::mousePress(picker, Qt::RightButton, {}, at);
    tick();
    const std::array<int, 3> rgb{TColorRed(picked), TColorGreen(picked), TColorBlue(picked)};
    EXPECT_EQ(frame(40), rgb);
    EXPECT_EQ(frame(50), (std::array{255 - rgb[0], 255 - rgb[1], 255 - rgb[2]}));
    // The C fader carries the red part and the Y fader the blue part of the picked colour, even
    // while CMY fixtures receive 255 minus each part.
    EXPECT_EQ(fader(FADER_C)->value(), rgb[0]);
    EXPECT_EQ(valueText(FADER_Y), QString::number(rgb[2]));
    // Dragging with the left button held picks again; a point off the picture is clamped.
    QMouseEvent move(QEvent::MouseMove, QPointF(-40, 900), QPointF(-40, 900), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(picker, &move);
    tick();
    const TColor corner = RgbToTColor(picker->Picture.pixel(0, PICKER_HEIGHT - 1));
    EXPECT_EQ(frame(40), (std::array{TColorRed(corner), TColorGreen(corner), TColorBlue(corner)}));

    // A CMY fixture alone holds the colour inverted; the faders keep showing the colour.
    select({"CMY"});
    QTest::mousePress(picker, Qt::LeftButton, {}, at);
    // This time the values are checked after the refresh timer, not after a tick, in the manual
    // buffer at the CMY fixture's first channel (output 50).
    window->tmrRefreshDataTimer();
    EXPECT_EQ(fader(FADER_C)->value(), rgb[0]);
    EXPECT_EQ(valueText(FADER_Y), QString::number(rgb[2]));
    EXPECT_EQ(out().ValuesManual[50], 255 - rgb[0]);
}

TEST_F(FunctionsPanelTest, MacrosAndDescriptionsInDifferentCaseShareOneControl)
{
    // A (start 10) sets channel 1 to 255 and channel 2 to 128, which lands on outputs 10 and 11.
    // B's macros use start 30.
    startWith({{"A", 10,
                [](TDevice& d) {
                    TMacro* m = d.Macros.Add(QStringLiteral("Lamp on"));
                    m->Add(1, 255);
                    m->Add(2, 128);
                    d.ChannelDesc = QStringList{"Red", "Green"};
                }},
               {"B", 30, [](TDevice& d) {
                    d.Macros.Add(QStringLiteral("LAMP ON"))->Add(1, 99);
                    d.Macros.Add(QStringLiteral("Fog & haze"))->Add(3, 7);
                    // Descriptions match without regard to case, and an empty one is skipped. Red
                    // therefore covers A's channel 1 and B's channels 1 and 3 (outputs 10, 30,
                    // 32), and Green covers A's channel 2 only.
                    d.ChannelDesc = QStringList{"red", "", "RED"};
                }}});
    select({"A", "B"});
    ASSERT_EQ(Ui(panel()).MacroButtons.size(), 2u);
    EXPECT_EQ(Ui(panel()).MacroButtons[0]->text(), QStringLiteral("Lamp on"));
    // Qt shows a single & in a button text as a mnemonic marker, so the panel doubles it to show
    // the literal character.
    EXPECT_EQ(Ui(panel()).MacroButtons[1]->text(), QStringLiteral("Fog && haze"));
    // Macros match exactly: B's "LAMP ON" is left alone.
    out().ChannelSwitch[30] = 1;
    Ui(panel()).MacroButtons[0]->click();
    EXPECT_EQ(out().ValuesManual[10], 255);
    EXPECT_EQ(out().ValuesManual[11], 128);
    EXPECT_EQ(out().ValuesManual[30], 0);
    EXPECT_EQ(out().ChannelSwitch[30], 1);
    Ui(panel()).MacroButtons[1]->click();
    // B's "Fog & haze" writes 7 to its channel 3, which is output 32.
    EXPECT_EQ(out().ValuesManual[32], 7);
    out().ChannelSwitch[30] = 0;

    ASSERT_EQ(panel().DescriptionFaders().size(), 2u);
    TParameterInterface* red = panel().DescriptionFaders()[0];
    // Until a label refresh has run, a description caption reads "[not all]".
    EXPECT_EQ(red->FURLLabel->text(), QStringLiteral("Red [not all] "));
    EXPECT_EQ(panel().DescriptionFaders()[1]->FURLLabel->text(), QStringLiteral("Green [not all] "));
    red->FSlider->setValue(60);
    tick();
    // The one fader reaches all three channels under the Red description. A's Green channel,
    // output 11, keeps the macro's 128.
    EXPECT_EQ(ChannelOut[10], 60);
    EXPECT_EQ(ChannelOut[30], 60);
    EXPECT_EQ(ChannelOut[32], 60);
    EXPECT_EQ(ChannelOut[11], 128);
    // One of its channels on manual (all are): the caption click puts all on scene.
    Parts(*window).FunctionsPanel->RefreshLabels();
    EXPECT_EQ(red->FURLLabel->text(), QStringLiteral("Red [manual] "));
    // All three channels are on manual, so the click moves every one of them to scene (the
    // switches add up to 3). The second click finds all on scene and moves all back (sum 0).
    QTest::mouseClick(red->FURLLabel, Qt::LeftButton);
    EXPECT_EQ(out().ChannelSwitch[10] + out().ChannelSwitch[30] + out().ChannelSwitch[32], 3);
    Parts(*window).FunctionsPanel->RefreshLabels();
    EXPECT_EQ(red->FURLLabel->text(), QStringLiteral("Red [program/scene] "));
    QTest::mouseClick(red->FURLLabel, Qt::LeftButton);
    EXPECT_EQ(out().ChannelSwitch[10] + out().ChannelSwitch[30] + out().ChannelSwitch[32], 0);
}

TEST_F(FunctionsPanelTest, SwitchCombinationsShowOnTheLabels)
{
    // A's dimmer, pan and fine pan are outputs 5, 6 and 7. B's dimmer is output 24. The two
    // descriptions differ only in case, so they share one fader.
    startWith({{"A", 1,
                [](TDevice& d) {
                    Dimmer(d);
                    d.PanAvailable = true;
                    d.PanChannel = 6;
                    d.FinePanAvailable = true;
                    d.FinePanChannel = 7;
                    d.ChannelDesc = QStringList{"", "", "", "", "Dim"};
                }},
               {"B", 20,
                [](TDevice& d) {
                    Dimmer(d);
                    d.ChannelDesc = QStringList{"", "", "", "", "dim"};
                }}});
    select({"A", "B"});
    // The role label is green when every channel is on scene, red when they are mixed and navy
    // when all are on manual. The description caption uses the other order: red, navy and green.
    const QColor navy(0, 0, 0x80), green(0, 0x80, 0), red(0xFF, 0, 0);
    struct Case {
        int a, b; // dimmer switches
        const char* dimmer;
        QColor colour;
        const char* description;
        QColor descriptionColour;
    } cases[] = {
        {1, 1, "dimmer [program/scene] Shift+J", green, "Dim [program/scene] ", red},
        {0, 1, "dimmer [not all] Shift+J", red, "Dim [not all] ", navy},
        {5, 0, "dimmer [not all] Shift+J", red, "Dim [not all] ", navy},
        {0, 0, "dimmer [manual] Shift+J", navy, "Dim [manual] ", green},
    };
    // The pan/tilt pad belongs to the pad panel, yet the functions panel's refresh sets its
    // caption too.
    QLabel* pad = Ui(Parts(*window).PadPanel).lbPad;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dimmer);
        // The switches are written straight into the engine. Only the refresh below brings them
        // onto the labels.
        out().ChannelSwitch[5] = static_cast<std::uint8_t>(c.a);
        out().ChannelSwitch[24] = static_cast<std::uint8_t>(c.b);
        // The one-second refresh shows the status in edit-DMX mode.
        window->tmrRefreshDataTimer();
        EXPECT_EQ(label(frDimmer)->text(), QString::fromLatin1(c.dimmer));
        EXPECT_EQ(TextColour(label(frDimmer)), c.colour);
        TParameterInterface* dim = panel().DescriptionFaders().at(0);
        EXPECT_EQ(dim->FURLLabel->text(), QString::fromLatin1(c.description));
        EXPECT_EQ(TextColour(dim->FURLLabel), c.descriptionColour);
        // Pan and fine pan stay at 0 through every case, so the pad keeps reading manual.
        EXPECT_EQ(pad->text(), QStringLiteral("pan/tilt [manual] Shift+Esc"));
    }
    // The pad counts channels: one of pan and fine pan on scene.
    out().ChannelSwitch[7] = 1;
    Parts(*window).FunctionsPanel->RefreshLabels();
    EXPECT_EQ(pad->text(), QStringLiteral("pan/tilt [not all] Shift+Esc"));
    EXPECT_FALSE(pad->isHidden());
    // Without a pan fixture in the selection, the rebuild hides the pad altogether.
    select({"B"});
    EXPECT_TRUE(pad->isHidden());

    // Clicking the label: to scene unless all are on scene.
    select({"A", "B"});
    // Only A's dimmer is on scene, so the first click moves B's to scene as well. The second click
    // finds both on scene and returns both to manual.
    out().ChannelSwitch[5] = 1;
    QTest::mouseClick(label(frDimmer), Qt::LeftButton);
    EXPECT_EQ(out().ChannelSwitch[24], 1);
    QTest::mouseClick(label(frDimmer), Qt::LeftButton);
    EXPECT_EQ(out().ChannelSwitch[5] + out().ChannelSwitch[24], 0);

    // In playback mode the refresh leaves the labels as they are.
    window->btPlaybackClick();
    // In edit mode this switch would turn the label to "[not all]"; here the text must stay as the
    // last refresh left it.
    out().ChannelSwitch[5] = 1;
    window->tmrRefreshDataTimer();
    EXPECT_EQ(label(frDimmer)->text(), QStringLiteral("dimmer [manual] Shift+J"));
}

TEST_F(FunctionsPanelTest, PercentDisplayFollowsTheOptionsDialog)
{
    startWith({{"A", 1,
                [](TDevice& d) {
                    Dimmer(d);
                    d.ChannelDesc = QStringList{"Dim"};
                }}});
    select({"A"});
    // Both the dimmer fader and the description fader hold 128 before the option is changed.
    fader(frDimmer)->setValue(128);
    panel().DescriptionFaders().at(0)->FSlider->setValue(128);
    EXPECT_EQ(valueText(frDimmer), QStringLiteral("128"));
    // The queued handler runs when the options dialog opens as a modal dialog. It ticks the
    // percent entry by its shown text, presses OK and returns the dialog's result.
    reporter->QueueDialog([](QDialog& d) {
        auto& c = static_cast<TfrmConfig&>(d);
        for (int i = 0; i < c.check->count(); ++i)
            if (c.check->item(i)->text() == LOptionsShowDMXAsPercent)
                c.check->item(i)->setCheckState(Qt::Checked);
        c.btOk->click();
        return d.result();
    });
    Ui(Parts(*window).ToolBar).mnuGeneralOptions->trigger();
    ASSERT_TRUE(WPShowDMXAsPercent);
    // The value texts are redrawn at once without a rebuild: 128 / 255 * 100 = 50.196..., shown
    // with one decimal as 50.2. A fader at 0 still reads "0".
    EXPECT_EQ(valueText(frDimmer), QStringLiteral("50.2"));
    EXPECT_EQ(valueText(FADER_C), QStringLiteral("0"));
    EXPECT_EQ(panel().DescriptionFaders().at(0)->FValueLabel->text(), QStringLiteral("50.2"));
}

TEST_F(FunctionsPanelTest, EachPageKeepsItsOwnScrollPosition)
{
    QList<TFix> many;
    // Twelve fixtures, each with five function faders, one macro and two descriptions, are meant
    // to overflow both pages of a 750 by 400 window. Starts 10 apart keep their eight channels
    // from overlapping.
    for (int i = 0; i < 12; ++i)
        many.append({QStringLiteral("F%1").arg(i), 1 + 10 * i, [i](TDevice& d) {
                         Dimmer(d, 1);
                         d.IrisAvailable = d.FocusAvailable = d.ZoomAvailable = d.FrostAvailable = true;
                         d.IrisChannel = 2;
                         d.FocusChannel = 3;
                         d.ZoomChannel = 4;
                         d.FrostChannel = 5;
                         d.Macros.Add(QStringLiteral("M%1").arg(i));
                         d.ChannelDesc = QStringList{QStringLiteral("D%1").arg(i), QStringLiteral("E%1").arg(i)};
                     }});
    TfrmMain& w = startWith(many);
    w.resize(750, 400);
    QApplication::processEvents();
    QStringList names;
    for (const TFix& f : many)
        names << f.name;
    TFunctionsPanel& p = panel();
    select(names);
    ASSERT_GT(Ui(p).vFunctions->maximum(), 40);
    // The steps follow the range: a page is a third of the maximum and a single step a sixth, each
    // at least 1.
    EXPECT_EQ(Ui(p).vFunctions->pageStep(), std::max(1, Ui(p).vFunctions->maximum() / 3));
    EXPECT_EQ(Ui(p).vFunctions->singleStep(), std::max(1, Ui(p).vFunctions->maximum() / 6));
    const int dimmerTop = label(frDimmer)->y();
    const int macroTop = Ui(p).MacroButtons[3]->y();
    // Scrolling moves every widget on the page up by the same amount, and a fader stays 18 pixels
    // below its caption.
    Ui(p).vFunctions->setValue(40);
    EXPECT_EQ(label(frDimmer)->y(), dimmerTop - 40);
    EXPECT_EQ(Ui(p).MacroButtons[3]->y(), macroTop - 40);
    EXPECT_EQ(fader(frDimmer)->y(), label(frDimmer)->y() + 18);

    // The description page has its own bar and position, so scrolling it by 10 leaves the
    // functions page's 40 as it was.
    Ui(p).btDescription->click();
    EXPECT_TRUE(Ui(p).pnlFunctions->isHidden());
    EXPECT_FALSE(Ui(p).pnlDescriptions->isHidden());
    QApplication::processEvents();
    ASSERT_GT(Ui(p).vDescriptions->maximum(), 10);
    const int descTop = p.DescriptionFaders()[2]->y();
    Ui(p).vDescriptions->setValue(10);
    EXPECT_EQ(p.DescriptionFaders()[2]->y(), descTop - 10);
    EXPECT_EQ(p.WPositionF, 40);
    EXPECT_EQ(p.WPositionD, 10);

    // A rebuild starts both pages unscrolled, their bars at 0, the page shown kept.
    Parts(w).FunctionsPanel->ProcessList();
    EXPECT_EQ(p.WPositionF, 0);
    EXPECT_EQ(p.WPositionD, 0);
    EXPECT_EQ(Ui(p).vFunctions->value(), 0);
    EXPECT_EQ(Ui(p).vDescriptions->value(), 0);
    EXPECT_EQ(p.DescriptionFaders()[0]->y(), 0);
    EXPECT_EQ(Ui(p).MacroButtons[0]->y(), 0);
    EXPECT_FALSE(Ui(p).pnlDescriptions->isHidden());
    // The two page buttons act as a pair: checking one unchecks the other.
    Ui(p).btFunction->click();
    EXPECT_FALSE(Ui(p).pnlFunctions->isHidden());
    EXPECT_TRUE(Ui(p).btFunction->isChecked());
    EXPECT_FALSE(Ui(p).btDescription->isChecked());

    // Pages that fit get no range and keep the steps the bars had.
    const int pageStep = Ui(p).vFunctions->pageStep();
    const int singleStep = Ui(p).vDescriptions->singleStep();
    select({});
    EXPECT_EQ(Ui(p).vFunctions->maximum(), 0);
    EXPECT_EQ(Ui(p).vDescriptions->maximum(), 0);
    EXPECT_EQ(Ui(p).vFunctions->pageStep(), pageStep);
    EXPECT_EQ(Ui(p).vDescriptions->singleStep(), singleStep);
}

TEST_F(FunctionsPanelTest, ButtonsStandAtTheirPlacesForTheWidth)
{
    QStringList names;
    for (int i = 0; i < 8; ++i)
        names << QStringLiteral("C%1").arg(i);
    // Eight colour names with empty ranges and one macro are enough to fill more than one row of
    // buttons at the widths used.
    startWith({{"A", 1, [names](TDevice& d) {
                    d.ColorIAvailable = true;
                    d.ColorIChannel = 1;
                    for (const QString& n : names)
                        d.ColorI.AddParameterValue(n, 0, 0, 0);
                    d.Macros.Add(QStringLiteral("Lamp"));
                }}});
    for (const QString& n : names)
        ParameterLibrary().Color.Add(n, QStringLiteral("G"));
    // The splitter sizes are chosen so the page comes out exactly 200 pixels wide, which the
    // assertion checks before any geometry is compared.
    Parts(*window).splitterLeftRight->setSizes({400, 216});
    QApplication::processEvents();
    ASSERT_EQ(Ui(panel()).pnlF->width(), 200);
    select({"A"});
    ASSERT_EQ(Ui(panel()).ValueButtons.size(), 8u);
    // Buttons are 32 square on a 33-pixel pitch from x = 4. At this width six fit in a row, so the
    // seventh and eighth start the next row at 4 and 37.
    const int lefts[] = {4, 37, 70, 103, 136, 169, 4, 37};
    // The 20-pixel macro button fills y 0 to 19, the colour caption stands at 21, and the first
    // row of buttons comes 18 + 5 pixels below it, at y 44.
    const int row1 = 21 + 18 + 5;
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_EQ(Ui(panel()).ValueButtons[i]->geometry(), QRect(lefts[i], i < 6 ? row1 : row1 + 33, 32, 32)) << i;
    EXPECT_EQ(Ui(panel()).MacroButtons[0]->geometry(), QRect(0, 0, 200, 20));
    EXPECT_EQ(label(frColorI)->y(), 21);
    // The fader comes below both rows of buttons (21 + 18 + 33 + 39 = 111) and starts 28 pixels
    // in, leaving 200 - 28 = 172 for its width. Its value label sits in those first 22 pixels, 2
    // lower.
    EXPECT_EQ(fader(frColorI)->geometry(), QRect(28, 21 + 18 + 33 + 39, 172, 29));
    EXPECT_EQ(Ui(panel()).ValueLabels[frColorI]->geometry(), QRect(0, 21 + 18 + 33 + 39 + 2, 22, 16));

    // A narrower page rebuilds itself: five buttons to a row.
    Parts(*window).splitterLeftRight->setSizes({446, 186});
    QApplication::processEvents();
    ASSERT_EQ(Ui(panel()).pnlF->width(), 170);
    // At 170 pixels only five fit in a row, so the sixth button (index 5) moves to the start of
    // the second row.
    EXPECT_EQ(Ui(panel()).ValueButtons[5]->geometry().topLeft(), QPoint(4, row1 + 33));
    // Only what is shown has widgets; those of earlier rebuilds are gone.
    EXPECT_EQ(Ui(panel()).pnlF->findChildren<TParameterButton*>().size(), 8);
    EXPECT_EQ(Ui(panel()).pnlF->findChildren<QToolButton*>().size(), 9);
    // The page buttons share their bar in two halves.
    const int bar = Ui(panel()).pnlButtonsParameter->width();
    EXPECT_EQ(Ui(panel()).btFunction->geometry(), QRect(0, 0, bar / 2, 32));
    // The description button starts one pixel after the half and is one pixel narrower, leaving a
    // one-pixel gap between the two.
    EXPECT_EQ(Ui(panel()).btDescription->geometry(), QRect(bar / 2 + 1, 0, bar / 2 - 1, 32));
}

TEST_F(FunctionsPanelTest, TheEditStripTakesTwoColumnsWhenLow)
{
    // No fixtures are needed; only the fixture area's edit strip is laid out.
    startWith({});
    TFixtureArea& a = *Parts(*window).FixtureArea;
    // Only the height is set. The strip chooses its own width from it: 64 (two columns) at 150
    // pixels high, 32 (one column) at 300.
    Ui(a).pnlEditControl->resize(Ui(a).pnlEditControl->width(), 150);
    EXPECT_EQ(Ui(a).pnlEditControl->width(), 64);
    EXPECT_EQ(Ui(a).btShowConfig->geometry(), QRect(0, 0, 32, 86));
    // In two columns the direction buttons fill the second column, with the edit-mode button at
    // its bottom (118 + 32 = 150).
    EXPECT_EQ(Ui(a).btZezeDIR1->geometry(), QRect(32, 0, 32, 102));
    EXPECT_EQ(Ui(a).btEditMode->geometry(), QRect(32, 118, 32, 32));
    Ui(a).pnlEditControl->resize(Ui(a).pnlEditControl->width(), 300);
    EXPECT_EQ(Ui(a).pnlEditControl->width(), 32);
    EXPECT_EQ(Ui(a).btShowConfig->geometry(), QRect(0, 0, 32, 156));
    // In one column every button is stacked, with the direction buttons below the show button,
    // which is now 156 high.
    EXPECT_EQ(Ui(a).btZezeDIR1->geometry(), QRect(0, 156, 32, 32));
    EXPECT_EQ(Ui(a).btZezeDIR5->geometry(), QRect(0, 252, 32, 16));
}

TEST_F(FunctionsPanelTest, NextValueClicksTheButtonsInTurnAcrossRebuilds)
{
    startWith({{"A", 1, [](TDevice& d) {
                    d.GoboIAvailable = true;
                    d.GoboIChannel = 2;
                    // Three gobos with ranges 10-19, 20-29 and 30-39 on channel 2. Each press
                    // writes the next button's range start.
                    d.GoboI.AddParameterValue(QStringLiteral("G1"), 10, 19, 0);
                    d.GoboI.AddParameterValue(QStringLiteral("G2"), 20, 29, 0);
                    d.GoboI.AddParameterValue(QStringLiteral("G3"), 30, 39, 0);
                }}});
    for (const char* n : {"G1", "G2", "G3"})
        ParameterLibrary().Gobo.Add(QString::fromLatin1(n), QStringLiteral("X"));
    select({"A"});
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        // Each call clicks the next button of the code in turn and wraps after the last: 10, 20,
        // 30, then 10 again.
        Parts(*window).FunctionsPanel->PNextValue(QStringLiteral("g1"));
        seen.push_back(out().ValuesManual[2]);
    }
    EXPECT_EQ(seen, (std::vector<int>{10, 20, 30, 10}));
    // Two more calls write 20 and 30, which leaves the counter at 3 just as G3 is removed.
    Parts(*window).FunctionsPanel->PNextValue(QStringLiteral("g1"));
    Parts(*window).FunctionsPanel->PNextValue(QStringLiteral("g1"));
    // Two buttons left while the counter stands at 3: the first, then the second.
    device("A").GoboI.DeleteParameterValues(QStringLiteral("G3"));
    // The rebuild leaves only two buttons, yet the counter is still in use: the next call goes
    // back to the first button (10) and the one after to the second (20).
    select({"A"});
    Parts(*window).FunctionsPanel->PNextValue(QStringLiteral("g1"));
    EXPECT_EQ(out().ValuesManual[2], 10);
    Parts(*window).FunctionsPanel->PNextValue(QStringLiteral("g1"));
    EXPECT_EQ(out().ValuesManual[2], 20);
    // No button of the code: nothing happens.
    Parts(*window).FunctionsPanel->PNextValue(QStringLiteral("c1"));
    Parts(*window).FunctionsPanel->PNextValue(QStringLiteral("zz"));
    // Codes with no button leave the last written value, 20, in place.
    EXPECT_EQ(out().ValuesManual[2], 20);
}

TEST_F(FunctionsPanelTest, ASelectionChangeDuringARebuildEndsOnTheLastSelection)
{
    startWith({{"A", 1, [](TDevice& d) { Dimmer(d); }},
               {"B", 20, [](TDevice& d) { d.IrisAvailable = true; d.IrisChannel = 1; }}});
    // A wraps the panel's selection so a case can act in the middle of a rebuild, while the
    // fixtures are being looked up.
    TFunctionsPanel& p = panel();
    TTestSelection watched;
    watched.Of = &TMainWindowTestAccess::Selection(p);
    bool changed = false;
    // While the rebuild for A looks its fixtures up, the operator picks B and the
    // rebuild is asked for again.
    watched.OnGetDevices = [&](const QStringList& names) {
        // The hook acts once, and only inside a rebuild (WRefreshing set). It reselects B and asks
        // for a new rebuild while the one for A is still running.
        if (!changed && p.WRefreshing) {
            changed = true;
            TdeviceListButtons& list = *Ui(Parts(*window).FixtureArea).DeviceList;
            list.UnselectAll(false);
            list.Select(QStringLiteral("B"), false);
            p.ProcessList();
        }
        // The lookup itself still goes to the wrapped selection, so the rebuild for A carries on
        // with real devices.
        return watched.Of->GetDevices(names);
    };
    TMainWindowTestAccess::SetSelection(p, watched);
    select({"A"});
    EXPECT_TRUE(changed);
    // Once finished, the panel is no longer refreshing and shows the last selection, B's iris,
    // rather than A's dimmer.
    EXPECT_FALSE(p.WRefreshing);
    EXPECT_FALSE(fader(frDimmer)->isVisible());
    EXPECT_TRUE(fader(frIris)->isVisible());
    // Names that find no fixture are skipped.
    TMainWindowTestAccess::SetSelection(p, *watched.Of);
    Parts(*window).Show->Devices.erase(Parts(*window).Show->Devices.begin());
    Parts(*window).FunctionsPanel->ProcessList();
    EXPECT_TRUE(fader(frIris)->isVisible());
}

TEST_F(FunctionsPanelTest, TheWindowRebuildsAfterTheSelectionSettlesAndForANewShow)
{
    startWith({{"A", 1, [](TDevice& d) { Dimmer(d); }}});
    TfrmMain& w = *window;
    // A real click on the fixture's button starts the delayed rebuild instead of rebuilding at
    // once.
    QTest::mouseClick(Ui(Parts(w).FixtureArea).DeviceList->ButtonOf(QStringLiteral("A")), Qt::LeftButton);
    EXPECT_TRUE(Parts(w).tmrProcess->isActive());
    EXPECT_FALSE(fader(frDimmer)->isVisible());
    // The first firing of the timer builds nothing. Only the second builds the panel and stops the
    // timer, so the rebuild waits until the selection has stood unchanged.
    w.tmrProcessTimer();
    EXPECT_FALSE(fader(frDimmer)->isVisible());
    w.tmrProcessTimer();
    EXPECT_TRUE(fader(frDimmer)->isVisible());
    EXPECT_FALSE(Parts(w).tmrProcess->isActive());

    // A new show empties the devices and the panel with them, so the dimmer fader is no longer
    // shown.
    Ui(Parts(w).ToolBar).btNew->click();
    EXPECT_TRUE(Parts(w).Show->Devices.empty());
    EXPECT_FALSE(fader(frDimmer)->isVisible());
}

// Whatever changed the channels, the faders show what the first selected fixture's
// channel holds once the change is done.
TEST_F(FunctionsPanelTest, TheFadersShowWhatTheirChannelsHold)
{
    // A's channel 1 serves both the dimmer fader and the "Dim" description fader, so both controls
    // must show the same value after each change.
    const auto dimmerAndDescription = [](TDevice& d) {
        Dimmer(d, 1);
        d.ChannelDesc = QStringList{"Dim"};
    };
    struct Case {
        const char* name;
        std::function<void()> change;
        int shown;
    } cases[] = {
        {"the output panel's Reset",
         [this] { Ui(Parts(*window).OutputPanel).bt0r->click(); }, 0},
        {"scenes copied to manual",
         [this] {
             // The scene value is placed in the engine first, so copying scenes to manual leaves
             // 33 in channel 1.
             out().ValuesScene[1] = 33;
             Ui(Parts(*window).OutputPanel).bt0sm->click();
         },
         33},
        {"another fixture selected", [this] { select({"B"}); }, 0},
        {"a macro button",
         [this] {
             ASSERT_EQ(Ui(panel()).MacroButtons.size(), 1u);
             Ui(panel()).MacroButtons[0]->click();
         },
         66},
        {"anything else, at the next second",
         [this] {
             out().ValuesManual[1] = 44;
             window->tmrRefreshDataTimer();
         },
         44},
    };
    // Each case gets a fresh window built with the same two fixtures and is closed at the end, so
    // no case sees what the one before left behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startWith({{"A", 1,
                    [&](TDevice& d) {
                        dimmerAndDescription(d);
                        TMacro* m = d.Macros.Add(QStringLiteral("Half"));
                        // The macro item is added directly, with channel 1 and value 66, instead
                        // of through Add.
                        m->MacroItems.push_back(TMacroItem{1, 66});
                    }},
                   {"B", 20, dimmerAndDescription}});
        select({"A"});
        // The fader starts at 255, so every case has to move it away from a value it holds
        // already.
        fader(frDimmer)->setValue(255);
        ASSERT_EQ(out().ValuesManual[1], 255);
        c.change();
        EXPECT_EQ(fader(frDimmer)->value(), c.shown);
        EXPECT_EQ(valueText(frDimmer), QString::number(c.shown));
        ASSERT_EQ(panel().DescriptionFaders().size(), 1u);
        EXPECT_EQ(panel().DescriptionFaders()[0]->FSlider->value(), c.shown);
        EXPECT_EQ(panel().DescriptionFaders()[0]->FValueLabel->text(), QString::number(c.shown));
        // The window is closed and reset here, so TearDown finds none left after the last case.
        Parts(*window).Show->Modified = false;
        window->close();
        window.reset();
    }
}

// The description faders are made when their page is first shown (thousands on a
// rig of LED panels), and then show what the refreshes before found.
TEST_F(FunctionsPanelTest, DescriptionFadersMadeWhenShownShowTheRefreshesBefore)
{
    startWith({{"A", 1, [](TDevice& d) { d.ChannelDesc = QStringList{"Red", "Green", "Blue"}; }},
               {"B", 20, [](TDevice& d) { d.ChannelDesc = QStringList{"red", "Green"}; }}});
    // Faders put away by a rebuild are hidden until they go.
    auto made = [this] {
        const auto all = Ui(panel()).pnlD->findChildren<TParameterInterface*>();
        return std::count_if(all.begin(), all.end(), [](QWidget* w) { return !w->isHidden(); });
    };
    select({"A", "B"});
    // The description page is not shown, so selecting builds no faders for it.
    EXPECT_EQ(made(), 0);
    // Red on scene, Green half on scene, Blue on manual.
    out().ChannelSwitch[1] = out().ChannelSwitch[20] = out().ChannelSwitch[2] = 1;
    out().ValuesManual[1] = 90;
    out().ValuesManual[3] = 7;
    window->tmrRefreshDataTimer();
    EXPECT_EQ(made(), 0) << "the refreshes make no faders";
    // Showing the page builds the three faders from what the earlier refresh found. No further
    // refresh comes before the checks.
    Ui(panel()).btDescription->click();
    ASSERT_EQ(made(), 3);
    const auto& faders = panel().DescriptionFaders();
    struct Case {
        const char* caption;
        int position;
        const char* value;
    } cases[] = {{"Red [program/scene] ", 90, "90"}, {"Green [not all] ", 0, "0"}, {"Blue [manual] ", 7, "7"}};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].caption);
        EXPECT_EQ(faders[i]->FURLLabel->text(), QString::fromLatin1(cases[i].caption));
        EXPECT_EQ(faders[i]->FSlider->value(), cases[i].position);
        EXPECT_EQ(faders[i]->FValueLabel->text(), QString::fromLatin1(cases[i].value));
    }
    faders[2]->FSlider->setValue(40);
    EXPECT_EQ(out().ValuesManual[3], 40);
    // With their page shown, a rebuild makes them at once, before any refresh.
    select({"B"});
    ASSERT_EQ(made(), 2);
    EXPECT_EQ(panel().DescriptionFaders()[0]->FURLLabel->text(), QStringLiteral("red [not all] "));
    EXPECT_EQ(panel().DescriptionFaders()[1]->FSlider->value(), 0);
}

// A rig of LED panels describes thousands of channels: with the descriptions page
// shown, a selection change makes faders only around the view, and scrolling shows
// every description with what the refreshes found and what its fader was moved to.
TEST_F(FunctionsPanelTest, ManyDescriptionsShowRightWhereverThePageIsScrolled)
{
    // 400 descriptions on one fixture make the page far taller than the window, so only a part of
    // the faders can exist at a time.
    constexpr int COUNT = 400;
    TfrmMain& w = startWith({{"A", 1, [](TDevice& d) {
                                  d.ChannelCount = COUNT;
                                  for (int i = 1; i <= COUNT; ++i)
                                      d.ChannelDesc << QStringLiteral("D%1").arg(i);
                              }}});
    w.resize(750, 400);
    QApplication::processEvents();
    TFunctionsPanel& p = panel();
    Ui(p).btDescription->click();
    // Every channel on scene but one; values the refresh finds.
    for (int c = 1; c <= COUNT; ++c) {
        // Every description is on scene except the 300th. Each value is c % 200 + 1, so
        // description 1 holds 2, 300 holds 101 and 400 holds 201.
        out().ChannelSwitch[c] = c == 300 ? 0 : 1;
        out().ValuesManual[c] = static_cast<std::uint8_t>(c % 200 + 1);
    }
    select({"A"});
    const auto shown = Ui(p).pnlD->findChildren<TParameterInterface*>();
    const auto made = std::count_if(shown.begin(), shown.end(), [](QWidget* f) { return !f->isHidden(); });
    EXPECT_GT(made, 0);
    // Fewer than 100 faders may exist after the rebuild, a quarter of the descriptions.
    EXPECT_LT(made, COUNT / 4) << "faders made for descriptions far from the view";
    window->tmrRefreshDataTimer();
    // The fader the user sees at the top of the page, Y pixels down.
    auto seenAt = [&p](int Y) -> TParameterInterface* {
        for (TParameterInterface* f : Ui(p).pnlD->findChildren<TParameterInterface*>())
            if (!f->isHidden() && f->y() <= Y && Y < f->y() + f->height())
                return f;
        return nullptr;
    };
    // Each description takes DESCRIPTION_HEIGHT plus a one-pixel gap, so description n begins at
    // (n - 1) * row on the page.
    const int row = DESCRIPTION_HEIGHT + 1;
    struct Case {
        int description; // from 1
        const char* caption;
    } cases[] = {{1, "D1 [program/scene] "}, {300, "D300 [manual] "}, {COUNT, "D400 [program/scene] "},
                 {150, "D150 [program/scene] "}, {2, "D2 [program/scene] "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // The bar is clamped to its maximum for the last descriptions. The expected y therefore
        // subtracts the position actually reached (WPositionD) instead of the one asked for.
        Ui(p).vDescriptions->setValue(std::min(Ui(p).vDescriptions->maximum(), (c.description - 1) * row));
        const int y = (c.description - 1) * row - p.WPositionD;
        TParameterInterface* f = seenAt(y);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->y(), y);
        EXPECT_EQ(f->FURLLabel->text(), QString::fromLatin1(c.caption));
        // The value expected is the one set above: for D150 that is 150 % 200 + 1 = 151.
        const int value = c.description % 200 + 1;
        EXPECT_EQ(f->FSlider->value(), value);
        EXPECT_EQ(f->FValueLabel->text(), QString::number(value));
    }
    // Moved far down, a fader writes its own channel and keeps its place after scrolling away and back.
    Ui(p).vDescriptions->setValue(299 * row);
    seenAt(0)->FSlider->setValue(9);
    EXPECT_EQ(out().ValuesManual[300], 9);
    EXPECT_EQ(out().ValuesManual[1], 2);
    Ui(p).vDescriptions->setValue(0);
    EXPECT_EQ(seenAt(0)->FURLLabel->text(), QStringLiteral("D1 [program/scene] "));
    // Coming back to row 299 after showing the top of the page brings the 9 back, on whatever
    // fader now shows description 300.
    Ui(p).vDescriptions->setValue(299 * row);
    EXPECT_EQ(seenAt(0)->FSlider->value(), 9);
    EXPECT_EQ(seenAt(0)->FValueLabel->text(), QStringLiteral("9"));
    // A fader with the keyboard focus, taken for another description by a far scroll,
    // no longer has it: an arrow key moves no description the operator did not pick.
    seenAt(0)->FSlider->setFocus();
    ASSERT_TRUE(Ui(p).pnlD->isAncestorOf(w.focusWidget()));
    Ui(p).vDescriptions->setValue(0);
    EXPECT_FALSE(w.focusWidget() && Ui(p).pnlD->isAncestorOf(w.focusWidget()));
    if (QWidget* f = w.focusWidget())
        QTest::keyClick(f, Qt::Key_Up);
    EXPECT_EQ(out().ValuesManual[1], 2);
    EXPECT_EQ(out().ValuesManual[300], 9);
}

// Put away in playback mode and shown again, the panel is laid out for the width
// its column gives it then.
TEST_F(FunctionsPanelTest, BackInEditModeThePanelFitsItsColumn)
{
    startWith({{"A", 1, [](TDevice& d) { Dimmer(d); }}});
    window->resize(1200, 800);
    window->show();
    QApplication::processEvents();
    select({"A"});
    const int width = fader(frDimmer)->width();
    ASSERT_GT(width, 28);
    // Playback mode puts the panel away. The direction button brings edit mode back, and the two
    // event passes let the delayed layout finish.
    window->btPlaybackClick();
    QApplication::processEvents();
    window->btZezeDIRClick();
    QApplication::processEvents();
    QApplication::processEvents();
    // (The state loaded on the way back chose the selection.)
    EXPECT_EQ(fader(frDimmer)->width(), panel().PageWidth() - 28);
    EXPECT_EQ(fader(frDimmer)->width(), width);
}

TEST_F(FunctionsPanelTest, AReopenedShowsFadersShowItsManualValues)
{
    startWith({});
    // A one-fixture show whose single state selects A and gives it a manual value. The assertion
    // after Open checks that the value is 199.
    const QString file = baseDir() + QStringLiteral("dim.korvshow");
    writeFile(file, R"(<tamorin version="1.0" activeStage="0" activeState="0">
  <devices><device name="A" x="10" y="10" ChannelCount="1" StartChannel="1"
                   DimmerAvailable="True" DimmerChannel="1"/></devices>
  <states><state name="Warm" stageIndex="0" stateIndex="0" selectedDevices="A" valuesManual="C7"/></states>
</tamorin>)");
    TfrmMain& w = *window;
    ASSERT_EQ(w.Open(file), TOpenResult::Opened);
    ASSERT_EQ(out().ValuesManual[1], 199);
    // The rebuild comes once the selection the state made has settled.
    for (int t = 0; t < 3 && Parts(w).tmrProcess->isActive(); ++t)
        w.tmrProcessTimer();
    ASSERT_TRUE(fader(frDimmer)->isVisible());
    EXPECT_EQ(fader(frDimmer)->value(), 199);
    EXPECT_EQ(valueText(frDimmer), QStringLiteral("199"));
    // Showing 199 on the fader must not write a different value back, so the output after a tick
    // is still 199.
    tick();
    EXPECT_EQ(ChannelOut[1], 199) << "showing the value writes nothing else";
}

} // namespace

namespace {

// Both pages of a fixture with faders of every kind, each with its own faders;
// KORVANE_SCREENSHOT names a folder that also gets their pictures, for a person to look at.
TEST_F(FunctionsPanelTest, TheFunctionAndDescriptionPagesShowTheirOwnFaders)
{
    // With the variable unset or empty, the pictures are only compared and never saved.
    const QString folder = qEnvironmentVariable("KORVANE_SCREENSHOT");
    // One fixture with a wheel of each kind, a dimmer, a strobe, RGB mixing, a macro and six
    // descriptions fills both pages.
    startWith({{"Spot", 1, [](TDevice& d) {
                    d.ColorIAvailable = d.GoboIAvailable = true;
                    d.ColorIChannel = 1;
                    d.GoboIChannel = 2;
                    for (const char* n : {"Red", "Blue", "Green", "White"})
                        d.ColorI.AddParameterValue(QString::fromLatin1(n), 0, 0, 0);
                    d.GoboI.AddParameterValue(QStringLiteral("Dots"), 0, 0, 0);
                    Dimmer(d, 3);
                    d.StrobeAvailable = true;
                    d.StrobeChannel = 4;
                    Mixing(d, false);
                    d.Macros.Add(QStringLiteral("Lamp on"));
                    d.ChannelDesc = QStringList{"Colour", "Gobo", "Dimmer", "Strobe", "Pan", "Tilt"};
                }}});
    for (const auto& [n, c] : {std::pair{"Red", "G"}, {"Blue", "O"}, {"Green", "S"}, {"White", "A"}})
        ParameterLibrary().Color.Add(QString::fromLatin1(n), QString::fromLatin1(c));
    ParameterLibrary().Gobo.Add(QStringLiteral("Dots"), QStringLiteral("X"));
    window->resize(1200, 800);
    QApplication::processEvents();
    select({"Spot"});
    // Lays out pending changes first, then grabs the whole panel. The same widget is grabbed for
    // both pages, so the two images have the same size.
    auto picture = [&](const char* name) {
        QApplication::processEvents();
        const QImage image = panel().grab().toImage();
        if (!folder.isEmpty())
            image.save(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
        return image;
    };
    const QImage functions = picture("functions");
    EXPECT_TRUE(fader(frDimmer)->isVisible());
    EXPECT_TRUE(Ui(panel()).pnlDescriptions->isHidden());
    Ui(panel()).btDescription->click();
    const QImage descriptions = picture("descriptions");
    EXPECT_FALSE(fader(frDimmer)->isVisible());
    EXPECT_FALSE(Ui(panel()).pnlDescriptions->isHidden());
    // Only one page's widgets may be drawn, so the two grabs must differ while sharing their size.
    EXPECT_EQ(functions.size(), descriptions.size());
    EXPECT_NE(functions, descriptions);
}

// A label keeps the colour it was given, also when it was set again unchanged or
// happened to show that colour already through its parent.
TEST(SetTextColorTest, ALabelKeepsItsGivenColourWhenTheParentChanges)
{
    QWidget parent;
    // The parent's text colour becomes navy, so the first SetTextColor asks for the colour the
    // label already shows through its parent.
    QPalette navy = parent.palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 0x80));
    parent.setPalette(navy);
    QLabel label(&parent);
    // The number is in blue, green, red byte order: 0x800000 is navy, QColor(0, 0, 0x80), and
    // 0x008000 is green.
    SetTextColor(&label, 0x800000); // navy, as the parent's
    // The second call sets the same colour again. The label must still hold it as its own, not
    // fall back to the parent's.
    SetTextColor(&label, 0x800000);
    QPalette red = parent.palette();
    red.setColor(QPalette::WindowText, QColor(0xFF, 0, 0));
    parent.setPalette(red);
    // Every colour group is checked, because each one must keep navy when the parent turns red.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        EXPECT_EQ(label.palette().color(g, QPalette::WindowText), QColor(0, 0, 0x80)) << g;
    // A new colour must still replace the one the label already holds.
    SetTextColor(&label, 0x008000);
    EXPECT_EQ(TextColour(&label), QColor(0, 0x80, 0));
}

} // namespace
