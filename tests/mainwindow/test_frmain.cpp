// The main window as the program starts it: start-up order, settings, timers,
// the interface pump, the close sequence and the show-file questions.

#include "../interfaces/test_interfaceinfostub.h"
#include "common/classlog.h"
#include "common/dialogreportergui.h"
#include "common/dmxpublic.h"
#include "common/frhelphintwarning.h"
#include "common/dmxutilsgui.h"
#include "common/frlanguage.h"
#include "common/language.h"
#include "interfaces/componenttamorininputinterfacegui.h"
#include "mainwindow/componenttamorinoutputinterfacegui.h"
#include "mainwindow/frconfig.h"
#include "mainwindow/frdevicelistbuttons.h"
#include "mainwindow/frintro.h"
#include "mainwindow/frfixturearea.h"
#include "mainwindow/frfunctionspanel.h"
#include "mainwindow/frmain.h"
#include "mainwindow/frmaintoolbar.h"
#include "mainwindow/froutputpanel.h"
#include "mainwindow/frpadpanel.h"
#include "mainwindow/frplaybackdesk.h"
#include "mainwindow/frpresetrow.h"
#include "mainwindow/frprogramscenegrid.h"
#include "mainwindow/frprogramspanel.h"
#include "mainwindow/frquickmacrorow.h"
#include "mainwindow/frsignalpanel.h"
#include "mainwindow/frstaterow.h"
#include "mainwindow/terminationgui.h"
#include "show/classaction.h"
#include "show/classprogramscene.h"
#include "support/modalhelper.h"
#include "support/testreporter.h"
#include "support/testsupport.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QScrollBar>
#include <QSlider>
#include <QSplitter>
#include <QStyle>
#include <QTest>
#include <QToolTip>

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>

namespace {

// The window with its command dispatcher watched.
class TWatchedMain : public TfrmMain {
public:
    using TfrmMain::TfrmMain;
    // One record per call of the overridden dispatcher, kept in call order, so a test can compare
    // the code, value and channel that the interface pump sent against the action it set up.
    struct TCommand {
        QString Code;
        int Value;
        int Channel;
    };
    // Grows on every call, even a call that then throws, so a test counts failing commands too.
    QList<TCommand> Commands;
    // While true, each command is first recorded and then throws, which lets a test watch how the
    // caller reports a failure and whether it goes on.
    bool FailCommands = false;
    // Replaces the window's own dispatcher and never calls it, so a command fired in these tests
    // changes nothing in the window beyond this record.
    void ExternalCommand(const QString& c, std::int32_t v, std::int32_t ch) override
    {
        Commands.append({c, v, ch});
        if (FailCommands)
            throw std::runtime_error("command failed");
    }
};

// Shared fixture for the main-window tests: every test builds at most one window at a time through
// start, and reads back what the close wrote through readConfig and logText.
class MainWindowTest : public KorvaneTest {
protected:
    // Runs before any window exists, so the static and global values set here are in place for the
    // whole start-up of the first window.
    void SetUp() override
    {
        KorvaneTest::SetUp();
        // The installed reporter answers the window's dialogs and questions from queues and
        // records each one, which the tests then count and inspect.
        reporter = &InstallTestReporter();
        // A static member of the window class, so it is set here once per test instead of on each
        // window.
        TfrmMain::CloseSettleMs = 0;
        // The version is global; a fixed value gives every test the same start, and the splash
        // test restores it after changing it.
        WPVersion = QStringLiteral("999");
    }
    void TearDown() override
    {
        // The window is destroyed before the base teardown runs, so its close and destructor still
        // find the environment the base fixture set up.
        window.reset();
        KorvaneTest::TearDown();
    }

    QString configFile() const { return baseDir() + QStringLiteral("config.xml"); }
    void writeConfig(const QByteArray& xml) { writeFile(configFile(), xml); }
    // A settings file that asks nothing at start.
    void writeQuietConfig(const QByteArray& extra = {}, const QByteArray& children = {})
    {
        // The language attribute keeps the language question away and showhint is off. Example:
        // extra showpercent="True" gives <config language="en" showhint="False"
        // showpercent="True">, children going between the tags; with no extra the open tag ends in
        // a space before the bracket, the exact bytes one close test expects to find unchanged.
        writeConfig("<config language=\"en\" showhint=\"False\" " + extra + ">" + children + "</config>");
    }
    TWatchedMain& start(const QStringList& args = {})
    {
        // The new window is built before the old one is released, so a test that starts a second
        // window resets the first one beforehand.
        window = std::make_unique<TWatchedMain>(args);
        return *window;
    }
    pugi::xml_node readConfig()
    {
        // The document is cleared before each read, so a node returned earlier is not valid after
        // the next call.
        config.reset();
        const QByteArray bytes = readFile(configFile());
        // A parse failure fails the test, yet the lookup below still runs and then returns an
        // empty node.
        EXPECT_TRUE(config.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size())));
        return config.child("config");
    }
    QString logText() const { return QString::fromUtf8(readFile(baseDir() + QStringLiteral("korvane.log"))); }
    // Copies a test show into place; QFile::copy does not overwrite, hence the removal first, and
    // the owner read and write permissions let the program save over the copy.
    QString showCopy(const char* name, const QString& dest)
    {
        QFile::remove(dest);
        EXPECT_TRUE(QFile::copy(dataFile(QStringLiteral("shows/") + QString::fromLatin1(name)), dest));
        QFile::setPermissions(dest, QFile::ReadOwner | QFile::WriteOwner);
        return dest;
    }

    TTestReporter* reporter = nullptr;
    // Owns the window under test; start replaces it and TearDown releases it.
    std::unique_ptr<TWatchedMain> window;
    // Backs the nodes that readConfig returns.
    pugi::xml_document config;
};

// What the window system sends when the mouse rests on a control.
void askForHint(QWidget* control)
{
    // The centre of the control in its own coordinates, mapped to screen coordinates for the
    // event's global position.
    const QPoint local = control->rect().center();
    QHelpEvent event(QEvent::ToolTip, local, control->mapToGlobal(local));
    // Sent at once rather than posted, then the queue is run so the tooltip is shown or hidden
    // before the test looks.
    QApplication::sendEvent(control, &event);
    QApplication::processEvents();
}

// Counts the recorded dialog questions whose class name matches; each comparison adds 0 or 1.
int dialogsOf(const TTestReporter& r, const char* cls)
{
    int n = 0;
    for (const auto& q : r.Questions(TRecordedQuestion::Dialog))
        n += q.DialogClass == QLatin1String(cls);
    return n;
}

// --- start-up and settings ----------------------------------------------------

