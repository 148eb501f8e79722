// The fixture library dialog and the text dialog driven through their widgets, and
// the show setup's Import fixture from the library, a file and pasted texts.
#include "support/testreporter.h"
#include "support/testsupport.h"

#include "common/language.h"
#include "editors/frimportfixture.h"
#include "editors/frimporttextfile.h"
#include "show/dmxcolors.h"
#include "show/showfile.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>

namespace {

// Builds a QString from a UTF-8 literal.
QString q(const char* s) { return QString::fromUtf8(s); }

// Strips the '&' shortcut markers so button texts can be compared with the language strings. The
// string is taken by value, so the caller's copy is left as it is.
QString noAccel(QString s) { return s.remove(QLatin1Char('&')); }

// Fixture for the fixture import dialog and the text dialog. Each test writes its own fixture
// library under baseDir().
class ImportDialogs : public KorvaneTest {
protected:
    void SetUp() override
    {
        KorvaneTest::SetUp();
        PConfigLanguage();
        reporter = &InstallTestReporter();
    }

    // The library folder is scanned by SearchFolderForFixtures, and the file dialogs start in it.
    QString lib() const { return baseDir() + q("fixtures/"); }
    // Writes a one-device fixture file. Maker and model are HTML-escaped so markup in them
    // survives as plain text, while the icon and count go in raw. The first arg call fills %1 to
    // %3, and the second fills %4 with the count.
    void fixtureFile(const QString& name, const QString& maker, const QString& model, int count,
                     const QString& icon = q("A"))
    {
        QString xml = q("<devices><device manufacturer=\"%1\" model=\"%2\" image=\"%3\" ChannelCount=\"%4\"/></devices>");
        auto esc = [](QString s) { return s.toHtmlEscaped(); };
        xml = xml.arg(esc(maker), esc(model), icon).arg(count);
        writeFile(lib() + name, xml.toUtf8());
    }
    // Four files: one broken between two makers, and a maker written with markup.
    void smallLibrary()
    {
        // Each icon is 1024 copies of its own letter, so every preview can be told apart.
        fixtureFile(q("a.korvfixture"), q("Acme"), q("Spot"), 10, QString(1024, QLatin1Char('B')));
        // The file is cut off mid-tag, so it cannot be read.
        writeFile(lib() + q("b.korvfixture"), "<devices><device");
        fixtureFile(q("c.korvfixture"), q("<b>Bold</b>"), q("Wash <i>2</i>"), 4, QString(1024, QLatin1Char('C')));
        fixtureFile(q("d.korvfixture"), q("Acme"), q("Beam"), 512, QString(1024, QLatin1Char('D')));
    }
    static QTreeWidgetItem* entry(QTreeWidget* tree, const QString& text)
    {
        // Searches every level for an exact match and returns the first hit, or nullptr if nothing
        // matches.
        const QList<QTreeWidgetItem*> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    // Clicks a tree entry where the operator would.
    static void clickEntry(QTreeWidget* tree, QTreeWidgetItem* item)
    {
        // Scrolling first puts the item's rectangle inside the viewport, so the click at its
        // centre reaches it.
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    }
    static QImage shown(const QLabel* label)
    {
        // Converting to RGB32 makes the comparison with icon() independent of the pixmap's stored
        // format.
        return label->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    }
    static QImage icon(const QString& text)
    {
        // Builds the expected preview of an icon text in the same format as shown().
        return TamorinImageToImage(text).convertToFormat(QImage::Format_RGB32);
    }

    TTestReporter* reporter = nullptr;
};

// The tree holds one maker entry per readable file, with its fixture below. Each fixture is
// labelled "[n] model", where n is the file's index in L.
TEST_F(ImportDialogs, LibraryTreeNumbersGroupsAndPreview)
{
    smallLibrary();
    TfrmImportFixture form;
    form.SearchFolderForFixtures();
    form.show();

    EXPECT_EQ(form.windowTitle(), LImportFixture);
    EXPECT_EQ(noAccel(form.btFile->text()), noAccel(LImportFromFile));
    // Quantity runs from 1 to 512 and the start channel from 1 to 2048. The prefix starts as
    // "Import".
    EXPECT_EQ(form.edQtd->minimum(), 1);
    EXPECT_EQ(form.edQtd->maximum(), 512);
    EXPECT_EQ(form.edChannel->minimum(), 1);
    EXPECT_EQ(form.edChannel->maximum(), 2048);
    EXPECT_EQ(form.edPrefix->text(), q("Import"));

    // Acme shows up as two separate top-level entries, from a and d, with Bold between them. The
    // broken b file adds no entry.
    ASSERT_EQ(form.tree->topLevelItemCount(), 3);
    EXPECT_EQ(form.tree->topLevelItem(0)->text(0), q("Acme"));
    EXPECT_EQ(form.tree->topLevelItem(1)->text(0), q("<b>Bold</b>")); // as written, never as markup
    EXPECT_EQ(form.tree->topLevelItem(2)->text(0), q("Acme"));
    // The broken file still takes index 1 in L, so c and d are numbered [2] and [3].
    EXPECT_EQ(form.tree->topLevelItem(0)->child(0)->text(0), q("[0] Spot"));
    EXPECT_EQ(form.tree->topLevelItem(1)->child(0)->text(0), q("[2] Wash <i>2</i>"));
    EXPECT_EQ(form.tree->topLevelItem(2)->child(0)->text(0), q("[3] Beam"));
    // L holds all four files, the broken one included.
    EXPECT_EQ(form.L.size(), 4);

    // Only a fixture entry enables OK. Clicking a maker keeps OK disabled and clears the preview.
    EXPECT_FALSE(form.btOk->isEnabled());
    clickEntry(form.tree, form.tree->topLevelItem(0));
    EXPECT_FALSE(form.btOk->isEnabled()); // a manufacturer is no fixture
    // After the broken file each entry still previews its own icon.
    clickEntry(form.tree, entry(form.tree, q("[3] Beam")));
    EXPECT_TRUE(form.btOk->isEnabled());
    EXPECT_EQ(shown(form.imgFixture), icon(QString(1024, QLatin1Char('D'))));
    clickEntry(form.tree, entry(form.tree, q("[2] Wash <i>2</i>")));
    EXPECT_EQ(shown(form.imgFixture), icon(QString(1024, QLatin1Char('C'))));
    clickEntry(form.tree, form.tree->topLevelItem(1));
    EXPECT_FALSE(form.btOk->isEnabled());
    EXPECT_TRUE(form.imgFixture->pixmap().isNull());

    // OK takes the entry's file and puts back an emptied prefix.
    clickEntry(form.tree, entry(form.tree, q("[3] Beam")));
    // Erasing the prefix empties Prefix at once. On OK, the empty prefix is put back to "Import"
    // in both the field and Prefix.
    form.edPrefix->selectAll();
    QTest::keyClick(form.edPrefix, Qt::Key_Backspace);
    EXPECT_EQ(form.Prefix, QString());
    form.edQtd->setValue(3);
    form.edChannel->setValue(100);
    QTest::mouseClick(form.btOk, Qt::LeftButton);
    EXPECT_EQ(form.result(), mrOk);
    EXPECT_EQ(form.edPrefix->text(), q("Import"));
    EXPECT_EQ(form.Prefix, q("Import"));
    // OK takes the selected entry's file, type, quantity and start channel.
    EXPECT_EQ(form.FileName, lib() + q("d.korvfixture"));
    EXPECT_EQ(form.FileType, ftKorvane);
    EXPECT_EQ(form.Qtd, 3);
    EXPECT_EQ(form.Channel, 100);
}

// No library folder is written here, so the tree is empty. The Regia button still closes the
// dialog with mrOk and sets FileType.
TEST_F(ImportDialogs, EmptyLibraryLeavesTheOtherSources)
{
    TfrmImportFixture form;
    form.SearchFolderForFixtures();
    form.show();
    EXPECT_EQ(form.tree->topLevelItemCount(), 0);
    EXPECT_FALSE(form.btOk->isEnabled());
    QTest::mouseClick(form.btRegia, Qt::LeftButton);
    EXPECT_EQ(form.result(), mrOk);
    EXPECT_EQ(form.FileType, ftRegia);
}

// ImportFixtureIntoShow returns the number of devices it added. With a start channel of 1 and
// Spot's 10 channels, device k starts at 1 + (k - 1) * 10, so the third starts at 21. Devices are
// named prefix plus k.
TEST_F(ImportDialogs, ImportFromTheLibraryIntoTheShow)
{
    smallLibrary();
    TShow show;
    reporter->QueueDialog([](QDialog& d) {
        auto& form = static_cast<TfrmImportFixture&>(d);
        clickEntry(form.tree, entry(form.tree, q("[0] Spot")));
        form.edQtd->setValue(3);
        QTest::mouseClick(form.btOk, Qt::LeftButton);
        return d.result();
    });
    EXPECT_EQ(ImportFixtureIntoShow(show), 3);
    ASSERT_EQ(show.Devices.size(), 3u);
    EXPECT_EQ(show.Devices[2]->DeviceName, q("Import3"));
    EXPECT_EQ(show.Devices[2]->StartChannel, 21);
    EXPECT_EQ(show.Devices[2]->Model, q("Spot"));
    EXPECT_TRUE(show.Modified);

    // Cancel imports nothing.
    reporter->QueueDialog([](QDialog& d) {
        QTest::mouseClick(static_cast<TfrmImportFixture&>(d).btCancel, Qt::LeftButton);
        return d.result();
    });
    // A cancelled dialog adds nothing and returns 0.
    EXPECT_EQ(ImportFixtureIntoShow(show), 0);
    EXPECT_EQ(show.Devices.size(), 3u);
}

TEST_F(ImportDialogs, ImportFromAFileChosenAndFromABrokenOne)
{
    // The chosen file sits in a subfolder of the library, and the broken one sits outside it.
    fixtureFile(q("sub/mine.korvfixture"), q("Acme"), q("Par"), 7);
    writeFile(baseDir() + q("broken.korvfixture"), "<devices><device ChannelCount='4'");
    TShow show;
    // The file name is queued before the dialog handler, since btFile asks for a file while the
    // dialog is open.
    reporter->QueueFileName(lib() + q("sub/mine.korvfixture"));
    reporter->QueueDialog([](QDialog& d) {
        auto& form = static_cast<TfrmImportFixture&>(d);
        form.edPrefix->setText(q("Par"));
        QTest::mouseClick(form.btFile, Qt::LeftButton);
        return d.result();
    });
    EXPECT_EQ(ImportFixtureIntoShow(show), 1);
    ASSERT_EQ(show.Devices.size(), 1u);
    // The default quantity is 1, and the prefix typed here names the device "Par1".
    EXPECT_EQ(show.Devices[0]->DeviceName, q("Par1"));
    const auto files = reporter->Questions(TRecordedQuestion::OpenFile);
    ASSERT_EQ(files.size(), 1);
    // The open-file question starts in the library folder.
    EXPECT_EQ(files[0].File.InitialDir, baseDir() + q("fixtures"));

    reporter->QueueFileName(baseDir() + q("broken.korvfixture"));
    reporter->QueueDialog([](QDialog& d) {
        QTest::mouseClick(static_cast<TfrmImportFixture&>(d).btFile, Qt::LeftButton);
        return d.result();
    });
    // The unreadable file adds no device. It is reported once, as its path, ": " and
    // LErrInvalidFile.
    EXPECT_EQ(ImportFixtureIntoShow(show), 0);
    EXPECT_EQ(show.Devices.size(), 1u);
    ASSERT_EQ(reporter->Errors().size(), 1);
    EXPECT_TRUE(reporter->Errors()[0].startsWith(baseDir() + q("broken.korvfixture: ") + LErrInvalidFile));
}

TEST_F(ImportDialogs, PastedAvolitesText)
{
    const QString r20 = QString::fromUtf8(readFile(dataFile(q("import/beam.R20"))));
    TShow show;
    // Two handlers are queued in the order the dialogs open: first the import dialog, then the
    // text dialog that its Avolites button opens.
    reporter->QueueDialog([](QDialog& d) {
        auto& form = static_cast<TfrmImportFixture&>(d);
        form.edQtd->setValue(2);
        // The start channel is set to its maximum of 2048.
        form.edChannel->setValue(2048);
        form.edPrefix->setText(q("Beam"));
        QTest::mouseClick(form.btAvolites, Qt::LeftButton);
        return d.result();
    });
    reporter->QueueDialog([&r20](QDialog& d) {
        auto& text = static_cast<TfrmImportTextFile&>(d);
        EXPECT_EQ(text.windowTitle(), LImportAvolites);
        EXPECT_EQ(text.lbAvolites->text(), LAvolites);
        // OK stays disabled until the memo holds text.
        EXPECT_FALSE(text.btOk->isEnabled()); // nothing pasted yet
        QApplication::clipboard()->setText(r20);
        text.memo->setFocus();
        // Pasting with Ctrl+V into the focused memo is what enables OK.
        QTest::keyClick(text.memo, Qt::Key_V, Qt::ControlModifier);
        EXPECT_TRUE(text.btOk->isEnabled());
        QTest::mouseClick(text.btOk, Qt::LeftButton);
        return d.result();
    });
    EXPECT_EQ(ImportFixtureIntoShow(show), 2);
    ASSERT_EQ(show.Devices.size(), 2u);
    EXPECT_EQ(show.Devices[0]->DeviceName, q("Beam1"));
    EXPECT_EQ(show.Devices[0]->Model, q("Beam 7"));
    EXPECT_EQ(show.Devices[0]->StartChannel, 2048);
    // The second device starts 8 channels after the first, at 2056.
    EXPECT_EQ(show.Devices[1]->StartChannel, 2056);

    // Cancelling the text dialog imports nothing.
    reporter->QueueDialog([](QDialog& d) {
        QTest::mouseClick(static_cast<TfrmImportFixture&>(d).btRegia, Qt::LeftButton);
        return d.result();
    });
    reporter->QueueDialog([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), LImportRegia);
        QTest::mouseClick(static_cast<TfrmImportTextFile&>(d).btCancel, Qt::LeftButton);
        return d.result();
    });
    EXPECT_EQ(ImportFixtureIntoShow(show), 0);
    EXPECT_EQ(show.Devices.size(), 2u);
}

