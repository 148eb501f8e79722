/*
 * Checks the language table and how PConfigLanguage fills it. Each row holds a name, English,
 * Portuguese and Spanish texts, and a Text pointer to the global string it fills. PConfigLanguage
 * fills every row from the code in WPLanguage. The tests walk the table through LanguageRowCount
 * and LanguageRows, compare whole snapshots of the texts, and check single globals such as LOk.
 * They cover empty texts before any code is set, which rows a language may omit, matching
 * placeholders and accelerators, exact wording, unknown codes falling back to English,
 * independence from the language set before, and the name of Qt's translation for each code.
 */
#include "support/testsupport.h"

#include "common/actioncodes.h"
#include "common/dmxpublic.h"
#include "common/language.h"

#include <QMap>
#include <QRegularExpression>
#include <QSet>

namespace {

class Language : public KorvaneTest {
protected:
    // Copies the current text of every row in table order, so that two languages, or two paths to
    // one language, can be compared as whole lists.
    static QStringList snapshot()
    {
        QStringList texts;
        for (int k = 0; k < LanguageRowCount(); ++k)
            texts << *LanguageRows()[k].Text;
        return texts;
    }
    // WPLanguage is set before PConfigLanguage because PConfigLanguage reads it, and it rewrites
    // an unknown code to "en".
    static void configure(const QString& code)
    {
        WPLanguage = code;
        PConfigLanguage();
    }
};

TEST_F(Language, EveryTextIsEmptyUntilALanguageIsSet)
{
    // Relies on the fixture starting with no code set; every row's Text must then be empty.
    EXPECT_TRUE(WPLanguage.isEmpty());
    for (int k = 0; k < LanguageRowCount(); ++k)
        EXPECT_TRUE(LanguageRows()[k].Text->isEmpty()) << LanguageRows()[k].Name;
}

// The rows a language may leave out are exactly those the language rules name.
TEST_F(Language, EveryRowHasATextOfItsOwnInEveryLanguageButTheNamedExceptions)
{
    // A null pointer in a language column marks a row that language leaves out. A row must be null
    // exactly when its name is in the matching set, so both a new omission and a newly translated
    // exception fail.
    const QSet<QString> portugueseKeeps{QStringLiteral("LActions")};
    const QSet<QString> spanishKeeps{QStringLiteral("LActions"), QStringLiteral("LAnd"), QStringLiteral("LOr")};
    QSet<QString> names;
    for (int k = 0; k < LanguageRowCount(); ++k) {
        const TLanguageRow& row = LanguageRows()[k];
        const QString name = QString::fromLatin1(row.Name);
        // Names must be unique, since they identify rows in the failure messages and in the
        // exception sets.
        EXPECT_FALSE(names.contains(name)) << row.Name;
        names.insert(name);
        ASSERT_NE(row.English, nullptr) << row.Name;
        EXPECT_EQ(row.Portuguese == nullptr, portugueseKeeps.contains(name)) << row.Name;
        EXPECT_EQ(row.Spanish == nullptr, spanishKeeps.contains(name)) << row.Name;
    }
    // One known name must be present, so a table that is cut short fails.
    EXPECT_TRUE(names.contains(QStringLiteral("LHintMenuChannelGroups")));

    for (const QString& code : {QStringLiteral("en"), QStringLiteral("br"), QStringLiteral("sp")}) {
        configure(code);
        for (int k = 0; k < LanguageRowCount(); ++k)
            EXPECT_FALSE(LanguageRows()[k].Text->trimmed().isEmpty()) << code.toStdString() << " " << LanguageRows()[k].Name;
        // Both texts must stay at 255 characters or fewer in each language.
        EXPECT_LE(LCkLEDInvertHorizontal.size(), 255);
        EXPECT_LE(LCkLEDInvertVertical.size(), 255);
    }
}

// The windows replace "%" and "%1" to "%4" in the text of any language alike, and
// a caption's "&" gives its control the keyboard accelerator in any language: a
// translation that drops, adds or doubles either breaks the window showing it.
TEST_F(Language, EveryLanguageKeepsTheRowsPlaceholdersAndAccelerators)
{
    // Matches a bare "%" or "%1" to "%4". The matches are sorted, so a translation may reorder
    // placeholders but must keep the same set: "%2 of %1" and "%1 of %2" both give [%1, %2].
    const QRegularExpression placeholder(QStringLiteral("%[1-4]?"));
    auto placeholders = [&placeholder](const QString& text) {
        QStringList found;
        for (auto it = placeholder.globalMatch(text); it.hasNext();)
            found << it.next().captured();
        found.sort();
        return found;
    };
    // "&&" stands for a literal ampersand; a single "&" marks the character after it.
    auto accelerators = [](const QString& text) {
        int count = 0;
        for (qsizetype k = 0; k < text.size(); ++k) {
            if (text[k] != QLatin1Char('&'))
                continue;
            // In "A && B" the pair is skipped and the count stays 0; in "C&onfirmar" the single
            // "&" before "o" counts 1.
            if (k + 1 < text.size() && text[k + 1] == QLatin1Char('&')) {
                ++k;
                continue;
            }
            // A lone "&" at the end of a text marks nothing and fails the test.
            EXPECT_LT(k + 1, text.size()) << "an accelerator marks nothing: " << text.toStdString();
            ++count;
        }
        return count;
    };
    // These counters prove the comparisons checked something: enough English texts must carry
    // placeholders and accelerators.
    int withPlaceholders = 0;
    int withAccelerators = 0;
    for (int k = 0; k < LanguageRowCount(); ++k) {
        const TLanguageRow& row = LanguageRows()[k];
        const QString english = QString::fromUtf8(row.English);
        withPlaceholders += placeholders(english).isEmpty() ? 0 : 1;
        withAccelerators += accelerators(english) > 0 ? 1 : 0;
        for (const char* other : {row.Portuguese, row.Spanish}) {
            // Omitted translations are skipped, since those rows show the English text.
            if (!other)
                continue;
            const QString text = QString::fromUtf8(other);
            EXPECT_EQ(placeholders(text), placeholders(english)) << row.Name << ": " << other;
            EXPECT_EQ(accelerators(text), accelerators(english)) << row.Name << ": " << other;
        }
    }
    EXPECT_GE(withPlaceholders, 5); // LCopyPropertiesTo, LCopyScenesTo, LUsedChannelCount, the wizards
    EXPECT_GE(withAccelerators, 2); // LOk, LCancel
}

// The texts a native reader of each language reads as intended, and the words that
// end up in stored data, which stay as older files hold them.
TEST_F(Language, PortugueseAndSpanishReadAsTheOperatorExpects)
{
    struct Case {
        const char* code;
        const QString* text;
        const char* expected;
    };
    const Case cases[] = {
        {"sp", &LHardwareSetupGridStartChannel, "Inicio"},
        {"sp", &LFixtureOther, "Otro"},
        {"sp", &LSALbStartSpeed, "Velocidad inicial"},
        {"sp", &LErrTableNameAllreadyInUse, "Nombre de la tabla ya existe"},
        {"br", &LErrTableNameAllreadyInUse, "Nome da tabela já existente, utilize outro nome"},
        {"sp", &LWizardChangeChannelSuccess,
         "Asistente de intercambio de canal: %1 escenas, %2 grupos y %3 estados cambiados."},
        {"sp", &LWizardDuplicateChannelSuccess,
         "Asistente para duplicar canal: %1 aparatos DMX, %2 escenas, %3 grupos y %4 estados cambiados."},
        {"br", &LLEDColorMode,
         "1 Canal->1 Cor,1 Canal->RGB (modo 8 bits),3 Canais->RGB,4 Canais->RGB+Dimmer,4 Canais->Dimmer+RGB"},
        {"sp", &LLEDColorMode,
         "1 Canal->1 Color,1 Canal->RGB (modo 8 bits),3 Canales->RGB,4 Canales->RGB+Dimmer,4 Canales->Dimmer+RGB"},
        {"sp", &LBtDefault16Channel, "Predeterminado (16 Playback faders)"},
        {"br", &LTooManyDevices, "Muitos equipamentos selecionados"},
        {"br", &LSACopyAvailablePrograms, "Programas disponíveis"},
        {"br", &LMsgSaveShow, "O show que está atualmente em uso foi alterado, deseja salvar o show ?"},
        {"br", &LFrLEDImportFramesLbErrProgName, "Este nome já está na lista, escolha outro nome para o programa."},
        {"br", &LHintBtAddProgramToScene, "Adicionar programa à sequência"},
        {"sp", &LHintBtAddProgramToScene, "Añadir programa a la secuencia"},
        {"br", &LHintBtRemoveProgramFromScene, "Remover programa da sequência"},
        {"sp", &LHintBtRemoveProgramFromScene, "Eliminar programa de la secuencia"},
        {"br", &LHintSignalReset, "Zerar todos os canais"},
        {"sp", &LHintSignalReset, "Poner a cero todos los canales"},
        {"sp", &LErrSAPageFailed, "La interfaz Stand Alone no confirmó la página %1; la copia fue interrumpida"},
        // Stored in show files and filters: kept as written, misspelling and all.
        {"br", &LDefault, "padrao"},
        {"sp", &LDefault, "predeterminado"},
        {"br", &LNoDelay, "Sem straso"},
        {"sp", &LNoDelay, "No retraso"},
        {"br", &LNone, "nenhum"},
        {"sp", &LNone, "ningún"},
        {"br", &LPNotAll, " [nem todos] "},
        {"sp", &LPNotAll, " [ni todos] "},
    };
    // configure runs for each case, so cases of different languages can be mixed in any order.
    for (const Case& c : cases) {
        configure(QString::fromLatin1(c.code));
        EXPECT_EQ(*c.text, QString::fromUtf8(c.expected)) << c.code;
    }

    // The device-group hint tells of the right mouse button, as the fixture and state hints do.
    configure(QStringLiteral("sp"));
    // The Spanish hint must mention the right mouse button twice and never the left one.
    EXPECT_EQ(LHintDeviceGroups.count(QString::fromUtf8("botón derecho")), 2);
    EXPECT_FALSE(LHintDeviceGroups.contains(QStringLiteral("izquierdo")));
    // The Spanish texts written for this program call the interface "la interfaz".
    for (const QString* text : {&LHintMnuCopyPrograms, &LHintMenuWindowHardwareSetup, &LErrSATooManyScenes,
                                &LErrSADoesNotFit, &LErrSAPageFailed}) {
        EXPECT_FALSE(text->contains(QStringLiteral("el interfaz"), Qt::CaseInsensitive)) << text->toStdString();
        EXPECT_FALSE(text->contains(QStringLiteral("los interfaces"))) << text->toStdString();
    }
}

TEST_F(Language, EachLanguageSetsItsOwnTexts)
{
    struct Case {
        QString code;
        QString ok, cancel, yes, errInvalidFile, autoDetect;
    };
    const Case cases[] = {
        {QStringLiteral("en"), QStringLiteral("&OK"), QStringLiteral("&Cancel"), QStringLiteral("Yes"),
         QStringLiteral("Invalid file format"), QStringLiteral("Auto detect")},
        {QStringLiteral("br"), QStringLiteral("C&onfirmar"), QStringLiteral("&Cancelar"), QStringLiteral("Sim"),
         QString::fromUtf8("Arquivo inválido ou em formato incompatível com o programa"), QStringLiteral("Auto")},
        {QStringLiteral("sp"), QStringLiteral("C&onfirmar"), QStringLiteral("&Anular"), QString::fromUtf8("Sí"),
         QString::fromUtf8("Archivo inválido o en formato incompatible con el programa"), QStringLiteral("Buscar interfaz")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        configure(c.code);
        EXPECT_EQ(WPLanguage, c.code);
        EXPECT_EQ(LOk, c.ok);
        EXPECT_EQ(LCancel, c.cancel);
        EXPECT_EQ(LYes, c.yes);
        EXPECT_EQ(LErrInvalidFile, c.errInvalidFile);
        EXPECT_EQ(LHardwareSetupAutoDetect, c.autoDetect);
        // LPManual is the same in every language, and LActions always equals
        // ActionsDescriptionText().
        EXPECT_EQ(LPManual, QStringLiteral(" [manual] "));
        EXPECT_EQ(LActions, ActionsDescriptionText());
    }
}

TEST_F(Language, RowsALanguageLeavesOutKeepTheirEnglishText)
{
    configure(QStringLiteral("sp"));
    EXPECT_EQ(LAnd, QStringLiteral("AND (*)"));
    EXPECT_EQ(LOr, QStringLiteral("OR (+)"));
    // Spanish omits LActions, so it keeps the English list: 67 comma-separated entries running
    // from [GC01] to [XF16].
    const QStringList actions = LActions.split(QLatin1Char(','));
    ASSERT_EQ(actions.size(), 67);
    EXPECT_TRUE(actions.first().endsWith(QStringLiteral("[GC01]")));
    EXPECT_TRUE(actions.last().endsWith(QStringLiteral("[XF16]")));

    configure(QStringLiteral("br"));
    // Portuguese omits LActions too and still matches the description text, while its LAnd and LOr
    // are translated.
    EXPECT_EQ(LAnd, QStringLiteral("E (*)"));
    EXPECT_EQ(LOr, QStringLiteral("OU (+)"));
    EXPECT_EQ(LActions, ActionsDescriptionText());
}

TEST_F(Language, ComposedTextsEmbedTheTextOfTheLanguageBeingSet)
{
    // Composed texts take their parts from rows of the same language. LFirstRunShowHints ends with
    // LMnuShowHints, and the interfaces text quotes that language's auto-detect button caption.
    configure(QStringLiteral("en"));
    EXPECT_EQ(LHardwareLbInterfacesText,
              QStringLiteral("Interfaces USB / Serial / IP will be added automatically by button \"Auto detect\"."));
    EXPECT_EQ(LFirstRunShowHints, QStringLiteral("The hints on the controls are ON, to turn this off go to the menu "
                                                 "HELP and select the option ")
                                      + LMnuShowHints);
    EXPECT_EQ(LMnuShowHints, QStringLiteral("Show hints"));
    EXPECT_TRUE(LHintDeviceGroups.endsWith(QStringLiteral("choose the option \"Add to new group")));
    EXPECT_EQ(LMnuAddToGroup, QStringLiteral("Add to new group"));

    configure(QStringLiteral("br"));
    EXPECT_EQ(LHardwareLbInterfacesText,
              QString::fromUtf8("Interfaces USB/Seriais/IP serão adicionadas automaticamente pelo botão \"Auto\"."));
    EXPECT_TRUE(LFirstRunShowHints.endsWith(QStringLiteral("acesse o menu Ajuda / Mostrar dicas")));
    EXPECT_TRUE(LHintDeviceGroups.contains(QStringLiteral("\"Adicionar no grupo\", para remover o grupo")));

    configure(QStringLiteral("sp"));
    EXPECT_EQ(LHardwareLbInterfacesText,
              QString::fromUtf8("Interfaz USB / Serial / IP se añadirá automáticamente por el botón \"Buscar interfaz\"."));
    EXPECT_TRUE(LFirstRunShowHints.endsWith(QStringLiteral("Ayuda / Mostrar ayudas")));
    EXPECT_TRUE(LHintDeviceGroups.contains(QString::fromUtf8("\"Añadir en el grupo\", para remover")));
}

TEST_F(Language, AnUnknownCodeBecomesEnglish)
{
    configure(QStringLiteral("en"));
    const QStringList english = snapshot();
    // Codes must match exactly: a change of case, extra spaces, "pt" or an empty code all fall
    // back to English.
    for (const QString& code : {QStringLiteral("EN"), QStringLiteral("pt"), QString(), QStringLiteral(" en"),
                               QStringLiteral("sp "), QStringLiteral("Br")}) {
        configure(QStringLiteral("br")); // a language in force before, which must not show through
        configure(code);
        EXPECT_EQ(WPLanguage, QStringLiteral("en")) << code.toStdString();
        // Matching the whole English snapshot shows that every row was overwritten, not only the
        // rows where English and Portuguese differ.
        EXPECT_EQ(snapshot(), english) << code.toStdString();
    }
}

TEST_F(Language, AnyPathToALanguageGivesTheSameTexts)
{
    // Each language's texts are first taken from a reset state. Each of the nine before-and-after
    // pairs must then reproduce them, so no row may depend on the language set before.
    QMap<QString, QStringList> once;
    for (const QString& code : {QStringLiteral("en"), QStringLiteral("br"), QStringLiteral("sp")}) {
        ResetGlobals();
        configure(code);
        once[code] = snapshot();
    }
    EXPECT_NE(once[QStringLiteral("en")], once[QStringLiteral("br")]);
    EXPECT_NE(once[QStringLiteral("br")], once[QStringLiteral("sp")]);
    for (const QString& code : {QStringLiteral("en"), QStringLiteral("br"), QStringLiteral("sp")}) {
        for (const QString& before : {QStringLiteral("en"), QStringLiteral("br"), QStringLiteral("sp")}) {
            configure(before);
            configure(code);
            EXPECT_EQ(snapshot(), once[code]) << before.toStdString() << " then " << code.toStdString();
        }
    }
}

// The procedures of one language alone touch only the rows that language has.
TEST_F(Language, ALanguageProcedureLeavesTheRowsItOmits)
{
    // Called alone, PSetPortugues leaves LActions empty because that row has no Portuguese text.
    // In the same way, PSetSpanish after PSetEnglish leaves LAnd at its English value.
    PSetPortugues();
    EXPECT_TRUE(LActions.isEmpty());
    EXPECT_EQ(LOk, QStringLiteral("C&onfirmar"));
    PSetEnglish();
    PSetSpanish();
    EXPECT_EQ(LAnd, QStringLiteral("AND (*)"));
    EXPECT_EQ(LCancel, QStringLiteral("&Anular"));
}

TEST_F(Language, ResetEmptiesTheTextsAndTheCode)
{
    configure(QStringLiteral("sp"));
    // ResetGlobals must clear WPLanguage and every text, including the rows that a language omits.
    ResetGlobals();
    EXPECT_TRUE(WPLanguage.isEmpty());
    EXPECT_TRUE(LOk.isEmpty());
    EXPECT_TRUE(LActions.isEmpty());
}

TEST_F(Language, QtTranslationFollowsTheCode)
{
    // Only "br" and "sp" map to Qt base translation names; "en" and unknown codes such as "pt"
    // give an empty name.
    EXPECT_EQ(QtTranslationName(QStringLiteral("br")), QStringLiteral("qtbase_pt_BR"));
    EXPECT_EQ(QtTranslationName(QStringLiteral("sp")), QStringLiteral("qtbase_es"));
    EXPECT_EQ(QtTranslationName(QStringLiteral("en")), QString());
    EXPECT_EQ(QtTranslationName(QStringLiteral("pt")), QString());
}

} // namespace
