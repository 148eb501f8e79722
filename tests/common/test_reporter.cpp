/*
 * Tests the reporting layer: logging by PErr and PMsg, what the ask functions do with and without
 * an installed test reporter, how ResetGlobals restores the default reporter, and how file filters
 * are turned into Qt name filters. InstallTestReporter replaces the current reporter with a
 * TTestReporter that answers from queues and records every question. logLines reads back the log
 * file under the test's base directory.
 */
#include "support/testreporter.h"
#include "support/testsupport.h"

#include "common/classlog.h"
#include "common/dmxpublic.h"
#include "common/reporter.h"

namespace {

class Reporter : public KorvaneTest {
protected:
    QStringList logLines() const
    {
        // SkipEmptyParts drops the empty piece after the final newline, so the list size equals
        // the number of lines written.
        return QString::fromUtf8(readFile(baseDir() + QStringLiteral("korvane.log"))).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
};

TEST_F(Reporter, PErrLogsAnErrorLineAndPMsgLogsNothing)
{
    TTestReporter& r = InstallTestReporter();
    // Started before the calls so that their error lines reach korvane.log.
    LogStart();
    PMsg(QStringLiteral("just so you know"));
    PErr(QStringLiteral("disk full"));
    // An empty error still writes a line ending in " ERROR: " and is recorded as an empty string.
    PErr(QString());
    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" ERROR: disk full")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(" ERROR: ")));
    EXPECT_EQ(r.Errors(), (QStringList{QStringLiteral("disk full"), QString()}));
    // PMsg reaches the reporter but writes no log line.
    EXPECT_EQ(r.Messages(), QStringList{QStringLiteral("just so you know")});
}

TEST_F(Reporter, WithoutAReporterEveryQuestionIsCancelledAndNothingBlocks)
{
    // No test reporter is installed here, so the default answers: every ask returns mrCancel and
    // leaves its in-out value untouched.
    TQuestion q;
    q.ButtonCount = 2;
    EXPECT_EQ(AskQuestion(q), mrCancel);
    QString value = QStringLiteral("kept");
    EXPECT_EQ(AskInput(QStringLiteral("c"), QStringLiteral("p"), value), mrCancel);
    EXPECT_EQ(value, QStringLiteral("kept"));
    EXPECT_EQ(AskOpenFileName({}), QString());
    QColor color(Qt::red);
    EXPECT_FALSE(AskColor(QString(), color));
    EXPECT_EQ(color, QColor(Qt::red));
}

TEST_F(Reporter, ResetPutsTheDefaultReporterBack)
{
    TTestReporter& r = InstallTestReporter();
    // Left unused on purpose: after the reset the default reporter answers instead, so the queued
    // mrYes is never seen.
    r.QueueAnswer(mrYes);
    EXPECT_EQ(CurrentReporter(), &r);
    ResetGlobals();
    // dynamic_cast gives null for a reporter that is not a TTestReporter, so the check passes
    // either way once r is gone.
    EXPECT_NE(dynamic_cast<TTestReporter*>(CurrentReporter()), &r);
    EXPECT_EQ(AskQuestion(TQuestion{}), mrCancel);
}

// The test reporter answers in order per kind and records what was asked.
TEST_F(Reporter, TestReporterAnswersFromItsQueues)
{
    TTestReporter& r = InstallTestReporter();
    r.QueueAnswer(mrYes);
    r.QueueInput(QString());
    // Input answers queue in order: the empty text is answered first, then the cancel.
    r.QueueInputCancel();
    r.QueueFileName(QStringLiteral("/tmp/a.korvshow"));

    TQuestion q;
    q.Caption = QStringLiteral("Korvane");
    q.PromptText = QStringLiteral("save?");
    q.ButtonCount = 3;
    q.ButtonCaption[0] = QStringLiteral("Yes");
    q.ButtonModalResult[0] = mrYes;
    EXPECT_EQ(AskQuestion(q), mrYes);
    EXPECT_EQ(AskQuestion(q), mrCancel); // queue empty: the default

    QString value = QStringLiteral("old");
    EXPECT_EQ(AskInput(QStringLiteral("cap"), QStringLiteral("name?"), value), mrOk);
    // A queued empty text counts as OK and overwrites the value, so empty input is not the same as
    // cancel.
    EXPECT_EQ(value, QString());
    value = QStringLiteral("old");
    EXPECT_EQ(AskInput(QStringLiteral("cap"), QStringLiteral("name?"), value), mrCancel);
    EXPECT_EQ(value, QStringLiteral("old"));

    TFileQuestion f;
    f.InitialDir = baseDir() + QStringLiteral("shows");
    EXPECT_EQ(AskSaveFileName(f), QStringLiteral("/tmp/a.korvshow"));
    // With no file name left for it, the open question gets an empty name and is recorded with
    // mrCancel.
    EXPECT_EQ(AskOpenFileName(f), QString());

    const QList<TRecordedQuestion>& asked = r.Questions();
    // Six records in asking order: two questions, two inputs, the save and the open.
    ASSERT_EQ(asked.size(), 6);
    EXPECT_EQ(asked[0].Text, QStringLiteral("save?"));
    EXPECT_EQ(asked[0].Buttons.size(), 3);
    EXPECT_EQ(asked[0].Results[0], mrYes);
    EXPECT_EQ(asked[2].Kind, TRecordedQuestion::Input);
    // The input record keeps the value the caller passed in, not the answer.
    EXPECT_EQ(asked[2].Value, QStringLiteral("old"));
    EXPECT_EQ(asked[4].Kind, TRecordedQuestion::SaveFile);
    EXPECT_EQ(asked[4].File.InitialDir, f.InitialDir);
    EXPECT_EQ(asked[5].Answer, mrCancel);
    EXPECT_EQ(r.Questions(TRecordedQuestion::Input).size(), 2);
    // Every queued answer was consumed.
    EXPECT_EQ(r.UnusedAnswers(), 0);
}

TEST_F(Reporter, FileFiltersBecomeQtNameFilters)
{
    struct Case {
        QString filter;
        QStringList expected;
    };
    // Input is pipe-separated description and pattern text. The rows show the expected output: the
    // patterns' semicolons become spaces inside the parentheses, a trailing ";" is dropped, and a
    // description without parentheses gets the patterns appended. A lone name gets "(*)", and
    // empty text gives an empty list.
    const Case cases[] = {
        {QStringLiteral("korvShow (*.korvshow)|*.korvshow|All files (*.*)|*.*"),
         {QStringLiteral("korvShow (*.korvshow)"), QStringLiteral("All files (*.*)")}},
        {QStringLiteral("|All files (*.*)|*.*"), {QStringLiteral("All files (*.*)")}},
        {QStringLiteral("Images (*.jpg;*.gif)|*.ani;*.jpg;*.gif;"), {QStringLiteral("Images (*.ani *.jpg *.gif)")}},
        {QStringLiteral("Points|*.points"), {QStringLiteral("Points (*.points)")}},
        {QStringLiteral("Odd"), {QStringLiteral("Odd (*)")}},
        {QString(), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileFilterToQt(c.filter), c.expected) << c.filter.toStdString();
}

} // namespace
