// The fixture buttons panel on the real main window: clicks and the selection
// order shown in lstDevices, the group drag, arranging, fixture groups through a
// saved show, pan/tilt inversion reaching the output frame and the button marks,
// 3D-only fixtures, the pad following a clicked fixture and the LED-mode strip.

#include "common/dmxpublic.h"
#include "common/language.h"
#include "mainwindow/frdevicelistbuttons.h"
#include "mainwindow/frfixturearea.h"
#include "mainwindow/frmain.h"
#include "mainwindow/frpadpanel.h"
#include "mainwindow/frmainwidgets.h"
#include "show/classdevice.h"
#include "show/classstate.h"
#include "show/dmxcolors.h"
#include "support/mainwindowtest.h"
#include "support/testreporter.h"
#include "support/testsupport.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>

#include <pugixml.hpp>

#include <functional>

namespace {

// Each entry becomes one TDevice in startWith with four channels. x and y are the button's place
// on the page in pixels. A non-zero role channel also sets the matching Available flag. only3D
// sets OnlyFor3D, which keeps the button hidden and out of every selection.
struct TTestFixture {
    QString name;
    int x = 0;
    int y = 0;
    // Role channels count from here: the channel used is start + role - 1. For example, a head at
    // start 11 with pan 1 and fine pan 2 reads channels 11 and 12.
    int start = 1;
    int pan = 0; // role channels, 0 for none
    int finePan = 0;
    int tilt = 0;
    int fineTilt = 0;
    bool only3D = false;
};

// Each test builds a real main window through start or startWith. The helpers reach the fixture
// panel and its lists through Parts and Ui, and the window is destroyed in TearDown or earlier by
// the test itself.
class FixtureAreaTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        WPVersion = QStringLiteral("999");
        // The window reads this file when start() builds it. A test that needs other settings,
        // like the lock in the drag test, rewrites the file before calling startWith.
        writeFile(baseDir() + QStringLiteral("config.xml"), "<config language=\"en\" showhint=\"False\"/>");
    }
    void TearDown() override
    {
        if (window) {
            // Modified is cleared before the window closes, so closing meets no changed show.
            Parts(*window).Show->Modified = false;
            window->close();
        }
        // The window goes before the base fixture's own teardown. Tests that already dropped it
        // leave a null pointer here, which the check above skips.
        window.reset();
        MainWindowFixture::TearDown();
    }

    TfrmMain& start()
    {
        window = std::make_unique<TfrmMain>();
        // Both timers are stopped so nothing reaches the output on its own. Tests call
        // tmrTimeBaseTimer or tmrProcessTimer by hand when they want a tick.
        Parts(*window).tmrTimeBase->stop();
        Parts(*window).tmrProcessInterfaces->stop();
        return *window;
    }
    // The show holds these fixtures and the panel shows them.
    TfrmMain& startWith(const QList<TTestFixture>& fixtures)
    {
        TfrmMain& w = start();
        for (const TTestFixture& f : fixtures) {
            auto d = std::make_unique<TDevice>();
            d->DeviceName = f.name;
            d->X = f.x;
            d->Y = f.y;
            d->StartChannel = f.start;
            // With four channels each, fixtures whose starts lie four apart, as in the larger
            // tests (1 + i * 4), never share a channel.
            d->ChannelCount = 4;
            d->PanAvailable = f.pan != 0;
            d->PanChannel = f.pan;
            d->FinePanAvailable = f.finePan != 0;
            d->FinePanChannel = f.finePan;
            d->TiltAvailable = f.tilt != 0;
            d->TiltChannel = f.tilt;
            d->FineTiltAvailable = f.fineTilt != 0;
            d->FineTiltChannel = f.fineTilt;
            d->OnlyFor3D = f.only3D;
            d->PDefaultImage();
            Parts(w).Show->Devices.push_back(std::move(d));
        }
        // The panel does not follow the show's device list by itself. RefreshDeviceList must run
        // after the list changes, and processEvents then lets pending layout and painting happen
        // before the checks.
        Parts(w).FixtureArea->RefreshDeviceList();
        QApplication::processEvents();
        return w;
    }

    TdeviceListButtons& panel() { return *Ui(Parts(*window).FixtureArea).DeviceList; }
    TdeviceButton* button(const char* name) { return panel().ButtonOf(QString::fromLatin1(name)); }
    QStringList shownOrder()
    {
        // The texts of lstDevices from top to bottom, which the tests compare with the selection
        // order.
        QStringList names;
        QListWidget* l = Ui(Parts(*window).FixtureArea).lstDevices;
        for (int i = 0; i < l->count(); ++i)
            names << l->item(i)->text();
        return names;
    }
    QStringList groups(QListWidget* l)
    {
        // Used on lstGroups and lstGroupsDevices, which run in parallel: row i of one names the
        // group whose fixtures are in row i of the other.
        QStringList names;
        for (int i = 0; i < l->count(); ++i)
            names << l->item(i)->text();
        return names;
    }
    // A point of the page that no button covers.
    QPoint emptyPoint()
    {
        QWidget* page = panel().Page();
        // Three pixels in from the bottom-right corner of the page. The check fails the test at
        // once if a button ever covers that point, instead of letting the click land on it.
        const QPoint at(page->width() - 3, page->height() - 3);
        EXPECT_EQ(page->childAt(at), nullptr);
        return at;
    }
    void clickEmptyArea() { QTest::mouseClick(panel().Page(), Qt::LeftButton, {}, emptyPoint()); }
    // As the window system delivers it: press, release, double click, release.
    void doubleClickEmptyArea()
    {
        const QPoint at = emptyPoint();
        QTest::mouseClick(panel().Page(), Qt::LeftButton, {}, at);
        // mouseClick gives the first press and release, mouseDClick the double click, and the
        // extra release ends the sequence.
        QTest::mouseDClick(panel().Page(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(panel().Page(), Qt::LeftButton, {}, at);
    }
    void clickGroup(int row)
    {
        QListWidget* l = Ui(Parts(*window).FixtureArea).lstGroups;
        // The click goes to the row's centre in the viewport, so the list's own click handling
        // does the selecting. setCurrentRow, used for removing groups, selects no fixtures.
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(row)).center());
    }
    QString saveShow()
    {
        const QString file = baseDir() + QStringLiteral("fixtures.korvshow");
        // The failed expectation is recorded, but the path is still returned so the test can go on
        // and report more.
        EXPECT_TRUE(Parts(*window).Show->Save(file));
        return file;
    }

};

