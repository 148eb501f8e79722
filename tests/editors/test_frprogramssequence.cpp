// The programs sequence editor on screen: Up, Down, drag and drop inside the list,
// OK writing back and the close box leaving the sequence as it was.
#include "support/testreporter.h"
#include "support/testsupport.h"

#include "common/language.h"
#include "editors/frprogramssequence.h"
#include "show/classchannelgroup.h"
#include "show/classprogramscene.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// Three programs, and a sequence naming them in order, are set up before each test; the form is
// built once per test.
class SequenceEditor : public KorvaneTest {
protected:
    void SetUp() override
    {
        KorvaneTest::SetUp();
        PConfigLanguage();
        reporter = &InstallTestReporter();
        programs.Add(QStringLiteral("P1"));
        programs.Add(QStringLiteral("P2"));
        programs.Add(QStringLiteral("P3"));
        programs.ProgramSequence = {QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P3")};
        form = std::make_unique<TfrmProgramsSequence>();
    }
    void TearDown() override
    {
        // The form is destroyed before the base teardown runs.
        form.reset();
        KorvaneTest::TearDown();
    }
    // Runs the editor; f acts on it while it is on screen, then OK or the close box.
    bool edit(std::function<void(TfrmProgramsSequence&)> f, bool ok = true)
    {
        // The callback runs later, inside EditSequence, so f and ok are captured by value. close()
        // stands in for the close box, and the dialog's result is returned to the reporter.
        reporter->QueueDialog([f, ok](QDialog& d) {
            auto& form = dynamic_cast<TfrmProgramsSequence&>(d);
            f(form);
            if (ok)
                QTest::mouseClick(form.btOk, Qt::LeftButton);
            else
                d.close();
            return d.result();
        });
        // EditSequence returns whether the dialog ended with OK, and modified is set when a
        // changed order is written back; an OK with no change leaves it false.
        return form->EditSequence(programs, &modified);
    }
    // Returns the centre of a row's rectangle, where clicks and drops aim.
    static QPoint at(TfrmProgramsSequence& f, int row) { return f.lst->visualItemRect(f.lst->item(row)).center(); }
    static void select(TfrmProgramsSequence& f, int row) { QTest::mouseClick(f.lst->viewport(), Qt::LeftButton, {}, at(f, row)); }

    TTestReporter* reporter = nullptr;
    TDeviceList devices;
    TGroups groups;
    TPrograms programs{&devices, &groups};
    std::unique_ptr<TfrmProgramsSequence> form;
    bool modified = false;
};

} // namespace

TEST_F(SequenceEditor, DraggingTheThirdOntoTheFirstGivesThirdFirstSecond)
{
    EXPECT_TRUE(edit([](TfrmProgramsSequence& f) {
        EXPECT_EQ(f.windowTitle(), "Programs sequence");
        EXPECT_EQ(f.btUp->text().remove('&'), "Program up");
        EXPECT_EQ(f.btDown->text().remove('&'), "Program down");
        EXPECT_EQ(f.Entries(), (QStringList{"P1", "P2", "P3"}));
        // Pressing and releasing on row 2 selects P3; dropping on row 0 puts it first and moves
        // the others down.
        QTest::mousePress(f.lst->viewport(), Qt::LeftButton, {}, at(f, 2));
        QTest::mouseRelease(f.lst->viewport(), Qt::LeftButton, {}, at(f, 2));
        f.lstDragDrop(at(f, 0));
        EXPECT_EQ(f.Entries(), (QStringList{"P3", "P1", "P2"}));
        // A drop outside every entry moves nothing.
        QTest::mousePress(f.lst->viewport(), Qt::LeftButton, {}, at(f, 0));
        // This point near the viewport's bottom lies below all three entries.
        f.lstDragDrop(QPoint(5, f.lst->viewport()->height() - 2));
        EXPECT_EQ(f.Entries(), (QStringList{"P3", "P1", "P2"}));
    }));
    EXPECT_EQ(programs.ProgramSequence, (QStringList{"P3", "P1", "P2"}));
    EXPECT_TRUE(modified);
}