TEST_F(MainWindowTest, FirstStartAsksTheLanguageAndTheCloseWritesTheSettings)
{
    // What the half-built window is like when each question comes.
    struct TSeen {
        bool visible;
        bool enabled;
        bool engineRunning;
        bool hasCaption;
    };
    // Both questions come while the window's constructor is still running, before start returns,
    // so the window is reached through MainWindow() and not through a test variable.
    QList<TSeen> seen;
    auto look = [&seen] {
        auto* m = static_cast<TfrmMain*>(MainWindow());
        seen.append({m->isVisible(), m->isEnabled(), m->tmrTimeBase->isActive(), !m->windowTitle().isEmpty()});
    };
    // Queued handlers answer the dialogs in the order they appear; the first picks Spanish.
    reporter->QueueDialog([&](QDialog& d) {
        look();
        static_cast<TfrmLanguage&>(d).btSp->click();
        return d.result();
    });
    // The second answers the hint warning and ticks its box, which the close later writes as
    // showhintwarning False.
    reporter->QueueDialog([&](QDialog& d) {
        look();
        auto& w = static_cast<TfrmHelpHintWarning&>(d);
        EXPECT_EQ(w.windowTitle(), WPProgram);
        w.ckNoShowAgain->setChecked(true);
        w.btOk->click();
        return d.result();
    });
    // The whole start-up, both questions included, runs inside this call.
    TWatchedMain& w = start();
    ASSERT_EQ(seen.size(), 2);
    // The language is asked before the window shows and before the engine runs ...
    EXPECT_FALSE(seen[0].visible);
    EXPECT_FALSE(seen[0].enabled);
    EXPECT_FALSE(seen[0].engineRunning);
    // ... the hint warning over the shown window, with the engine already running.
    EXPECT_TRUE(seen[1].visible);
    EXPECT_TRUE(seen[1].engineRunning);
    EXPECT_TRUE(seen[1].hasCaption);
    EXPECT_EQ(dialogsOf(*reporter, "TfrmLanguage"), 1);
    EXPECT_EQ(dialogsOf(*reporter, "TfrmHelpHintWarning"), 1);
    EXPECT_EQ(WPLanguage, QStringLiteral("sp"));
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(w.windowTitle(), WPProgram);
    EXPECT_EQ(w.ToolBar->btNew->text(), LMnuNewShow);
    // With no settings file the window takes the default place and size.
    EXPECT_EQ(w.geometry(), QRect(50, 50, 750, 500));
    for (QTimer* t : {w.tmrTimeBase, w.tmrProcessInterfaces, w.tmrKey, w.tmrRefreshData})
        EXPECT_TRUE(t->isActive());
    EXPECT_EQ(w.tmrTimeBase->interval(), 20);
    EXPECT_EQ(w.tmrProcessInterfaces->interval(), 50);
    // The keys and the monitors run at their own periods, started with the engine.
    EXPECT_EQ(w.tmrKey->interval(), 50);
    // The output monitor refreshes every 200 ms and the input monitor every 100 ms, slower than
    // the 20 ms engine tick.
    EXPECT_TRUE(w.OutputPanel->Output->Timer->isActive());
    EXPECT_EQ(w.OutputPanel->Output->Timer->interval(), 200);
    EXPECT_TRUE(w.SignalPanel->Input->Timer->isActive());
    EXPECT_EQ(w.SignalPanel->Input->Timer->interval(), 100);
    // Putting the new show's first state on the surface asked for the functions panel's rebuild.
    EXPECT_TRUE(w.tmrProcess->isActive());
    // Starting reads settings but writes none; the file appears only at the close.
    EXPECT_FALSE(QFile::exists(configFile()));

    // The close both stops the engine and interface timers and writes the settings.
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(w.Closed());
    EXPECT_FALSE(w.tmrTimeBase->isActive());
    EXPECT_FALSE(w.tmrProcessInterfaces->isActive());
    pugi::xml_node root = readConfig();
    EXPECT_STREQ(root.attribute("language").value(), "sp");
    EXPECT_STREQ(root.attribute("showhintwarning").value(), "False");
    // Hints stay on by default, even though the warning about them was turned off.
    EXPECT_STREQ(root.attribute("showhint").value(), "True");
    EXPECT_STREQ(root.attribute("gridsize").value(), "8");
    EXPECT_STREQ(root.attribute("showpercent").value(), "False");
    // A value never set is left out of the file rather than written with a default.
    EXPECT_FALSE(root.attribute("recorddmxcount"));
    pugi::xml_node form = root.child("Form_frmMain");
    EXPECT_STREQ(form.attribute("left").value(), "50");
    EXPECT_STREQ(form.attribute("width").value(), "750");
    // The interface list is written after every other child of the root.
    EXPECT_STREQ(root.last_child().name(), "interfaces");
    EXPECT_TRUE(logText().contains(QStringLiteral("INFO: NO OPENGL 3D")));
    EXPECT_TRUE(logText().contains(QStringLiteral("INFO: END")));
}

TEST_F(MainWindowTest, AStoredLanguageIsNotAskedAndHandWrittenValuesSurvive)
{
    // Holds an attribute and a child the program does not use, to check the rewrite at close keeps
    // them.
    writeConfig(R"(<config language="br" showhint="True" showhintwarning="False" recorddmxcount="300" foo="bar" stagepanel="True" gridsize="16"><handmade/></config>)");
    TWatchedMain& w = start();
    // With a stored language and the warning off, start-up asks nothing at all.
    EXPECT_TRUE(reporter->Questions().isEmpty());
    EXPECT_EQ(WPLanguage, QStringLiteral("br"));
    EXPECT_EQ(w.ToolBar->btNew->text(), LMnuNewShow);
    EXPECT_EQ(WPRecordDMXCount, 300);
    // stagepanel True makes the state row show its stages panel.
    EXPECT_FALSE(w.StateRow->pnlStages->isHidden());
    EXPECT_TRUE(w.close());
    pugi::xml_node root = readConfig();
    EXPECT_STREQ(root.attribute("recorddmxcount").value(), "300");
    EXPECT_STREQ(root.attribute("foo").value(), "bar");
    EXPECT_STREQ(root.attribute("language").value(), "br");
    EXPECT_STREQ(root.attribute("stagepanel").value(), "True");
    EXPECT_STREQ(root.attribute("gridsize").value(), "16");
    EXPECT_STREQ(root.attribute("showhintwarning").value(), "False");
    // The hand-made child survives the rewrite alongside the program's own settings.
    EXPECT_TRUE(root.child("handmade"));
}

TEST_F(MainWindowTest, ALanguageWindowClosedWithoutAChoiceStoresEnglishAsItStands)
{
    // No handler: the language window is closed without a button.
    start();
    EXPECT_EQ(dialogsOf(*reporter, "TfrmLanguage"), 1);
    EXPECT_EQ(window->ToolBar->btNew->text(), LMnuNewShow);
    EXPECT_TRUE(window->close());
    // The attribute is written even though its value is empty, and its presence is enough for the
    // next start not to ask.
    EXPECT_TRUE(readConfig().attribute("language"));
    EXPECT_STREQ(readConfig().attribute("language").value(), "");
    // The first window is released before the second one is built, and the records are cleared so
    // the count below covers only the second start.
    window.reset();
    reporter->Clear();
    start();
    EXPECT_EQ(dialogsOf(*reporter, "TfrmLanguage"), 0);
}

TEST_F(MainWindowTest, SplashAndAboutShowTheVersion)
{
    // Each case pairs a version string with the label the splash shows: "31" becomes "3.1" and
    // "200?" becomes "2.00?", a dot after the first character, and an empty version leaves only
    // the dot.
    struct Case {
        QString version;
        QString label;
    } cases[] = {{QStringLiteral("200?"), QStringLiteral("2.00?")}, {QStringLiteral("31"), QStringLiteral("3.1")},
                 {QString(), QStringLiteral(".")}};
    for (const Case& c : cases) {
        WPVersion = c.version;
        // A splash built on its own, outside the main window, always 500 by 250 pixels.
        TfrmIntro intro;
        EXPECT_EQ(intro.lbProgram->text(), c.label);
        EXPECT_EQ(intro.size(), QSize(500, 250));
    }
    // Restores the fixture's version before the main window starts.
    WPVersion = QStringLiteral("999");
    writeQuietConfig();
    TWatchedMain& w = start();
    // The About entry shows the same splash class as a dialog.
    w.ToolBar->mnuAbout->trigger();
    EXPECT_EQ(dialogsOf(*reporter, "TfrmIntro"), 1);
}

TEST_F(MainWindowTest, AnErrorInAHandlerIsReportedAndGoesNoFurther)
{
    // Guarded catches what the handler throws and reports it, so neither call lets an exception
    // out of the test.
    TfrmMain::Guarded(QStringLiteral("tmrTimeBase"), [] { throw std::runtime_error("boom"); });
    // A throw of a non-standard type is caught too, and its report still starts with the handler's
    // name.
    TfrmMain::Guarded(QStringLiteral("btOpen"), [] { throw 42; });
    ASSERT_EQ(reporter->Errors().size(), 2);
    EXPECT_TRUE(reporter->Errors()[0].contains(QStringLiteral("boom")));
    EXPECT_TRUE(reporter->Errors()[1].startsWith(QStringLiteral("btOpen")));
}