// Sends one hand-built mouse event at the centre of a button, at a screen position.
void sendMouse(TdeviceButton* b, QEvent::Type type, QPoint global, Qt::MouseButton button = Qt::LeftButton)
{
    // The local position is always the button's centre; only the screen position changes, which is
    // what a drag is measured by. A move carries no changing button but still holds the pressed
    // one. A release holds none.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, QPointF(b->rect().center()), QPointF(global), type == QEvent::MouseMove ? Qt::NoButton : button,
                  held, Qt::NoModifier);
    QApplication::sendEvent(b, &e);
}

// Presses a button, moves the mouse by each step in turn and releases it.
void drag(TdeviceButton* b, const QList<QPoint>& steps)
{
    // Steps are relative and add up: {-15,-5} then {-25,-15} end 40 pixels left and 20 up from the
    // press. Every event goes to the pressed button, as a grabbing button would receive them.
    QPoint at = b->mapToGlobal(b->rect().center());
    sendMouse(b, QEvent::MouseButtonPress, at);
    for (const QPoint& step : steps) {
        at += step;
        sendMouse(b, QEvent::MouseMove, at);
    }
    sendMouse(b, QEvent::MouseButtonRelease, at);
}

// Three buttons in a row, 60 pixels apart, all starting at channel 1.
const QList<TTestFixture> kABC = {{"A", 0, 0}, {"B", 60, 0}, {"C", 120, 0}};

// Each case starts from an empty selection. For example, in "another leaves", the clicks C, A, B,
// A unselect A. A is not the latest one, so the rest are shown in panel order B, C, not in click
// order C, B. TOggle looks at the first button in panel order. When A is up, it selects every
// fixture and keeps those already chosen in front. When A is down, it clears the selection.
TEST_F(FixtureAreaTest, ClickSequencesShowTheSelectionOrder)
{
    struct Case {
        const char* name;
        QStringList clicks; // a fixture name, "empty" or "double" on the empty area, "toggle" for TOggle
        QStringList order;
    } cases[] = {
        {"the latest leaves", {"A", "B", "C", "C"}, {"A", "B"}},
        {"another leaves: panel order", {"C", "A", "B", "A"}, {"B", "C"}},
        {"selected again goes to the end", {"B", "A", "B", "B"}, {"A", "B"}},
        {"a click on the empty area unselects", {"B", "C", "empty"}, {}},
        {"a double click on the empty area selects all", {"C", "B", "double"}, {"A", "B", "C"}},
        {"TOggle with the first up", {"C", "toggle"}, {"C", "A", "B"}},
        {"TOggle with the first down", {"A", "C", "toggle"}, {}},
    };
    TfrmMain& w = startWith(kABC);
    EXPECT_EQ(Ui(Parts(w).FixtureArea).btZezeDIR1->text(), QStringLiteral("TOggle"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        panel().UnselectAll(false);
        // The timer is stopped before each case, so its being active afterwards proves the clicks
        // restarted it.
        Parts(w).tmrProcess->stop();
        for (const QString& click : c.clicks) {
            if (click == QLatin1String("empty"))
                clickEmptyArea();
            else if (click == QLatin1String("double"))
                doubleClickEmptyArea();
            else if (click == QLatin1String("toggle"))
                Ui(Parts(w).FixtureArea).btZezeDIR1->click();
            else
                QTest::mouseClick(panel().ButtonOf(click), Qt::LeftButton);
        }
        EXPECT_EQ(shownOrder(), c.order);
        // The shown list, the panel's own list and the checked marks must all agree.
        EXPECT_EQ(panel().SelectedDevicesList(), c.order);
        for (TdeviceButton* b : panel().Buttons())
            EXPECT_EQ(b->isChecked(), c.order.contains(b->Caption())) << b->Caption().toStdString();
        // Every change asks for the functions panel's rebuild.
        EXPECT_TRUE(Parts(w).tmrProcess->isActive());
        EXPECT_FALSE(Parts(w).WCanProcess);
    }
    // The functions panel's view: panel order, not selection order.
    panel().UnselectAll(false);
    // C is clicked before A, yet index 0 is A, because GetDeviceName counts in panel order.
    for (const char* n : {"C", "A"})
        QTest::mouseClick(button(n), Qt::LeftButton);
    EXPECT_EQ(panel().SelectedDevicesCount(), 2);
    EXPECT_EQ(panel().GetDeviceName(0), QStringLiteral("A"));
    EXPECT_EQ(panel().GetDeviceName(1), QStringLiteral("C"));
    // A name differing in case selects the button but finds no fixture.
    panel().UnselectAll(false);
    panel().Select(QStringLiteral("b"), false);
    EXPECT_EQ(panel().SelectedDevicesList(), QStringList{"B"});
    EXPECT_EQ(Parts(w).FixtureArea->GetDevice(QStringLiteral("b")), nullptr);
    EXPECT_EQ(Parts(w).FixtureArea->GetDevice(QStringLiteral("B")), Parts(w).Show->Devices[1].get());
}

// The first twenty fixtures lie within 950 pixels; the rest start beyond 4000, far outside the
// visible part. Ghost is 3D only.
TEST_F(FixtureAreaTest, ARestoredStateSelectsItsFixturesInItsOrderOnButtonsInAndOutOfView)
{
    // Forty fixtures, half of them far beyond the visible part of the panel.
    QList<TTestFixture> fixtures;
    for (int i = 0; i < 40; ++i)
        fixtures.append({QStringLiteral("F%1").arg(i), i < 20 ? i * 50 : 4000 + i * 50, 0, 1 + i * 4});
    fixtures.append({QStringLiteral("Ghost"), 0, 50, 200, 0, 0, 0, 0, true});
    TfrmMain& w = startWith(fixtures);

    struct Case {
        const char* name;
        QStringList stored;
        QStringList order;
    } cases[] = {
        {"some, out of panel order, names in another case", {"F30", "f2", "F25", "F1", "Nobody", "Ghost", "F2"},
         {"F30", "F2", "F25", "F1"}},
        {"the same again", {"F30", "F2", "F25", "F1"}, {"F30", "F2", "F25", "F1"}},
        {"nothing", {}, {}},
        {"every fixture, last first", {}, {}},
        {"one of them", {"F39"}, {"F39"}},
    };
    // The stored list is filled here as F39 down to F0, and the expected order is that same list.
    for (int i = 39; i >= 0; --i)
        cases[3].stored << QStringLiteral("F%1").arg(i);
    cases[3].order = cases[3].stored;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TState state;
        state.SelectedDevices = c.stored;
        // Each load replaces the whole selection. The "nothing" case therefore ends with no button
        // checked, even though the case before it selected four.
        Parts(w).StateRow->PLoadState(state);
        EXPECT_EQ(panel().SelectedDevicesList(), c.order);
        EXPECT_EQ(shownOrder(), c.order);
        for (TdeviceButton* b : panel().Buttons()) {
            EXPECT_EQ(b->isChecked(), c.order.contains(b->Caption())) << b->Caption().toStdString();
            // Buttons out of view still repaint once they come into view.
            EXPECT_TRUE(b->updatesEnabled()) << b->Caption().toStdString();
        }
    }
    // Clicks still tell the window after a restore.
    QTest::mouseClick(button("F0"), Qt::LeftButton);
    // F39 from the last case stays first and the click appends F0.
    EXPECT_EQ(shownOrder(), (QStringList{"F39", "F0"}));
}

