// The icon editor and the parameter library list on their real windows, offscreen,
// every modal question answered by the test reporter.
#include "support/testreporter.h"
#include "support/testsupport.h"

#include "common/language.h"
#include "editors/frimageeditor.h"
#include "editors/frsetuplist.h"
#include "show/classcontrols.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

// Fixture shared by the image editor and library list tests: it sets up the base test, loads the
// language texts, and installs the test reporter that answers every modal question.
class ImageEditor : public KorvaneTest {
protected:
    void SetUp() override
    {
        KorvaneTest::SetUp();
        PConfigLanguage();
        // The reporter is kept so a test can queue answers before the code under test asks for
        // them.
        reporter = &InstallTestReporter();
    }
    // Runs Edit(icon) with the window handed to act, which returns after its clicks.
    QString edit(const QString& icon, std::function<void(TfrmImageEditor&)> act)
    {
        // The handler is queued before Edit is called, because Edit opens the editor as a modal
        // question that the reporter answers from its queue. The dialog's own result after the
        // clicks becomes the answer.
        reporter->QueueDialog([act](QDialog& d) {
            // The cast relies on the queued dialog being the TfrmImageEditor created just below.
            act(static_cast<TfrmImageEditor&>(d));
            return d.result();
        });
        TfrmImageEditor editor;
        return editor.Edit(icon);
    }
    // Positions are in the widget's own coordinates. The button defaults to left and there are no
    // modifiers unless given.
    static void click(QWidget* w, QPoint at, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers k = {})
    {
        QTest::mouseClick(w, b, k, at);
    }
    // Points at the reporter returned by InstallTestReporter. The fixture never deletes it.
    TTestReporter* reporter = nullptr;
};

// OK returns the edited picture and Cancel returns the text passed in. A one-letter text stands
// for a whole picture of that letter, both going in and coming out.
TEST_F(ImageEditor, OkGivesTheEditedTextCancelTheGivenOne)
{
    const QString painted = edit(QStringLiteral("G"), [](TfrmImageEditor& e) {
        e.ForeColor = TamorinCToC(QChar(u'A'));
        // Cells are 10 pixels square, so (35, 25) lands in column 35/10 = 3, row 25/10 = 2.
        click(e.img, QPoint(35, 25)); // column 3, row 2
        click(e.btOK, QPoint(2, 2));
    });
    // Rows are 32 cells wide and stored row by row, so row 2, column 3 is index 2 * 32 + 3 = 67.
    QString expected(ICON_LETTERS, QChar(u'G'));
    expected[2 * 32 + 3] = QChar(u'A');
    EXPECT_EQ(painted, expected);

    // A full-length text made of a single letter comes back as that one letter.
    EXPECT_EQ(edit(QString(ICON_LETTERS, QChar(u'K')), [](TfrmImageEditor& e) { click(e.btOK, QPoint(2, 2)); }),
              QStringLiteral("K"));
    // The click at (5, 5) paints cell (0, 0), but Cancel still returns the text that was passed
    // in.
    EXPECT_EQ(edit(expected, [](TfrmImageEditor& e) {
                  click(e.img, QPoint(5, 5));
                  click(e.btCancel, QPoint(2, 2));
              }),
              expected);
    // A text that is neither one letter nor ICON_LETTERS long comes back as "X".
    EXPECT_EQ(edit(QStringLiteral("abc"), [](TfrmImageEditor& e) { click(e.btOK, QPoint(2, 2)); }), QStringLiteral("X"));
}

// A shift-click on a colour swatch fills the whole picture with that colour and makes it the fore
// colour. Right clicks work with the back colour instead.
TEST_F(ImageEditor, ShiftClickOnASwatchFillsAndUndoGivesTheOldPictureBack)
{
    TfrmImageEditor e;
    e.Load(QStringLiteral("G"));
    e.show();
    click(e.imgColors, QPoint(70, 50), Qt::LeftButton, Qt::ShiftModifier); // swatch of "O"
    EXPECT_EQ(e.Cells.Text(), QStringLiteral("O"));
    EXPECT_EQ(e.ForeColor, TamorinCToC(QChar(u'O')));
    // The drawn pixmap is read back to check that the fill also reached the screen image.
    EXPECT_EQ(e.img->pixmap().toImage().pixel(5, 5), QColor(0, 0, 255).rgb());
    click(e.btUnDo, QPoint(2, 2));
    EXPECT_EQ(e.Cells.Text(), QStringLiteral("G"));

    // A right click on a swatch sets BackColor. A right click on the grid paints with BackColor.
    click(e.imgColors, QPoint(110, 70), Qt::RightButton); // "X"
    EXPECT_EQ(e.BackColor, TamorinCToC(QChar(u'X')));
    // (315, 315) is cell 31, 31, the last cell of the 32 by 32 grid.
    click(e.img, QPoint(315, 315), Qt::RightButton);
    EXPECT_EQ(e.Cells.Cell(31, 31), QChar(u'X'));
    // Inverse turns "X" into "A", and a second inverse restores "X".
    click(e.btInverse, QPoint(2, 2));
    EXPECT_EQ(e.Cells.Cell(31, 31), QChar(u'A'));
    click(e.btInverse, QPoint(2, 2));
    EXPECT_EQ(e.Cells.Cell(31, 31), QChar(u'X'));
}