// The hint warning is asked for in the file, yet with hints off it is not shown.
TEST_F(MainWindowTest, HintsOffShowNoWarningAndSwallowTooltips)
{
    writeQuietConfig("showhintwarning=\"True\"");
    TWatchedMain& w = start();
    QApplication::processEvents();
    EXPECT_EQ(dialogsOf(*reporter, "TfrmHelpHintWarning"), 0);
    EXPECT_FALSE(w.ToolBar->mnuShowHints->isChecked());
    QWidget* button = w.ToolBar->btNew;
    // The button has its hint text; only its display is held back while hints are off.
    ASSERT_FALSE(button->toolTip().isEmpty());
    QToolTip::hideText();
    askForHint(button);
    EXPECT_FALSE(QToolTip::isVisible());
    // Turning hints on from the menu takes effect at once, without a restart, and the close writes
    // the new state.
    w.ToolBar->mnuShowHints->trigger();
    EXPECT_TRUE(w.ToolBar->mnuShowHints->isChecked());
    askForHint(button);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), button->toolTip());
    QToolTip::hideText();
    EXPECT_TRUE(w.close());
    EXPECT_STREQ(readConfig().attribute("showhint").value(), "True");
}

TEST_F(MainWindowTest, HintsShowAtOnceAndStayUntilTheMouseLeaves)
{
    // Hints on from the settings file, and the warning already turned off, so no dialog comes.
    writeConfig(R"(<config language="en" showhint="True" showhintwarning="False"/>)");
    TWatchedMain& w = start();
    ASSERT_TRUE(w.ToolBar->mnuShowHints->isChecked());
    QApplication::processEvents();
    // No pause before a hint shows, for the program's own controls and its dialogs.
    QWidget* button = w.ToolBar->btNew;
    EXPECT_EQ(button->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, button), 0);
    // The application style counts too, since dialogs opened later take their delay from it.
    EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 0);
    // A hint shown stays 999,999 ms, the time its label is given before it hides (Qt
    // keeps a timer that long to whole seconds).
    QToolTip::hideText();
    QApplication::processEvents();
    askForHint(button);
    ASSERT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), button->toolTip());
    // The tooltip is a top-level window of Qt's own QTipLabel class; the visible one is the hint
    // just asked for.
    QWidget* label = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->inherits("QTipLabel") && top->isVisible())
            label = top;
    ASSERT_NE(label, nullptr);
    int longest = 0;
    // Reads the intervals of the timers registered on the tip label and keeps the longest, which
    // is its hide timer.
    for (const auto& timer : QAbstractEventDispatcher::instance()->registeredTimers(label))
        longest = std::max(longest, timer.interval);
    EXPECT_GE(longest, 999000);
    EXPECT_LE(longest, 1000000);
    QToolTip::hideText();
    EXPECT_TRUE(w.close());
}

TEST_F(MainWindowTest, AnUnreadableSettingsFileStartsFromDefaultsAndIsKept)
{
    // The XML breaks off inside an unclosed element, so it cannot be parsed.
    const QByteArray broken = R"(<config language="sp"><interfaces>)";
    writeConfig(broken);
    TWatchedMain& w = start();
    // The stored language was lost with the file: it is asked again.
    EXPECT_EQ(dialogsOf(*reporter, "TfrmLanguage"), 1);
    EXPECT_TRUE(logText().contains(QStringLiteral(" ERROR: ")));
    EXPECT_TRUE(w.close());
    // The close keeps the broken file byte for byte under a .bad name, then writes a new readable
    // file in its place.
    EXPECT_EQ(readFile(configFile() + QStringLiteral(".bad")), broken);
    EXPECT_STREQ(readConfig().name(), "config");
    // No temporary file is left next to the settings after the close.
    EXPECT_FALSE(QFile::exists(configFile() + QStringLiteral(".tmp")));
}

TEST_F(MainWindowTest, WindowPositionAndPanelSizes)
{
    // Each case gives the settings, the window geometry expected and the right-column width and
    // bottom-panel height expected.
    struct Case {
        const char* name;
        QByteArray attrs;
        QByteArray form;
        QRect geometry;
        int right;
        int bottom;
    } cases[] = {
        {"defaults", "", "", QRect(50, 50, 750, 500), 150, 150},
        {"only left", "", R"(<Form_frmMain left="100"/>)", QRect(100, 50, 750, 500), 150, 150},
        {"zero means 20 percent", R"(pnlRight="0")", R"(<Form_frmMain left="10" top="20" width="1000" height="700"/>)",
         QRect(10, 20, 1000, 700), 200, 210},
        {"stored", R"(pnlRight="250" pnlSignal="180")", R"(<Form_frmMain width="1000" height="700"/>)",
         QRect(50, 50, 1000, 700), 250, 180},
    };
    // Each case builds its own window, then releases it before the next case writes its file.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeQuietConfig(c.attrs, c.form);
        TWatchedMain& w = start();
        QApplication::processEvents();
        EXPECT_EQ(w.geometry(), c.geometry);
        EXPECT_EQ(w.pnlRight->width(), c.right);
        EXPECT_EQ(w.pnlBottom->height(), c.bottom);
        EXPECT_TRUE(w.close());
        pugi::xml_node root = readConfig();
        // The close writes back the sizes in use, defaults included, so the next start no longer
        // needs the percentages.
        EXPECT_EQ(root.attribute("pnlRight").as_int(), c.right);
        EXPECT_EQ(root.attribute("pnlSignal").as_int(), c.bottom);
        EXPECT_EQ(root.child("Form_frmMain").attribute("left").as_int(), c.geometry.left());
        EXPECT_EQ(root.child("Form_frmMain").attribute("height").as_int(), c.geometry.height());
        window.reset();
    }
}

TEST_F(MainWindowTest, HandEditedHugeNumbersAreKeptWithinAMillion)
{
    // Values at both ends of the 32-bit int range, for each panel, list and grid size and for the
    // window's edges.
    writeQuietConfig(R"(pnlRight="2147483647" pnlPad="2147483647" pnlSignal="-2147483648" )"
                     R"(pnlPrograms="2147483647" lstGroups="2147483647" lstDevices="-2147483648" )"
                     R"(lstPrograms="2147483647" gridsize="2147483647" drawgrid="True")",
                     R"(<Form_frmMain left="-2147483648" top="2147483647" width="2147483647" height="-5"/>)");
    // A show whose two devices stand at those extremes.
    const QString file = baseDir() + QStringLiteral("shows/far.korvshow");
    writeFile(file, R"(<tamorin version="1.0"><devices>)"
                    R"(<device name="Far" ChannelCount="1" StartChannel="1" x="2147483647" y="-2147483648"/>)"
                    R"(<device name="Near" ChannelCount="1" StartChannel="2" x="-2147483648" y="2147483647"/>)"
                    R"(</devices></tamorin>)");
    TWatchedMain& w = start({file});
    QApplication::processEvents();
    ASSERT_EQ(w.Show->Devices.size(), 2u);
    // Device positions are cut to plus or minus GEOMETRY_LIMIT as the show is read.
    EXPECT_EQ(w.Show->Devices[0]->X, GEOMETRY_LIMIT);
    EXPECT_EQ(w.Show->Devices[0]->Y, -GEOMETRY_LIMIT);
    EXPECT_EQ(w.Show->Devices[1]->X, -GEOMETRY_LIMIT);
    EXPECT_EQ(w.Show->Devices[1]->Y, GEOMETRY_LIMIT);
    // Paints the whole window once with these values before the close.
    w.grab();
    EXPECT_TRUE(w.close());
    pugi::xml_node root = readConfig();
    for (const char* attr : {"pnlRight", "pnlPad", "pnlSignal", "pnlPrograms", "gridsize"}) {
        // Read as long long, so a value written outside the int range would still show up here.
        const long long stored = root.attribute(attr).as_llong();
        // Panel and grid sizes are stored from 0 to the limit, window edges from minus the limit
        // to the limit.
        EXPECT_GE(stored, 0) << attr;
        EXPECT_LE(stored, GEOMETRY_LIMIT) << attr;
    }
    for (const char* attr : {"left", "top", "width", "height"}) {
        const long long stored = root.child("Form_frmMain").attribute(attr).as_llong();
        EXPECT_GE(stored, -GEOMETRY_LIMIT) << attr;
        EXPECT_LE(stored, GEOMETRY_LIMIT) << attr;
    }
}

