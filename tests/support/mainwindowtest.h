#pragma once
// What GUI tests of the main window share: the window's private parts reached
// from a test, and a fixture that starts the whole window on a quiet
// configuration (no hint warning, English) with its engine and pump timers
// stopped, so each test ticks them itself.

#include "common/dmxpublic.h"
#include "common/language.h"
#include "mainwindow/frfixturearea.h"
#include "mainwindow/frfunctionspanel.h"
#include "mainwindow/frledpage.h"
#include "mainwindow/frmain.h"
#include "mainwindow/frmaintoolbar.h"
#include "mainwindow/froutputpanel.h"
#include "mainwindow/frpadpanel.h"
#include "mainwindow/frplaybackdesk.h"
#include "mainwindow/frpresetrow.h"
#include "mainwindow/frprogramspanel.h"
#include "mainwindow/frquickmacrorow.h"
#include "mainwindow/frsignalpanel.h"
#include "mainwindow/frstaterow.h"
#include "support/mainwindowaccess.h"
#include "support/testreporter.h"
#include "support/testsupport.h"

#include <QMenu>

#include <functional>
#include <memory>
#include <type_traits>

// The items of Menu as the operator sees them: opened, then closed again.
inline QList<QAction*> OpenedMenuItems(QMenu* Menu)
{
    Menu->popup(QPoint(0, 0));
    const QList<QAction*> items = Menu->actions();
    Menu->hide();
    return items;
}

// A test of an area built on its own: the test reporter answers every question,
// the texts are the language's and the program starts in edit-DMX mode.
class PanelFixture : public KorvaneTest {
protected:
    void SetUp() override
    {
        KorvaneTest::SetUp();
        reporter = &InstallTestReporter();
        PConfigLanguage();
        WPMode = pmZezeDIR;
    }
    void TearDown() override
    {
        WPMode = pmZezeDIR;
        KorvaneTest::TearDown();
    }
    TTestReporter* reporter = nullptr;
};

// A test of the running main window: the test reporter answers every question,
// the close does not pause, and startWindow() builds the window on a quiet
// configuration (English, no hint warning) with the engine and pump timers
// stopped, so that each test ticks them itself. A show left modified is dropped
// with the window, and the program starts each test in edit-DMX mode.
class MainWindowFixture : public KorvaneTest {
protected:
    void SetUp() override
    {
        KorvaneTest::SetUp();
        reporter = &InstallTestReporter();
        TfrmMain::SetCloseSettleMs(0);
        WPMode = pmZezeDIR;
    }
    void TearDown() override
    {
        WPMode = pmZezeDIR;
        if (window)
            Parts(*window).Show->Modified = false;
        window.reset();
        KorvaneTest::TearDown();
    }
    void writeQuietConfig() { writeFile(baseDir() + QStringLiteral("config.xml"), QuietConfig); }
    // The quiet configuration, then the window.
    TfrmMain& startWindow()
    {
        writeQuietConfig();
        window = std::make_unique<TfrmMain>();
        Parts(*window).tmrTimeBase->stop();
        Parts(*window).tmrProcessInterfaces->stop();
        return *window;
    }

    static constexpr const char* QuietConfig = R"(<config language="en" showhint="False"/>)";
    TTestReporter* reporter = nullptr;
    std::unique_ptr<TfrmMain> window;
};
