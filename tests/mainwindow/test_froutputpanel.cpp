// The output monitor as the operator drives and sees it, the output panel's faders
// and buttons, the signal panel's pages, tables and recording, and the fixture
// reset pulse, checked on the widgets and on what reaches ChannelOut.

#include "common/dmxpublic.h"
#include "common/dmxutils.h"
#include "common/language.h"
#include "editors/froutputproperties.h"
#include "interfaces/componenttamorininputinterfacegui.h"
#include "interfaces/frinputdmxrecord.h"
#include "mainwindow/componenttamorinoutputinterfacegui.h"
#include "mainwindow/frdevicelistbuttons.h"
#include "mainwindow/frfixreset.h"
#include "mainwindow/frfixturearea.h"
#include "mainwindow/frmain.h"
#include "mainwindow/frmaintoolbar.h"
#include "mainwindow/froutputpanel.h"
#include "mainwindow/frsignalpanel.h"
#include "show/classminmax.h"
#include "support/mainwindowtest.h"
#include "support/testreporter.h"
#include "support/testsupport.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// --- the monitor on its own -----------------------------------------------------

class OutputMonitorTest : public KorvaneTest {
protected:
    void SetUp() override
    {
        KorvaneTest::SetUp();
        processor = std::make_unique<TProcessOutput>();
        monitor = std::make_unique<TTamorinOutputInterface>();
        monitor->SetProcessOutput(processor.get());
        monitor->resize(240, 287); // bar area 255
        monitor->show();
    }
    void TearDown() override
    {
        monitor.reset();
        KorvaneTest::TearDown();
    }
    void press(int x, int y, Qt::MouseButton button, Qt::KeyboardModifiers mods = {})
    {
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(x, y), monitor->mapToGlobal(QPointF(x, y)), button, button,
                      mods);
        QApplication::sendEvent(monitor.get(), &e);
    }
    void drag(int x, int y, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods = {})
    {
        QMouseEvent e(QEvent::MouseMove, QPointF(x, y), monitor->mapToGlobal(QPointF(x, y)), Qt::NoButton, buttons,
                      mods);
        QApplication::sendEvent(monitor.get(), &e);
    }
    QColor pixel(const QImage& image, int x, int y) const { return image.pixelColor(x, y); }
    // What the screen shows of the monitor, and what a whole repaint of it shows.
    QImage onScreen() const
    {
        return QGuiApplication::primaryScreen()->grabWindow(monitor->winId()).toImage().convertToFormat(
            QImage::Format_RGB32);
    }
    QImage whole() const { return monitor->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    std::unique_ptr<TProcessOutput> processor;
    std::unique_ptr<TTamorinOutputInterface> monitor;
};