TEST_F(MainWindowTest, PanelsMovedByTheirSplittersComeBackAtTheNextStart)
{
    writeQuietConfig(R"(pnlPad="120" pnlPrograms="140" lstPrograms="150" lstGroups="110" lstDevices="100")",
                     R"(<Form_frmMain width="1000" height="700"/>)");
    TWatchedMain& w = start();
    QApplication::processEvents();
    EXPECT_EQ(w.PadPanel->height(), 120);
    EXPECT_EQ(w.ProgramsPanel->height(), 140);
    EXPECT_EQ(w.ProgramsPanel->lstPrograms->width(), 150);
    EXPECT_EQ(w.FixtureArea->lstGroups->width(), 110);
    // The LED-frames check box takes the same width as the groups list.
    EXPECT_EQ(w.FixtureArea->ckLedFrames->width(), 110);
    EXPECT_EQ(w.FixtureArea->lstDevices->width(), 100);
    // The operator drags the bottom panel up by 40 pixels.
    QList<int> sizes = w.splitBottom->sizes();
    const int bottom = sizes[1] + 40;
    sizes[0] -= 40;
    sizes[1] = bottom;
    w.splitBottom->setSizes(sizes);
    QApplication::processEvents();
    EXPECT_TRUE(w.close());
    // The bottom panel's height is stored as pnlSignal; the device list, not moved, keeps its 100.
    EXPECT_EQ(readConfig().attribute("pnlSignal").as_int(), bottom);
    EXPECT_EQ(readConfig().attribute("lstDevices").as_int(), 100);
    // The first window is released before the second start.
    window.reset();

    TWatchedMain& again = start();
    QApplication::processEvents();
    EXPECT_EQ(again.pnlBottom->height(), bottom);
    EXPECT_EQ(again.PadPanel->height(), 120);
}