// Only the buttons in the visible part of the page are shown; scrolling, dragging
// and arranging bring the others into view with their selection.
TEST_F(FixtureAreaTest, ButtonsComeIntoViewCheckedAsTheSelectionHasThem)
{
    QList<TTestFixture> fixtures;
    for (int i = 0; i < 30; ++i)
        fixtures.append({QStringLiteral("F%1").arg(i), i * 200, 0, 1 + i * 4});
    fixtures.append({QStringLiteral("Ghost"), 0, 60, 200, 0, 0, 0, 0, true});
    TfrmMain& w = startWith(fixtures);
    QScrollBar* across = panel().horizontalScrollBar();
    // Returns how many buttons are visible. Each button must be visible exactly when InView says
    // so, except Ghost, which stays hidden wherever it is.
    auto inViewShown = [&](const char* where) {
        int shown = 0;
        for (TdeviceButton* b : panel().Buttons()) {
            const bool expected = b->Caption() != QLatin1String("Ghost") && panel().InView(b);
            EXPECT_EQ(b->isVisible(), expected) << where << " " << b->Caption().toStdString();
            shown += b->isVisible() ? 1 : 0;
        }
        return shown;
    };
    ASSERT_GT(inViewShown("at the start"), 0);
    ASSERT_FALSE(button("F29")->isVisible());

    TState state;
    for (int i = 0; i < 30; i += 2)
        state.SelectedDevices << QStringLiteral("F%1").arg(i);
    Parts(w).StateRow->PLoadState(state);
    QApplication::processEvents();
    // The scroll bar is set to F28's x, 5600, so F28 sits at the left edge of the view.
    across->setValue(button("F28")->x());
    QApplication::processEvents();
    EXPECT_GT(inViewShown("scrolled to F28"), 0);
    EXPECT_TRUE(button("F28")->isVisible());
    EXPECT_TRUE(button("F28")->isChecked());
    EXPECT_FALSE(button("F0")->isVisible());
    across->setValue(0);
    QApplication::processEvents();
    inViewShown("back at the start");
    EXPECT_TRUE(button("F0")->isChecked());

    // A selected button dragged along into view shows.
    for (TdeviceButton* b : panel().Buttons())
        if (b->isChecked() && b != button("F0") && b != button("F28"))
            QTest::mouseClick(b, Qt::LeftButton);
    ASSERT_EQ(shownOrder(), (QStringList{"F0", "F28"}));
    ASSERT_FALSE(button("F28")->isVisible());
    // The total offset is -5800. F28 would reach x -200 and stops at 0. F0 was already at 0 and
    // stays there, so both end on one place in view.
    drag(button("F0"), {{-3000, 0}, {-2800, 0}});
    EXPECT_EQ(button("F28")->pos(), QPoint(0, 0));
    EXPECT_TRUE(button("F28")->isVisible());
    EXPECT_TRUE(button("F0")->isVisible());
    inViewShown("after the drag");
    // Arranged: the two buttons on one place part, each shown where it goes.
    Ui(Parts(w).FixtureArea).mnuArrangeDevices->trigger();
    // Both sat at 0,0 after the drag. Arranging leaves F28 there and moves F0 one grid step of 50
    // to the right.
    EXPECT_EQ(button("F0")->pos(), QPoint(50, 0));
    EXPECT_EQ(button("F28")->pos(), QPoint(0, 0));
    inViewShown("arranged");
}

// A state restoring the selection that stands leaves the order list as a state
// restoring another one does: scrolled where it was, nothing chosen in it.
TEST_F(FixtureAreaTest, TheOrderListEndsAlikeWhenAStateRestoresTheSameSelectionOrAnother)
{
    QList<TTestFixture> fixtures;
    TState state;
    for (int i = 0; i < 200; ++i) {
        // Two hundred fixtures in a grid of 20 columns, 50 pixels apart. prepend makes the stored
        // order run from F199 down to F0.
        fixtures.append({QStringLiteral("F%1").arg(i), (i % 20) * 50, (i / 20) * 50, 1 + i * 4});
        state.SelectedDevices.prepend(QStringLiteral("F%1").arg(i));
    }
    TfrmMain& w = startWith(fixtures);
    QListWidget* list = Ui(Parts(w).FixtureArea).lstDevices;
    TState other;
    // The same selection without its first name, F199.
    other.SelectedDevices = state.SelectedDevices.mid(1);
    for (TState* next : {&state, &other}) {
        SCOPED_TRACE(next == &state ? "the same" : "another");
        // Each round first loads the full selection again. In the "the same" round, the second
        // load therefore restores exactly what stands.
        Parts(w).StateRow->PLoadState(state);
        QApplication::processEvents();
        list->setCurrentRow(150);
        list->scrollToItem(list->item(120), QAbstractItemView::PositionAtTop);
        QApplication::processEvents();
        const int scrolled = list->verticalScrollBar()->value();
        ASSERT_GT(scrolled, 0);
        Parts(w).StateRow->PLoadState(*next);
        QApplication::processEvents();
        EXPECT_EQ(shownOrder(), next->SelectedDevices);
        // Whatever row was chosen before the load, none is current or selected after it, while the
        // scroll position from before stays.
        EXPECT_EQ(list->currentRow(), -1);
        EXPECT_TRUE(list->selectedItems().isEmpty());
        EXPECT_EQ(list->verticalScrollBar()->value(), scrolled);
    }
}

