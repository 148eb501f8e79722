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

// Each tick of the repaint timer repaints only the columns whose values changed
// since they were painted; what the monitor then shows is what a whole repaint
// shows, and it paints every pixel itself.
TEST_F(OutputMonitorTest, ATickRepaintsOnlyTheColumnsThatChangedWithTheirNewValues)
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
    ASSERT_TRUE(QTest::qWaitForWindowExposed(monitor.get()));
    EXPECT_TRUE(monitor->testAttribute(Qt::WA_OpaquePaintEvent));
    monitor->installEventFilter(&paints);
    monitor->Timer->setInterval(1);
    auto ticks = [&] {
        paints.painted = QRegion();
        paints.count = 0;
        QTest::qWait(40);
    };
    auto onScreen = [&] {
        return QGuiApplication::primaryScreen()->grabWindow(monitor->winId()).toImage().convertToFormat(
            QImage::Format_RGB32);
    };
    auto whole = [&] { return monitor->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    auto column = [](int channel) { return QRect((channel - 1) * 24, 0, 24, 287); };
    ticks();
    ticks();
    EXPECT_EQ(paints.count, 0) << "nothing changed, nothing painted";

    const struct {
        const char* what;
        std::function<void()> change;
        QList<int> channels; // the columns that must be repainted
    } cases[] = {
        {"a value", [&] { processor->ValuesProcessed[3] = 200; ChannelOut[3] = 200; }, {3}},
        {"the final value alone", [&] { ChannelOut[5] = 17; }, {5}},
        {"a delay and a switch", [&] { processor->ChannelDelay[7] = 30; processor->ChannelSwitch[9] = 1; }, {7, 9}},
        {"playback mode", [&] { monitor->SetPlaybackMode(true); }, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"the final value in playback mode", [&] { ChannelOut[2] = 99; }, {2}},
        {"the processor's value, hidden in playback mode", [&] { processor->ValuesProcessed[4] = 1; }, {}},
        {"back to edit mode", [&] { monitor->SetPlaybackMode(false); }, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"scrolled", [&] { monitor->SetChPosition(1); }, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
    for (const auto& c : cases) {
        c.change();
        ticks();
        QRegion expected;
        QRegion allowed;
        for (int ch : c.channels) {
            expected += column(ch);
            allowed += column(ch).adjusted(-14, 0, 14, 0);
        }
        EXPECT_TRUE((expected - paints.painted).isEmpty()) << c.what;
        EXPECT_TRUE((paints.painted - allowed).isEmpty()) << c.what;
        const QImage shown = onScreen();
        EXPECT_TRUE(shown == whole()) << c.what;
        // The pixel between two columns is the window's colour, painted by the monitor.
        EXPECT_EQ(shown.pixelColor(23, 50), monitor->palette().color(QPalette::Window)) << c.what;
    }
    monitor->removeEventFilter(&paints);
}

// --- the panels in the main window ------------------------------------------------

class SignalPanelTest : public KorvaneTest {
protected:
    void SetUp() override
    {
        KorvaneTest::SetUp();
        reporter = &InstallTestReporter();
        TfrmMain::CloseSettleMs = 0;
        writeFile(baseDir() + QStringLiteral("config.xml"), R"(<config language="en" showhint="False"/>)");
        w = std::make_unique<TfrmMain>();
        w->tmrTimeBase->stop();
        w->tmrProcessInterfaces->stop();
    }
    void TearDown() override
    {
        w.reset();
        KorvaneTest::TearDown();
    }
    TProcessOutput& proc() { return w->Engine->WProcessOutput; }
    TDevice& addFixture(const QString& name, int start, int count, QStringList desc = {}, int type = ftOther)
    {
        auto d = std::make_unique<TDevice>();
        d->DeviceName = name;
        d->StartChannel = start;
        d->ChannelCount = count;
        d->ChannelDesc = std::move(desc);
        d->FixtureType = type;
        w->Show->Devices.push_back(std::move(d));
        return *w->Show->Devices.back();
    }
    // The fixture buttons' rebuild, which tells the monitor the fixtures.
    void registerFixtures() { w->RefreshDeviceList(); }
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
    void tick() { w->tmrTimeBaseTimer(); }
    // The items of Menu as the operator sees them: opened, then closed again.
    static QList<QAction*> opened(QMenu* Menu)
    {
        Menu->popup(QPoint(0, 0));
        const QList<QAction*> items = Menu->actions();
        Menu->hide();
        return items;
    }

    TTestReporter* reporter = nullptr;
    std::unique_ptr<TfrmMain> w;
};

TEST_F(SignalPanelTest, FadersSetDimmingAndDelaysFromTheStart)
{
    TOutputPanel& o = *w->OutputPanel;
    // Start-up applied the faders' positions.
    EXPECT_EQ(o.lbFadeDimmer->text(), "100%");
    EXPECT_EQ(o.lbFadeDimmerD->text(), "100%");
    EXPECT_EQ(o.lbFadeDelay->text(), "0");
    EXPECT_EQ(o.btFadeDelay->text(), "DElay");
    EXPECT_EQ(o.btFadeDelayPT->text(), "PTDe");
    EXPECT_EQ(o.btFadeDimmerD->text(), "DDim");

    addFixture("Pack", 1, 2, {"Dim"}, ftDimmer);
    registerFixtures();
    proc().ValuesManual[1] = 200;
    proc().ValuesManual[3] = 200;
    o.fadeDimmer->setValue(50);
    tick();
    EXPECT_EQ(ChannelOut[1], 100);
    EXPECT_EQ(ChannelOut[3], 100);
    EXPECT_EQ(o.lbFadeDimmer->text(), "50%");
    // The dimmer fader acts on the dimmer channels only, and last moved wins there.
    o.fadeDimmerD->setValue(25);
    tick();
    EXPECT_EQ(ChannelOut[1], 50);
    EXPECT_EQ(ChannelOut[3], 100);
    o.fadeDimmer->setValue(0);
    tick();
    EXPECT_EQ(ChannelOut[1], 0);

    o.fadeDelay->setValue(50);
    EXPECT_EQ(proc().MasterDelay, 50);
    EXPECT_EQ(o.lbFadeDelay->text(), "1s 0");
}

TEST_F(SignalPanelTest, PanTiltDelayReachesPansAnywhereInTheChannelSpace)
{
    for (int start : {99, 2099}) {
        TDevice& d = addFixture(QString("Head%1").arg(start), start, 4, {}, ftMovehead);
        d.PanAvailable = true;
        d.PanChannel = 2;
    }
    registerFixtures();
    w->OutputPanel->fadeDelayPT->setValue(10);
    EXPECT_EQ(proc().ChannelDelay[100], 10);
    EXPECT_EQ(proc().ChannelDelay[2100], 10);
    EXPECT_EQ(proc().ChannelDelay[101], 0);
    EXPECT_EQ(w->OutputPanel->lbFadeDelayPT->text(), "200");
}

TEST_F(SignalPanelTest, ChannelNamesReachTheDescriptionsAndTheButtonsActOnTheProcessor)
{
    addFixture("Spot", 2999, 3, {"Pan", "Zoom", "red"});
    addFixture("Wash", 10, 2, {"Red ", ""});
    registerFixtures();
    EXPECT_EQ(GetChannelDescription(3000), "Zoom");
    EXPECT_EQ(GetFullChannelDescription(3000), "Spot - Zoom");
    EXPECT_EQ(GetChannelDescription(4096), "");
    EXPECT_EQ(w->GetListOfChannelNames(), (QStringList{"Red", "Pan", "Zoom"}));
    EXPECT_EQ(w->FixtureCount(), 2);

    // Locate scrolls the fixture's first channel to the left and shows the output page.
    w->SignalPanel->btTablesClick();
    w->FixtureArea->DeviceList->FLastPopupDevice = w->Show->Devices.front().get();
    w->FixtureArea->mnuLocateDeviceInOutWindow->trigger();
    EXPECT_FALSE(w->SignalPanel->pnlOutput->isHidden());
    EXPECT_EQ(w->OutputPanel->sc0->value(), 2998);
    EXPECT_EQ(w->OutputPanel->Output->ChPosition(), 2998);

    proc().ValuesScene[5] = 40;
    proc().ValuesManual[6] = 60;
    QTest::mouseClick(w->OutputPanel->bt0s, Qt::LeftButton);
    EXPECT_NE(proc().ChannelSwitch[6], 0);
    QTest::mouseClick(w->OutputPanel->bt0sm, Qt::LeftButton);
    EXPECT_EQ(proc().ValuesManual[5], 40);
    EXPECT_EQ(proc().ChannelSwitch[5], 0);
    QTest::mouseClick(w->OutputPanel->bt0r, Qt::LeftButton);
    EXPECT_EQ(proc().ValuesManual[5], 0);
    QTest::mouseClick(w->OutputPanel->bt0m, Qt::LeftButton);
    EXPECT_EQ(proc().ChannelSwitch[6], 0);

    // Playback mode reaches the monitor.
    w->btPlaybackClick();
    EXPECT_TRUE(w->OutputPanel->Output->PlaybackMode());
    w->btZezeDIRClick();
    EXPECT_FALSE(w->OutputPanel->Output->PlaybackMode());
}

TEST_F(SignalPanelTest, PageButtonsShowOnePage)
{
    TSignalPanel& s = *w->SignalPanel;
    for (int i = 0; i < 2; ++i) {
        QTest::mouseClick(s.btInput, Qt::LeftButton);
        EXPECT_FALSE(s.pnlInput->isHidden());
        EXPECT_TRUE(s.pnlOutput->isHidden());
        EXPECT_TRUE(s.pnlTables->isHidden());
        EXPECT_TRUE(s.btInput->isChecked());
        EXPECT_FALSE(s.btOutput->isChecked());
        EXPECT_FALSE(s.btTables->isChecked());
    }
    QTest::mouseClick(s.btTables, Qt::LeftButton);
    EXPECT_FALSE(s.pnlTables->isHidden());
    EXPECT_TRUE(s.pnlInput->isHidden());

    s.pnlButtons->resize(32, 90);
    EXPECT_EQ(s.btOutput->geometry(), QRect(0, 0, 32, 30));
    EXPECT_EQ(s.btInput->geometry(), QRect(0, 31, 32, 29));
    EXPECT_EQ(s.btTables->geometry(), QRect(0, 61, 32, 29));

    s.scInput->setValue(500);
    EXPECT_EQ(s.Input->ChPosition(), 500);
}

TEST_F(SignalPanelTest, MinMaxAndPatchChoicesReachTheOutput)
{
    TMinMaxTables& tables = w->Show->MinMaxTables;
    TMinMaxTable* t1 = tables.Add("T1");
    t1->MinTable[1] = 10;
    t1->MaxTable[1] = 200;
    tables.Add("T2");
    tables.Add("t1");
    tables.SetActiveMinMaxTable("T2");
    w->RefreshTables();
    QComboBox* cb = w->SignalPanel->cbMinMax;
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
    w->Show->Modified = false;
    t1->MaxTable[1] = 100;
    reporter->QueueDialogResult(mrOk);
    QTest::mouseClick(w->SignalPanel->btnMinMax, Qt::LeftButton);
    EXPECT_TRUE(w->Show->Modified);
    tick();
    EXPECT_EQ(ChannelOut[1], 10 + 100 * 90 / 255);
    EXPECT_EQ(cb->currentText(), "T1");

    // A new show empties the tables and the drop-down.
    w->Show->Modified = false;
    ASSERT_TRUE(w->PNewShow(false));
    EXPECT_EQ(items(cb), QStringList{"none"});

    TchannelPatchProfiles& profiles = w->Show->ChannelPatchProfiles;
    profiles.Add("P");
    w->RefreshTables();
    choose(w->SignalPanel->cbPatch, "P");
    EXPECT_EQ(profiles.ActiveChannelPatchProfile, profiles.ProfilesList[0].get());
    w->Show->Modified = false;
    QTest::mouseClick(w->SignalPanel->btnPatch, Qt::LeftButton);
    EXPECT_TRUE(w->Show->Modified);
    EXPECT_EQ(profiles.ActiveChannelPatchProfile, profiles.ProfilesList[0].get());
    choose(w->SignalPanel->cbPatch, "none");
    EXPECT_EQ(profiles.ActiveChannelPatchProfile, nullptr);
}

TEST_F(SignalPanelTest, ChoosingNoDMXInputTableStopsItsActions)
{
    TActionsHandler& h = w->Show->DMXInAction;
    ASSERT_NE(h.ActiveActionsList, nullptr);
    const QString name = h.ActiveActionsList->Name;
    QComboBox* cb = w->SignalPanel->cbDMXIn;
    EXPECT_EQ(cb->currentText(), name);
    choose(cb, "none");
    EXPECT_EQ(h.ActiveActionsList, nullptr);
    choose(cb, name);
    EXPECT_EQ(h.ActiveActionsList, h.ActionsLists[0].get());

    // A table that vanished behind the panel's back is dropped at the next refill.
    TActionsList stray;
    stray.Name = "stray";
    h.ActiveActionsList = &stray;
    w->RefreshTables();
    EXPECT_EQ(h.ActiveActionsList, nullptr);
    EXPECT_EQ(cb->currentIndex(), 0);

    w->Show->Modified = false;
    QTest::mouseClick(w->SignalPanel->btnDMXIn, Qt::LeftButton);
    EXPECT_TRUE(w->Show->Modified);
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
    w->mnuChannelPropertiesClick();
    EXPECT_EQ(shownChannel, 1);
    EXPECT_EQ(shownDelay, FormatTime(5 * 20));
    EXPECT_EQ(proc().ChannelDelay[1], 20);
}

TEST_F(SignalPanelTest, ChoosingAnotherTableMarksTheShowModified)
{
    TShow& show = *w->Show;
    show.MinMaxTables.Add("M");
    show.ChannelPatchProfiles.Add("P");
    w->RefreshTables();
    ASSERT_NE(show.DMXInAction.ActiveActionsList, nullptr);
    const QString actions = show.DMXInAction.ActiveActionsList->Name;
    struct {
        QComboBox* combo;
        QString table;
    } rows[] = {{w->SignalPanel->cbMinMax, "M"}, {w->SignalPanel->cbPatch, "P"}, {w->SignalPanel->cbDMXIn, actions}};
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
    w->Show->Programs.SetActive(true);
    w->Show->Modified = false;
    reporter->QueueDialog([this](QDialog& d) {
        auto& rec = static_cast<TfrmInputDMXRecord&>(d);
        rec.edProgramName->setText("Taken");
        rec.edChannelCount->setValue(2);
        rec.edStartChannel->setValue(20);
        rec.btRec->click();
        WPInputDMX[1] = 11;
        WPInputDMX[2] = 22;
        WPProcessInput = true;
        w->tmrProcessInterfacesTimer();
        WPInputDMX[2] = 33;
        WPProcessInput = true;
        w->tmrProcessInterfacesTimer();
        rec.btStop->click();
        return mrOk;
    });
    QTest::mouseClick(w->SignalPanel->btRecordDMX, Qt::LeftButton);
    EXPECT_FALSE(w->Show->Programs.Active());
    TTamorinProgram* p = w->Show->Programs.GetProgram("Taken");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(w->RecordDMXProgram, p);
    ASSERT_EQ(p->Scenes.size(), 2u);
    EXPECT_EQ(p->Scenes[0]->Channel[20], 11);
    EXPECT_EQ(p->Scenes[1]->Channel[21], 33);
    EXPECT_TRUE(w->Show->Programs.ProgramSequence.contains("Taken"));
    EXPECT_TRUE(w->Show->Modified);

    // A name that is taken is refused with the program commands' message.
    EXPECT_EQ(w->AddRecordProgram("TAKEN"), nullptr);
    EXPECT_EQ(reporter->Errors(), QStringList{LErrProgramAlreadyExists});
    EXPECT_EQ(w->RecordDMXProgram, p);
}

TEST_F(SignalPanelTest, AResetPulseOverridesEverythingForTwentySeconds)
{
    TMainToolBar& t = *w->ToolBar;
    EXPECT_EQ(t.btFixReset->text(), "Fix Reset");
    EXPECT_FALSE(t.btFixReset->isEnabled());
    EXPECT_TRUE(t.mnuFixReset->actions().isEmpty());

    addFixture("F1", 1, 4, {"", " Dimmer ", "", ""});
    addFixture("F&2", 10, 2);
    w->RefreshFixResetMenu();
    EXPECT_TRUE(t.btFixReset->isEnabled());
    const QList<QAction*> top = opened(t.mnuFixReset);
    ASSERT_EQ(top.size(), 3);
    EXPECT_EQ(top[0]->text(), "Todos");
    EXPECT_EQ(top[2]->text(), "F&&2");
    ASSERT_NE(top[1]->menu(), nullptr);
    const QList<QAction*> f1 = opened(top[1]->menu());
    ASSERT_EQ(f1.size(), 2);
    EXPECT_EQ(f1[1]->text(), "Dimmer [2]");

    // Channel 1 under a min/max table, channel 2 at 50 under a blackout.
    TMinMaxTable* mm = w->Show->MinMaxTables.Add("MM");
    mm->MinTable[1] = 10;
    mm->MaxTable[1] = 200;
    w->Show->MinMaxTables.SetActiveMinMaxTable("MM");
    proc().ValuesManual[2] = 50;
    proc().ValuesManual[5] = 70;
    proc().SetBlackout(true);
    top[0]->trigger();
    EXPECT_FALSE(t.btFixReset->isEnabled());
    EXPECT_TRUE(w->FixReset->tmrFixReset->isActive());
    EXPECT_EQ(w->FixReset->tmrFixReset->interval(), 10000);
    tick();
    EXPECT_EQ(ChannelOut[1], 200);
    EXPECT_EQ(ChannelOut[2], 255);
    EXPECT_EQ(ChannelOut[11], 255);
    EXPECT_EQ(ChannelOut[5], 0);

    // A rebuild asked for during the pulse waits for its end.
    w->Show->Devices.pop_back();
    w->RefreshFixResetMenu();
    EXPECT_EQ(opened(t.mnuFixReset).size(), 3);
    w->tmrFixResetTimer();
    tick();
    EXPECT_EQ(ChannelOut[1], 10);
    EXPECT_EQ(ChannelOut[2], 0);
    EXPECT_FALSE(t.btFixReset->isEnabled());
    w->tmrFixResetTimer();
    EXPECT_FALSE(w->FixReset->tmrFixReset->isActive());
    EXPECT_TRUE(t.btFixReset->isEnabled());
    EXPECT_EQ(opened(t.mnuFixReset).size(), 2);
    proc().SetBlackout(false);
    tick();
    EXPECT_EQ(ChannelOut[2], 50);
    EXPECT_EQ(ChannelOut[11], 0);

    // One described channel only.
    opened(opened(t.mnuFixReset)[1]->menu())[1]->trigger();
    tick();
    EXPECT_EQ(ChannelOut[2], 255);
    EXPECT_EQ(ChannelOut[3], 0);
    w->tmrFixResetTimer();
    w->tmrFixResetTimer();

    // A show without fixtures: the button stays off and the menu empty.
    w->Show->Modified = false;
    ASSERT_TRUE(w->PNewShow(false));
    EXPECT_FALSE(t.btFixReset->isEnabled());
    EXPECT_TRUE(opened(t.mnuFixReset).isEmpty());
}

TEST_F(SignalPanelTest, TheResetMenuOpenedAfterAnyRefreshOffersTheFixturesOfThatRefresh)
{
    TMainToolBar& t = *w->ToolBar;
    addFixture("F1", 1, 3, {"Pan", "", "Lamp"});
    addFixture("Edge", 4095, 3, {"a", "b", "c"});
    w->RefreshFixResetMenu();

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
        const QList<QAction*> top = opened(t.mnuFixReset);
        ASSERT_EQ(top.size(), 3);
        QAction* item = c.fixture < 0 ? top[0] : opened(top[1 + c.fixture]->menu()).value(c.item);
        ASSERT_NE(item, nullptr);
        item->trigger();
        std::vector<int> reset;
        for (int ch = 1; ch <= CHANNEL_COUNT; ++ch)
            if (ChannelReset[ch])
                reset.push_back(ch);
        EXPECT_EQ(reset, c.channels);
        w->tmrFixResetTimer();
        w->tmrFixResetTimer();
    }

    // A state load finds the same fixtures: the menu stays as it was opened.
    const QList<QAction*> before = opened(t.mnuFixReset);
    w->RefreshFixResetMenu();
    EXPECT_EQ(t.mnuFixReset->actions(), before);

    // Changed fixtures are offered at the next opening after the refresh.
    w->Show->Devices[0]->DeviceName = QStringLiteral("Spot");
    w->Show->Devices[0]->ChannelDesc[1] = QStringLiteral("Tilt");
    w->RefreshFixResetMenu();
    const QList<QAction*> top = opened(t.mnuFixReset);
    ASSERT_EQ(top.size(), 3);
    EXPECT_EQ(top[1]->text(), "Spot");
    QStringList captions;
    for (QAction* a : opened(top[1]->menu()))
        captions << a->text();
    EXPECT_EQ(captions, QStringList({"Todos", "Pan [1]", "Tilt [2]", "Lamp [3]"}));
}

TEST_F(SignalPanelTest, TheInterfaceStripStandsAtTheRightEnd)
{
    TMainToolBar& t = *w->ToolBar;
    w->RefreshInterfacesPanel();
    EXPECT_TRUE(t.pnlInterfaceStatus->isHidden());
    const int right = t.pnlInterfaces->width();
    EXPECT_EQ(t.btInterfaces->geometry().right() + 1, right);
    EXPECT_EQ(t.btCopySA->geometry().right() + 2, t.btInterfaces->x());
    EXPECT_EQ(t.btFixReset->geometry().right() + 2, t.btCopySA->x());
    t.RefreshInterfacesPanel(true);
    EXPECT_FALSE(t.pnlInterfaceStatus->isHidden());
    EXPECT_EQ(t.pnlInterfaceStatus->geometry().right() + 5, t.pnlInterfaces->width());
    EXPECT_EQ(t.btInterfaces->geometry().right() + 5, t.pnlInterfaceStatus->x());

    w->SignalPanel->resize(600, 200);
    WPUniverseCount = 7;
    w->RedrawUniverses();
    EXPECT_EQ(WPUniverseCount, 4);
    EXPECT_EQ(w->OutputPanel->u0->geometry(),
              QRect(2, 0, w->OutputPanel->width() - 4, w->OutputPanel->height() - 15));
    WPUniverseCount = 1;
}

} // namespace