TEST_F(OutputMonitorTest, MousePressesEditValuesDelaysAndSwitches)
{
    press(30, 0, Qt::LeftButton);
    EXPECT_EQ(processor->ValuesManual[2], 255);
    drag(30, 127, Qt::LeftButton);
    EXPECT_EQ(processor->ValuesManual[2], 128);
    drag(30, 255, Qt::LeftButton);
    EXPECT_EQ(processor->ValuesManual[2], 0);
    press(30, 127, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(processor->ChannelDelay[2], 26);
    press(30, 10, Qt::RightButton);
    EXPECT_EQ(processor->ChannelSwitch[2], 1);
    press(30, 10, Qt::RightButton);
    EXPECT_EQ(processor->ChannelSwitch[2], 0);

    // Shift keeps the drag on channel 2 while the mouse goes to channel 5.
    press(30, 200, Qt::LeftButton, Qt::ShiftModifier);
    drag(100, 50, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(processor->ValuesManual[2], 205);
    EXPECT_EQ(processor->ValuesManual[5], 0);
    // A drag left of the control stays on the first column.
    drag(-5, 0, Qt::LeftButton);
    EXPECT_EQ(processor->ValuesManual[1], 255);

    const TDMXArray before = processor->ValuesManual;
    monitor->SetPlaybackMode(true);
    press(30, 0, Qt::LeftButton);
    press(30, 0, Qt::RightButton);
    EXPECT_EQ(processor->ValuesManual, before);
    EXPECT_EQ(processor->ChannelSwitch[2], 0);
}

TEST_F(OutputMonitorTest, BarsShowTheProcessorAndTheFinalValue)
{
    const QColor red(255, 0, 0), blue(0, 0, 255), navy(0, 0, 128), green(0, 128, 0);
    const QColor background(0xC0, 0xC0, 0xC0), changed(0xA0, 0xA0, 0xA4);
    // Channel 1: manual 128 forced to 255 by the merge (a reset pulse).
    processor->ValuesProcessed[1] = 128;
    ChannelOut[1] = 255;
    // Channel 2: scene value 100 passed unchanged, delay 25.
    processor->ChannelSwitch[2] = 1;
    processor->ValuesProcessed[2] = 100;
    ChannelOut[2] = 100;
    processor->ChannelDelay[2] = 25;
    // Channel 3: manual 200 unchanged.
    processor->ValuesProcessed[3] = 200;
    ChannelOut[3] = 200;
    QImage image = monitor->grab().toImage();
    EXPECT_EQ(pixel(image, 15, 50), red);
    EXPECT_EQ(pixel(image, 5, 200), blue);
    EXPECT_EQ(pixel(image, 5, 50), changed);
    EXPECT_EQ(pixel(image, 15, 5), red);
    EXPECT_EQ(pixel(image, 24 + 5, 250), green);
    EXPECT_EQ(pixel(image, 24 + 5, 20), background);
    EXPECT_EQ(pixel(image, 24 + 21, 50), QColor(0xD0, 0xD0, 0xD0));
    EXPECT_EQ(pixel(image, 24 + 21, 200), QColor(0x60, 0x60, 0x60));
    EXPECT_EQ(pixel(image, 48 + 5, 250), navy);
    // The channel under the mouse turns bright.
    drag(48 + 5, 100, Qt::NoButton);
    image = monitor->grab().toImage();
    EXPECT_EQ(pixel(image, 48 + 5, 250), blue);

    // Playback mode: the final value in green everywhere.
    monitor->SetPlaybackMode(true);
    image = monitor->grab().toImage();
    EXPECT_EQ(pixel(image, 5, 50), green);
    EXPECT_EQ(pixel(image, 15, 50), green);
    EXPECT_EQ(pixel(image, 24 + 21, 200), QColor(0xD0, 0xD0, 0xD0));
}

TEST_F(OutputMonitorTest, NamesAndFixtureLabelsStandUnderTheirColumns)
{
    TDevice spot;
    spot.DeviceName = "Spot";
    spot.StartChannel = 1;
    spot.ChannelCount = 3;
    spot.ChannelDesc = QStringList{"Red"};
    monitor->AddDevice(spot);
    processor->ValuesProcessed[1] = 0; // the whole column is background above the strip
    const QImage image = monitor->grab().toImage();
    const QColor strip(0xC0, 0xC0, 0xC0);
    const int H = 287;
    // The name's letters over channel 1 at the top, none over channel 2.
    auto inked = [&](int x0, int y0) {
        int n = 0;
        for (int x = x0; x < x0 + 20; ++x)
            for (int y = y0; y < y0 + 12; ++y)
                n += pixel(image, x, y) != strip;
        return n;
    };
    EXPECT_GT(inked(0, 2), 0);
    EXPECT_EQ(inked(24, 2), 0);
    // The label spans channels 1 to 3, then a separator in the button colour.
    EXPECT_EQ(pixel(image, 60, H - 2), strip);
    EXPECT_EQ(pixel(image, 70, H - 2), monitor->palette().color(QPalette::Button));
    EXPECT_NE(pixel(image, 80, H - 2), strip);
}

// The panel gives the monitor the fixtures' names anew after a change: a channel's
// new name stands where a fresh monitor draws it, not where the old one stood.
TEST_F(OutputMonitorTest, ANewChannelNameStandsWhereAFreshMonitorDrawsIt)
{
    TDevice spot;
    spot.DeviceName = QStringLiteral("Spot");
    spot.StartChannel = 2;
    spot.ChannelCount = 2;
    spot.ChannelDesc = QStringList{QStringLiteral("WWW"), QStringLiteral("Pan")};
    monitor->ClearNames();
    monitor->AddNames(spot);
    monitor->grab(); // the names are measured as they are painted
    spot.ChannelDesc = QStringList{QStringLiteral("i"), QStringLiteral("Pan")};
    monitor->ClearNames();
    monitor->AddNames(spot);
    TTamorinOutputInterface fresh;
    fresh.SetProcessOutput(processor.get());
    fresh.resize(monitor->size());
    fresh.AddNames(spot);
    EXPECT_EQ(monitor->grab().toImage(), fresh.grab().toImage());
}

TEST_F(OutputMonitorTest, TheLastChannelAndACollapsedMonitorDrawSafely)
{
    processor->ValuesProcessed[4096] = 255;
    ChannelOut[4096] = 255;
    monitor->SetChPosition(4095);
    QImage image = monitor->grab().toImage();
    EXPECT_EQ(pixel(image, 5, 50), QColor(0, 0, 128));
    // Nothing is drawn past channel 4096.
    const QColor empty = pixel(image, 100, 50);
    EXPECT_NE(empty, QColor(0xC0, 0xC0, 0xC0));
    EXPECT_NE(empty, QColor(0, 0, 128));
    EXPECT_EQ(pixel(image, 30, 50), empty);

    // Out of range positions are held to the channel space.
    monitor->SetChPosition(99999);
    EXPECT_EQ(monitor->ChPosition(), 4095);
    monitor->SetChPosition(-3);
    EXPECT_EQ(monitor->ChPosition(), 0);

    for (int h : {32, 10, 0}) {
        monitor->resize(240, h);
        monitor->grab();
        press(30, 5, Qt::LeftButton);
        press(30, 5, Qt::LeftButton, Qt::ControlModifier);
    }
    EXPECT_EQ(processor->ValuesManual[2], 0);
    EXPECT_EQ(processor->ChannelDelay[2], 0);
}

// Each tick of the repaint timer repaints only what changed since it was painted:
// the rows of a bar between its old and new top, the value under it, whole columns
// when the whole view changed. What the monitor then shows is what a whole repaint
// shows, and it paints every pixel itself.
TEST_F(OutputMonitorTest, ATickRepaintsOnlyWhatChangedWithTheNewValues)
{
    struct TPaints : QObject {
        QRegion painted;
        int count = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint) {
                painted += static_cast<QPaintEvent*>(e)->region();
                ++count;
            }
            return false;
        }
    } paints;
    TDevice dimmers;
    dimmers.DeviceName = QStringLiteral("Dimmers");
    dimmers.StartChannel = 1;
    dimmers.ChannelCount = 10;
    dimmers.ChannelDesc = QStringList{QStringLiteral("dim")};
    monitor->AddDevice(dimmers);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(monitor.get()));
    EXPECT_TRUE(monitor->testAttribute(Qt::WA_OpaquePaintEvent));
    monitor->installEventFilter(&paints);
    monitor->Timer->setInterval(1);
    auto ticks = [&] {
        paints.painted = QRegion();
        paints.count = 0;
        QTest::qWait(40);
    };
    const int H = 287; // bars 0 to 255
    auto column = [&](int channel) { return QRect((channel - 1) * 24, 0, 24, H); };
    // The channel numbers and the fixture label: they never change with a value.
    const QRegion footer = QRegion(0, H - 32, 240, 9) + QRegion(0, H - 12, 240, 12);
    processor->ValuesProcessed[6] = 200;
    ChannelOut[6] = 200;
    processor->ValuesProcessed[9] = 100;
    ChannelOut[9] = 100;
    ticks();
    ticks();
    EXPECT_EQ(paints.count, 0) << "nothing changed, nothing painted";

    const struct {
        const char* what;
        std::function<void()> change;
        QList<int> channels; // the columns repainted
        QRect within;        // what may be repainted of them, in a column from x 0
        bool wholeColumns;   // whether they are repainted whole
    } cases[] = {
        {"a value", [&] { processor->ValuesProcessed[3] = 200; ChannelOut[3] = 200; }, {3},
         QRect(-14, 0, 52, H), false},
        {"a bar moving a little", [&] { processor->ValuesProcessed[6] = 210; ChannelOut[6] = 210; }, {6},
         QRect(-14, 45, 52, 10) | QRect(-14, H - 23, 52, 12), false},
        {"the final value alone", [&] { ChannelOut[5] = 17; }, {5}, QRect(0, 0, 20, H - 32), false},
        {"a delay", [&] { processor->ChannelDelay[7] = 30; }, {7}, QRect(20, 0, 3, H - 32), false},
        {"a switch", [&] { processor->ChannelSwitch[9] = 1; }, {9}, QRect(0, 0, 20, H - 32), false},
        {"playback mode", [&] { monitor->SetPlaybackMode(true); }, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {}, true},
        {"the final value in playback mode", [&] { ChannelOut[2] = 99; }, {2}, QRect(-14, 0, 52, H), false},
        {"the processor's value, hidden in playback mode", [&] { processor->ValuesProcessed[4] = 1; }, {}, {},
         false},
        {"back to edit mode", [&] { monitor->SetPlaybackMode(false); }, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {}, true},
        {"scrolled", [&] { monitor->SetChPosition(1); }, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {}, true},
    };
    for (const auto& c : cases) {
        c.change();
        ticks();
        QRegion expected;
        QRegion allowed;
        for (int ch : c.channels) {
            expected += column(ch);
            allowed += c.wholeColumns ? column(ch).adjusted(-14, 0, 14, 0) : c.within.translated(column(ch).left(), 0);
        }
        EXPECT_EQ(paints.count > 0, !c.channels.isEmpty()) << c.what;
        if (c.wholeColumns)
            EXPECT_TRUE((expected - paints.painted).isEmpty()) << c.what;
        else
            EXPECT_TRUE((paints.painted & footer).isEmpty()) << c.what;
        EXPECT_TRUE((paints.painted - allowed).isEmpty()) << c.what;
        const QImage shown = onScreen();
        EXPECT_TRUE(shown == whole()) << c.what;
        // The pixel between two columns is the window's colour, painted by the monitor.
        EXPECT_EQ(shown.pixelColor(23, 50), monitor->palette().color(QPalette::Window)) << c.what;
    }
    monitor->removeEventFilter(&paints);
}