// The mouse handlers are called directly, so coordinates outside the widget can be fed in.
TEST_F(ImageEditor, DraggingPaintsEveryCellPassedAndNothingOutsideTheGrid)
{
    TfrmImageEditor e;
    e.Load(QStringLiteral("A"));
    e.show();
    e.ForeColor = TamorinCToC(QChar(u'G'));
    // The press paints cell (0, 0) and the move to x = 15 paints cell (1, 0). The moves to x = -3
    // and y = 400 fall outside the grid and paint nothing. The move with no button held paints
    // nothing, so cell (2, 0) stays "A".
    e.imgMouseDown(Qt::LeftButton, 5, 5);
    e.imgMouseMove(Qt::LeftButton, 15, 5);
    e.imgMouseMove(Qt::LeftButton, -3, 5);
    e.imgMouseMove(Qt::LeftButton, 5, 400);
    e.imgMouseMove(Qt::NoButton, 25, 5);
    EXPECT_EQ(e.Cells.Cell(0, 0), QChar(u'G'));
    EXPECT_EQ(e.Cells.Cell(1, 0), QChar(u'G'));
    EXPECT_EQ(e.Cells.Cell(2, 0), QChar(u'A'));
    // Counting over the whole Image shows that exactly two cells changed.
    int painted = 0;
    for (QChar c : e.Cells.Image)
        painted += c == QChar(u'G');
    EXPECT_EQ(painted, 2);
    // Undo takes back only the cell painted by the move. The cell painted by the press stays.
    e.btUnDoClick();
    EXPECT_EQ(e.Cells.Cell(1, 0), QChar(u'A')) << "undo takes back the last painting step";
    EXPECT_EQ(e.Cells.Cell(0, 0), QChar(u'G'));
}

TEST_F(ImageEditor, TemplateClickTakesThePictureUnderThePointer)
{
    TfrmImageEditor e;
    e.Load(QStringLiteral("A"));
    e.show();
    // The template strip is laid out in 32-pixel slots. x = 32 * 30 + 17 = 977 falls in the slot
    // that starts at 960.
    click(e.imgTemplate, QPoint(32 * 30 + 17, 3));
    TIconCells expected;
    // The expected picture is cut from the same strip at x = 960, y = 0.
    expected.TemplateFromImage(32 * 30, 0, TemplateStrip());
    EXPECT_EQ(e.Cells.Text(), expected.Text());
}

TEST_F(ImageEditor, ImportOfARedBitmapGivesAllG)
{
    // A plain red 64 by 48 bitmap sits beside a file that is not a picture.
    QImage red(64, 48, QImage::Format_RGB32);
    red.fill(QColor(255, 0, 0));
    const QString file = baseDir() + QStringLiteral("red.bmp");
    ASSERT_TRUE(red.save(file, "BMP"));
    writeFile(baseDir() + QStringLiteral("bad.bmp"), "not a picture");
    const QString result = edit(QStringLiteral("A"), [&](TfrmImageEditor& e) {
        // Each file name is queued just before its click, since the import button asks the
        // reporter for a file.
        reporter->QueueFileName(baseDir() + QStringLiteral("bad.bmp"));
        click(e.btImport, QPoint(2, 2));
        EXPECT_EQ(e.Cells.Text(), QStringLiteral("A"));
        reporter->QueueFileName(file);
        click(e.btImport, QPoint(2, 2));
        click(e.btOK, QPoint(2, 2));
    });
    // A red image imports as "G" in every cell, which compresses to the single letter "G".
    EXPECT_EQ(result, QStringLiteral("G"));
    // Each import asks one open-file question, so there are two in all, and the first offers the
    // Bitmap filter.
    ASSERT_EQ(reporter->Questions(TRecordedQuestion::OpenFile).size(), 2);
    EXPECT_EQ(reporter->Questions(TRecordedQuestion::OpenFile)[0].File.Filter, QStringLiteral("Bitmap|*.bmp"));
    // The unreadable file was reported, and changed nothing.
    ASSERT_EQ(reporter->Errors().size(), 1);
    EXPECT_TRUE(reporter->Errors()[0].startsWith(baseDir() + QStringLiteral("bad.bmp: ")));
}

