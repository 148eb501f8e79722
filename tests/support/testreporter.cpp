/*
 * Answers each modal question from a per-kind FIFO queue and records every question, error and
 * message the code under test raises. Queue methods push to the back, and each Ask method pops the
 * front of its own queue, so answers are used in the order queued. Message, input and dialog
 * questions fall back to defaultAnswer_ when their queue is empty; file, colour and font questions
 * fall back to cancel. Every question becomes one TRecordedQuestion in a single shared list, in
 * call order across all kinds. InstallTestReporter gives ownership to SetReporter and hands back a
 * reference.
 */
#include "support/testreporter.h"

#include <QDialog>

#include <memory>

void TTestReporter::QueueAnswer(int modalResult) { answers_.push_back(modalResult); }
void TTestReporter::QueueInput(const QString& text, int modalResult) { inputs_.emplace_back(modalResult, text); }
// The empty text is never copied, because AskInput only writes the value when the answer is mrOk.
void TTestReporter::QueueInputCancel() { inputs_.emplace_back(mrCancel, QString()); }
void TTestReporter::QueueFileName(const QString& path) { fileNames_.push_back(path); }
void TTestReporter::QueueColor(std::optional<QColor> color) { colors_.push_back(std::move(color)); }
void TTestReporter::QueueFont(std::optional<QFont> font) { fonts_.push_back(std::move(font)); }
void TTestReporter::QueueDialog(std::function<int(QDialog&)> handler) { dialogs_.push_back(std::move(handler)); }

// The dialog is still shown and hidden by ExecModal around this handler.
void TTestReporter::QueueDialogResult(int modalResult)
{
    dialogs_.push_back([modalResult](QDialog&) { return modalResult; });
}

// Only Ask, AskInput and ExecModal read this.
void TTestReporter::SetDefaultAnswer(int modalResult) { defaultAnswer_ = modalResult; }

QList<TRecordedQuestion> TTestReporter::Questions(TRecordedQuestion::TKind kind) const
{
    QList<TRecordedQuestion> result;
    for (const TRecordedQuestion& q : questions_) {
        if (q.Kind == kind)
            result.append(q);
    }
    return result;
}

// Only the six queues count, not what was recorded; a test can expect 0 to check that every
// scripted answer was consumed.
int TTestReporter::UnusedAnswers() const
{
    return static_cast<int>(answers_.size() + inputs_.size() + fileNames_.size() + colors_.size() + fonts_.size()
                            + dialogs_.size());
}

// defaultAnswer_ is kept.
void TTestReporter::Clear()
{
    answers_.clear();
    inputs_.clear();
    fileNames_.clear();
    colors_.clear();
    fonts_.clear();
    dialogs_.clear();
    questions_.clear();
    errors_.clear();
    messages_.clear();
}

void TTestReporter::ShowError(const QString& msg) { errors_.append(msg); }
void TTestReporter::ShowMessage(const QString& msg) { messages_.append(msg); }

int TTestReporter::Ask(const TQuestion& question)
{
    TRecordedQuestion q;
    q.Kind = TRecordedQuestion::Question;
    q.Caption = question.Caption;
    q.Text = question.PromptText;
    // As the dialog shows them: one, two, or else all three buttons.
    const int shown = question.ButtonCount == 1 ? 1 : question.ButtonCount == 2 ? 2 : 3;
    for (int k = 0; k < shown; ++k) {
        q.Buttons.append(question.ButtonCaption[k]);
        q.Results.append(question.ButtonModalResult[k]);
    }
    // The queued answer, if any, replaces the default and is used up.
    q.Answer = defaultAnswer_;
    if (!answers_.empty()) {
        q.Answer = answers_.front();
        answers_.pop_front();
    }
    questions_.append(q);
    return q.Answer;
}