// Tick after tick of random changes, in both modes, with names over the bars and
// values wider than their columns: what the monitor shows after its partial
// repaints is always what a whole repaint shows.
TEST_F(OutputMonitorTest, AfterPartialRepaintsTheMonitorShowsWhatAWholeRepaintShows)
{
    for (int start : {1, 5}) {
        TDevice fixture;
        fixture.DeviceName = QStringLiteral("Fixture %1").arg(start);
        fixture.StartChannel = start;
        fixture.ChannelCount = 4;
        fixture.ChannelDesc = QStringList{QStringLiteral("Intensity"), QStringLiteral("WWW"), QStringLiteral("i")};
        monitor->AddDevice(fixture);
    }
    ASSERT_TRUE(QTest::qWaitForWindowExposed(monitor.get()));
    monitor->Timer->stop();
    std::uint32_t seed = 38;
    auto random = [&](std::uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    const bool percent = WPShowDMXAsPercent;
    for (int tick = 0; tick < 120; ++tick) {
        for (int n = int(random(4)); n > 0; --n) {
            const int c = 1 + int(random(11));
            switch (random(6)) {
            case 0: // a full swing, as a chaser's step
                processor->ValuesProcessed[c] = ChannelOut[c] = ChannelOut[c] > 127 ? 0 : 255;
                break;
            case 1:
                processor->ValuesProcessed[c] = std::uint8_t(random(256));
                ChannelOut[c] = processor->ValuesProcessed[c];
                break;
            case 2: // the merge changes the final value
                ChannelOut[c] = std::uint8_t(random(256));
                break;
            case 3:
                processor->ChannelDelay[c] = std::uint8_t(random(51));
                break;
            case 4:
                processor->ChannelSwitch[c] = std::uint8_t(random(2));
                break;
            default:
                drag((c - 1) * 24 + 5, 100, Qt::NoButton); // the channel under the mouse
                break;
            }
        }
        if (tick % 40 == 20)
            monitor->SetPlaybackMode(!monitor->PlaybackMode());
        if (tick == 60)
            WPShowDMXAsPercent = !percent; // values wider than a column
        QMetaObject::invokeMethod(monitor->Timer, "timeout", Qt::DirectConnection);
        QCoreApplication::processEvents();
        ASSERT_TRUE(onScreen() == whole()) << "tick " << tick;
    }
    WPShowDMXAsPercent = percent;
}

// Whatever region Qt asks to repaint, however it cuts the texts (a name reaching
// from one of its rectangles into another, texts cut into strips), the monitor then
// shows what a whole repaint shows: no text is drawn twice over a pixel, none is
// missing.
TEST_F(OutputMonitorTest, AnyRegionRepaintedShowsWhatAWholeRepaintShows)
{
    TDevice fixture;
    fixture.DeviceName = QStringLiteral("Fixture");
    fixture.StartChannel = 1;
    fixture.ChannelCount = 4;
    fixture.ChannelDesc = QStringList{QStringLiteral("Intensity"), QStringLiteral("WWW"), QStringLiteral("i")};
    monitor->AddDevice(fixture);
    const std::uint8_t values[] = {0, 128, 255, 60, 200, 30};
    for (int c = 1; c <= 6; ++c) {
        processor->ValuesProcessed[c] = values[c - 1];
        ChannelOut[c] = c % 2 ? values[c - 1] : std::uint8_t(255 - values[c - 1]);
        processor->ChannelDelay[c] = std::uint8_t(c * 8);
    }
    ASSERT_TRUE(QTest::qWaitForWindowExposed(monitor.get()));
    monitor->Timer->stop();
    const int H = 287;
    auto strips = [&](int top, int height) {
        QRegion r;
        for (int x = 2; x < 150; x += 9)
            r += QRect(x, top, 4, height);
        return r;
    };
    const struct {
        const char* what;
        QRegion region;
    } cases[] = {
        {"a name at the top reaching from one rectangle into the next below",
         QRegion(24, 0, 24, 8) + QRegion(28, 8, 12, 12)},
        {"names over the bars' foot cut between two rectangles side by side",
         QRegion(0, H - 48, 30, 16) + QRegion(30, H - 40, 30, 8)},
        {"every text cut into strips", strips(0, H)},
        {"the values and numbers cut into strips", strips(H - 34, 22)},
        {"the fixture label cut between two rectangles", QRegion(0, H - 12, 30, 6) + QRegion(10, H - 6, 60, 6)},
    };
    const bool wasPercent = WPShowDMXAsPercent;
    for (const bool percent : {false, true}) {
        WPShowDMXAsPercent = percent; // values wider than a column
        for (const auto& c : cases) {
            monitor->repaint();
            monitor->repaint(c.region);
            EXPECT_TRUE(onScreen() == whole()) << c.what << (percent ? " (percent)" : "");
        }
    }
    WPShowDMXAsPercent = wasPercent;
}

// Qt may repaint part of a column whose values changed (an expose, say) before the
// tick: the column then shows a mix, and the tick repaints it whole.
TEST_F(OutputMonitorTest, AColumnRepaintedInPartIsRepaintedWholeAtTheNextTick)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(monitor.get()));
    monitor->Timer->stop();
    auto tick = [&] {
        QMetaObject::invokeMethod(monitor->Timer, "timeout", Qt::DirectConnection);
        QCoreApplication::processEvents();
    };
    tick();
    const int H = 287;
    processor->ValuesProcessed[3] = ChannelOut[3] = 200; // the column from x 48
    // Parts of its bar and of its value, in two rectangles.
    monitor->repaint(QRegion(48, 100, 24, 50) + QRegion(48, H - 23, 12, 12));
    tick();
    EXPECT_TRUE(onScreen() == whole());
}