TEST_F(FixtureAreaTest, DraggingMovesEverySelectedButtonByOneOffsetAndStopsAtTheEdges)
{
    // Written before startWith, so the panel built by this window starts locked.
    writeFile(baseDir() + QStringLiteral("config.xml"), "<config language=\"en\" showhint=\"False\" lockdevices=\"True\"/>");
    TfrmMain& w = startWith({{"A", 100, 100}, {"B", 200, 100}, {"C", 10, 300}, {"D", 300, 300}});
    EXPECT_TRUE(panel().FLock);
    for (const char* n : {"A", "B", "C"})
        QTest::mouseClick(button(n), Qt::LeftButton);
    Parts(w).Show->Modified = false;

    // Locked: the press is no drag; its release is a click as ever.
    drag(button("B"), {{-40, -20}});
    // Locked, the move is ignored and the release counts as a click: B leaves the selection, and
    // the next click puts it back at the end.
    EXPECT_EQ(button("B")->pos(), QPoint(200, 100));
    EXPECT_EQ(shownOrder(), (QStringList{"A", "C"}));
    QTest::mouseClick(button("B"), Qt::LeftButton);
    EXPECT_FALSE(Parts(w).Show->Modified);

    panel().SetLock(false);
    drag(button("A"), {{-15, -5}, {-25, -15}});
    // A moves by the whole offset (-40, -20), from 100,100 to 60,80, and B moves alike. C, at
    // 10,300, would reach x -30 and is held at 0 alone. The others keep the full offset.
    EXPECT_EQ(button("A")->pos(), QPoint(60, 80));
    EXPECT_EQ(button("B")->pos(), QPoint(160, 80));
    // C stopped at the left edge; the unselected D stayed.
    EXPECT_EQ(button("C")->pos(), QPoint(0, 280));
    EXPECT_EQ(button("D")->pos(), QPoint(300, 300));
    // Dropped where they are, not on the grid; the fixtures hold the places.
    for (const char* n : {"A", "B", "C", "D"}) {
        TdeviceButton* b = button(n);
        EXPECT_EQ(QPoint(b->Device->X, b->Device->Y), b->pos()) << n;
    }
    // Dropping is no click: the selection stays as it was.
    EXPECT_EQ(shownOrder(), (QStringList{"A", "C", "B"}));
    EXPECT_TRUE(Parts(w).Show->Modified);
    // No override cursor is left set once the drop is over.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // Dragging an unselected button takes the selected ones along.
    drag(button("D"), {{10, 10}});
    // D, unselected, moves by 10,10, and the selected A, B and C move with it, yet D stays
    // unchecked.
    EXPECT_EQ(button("D")->pos(), QPoint(310, 310));
    EXPECT_EQ(button("A")->pos(), QPoint(70, 90));
    EXPECT_FALSE(button("D")->isChecked());

    // While a show is read or written the buttons take no mouse.
    Parts(w).Show->OnBusyChanged(true);
    EXPECT_FALSE(panel().isEnabled());
    Parts(w).Show->OnBusyChanged(false);
    EXPECT_TRUE(panel().isEnabled());

    // A right press records the fixture for the menu's locate command.
    sendMouse(button("D"), QEvent::MouseButtonPress, button("D")->mapToGlobal(QPoint(5, 5)), Qt::RightButton);
    sendMouse(button("D"), QEvent::MouseButtonRelease, button("D")->mapToGlobal(QPoint(5, 5)), Qt::RightButton);
    // FLastPopupDevice holds D after the right press. processEvents lets the menu open so it can
    // be hidden before the next click, which clears the record again.
    EXPECT_EQ(panel().FLastPopupDevice, button("D")->Device);
    QApplication::processEvents();
    Ui(Parts(w).FixtureArea).popup->hide();
    QTest::mouseClick(button("A"), Qt::LeftButton);
    EXPECT_EQ(panel().FLastPopupDevice, nullptr);
}

TEST_F(FixtureAreaTest, ArrangeSnapsToTheGridAndTheSavedShowHoldsThePlaces)
{
    // Hidden is 3D only. Arranging leaves it at 33,33, as the saved file shows below.
    TfrmMain& w = startWith({{"First", 30, 70}, {"Second", 20, 60}, {"Hidden", 33, 33, 1, 0, 0, 0, 0, true}});
    Parts(w).Show->Modified = false;
    Ui(Parts(w).FixtureArea).mnuArrangeDevices->trigger();
    EXPECT_EQ(button("First")->pos(), QPoint(0, 50));
    EXPECT_EQ(button("Second")->pos(), QPoint(50, 50));
    EXPECT_TRUE(Parts(w).Show->Modified);
    // The second button sits at x 50 and is 49 wide, so its right edge is 99.
    EXPECT_GE(panel().HorzRange, 99);

    pugi::xml_document doc;
    const QByteArray bytes = readFile(saveShow());
    ASSERT_TRUE(doc.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size())));
    // The saved file's root is tamorin, and devices holds one device node per fixture in show
    // order, 3D-only ones included, each with x and y attributes.
    ASSERT_EQ(doc.child("tamorin").child("devices").select_nodes("device").size(), 3u);
    auto device = [&](int i) {
        pugi::xml_node n = doc.child("tamorin").child("devices").first_child();
        for (int k = 0; k < i; ++k)
            n = n.next_sibling();
        return QPoint(n.attribute("x").as_int(), n.attribute("y").as_int());
    };
    EXPECT_EQ(device(0), QPoint(0, 50));
    EXPECT_EQ(device(1), QPoint(50, 50));
    EXPECT_EQ(device(2), QPoint(33, 33));
}

