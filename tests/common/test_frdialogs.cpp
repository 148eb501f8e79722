/*
 * Drives the program's small dialogs through Qt Test: the message and input dialogs, the progress
 * and wait windows, the web server wait window and the hint warning. The fixture sets English
 * before each test. Each test fills a dialog's public fields and then takes one of two routes. It
 * either shows the dialog and checks sizes, captions and geometry, or it registers an action with
 * AnswerNextModal before exec(), so that the action clicks or types into the running dialog and
 * the test checks the modal result. The busy-window test adds a second window and a zero-interval
 * timer to check that input is held off while timers keep running.
 */
#include "support/modalhelper.h"
#include "support/testsupport.h"

#include "common/dmxutilsgui.h"
#include "common/frhelphintwarning.h"
#include "common/frinputdialog.h"
#include "common/frmessagedialog.h"
#include "common/frprogress.h"
#include "common/frwait.h"
#include "common/frwaitwebserver.h"
#include "common/language.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Every test in this file starts from the English texts, so LOk reads "&OK" here whatever language
// the base setup leaves.
class CommonDialogs : public KorvaneTest {
protected:
    void SetUp() override
    {
        KorvaneTest::SetUp();
        // WPLanguage is set before PConfigLanguage because PConfigLanguage reads it; the other
        // order would configure whatever code was there before.
        WPLanguage = QStringLiteral("en");
        PConfigLanguage();
    }
};

// Sets captions and results for all three buttons even when ButtonCount asks for fewer, so the
// tests can check that the extra buttons stay hidden rather than simply empty.
void fillQuestion(TfrmMessageDialog& d, int count)
{
    d.PromptText = QStringLiteral("The show was edited, save the show ?");
    d.ButtonCount = count;
    d.Button1Caption = QStringLiteral("Yes");
    d.Button2Caption = QStringLiteral("No");
    d.Button3Caption = QStringLiteral("Cancel");
    d.Button1ModalResult = mrYes;
    d.Button2ModalResult = mrNo;
    d.Button3ModalResult = mrCancel;
}