// --- the panels in the main window ------------------------------------------------

class SignalPanelTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        startWindow();
    }
    TProcessOutput& proc() { return Parts(*window).Engine->WProcessOutput; }
    TDevice& addFixture(const QString& name, int start, int count, QStringList desc = {}, int type = ftOther)
    {
        auto d = std::make_unique<TDevice>();
        d->DeviceName = name;
        d->StartChannel = start;
        d->ChannelCount = count;
        d->ChannelDesc = std::move(desc);
        d->FixtureType = type;
        Parts(*window).Show->Devices.push_back(std::move(d));
        return *Parts(*window).Show->Devices.back();
    }
    // The fixture buttons' rebuild, which tells the monitor the fixtures.
    void registerFixtures() { Parts(*window).FixtureArea->RefreshDeviceList(); }
    static void choose(QComboBox* combo, const QString& text)
    {
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    static QStringList items(const QComboBox* combo)
    {
        QStringList out;
        for (int i = 0; i < combo->count(); ++i)
            out << combo->itemText(i);
        return out;
    }
    void tick() { window->tmrTimeBaseTimer(); }
};

TEST_F(SignalPanelTest, FadersSetDimmingAndDelaysFromTheStart)
{
    TOutputPanel& o = *Parts(*window).OutputPanel;
    // Start-up applied the faders' positions.
    EXPECT_EQ(Ui(o).lbFadeDimmer->text(), "100%");
    EXPECT_EQ(Ui(o).lbFadeDimmerD->text(), "100%");
    EXPECT_EQ(Ui(o).lbFadeDelay->text(), "0");
    EXPECT_EQ(Ui(o).btFadeDelay->text(), "DElay");
    EXPECT_EQ(Ui(o).btFadeDelayPT->text(), "PTDe");
    EXPECT_EQ(Ui(o).btFadeDimmerD->text(), "DDim");

    addFixture("Pack", 1, 2, {"Dim"}, ftDimmer);
    registerFixtures();
    proc().ValuesManual[1] = 200;
    proc().ValuesManual[3] = 200;
    Ui(o).fadeDimmer->setValue(50);
    tick();
    EXPECT_EQ(ChannelOut[1], 100);
    EXPECT_EQ(ChannelOut[3], 100);
    EXPECT_EQ(Ui(o).lbFadeDimmer->text(), "50%");
    // The dimmer fader acts on the dimmer channels only, and last moved wins there.
    Ui(o).fadeDimmerD->setValue(25);
    tick();
    EXPECT_EQ(ChannelOut[1], 50);
    EXPECT_EQ(ChannelOut[3], 100);
    Ui(o).fadeDimmer->setValue(0);
    tick();
    EXPECT_EQ(ChannelOut[1], 0);

    Ui(o).fadeDelay->setValue(50);
    EXPECT_EQ(proc().MasterDelay, 50);
    EXPECT_EQ(Ui(o).lbFadeDelay->text(), "1s 0");
}