TEST_F(ImportDialogs, TextDialogLoadsAFile)
{
    TfrmImportTextFile text;
    // FileType is set before show, because the title and label follow the type only once the
    // dialog is shown.
    text.FileType = ftRegia;
    text.show();
    EXPECT_EQ(text.windowTitle(), LImportRegia);
    EXPECT_EQ(text.lbAvolites->text(), LRegia);
    EXPECT_FALSE(text.btOk->isEnabled());

    reporter->QueueFileName(dataFile(q("import/wash.FXT")));
    // The chosen file's text is loaded into the memo, which enables OK.
    QTest::mouseClick(text.btFile, Qt::LeftButton);
    EXPECT_TRUE(text.Text().contains(q("Wash 575")));
    EXPECT_TRUE(text.btOk->isEnabled());
    const auto asked = reporter->Questions(TRecordedQuestion::OpenFile);
    ASSERT_EQ(asked.size(), 1);
    // The open-file question starts in the library folder and offers the Regia filter plus the
    // all-files entry.
    EXPECT_EQ(asked[0].File.InitialDir, baseDir() + q("fixtures/"));
    EXPECT_EQ(asked[0].File.Filter, q("Regia fixture (*.fxt)|*.fxt") + LAllFiles);

    // Clearing the text disables OK again.
    text.memo->selectAll();
    QTest::keyClick(text.memo, Qt::Key_Delete);
    EXPECT_FALSE(text.btOk->isEnabled());

    // A file far too large for a fixture text is refused and changes nothing.
    writeFile(baseDir() + q("huge.fxt"), QByteArray(MAX_FIXTURE_TEXT_SIZE + 1, 'x'));
    reporter->QueueFileName(baseDir() + q("huge.fxt"));
    QTest::mouseClick(text.btFile, Qt::LeftButton);
    EXPECT_EQ(reporter->Errors().size(), 1);
    EXPECT_TRUE(text.Text().isEmpty());
}

