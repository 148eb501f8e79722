/*
 * Tests the reporter installed by InstallDialogReporter, whose PErr, PMsg, AskQuestion, AskInput,
 * file dialogs and AskColor each open a modal window. Before each call, AnswerNextModal queues a
 * function that receives that window, reads its caption, prompt and buttons, and closes it by a
 * click or a key. The call under test then returns as if a user had answered. SetUp loads the
 * English texts and starts the log so that error logging can be checked, and TearDown clears the
 * main window, which was a local of the test body.
 */
#include "support/modalhelper.h"
#include "support/testsupport.h"

#include "common/classlog.h"
#include "common/dialogreportergui.h"
#include "common/dmxpublic.h"
#include "common/language.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// What a message dialog showed, read while it was open.
struct TShown {
    QString caption;
    QString text;
    QStringList buttons;
    // The x position of each visible button, in the order b1 to b3.
    QList<int> lefts;
};

// Builds the answer for a message dialog. It records what the dialog shows into shown, which is
// captured by reference and so must outlive the dialog call. It then clicks the named button or,
// when given null, presses Escape.
std::function<void(QWidget*)> readAndPress(TShown& shown, const char* button)
{
    return [&shown, button](QWidget* w) {
        shown.caption = w->windowTitle();
        shown.text = Child<QLabel>(w, "lbPromptText")->text();
        for (const char* name : {"b1", "b2", "b3"}) {
            auto* b = Child<QPushButton>(w, name);
            // Hidden buttons are skipped, so buttons lists only those the dialog offered.
            if (b->isVisible()) {
                shown.buttons << b->text();
                shown.lefts << b->x();
            }
        }
        if (button)
            QTest::mouseClick(Child<QPushButton>(w, button), Qt::LeftButton);
        else
            QTest::keyClick(w, Qt::Key_Escape);
    };
}

class DialogReporter : public KorvaneTest {
protected:
    void SetUp() override
    {
        KorvaneTest::SetUp();
        WPLanguage = QStringLiteral("en");
        PConfigLanguage();
        InstallDialogReporter();
        LogStart();
    }
    void TearDown() override
    {
        SetMainWindow(nullptr);
        KorvaneTest::TearDown();
    }
    QStringList logLines() const
    {
        return QString::fromUtf8(readFile(baseDir() + QStringLiteral("korvane.log")))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
};

TEST_F(DialogReporter, PErrShowsTheErrorUnderTheMainWindowsCaptionAndLogsIt)
{
    QWidget main;
    main.setWindowTitle(QStringLiteral("Korvane - concert.korvshow"));
    SetMainWindow(&main);
    TShown shown;
    AnswerNextModal(readAndPress(shown, "b1"));
    PErr(QStringLiteral("disk full"));
    // The dialog caption is copied from the main window's title.
    EXPECT_EQ(shown.caption, QStringLiteral("Korvane - concert.korvshow"));
    EXPECT_EQ(shown.text, QStringLiteral("disk full"));
    EXPECT_EQ(shown.buttons, QStringList{QStringLiteral("&OK")});
    EXPECT_EQ(shown.lefts, QList<int>{147});
    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" ERROR: disk full")));
}

TEST_F(DialogReporter, PMsgShowsTheMessageWithoutALogLine)
{
    TShown shown;
    AnswerNextModal(readAndPress(shown, nullptr));
    PMsg(QStringLiteral("Saved"));
    EXPECT_EQ(shown.caption, QCoreApplication::applicationName()); // no main window yet
    QWidget main; // one still being made, without its caption
    SetMainWindow(&main);
    shown = TShown{};
    AnswerNextModal(readAndPress(shown, "b1"));
    PMsg(QStringLiteral("Saved"));
    // A main window with an empty title still falls back to the application name.
    EXPECT_EQ(shown.caption, QCoreApplication::applicationName());
    EXPECT_EQ(shown.text, QStringLiteral("Saved"));
    EXPECT_EQ(shown.buttons, QStringList{QStringLiteral("&OK")});
    // PMsg writes no log line, unlike PErr.
    EXPECT_TRUE(logLines().isEmpty());
}