TEST_F(SignalPanelTest, PanTiltDelayReachesPansAnywhereInTheChannelSpace)
{
    for (int start : {99, 2099}) {
        TDevice& d = addFixture(QString("Head%1").arg(start), start, 4, {}, ftMovehead);
        d.PanAvailable = true;
        d.PanChannel = 2;
    }
    registerFixtures();
    Ui(Parts(*window).OutputPanel).fadeDelayPT->setValue(10);
    EXPECT_EQ(proc().ChannelDelay[100], 10);
    EXPECT_EQ(proc().ChannelDelay[2100], 10);
    EXPECT_EQ(proc().ChannelDelay[101], 0);
    EXPECT_EQ(Ui(Parts(*window).OutputPanel).lbFadeDelayPT->text(), "200");
}

TEST_F(SignalPanelTest, ChannelNamesReachTheDescriptionsAndTheButtonsActOnTheProcessor)
{
    addFixture("Spot", 2999, 3, {"Pan", "Zoom", "red"});
    addFixture("Wash", 10, 2, {"Red ", ""});
    registerFixtures();
    EXPECT_EQ(GetChannelDescription(3000), "Zoom");
    EXPECT_EQ(GetFullChannelDescription(3000), "Spot - Zoom");
    EXPECT_EQ(GetChannelDescription(4096), "");
    EXPECT_EQ(window->GetListOfChannelNames(), (QStringList{"Red", "Pan", "Zoom"}));
    EXPECT_EQ(window->FixtureCount(), 2);

    // Locate scrolls the fixture's first channel to the left and shows the output page.
    Parts(*window).SignalPanel->btTablesClick();
    Ui(Parts(*window).FixtureArea).DeviceList->FLastPopupDevice = Parts(*window).Show->Devices.front().get();
    Ui(Parts(*window).FixtureArea).mnuLocateDeviceInOutWindow->trigger();
    EXPECT_FALSE(Ui(Parts(*window).SignalPanel).pnlOutput->isHidden());
    EXPECT_EQ(Ui(Parts(*window).OutputPanel).sc0->value(), 2998);
    EXPECT_EQ(Ui(Parts(*window).OutputPanel).Output->ChPosition(), 2998);

    proc().ValuesScene[5] = 40;
    proc().ValuesManual[6] = 60;
    QTest::mouseClick(Ui(Parts(*window).OutputPanel).bt0s, Qt::LeftButton);
    EXPECT_NE(proc().ChannelSwitch[6], 0);
    QTest::mouseClick(Ui(Parts(*window).OutputPanel).bt0sm, Qt::LeftButton);
    EXPECT_EQ(proc().ValuesManual[5], 40);
    EXPECT_EQ(proc().ChannelSwitch[5], 0);
    QTest::mouseClick(Ui(Parts(*window).OutputPanel).bt0r, Qt::LeftButton);
    EXPECT_EQ(proc().ValuesManual[5], 0);
    QTest::mouseClick(Ui(Parts(*window).OutputPanel).bt0m, Qt::LeftButton);
    EXPECT_EQ(proc().ChannelSwitch[6], 0);

    // Playback mode reaches the monitor.
    window->btPlaybackClick();
    EXPECT_TRUE(Ui(Parts(*window).OutputPanel).Output->PlaybackMode());
    window->btZezeDIRClick();
    EXPECT_FALSE(Ui(Parts(*window).OutputPanel).Output->PlaybackMode());
}

TEST_F(SignalPanelTest, PageButtonsShowOnePage)
{
    TSignalPanel& s = *Parts(*window).SignalPanel;
    for (int i = 0; i < 2; ++i) {
        QTest::mouseClick(Ui(s).btInput, Qt::LeftButton);
        EXPECT_FALSE(Ui(s).pnlInput->isHidden());
        EXPECT_TRUE(Ui(s).pnlOutput->isHidden());
        EXPECT_TRUE(Ui(s).pnlTables->isHidden());
        EXPECT_TRUE(Ui(s).btInput->isChecked());
        EXPECT_FALSE(Ui(s).btOutput->isChecked());
        EXPECT_FALSE(Ui(s).btTables->isChecked());
    }
    QTest::mouseClick(Ui(s).btTables, Qt::LeftButton);
    EXPECT_FALSE(Ui(s).pnlTables->isHidden());
    EXPECT_TRUE(Ui(s).pnlInput->isHidden());

    Ui(s).pnlButtons->resize(32, 90);
    EXPECT_EQ(Ui(s).btOutput->geometry(), QRect(0, 0, 32, 30));
    EXPECT_EQ(Ui(s).btInput->geometry(), QRect(0, 31, 32, 29));
    EXPECT_EQ(Ui(s).btTables->geometry(), QRect(0, 61, 32, 29));

    Ui(s).scInput->setValue(500);
    EXPECT_EQ(Ui(s).Input->ChPosition(), 500);
}