TEST_F(ImportDialogs, TextDialogTextsFollowTheSource)
{
    struct Case {
        TFileType type;
        QString title;
        QString label;
        QString filter;
    };
    // The title, label and file filter follow the source type.
    const Case cases[] = {
        {ftAvolites, LImportAvolites, LAvolites, q("Avolites fixture (*.R20)|*.r20") + LAllFiles},
        {ftRegia, LImportRegia, LRegia, q("Regia fixture (*.fxt)|*.fxt") + LAllFiles},
    };
    for (const Case& c : cases) {
        reporter->Clear();
        TfrmImportTextFile text;
        // Before show, the dialog keeps its Avolites title whatever FileType is.
        EXPECT_EQ(text.windowTitle(), LImportAvolites);
        EXPECT_EQ(text.btFile->text().remove(QLatin1Char('&')), LFile);
        text.FileType = c.type;
        text.show();
        EXPECT_EQ(text.windowTitle(), c.title);
        EXPECT_EQ(text.lbAvolites->text(), c.label);
        // With the file question cancelled, the filter offered still follows the type, the memo
        // stays empty and OK stays disabled.
        reporter->QueueFileName(QString()); // cancelled
        QTest::mouseClick(text.btFile, Qt::LeftButton);
        const auto asked = reporter->Questions(TRecordedQuestion::OpenFile);
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked[0].File.Filter, c.filter);
        EXPECT_TRUE(text.Text().isEmpty());
        EXPECT_FALSE(text.btOk->isEnabled());
    }
}

} // namespace
