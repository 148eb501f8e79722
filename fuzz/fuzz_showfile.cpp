// The whole show-file reader, fed the bytes of a show file: no crash, no hang, and
// a show that opens writes and reads back to the same bytes.
#include "common/dmxpublic.h"
#include "common/language.h"
#include "common/reporter.h"
#include "show/showfile.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

// Says yes to every question (so newer versions are read too) and shows nothing.
class TSilentReporter : public TReporter {
public:
    void ShowError(const QString&) override {}
    void ShowMessage(const QString&) override {}
    int Ask(const TQuestion&) override { return mrYes; }
    int AskInput(const TInputQuestion&, QString&) override { return mrCancel; }
    QString AskOpenFileName(const TFileQuestion&) override { return {}; }
    QString AskSaveFileName(const TFileQuestion&) override { return {}; }
    bool AskColor(const QString&, QColor&) override { return false; }
    bool AskFont(const QString&, QFont&) override { return false; }
    int ExecModal(QDialog&) override { return mrCancel; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = [] {
        SetReporter(std::make_unique<TSilentReporter>());
        // As the program runs: a version, and the texts that name new tables.
        WPVersion = QStringLiteral("200?");
        PSetEnglish();
        return true;
    }();
    (void)ready;

    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TShow show;
    if (show.OpenBytes(bytes, QStringLiteral("fuzz.korvshow")) != TOpenResult::Opened)
        return 0;
    // A file without an active min/max table or patch profile reads with its first
    // unnamed one active, so the first writing may still change once; from then on
    // writing and reading must keep every byte.
    const QByteArray first = show.SaveToBytes();
    TShow second;
    if (second.OpenBytes(first, QStringLiteral("second.korvshow")) != TOpenResult::Opened)
        __builtin_trap();
    const QByteArray written = second.SaveToBytes();
    TShow third;
    if (third.OpenBytes(written, QStringLiteral("third.korvshow")) != TOpenResult::Opened)
        __builtin_trap();
    if (third.SaveToBytes() != written)
        __builtin_trap();
    return 0;
}