TEST_F(SignalPanelTest, MinMaxAndPatchChoicesReachTheOutput)
{
    TMinMaxTables& tables = Parts(*window).Show->MinMaxTables;
    TMinMaxTable* t1 = tables.Add("T1");
    t1->MinTable[1] = 10;
    t1->MaxTable[1] = 200;
    tables.Add("T2");
    tables.Add("t1");
    tables.SetActiveMinMaxTable("T2");
    Parts(*window).SignalPanel->RefreshTables();
    QComboBox* cb = Ui(Parts(*window).SignalPanel).cbMinMax;
    EXPECT_EQ(items(cb), (QStringList{"none", "T1", "T2", "t1"}));
    EXPECT_EQ(cb->currentIndex(), 2);
    // The refill leaves the active table active.
    EXPECT_EQ(tables.ActiveMinMaxTable, tables.MinMaxTables[1].get());

    proc().ValuesManual[1] = 100;
    choose(cb, "t1"); // the first of the names equal but for case
    EXPECT_EQ(tables.ActiveMinMaxTable, t1);
    tick();
    EXPECT_EQ(ChannelOut[1], 84);
    choose(cb, "none");
    EXPECT_EQ(tables.ActiveMinMaxTable, nullptr);
    tick();
    EXPECT_EQ(ChannelOut[1], 100);

    // The editor button marks the show modified and loads the shown table again.
    choose(cb, "T1");
    Parts(*window).Show->Modified = false;
    t1->MaxTable[1] = 100;
    reporter->QueueDialogResult(mrOk);
    QTest::mouseClick(Ui(Parts(*window).SignalPanel).btnMinMax, Qt::LeftButton);
    EXPECT_TRUE(Parts(*window).Show->Modified);
    tick();
    EXPECT_EQ(ChannelOut[1], 10 + 100 * 90 / 255);
    EXPECT_EQ(cb->currentText(), "T1");

    // A new show empties the tables and the drop-down.
    Parts(*window).Show->Modified = false;
    ASSERT_TRUE(window->PNewShow(false));
    EXPECT_EQ(items(cb), QStringList{"none"});

    TchannelPatchProfiles& profiles = Parts(*window).Show->ChannelPatchProfiles;
    profiles.Add("P");
    Parts(*window).SignalPanel->RefreshTables();
    choose(Ui(Parts(*window).SignalPanel).cbPatch, "P");
    EXPECT_EQ(profiles.ActiveChannelPatchProfile, profiles.ProfilesList[0].get());
    Parts(*window).Show->Modified = false;
    QTest::mouseClick(Ui(Parts(*window).SignalPanel).btnPatch, Qt::LeftButton);
    EXPECT_TRUE(Parts(*window).Show->Modified);
    EXPECT_EQ(profiles.ActiveChannelPatchProfile, profiles.ProfilesList[0].get());
    choose(Ui(Parts(*window).SignalPanel).cbPatch, "none");
    EXPECT_EQ(profiles.ActiveChannelPatchProfile, nullptr);
}

TEST_F(SignalPanelTest, ChoosingNoDMXInputTableStopsItsActions)
{
    TActionsHandler& h = Parts(*window).Show->DMXInAction;
    ASSERT_NE(h.ActiveActionsList, nullptr);
    const QString name = h.ActiveActionsList->Name;
    QComboBox* cb = Ui(Parts(*window).SignalPanel).cbDMXIn;
    EXPECT_EQ(cb->currentText(), name);
    choose(cb, "none");
    EXPECT_EQ(h.ActiveActionsList, nullptr);
    choose(cb, name);
    EXPECT_EQ(h.ActiveActionsList, h.ActionsLists[0].get());

    // A table that vanished behind the panel's back is dropped at the next refill.
    TActionsList stray;
    stray.Name = "stray";
    h.ActiveActionsList = &stray;
    Parts(*window).SignalPanel->RefreshTables();
    EXPECT_EQ(h.ActiveActionsList, nullptr);
    EXPECT_EQ(cb->currentIndex(), 0);

    Parts(*window).Show->Modified = false;
    QTest::mouseClick(Ui(Parts(*window).SignalPanel).btnDMXIn, Qt::LeftButton);
    EXPECT_TRUE(Parts(*window).Show->Modified);
}

// The window's channel-properties command edits channel 1's delay on the main processor.
TEST_F(SignalPanelTest, TheChannelPropertiesCommandEditsChannelOneOfTheMainProcessor)
{
    proc().ChannelDelay[1] = 5;
    int shownChannel = 0;
    QString shownDelay;
    reporter->QueueDialog([&](QDialog& d) {
        auto& props = static_cast<TfrmOutputProperties&>(d);
        shownChannel = props.edChannel->value();
        shownDelay = props.lbDelay->text();
        props.edDelay->setValue(20);
        return mrOk;
    });
    window->mnuChannelPropertiesClick();
    EXPECT_EQ(shownChannel, 1);
    EXPECT_EQ(shownDelay, FormatTime(5 * 20));
    EXPECT_EQ(proc().ChannelDelay[1], 20);
}