TEST_F(FixtureAreaTest, ScrollRangesGrowWithTheButtonsAndNeverShrink)
{
    TfrmMain& w = startWith({{"Far", 500, 400}, {"R&D", 0, 0}});
    // An "&" in a name is shown, not taken for a shortcut; the name stays the key.
    EXPECT_EQ(button("R&D")->text(), QStringLiteral("R&&D"));
    QTest::mouseClick(button("R&D"), Qt::LeftButton);
    EXPECT_EQ(shownOrder(), QStringList{"R&D"});
    // A button is 49 by 49 at the fixture's place, with its icon over the name.
    EXPECT_EQ(button("Far")->geometry(), QRect(500, 400, 49, 49));
    EXPECT_EQ(button("Far")->text(), QStringLiteral("Far"));
    EXPECT_FALSE(button("Far")->icon().isNull());
    // Far's right edge is 500 + 49 = 549. The range adds 30 percent in integer steps: 549 + 1647 /
    // 10 = 549 + 164 = 713. Vertically it is 449 + 134 = 583.
    EXPECT_EQ(panel().HorzRange, 549 + 549 * 3 / 10);
    EXPECT_EQ(panel().VertRange, 449 + 449 * 3 / 10);
    EXPECT_GE(panel().Page()->width(), panel().HorzRange);
    Parts(w).Show->Devices.clear();
    Parts(w).FixtureArea->RefreshDeviceList();
    EXPECT_TRUE(panel().Buttons().empty());
    // With no buttons left, the range stays at 713.
    EXPECT_EQ(panel().HorzRange, 549 + 549 * 3 / 10);
}

TEST_F(FixtureAreaTest, GroupsAreMadeCheckedRemovedAndSelectedThroughASavedShow)
{
    TfrmMain& w = startWith({{"A", 0, 0}, {"B", 60, 0}, {"C", 120, 0}, {"Odd name", 180, 0}});
    // The answer is queued before the button is pressed, because the reporter answers the input
    // question the click asks.
    auto addGroup = [&](const QString& typed) {
        reporter->QueueInput(typed);
        Ui(Parts(w).FixtureArea).btZezeDIR2->click();
    };
    QListWidget* names = Ui(Parts(w).FixtureArea).lstGroups;
    QListWidget* devices = Ui(Parts(w).FixtureArea).lstGroupsDevices;

    for (const char* n : {"C", "Odd name", "A"})
        QTest::mouseClick(button(n), Qt::LeftButton);
    Parts(w).Show->Modified = false;
    addGroup(QStringLiteral("G1"));
    ASSERT_EQ(reporter->Questions(TRecordedQuestion::Input).size(), 1);
    EXPECT_EQ(reporter->Questions(TRecordedQuestion::Input)[0].Text, LGroupName);
    EXPECT_EQ(reporter->Questions(TRecordedQuestion::Input)[0].Caption, w.windowTitle());
    EXPECT_EQ(groups(names), QStringList{"G1"});
    // The fixtures are joined by commas in selection order, and a name holding a space is quoted.
    EXPECT_EQ(groups(devices), QStringList{"C,\"Odd name\",A"});
    EXPECT_TRUE(Parts(w).Show->Modified);

    // Taken names are refused, compared as they would be stored.
    struct Refused {
        const char* typed;
    } refused[] = {{"g1"}, {"G/1"}};
    // G_1 is added first. Each refused name then collides with G1 or G_1, an error is reported,
    // and both lists stay at two rows.
    addGroup(QStringLiteral("G_1"));
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.typed);
        reporter->Clear();
        addGroup(QString::fromLatin1(r.typed));
        EXPECT_EQ(reporter->Errors(), QStringList{LSetupListExistInList});
        EXPECT_EQ(names->count(), 2);
        EXPECT_EQ(devices->count(), 2);
    }
    // A cancelled question adds nothing.
    reporter->QueueInputCancel();
    Ui(Parts(w).FixtureArea).btZezeDIR2->click();
    EXPECT_EQ(names->count(), 2);

    // C leaves from the front: the rest follow in panel order. An empty name is a name.
    QTest::mouseClick(button("C"), Qt::LeftButton);
    // The empty answer is queued and accepted, so the third group is named "".
    reporter->QueueInput(QString());
    Ui(Parts(w).FixtureArea).mnuAddToGroup->trigger();
    reporter->QueueInput(QStringLiteral("Last"));
    Ui(Parts(w).FixtureArea).mnuAddToGroup->trigger();
    EXPECT_EQ(groups(names), (QStringList{"G1", "G_1", "", "Last"}));
    // Unselecting C, the front of C, Odd name, A, reorders what is left into panel order: A then
    // Odd name.
    EXPECT_EQ(groups(devices).last(), QStringLiteral("A,\"Odd name\""));

    // Removing deletes the same index from both lists.
    names->setCurrentRow(1);
    Ui(Parts(w).FixtureArea).btZezeDIR3->click();
    names->setCurrentRow(1);
    Ui(Parts(w).FixtureArea).mnuRemoveGroup->trigger();
    EXPECT_EQ(groups(names), (QStringList{"G1", "Last"}));
    EXPECT_EQ(devices->count(), 2);
    // The show's group names follow the list.
    EXPECT_EQ(Parts(w).Show->GroupNames, (QStringList{"G1", "Last"}));
    // Pressed again with no group chosen, "G-" removes nothing.
    Ui(Parts(w).FixtureArea).btZezeDIR3->click();
    EXPECT_EQ(groups(names), (QStringList{"G1", "Last"}));
    EXPECT_EQ(devices->count(), 2);

    // Through a saved show and back.
    const QString file = saveShow();
    pugi::xml_document doc;
    const QByteArray bytes = readFile(file);
    ASSERT_TRUE(doc.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size())));
    pugi::xml_node section = doc.child("tamorin").child("devicegroups");
    EXPECT_STREQ(section.first_child().attribute("groupname").value(), "G1");
    EXPECT_STREQ(section.first_child().attribute("devices").value(), "C,\"Odd name\",A");
    EXPECT_STREQ(section.last_child().attribute("groupname").value(), "Last");
    Parts(w).Show->Modified = false;
    // Modified is cleared first, so the new show replaces this one directly. The panel and both
    // group lists end empty.
    w.btNewClick();
    EXPECT_EQ(names->count(), 0);
    EXPECT_TRUE(panel().Buttons().empty());
    ASSERT_EQ(w.Open(file), TOpenResult::Opened);
    EXPECT_EQ(groups(names), (QStringList{"G1", "Last"}));
    EXPECT_EQ(panel().Buttons().size(), 4u);
    // Opening the file brings back the groups and the four buttons, but no selection.
    EXPECT_TRUE(shownOrder().isEmpty());

    // A click on a group selects its fixtures in the stored order.
    Parts(w).tmrProcess->stop();
    QTest::mouseClick(button("B"), Qt::LeftButton);
    // B is selected first and the group click replaces the whole selection, as B's unchecked
    // button shows.
    clickGroup(0);
    EXPECT_EQ(shownOrder(), (QStringList{"C", "Odd name", "A"}));
    EXPECT_FALSE(button("B")->isChecked());
    EXPECT_TRUE(Parts(w).tmrProcess->isActive());
    // Names that find no button are skipped.
    devices->item(1)->setText(QStringLiteral("Gone,B,Nobody"));
    clickGroup(1);
    EXPECT_EQ(shownOrder(), QStringList{"B"});
}

