#pragma once
// The interface texts: one program-wide text per thing the user reads, filled in
// English, Portuguese or Spanish. The rows live in languagetable.inc, in the order
// in which they are assigned.

#include <QString>

#include <functional>

// The language code: "en", "br" or "sp" once PConfigLanguage has run.
extern QString WPLanguage;

#define KT(Name, English, Portuguese, Spanish) extern QString Name;
#include "common/languagetable.inc"
#undef KT

// Each assigns its language's column, row by row; a row the language leaves out
// keeps the text it holds.
void PSetEnglish();
void PSetPortugues();
void PSetSpanish();
// English first, then the language of WPLanguage; an unknown code becomes "en".
void PConfigLanguage();

// One row of the table as written: a language that leaves the row out has nullptr.
// Composed rows hold only their opening text here.
struct TLanguageRow {
    const char* Name;
    QString* Text;
    const char* English;
    const char* Portuguese;
    const char* Spanish;
};
// All rows in table order.
const TLanguageRow* LanguageRows();
int LanguageRowCount();

// The file name (without ".qm") of Qt's own translation for a language code, so
// that Qt's standard dialogs speak the language too; empty for English.
QString QtTranslationName(const QString& code);