TEST_F(SignalPanelTest, ChoosingAnotherTableMarksTheShowModified)
{
    TShow& show = *Parts(*window).Show;
    show.MinMaxTables.Add("M");
    show.ChannelPatchProfiles.Add("P");
    Parts(*window).SignalPanel->RefreshTables();
    ASSERT_NE(show.DMXInAction.ActiveActionsList, nullptr);
    const QString actions = show.DMXInAction.ActiveActionsList->Name;
    struct {
        QComboBox* combo;
        QString table;
    } rows[] = {{Ui(Parts(*window).SignalPanel).cbMinMax, "M"}, {Ui(Parts(*window).SignalPanel).cbPatch, "P"}, {Ui(Parts(*window).SignalPanel).cbDMXIn, actions}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.combo->objectName().toStdString());
        const QString start = r.combo->currentText();
        const QString other = start == "none" ? r.table : QStringLiteral("none");
        show.Modified = false;
        choose(r.combo, start); // the same choice again changes nothing
        EXPECT_FALSE(show.Modified);
        choose(r.combo, other);
        EXPECT_TRUE(show.Modified);
        show.Modified = false;
        choose(r.combo, start);
        EXPECT_TRUE(show.Modified);
    }
}

TEST_F(SignalPanelTest, ARecordingFillsANewProgramThroughThePump)
{
    Parts(*window).Show->Programs.SetActive(true);
    Parts(*window).Show->Modified = false;
    reporter->QueueDialog([this](QDialog& d) {
        auto& rec = static_cast<TfrmInputDMXRecord&>(d);
        rec.edProgramName->setText("Taken");
        rec.edChannelCount->setValue(2);
        rec.edStartChannel->setValue(20);
        rec.btRec->click();
        WPInputDMX[1] = 11;
        WPInputDMX[2] = 22;
        WPProcessInput = true;
        window->tmrProcessInterfacesTimer();
        WPInputDMX[2] = 33;
        WPProcessInput = true;
        window->tmrProcessInterfacesTimer();
        rec.btStop->click();
        return mrOk;
    });
    QTest::mouseClick(Ui(Parts(*window).SignalPanel).btRecordDMX, Qt::LeftButton);
    EXPECT_FALSE(Parts(*window).Show->Programs.Active());
    TTamorinProgram* p = Parts(*window).Show->Programs.GetProgram("Taken");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Parts(*window).RecordDMXProgram, p);
    ASSERT_EQ(p->Scenes.size(), 2u);
    EXPECT_EQ(p->Scenes[0]->Channel[20], 11);
    EXPECT_EQ(p->Scenes[1]->Channel[21], 33);
    EXPECT_TRUE(Parts(*window).Show->Programs.ProgramSequence.contains("Taken"));
    EXPECT_TRUE(Parts(*window).Show->Modified);

    // A name that is taken is refused with the program commands' message.
    EXPECT_EQ(window->AddRecordProgram("TAKEN"), nullptr);
    EXPECT_EQ(reporter->Errors(), QStringList{LErrProgramAlreadyExists});
    EXPECT_EQ(Parts(*window).RecordDMXProgram, p);
}

TEST_F(SignalPanelTest, AResetPulseOverridesEverythingForTwentySeconds)
{
    TMainToolBar& t = *Parts(*window).ToolBar;
    EXPECT_EQ(Ui(t).btFixReset->text(), "Fix Reset");
    EXPECT_FALSE(Ui(t).btFixReset->isEnabled());
    EXPECT_TRUE(Ui(t).mnuFixReset->actions().isEmpty());

    addFixture("F1", 1, 4, {"", " Dimmer ", "", ""});
    addFixture("F&2", 10, 2);
    Parts(*window).FixReset->RefreshFixResetMenu();
    EXPECT_TRUE(Ui(t).btFixReset->isEnabled());
    const QList<QAction*> top = OpenedMenuItems(Ui(t).mnuFixReset);
    ASSERT_EQ(top.size(), 3);
    EXPECT_EQ(top[0]->text(), "Todos");
    EXPECT_EQ(top[2]->text(), "F&&2");
    ASSERT_NE(top[1]->menu(), nullptr);
    const QList<QAction*> f1 = OpenedMenuItems(top[1]->menu());
    ASSERT_EQ(f1.size(), 2);
    EXPECT_EQ(f1[1]->text(), "Dimmer [2]");

    // Channel 1 under a min/max table, channel 2 at 50 under a blackout.
    TMinMaxTable* mm = Parts(*window).Show->MinMaxTables.Add("MM");
    mm->MinTable[1] = 10;
    mm->MaxTable[1] = 200;
    Parts(*window).Show->MinMaxTables.SetActiveMinMaxTable("MM");
    proc().ValuesManual[2] = 50;
    proc().ValuesManual[5] = 70;
    proc().SetBlackout(true);
    top[0]->trigger();
    EXPECT_FALSE(Ui(t).btFixReset->isEnabled());
    EXPECT_TRUE(Parts(*window).FixReset->tmrFixReset->isActive());
    EXPECT_EQ(Parts(*window).FixReset->tmrFixReset->interval(), 10000);
    tick();
    EXPECT_EQ(ChannelOut[1], 200);
    EXPECT_EQ(ChannelOut[2], 255);
    EXPECT_EQ(ChannelOut[11], 255);
    EXPECT_EQ(ChannelOut[5], 0);

    // A rebuild asked for during the pulse waits for its end.
    Parts(*window).Show->Devices.pop_back();
    Parts(*window).FixReset->RefreshFixResetMenu();
    EXPECT_EQ(OpenedMenuItems(Ui(t).mnuFixReset).size(), 3);
    Parts(*window).FixReset->tmrFixResetTimer();
    tick();
    EXPECT_EQ(ChannelOut[1], 10);
    EXPECT_EQ(ChannelOut[2], 0);
    EXPECT_FALSE(Ui(t).btFixReset->isEnabled());
    Parts(*window).FixReset->tmrFixResetTimer();
    EXPECT_FALSE(Parts(*window).FixReset->tmrFixReset->isActive());
    EXPECT_TRUE(Ui(t).btFixReset->isEnabled());
    EXPECT_EQ(OpenedMenuItems(Ui(t).mnuFixReset).size(), 2);
    proc().SetBlackout(false);
    tick();
    EXPECT_EQ(ChannelOut[2], 50);
    EXPECT_EQ(ChannelOut[11], 0);

    // One described channel only.
    OpenedMenuItems(OpenedMenuItems(Ui(t).mnuFixReset)[1]->menu())[1]->trigger();
    tick();
    EXPECT_EQ(ChannelOut[2], 255);
    EXPECT_EQ(ChannelOut[3], 0);
    Parts(*window).FixReset->tmrFixResetTimer();
    Parts(*window).FixReset->tmrFixResetTimer();

    // A show without fixtures: the button stays off and the menu empty.
    Parts(*window).Show->Modified = false;
    ASSERT_TRUE(window->PNewShow(false));
    EXPECT_FALSE(Ui(t).btFixReset->isEnabled());
    EXPECT_TRUE(OpenedMenuItems(Ui(t).mnuFixReset).isEmpty());
}