TEST_F(MainWindowTest, APanelHiddenAtTheCloseKeepsTheSizeItHadWhenLastShown)
{
    struct Case {
        const char* name;
        // Each case hides a panel through the interface and then closes the window its own way.
        std::function<void(TWatchedMain&)> hide; // hides panels, then closes
    } cases[] = {
        {"closed on the LED page",
         [](TWatchedMain& w) {
             // The edit-mode button turns the fixture area to its LED page, which hides the pad
             // panel.
             w.FixtureArea->btEditMode->click();
             ASSERT_TRUE(w.PadPanel->isHidden());
             QApplication::processEvents();
             EXPECT_TRUE(w.close());
         }},
        {"ended by a termination request in playback mode",
         [](TWatchedMain& w) {
             w.ToolBar->btPlayback->click();
             ASSERT_TRUE(w.pnlRight->isHidden());
             QApplication::processEvents();
             // A termination request is a global flag, so it is cleared after the close to keep it
             // from later cases and tests.
             RequestTermination();
             EXPECT_TRUE(w.close());
             ResetTermination();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeQuietConfig(R"(pnlRight="230" pnlPad="120" pnlPrograms="140" pnlSignal="130" )"
                         R"(lstPrograms="150" lstGroups="110" lstDevices="100")",
                         R"(<Form_frmMain width="1000" height="700"/>)");
        // start returns the new window, which the case closes.
        c.hide(start());
        window.reset();
        const pugi::xml_node root = readConfig();
        // Each size is the one from the file, the last size its panel had while shown, not the
        // hidden state.
        EXPECT_EQ(root.attribute("pnlRight").as_int(), 230);
        EXPECT_EQ(root.attribute("pnlPad").as_int(), 120);
        EXPECT_EQ(root.attribute("pnlPrograms").as_int(), 140);
        EXPECT_EQ(root.attribute("pnlSignal").as_int(), 130);
        EXPECT_EQ(root.attribute("lstPrograms").as_int(), 150);
        EXPECT_EQ(root.attribute("lstGroups").as_int(), 110);
        EXPECT_EQ(root.attribute("lstDevices").as_int(), 100);

        // And the next start shows them at that size again.
        TWatchedMain& again = start();
        QApplication::processEvents();
        EXPECT_EQ(again.PadPanel->height(), 120);
        EXPECT_EQ(again.pnlRight->width(), 230);
        EXPECT_EQ(again.ProgramsPanel->height(), 140);
        window.reset();
    }
}

TEST_F(MainWindowTest, ControlsOfTheWindowAreBuiltAndCaptioned)
{
    writeQuietConfig();
    TWatchedMain& w = start();
    // The state row has a label at index 16 besides the numbered states.
    EXPECT_EQ(w.StateRow->WStateLabelName[16]->text(), QStringLiteral("INPUT"));
    EXPECT_EQ(w.PresetRow->WPresetLabel[0]->text(), QStringLiteral("Q"));
    EXPECT_EQ(w.PresetRow->WPresetLabel[8]->text(), QStringLiteral("O"));
    // Twelve quick-macro labels, F1 at index 0 to F12 at index 11.
    EXPECT_EQ(w.QuickMacroRow->WQuickMacroLabel[11]->text(), QStringLiteral("F12"));
    // Every playback fader runs 0 to 255 upward.
    for (QSlider* f : w.PlaybackDesk->WPlaybackFader) {
        EXPECT_EQ(f->minimum(), 0);
        EXPECT_EQ(f->maximum(), 255);
        EXPECT_EQ(f->orientation(), Qt::Vertical);
    }
    EXPECT_EQ(w.PlaybackDesk->WPlaybackTriggerButton[15]->text(), QStringLiteral("T"));
    EXPECT_EQ(w.PlaybackDesk->WPlaybackLockButton[0]->text(), QStringLiteral("L"));
    EXPECT_EQ(w.PlaybackDesk->WPlaybackBlackout[16]->text(), QStringLiteral("B"));
    EXPECT_EQ(w.OutputPanel->sc0->maximum(), 4095);
    EXPECT_EQ(w.ProgramsPanel->fadeSceneTime->value(), 100);
    EXPECT_TRUE(w.pnl3D->isHidden());
    // Edit-DMX mode: the programs area and the right column, no faders.
    EXPECT_EQ(WPMode, pmZezeDIR);
    EXPECT_TRUE(w.ToolBar->btZezeDIR->isChecked());
    EXPECT_FALSE(w.pnlZezeDIR->isHidden());
    EXPECT_TRUE(w.PlaybackDesk->isHidden());
    EXPECT_TRUE(w.PresetRow->isHidden());
    // English texts, the signal panel on its output page.
    EXPECT_EQ(w.SignalPanel->btOutput->text(), QStringLiteral("Out"));
    EXPECT_EQ(w.SignalPanel->btInput->text(), QStringLiteral("In"));
    EXPECT_EQ(w.SignalPanel->btTables->text(), QStringLiteral("Tab"));
    EXPECT_FALSE(w.SignalPanel->pnlOutput->isHidden());
    EXPECT_TRUE(w.SignalPanel->pnlInput->isHidden());
    EXPECT_EQ(w.PadPanel->btPadExecuteTrajectory->toolTip(), LMnuTrajectory);
    EXPECT_EQ(w.ProgramsPanel->mnuProgramFilterAll->text(), LMnuFilter + QStringLiteral(": ") + LAllChannels);
    EXPECT_EQ(w.ToolBar->mnuSave->text(), LMnuSave);
    // Hints are broken into lines of at most 50 characters, but for the few kept whole.
    const QStringList unbroken = {"btPadExecuteTrajectory", "btAddPad", "btTimeFactorZero", "btFadeTimeFactorPlayback",
                                  "btTrigger", "btSceneLib", "btRecordDMX", "btMoveRight", "btMoveLeft", "btFilterAll",
                                  "btFilterGreaterThan0", "btFilterClear", "btFilterEdit"};
    int brokenHints = 0;
    for (QWidget* c : w.findChildren<QWidget*>()) {
        if (c->toolTip().isEmpty() || unbroken.contains(c->objectName()) || c->objectName().startsWith("btLed"))
            continue;
        brokenHints += c->toolTip().contains(QLatin1Char('\n'));
        for (const QString& line : c->toolTip().split(QLatin1Char('\n')))
            EXPECT_LE(line.size(), 50) << c->objectName().toStdString();
    }
    // At least one hint has to be broken, so the loop above cannot pass with nothing checked.
    EXPECT_GT(brokenHints, 0);
    EXPECT_EQ(w.OpenShowFilter, QStringLiteral("korvShow (*.korvshow)|*.korvshow") + LAllFiles);
}

TEST_F(MainWindowTest, ChoosingAnotherLanguageRetextsTheWindowAtOnce)
{
    writeQuietConfig();
    TWatchedMain& w = start();
    const QString english = w.ToolBar->btNew->text();
    // Shows the tables page, to check a language change keeps the page on screen.
    w.SignalPanel->btTables->click();
    ASSERT_FALSE(w.SignalPanel->pnlTables->isHidden());
    // A program whose filter the scene grid describes in words.
    TTamorinProgram* program = w.AddProgram(QStringLiteral("P"));
    ASSERT_NE(program, nullptr);
    program->Filter.SetAllChannels(true);
    w.RefreshProgramList();
    QAbstractItemModel* grid = w.ProgramsPanel->programscene->model();
    ASSERT_GE(grid->rowCount(), 1);
    EXPECT_EQ(grid->index(0, 1).data().toString(), QStringLiteral("All channels (>0)"));
    // Picks Portuguese, which the program stores as "br".
    reporter->QueueDialog([](QDialog& d) {
        static_cast<TfrmLanguage&>(d).btPt->click();
        return d.result();
    });
    w.ToolBar->mnuLanguage->trigger();
    EXPECT_EQ(WPLanguage, QStringLiteral("br"));
    EXPECT_EQ(w.ToolBar->btNew->text(), LMnuNewShow);
    EXPECT_NE(w.ToolBar->btNew->text(), english);
    EXPECT_EQ(w.ToolBar->mnuSaveShowAs->text(), LMnuSaveShowAs);
    // The page shown stays until another page button is pressed.
    EXPECT_FALSE(w.SignalPanel->pnlTables->isHidden());
    EXPECT_TRUE(w.SignalPanel->btTables->isChecked());
    EXPECT_TRUE(w.SignalPanel->pnlOutput->isHidden());
    EXPECT_EQ(grid->index(0, 1).data().toString(), QStringLiteral("Todos os canais (>0)"));
    // Cleared so the close is not stopped by the question about saving the show.
    w.Show->Modified = false;
    EXPECT_TRUE(w.close());
    EXPECT_STREQ(readConfig().attribute("language").value(), "br");
}

TEST_F(MainWindowTest, EveryPanelSpeaksTheLanguageChosenWhileTheProgramRuns)
{
    writeQuietConfig();
    TWatchedMain& w = start();
    struct TText {
        const char* panel;
        std::function<QString()> shown;
        // Indexed by the language: 0 English, 1 Portuguese, 2 Spanish.
        const char* texts[3]; // English, Portuguese, Spanish
    };
    const TText texts[] = {
        {"toolbar", [&] { return w.ToolBar->btNew->text(); }, {"New Show", "Novo Show", "Nuevo Show"}},
        {"fixture area", [&] { return w.FixtureArea->mnuInvPan->text(); },
         {"Invert pan", "Inverter pan", "Invertir pan"}},
        {"functions panel", [&] { return w.FunctionsPanel->btFunction->text(); }, {"Function", "Função", "Función"}},
        {"pad panel", [&] { return w.PadPanel->mnuLoadPoints->text(); },
         {"Load points...", "Carregar pontos...", "Cargar puntos..."}},
        {"state row", [&] { return w.StateRow->mnuSaveState->text(); },
         {"Save state...", "Salvar estado...", "Guardar estado..."}},
        {"quick-macro row", [&] { return w.QuickMacroRow->WQuickMacroButton[11]->toolTip(); },
         {"Quick macros: keys F1 to F12", "Macros rápidas: teclas F1 a F12", "Macros rápidas: teclas F1 a F12"}},
        // The preset row shows only its keys and the presets' names.
        {"preset row", [&] { return w.PresetRow->WPresetLabel[4]->text(); }, {"T", "T", "T"}},
        {"playback desk", [&] { return w.PlaybackDesk->btTrigger->toolTip(); },
         {"Exchange the scene of all the states marked with the button T, shortcut ENTER",
          "Trocar a cena de todos os estados marcados com o botão T, atalho ENTER",
          "Cambiar la escena de todos los estados marcados con el botón T, atajo ENTER"}},
        {"programs panel", [&] { return w.ProgramsPanel->mnuSceneFilterAll->text(); },
         {"Program filter: All channels", "Filtro do programa: Todos os canais",
          "Filtro del programa: Todos los canales"}},
        {"output panel", [&] { return w.OutputPanel->bt0m->toolTip(); },
         {"All channels take their manual values", "Todos os canais recebem os valores manuais",
          "Todos los canales toman sus valores manuales"}},
        {"signal panel", [&] { return w.SignalPanel->lbDMXIn->text(); }, {"DMX In", "Entrada DMX", "Entrada DMX"}},
    };
    // Compares each panel's shown text with the expected one for the given language index.
    auto check = [&](int language) {
        for (const TText& t : texts)
            EXPECT_EQ(t.shown().toStdString(), t.texts[language]) << t.panel;
    };
    check(0);
    // Takes a pointer to one of the language window's buttons; the handler queued here clicks that
    // button when the menu opens the window.
    auto choose = [&](TBitBtn* TfrmLanguage::*button) {
        reporter->QueueDialog([button](QDialog& d) {
            (static_cast<TfrmLanguage&>(d).*button)->click();
            return d.result();
        });
        w.ToolBar->mnuLanguage->trigger();
    };
    // Each choice is applied to the running window, so the texts are checked at once, with no
    // restart.
    choose(&TfrmLanguage::btPt);
    EXPECT_EQ(WPLanguage, QStringLiteral("br"));
    check(1);
    choose(&TfrmLanguage::btSp);
    EXPECT_EQ(WPLanguage, QStringLiteral("sp"));
    check(2);
    EXPECT_TRUE(w.close());
    EXPECT_STREQ(readConfig().attribute("language").value(), "sp");
}

TEST_F(MainWindowTest, GeneralOptionsApplyOnOkOnly)
{
    writeQuietConfig("showpercent=\"True\"");
    TWatchedMain& w = start();
    QStringList items;
    // Builds a dialog handler: it records every option's text in order, inverts each box, then
    // closes with OK or Cancel according to result.
    auto tickAll = [&items](int result) {
        return [&items, result](QDialog& d) {
            auto& c = static_cast<TfrmConfig&>(d);
            items.clear();
            for (int i = 0; i < c.check->count(); ++i) {
                items << c.check->item(i)->text();
                c.check->item(i)->setCheckState(c.check->item(i)->checkState() == Qt::Checked ? Qt::Unchecked
                                                                                              : Qt::Checked);
            }
            (result == mrOk ? c.btOk : c.btCancel)->click();
            return d.result();
        };
    };
    // All boxes inverted, then Cancel: nothing may change.
    reporter->QueueDialog(tickAll(mrCancel));
    w.ToolBar->mnuGeneralOptions->trigger();
    // Seven options, in the order the window lists them.
    EXPECT_EQ(items, (QStringList{LOptionsTCPUDPServer, LOptionsShowDMXAsPercent, LOptionsReloadLastShow,
                                  LOptionsLockSplitters, LOptionsLockDevices, LOptionsShowPagePanel,
                                  LOptionsShowSceneNames}));
    EXPECT_TRUE(WPShowDMXAsPercent);
    EXPECT_FALSE(w.SplittersLocked);
    // The delayed rebuild of the functions panel is asked for after Cancel too.
    EXPECT_TRUE(w.tmrProcess->isActive());

    // All boxes inverted again, then OK: each option now flips, showpercent from True to False and
    // every other from False to True.
    reporter->QueueDialog(tickAll(mrOk));
    w.ToolBar->mnuGeneralOptions->trigger();
    EXPECT_FALSE(WPShowDMXAsPercent);
    EXPECT_TRUE(WPTcpUdpServerActive);
    EXPECT_TRUE(w.SplittersLocked);
    // With splitters locked, the handle between the left and right areas is disabled.
    EXPECT_FALSE(w.splitterLeftRight->handle(1)->isEnabled());
    EXPECT_TRUE(w.DeviceListLocked);
    EXPECT_TRUE(w.FixtureArea->DeviceList->FLock);
    EXPECT_FALSE(w.StateRow->pnlStages->isHidden());
    EXPECT_TRUE(w.Show->ShowSceneNames);
    EXPECT_TRUE(w.close());
    pugi::xml_node root = readConfig();
    EXPECT_STREQ(root.attribute("reloadshow").value(), "True");
    EXPECT_STREQ(root.attribute("showpercent").value(), "False");
    EXPECT_STREQ(root.attribute("locksplit").value(), "True");
    EXPECT_STREQ(root.attribute("lockdevices").value(), "True");
    EXPECT_STREQ(root.attribute("stagepanel").value(), "True");
    EXPECT_STREQ(root.attribute("tcpudpserveractive").value(), "True");
}

// --- timers ---------------------------------------------------------------------

TEST_F(MainWindowTest, TheEngineTickWritesTheOutputFrameUntilTheWindowCloses)
{
    writeQuietConfig();
    TWatchedMain& w = start();
    // Stopped so the ticks below are the only ones and the output frame changes only through them.
    w.tmrTimeBase->stop();
    // A manual value that the next tick writes to the output frame.
    w.Engine->WProcessOutput.ValuesManual[5] = 77;
    w.tmrTimeBaseTimer();
    EXPECT_EQ(ChannelOut[5], 77);
    // Once ProgramEnded is set, a tick writes nothing and the frame keeps 77.
    w.ProgramEnded = true;
    w.Engine->WProcessOutput.ValuesManual[5] = 10;
    w.tmrTimeBaseTimer();
    EXPECT_EQ(ChannelOut[5], 77);
    // Clearing the flag lets the next tick write again, now 10.
    w.ProgramEnded = false;
    w.tmrTimeBaseTimer();
    EXPECT_EQ(ChannelOut[5], 10);
}

class PumpTest : public MainWindowTest {
protected:
    // Writes the given ports into the settings and stops both timers, so each pump and tick in
    // these tests comes from a direct call.
    TWatchedMain& startWithPorts(const QByteArray& ports)
    {
        writeQuietConfig({}, "<interfaces>" + ports + "</interfaces>");
        TWatchedMain& w = start();
        w.tmrProcessInterfaces->stop();
        w.tmrTimeBase->stop();
        return w;
    }
    // Counts the journal lines that record a driver being processed.
    int processed() const { return static_cast<int>(stubs.Journal.filter(QStringLiteral(": process")).size()); }
    // A member of the derived fixture, so it is destroyed after TearDown has released the window.
    TStubFactory stubs;
};

// One output port over the network for 512 channels.
const QByteArray kIpPort = R"x(<interface port="IP (127.0.0.1)" interfacetype="5" isinput="False" startchannel="1" channelcount="512"/>)x";
// One input port.
const QByteArray kInputPort = R"x(<interface port="USB (0)" interfacetype="2" isinput="True" startchannel="1" channelcount="0"/>)x";

TEST_F(PumpTest, EachPumpRunsEveryDriverOnceAndFiresActionsOncePerChange)
{
    TWatchedMain& w = startWithPorts(kIpPort + kInputPort);
    // A driver for each port, in the order of the ports, so Created[1] is the input's.
    ASSERT_EQ(stubs.Created.size(), 2u);
    EXPECT_TRUE(stubs.Journal.filter(QStringLiteral("connect")).size() >= 2);
    TActionsList* table = w.Show->DMXInAction.ActiveActionsList;
    ASSERT_NE(table, nullptr);
    // An action on input channel 3, with DestinationChannel 9.
    TAction a;
    a.Action = QStringLiteral("FF01");
    a.DestinationChannel = 9;
    table->AddActions(3)->Add(a);

    // Each pump the input driver sets channel 3 to 200 and raises the input flag.
    stubs.Created[1]->OnProcess = [] {
        WPInputDMX[3] = 200;
        WPProcessInput = true;
    };
    // Three pumps over two drivers give six processes.
    for (int i = 0; i < 3; ++i)
        w.tmrProcessInterfacesTimer();
    EXPECT_EQ(processed(), 6);
    EXPECT_EQ(ChannelIn[3], 200);
    // Channel 3 holds 200 on all three pumps, so only the first pump sees a change and fires the
    // action once.
    ASSERT_EQ(w.Commands.size(), 1);
    EXPECT_EQ(w.Commands[0].Code, QStringLiteral("FF01"));
    // The command carries the input value and the action's destination channel.
    EXPECT_EQ(w.Commands[0].Value, 200);
    EXPECT_EQ(w.Commands[0].Channel, 9);
}

TEST_F(PumpTest, APumpInsideAPumpDoesNothingAndAFailureDoesNotStopThePump)
{
    TWatchedMain& w = startWithPorts(kInputPort);
    ASSERT_EQ(stubs.Created.size(), 1u);
    TAction a;
    a.Action = QStringLiteral("MB01");
    w.Show->DMXInAction.ActiveActionsList->AddActions(1)->Add(a);
    int nested = 0;
    // The first process calls the pump again from inside, as a driver that let window events
    // through would, and every process writes a new value to channel 1 so each pump fires the
    // action.
    stubs.Created[0]->OnProcess = [&] {
        if (nested++ == 0)
            w.tmrProcessInterfacesTimer(); // a driver that let window events through
        WPInputDMX[1] = static_cast<std::uint8_t>(nested);
        WPProcessInput = true;
    };
    w.tmrProcessInterfacesTimer();
    // The inner pump does nothing, so only the outer one processed the driver.
    EXPECT_EQ(processed(), 1);

    // The second pump's command throws: one error is reported.
    w.FailCommands = true;
    w.tmrProcessInterfacesTimer();
    EXPECT_EQ(reporter->Errors().size(), 1);
    w.FailCommands = false;
    w.tmrProcessInterfacesTimer();
    // The third pump still runs the driver: three processes and three commands, the failing one
    // counted too, since it is recorded before it throws.
    EXPECT_EQ(processed(), 3);
    EXPECT_EQ(w.Commands.size(), 3);
}

TEST_F(PumpTest, ARecordingAppendsScenesToItsProgram)
{
    TWatchedMain& w = startWithPorts(kInputPort);
    // The program lives on the stack, so the recording pointer is cleared before the test ends.
    TTamorinProgram program;
    w.RecordDMXProgram = &program;
    WPRecordingDMX = true;
    WPRecordingDMXFirstScene = true;
    WPRecordDMXTime = 0;
    // Records two channels, from input channels 1 and 2, into scene channels 10 and 11.
    WPRecordDMXStartChannel = 10;
    WPRecordDMXCount = 2;
    WPInputDMX[1] = 11;
    WPInputDMX[2] = 22;
    WPInputDMX[3] = 33;
    w.tmrProcessInterfacesTimer();
    ASSERT_EQ(program.Scenes.size(), 1u);
    const TTamorinScene& s = *program.Scenes[0];
    EXPECT_EQ(s.Channel[10], 11);
    EXPECT_EQ(s.Channel[11], 22);
    // Input channel 3 lies past the count, so scene channel 12 stays 0.
    EXPECT_EQ(s.Channel[12], 0);
    EXPECT_EQ(s.SceneTime(), 2);
    EXPECT_TRUE(w.Commands.isEmpty());
    // The recording state is global and is cleared for the tests that follow.
    WPRecordingDMX = false;
    w.RecordDMXProgram = nullptr;
}

TEST_F(PumpTest, TheStatusLightBlinksWhileAPortFailsAndIsHiddenWithoutPorts)
{
    {
        // No ports at all: no status light, and the button that needs a port is disabled.
        TWatchedMain& w = startWithPorts({});
        EXPECT_TRUE(w.ToolBar->pnlInterfaceStatus->isHidden());
        EXPECT_FALSE(w.ToolBar->btCopySA->isEnabled());
        EXPECT_TRUE(w.close());
        window.reset();
    }
    // A serial port has no driver here: it counts as failed.
    TWatchedMain& w = startWithPorts(R"(<interface port="COM1" interfacetype="4" isinput="False" startchannel="1" channelcount="512"/>)");
    EXPECT_FALSE(w.ToolBar->pnlInterfaceStatus->isHidden());
    auto colour = [&] { return w.ToolBar->pnlInterfaceStatus->palette().color(QPalette::Window); };
    // Each refresh swaps the light between green and red while a port has failed.
    w.tmrRefreshDataTimer();
    const QColor first = colour();
    w.tmrRefreshDataTimer();
    const QColor second = colour();
    EXPECT_NE(first, second);
    EXPECT_TRUE(first == QColor(0, 255, 0) || first == QColor(255, 0, 0));
    EXPECT_TRUE(second == QColor(0, 255, 0) || second == QColor(255, 0, 0));
}

TEST_F(PumpTest, AfterTheCloseNoDriverRunsAndTheInterfacesAreWrittenBack)
{
    TWatchedMain& w = startWithPorts(kIpPort);
    EXPECT_TRUE(w.close());
    // After the close a pump runs no driver.
    const int before = processed();
    w.tmrProcessInterfacesTimer();
    EXPECT_EQ(processed(), before);
    // The port list is written back as it was read.
    pugi::xml_node ports = readConfig().child("interfaces");
    EXPECT_STREQ(ports.child("interface").attribute("port").value(), "IP (127.0.0.1)");
    EXPECT_STREQ(ports.child("interface").attribute("interfacetype").value(), "5");
}

TEST_F(PumpTest, NothingRunsWhileAShowIsOpenedOrSaved)
{
    TWatchedMain& w = startWithPorts(kIpPort);
    const QString file = showCopy("every_section.korvshow", baseDir() + QStringLiteral("shows/every.korvshow"));
    // Timers that fire while the progress window lets events through.
    struct TSink : TProgressSink {
        std::function<void()> Step;
        void Start(const QString&, std::int32_t) override {}
        void MoveNext(const QString&) override { Step(); }
        void Finish() override {}
    } sink;
    int steps = 0;
    sink.Step = [&] {
        ++steps;
        // A manual value that a working tick would put on output channel 7.
        w.Engine->WProcessOutput.ValuesManual[7] = 99;
        w.tmrTimeBaseTimer();
        w.tmrProcessInterfacesTimer();
    };
    w.Show->SetProgress(&sink);
    const int before = processed();
    // Opening and saving both report steps to the receiver.
    ASSERT_EQ(w.Open(file), TOpenResult::Opened);
    w.Show->Modified = true;
    ASSERT_TRUE(w.mnuSaveClick());
    EXPECT_GT(steps, 2);
    // No driver ran and no output was written during either.
    EXPECT_EQ(processed(), before);
    EXPECT_EQ(ChannelOut[7], 0);

    // With the progress receiver removed, the same calls work again: one process and the manual
    // value out.
    w.Show->SetProgress(nullptr);
    w.tmrTimeBaseTimer();
    w.tmrProcessInterfacesTimer();
    EXPECT_EQ(ChannelOut[7], 99);
    EXPECT_EQ(processed(), before + 1);
}

TEST_F(MainWindowTest, TheFunctionsPanelIsRebuiltOnceTheSelectionRests)
{
    writeQuietConfig();
    TWatchedMain& w = start();
    // A selection change: the flag down, the timer on; the first tick only raises the flag.
    w.WCanProcess = false;
    w.tmrProcess->start();
    w.tmrProcessTimer();
    EXPECT_TRUE(w.tmrProcess->isActive());
    // The second tick finds the flag raised, stops the timer and lets the rebuild run.
    w.tmrProcessTimer();
    EXPECT_FALSE(w.tmrProcess->isActive());
    EXPECT_TRUE(w.WCanProcess);
}

// --- the close sequence -----------------------------------------------------------

TEST_F(MainWindowTest, CloseInPlaybackModeOnlyReturnsToEditMode)
{
    writeQuietConfig();
    TWatchedMain& w = start();
    // Switches to playback mode, which shows the playback desk.
    w.ToolBar->btPlayback->click();
    ASSERT_EQ(WPMode, pmPlayback);
    EXPECT_FALSE(w.PlaybackDesk->isHidden());
    // In playback mode a close is refused and only switches back to edit-DMX mode.
    EXPECT_FALSE(w.close());
    EXPECT_EQ(WPMode, pmZezeDIR);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.tmrTimeBase->isActive());
    EXPECT_FALSE(QFile::exists(configFile() + QStringLiteral(".tmp")));
    // The settings file is the very bytes writeQuietConfig wrote, so the refused close wrote
    // nothing.
    EXPECT_EQ(readFile(configFile()), QByteArray("<config language=\"en\" showhint=\"False\" ></config>"));
    // The second close, now in edit-DMX mode, goes through.
    EXPECT_TRUE(w.close());
}

TEST_F(MainWindowTest, AModifiedShowIsAskedAboutAndCancelKeepsTheWindowOpen)
{
    writeQuietConfig();
    TWatchedMain& w = start();
    w.Show->Modified = true;
    // Cancel on the question about saving leaves everything running.
    reporter->QueueAnswer(mrCancel);
    EXPECT_FALSE(w.close());
    ASSERT_EQ(reporter->Questions(TRecordedQuestion::Question).size(), 1);
    const TRecordedQuestion q = reporter->Questions(TRecordedQuestion::Question)[0];
    EXPECT_EQ(q.Text, LMsgSaveShow);
    EXPECT_EQ(q.Buttons, (QStringList{LYes, LNo, LCancel}));
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.ProgramEnded);
    EXPECT_TRUE(w.tmrProcessInterfaces->isActive());
    // The end of the program is not logged while the window stays open.
    EXPECT_FALSE(logText().contains(QStringLiteral("INFO: END")));

    // Yes with no file name asks for one; a cancelled name keeps the window too.
    reporter->QueueAnswer(mrYes);
    // An empty file name stands for a cancelled save dialog.
    reporter->QueueFileName(QString());
    EXPECT_FALSE(w.close());

    reporter->QueueAnswer(mrYes);
    // The name has no extension; the save adds .korvshow.
    reporter->QueueFileName(baseDir() + QStringLiteral("shows/kept"));
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(QFile::exists(baseDir() + QStringLiteral("shows/kept.korvshow")));
    EXPECT_TRUE(logText().contains(QStringLiteral("INFO: END")));
}