TEST_F(FixtureAreaTest, InvertedPanReachesTheOutputAndMarksTheButton)
{
    // Head starts at 1 with pan 1, fine pan 2, tilt 3 and fine tilt 4, so its role channels are 1
    // to 4. Par starts at 20 with no roles.
    TfrmMain& w = startWith({{"Head", 0, 0, 1, 1, 2, 3, 4}, {"Par", 60, 0, 20}});
    TProcessOutput& out = Parts(w).Engine->WProcessOutput;
    TdeviceButton* head = button("Head");
    auto redIn = [](TdeviceButton* b, QRect area) {
        // Looks for a strongly red pixel in the grabbed button. pArea covers the top-left part of
        // the 49-pixel button and tArea the right edge.
        const QImage img = b->grab().toImage();
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c = img.pixelColor(x, y);
                if (c.red() > 180 && c.green() < 90 && c.blue() < 90)
                    return true;
            }
        return false;
    };
    const QRect pArea(2, 2, 12, 16);
    const QRect tArea(40, 2, 9, 16);
    EXPECT_FALSE(redIn(head, pArea));

    QTest::mouseClick(head, Qt::LeftButton);
    QTest::mouseClick(button("Par"), Qt::LeftButton);
    out.ValuesManual[1] = 10;
    out.ValuesManual[2] = 3;
    out.ValuesManual[3] = 20;
    Ui(Parts(w).FixtureArea).btZezeDIR4->click();
    EXPECT_EQ(out.ChannelInvert[1], 1);
    EXPECT_EQ(out.ChannelInvert[2], 1);
    EXPECT_EQ(out.ChannelInvert[3], 0);
    // Par is selected too, but only role channels of the selected fixtures are inverted, and Par
    // has none.
    EXPECT_EQ(out.ChannelInvert[20], 0);
    EXPECT_TRUE(Ui(Parts(w).FixtureArea).mnuInvPan->isChecked());
    w.tmrTimeBaseTimer();
    // An inverted channel sends 255 minus its value: 255 - 10 = 245 and 255 - 3 = 252. Tilt is not
    // inverted yet, so it still sends 20.
    EXPECT_EQ(ChannelOut[1], 245);
    EXPECT_EQ(ChannelOut[2], 252);
    EXPECT_EQ(ChannelOut[3], 20);
    EXPECT_TRUE(head->FPanInv);
    EXPECT_TRUE(redIn(head, pArea));
    EXPECT_FALSE(redIn(head, tArea));

    // Tilt from the menu item; the menu shows what the selection has.
    Ui(Parts(w).FixtureArea).mnuInvTilt->trigger();
    EXPECT_EQ(out.ChannelInvert[3], 1);
    EXPECT_EQ(out.ChannelInvert[4], 1);
    EXPECT_TRUE(redIn(head, tArea));
    // popupPopup sets the menu items from the current selection before showing it.
    Parts(w).FixtureArea->popupPopup();
    EXPECT_TRUE(Ui(Parts(w).FixtureArea).mnuInvPan->isChecked());
    EXPECT_TRUE(Ui(Parts(w).FixtureArea).mnuInvTilt->isChecked());
    EXPECT_TRUE(Ui(Parts(w).FixtureArea).mnuAddToGroup->isEnabled());

    // Pressed again: back to normal.
    Ui(Parts(w).FixtureArea).btZezeDIR4->click();
    EXPECT_EQ(out.ChannelInvert[1], 0);
    w.tmrTimeBaseTimer();
    EXPECT_EQ(ChannelOut[1], 10);
    EXPECT_FALSE(redIn(head, pArea));

    // Nothing selected: the menu items are off.
    clickEmptyArea();
    Parts(w).FixtureArea->popupPopup();
    // Nothing is selected here, so the pan item is disabled and the tilt item unchecked.
    EXPECT_FALSE(Ui(Parts(w).FixtureArea).mnuInvPan->isEnabled());
    EXPECT_FALSE(Ui(Parts(w).FixtureArea).mnuInvTilt->isChecked());
}

// What the panel shows, button by button in panel order and then in stacking order.
QStringList panelState(TdeviceListButtons& panel)
{
    // One line per button covers place, size, marks, icon hash and fixture name. Then come the
    // captions in the page's child order, then the selected count and both ranges. Two panels
    // giving equal lists look and stack alike.
    QStringList state;
    for (const TdeviceButton* b : panel.Buttons()) {
        const QImage icon = b->icon().pixmap(ICON_SIZE).toImage();
        state << QStringLiteral("%1 %2 '%3' at %4,%5 %6x%7 visible %8 checked %9 down %10 tag %11 P%12 T%13 icon %14 %15")
                     .arg(b->objectName(), b->Caption(), b->text())
                     .arg(b->x())
                     .arg(b->y())
                     .arg(b->width())
                     .arg(b->height())
                     .arg(b->isVisibleTo(panel.Page()))
                     .arg(b->isChecked())
                     .arg(b->isDown())
                     .arg(b->Tag())
                     .arg(b->FPanInv)
                     .arg(b->FTiltInv)
                     .arg(qHashBits(icon.constBits(), static_cast<size_t>(icon.sizeInBytes())))
                     .arg(b->Device ? b->Device->DeviceName : QStringLiteral("none"));
    }
    QStringList stacking;
    for (const QObject* o : panel.Page()->children())
        if (const auto* b = qobject_cast<const TdeviceButton*>(o))
            stacking << b->Caption();
    state << stacking.join(QLatin1Char(','));
    state << QStringLiteral("selected %1 ranges %2x%3")
                 .arg(panel.SelectedDevicesCount())
                 .arg(panel.HorzRange)
                 .arg(panel.VertRange);
    return state;
}

