#include "common/reporter.h"

#include "common/classlog.h"

#include <cstdio>

namespace {

class TStdErrReporter final : public TReporter {
public:
    void ShowError(const QString& msg) override { std::fprintf(stderr, "Korvane error: %s\n", qPrintable(msg)); }
    void ShowMessage(const QString& msg) override { std::fprintf(stderr, "Korvane: %s\n", qPrintable(msg)); }
    int Ask(const TQuestion&) override { return mrCancel; }
};

std::unique_ptr<TReporter>& current()
{
    static std::unique_ptr<TReporter> reporter = std::make_unique<TStdErrReporter>();
    return reporter;
}

} // namespace

std::unique_ptr<TReporter> SetReporter(std::unique_ptr<TReporter> reporter)
{
    if (!reporter)
        reporter = std::make_unique<TStdErrReporter>();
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