TEST_F(SignalPanelTest, TheResetMenuOpenedAfterAnyRefreshOffersTheFixturesOfThatRefresh)
{
    TMainToolBar& t = *Parts(*window).ToolBar;
    addFixture("F1", 1, 3, {"Pan", "", "Lamp"});
    addFixture("Edge", 4095, 3, {"a", "b", "c"});
    Parts(*window).FixReset->RefreshFixResetMenu();

    // What each entry resets: every channel it stands for, and none past 4096.
    struct Case {
        const char* name;
        int fixture; // -1: the top "Todos"
        int item;
        std::vector<int> channels;
    } cases[] = {
        {"all fixtures", -1, 0, {1, 2, 3, 4095, 4096}},
        {"one fixture", 0, 0, {1, 2, 3}},
        {"a described channel", 0, 2, {3}},
        {"a fixture past the end", 1, 0, {4095, 4096}},
        {"a channel past the end", 1, 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<QAction*> top = OpenedMenuItems(Ui(t).mnuFixReset);
        ASSERT_EQ(top.size(), 3);
        QAction* item = c.fixture < 0 ? top[0] : OpenedMenuItems(top[1 + c.fixture]->menu()).value(c.item);
        ASSERT_NE(item, nullptr);
        item->trigger();
        std::vector<int> reset;
        for (int ch = 1; ch <= CHANNEL_COUNT; ++ch)
            if (ChannelReset[ch])
                reset.push_back(ch);
        EXPECT_EQ(reset, c.channels);
        Parts(*window).FixReset->tmrFixResetTimer();
        Parts(*window).FixReset->tmrFixResetTimer();
    }

    // A state load finds the same fixtures: the menu stays as it was opened.
    const QList<QAction*> before = OpenedMenuItems(Ui(t).mnuFixReset);
    Parts(*window).FixReset->RefreshFixResetMenu();
    EXPECT_EQ(Ui(t).mnuFixReset->actions(), before);

    // Changed fixtures are offered at the next opening after the refresh.
    Parts(*window).Show->Devices[0]->DeviceName = QStringLiteral("Spot");
    Parts(*window).Show->Devices[0]->ChannelDesc[1] = QStringLiteral("Tilt");
    Parts(*window).FixReset->RefreshFixResetMenu();
    const QList<QAction*> top = OpenedMenuItems(Ui(t).mnuFixReset);
    ASSERT_EQ(top.size(), 3);
    EXPECT_EQ(top[1]->text(), "Spot");
    QStringList captions;
    for (QAction* a : OpenedMenuItems(top[1]->menu()))
        captions << a->text();
    EXPECT_EQ(captions, QStringList({"Todos", "Pan [1]", "Tilt [2]", "Lamp [3]"}));
}

TEST_F(SignalPanelTest, TheInterfaceStripStandsAtTheRightEnd)
{
    TMainToolBar& t = *Parts(*window).ToolBar;
    window->RefreshInterfacesPanel();
    EXPECT_TRUE(Ui(t).pnlInterfaceStatus->isHidden());
    const int right = Ui(t).pnlInterfaces->width();
    EXPECT_EQ(Ui(t).btInterfaces->geometry().right() + 1, right);
    EXPECT_EQ(Ui(t).btCopySA->geometry().right() + 2, Ui(t).btInterfaces->x());
    EXPECT_EQ(Ui(t).btFixReset->geometry().right() + 2, Ui(t).btCopySA->x());
    t.RefreshInterfacesPanel(true);
    EXPECT_FALSE(Ui(t).pnlInterfaceStatus->isHidden());
    EXPECT_EQ(Ui(t).pnlInterfaceStatus->geometry().right() + 5, Ui(t).pnlInterfaces->width());
    EXPECT_EQ(Ui(t).btInterfaces->geometry().right() + 5, Ui(t).pnlInterfaceStatus->x());

    Parts(*window).SignalPanel->resize(600, 200);
    WPUniverseCount = 7;
    window->RedrawUniverses();
    EXPECT_EQ(WPUniverseCount, 4);
    EXPECT_EQ(Ui(Parts(*window).OutputPanel).u0->geometry(),
              QRect(2, 0, Parts(*window).OutputPanel->width() - 4, Parts(*window).OutputPanel->height() - 15));
    WPUniverseCount = 1;
}

} // namespace