// --- show file -----------------------------------------------------------------

TEST_F(MainWindowTest, SaveAsNamesTheShowAndSaveWritesToThatName)
{
    writeQuietConfig();
    TWatchedMain& w = start();
    w.Show->Groups.Add(QStringLiteral("Front"));
    w.Show->Modified = true;
    // The show has no file yet, so Save asks for a name first.
    reporter->QueueFileName(baseDir() + QStringLiteral("shows/first"));
    w.ToolBar->mnuSave->trigger();
    const QString file = baseDir() + QStringLiteral("shows/first.korvshow");
    ASSERT_TRUE(QFile::exists(file));
    // The save dialog starts in the shows folder.
    EXPECT_EQ(reporter->Questions(TRecordedQuestion::SaveFile)[0].File.InitialDir, baseDir() + QStringLiteral("shows"));
    EXPECT_EQ(w.windowTitle(), WPProgram + QStringLiteral(" | ") + file);
    EXPECT_FALSE(w.Show->Modified);
    EXPECT_TRUE(readFile(file).contains("Front"));

    // Save goes to the same file without asking.
    w.Show->Groups.Add(QStringLiteral("Back"));
    w.Show->Modified = true;
    w.ToolBar->mnuSave->trigger();
    // The second Save asks no question: still one save dialog in the records.
    EXPECT_EQ(reporter->Questions(TRecordedQuestion::SaveFile).size(), 1);
    EXPECT_TRUE(readFile(file).contains("Back"));

    // Save As cancelled changes nothing.
    w.ToolBar->mnuSaveShowAs->trigger();
    EXPECT_EQ(w.windowTitle(), WPProgram + QStringLiteral(" | ") + file);
    EXPECT_TRUE(w.close());
}

