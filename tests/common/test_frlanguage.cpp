/*
 * Tests the language chooser dialog TfrmLanguage and ChooseLanguage, which runs it on a pugixml
 * config node. ChooseLanguage writes the chosen code to the node's language attribute, sets
 * WPLanguage and configures the texts. The tests answer the dialog in one of two ways. With the
 * dialog reporter installed, AnswerNextModal clicks a button. With a TTestReporter, each question
 * is recorded and an answer can be queued, and with nothing queued the dialog is closed through
 * its frame. A last test checks that Qt's own button captions follow the code through Qt's
 * translation files.
 */
#include "support/modalhelper.h"
#include "support/testreporter.h"
#include "support/testsupport.h"

#include "common/dialogreportergui.h"
#include "common/dmxpublic.h"
#include "common/dmxutilsgui.h"
#include "common/frlanguage.h"
#include "common/language.h"
#include "common/xmlutil.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QPushButton>
#include <QTest>

namespace {

class LanguageChoice : public KorvaneTest {
protected:
    // config belongs to doc and is only valid while doc lives, so the fixture keeps both; SetUp
    // gives each test a fresh config element.
    pugi::xml_document doc;
    pugi::xml_node config;
    void SetUp() override
    {
        KorvaneTest::SetUp();
        config = doc.append_child("config");
    }
};

TEST_F(LanguageChoice, DialogShowsTheThreeLanguagesInTheirOwnWords)
{
    TfrmLanguage d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Language / Idioma"));
    EXPECT_EQ(d.size(), QSize(218, 160));
    struct Case {
        TBitBtn* button;
        QString caption;
        int top;
    };
    // The buttons start at top 16 and are 48 pixels apart. Each is 186 wide at left 16, leaving 16
    // pixels on either side of the 218-wide dialog.
    const Case cases[] = {
        {d.btEn, QStringLiteral("English"), 16},
        {d.btPt, QString::fromUtf8("Português (br)"), 64},
        {d.btSp, QString::fromUtf8("Español"), 112},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.button->text(), c.caption);
        EXPECT_EQ(c.button->geometry(), QRect(16, c.top, 186, 27));
        EXPECT_FALSE(c.button->icon().isNull());
    }
}

TEST_F(LanguageChoice, EachButtonSetsItsCodeAndTheFrameLeavesTheCodeAsItWas)
{
    struct Case {
        const char* button;
        QString expected;
    };
    // Every case starts from "xx". A button sets its own code and returns mrOk; closing the window
    // returns mrCancel and leaves "xx" untouched.
    const Case cases[] = {
        {"btEn", QStringLiteral("en")},
        {"btPt", QStringLiteral("br")},
        {"btSp", QStringLiteral("sp")},
        {nullptr, QStringLiteral("xx")}, // closed through the frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        WPLanguage = QStringLiteral("xx");
        TfrmLanguage d;
        AnswerNextModal([&c](QWidget* w) {
            if (c.button)
                QTest::mouseClick(Child<QPushButton>(w, c.button), Qt::LeftButton);
            else
                w->close();
        });
        EXPECT_EQ(d.exec(), c.button ? mrOk : mrCancel);
        EXPECT_EQ(WPLanguage, c.expected);
    }
}

// The program's own path: the dialog runs modally through the dialog reporter.
TEST_F(LanguageChoice, ChoosingStoresTheAnswerAndSetsTheTexts)
{
    InstallDialogReporter();
    AnswerNextModal([](QWidget* w) { QTest::mouseClick(Child<QPushButton>(w, "btPt"), Qt::LeftButton); });
    ChooseLanguage(config);
    EXPECT_EQ(GetAttributeString(config, QStringLiteral("language")), QStringLiteral("br"));
    EXPECT_EQ(WPLanguage, QStringLiteral("br"));
    EXPECT_EQ(LCancel, QStringLiteral("&Cancelar"));
}

// On a first start the frame closes the dialog: the empty answer is stored as it
// is, so the next start does not ask again, and the texts are English.
TEST_F(LanguageChoice, ClosingTheDialogStoresTheEmptyCodeAndGivesEnglish)
{
    TTestReporter& r = InstallTestReporter();
    ChooseLanguage(config);
    // Exactly one dialog question must be recorded, and it must name the dialog's class and window
    // title.
    ASSERT_EQ(r.Questions(TRecordedQuestion::Dialog).size(), 1);
    EXPECT_EQ(r.Questions()[0].DialogClass, QStringLiteral("TfrmLanguage"));
    EXPECT_EQ(r.Questions()[0].Caption, QStringLiteral("Language / Idioma"));
    // HasAttribute tells an empty stored answer apart from no answer at all.
    ASSERT_TRUE(HasAttribute(config, QStringLiteral("language")));
    EXPECT_EQ(GetAttributeString(config, QStringLiteral("language")), QString());
    EXPECT_EQ(WPLanguage, QStringLiteral("en"));
    EXPECT_EQ(LOk, QStringLiteral("&OK"));
}

TEST_F(LanguageChoice, ATestAnswersTheDialogThroughTheReporter)
{
    TTestReporter& r = InstallTestReporter();
    // The queued answer clicks btSp and returns the result that click left on the dialog, which
    // the reporter records as the answer.
    r.QueueDialog([](QDialog& d) {
        QTest::mouseClick(Child<QPushButton>(&d, "btSp"), Qt::LeftButton);
        return d.result();
    });
    ChooseLanguage(config);
    EXPECT_EQ(r.Questions()[0].Answer, mrOk);
    EXPECT_EQ(GetAttributeString(config, QStringLiteral("language")), QStringLiteral("sp"));
    EXPECT_EQ(LCancel, QStringLiteral("&Anular"));
}

// Qt's standard dialogs follow the language through Qt's own translations.
TEST_F(LanguageChoice, QtsOwnButtonsSpeakTheLanguage)
{
    struct Case {
        QString code;
        QString cancel;
    };
    const Case cases[] = {
        {QStringLiteral("br"), QStringLiteral("Cancelar")},
        {QStringLiteral("sp"), QStringLiteral("Cancelar")},
        {QStringLiteral("en"), QStringLiteral("Cancel")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        // The path is built in Qt's translations folder. English has an empty translation name, so
        // no file is required for it.
        const QString qm = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QLatin1Char('/')
            + QtTranslationName(c.code) + QStringLiteral(".qm");
        if (!QtTranslationName(c.code).isEmpty()) {
            ASSERT_TRUE(QFileInfo::exists(qm)) << "Qt's translations are missing: " << qm.toStdString();
        }
        WPLanguage = c.code;
        PConfigLanguage();
        QDialogButtonBox box(QDialogButtonBox::Cancel);
        EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')), c.cancel);
    }
    // After ResetGlobals the Cancel button must read English again, so resetting must also drop
    // the Qt translation installed for the last code.
    ResetGlobals();
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')), QStringLiteral("Cancel"));
}

} // namespace