TEST_F(CommonDialogs, MessageDialogCentresOneTwoOrThreeButtons)
{
    struct Case {
        int count;
        QList<int> lefts; // of the visible buttons, b1 first
    };
    // Buttons are 100 wide and the dialog is 394, so the visible row is centred on x 197. One
    // button sits at 147 (147 + 50 = 197); two at 87 and 207 span 87..307; three at 27, 147 and
    // 267 span 27..367. Counts of 0 and 4 fall outside 1 to 3 and are expected to lay out all
    // three buttons.
    const Case cases[] = {
        {1, {147}}, {2, {87, 207}}, {3, {27, 147, 267}}, {0, {27, 147, 267}}, {4, {27, 147, 267}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        TfrmMessageDialog d;
        fillQuestion(d, c.count);
        d.show();
        EXPECT_EQ(d.size(), QSize(394, 146));
        EXPECT_EQ(d.lbPromptText->text(), d.PromptText);
        TBitBtn* buttons[3] = {d.b1, d.b2, d.b3};
        const QString captions[3] = {QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Cancel")};
        for (int k = 0; k < 3; ++k) {
            // c.lefts.size() is the number of buttons expected to be visible; every button at or
            // past that index must be hidden and is not checked further.
            const bool shown = k < c.lefts.size();
            EXPECT_EQ(buttons[k]->isVisible(), shown) << k;
            if (!shown)
                continue;
            EXPECT_EQ(buttons[k]->geometry(), QRect(c.lefts[k], 104, 100, 30)) << k;
            // Picture buttons keep their captions: no accelerator is added.
            EXPECT_EQ(buttons[k]->text(), captions[k]);
        }
    }
}

TEST_F(CommonDialogs, EachMessageButtonGivesItsOwnResultAndEscapeOrCloseGiveCancel)
{
    struct Case {
        const char* name;
        std::function<void(QWidget*)> act;
        int expected;
    };
    // Return goes to the widget that holds focus when the dialog opens, which must be b1, so it
    // gives b1's mrYes. Escape and the close box both give mrCancel, the same result b3 gives.
    const Case cases[] = {
        {"b1", [](QWidget* w) { QTest::mouseClick(Child<QPushButton>(w, "b1"), Qt::LeftButton); }, mrYes},
        {"b2", [](QWidget* w) { QTest::mouseClick(Child<QPushButton>(w, "b2"), Qt::LeftButton); }, mrNo},
        {"b3", [](QWidget* w) { QTest::mouseClick(Child<QPushButton>(w, "b3"), Qt::LeftButton); }, mrCancel},
        {"Return on the active b1", [](QWidget* w) { QTest::keyClick(w->focusWidget(), Qt::Key_Return); }, mrYes},
        {"Escape", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); }, mrCancel},
        {"close box", [](QWidget* w) { w->close(); }, mrCancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TfrmMessageDialog d;
        fillQuestion(d, 3);
        // The action is registered before exec() because exec() blocks until the dialog is
        // answered.
        AnswerNextModal(c.act);
        EXPECT_EQ(d.exec(), c.expected);
    }
}

TEST_F(CommonDialogs, MessageDialogWithOneButtonAndAnEmptyText)
{
    TfrmMessageDialog d;
    d.ButtonCount = 1;
    // PromptText is never set here, so the prompt label must come out empty; b1 must also hold the
    // focus when the dialog opens.
    d.Button1Caption = LOk;
    AnswerNextModal([](QWidget* w) {
        auto* b1 = Child<QPushButton>(w, "b1");
        EXPECT_EQ(b1->text(), QStringLiteral("&OK"));
        EXPECT_EQ(w->focusWidget(), b1);
        EXPECT_TRUE(Child<QLabel>(w, "lbPromptText")->text().isEmpty());
        QTest::mouseClick(b1, Qt::LeftButton);
    });
    EXPECT_EQ(d.exec(), mrOk);
}

TEST_F(CommonDialogs, InputDialogReturnsTheEditedTextOnlyOnOk)
{
    struct Case {
        const char* name;
        std::function<void(QWidget*)> act;
        int expected;
        QString value;
    };
    auto edit = [](QWidget* w) { return Child<QLineEdit>(w, "edValueText"); };
    // Each case starts from ValueText "abc", which the edit shows selected. Typing "Intro"
    // replaces it, while Key_End first moves past it so "2" is appended, giving "abc2". OK or
    // Return write the edit back to ValueText, even when it has been cleared to an empty string.
    // Cancel, Escape and the close box leave "abc" whatever was typed.
    const Case cases[] = {
        {"OK with a new text",
         [edit](QWidget* w) {
             QTest::keyClicks(edit(w), QStringLiteral("Intro")); // replaces the selected text
             QTest::mouseClick(Child<QPushButton>(w, "b1"), Qt::LeftButton);
         },
         mrOk, QStringLiteral("Intro")},
        {"OK with the edit cleared",
         [edit](QWidget* w) {
             edit(w)->clear();
             QTest::mouseClick(Child<QPushButton>(w, "b1"), Qt::LeftButton);
         },
         mrOk, QString()},
        {"Return",
         [edit](QWidget* w) {
             QTest::keyClick(edit(w), Qt::Key_End);
             QTest::keyClicks(edit(w), QStringLiteral("2"));
             QTest::keyClick(edit(w), Qt::Key_Return);
         },
         mrOk, QStringLiteral("abc2")},
        {"Cancel",
         [edit](QWidget* w) {
             QTest::keyClicks(edit(w), QStringLiteral("x"));
             QTest::mouseClick(Child<QPushButton>(w, "b2"), Qt::LeftButton);
         },
         mrCancel, QStringLiteral("abc")},
        {"Escape",
         [edit](QWidget* w) {
             QTest::keyClicks(edit(w), QStringLiteral("x"));
             QTest::keyClick(edit(w), Qt::Key_Escape);
         },
         mrCancel, QStringLiteral("abc")},
        {"close box", [](QWidget* w) { w->close(); }, mrCancel, QStringLiteral("abc")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TfrmInputDialog d;
        d.setWindowTitle(QStringLiteral("Korvane"));
        d.PromptText = QStringLiteral("Group name?");
        d.ValueText = QStringLiteral("abc");
        // The size is checked before the dialog is ever shown.
        EXPECT_EQ(d.size(), QSize(288, 135));
        AnswerNextModal(c.act);
        EXPECT_EQ(d.exec(), c.expected);
        EXPECT_EQ(d.ValueText, c.value);
    }
}

TEST_F(CommonDialogs, InputDialogShowsItsTextsInTheLanguageSet)
{
    WPLanguage = QStringLiteral("sp");
    PConfigLanguage();
    // The dialog is built after Spanish is configured, so its buttons carry the Spanish captions,
    // the same texts LOk and LCancel hold for "sp".
    TfrmInputDialog d;
    d.PromptText = QStringLiteral("Nombre?");
    d.ValueText = QStringLiteral("abc");
    d.show();
    EXPECT_EQ(d.b1->text(), QStringLiteral("C&onfirmar"));
    EXPECT_EQ(d.b2->text(), QStringLiteral("&Anular"));
    EXPECT_EQ(d.lbPromptText->text(), QStringLiteral("Nombre?"));
    EXPECT_EQ(d.edValueText->text(), QStringLiteral("abc"));
    // The value opens fully selected, so the first key typed replaces it.
    EXPECT_EQ(d.edValueText->selectedText(), QStringLiteral("abc"));
}

TEST_F(CommonDialogs, ProgressAdvancesOneStepPerLineAndStopsAtItsMaximum)
{
    TfrmProgress p;
    p.setWindowTitle(QStringLiteral("Open"));
    // The maximum starts at 100 and each MoveNext raises the value by one, so five calls give 1 to
    // 5.
    EXPECT_EQ(p.progress->maximum(), 100);
    p.show();
    for (int k = 1; k <= 5; ++k) {
        p.MoveNext(QStringLiteral("step %1").arg(k));
        EXPECT_EQ(p.progress->value(), k);
    }
    // With the maximum lowered to 6, the next three calls take the value from 5 to 6, where it
    // stays. The label still takes each new text and ends on "eight".
    p.progress->setMaximum(6);
    for (const QString& text : {QStringLiteral("six"), QStringLiteral("seven"), QStringLiteral("eight")})
        p.MoveNext(text);
    EXPECT_EQ(p.progress->value(), 6);
    EXPECT_EQ(p.lbDesc->text(), QStringLiteral("eight"));
    // Escape must not close the progress window.
    QTest::keyClick(&p, Qt::Key_Escape);
    EXPECT_TRUE(p.isVisible());
}

TEST_F(CommonDialogs, WaitWindowStartsEmptyAndKeepsItsLabelAcrossTheWidth)
{
    TfrmWait w;
    EXPECT_TRUE(w.windowTitle().isEmpty());
    EXPECT_TRUE(w.lbWait->text().isEmpty());
    // The label keeps 8 pixels on the left and 11 on the right: 8 + 345 + 11 = 364. After resizing
    // to 500 its width must follow, 500 - 19 = 481.
    EXPECT_EQ(w.size(), QSize(364, 134));
    EXPECT_EQ(w.minimumSize(), QSize(130, 50));
    EXPECT_TRUE(w.lbWait->font().bold());
    w.lbWait->setText(LEndingProcesses);
    w.ShowNow();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.lbWait->geometry().left(), 8);
    EXPECT_EQ(w.lbWait->width(), 345);
    w.resize(500, 134);
    EXPECT_EQ(w.lbWait->width(), 481);
}

TEST_F(CommonDialogs, ProgressAndWaitWindowsHoldOffEveryClickWhileTheirOperationRuns)
{
    // Each kind of window is shown and stepped as its operation does it.
    struct Case {
        const char* name;
        // start shows the window the way its operation does and hands it over in a unique_ptr, so
        // busy.reset() below removes it by destroying it.
        std::function<std::unique_ptr<QDialog>()> start;
        std::function<void(QDialog&)> step;
    } cases[] = {
        {"progress",
         [] {
             auto p = std::make_unique<TfrmProgress>();
             p->show();
             return std::unique_ptr<QDialog>(std::move(p));
         },
         [](QDialog& d) { static_cast<TfrmProgress&>(d).MoveNext(QStringLiteral("step")); }},
        {"wait",
         [] {
             auto w = std::make_unique<TfrmWait>();
             w->ShowNow();
             return std::unique_ptr<QDialog>(std::move(w));
         },
         [](QDialog& d) { static_cast<TfrmWait&>(d).ShowNow(); }},
        {"web server wait",
         [] {
             std::unique_ptr<TfrmWaitWebServer> w;
             // PShowWaitWeb fills the empty pointer with a new, shown window; ownership then moves
             // into the returned pointer.
             PShowWaitWeb(w);
             return std::unique_ptr<QDialog>(std::move(w));
         },
         [](QDialog&) { QCoreApplication::processEvents(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A second top-level window, with a button and an edit, receives the clicks and keys that
        // the busy window must hold off.
        QWidget other;
        auto* button = new QPushButton(QStringLiteral("New"), &other);
        button->setGeometry(10, 10, 80, 30);
        button->setFocusPolicy(Qt::NoFocus); // the keys go on to the edit
        auto* edit = new QLineEdit(&other);
        edit->setGeometry(100, 10, 80, 30);
        other.resize(200, 100);
        other.show();
        other.activateWindow();
        // The window must be active before the busy window opens, so that any held-off input is
        // owed to the busy window and not to focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        edit->setFocus();
        int clicks = 0;
        QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
        int ticks = 0;
        // A zero-interval timer fires at each turn of the event loop; a tick count above zero
        // shows that showing and stepping the busy window still runs events.
        QTimer timer;
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        timer.start();
        // A click and a key as the window system delivers them, to the window under
        // the mouse and to the window that has the focus.
        const auto click = [&] {
            QTest::mouseClick(other.windowHandle(), Qt::LeftButton, {}, button->geometry().center());
            QTest::keyClick(other.windowHandle(), Qt::Key_A);
        };

        std::unique_ptr<QDialog> busy = c.start();
        ASSERT_TRUE(busy->isVisible());
        // The busy window must be the active modal widget, which is what keeps input away from
        // other windows.
        EXPECT_EQ(QApplication::activeModalWidget(), busy.get());
        for (int k = 0; k < 3; ++k) {
            click();
            c.step(*busy);
        }
        // Three rounds of click and key must leave the button unclicked and the edit empty.
        EXPECT_EQ(clicks, 0);
        EXPECT_EQ(edit->text(), QString());
        EXPECT_GT(ticks, 0) << "timers run on while the window is up";
        // Nor does Escape put the window away before its operation ends.
        QTest::keyClick(busy->windowHandle(), Qt::Key_Escape);
        EXPECT_TRUE(busy->isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), busy.get());

        // Destroying the busy window lifts the block, so the same click and key now arrive exactly
        // once: one click, and "a" in the edit.
        busy.reset();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        click();
        EXPECT_EQ(clicks, 1);
        EXPECT_EQ(edit->text(), QStringLiteral("a"));
    }
}

TEST_F(CommonDialogs, WebServerWaitWindowIsMadeOnceAndHidden)
{
    std::unique_ptr<TfrmWaitWebServer> waitWeb;
    PHideWaitWeb(waitWeb); // nothing to hide yet
    EXPECT_FALSE(waitWeb);
    // On a null pointer PShowWaitWeb creates and shows the window; after a hide, a second call
    // must reuse the same object, as the pointer comparison below checks.
    PShowWaitWeb(waitWeb);
    ASSERT_TRUE(waitWeb);
    TfrmWaitWebServer* first = waitWeb.get();
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Connecting to server, please wait..."));
    EXPECT_EQ(first->lbWait->text(), LWaitWebServer);
    // Hiding keeps the object and only makes it invisible.
    PHideWaitWeb(waitWeb);
    EXPECT_FALSE(first->isVisible());
    PShowWaitWeb(waitWeb);
    EXPECT_EQ(waitWeb.get(), first);
    EXPECT_TRUE(first->isVisible());
}

TEST_F(CommonDialogs, HintWarningOffersToStopShowingItself)
{
    TfrmHelpHintWarning d;
    EXPECT_EQ(d.size(), QSize(408, 289));
    EXPECT_EQ(d.lbMsg->text(), LFirstRunShowHints);
    // LFirstRunShowHints ends with the menu caption, so the message names the Show hints option.
    EXPECT_TRUE(d.lbMsg->text().endsWith(QStringLiteral("Show hints")));
    EXPECT_EQ(d.ckNoShowAgain->text(), QStringLiteral("&Don't show this message/window again"));
    EXPECT_EQ(d.btOk->text(), QStringLiteral("&OK"));
    EXPECT_EQ(d.btOk->geometry(), QRect(147, 238, 117, 25));
    // The check box is clicked before OK, and it must still be checked after exec() returns, so
    // the caller can read the choice from ckNoShowAgain.
    AnswerNextModal([](QWidget* w) {
        QTest::mouseClick(Child<QCheckBox>(w, "ckNoShowAgain"), Qt::LeftButton);
        QTest::mouseClick(Child<QPushButton>(w, "btOk"), Qt::LeftButton);
    });
    EXPECT_EQ(d.exec(), mrOk);
    EXPECT_TRUE(d.ckNoShowAgain->isChecked());
}

} // namespace