TEST_F(DialogReporter, AQuestionAnswersWithTheButtonPressedAndEscapeIsCancel)
{
    TQuestion q;
    q.Caption = QStringLiteral("Korvane");
    q.PromptText = LMsgSaveShow;
    // Three buttons, each mapped to its result. Pressing b2, the second, must return mrNo.
    q.ButtonCount = 3;
    q.ButtonCaption[0] = LYes;
    q.ButtonCaption[1] = LNo;
    q.ButtonCaption[2] = LCancel;
    q.ButtonModalResult[0] = mrYes;
    q.ButtonModalResult[1] = mrNo;
    q.ButtonModalResult[2] = mrCancel;
    TShown shown;
    AnswerNextModal(readAndPress(shown, "b2"));
    EXPECT_EQ(AskQuestion(q), mrNo);
    // The button texts are shown as the language texts give them, accelerator mark included.
    EXPECT_EQ(shown.buttons, (QStringList{QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("&Cancel")}));
    EXPECT_EQ(shown.text, QStringLiteral("The show was edited, save the show ?"));
    AnswerNextModal(readAndPress(shown, nullptr));
    EXPECT_EQ(AskQuestion(q), mrCancel);
}

TEST_F(DialogReporter, InputChangesTheValueOnlyOnOk)
{
    QString value = QStringLiteral("Group 1");
    AnswerNextModal([](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Korvane"));
        EXPECT_EQ(Child<QLabel>(w, "lbPromptText")->text(), QStringLiteral("Group name?"));
        QTest::keyClicks(Child<QLineEdit>(w, "edValueText"), QStringLiteral("Front"));
        // Escape discards the typed text, so value stays Group 1.
        QTest::keyClick(w, Qt::Key_Escape);
    });
    EXPECT_EQ(AskInput(QStringLiteral("Korvane"), QStringLiteral("Group name?"), value), mrCancel);
    EXPECT_EQ(value, QStringLiteral("Group 1"));
    AnswerNextModal([](QWidget* w) {
        QTest::keyClicks(Child<QLineEdit>(w, "edValueText"), QStringLiteral("Front"));
        // Return in the edit confirms the dialog. The result is exactly Front, so the typed text
        // replaces the starting value rather than extending it.
        QTest::keyClick(Child<QLineEdit>(w, "edValueText"), Qt::Key_Return);
    });
    EXPECT_EQ(AskInput(QStringLiteral("Korvane"), QStringLiteral("Group name?"), value), mrOk);
    EXPECT_EQ(value, QStringLiteral("Front"));
}

TEST_F(DialogReporter, FileDialogsOfferTheFiltersAndGiveTheChosenPath)
{
    const QString shows = baseDir() + QStringLiteral("shows");
    writeFile(shows + QStringLiteral("/concert.korvshow"), "<tamorin/>");
    TFileQuestion f;
    f.InitialDir = shows;
    // The filter uses the name|pattern form, and LAllFiles appends a second pair. The dialog lists
    // only the name parts, as separate name filters.
    f.Filter = QStringLiteral("korvShow (*.korvshow)|*.korvshow") + LAllFiles;
    QStringList filters;
    QString startDir;
    AnswerNextModal([&](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        ASSERT_TRUE(d);
        filters = d->nameFilters();
        startDir = d->directory().absolutePath();
        d->selectFile(QStringLiteral("concert.korvshow"));
        static_cast<QDialog*>(d)->accept(); // QFileDialog's own accept, as its Open button runs it
    });
    // Paths are compared in canonical form so that differently spelled paths to the same file
    // still match.
    EXPECT_EQ(QFileInfo(AskOpenFileName(f)).canonicalFilePath(),
              QFileInfo(shows + QStringLiteral("/concert.korvshow")).canonicalFilePath());
    EXPECT_EQ(filters, (QStringList{QStringLiteral("korvShow (*.korvshow)"), QStringLiteral("All files (*.*)")}));
    EXPECT_EQ(QDir(startDir).canonicalPath(), QDir(shows).canonicalPath());

    AnswerNextModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    // A cancelled save dialog returns an empty string.
    EXPECT_EQ(AskSaveFileName(f), QString());
}

TEST_F(DialogReporter, ColourDialogChangesTheColourOnlyWhenConfirmed)
{
    QColor color(Qt::red);
    AnswerNextModal([](QWidget* w) {
        auto* d = qobject_cast<QColorDialog*>(w);
        ASSERT_TRUE(d);
        d->setCurrentColor(Qt::blue);
        d->accept();
    });
    // AskColor takes the colour by reference and returns whether it was confirmed.
    EXPECT_TRUE(AskColor(QStringLiteral("3d color"), color));
    EXPECT_EQ(color, QColor(Qt::blue));
    // Closing the window without accepting it leaves the colour at blue.
    AnswerNextModal([](QWidget* w) { w->close(); });
    EXPECT_FALSE(AskColor(QStringLiteral("3d color"), color));
    EXPECT_EQ(color, QColor(Qt::blue));
}

} // namespace