TEST_F(MainWindowTest, OpenSetsTheCaptionAndTheLastShowAndNewForgetsThem)
{
    writeQuietConfig();
    TWatchedMain& w = start();
    const QString file = showCopy("every_section.korvshow", baseDir() + QStringLiteral("shows/every.korvshow"));
    reporter->QueueFileName(file);
    // The open dialog starts in the shows folder.
    w.ToolBar->btOpen->click();
    EXPECT_EQ(reporter->Questions(TRecordedQuestion::OpenFile)[0].File.InitialDir, baseDir() + QStringLiteral("shows"));
    EXPECT_TRUE(reporter->Errors().isEmpty());
    EXPECT_EQ(w.windowTitle(), WPProgram + QStringLiteral(" | ") + file);
    EXPECT_FALSE(w.Show->Devices.empty());

    // New of a modified show, answered Cancel: nothing changes.
    w.Show->Modified = true;
    // New on a modified show asks to save first; Cancel stops the New.
    reporter->QueueAnswer(mrCancel);
    w.ToolBar->btNew->click();
    EXPECT_EQ(w.windowTitle(), WPProgram + QStringLiteral(" | ") + file);
    EXPECT_FALSE(w.Show->Devices.empty());
    EXPECT_EQ(w.Show->FileName, file);

    // A file of another kind is refused and the show stays.
    const QString wrong = showCopy("wrong_root.korvshow", baseDir() + QStringLiteral("shows/wrong.korvshow"));
    w.Show->Modified = false;
    reporter->QueueFileName(wrong);
    w.ToolBar->btOpen->click();
    EXPECT_EQ(reporter->Errors().size(), 1);
    EXPECT_EQ(w.windowTitle(), WPProgram + QStringLiteral(" | ") + file);
    EXPECT_FALSE(w.Show->Devices.empty());

    // Opening the good file again makes it the one the close stores as the last show.
    reporter->QueueFileName(file);
    w.ToolBar->btOpen->click();
    EXPECT_TRUE(w.close());
    EXPECT_EQ(QString::fromUtf8(readConfig().attribute("lastshowfile").value()), file);
}

