/*
 * Expands languagetable.inc twice through KT: once to define one QString global per row, and once
 * to build rows, which link each name to its global and its three cells. Setting a language writes
 * each non-null cell into its global, then builds the texts that embed others. PConfigLanguage
 * turns any unknown WPLanguage into "en", loads English first, then the chosen column, and swaps
 * Qt's own translator.
 */
#include "common/language.h"

#include "common/actioncodes.h"
#include "common/dmxpublic.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <iterator>
#include <memory>

QString WPLanguage;

#define KT(Name, English, Portuguese, Spanish) QString Name;
#include "common/languagetable.inc"
#undef KT

namespace {

// A cell that a language leaves out: the row keeps the text it holds.
#define KEEP nullptr
const TLanguageRow rows[] = {
#define KT(Name, English, Portuguese, Spanish) {#Name, &Name, English, Portuguese, Spanish},
#include "common/languagetable.inc"
#undef KT
};
#undef KEEP

enum class TColumn { English, Portuguese, Spanish };

const char* cell(const TLanguageRow& row, TColumn column)
{
    switch (column) {
    case TColumn::English:
        return row.English;
    case TColumn::Portuguese:
        return row.Portuguese;
    case TColumn::Spanish:
        return row.Spanish;
    }
    // Only reached with a value outside the three enumerators; every listed case returns first.
    return nullptr;
}

const QChar quote(QLatin1Char('"'));

// The texts that embed another one take it as it stands at this row, which is in
// the language being set because the embedded row comes earlier in the table.
void compose(QString* text, TColumn column)
{
    // This text is built in every language; the ones below are built only in English.
    if (text == &LHardwareLbInterfacesText)
        *text += quote + LHardwareSetupAutoDetect + quote + QLatin1Char('.');
    if (column != TColumn::English)
        return;
    if (text == &LFirstRunShowHints)
        *text += LMnuShowHints;
    else if (text == &LHintDeviceGroups)
        *text += quote + LMnuAddToGroup;
    else if (text == &LActions)
        *text = ActionsDescriptionText();
}

void setColumn(TColumn column)
{
    for (const TLanguageRow& row : rows) {
        const char* text = cell(row, column);
        // A null cell leaves the global with the text the previous language put there.
        if (!text)
            continue;
        *row.Text = QString::fromUtf8(text);
        compose(row.Text, column);
    }
}

void installQtTranslation(const QString& code)
{
    // The static pointer keeps the installed translator alive between calls; the old one is
    // removed before the next is loaded.
    static std::unique_ptr<QTranslator> translator;
    // Without an application object nothing happens, and any earlier translator stays installed.
    if (!QCoreApplication::instance())
        return;
    if (translator) {
        QCoreApplication::removeTranslator(translator.get());
        translator.reset();
    }
    const QString name = QtTranslationName(code);
    // English, or any code without a Qt translation, ends with no translator installed.
    if (name.isEmpty())
        return;
    auto next = std::make_unique<QTranslator>();
    // A missing translation leaves Qt's dialogs in English; the program's own texts still change.
    if (next->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(next.get());
        translator = std::move(next);
    }
}

const bool registered = [] {
    // The registered reset clears WPLanguage, every text and the Qt translator, so the next
    // PConfigLanguage starts from empty globals.
    RegisterGlobalsReset([] {
        WPLanguage.clear();
        for (const TLanguageRow& row : rows)
            row.Text->clear();
        installQtTranslation(QString());
    });
    return true;
}();

} // namespace

const TLanguageRow* LanguageRows()
{
    (void)registered;
    return rows;
}

int LanguageRowCount() { return static_cast<int>(std::size(rows)); }

void PSetEnglish() { setColumn(TColumn::English); }
void PSetPortugues() { setColumn(TColumn::Portuguese); }
void PSetSpanish() { setColumn(TColumn::Spanish); }

void PConfigLanguage()
{
    (void)registered;
    // English is loaded first so that cells left out of the chosen language show the English text
    // instead of an empty one.
    PSetEnglish();
    const QString en = QStringLiteral("en");
    const QString br = QStringLiteral("br");
    const QString sp = QStringLiteral("sp");
    // For example, an empty or "pt" value becomes "en".
    if (WPLanguage != br && WPLanguage != en && WPLanguage != sp)
        WPLanguage = en;
    if (WPLanguage == sp)
        PSetSpanish();
    if (WPLanguage == en)
        PSetEnglish();
    if (WPLanguage == br)
        PSetPortugues();
    installQtTranslation(WPLanguage);
}

QString QtTranslationName(const QString& code)
{
    if (code == QLatin1String("br"))
        return QStringLiteral("qtbase_pt_BR");
    if (code == QLatin1String("sp"))
        return QStringLiteral("qtbase_es");
    return {};
}