// ---- the library list

class SetupList : public ImageEditor {};

// New entry names are checked on btNew. "Red/Orange" is stored as "Red_Orange", so "Red_Orange"
// typed afterwards is refused as taken. Empty and blank names are refused with the same message.
TEST_F(SetupList, NewEntriesAreNamedCleanedAndChecked)
{
    TParameterLibrary lib;
    lib.Add(QStringLiteral("Red"), QStringLiteral("G"));
    TfrmSetupList list;
    list.Load(lib);
    list.show();
    EXPECT_EQ(list.windowTitle(), QStringLiteral("List setup"));
    // After Load, OK starts disabled.
    EXPECT_FALSE(list.btOK->isEnabled());

    struct Case {
        const char* typed;
        bool added;
    } cases[] = {{"Deep (blue)", true}, {"Red/Orange", true}, {"Red_Orange", false}, {"", false}, {"   ", false}};
    for (const Case& c : cases) {
        // The reporter is cleared so that Errors holds only this case's messages.
        reporter->Clear();
        reporter->QueueInput(QString::fromLatin1(c.typed));
        const int before = lib.Count();
        QTest::mouseClick(list.btNew, Qt::LeftButton); // the icon editor is cancelled
        EXPECT_EQ(lib.Count(), before + (c.added ? 1 : 0)) << c.typed;
        EXPECT_EQ(reporter->Errors(), c.added ? QStringList{} : QStringList{QStringLiteral("Invalid name. Try again.")})
            << c.typed;
    }
    // Cancelling the name question adds nothing, so the count stays at 3.
    reporter->QueueInputCancel();
    QTest::mouseClick(list.btNew, Qt::LeftButton);
    ASSERT_EQ(lib.Count(), 3);
    EXPECT_EQ(lib.Items()[1].ParameterName, QStringLiteral("Deep (blue)"));
    EXPECT_EQ(lib.Items()[2].ParameterName, QStringLiteral("Red_Orange"));
    // With the icon editor cancelled, a new entry keeps a picture of "A" in every cell.
    EXPECT_EQ(lib.Items()[2].Image, QString(ICON_LETTERS, QChar(u'A')));
    // The list widget and the Images cache both follow the library, at three entries each.
    EXPECT_EQ(list.lst->count(), 3);
    EXPECT_EQ(lib.Images().size(), 3);
}

TEST_F(SetupList, EditRedrawsThePictureAndOkPicksTheEntry)
{
    TParameterLibrary lib;
    lib.Add(QStringLiteral("Red"), QStringLiteral("G"));
    lib.Add(QStringLiteral("Blue"), QStringLiteral("O"));
    // The outer handler answers the list dialog. It queues the icon editor's handler only when
    // btEdit is about to open that editor, so the queue order matches the order the dialogs open.
    reporter->QueueDialog([this](QDialog& d) {
        auto& list = static_cast<TfrmSetupList&>(d);
        list.lst->setCurrentRow(1);
        EXPECT_TRUE(list.btOK->isEnabled());
        // Selecting row 1 (Blue, "O") enables OK and draws its preview in blue.
        EXPECT_EQ(list.img->pixmap().toImage().pixel(3, 3), QColor(0, 0, 255).rgb());
        reporter->QueueDialog([](QDialog& e) {
            auto& editor = static_cast<TfrmImageEditor&>(e);
            // A shift-click on the swatch at (5, 5) fills the picture with "A".
            QTest::mouseClick(editor.imgColors, Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 5)); // "A"
            QTest::mouseClick(editor.btOK, Qt::LeftButton);
            return editor.result();
        });
        QTest::mouseClick(list.btEdit, Qt::LeftButton);
        QTest::mouseClick(list.btOK, Qt::LeftButton);
        return list.result();
    });
    TfrmSetupList list;
    // On OK, Setup returns the picked row. The edited image is stored, and its cached picture is
    // redrawn white.
    EXPECT_EQ(list.Setup(lib), 1);
    EXPECT_EQ(lib.Items()[1].Image, QStringLiteral("A"));
    EXPECT_EQ(lib.Images()[1].pixel(0, 0), QColor(255, 255, 255).rgb());

    // A bare mrCancel answer makes Setup return -1.
    reporter->QueueDialogResult(mrCancel);
    TfrmSetupList cancelled;
    EXPECT_EQ(cancelled.Setup(lib), -1);
}

} // namespace