TEST_F(SequenceEditor, DropsFromOutsideTheListAreRefused)
{
    edit([](TfrmProgramsSequence& f) {
        QTest::mousePress(f.lst->viewport(), Qt::LeftButton, {}, at(f, 2));
        QMimeData data;
        data.setText(QStringLiteral("P1"));
        // A drag from another window or program: its source is not this list.
        QDropEvent drop(QPointF(at(f, 0)), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.lst->viewport(), &drop);
        // The refused event changes nothing, and the OK that follows leaves modified false.
        EXPECT_FALSE(drop.isAccepted());
        EXPECT_EQ(f.Entries(), (QStringList{"P1", "P2", "P3"}));
    });
    EXPECT_EQ(programs.ProgramSequence, (QStringList{"P1", "P2", "P3"}));
    EXPECT_FALSE(modified);
}

TEST_F(SequenceEditor, UpAndDownMoveTheSelectedEntryAndStopAtTheEnds)
{
    edit([](TfrmProgramsSequence& f) {
        // Up and Down act on the current row and keep it selected, so repeated clicks walk one
        // entry along; at either end they do nothing.
        QTest::mouseClick(f.btDown, Qt::LeftButton);
        EXPECT_EQ(f.Entries(), (QStringList{"P1", "P2", "P3"})) << "nothing selected";
        select(f, 0);
        QTest::mouseClick(f.btUp, Qt::LeftButton);
        EXPECT_EQ(f.Entries(), (QStringList{"P1", "P2", "P3"})) << "up on the first";
        QTest::mouseClick(f.btDown, Qt::LeftButton);
        EXPECT_EQ(f.Entries(), (QStringList{"P2", "P1", "P3"}));
        EXPECT_EQ(f.lst->currentRow(), 1) << "the moved entry stays selected";
        QTest::mouseClick(f.btDown, Qt::LeftButton);
        EXPECT_EQ(f.Entries(), (QStringList{"P2", "P3", "P1"}));
        QTest::mouseClick(f.btDown, Qt::LeftButton);
        EXPECT_EQ(f.Entries(), (QStringList{"P2", "P3", "P1"})) << "down on the last";
        QTest::mouseClick(f.btUp, Qt::LeftButton);
        EXPECT_EQ(f.Entries(), (QStringList{"P2", "P1", "P3"}));
    });
    EXPECT_EQ(programs.ProgramSequence, (QStringList{"P2", "P1", "P3"}));
}

TEST_F(SequenceEditor, TheCloseBoxKeepsThePreviousOrder)
{
    // The close box returns false and writes nothing back, even though Up moved P3 in the form.
    EXPECT_FALSE(edit(
        [](TfrmProgramsSequence& f) {
            select(f, 2);
            QTest::mouseClick(f.btUp, Qt::LeftButton);
            EXPECT_EQ(f.Entries(), (QStringList{"P1", "P3", "P2"}));
        },
        false));
    EXPECT_EQ(programs.ProgramSequence, (QStringList{"P1", "P2", "P3"}));
    EXPECT_FALSE(modified);
}

TEST_F(SequenceEditor, EntriesNamingNoProgramOrEmptySequencesStayEditable)
{
    // Entries are kept as text, so a name with a comma and a repeated name both survive the round
    // trip unchanged.
    programs.ProgramSequence = {QStringLiteral("P1"), QStringLiteral("Gone, with comma"), QStringLiteral("P1")};
    edit([](TfrmProgramsSequence& f) {
        select(f, 1);
        QTest::mouseClick(f.btUp, Qt::LeftButton);
    });
    EXPECT_EQ(programs.ProgramSequence, (QStringList{"Gone, with comma", "P1", "P1"}));

    programs.ProgramSequence.clear();
    modified = false;
    // An empty sequence shows no rows; OK still returns true, but with nothing to move, modified
    // stays false.
    EXPECT_TRUE(edit([](TfrmProgramsSequence& f) {
        EXPECT_EQ(f.lst->count(), 0);
        QTest::mouseClick(f.btUp, Qt::LeftButton);
        QTest::mouseClick(f.btDown, Qt::LeftButton);
    }));
    EXPECT_TRUE(programs.ProgramSequence.isEmpty());
    EXPECT_FALSE(modified);
}
