/*
 * Every free function here (PErr, AskQuestion, the file, colour and font dialogs, ExecModal)
 * forwards to the one current reporter, which sits behind a static pointer. Until SetReporter
 * installs another, a standard-error reporter answers, and the globals reset puts that one back.
 * FileFilterToQt has nothing to do with the reporter and only reshapes filter text.
 */
#include "common/reporter.h"

#include "common/classlog.h"
#include "common/dmxpublic.h"

#include <QRegularExpression>

#include <cstdio>

namespace {

// Before the program installs its dialogs (and in tests that install nothing):
// no window, nothing blocks, every question is cancelled.
class TStdErrReporter final : public TReporter {
public:
    void ShowError(const QString& msg) override { std::fprintf(stderr, "Korvane error: %s\n", qPrintable(msg)); }
    void ShowMessage(const QString& msg) override { std::fprintf(stderr, "Korvane: %s\n", qPrintable(msg)); }
    int Ask(const TQuestion&) override { return mrCancel; }
    int AskInput(const TInputQuestion&, QString&) override { return mrCancel; }
    QString AskOpenFileName(const TFileQuestion&) override { return {}; }
    QString AskSaveFileName(const TFileQuestion&) override { return {}; }
    bool AskColor(const QString&, QColor&) override { return false; }
    bool AskFont(const QString&, QFont&) override { return false; }
    int ExecModal(QDialog&) override { return mrCancel; }
};

// A function-local static is built on its first call, so a reporter exists even for calls made
// during other files' static initialization.
std::unique_ptr<TReporter>& current()
{
    static std::unique_ptr<TReporter> reporter = std::make_unique<TStdErrReporter>();
    return reporter;
}

// Runs at static initialization and registers a reset hook that replaces whatever reporter is
// installed with a fresh standard-error one.
const bool registered = [] {
    RegisterGlobalsReset([] { current() = std::make_unique<TStdErrReporter>(); });
    return true;
}();

} // namespace

std::unique_ptr<TReporter> SetReporter(std::unique_ptr<TReporter> reporter)
{
    (void)registered;
    // A null argument installs the default, so current() never holds null and the forwarding
    // functions call through it unchecked.
    if (!reporter)
        reporter = std::make_unique<TStdErrReporter>();
    // Ownership of the replaced reporter passes to the caller, which can reinstall it later.
    std::unique_ptr<TReporter> previous = std::move(current());
    current() = std::move(reporter);
    return previous;
}

TReporter* CurrentReporter() { return current().get(); }

void PErr(const QString& pMsg)
{
    LogError(pMsg);
    current()->ShowError(pMsg);
}

void PMsg(const QString& pMsg) { current()->ShowMessage(pMsg); }

int AskQuestion(const TQuestion& question) { return current()->Ask(question); }

int AskInput(const QString& caption, const QString& prompt, QString& value)
{
    // value serves twice: it is the text first shown and the out parameter that the reporter fills
    // on mrOk.
    return current()->AskInput(TInputQuestion{caption, prompt, value}, value);
}

QString AskOpenFileName(const TFileQuestion& question) { return current()->AskOpenFileName(question); }
QString AskSaveFileName(const TFileQuestion& question) { return current()->AskSaveFileName(question); }
bool AskColor(const QString& caption, QColor& color) { return current()->AskColor(caption, color); }
bool AskFont(const QString& caption, QFont& font) { return current()->AskFont(caption, font); }
int ExecModal(QDialog& dialog) { return current()->ExecModal(dialog); }

QStringList FileFilterToQt(const QString& filter)
{
    QStringList pieces = filter.split(QLatin1Char('|'));
    // Leading blank pieces are dropped so that descriptions and masks still pair from the start.
    while (!pieces.isEmpty() && pieces.first().trimmed().isEmpty())
        pieces.removeFirst();
    static const QRegularExpression trailingGroup(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    QStringList result;
    for (qsizetype k = 0; k < pieces.size(); k += 2) {
        QString description = pieces.at(k).trimmed();
        QStringList masks;
        if (k + 1 < pieces.size()) {
            for (const QString& mask : pieces.at(k + 1).split(QLatin1Char(';'))) {
                if (!mask.trimmed().isEmpty())
                    masks << mask.trimmed();
            }
        }
        if (masks.isEmpty())
            masks << QStringLiteral("*");
        // A closing bracket group such as "(*.*)" is removed so the masks can take its place. If
        // nothing is left, as with "(*.txt)|*.txt", the result is "*.txt (*.txt)".
        description.remove(trailingGroup);
        if (description.isEmpty())
            description = masks.join(QLatin1Char(' '));
        result << description + QStringLiteral(" (") + masks.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return result;
}