// The show setup brings the panel up to date after each change of a fixture; the
// buttons of the other fixtures are kept, and the panel must look exactly as one
// built anew from the show.
TEST_F(FixtureAreaTest, AfterAChangeOfOneFixtureThePanelShowsWhatAPanelBuiltAnewShows)
{
    // Each case builds a new window with Head's pan inverted. Wash and Spot share 120,0 so that
    // stacking order matters.
    const struct {
        const char* what;
        std::function<void(TDeviceList&)> change;
    } cases[] = {
        {"remove the middle", [](TDeviceList& d) { d.erase(d.begin() + 1); }},
        {"remove the first", [](TDeviceList& d) { d.erase(d.begin()); }},
        {"add at the end",
         [](TDeviceList& d) {
             auto n = std::make_unique<TDevice>();
             n->DeviceName = QStringLiteral("New");
             n->X = 300;
             n->StartChannel = 60;
             n->ChannelCount = 1;
             n->PDefaultImage();
             d.push_back(std::move(n));
         }},
        {"rename, move, new icon",
         [](TDeviceList& d) {
             d[1]->DeviceName = QStringLiteral("Par & Co");
             d[1]->X = 400;
             d[1]->Y = 60;
             // Image is a single-letter name here, as PDefaultImage would set it.
             d[1]->Image = QStringLiteral("C");
         }},
        {"3D only", [](TDeviceList& d) { d[2]->OnlyFor3D = true; }},
        {"the inverted pan taken away", [](TDeviceList& d) { d[0]->PanAvailable = false; }},
        {"two fixtures on one place change order", [](TDeviceList& d) { std::swap(d[2], d[3]); }},
        {"a fixture inserted before others",
         [](TDeviceList& d) {
             auto n = std::make_unique<TDevice>();
             n->DeviceName = QStringLiteral("Between");
             n->X = 120;
             n->StartChannel = 70;
             n->ChannelCount = 1;
             // Between also lands at x 120, making three buttons on one place.
             d.insert(d.begin() + 2, std::move(n));
         }},
    };
    for (const auto& c : cases) {
        TfrmMain& w = startWith(
            {{"Head", 0, 0, 1, 1, 2, 3, 4}, {"Par", 60, 0, 20}, {"Wash", 120, 0, 30}, {"Spot", 120, 0, 40}});
        QTest::mouseClick(button("Head"), Qt::LeftButton);
        QTest::mouseClick(button("Par"), Qt::LeftButton);
        Ui(Parts(w).FixtureArea).btZezeDIR4->click(); // the head's pan inverted
        ASSERT_TRUE(button("Head")->FPanInv);
        c.change(Parts(w).Show->Devices);
        Parts(w).FixtureArea->RefreshDeviceList();
        QApplication::processEvents();
        // Both the state and the picture are taken before the click below changes the selection.
        const QStringList kept = panelState(panel());
        const QImage keptLook = panel().Page()->grab().toImage();
        // The kept buttons still work: a click selects their fixture.
        QTest::mouseClick(panel().Buttons().front(), Qt::LeftButton);
        EXPECT_EQ(panel().SelectedDevicesList(), QStringList{panel().Buttons().front()->Caption()}) << c.what;
        // Clear drops the kept buttons, so the next refresh builds every button anew from the
        // show.
        panel().Clear();
        Parts(w).FixtureArea->RefreshDeviceList();
        QApplication::processEvents();
        EXPECT_EQ(kept, panelState(panel())) << c.what;
        EXPECT_TRUE(keptLook == panel().Page()->grab().toImage()) << c.what;
        Parts(w).Show->Modified = false;
        // The window goes at the end of each case so the next startWith builds a fresh one.
        // TearDown then finds none left to close.
        window->close();
        window.reset();
    }
}

TEST_F(FixtureAreaTest, RoleChannelsOutsideTheChannelSpaceAreSkipped)
{
    // Pan past 4096 and a role channel 0 at start 1, as a file could hold them.
    TfrmMain& w = startWith({{"Edge", 0, 0, 4095, 5, 9, 1, 2}, {"Zero", 60, 0, 1, 0, 0, 0, 0}});
    TDevice* zero = Parts(w).FixtureArea->GetDevice(QStringLiteral("Zero"));
    // Forced on after the build, since startWith sets a role as available only for a non-zero
    // channel.
    zero->PanAvailable = zero->TiltAvailable = true;
    Parts(w).FixtureArea->RefreshDeviceList();
    TProcessOutput& out = Parts(w).Engine->WProcessOutput;
    out.ValuesManual[4095] = 50;
    out.ValuesManual[4096] = 60;
    int moves = 0;
    QObject::connect(Parts(w).FixtureArea, &TFixtureArea::PadMoveRequested, [&](std::uint16_t, std::uint16_t) { ++moves; });
    for (const char* n : {"Edge", "Zero"})
        QTest::mouseClick(button(n), Qt::LeftButton);
    Ui(Parts(w).FixtureArea).btZezeDIR4->click();
    Ui(Parts(w).FixtureArea).btZezeDIR5->click();
    Parts(w).FixtureArea->popupPopup();
    EXPECT_EQ(out.ChannelInvert[4095], 1); // Edge's tilt
    EXPECT_EQ(out.ChannelInvert[4096], 1); // Edge's fine tilt
    // Neither fixture has a pan channel inside the channel space, so clicking them moves no pad.
    EXPECT_EQ(moves, 0);
    EXPECT_EQ(shownOrder(), (QStringList{"Edge", "Zero"}));
}