TEST_F(MainWindowTest, NewForgetsTheFileAndTheLastShow)
{
    writeQuietConfig();
    TWatchedMain& w = start();
    const QString file = showCopy("every_section.korvshow", baseDir() + QStringLiteral("shows/every.korvshow"));
    // Opens directly, with no dialog.
    w.Open(file);
    ASSERT_EQ(w.windowTitle(), WPProgram + QStringLiteral(" | ") + file);
    // The show is not modified, so New asks nothing and empties the show.
    w.ToolBar->btNew->click();
    EXPECT_EQ(w.windowTitle(), WPProgram);
    EXPECT_TRUE(w.Show->Devices.empty());
    EXPECT_TRUE(w.close());
    // New also forgets the last show, written as an empty value.
    EXPECT_STREQ(readConfig().attribute("lastshowfile").value(), "");
}

TEST_F(MainWindowTest, TheFirstArgumentOrTheLastShowIsOpenedAtStart)
{
    const QString file = showCopy("every_section.korvshow", baseDir() + QStringLiteral("shows/every.korvshow"));
    // Each case gives the start argument, the extra settings and whether the copied show ends up
    // open.
    struct Case {
        const char* name;
        QStringList args;
        QByteArray attrs;
        bool opened;
    } cases[] = {
        {"name in the shows folder", {QStringLiteral("every.korvshow")}, "", true},
        {"full path", {file}, "", true},
        {"no such show, even with the last show asked for", {QStringLiteral("none.korvshow")},
         "reloadshow=\"True\" lastshowfile=\"" + file.toUtf8() + "\"", false},
        {"no argument: the last show", {}, "reloadshow=\"True\" lastshowfile=\"" + file.toUtf8() + "\"", true},
        {"no argument, not asked", {}, "reloadshow=\"False\" lastshowfile=\"" + file.toUtf8() + "\"", false},
        {"last show gone", {}, "reloadshow=\"True\" lastshowfile=\"/nowhere/x.korvshow\"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeQuietConfig(c.attrs);
        TWatchedMain& w = start(c.args);
        EXPECT_EQ(w.windowTitle().toStdString(),
                  (c.opened ? WPProgram + QStringLiteral(" | ") + file : WPProgram).toStdString());
        EXPECT_EQ(w.Show->Devices.empty(), !c.opened);
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(w.close());
        window.reset();
    }
    // A show that cannot be found is not reported as an error, in any of these cases.
    EXPECT_TRUE(reporter->Errors().isEmpty());
}

TEST_F(MainWindowTest, ABrokenFirstShowLeavesTheEmptyShowRunning)
{
    writeQuietConfig();
    const QString file = showCopy("broken.korvshow", baseDir() + QStringLiteral("shows/broken.korvshow"));
    // A show that fails to load as the start argument.
    TWatchedMain& w = start({file});
    EXPECT_TRUE(w.isVisible());
    // One error is reported and the window stays up with the empty show.
    EXPECT_EQ(reporter->Errors().size(), 1);
    EXPECT_EQ(w.windowTitle(), WPProgram);
    EXPECT_TRUE(w.Show->Devices.empty());
    // The engine still ticks with the empty show.
    w.tmrTimeBaseTimer();
    EXPECT_TRUE(w.close());
}

// The three views look different; KORVANE_SCREENSHOT names a folder that also gets
// their pictures, for a person to look at.
TEST_F(MainWindowTest, EditPlaybackAndLedViewsEachShowTheirOwnPanels)
{
    // Empty unless the variable is set; then each picture is also saved in that folder.
    const QString out = qEnvironmentVariable("KORVANE_SCREENSHOT");
    writeQuietConfig({}, R"(<Form_frmMain width="1200" height="800"/>)");
    TWatchedMain& w = start();
    auto picture = [&](const char* name) {
        QApplication::processEvents();
        // Events are run first so the picture has the view just switched to.
        const QImage image = w.grab().toImage();
        if (!out.isEmpty())
            image.save(out + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
        return image;
    };
    const QImage edit = picture("edit");
    // The picture is in device pixels, the window's size times its pixel ratio.
    EXPECT_EQ(edit.size(), w.size() * w.devicePixelRatio());
    w.ToolBar->btPlayback->click();
    EXPECT_FALSE(w.PlaybackDesk->isHidden());
    const QImage playback = picture("playback");
    // Back to edit-DMX mode before the LED page, so the third picture is not taken from the
    // playback view.
    w.ToolBar->btZezeDIR->click();
    w.FixtureArea->btEditMode->click();
    EXPECT_FALSE(w.FixtureArea->pnlLedFrames->isHidden());
    const QImage led = picture("led");
    // Leaves the LED page before the close.
    w.FixtureArea->btEditMode->click();
    EXPECT_NE(edit, playback);
    EXPECT_NE(edit, led);
    EXPECT_NE(playback, led);
    EXPECT_TRUE(w.close());
}

} // namespace

// Outside the anonymous namespace, yet in the same file, so it uses the same fixture.
TEST_F(PumpTest, TheHardwareSetupRunsWithThePumpHeldAndReconnectsAfter)
{
    TWatchedMain& w = startWithPorts(kIpPort);
    ASSERT_EQ(stubs.Created.size(), 1u);
    int processedInside = -1;
    bool heldInside = false;
    // The handler runs while the hardware setup is open, and pumps once from inside it.
    reporter->QueueDialog([&](QDialog& d) {
        // While the setup is open the pump stays idle and no driver is left to it.
        heldInside = w.PumpBusy();
        const int before = processed();
        w.tmrProcessInterfacesTimer();
        processedInside = processed() - before;
        return d.result();
    });
    // A real mouse click on the toolbar button opens the setup.
    QTest::mouseClick(w.ToolBar->btInterfaces, Qt::LeftButton);
    EXPECT_EQ(dialogsOf(*reporter, "TfrmHardwareSetup"), 1);
    EXPECT_TRUE(heldInside);
    // The pump inside the setup processed no driver.
    EXPECT_EQ(processedInside, 0);
    // Afterwards the ports are connected again and the pump runs them.
    EXPECT_FALSE(w.PumpBusy());
    const int before = processed();
    w.tmrProcessInterfacesTimer();
    // After the setup, one pump processes the reconnected port's driver once.
    EXPECT_EQ(processed(), before + 1);
}

TEST_F(PumpTest, TheStatusLightOpensTheStatusWindowWhileThePumpRuns)
{
    TWatchedMain& w = startWithPorts(kIpPort);
    int processedInside = -1;
    // Pumps once while the status window is open.
    reporter->QueueDialog([&](QDialog& d) {
        const int before = processed();
        w.tmrProcessInterfacesTimer();
        processedInside = processed() - before;
        return d.result();
    });
    QTest::mouseClick(w.ToolBar->pnlInterfaceStatus, Qt::LeftButton);
    EXPECT_EQ(dialogsOf(*reporter, "TfrmInterfaceStatus"), 1);
    // Unlike the hardware setup, the status window leaves the pump running: the driver was
    // processed once from inside it.
    EXPECT_EQ(processedInside, 1);
}