int TTestReporter::AskInput(const TInputQuestion& question, QString& value)
{
    TRecordedQuestion q;
    q.Kind = TRecordedQuestion::Input;
    q.Caption = question.Caption;
    q.Text = question.PromptText;
    q.Value = question.ValueText;
    q.Answer = defaultAnswer_;
    // A queued result other than mrOk, such as mrNo, is returned but leaves value as the caller
    // passed it.
    if (!inputs_.empty()) {
        q.Answer = inputs_.front().first;
        if (q.Answer == mrOk)
            value = inputs_.front().second;
        inputs_.pop_front();
    }
    questions_.append(q);
    return q.Answer;
}

QString TTestReporter::askFile(const TFileQuestion& question, TRecordedQuestion::TKind kind)
{
    TRecordedQuestion q;
    q.Kind = kind;
    q.Caption = question.Caption;
    // A file question records its start directory where other kinds record their prompt.
    q.Text = question.InitialDir;
    q.File = question;
    QString path;
    // Open and save share this queue, so two queued paths answer the next two file questions of
    // either kind.
    if (!fileNames_.empty()) {
        path = fileNames_.front();
        fileNames_.pop_front();
    }
    // An empty queued path counts as cancelled, just like an empty queue.
    q.Answer = path.isEmpty() ? mrCancel : mrOk;
    questions_.append(q);
    return path;
}

QString TTestReporter::AskOpenFileName(const TFileQuestion& question)
{
    return askFile(question, TRecordedQuestion::OpenFile);
}

QString TTestReporter::AskSaveFileName(const TFileQuestion& question)
{
    return askFile(question, TRecordedQuestion::SaveFile);
}

bool TTestReporter::AskColor(const QString& caption, QColor& color)
{
    TRecordedQuestion q;
    q.Kind = TRecordedQuestion::Color;
    q.Caption = caption;
    q.Answer = mrCancel;
    if (!colors_.empty()) {
        // A nullopt entry is used up, leaves color unchanged and yields false.
        if (colors_.front()) {
            color = *colors_.front();
            q.Answer = mrOk;
        }
        colors_.pop_front();
    }
    questions_.append(q);
    return q.Answer == mrOk;
}

bool TTestReporter::AskFont(const QString& caption, QFont& font)
{
    TRecordedQuestion q;
    q.Kind = TRecordedQuestion::Font;
    q.Caption = caption;
    q.Answer = mrCancel;
    if (!fonts_.empty()) {
        if (fonts_.front()) {
            font = *fonts_.front();
            q.Answer = mrOk;
        }
        fonts_.pop_front();
    }
    questions_.append(q);
    return q.Answer == mrOk;
}

int TTestReporter::ExecModal(QDialog& dialog)
{
    TRecordedQuestion q;
    q.Kind = TRecordedQuestion::Dialog;
    q.Caption = dialog.windowTitle();
    q.Text = dialog.objectName();
    q.DialogClass = QString::fromLatin1(dialog.metaObject()->className());
    q.Answer = defaultAnswer_;
    // Recorded before the handler runs, so a question the handler raises comes after it.
    const qsizetype index = questions_.size();
    questions_.append(q);
    if (!dialogs_.empty()) {
        std::function<int(QDialog&)> handler = std::move(dialogs_.front());
        dialogs_.pop_front();
        // Shown (offscreen) as exec would, so the handler sees what the user would see.
        dialog.show();
        // Written by index because the handler may append questions, which can move the list's
        // elements.
        questions_[index].Answer = handler(dialog);
        dialog.hide();
    }
    // This makes dialog.result() match the returned value even when no handler ran and the dialog
    // was never shown.
    dialog.setResult(questions_[index].Answer);
    return questions_[index].Answer;
}

TTestReporter& InstallTestReporter()
{
    auto reporter = std::make_unique<TTestReporter>();
    // The reference is taken before the move, which leaves the unique_ptr empty.
    TTestReporter& ref = *reporter;
    SetReporter(std::move(reporter));
    return ref;
}