TEST_F(FixtureAreaTest, AThreeDOnlyFixtureIsNeverCountedOrListed)
{
    TfrmMain& w = startWith({{"A", 0, 0}, {"Ghost", 60, 0, 1, 0, 0, 0, 0, true}, {"B", 120, 0}});
    EXPECT_TRUE(button("Ghost")->isHidden());
    // TOggle selects every fixture it may: Ghost is hidden and left out.
    Ui(Parts(w).FixtureArea).btZezeDIR1->click();
    EXPECT_EQ(shownOrder(), (QStringList{"A", "B"}));
    EXPECT_EQ(panel().SelectedDevicesCount(), 2);
    EXPECT_EQ(panel().GetDeviceName(1), QStringLiteral("B"));
    // Named by a group, it stays unselected.
    Parts(w).Show->GroupNames = {QStringLiteral("G")};
    // Ghost is named first but is skipped, so B becomes index 0.
    Parts(w).Show->GroupDevices = {QStringLiteral("Ghost,B")};
    Parts(w).FixtureArea->RefreshGroups();
    clickGroup(0);
    EXPECT_EQ(shownOrder(), QStringList{"B"});
    EXPECT_FALSE(button("Ghost")->isChecked());
    EXPECT_EQ(panel().GetDeviceName(0), QStringLiteral("B"));
}

TEST_F(FixtureAreaTest, ThePadFollowsOnlyAClickedFixtureButton)
{
    // Head starts at 11 with pan 1, fine pan 2, tilt 3 and fine tilt 4. Scan starts at 21 with pan
    // 1 and tilt 2, and has no fine channels.
    TfrmMain& w = startWith({{"Head", 0, 0, 11, 1, 2, 3, 4}, {"Scan", 60, 0, 21, 1, 0, 2, 0}});
    TProcessOutput& out = Parts(w).Engine->WProcessOutput;
    QList<TPadPosition> moves;
    QObject::connect(Parts(w).FixtureArea, &TFixtureArea::PadMoveRequested,
                     [&](std::uint16_t P, std::uint16_t T) { moves.append({P, T}); });
    out.ValuesManual[11] = 128;
    out.ValuesManual[12] = 1;
    out.ValuesManual[13] = 64;
    out.ValuesManual[21] = 200;
    out.ValuesManual[22] = 100;
    QTest::mouseClick(button("Head"), Qt::LeftButton);
    QTest::mouseClick(button("Scan"), Qt::LeftButton);
    ASSERT_EQ(moves.size(), 2);
    // The coarse value times 256 plus the fine value: pan 128 * 256 + 1 = 32769, and tilt 64 * 256
    // + 0 = 16384, since channel 14 holds 0.
    EXPECT_EQ(moves[0], (TPadPosition{32769, 16384}));
    // Scan has no fine channels: 200 * 256 = 51200 and 100 * 256 = 25600.
    EXPECT_EQ(moves[1], (TPadPosition{51200, 25600}));
    // Program values, or a sender that is no button, leave the pad.
    out.ChannelSwitch[21] = 1;
    QTest::mouseClick(button("Scan"), Qt::LeftButton);
    QTest::mouseClick(button("Scan"), Qt::LeftButton);
    Ui(Parts(w).FixtureArea).btZezeDIR1->click();
    EXPECT_EQ(moves.size(), 2);
}

TEST_F(FixtureAreaTest, TheStripSwitchesToLedModeAndBack)
{
    TfrmMain& w = startWith(kABC);
    QList<int> zooms;
    int pastes = 0;
    QObject::connect(Parts(w).FixtureArea, &TFixtureArea::LedZoomRequested, [&](int step) { zooms.append(step); });
    QObject::connect(Parts(w).FixtureArea, &TFixtureArea::LedPasteRequested, [&] { ++pastes; });
    // Stopped first, so the active timer below shows that the mode switch started it.
    Parts(w).tmrProcess->stop();
    Ui(Parts(w).FixtureArea).btEditMode->click();
    EXPECT_EQ(Parts(w).FixtureArea->EditMode, 1);
    // The functions panel follows the mode at the timer's very next tick.
    EXPECT_TRUE(Parts(w).tmrProcess->isActive());
    EXPECT_TRUE(Parts(w).WCanProcess);
    // One tick by hand runs the rebuild and stops the timer again.
    w.tmrProcessTimer();
    EXPECT_FALSE(Parts(w).tmrProcess->isActive());
    QStringList captions;
    for (TSpeedButton* b : {Ui(Parts(w).FixtureArea).btZezeDIR1, Ui(Parts(w).FixtureArea).btZezeDIR2, Ui(Parts(w).FixtureArea).btZezeDIR3,
                            Ui(Parts(w).FixtureArea).btZezeDIR4, Ui(Parts(w).FixtureArea).btZezeDIR5, Ui(Parts(w).FixtureArea).btEditMode})
        captions << b->text();
    EXPECT_EQ(captions, (QStringList{"LImg", "TExt", "PAste", "Z+", "Z-", "FIX"}));
    EXPECT_TRUE(Ui(Parts(w).FixtureArea).pnlDeviceList->isHidden());
    EXPECT_FALSE(Ui(Parts(w).FixtureArea).pnlLedFrames->isHidden());
    EXPECT_TRUE(Parts(w).PadPanel->isHidden());
    Ui(Parts(w).FixtureArea).btZezeDIR4->click();
    Ui(Parts(w).FixtureArea).btZezeDIR5->click();
    Ui(Parts(w).FixtureArea).btZezeDIR3->click();
    // In LED mode the fourth and fifth buttons ask for zoom steps +1 and -1, and the third asks
    // for a paste.
    EXPECT_EQ(zooms, (QList<int>{1, -1}));
    EXPECT_EQ(pastes, 1);
    EXPECT_EQ(Parts(w).Engine->WProcessOutput.ChannelInvert[1], 0);

    Ui(Parts(w).FixtureArea).btEditMode->click();
    // Switching back restores the fixture captions, the device list and the pad.
    EXPECT_EQ(Ui(Parts(w).FixtureArea).btEditMode->text(), QStringLiteral("LEDs"));
    EXPECT_EQ(Ui(Parts(w).FixtureArea).btZezeDIR4->text(), QStringLiteral("PAN"));
    EXPECT_FALSE(Ui(Parts(w).FixtureArea).pnlDeviceList->isHidden());
    EXPECT_FALSE(Parts(w).PadPanel->isHidden());
}

} // namespace
