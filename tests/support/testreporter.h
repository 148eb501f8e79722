#pragma once
// A reporter for tests: records every error, message and modal question the code
// under test raises and answers each from a queue, so no test ever blocks on a
// dialog. Each kind of question has its own queue; a question whose queue is
// empty gets the default answer (Cancel: no file, no colour, no font, mrCancel).
//
//     TTestReporter& r = InstallTestReporter();
//     r.QueueAnswer(mrYes);                    // the next message-dialog question
//     r.QueueInput(QStringLiteral("Intro"));   // the next input dialog: OK with "Intro"
//     r.QueueFileName(baseDir() + "a.korvshow");
//     r.QueueDialog([](QDialog& d) { ...fill and click...; return d.result(); });
//     ...code under test...
//     EXPECT_EQ(r.Errors(), QStringList{LErrInvalidFile});
//     ASSERT_EQ(r.Questions().size(), 1);
//     EXPECT_EQ(r.Questions()[0].Text, LMsgSaveShow);
//
// The fixture's ResetGlobals puts the default reporter back after each test.

#include "common/reporter.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>

struct TRecordedQuestion {
    enum TKind { Question, Input, OpenFile, SaveFile, Color, Font, Dialog };
    TKind Kind = Question;
    QString Caption;       // the window caption asked for (a dialog's window title)
    QString Text;          // prompt text; a file question's start path; a dialog's object name
    QStringList Buttons;   // message-dialog button captions, as many as ButtonCount shows
    QList<int> Results;    // the modal result of each of those buttons
    QString Value;         // the input dialog's proposed text
    TFileQuestion File;    // the whole file question
    QString DialogClass;   // the class name of a window run through ExecModal
    int Answer = mrCancel; // the modal result given (file: mrOk or mrCancel; colour, font: the same)
};

class TTestReporter : public TReporter {
public:
    // Message-dialog questions (AskQuestion): the modal result of the button "pressed".
    void QueueAnswer(int modalResult);
    // Input dialogs: OK with text, or the result given (mrCancel leaves the value as it was).
    void QueueInput(const QString& text, int modalResult = mrOk);
    void QueueInputCancel();
    // Open and save file dialogs, one queue for both: the path chosen; empty = cancelled.
    void QueueFileName(const QString& path);
    // Colour and font dialogs: the choice; nullopt = cancelled.
    void QueueColor(std::optional<QColor> color);
    void QueueFont(std::optional<QFont> font);
    // Windows run through ExecModal: the handler gets the real window, shown
    // (offscreen) but not run modally; it may fill it and click its buttons, and
    // returns the modal result (d.result() after a click). Without a queued
    // handler the window is not shown and gets the default answer.
    void QueueDialog(std::function<int(QDialog&)> handler);
    // ... or just a modal result, without touching the window.
    void QueueDialogResult(int modalResult);
    // The answer to any question whose queue is empty (mrCancel at start).
    void SetDefaultAnswer(int modalResult);

    const QList<TRecordedQuestion>& Questions() const { return questions_; }
    // The modal questions of one kind, in order.
    QList<TRecordedQuestion> Questions(TRecordedQuestion::TKind kind) const;
    // Texts given to PErr and PMsg, in order.
    const QStringList& Errors() const { return errors_; }
    const QStringList& Messages() const { return messages_; }
    // Answers queued but never asked for, over all queues.
    int UnusedAnswers() const;
    // Forgets what was recorded and every queued answer.
    void Clear();

    void ShowError(const QString& msg) override;
    void ShowMessage(const QString& msg) override;
    int Ask(const TQuestion& question) override;
    int AskInput(const TInputQuestion& question, QString& value) override;
    QString AskOpenFileName(const TFileQuestion& question) override;
    QString AskSaveFileName(const TFileQuestion& question) override;
    bool AskColor(const QString& caption, QColor& color) override;
    bool AskFont(const QString& caption, QFont& font) override;
    int ExecModal(QDialog& dialog) override;

private:
    QString askFile(const TFileQuestion& question, TRecordedQuestion::TKind kind);

    int defaultAnswer_ = mrCancel;
    std::deque<int> answers_;
    std::deque<std::pair<int, QString>> inputs_;
    std::deque<QString> fileNames_;
    std::deque<std::optional<QColor>> colors_;
    std::deque<std::optional<QFont>> fonts_;
    std::deque<std::function<int(QDialog&)>> dialogs_;
    QList<TRecordedQuestion> questions_;
    QStringList errors_;
    QStringList messages_;
};

// Installs a fresh test reporter and returns it. The seam owns it: the reference
// holds until another reporter is installed or ResetGlobals runs (the fixture's
// TearDown), so take it anew in each test.
TTestReporter& InstallTestReporter();
