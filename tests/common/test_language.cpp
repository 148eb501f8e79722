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
    static QStringList snapshot()
    {
        QStringList texts;
        for (int k = 0; k < LanguageRowCount(); ++k)
            texts << *LanguageRows()[k].Text;
        return texts;
    }
    static void configure(const QString& code)
    {
        WPLanguage = code;
        PConfigLanguage();
    }
};

TEST_F(Language, EveryTextIsEmptyUntilALanguageIsSet)
{
    EXPECT_TRUE(WPLanguage.isEmpty());
    for (int k = 0; k < LanguageRowCount(); ++k)
        EXPECT_TRUE(LanguageRows()[k].Text->isEmpty()) << LanguageRows()[k].Name;
}

// The rows a language may leave out are exactly those the language rules name.
TEST_F(Language, EveryRowHasATextOfItsOwnInEveryLanguageButTheNamedExceptions)
{
    const QSet<QString> portugueseKeeps{QStringLiteral("LActions")};
    const QSet<QString> spanishKeeps{QStringLiteral("LActions"), QStringLiteral("LAnd"), QStringLiteral("LOr")};
    QSet<QString> names;
    for (int k = 0; k < LanguageRowCount(); ++k) {
        const TLanguageRow& row = LanguageRows()[k];
        const QString name = QString::fromLatin1(row.Name);
        EXPECT_FALSE(names.contains(name)) << row.Name;
        names.insert(name);
        ASSERT_NE(row.English, nullptr) << row.Name;
        EXPECT_EQ(row.Portuguese == nullptr, portugueseKeeps.contains(name)) << row.Name;
        EXPECT_EQ(row.Spanish == nullptr, spanishKeeps.contains(name)) << row.Name;
    }
    EXPECT_TRUE(names.contains(QStringLiteral("LHintMenuChannelGroups")));

    for (const QString& code : {QStringLiteral("en"), QStringLiteral("br"), QStringLiteral("sp")}) {
        configure(code);
        for (int k = 0; k < LanguageRowCount(); ++k)
            EXPECT_FALSE(LanguageRows()[k].Text->trimmed().isEmpty()) << code.toStdString() << " " << LanguageRows()[k].Name;
        EXPECT_LE(LCkLEDInvertHorizontal.size(), 255);
        EXPECT_LE(LCkLEDInvertVertical.size(), 255);
    }
}

// The windows replace "%" and "%1" to "%4" in the text of any language alike.
TEST_F(Language, EveryLanguageKeepsTheRowsPlaceholders)
{
    const QRegularExpression placeholder(QStringLiteral("%[1-4]?"));
    auto placeholders = [&placeholder](const char* text) {
        QStringList found;
        for (auto it = placeholder.globalMatch(QString::fromUtf8(text)); it.hasNext();)
            found << it.next().captured();
        found.sort();
        return found;
    };
    int withPlaceholders = 0;
    for (int k = 0; k < LanguageRowCount(); ++k) {
        const TLanguageRow& row = LanguageRows()[k];
        const QStringList english = placeholders(row.English);
        withPlaceholders += english.isEmpty() ? 0 : 1;
        for (const char* other : {row.Portuguese, row.Spanish}) {
            if (other) {
                EXPECT_EQ(placeholders(other), english) << row.Name << ": " << other;
            }
        }
    }
    EXPECT_GE(withPlaceholders, 5); // LCopyPropertiesTo, LCopyScenesTo, LUsedChannelCount, the wizards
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
         QString::fromUtf8("Arquivo inválido ou em formato incompaível com o programa"), QStringLiteral("Auto")},
        {QStringLiteral("sp"), QStringLiteral("C&onfirmar"), QStringLiteral("&Anular"), QStringLiteral("Si"),
         QString::fromUtf8("Archivo inválido o en forma incompatible con el programa"), QStringLiteral("Buscar interfaz")},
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
        EXPECT_EQ(LPManual, QStringLiteral(" [manual] "));
        EXPECT_EQ(LActions, ActionsDescriptionText());
    }
}

TEST_F(Language, RowsALanguageLeavesOutKeepTheirEnglishText)
{
    configure(QStringLiteral("sp"));
    EXPECT_EQ(LAnd, QStringLiteral("AND (*)"));
    EXPECT_EQ(LOr, QStringLiteral("OR (+)"));
    const QStringList actions = LActions.split(QLatin1Char(','));
    ASSERT_EQ(actions.size(), 67);
    EXPECT_TRUE(actions.first().endsWith(QStringLiteral("[GC01]")));
    EXPECT_TRUE(actions.last().endsWith(QStringLiteral("[XF16]")));

    configure(QStringLiteral("br"));
    EXPECT_EQ(LAnd, QStringLiteral("E (*)"));
    EXPECT_EQ(LOr, QStringLiteral("OU (+)"));
    EXPECT_EQ(LActions, ActionsDescriptionText());
}

TEST_F(Language, ComposedTextsEmbedTheTextOfTheLanguageBeingSet)
{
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
              QString::fromUtf8("Interfaces USB/Seriais/IP serão adicionadas automáticamente pelo botão \"Auto\"."));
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
    for (const QString& code : {QStringLiteral("EN"), QStringLiteral("pt"), QString(), QStringLiteral(" en"),
                               QStringLiteral("sp "), QStringLiteral("Br")}) {
        configure(QStringLiteral("br")); // a language in force before, which must not show through
        configure(code);
        EXPECT_EQ(WPLanguage, QStringLiteral("en")) << code.toStdString();
        EXPECT_EQ(snapshot(), english) << code.toStdString();
    }
}

TEST_F(Language, AnyPathToALanguageGivesTheSameTexts)
{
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
    ResetGlobals();
    EXPECT_TRUE(WPLanguage.isEmpty());
    EXPECT_TRUE(LOk.isEmpty());
    EXPECT_TRUE(LActions.isEmpty());
}

TEST_F(Language, QtTranslationFollowsTheCode)
{
    EXPECT_EQ(QtTranslationName(QStringLiteral("br")), QStringLiteral("qtbase_pt_BR"));
    EXPECT_EQ(QtTranslationName(QStringLiteral("sp")), QStringLiteral("qtbase_es"));
    EXPECT_EQ(QtTranslationName(QStringLiteral("en")), QString());
    EXPECT_EQ(QtTranslationName(QStringLiteral("pt")), QString());
}

} // namespace
