// The programs panel as the operator uses it: the program list, the scene grid
// painted from the show's programs, and the program and scene commands, checked
// through what the grid shows, what reaches the output frame and what a saved show holds.

#include "common/dmxpublic.h"
#include "common/dmxutils.h"
#include "common/dmxutilsgui.h"
#include "common/language.h"
#include "mainwindow/frconfig.h"
#include "mainwindow/frmain.h"
#include "mainwindow/frmaintoolbar.h"
#include "mainwindow/frmainwidgets.h"
#include "mainwindow/frprogramscenegrid.h"
#include "mainwindow/frprogramspanel.h"
#include "mainwindow/programgrid.h"
#include "show/engine.h"
#include "show/showfile.h"
#include "support/testreporter.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QSlider>
#include <QTest>

namespace {

// Fixture for the panel tests: a fresh show, an engine wired to that show's devices, groups and
// programs, and a panel bound to both plus a separate scene-library program. Every test starts
// from an empty show with nothing sequenced, and the panel is already shown, so grabs and clicks
// hit laid-out widgets.
class ProgramsPanelTest : public KorvaneTest {
protected:
    void SetUp() override
    {
        KorvaneTest::SetUp();
        // The reporter records every question and error the panel raises; tests queue answers with
        // QueueInput or QueueInputCancel before the command that asks, and then read Questions()
        // and Errors().
        reporter = &InstallTestReporter();
        PConfigLanguage();
        WPMode = pmZezeDIR;
        show = std::make_unique<TShow>();
        // The engine keeps pointers into the show, so the show must outlive it; TearDown destroys
        // them in reverse order for that reason.
        engine = std::make_unique<TEngine>(&show->Devices, &show->Groups, &show->Programs, nullptr);
        // The output is switched on so that an engine tick carries the scene values through to
        // ChannelOut, which several tests read after calling tmrTimeBaseTimer.
        engine->WProcessOutput.SetActive(true);
        panel = std::make_unique<TProgramsPanel>(nullptr);
        panel->resize(1100, 320);
        panel->RefreshTexts();
        // Bind comes before show() so the first paint already reads this show's programs and this
        // engine's output.
        panel->Bind(show.get(), engine.get(), &library);
        panel->show();
        // Lets the show and resize events settle, so the geometry tests such as header positions
        // and visual rects see the final layout.
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        // The panel goes first because it was bound to the show, the engine and the library; the
        // engine goes next because it points into the show's lists.
        panel.reset();
        engine.reset();
        show.reset();
        KorvaneTest::TearDown();
    }

    // A program of Scenes value scenes; scene i has channel 1 = i + 1.
    TTamorinProgram* addProgram(const QString& name, int scenes, bool sequenced = true)
    {
        // Each scene's channel 1 carries its own index plus one, so a test can tell which scene a
        // cell holds: in a 3-scene program, scene 2 has channel 1 = 3. Only a sequenced program
        // gets a grid row; the others appear in the program list.
        TTamorinProgram* p = show->Programs.Add(name);
        for (int i = 0; i < scenes; ++i) {
            auto s = std::make_unique<TTamorinScene>();
            s->Channel.Edit()[1] = static_cast<std::uint8_t>(i + 1);
            p->AddScene(std::move(s));
        }
        if (sequenced)
            show->Programs.ProgramSequence.append(name);
        return p;
    }
    // Shortcuts to the scene grid widget and to its item model; tests check content through the
    // model and interaction through the widget.
    TProgramSceneGrid* grid() const { return panel->programscene; }
    TProgramGrid* model() const { return panel->Grid(); }
    QStringList listNames() const
    {
        // Reads the list in display order, so tests can compare both its content and its sort
        // order.
        QStringList names;
        for (int i = 0; i < panel->lstPrograms->count(); ++i)
            names.append(panel->lstPrograms->item(i)->text());
        return names;
    }
    void selectListProgram(const QString& name)
    {
        // Matches the exact name with case, so "Fade" and "FADE" stay apart; the ASSERT only ends
        // this helper, not the calling test.
        const auto items = panel->lstPrograms->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        panel->lstPrograms->setCurrentItem(items.first());
    }
    // Clicks a cell as the operator would: the frozen part for columns 0 to 2.
    void clickCell(int row, int col, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {})
    {
        // Columns below GRID_FIXED_COLS are drawn by the Frozen overlay view, so a click on the
        // main viewport would land under it; those clicks go to the overlay's own viewport
        // instead.
        const QModelIndex i = model()->index(row, col);
        if (col < GRID_FIXED_COLS) {
            QTest::mouseClick(grid()->Frozen->viewport(), button, mods, grid()->Frozen->visualRect(i).center());
        } else {
            // Scrolls first because visualRect of a cell outside the viewport lies off the widget,
            // and a click there would miss the cell.
            grid()->scrollTo(i);
            QTest::mouseClick(grid()->viewport(), button, mods, grid()->visualRect(i).center());
        }
    }
    QString cellText(int row, int col) const { return model()->CellText(row, col); }

    TTestReporter* reporter = nullptr;
    std::unique_ptr<TShow> show;
    std::unique_ptr<TEngine> engine;
    TTamorinProgram library;
    std::unique_ptr<TProgramsPanel> panel;
};

// --- the views ---------------------------------------------------------------

TEST_F(ProgramsPanelTest, TheGridShowsOneRowPerSequenceEntryAndTheListTheRest)
{
    addProgram(QStringLiteral("P"), 2);
    // Q gets a play count of 7, so column 2 of its row can be checked; b and A are not sequenced
    // and go only to the list.
    addProgram(QStringLiteral("Q"), 5)->PlayCount = 7;
    addProgram(QStringLiteral("b"), 1, false);
    addProgram(QStringLiteral("A"), 0, false);
    // A sequence entry with no program of that name still gets a row, the third one.
    show->Programs.ProgramSequence.append(QStringLiteral("ghost"));
    show->Programs.GetProgram(QStringLiteral("P"))->Filter.SetAllChannels(true);
    panel->RefreshProgramList();

    // The list holds only the programs outside the sequence, A before b.
    EXPECT_EQ(listNames(), (QStringList{QStringLiteral("A"), QStringLiteral("b")}));
    ASSERT_EQ(model()->rowCount(), 3);
    // Two empty scene columns after the longest program.
    ASSERT_EQ(model()->columnCount(), 10);
    EXPECT_EQ(cellText(0, 0), QStringLiteral("P"));
    EXPECT_EQ(cellText(0, 1), show->Programs.GetProgram(QStringLiteral("P"))->Filter.Description);
    EXPECT_FALSE(cellText(0, 1).isEmpty());
    EXPECT_EQ(cellText(1, 2), QStringLiteral("7"));
    // Scene columns start at column 3, so column 4 is P's scene 1 with channel 1 = 2. Column 5 is
    // past P's two scenes, and column 7 is Q's scene 4 with channel 1 = 5.
    EXPECT_EQ(model()->SceneAt(0, 4)->Channel[1], 2);
    EXPECT_EQ(model()->SceneAt(0, 5), nullptr);
    EXPECT_EQ(model()->SceneAt(1, 7)->Channel[1], 5);
    // An entry naming no program shows its name and nothing else.
    EXPECT_EQ(cellText(2, 0), QStringLiteral("ghost"));
    EXPECT_EQ(cellText(2, 1), QString());
    EXPECT_EQ(cellText(2, 2), QString());
    EXPECT_EQ(model()->SceneAt(2, 3), nullptr);
    for (int c = 0; c < GRID_FIXED_COLS; ++c)
        EXPECT_EQ(model()->SceneAt(0, c), nullptr);

    const QHeaderView* header = grid()->horizontalHeader();
    // Scene columns are numbered from 0: column 3 reads "0" and the last column, 9, reads "6". The
    // fixed columns have no header text.
    EXPECT_EQ(model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("0"));
    EXPECT_EQ(model()->headerData(9, Qt::Horizontal).toString(), QStringLiteral("6"));
    EXPECT_EQ(model()->headerData(0, Qt::Horizontal).toString(), QString());
    EXPECT_EQ(model()->headerData(2, Qt::Horizontal).toString(), QString());
    // Default pixel widths are 160 for the name, 140 for the filter, 25 for the play count and 60
    // per scene, with 20-pixel rows.
    EXPECT_EQ(header->sectionSize(0), 160);
    EXPECT_EQ(header->sectionSize(1), 140);
    EXPECT_EQ(header->sectionSize(2), 25);
    EXPECT_EQ(header->sectionSize(3), 60);
    EXPECT_EQ(grid()->verticalHeader()->sectionSize(0), 20);
    // A scene column's number stands at the left of its header cell, not in its middle.
    {
        // Scans the header image column by column from the left edge of section 3, skipping 2
        // pixels at the top and bottom, for the first pixel darker than lightness 100; that first
        // dark pixel must lie within 15 pixels of the left edge.
        const QImage shot = grid()->horizontalHeader()->grab().toImage();
        const int left = header->sectionViewportPosition(3);
        int firstInk = -1;
        for (int x = left; x < left + 60 && firstInk < 0; ++x)
            for (int y = 2; y < shot.height() - 2; ++y)
                if (shot.pixelColor(x, y).lightness() < 100) {
                    firstInk = x - left;
                    break;
                }
        EXPECT_GE(firstInk, 0);
        EXPECT_LT(firstInk, 15);
    }
    // Only the three fixed columns show in the frozen part.
    EXPECT_FALSE(grid()->Frozen->isColumnHidden(2));
    EXPECT_TRUE(grid()->Frozen->isColumnHidden(3));

    // Switching scene names on doubles the scene column width from 60 to 120 and marks the show
    // modified, while the name column stays at 160.
    panel->mnuShowSceneNamesClick();
    EXPECT_TRUE(show->ShowSceneNames);
    EXPECT_TRUE(show->Modified);
    EXPECT_EQ(header->sectionSize(3), 120);
    EXPECT_EQ(header->sectionSize(0), 160);
}

TEST_F(ProgramsPanelTest, AnEmptySequenceShowsTheHeaderOnlyAndEveryProgramInTheListSortedIgnoringCase)
{
    for (const char* n : {"b", "A", "c", "FADE"})
        addProgram(QString::fromLatin1(n), 0, false);
    addProgram(QStringLiteral("Fade"), 0, false);
    panel->RefreshProgramList();
    // With nothing sequenced there are no rows, and the columns are the 3 fixed ones plus the 2
    // empty scene columns.
    EXPECT_EQ(model()->rowCount(), 0);
    EXPECT_EQ(model()->columnCount(), 5);
    // Sorting ignores case, so A, b and c interleave. FADE and Fade compare equal, and the test
    // expects FADE, the one added first, to come first.
    EXPECT_EQ(listNames(), (QStringList{"A", "b", "c", "FADE", "Fade"}));

    // Only the exact sequenced name leaves the list.
    show->Programs.ProgramSequence.append(QStringLiteral("Fade"));
    panel->RefreshProgramList();
    EXPECT_EQ(listNames(), (QStringList{"A", "b", "c", "FADE"}));
    // EntryName reads the sequence entry of a row, here row 0.
    EXPECT_EQ(model()->EntryName(0), QStringLiteral("Fade"));
}

TEST_F(ProgramsPanelTest, TheCurrentCellIsNeverAFixedColumn)
{
    addProgram(QStringLiteral("P"), 2);
    addProgram(QStringLiteral("Q"), 2);
    panel->RefreshProgramList();
    // Column 4 is a scene column, so the click makes it current as it is.
    clickCell(0, 4);
    EXPECT_EQ(grid()->CurrentCol(), 4);
    // A click on the play count does not make it current.
    clickCell(1, 2);
    EXPECT_GE(grid()->CurrentCol(), GRID_FIXED_COLS);
    // The filter column makes its row current and keeps a scene column.
    clickCell(1, 1);
    // The filter popup opens for row 1, and the current column stays at 4, the scene column
    // already current.
    EXPECT_EQ(grid()->CurrentRow(), 1);
    EXPECT_EQ(grid()->CurrentCol(), 4);
    EXPECT_TRUE(panel->popupFilter->isVisible());
    panel->popupFilter->hide();
    // The right button opens the program menu on a name and the scene menu on a scene.
    clickCell(0, 0, Qt::RightButton);
    EXPECT_TRUE(panel->popupprogram->isVisible());
    EXPECT_FALSE(panel->popupscene->isVisible());
    panel->popupprogram->hide();
    // Column 3 is P's first scene. Remove and Move right are enabled on it, and Scene name stays
    // off because the show has ShowSceneNames false.
    clickCell(0, 3, Qt::RightButton);
    EXPECT_TRUE(panel->popupscene->isVisible());
    EXPECT_TRUE(panel->mnuSceneRemove->isEnabled());
    EXPECT_TRUE(panel->mnuMoveSceneRight->isEnabled());
    EXPECT_FALSE(panel->mnuSceneName->isEnabled()); // names are not shown
    panel->popupscene->hide();
    // Keys stop at the first scene column.
    grid()->setFocus();
    // Five Left keys from column 4 would reach column -1 without the limit; the current column
    // stops at 3.
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(grid(), Qt::Key_Left);
    EXPECT_EQ(grid()->CurrentCol(), GRID_FIXED_COLS);
    // Setting the current cell to a fixed column from code is also pushed to the first scene
    // column.
    grid()->SetCurrent(0, 0);
    EXPECT_EQ(grid()->CurrentCol(), GRID_FIXED_COLS);
}

TEST_F(ProgramsPanelTest, ClickingAValueSceneLoadsItOnlyWhileTheProgramsAreStopped)
{
    TTamorinProgram* p = addProgram(QStringLiteral("P"), 2);
    // Scene 0 gets a marker value on channel 7, and scene 1 becomes a transition, which the test
    // later expects to zero every scene value.
    p->GetScene(0)->Channel.Edit()[7] = 99;
    p->GetScene(1)->SceneType = stTransition;
    panel->RefreshProgramList();
    engine->WProcessOutput.AllFromScene();

    // Column 3 is scene 0, so its channel 7 value reaches ValuesScene and scene 0 becomes the
    // program's active scene.
    clickCell(0, 3);
    EXPECT_EQ(engine->WProcessOutput.ValuesScene[7], 99);
    EXPECT_EQ(p->ActiveScene(), p->GetScene(0));
    // One tick carries the loaded scene value through to ChannelOut.
    engine->tmrTimeBaseTimer();
    EXPECT_EQ(ChannelOut[7], 99);

    // An empty cell loads nothing.
    clickCell(0, 5);
    EXPECT_EQ(engine->WProcessOutput.ValuesScene[7], 99);
    // A transition zeroes every scene value.
    clickCell(0, 4);
    EXPECT_EQ(engine->WProcessOutput.ValuesScene[7], 0);
    EXPECT_EQ(engine->WProcessOutput.ValuesScene[1], 0);

    // While the programs play a click loads nothing.
    show->Programs.SetActive(true);
    clickCell(0, 3);
    EXPECT_EQ(engine->WProcessOutput.ValuesScene[7], 0);
}

TEST_F(ProgramsPanelTest, PlayCountKeysStayWithin0And999AndMarkTheShow)
{
    TTamorinProgram* p = addProgram(QStringLiteral("P"), 1);
    // Starts one below the limit, so the first plus reaches 999 and the Ctrl plus has to be
    // clamped there.
    p->PlayCount = 998;
    panel->RefreshProgramList();
    grid()->SetCurrent(0, 3);
    grid()->setFocus();
    QTest::keyClick(grid(), Qt::Key_Plus);
    QTest::keyClick(grid(), Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(p->PlayCount, 999);
    EXPECT_EQ(cellText(0, 2), QStringLiteral("999"));
    EXPECT_TRUE(show->Modified);
    // Starts at 1, so the Ctrl minus reaches 0 and the plain minus has to be held at 0.
    p->PlayCount = 1;
    QTest::keyClick(grid(), Qt::Key_Minus, Qt::ControlModifier);
    QTest::keyClick(grid(), Qt::Key_Minus);
    EXPECT_EQ(p->PlayCount, 0);
    // The unshifted Equal key raises the count like Plus: 0 becomes 1.
    QTest::keyClick(grid(), Qt::Key_Equal);
    EXPECT_EQ(p->PlayCount, 1);
    // The minus key with Shift still lowers it.
    QTest::keyClick(grid(), Qt::Key_Underscore, Qt::ShiftModifier);
    EXPECT_EQ(p->PlayCount, 0);
    // Letters are left to the window (its keyboard map), not searched in the grid.
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_T, Qt::NoModifier, QStringLiteral("t"));
    QApplication::sendEvent(grid(), &letter);
    EXPECT_FALSE(letter.isAccepted());
    EXPECT_EQ(grid()->CurrentCol(), 3);
}

TEST_F(ProgramsPanelTest, TheHintFollowsTheColumnUnderTheMouseWhileHintsAreOn)
{
    addProgram(QStringLiteral("P"), 1);
    panel->RefreshProgramList();
    bool hints = true;
    // The panel asks this callback each time, so flipping the local flag turns hints off and on
    // within the test.
    panel->HintsOn = [&] { return hints; };
    const struct {
        int col;
        QString hint;
    } cases[] = {{0, LHintProgramName}, {1, LHintFilter}, {2, LHintProgramExecutionCount}, {3, LHintScenes}};
    for (const auto& c : cases) {
        panel->programsceneMouseMove(c.col);
        EXPECT_EQ(grid()->toolTip(), FBreakHint(c.hint)) << c.col;
    }
    // Column -1 means no column is under the mouse, and the tooltip is cleared.
    panel->programsceneMouseMove(-1);
    EXPECT_EQ(grid()->toolTip(), QString());
    hints = false;
    panel->programsceneMouseMove(0);
    EXPECT_EQ(grid()->toolTip(), QString());
    // A real mouse move over the frozen name column.
    hints = true;
    const QPoint at = grid()->Frozen->visualRect(model()->index(0, 0)).center();
    QTest::mouseMove(grid()->Frozen->viewport(), at);
    // A MouseMove event is also sent straight to the frozen viewport, so the hint is checked on an
    // event the frozen view itself receives, not only on a direct call to programsceneMouseMove.
    QMouseEvent move(QEvent::MouseMove, at, grid()->Frozen->viewport()->mapToGlobal(at), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(grid()->Frozen->viewport(), &move);
    EXPECT_EQ(grid()->toolTip(), FBreakHint(LHintProgramName));
}

// --- painting ------------------------------------------------------------------

TEST_F(ProgramsPanelTest, SceneCellsPaintTheirMarksTimesAndNames)
{
    // The scene has every mark on and is a transition, so every mark the cell can draw is painted
    // at once.
    TTamorinScene scene;
    scene.StartScene = true;
    scene.LoopScene = true;
    scene.StopScene = true;
    scene.ActiveScene = true;
    scene.SceneType = stTransition;
    TGridColors colors{Qt::white, Qt::black, Qt::gray, Qt::lightGray, Qt::darkBlue, Qt::white};
    // The image is filled white first, so any pixel PaintGridCell does not touch reads back as
    // white.
    QImage image(120, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        PaintGridCell(p, QRect(0, 0, 120, 20), false, false, false, QString(), &scene, true, grid()->font(), colors);
    }
    // Fixed sample points in the left marks area at x 3 and 4 and in the right area at x 56 must
    // show these exact colours for the marks set above.
    EXPECT_EQ(image.pixelColor(3, 3), QColor(0, 255, 0));
    EXPECT_EQ(image.pixelColor(3, 9), QColor(128, 0, 128));
    EXPECT_EQ(image.pixelColor(4, 14), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(56, 4), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(56, 13), QColor(0, 0, 0));
    // The stop square and the active dot end inside their bounds, right and bottom exclusive:
    // the square's frame is at x 2 and 6, the dot spans x 54 to 58.
    {
        TTamorinScene marks;
        marks.StopScene = true;
        marks.ActiveScene = true;
        QImage bounds(60, 20, QImage::Format_RGB32);
        bounds.fill(Qt::white);
        QPainter p(&bounds);
        PaintGridCell(p, QRect(0, 0, 60, 20), false, false, false, QString(), &marks, false, grid()->font(), colors);
        p.end();
        // Each pair checks the last pixel inside a shape and the first pixel beyond it, so a shape
        // drawn one pixel too large fails.
        EXPECT_EQ(bounds.pixelColor(6, 14), QColor(Qt::black));
        EXPECT_EQ(bounds.pixelColor(7, 14), QColor(Qt::white));
        EXPECT_EQ(bounds.pixelColor(4, 16), QColor(Qt::black));
        EXPECT_EQ(bounds.pixelColor(4, 17), QColor(Qt::white));
        EXPECT_EQ(bounds.pixelColor(58, 13), QColor(Qt::black));
        EXPECT_EQ(bounds.pixelColor(59, 13), QColor(Qt::white));
        EXPECT_EQ(bounds.pixelColor(56, 16), QColor(Qt::white));
    }
    // Nothing is drawn past the cell's edge.
    QImage wide(200, 20, QImage::Format_RGB32);
    wide.fill(Qt::white);
    {
        QPainter p(&wide);
        TTamorinScene named;
        named.SceneName = QStringLiteral("A very long scene name that never fits");
        PaintGridCell(p, QRect(0, 0, 60, 20), false, false, false, QString(), &named, true, grid()->font(), colors);
    }
    for (int x = 60; x < 200; ++x)
        for (int y = 0; y < 20; ++y)
            ASSERT_EQ(wide.pixelColor(x, y), QColor(Qt::white)) << x << "," << y;

    TTamorinScene linked;
    linked.LibName = QStringLiteral("L");
    linked.SceneName = QStringLiteral("S");
    // A scene linked to a library shows "library / scene", or only the library name when the scene
    // has none.
    EXPECT_EQ(SceneNameText(linked), QStringLiteral("L / S"));
    linked.SceneName.clear();
    EXPECT_EQ(SceneNameText(linked), QStringLiteral("L"));
    // A default scene's time reads "1s 0".
    EXPECT_EQ(SceneTimeText(TTamorinScene()), QStringLiteral("1s 0"));
    // FitText cuts the text to a leading part that fits 55 pixels in the grid font, and here still
    // leaves at least one character.
    const QString cut = FitText(QStringLiteral("A very long scene name"), grid()->font(), 55);
    EXPECT_LE(QFontMetrics(grid()->font()).horizontalAdvance(cut), 55);
    EXPECT_TRUE(QStringLiteral("A very long scene name").startsWith(cut));
    EXPECT_FALSE(cut.isEmpty());
}

TEST_F(ProgramsPanelTest, TheGridPaintsOnlyFromTheModel)
{
    addProgram(QStringLiteral("P"), 3)->GetScene(0)->StartScene = true;
    panel->RefreshProgramList();
    // Painting the whole panel reads the scenes from the program; no widget per cell.
    const QImage before = grid()->grab().toImage();
    EXPECT_FALSE(before.isNull());
    // The viewport has no child widgets, so the cells must be painted from the model and not built
    // as a widget per cell.
    EXPECT_TRUE(grid()->viewport()->findChildren<QWidget*>().isEmpty());
    // Programs and sequence are cleared without a refresh, so the model still holds a row. The
    // grab must still succeed, and SceneAt must return null for it.
    show->Programs.Clear();
    show->Programs.ProgramSequence.clear();
    // The grid still holds the old row; painting it finds no program and no scene.
    const QImage after = grid()->grab().toImage();
    EXPECT_FALSE(after.isNull());
    EXPECT_EQ(model()->SceneAt(0, 3), nullptr);
}

// --- program commands ----------------------------------------------------------

TEST_F(ProgramsPanelTest, AddProgramCleansTheNameSequencesItAndMakesItCurrent)
{
    addProgram(QStringLiteral("P"), 2);
    panel->RefreshProgramList();
    // The typed "a/b" has its slash replaced, giving the program "a_b".
    reporter->QueueInput(QStringLiteral("a/b"));
    panel->btProgramAdd->click();
    TTamorinProgram* p = show->Programs.GetProgram(QStringLiteral("a_b"));
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(reporter->Questions(TRecordedQuestion::Input).size(), 1);
    EXPECT_EQ(reporter->Questions()[0].Caption, LMnuAddProgram);
    EXPECT_EQ(reporter->Questions()[0].Text, LProgramName);
    EXPECT_EQ(show->Programs.ProgramSequence.last(), QStringLiteral("a_b"));
    // A new program gets an all-channels filter, and the text of that filter is stored under the
    // program's name in ProgramFilter.
    EXPECT_TRUE(p->Filter.FAllChannels);
    EXPECT_EQ(show->Programs.ProgramFilter.GetItem(QStringLiteral("a_b")), p->Filter.AsText());
    EXPECT_EQ(cellText(1, 1), p->Filter.Description);
    // The new program is appended as row 1 and its first scene column, 3, becomes current.
    EXPECT_EQ(grid()->CurrentRow(), 1);
    EXPECT_EQ(grid()->CurrentCol(), 3);
    EXPECT_TRUE(show->Modified);
}

TEST_F(ProgramsPanelTest, AddProgramRefusesEmptyAndTakenNamesAndACancel)
{
    addProgram(QStringLiteral("Fade"), 0);
    panel->RefreshProgramList();
    const struct {
        std::optional<QString> input; // nullopt: cancelled
        QString error;
    } cases[] = {
        {QString(), LErrProgramNameEmpty},
        {QStringLiteral("Fade"), LErrProgramAlreadyExists},
        {QStringLiteral("FADE"), LErrProgramAlreadyExists},
        {std::nullopt, QString()},
    };
    for (const auto& c : cases) {
        reporter->Clear();
        if (c.input)
            reporter->QueueInput(*c.input);
        else
            reporter->QueueInputCancel();
        EXPECT_EQ(panel->AddProgram(QString()), nullptr);
        EXPECT_EQ(reporter->Errors(), c.error.isEmpty() ? QStringList() : QStringList{c.error});
    }
    // None of the refused attempts adds a program or a sequence entry.
    EXPECT_EQ(show->Programs.Count(), 1);
    EXPECT_EQ(show->Programs.ProgramSequence, QStringList{QStringLiteral("Fade")});
    // A name given by the caller is not asked for.
    reporter->Clear();
    // With a non-empty name from the caller, no input question is raised.
    ASSERT_NE(panel->AddProgram(QStringLiteral("Chase")), nullptr);
    EXPECT_TRUE(reporter->Questions().isEmpty());
}

TEST_F(ProgramsPanelTest, RenameRemoveAndTheSequenceButtonsWorkOnTheirOwnProgram)
{
    addProgram(QStringLiteral("Fade"), 1);
    // Both spellings are sequenced, so the panel has to tell two entries apart that are equal when
    // case is ignored.
    addProgram(QStringLiteral("FADE"), 1); // an older file may hold both
    addProgram(QStringLiteral("Out"), 0, false);
    // A stored state sequences Out with play count 3, and Out has the filter text "x", so the
    // rename below has three records to carry along.
    auto state = std::make_unique<TState>();
    state->ProgramSequence.append(QStringLiteral("Out"));
    state->ProgramPlayCount.Add(QStringLiteral("Out"), QStringLiteral("3"));
    TState* stored = show->States.AddState(std::move(state));
    show->Programs.ProgramFilter.Add(QStringLiteral("Out"), QStringLiteral("x"));
    panel->RefreshProgramList();

    // "<<" on the FADE row removes that row's own entry.
    grid()->SetCurrent(1, 3);
    panel->btRemoveProgramFromScene->click();
    EXPECT_EQ(show->Programs.ProgramSequence, QStringList{QStringLiteral("Fade")});
    EXPECT_EQ(listNames(), (QStringList{"FADE", "Out"}));

    // Rename works on the list's program; the same name changes nothing.
    selectListProgram(QStringLiteral("Out"));
    // Renaming Out to its own name raises no error and leaves the program in place.
    reporter->QueueInput(QStringLiteral("Out"));
    panel->btProgramRename->click();
    EXPECT_NE(show->Programs.GetProgram(QStringLiteral("Out")), nullptr);
    selectListProgram(QStringLiteral("Out"));
    // "fade" collides with the sequenced "Fade" because case is ignored.
    reporter->QueueInput(QStringLiteral("fade"));
    panel->btProgramRename->click();
    EXPECT_EQ(reporter->Errors(), QStringList{LErrProgramAlreadyExists});
    selectListProgram(QStringLiteral("Out"));
    reporter->QueueInput(QStringLiteral("New out"));
    panel->btProgramRename->click();
    EXPECT_NE(show->Programs.GetProgram(QStringLiteral("New out")), nullptr);
    // After the rename the filter entry, the state's sequence and the state's play count all sit
    // under the new name.
    EXPECT_EQ(show->Programs.ProgramFilter.GetItem(QStringLiteral("New out")), QStringLiteral("x"));
    EXPECT_EQ(stored->ProgramSequence, QStringList{QStringLiteral("New out")});
    EXPECT_EQ(stored->ProgramPlayCount.GetItem(QStringLiteral("New out")), QStringLiteral("3"));
    EXPECT_EQ(listNames(), (QStringList{"FADE", "New out"}));

    // ">>" sequences the list's program with an all-channels filter.
    selectListProgram(QStringLiteral("FADE"));
    // The filter is cleared first, so the all-channels filter seen afterwards must have been set
    // by ">>".
    show->Programs.GetProgram(QStringLiteral("FADE"))->Filter.ClearFilter();
    panel->btAddProgramToScene->click();
    EXPECT_EQ(show->Programs.ProgramSequence, (QStringList{"Fade", "FADE"}));
    EXPECT_TRUE(show->Programs.GetProgram(QStringLiteral("FADE"))->Filter.FAllChannels);

    // Remove deletes the list's program without asking.
    selectListProgram(QStringLiteral("New out"));
    // Programs are playing when Remove runs, and afterwards they are stopped.
    show->Programs.SetActive(true);
    panel->btProgramRemove->click();
    EXPECT_EQ(show->Programs.GetProgram(QStringLiteral("New out")), nullptr);
    EXPECT_FALSE(show->Programs.Active());
    EXPECT_EQ(listNames(), QStringList());
    // The removed program was not sequenced, so both grid rows, Fade and FADE, remain.
    EXPECT_EQ(model()->rowCount(), 2);
}

TEST_F(ProgramsPanelTest, TheCurrentCellStaysWhenTheSequenceChanges)
{
    addProgram(QStringLiteral("P"), 2);
    addProgram(QStringLiteral("Q"), 2);
    addProgram(QStringLiteral("R"), 1, false);
    panel->RefreshProgramList();
    // Row 1, column 4 is Q's scene 1.
    grid()->SetCurrent(1, 4);

    // ">>" rebuilds the grid; the current cell is still Q's second scene.
    selectListProgram(QStringLiteral("R"));
    // R is appended as row 2, so Q keeps row 1 and the current cell does not move.
    panel->btAddProgramToScene->click();
    EXPECT_EQ(grid()->CurrentRow(), 1);
    EXPECT_EQ(grid()->CurrentCol(), 4);
    EXPECT_EQ(panel->CurrentProgram(), show->Programs.GetProgram(QStringLiteral("Q")));

    // "<<" twice removes the current row's entry and then the one that took its place.
    panel->btRemoveProgramFromScene->click();
    EXPECT_EQ(show->Programs.ProgramSequence, (QStringList{"P", "R"}));
    EXPECT_EQ(grid()->CurrentRow(), 1);
    panel->btRemoveProgramFromScene->click();
    EXPECT_EQ(show->Programs.ProgramSequence, QStringList{QStringLiteral("P")});
    // The last row gone, the current cell moves up to the row that is left.
    EXPECT_EQ(grid()->CurrentRow(), 0);
    // The add goes to P, from 2 scenes to 3, which shows that the current row really is P's.
    panel->btSceneAdd->click();
    EXPECT_EQ(show->Programs.GetProgram(QStringLiteral("P"))->SceneCount(), 3);
}

TEST_F(ProgramsPanelTest, CopyThenPasteGivesANumberedProgramOutsideTheSequence)
{
    TTamorinProgram* fade = addProgram(QStringLiteral("Fade"), 2, false);
    fade->GetScene(1)->Channel.Edit()[9] = 42;
    panel->RefreshProgramList();
    selectListProgram(QStringLiteral("Fade"));
    // Opening the popup sets which list commands are enabled, so it runs before each check of an
    // enabled state.
    panel->popuplistprogramPopup();
    EXPECT_TRUE(panel->mnuCopyProgram->isEnabled());
    panel->mnuCopyProgram->trigger();
    const QString text = QGuiApplication::clipboard()->text();
    ASSERT_TRUE(text.startsWith(QStringLiteral("Korvaneprogram:<?xml")));
    pugi::xml_document doc;
    // The clipboard text is the 15-character "Korvaneprogram:" prefix followed by XML, so mid(15)
    // leaves the XML body for pugixml.
    const QByteArray body = text.mid(15).toUtf8();
    ASSERT_TRUE(doc.load_buffer(body.constData(), static_cast<size_t>(body.size())));
    EXPECT_STREQ(doc.document_element().name(), "Korvaneprogram");
    EXPECT_STREQ(doc.document_element().first_child().attribute("name").value(), "Fade");

    panel->popuplistprogramPopup();
    EXPECT_TRUE(panel->mnuPasteProgram->isEnabled());
    panel->mnuPasteProgram->trigger();
    // The pasted copy has the name Fade with a 1 appended, holds its own two scenes with the
    // channel 9 value, and is not sequenced.
    TTamorinProgram* copy = show->Programs.GetProgram(QStringLiteral("Fade1"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->SceneCount(), 2);
    EXPECT_EQ(copy->GetScene(1)->Channel[9], 42);
    EXPECT_EQ(fade->SceneCount(), 2);
    EXPECT_TRUE(show->Programs.ProgramSequence.isEmpty());
    EXPECT_EQ(listNames(), (QStringList{"Fade", "Fade1"}));

    // Texts that are no program keep Paste disabled; a broken body adds nothing.
    for (const char* t : {"Korvaneprogram:", "korvaneprogram:<a><program name=\"x\"/></a>", ""}) {
        QGuiApplication::clipboard()->setText(QString::fromLatin1(t));
        panel->popuplistprogramPopup();
        EXPECT_FALSE(panel->mnuPasteProgram->isEnabled()) << t;
    }
    panel->lstPrograms->clearSelection();
    panel->lstPrograms->setCurrentItem(nullptr);
    // With no current list item, Copy and Rename are disabled.
    panel->popuplistprogramPopup();
    EXPECT_FALSE(panel->mnuCopyProgram->isEnabled());
    EXPECT_FALSE(panel->mnuRenameProgram->isEnabled());
    for (const char* t : {"Korvaneprogram:<a><program", "Korvaneprogram:<a/>", "Korvaneprogram:garbage"}) {
        QGuiApplication::clipboard()->setText(QString::fromLatin1(t));
        // Paste is called directly, skipping the menu's enabled check. A truncated body, a body
        // with no program and plain garbage all add nothing, so the count stays at Fade and Fade1.
        panel->mnuPasteProgramClick();
    }
    EXPECT_EQ(show->Programs.Count(), 2);
}

// --- scene commands ------------------------------------------------------------

TEST_F(ProgramsPanelTest, NewAndSetScenesRecordTheValuesOfTheLastTickAtTheirPlace)
{
    TTamorinProgram* p = addProgram(QStringLiteral("P"), 2);
    panel->RefreshProgramList();
    // The time slider sets the time that new scenes get.
    panel->fadeSceneTime->setValue(100);
    TProcessOutput& out = engine->WProcessOutput;
    // Channel 3 is inverted with a manual value of 10 and the master at 50. After the tick, the
    // scene is recorded as 255 - 10 = 245, inverted but not dimmed.
    out.ChannelInvert[3] = 1;
    out.ValuesManual[3] = 10;
    out.SetMasterDimming(50);
    engine->tmrTimeBaseTimer();
    // Cleared, so the Modified check below proves that the scene command itself marked the show.
    show->Modified = false;

    grid()->SetCurrent(0, 4);
    // Add on column 4 inserts at scene index 1. The old scene 1, with channel 1 = 2, moves to
    // index 2, and the columns become 3 + 3 scenes + 2 = 8.
    panel->btSceneAdd->click();
    ASSERT_EQ(p->SceneCount(), 3);
    EXPECT_EQ(p->GetScene(1)->SceneTime(), 100);
    EXPECT_EQ(p->GetScene(1)->Channel[3], 245); // inverted, not dimmed
    EXPECT_EQ(p->GetScene(2)->Channel[1], 2);
    EXPECT_EQ(grid()->CurrentCol(), 4);
    EXPECT_EQ(model()->SceneAt(0, 4), p->GetScene(1));
    EXPECT_TRUE(show->Modified);
    EXPECT_EQ(model()->columnCount(), 8);

    // Set on an empty column appends, whatever empty column is current.
    grid()->SetCurrent(0, 7);
    panel->btSceneSet->click();
    ASSERT_EQ(p->SceneCount(), 4);
    EXPECT_EQ(p->GetScene(3)->Channel[3], 245);
    // Set on a scene replaces its values only.
    out.ValuesManual[3] = 20;
    engine->tmrTimeBaseTimer();
    p->GetScene(0)->SetSceneTime(33);
    grid()->SetCurrent(0, 3);
    panel->btSceneSet->click();
    EXPECT_EQ(p->SceneCount(), 4);
    EXPECT_EQ(p->GetScene(0)->Channel[3], 235);
    EXPECT_EQ(p->GetScene(0)->SceneTime(), 33);

    // Add in the first empty column appends there.
    grid()->SetCurrent(0, 7);
    panel->btSceneAdd->click();
    EXPECT_EQ(p->SceneCount(), 5);
    EXPECT_EQ(model()->SceneAt(0, 7), p->GetScene(4));
}

TEST_F(ProgramsPanelTest, MarksTransitionsAndNamesReachTheSavedShow)
{
    TTamorinProgram* p = addProgram(QStringLiteral("P"), 3);
    TTamorinProgram* q = addProgram(QStringLiteral("Q"), 2);
    panel->RefreshProgramList();
    // Start on P's scene 1, loop and stop on scene 2.
    grid()->SetCurrent(0, 4);
    panel->mnuMarkStartScene->trigger();
    grid()->SetCurrent(0, 5);
    panel->mnuMarkLoopScene->trigger();
    panel->mnuMarkStopScene->trigger();
    // Scene 0 of P becomes a transition; a transition is added after Q's scene 0.
    grid()->SetCurrent(0, 3);
    panel->btSceneTransition->click();
    grid()->SetCurrent(1, 3);
    panel->fadeSceneTime->setValue(77);
    // The transition is inserted after Q's scene 0 as index 1 and takes the 77 from the time
    // slider. Q's old scene 1 moves to index 2, column 5.
    panel->mnuSceneAddTransitionClick();
    ASSERT_EQ(q->SceneCount(), 3);
    EXPECT_EQ(q->GetScene(1)->SceneType, stTransition);
    EXPECT_EQ(q->GetScene(1)->SceneTime(), 77);
    // Names: the selected scenes take the typed name, cleaned.
    grid()->SetCurrent(1, 5);
    // The slash in "Blue/wash" is replaced with an underscore.
    reporter->QueueInput(QStringLiteral("Blue/wash"));
    panel->mnuSceneNameClick();
    EXPECT_EQ(q->GetScene(2)->SceneName, QStringLiteral("Blue_wash"));

    // The marks live on the program (states store them); types and names in the show file.
    EXPECT_EQ(p->StartSceneIndex(), 1);
    EXPECT_EQ(p->LoopSceneIndex(), 2);
    EXPECT_EQ(p->StopSceneIndex(), 2);
    EXPECT_TRUE(p->GetScene(2)->StopScene);
    TShow reread;
    // Saves to bytes and opens them into a second show, so the checks below read what the file
    // holds, not the live objects.
    ASSERT_EQ(reread.OpenBytes(show->SaveToBytes(), baseDir() + QStringLiteral("x.korvshow")), TOpenResult::Opened);
    const TTamorinProgram* rp = reread.Programs.GetProgram(QStringLiteral("P"));
    const TTamorinProgram* rq = reread.Programs.GetProgram(QStringLiteral("Q"));
    ASSERT_TRUE(rp && rq);
    EXPECT_EQ(rp->GetScene(0)->SceneType, stTransition);
    EXPECT_EQ(rq->GetScene(1)->SceneType, stTransition);
    EXPECT_EQ(rq->GetScene(2)->SceneName, QStringLiteral("Blue_wash"));

    // Marking the start scene again clears it (the start falls back to the first scene).
    grid()->SetCurrent(0, 4);
    panel->mnuMarkStartScene->trigger();
    EXPECT_EQ(p->StartSceneIndex(), 0);
    EXPECT_TRUE(show->Modified);
}

TEST_F(ProgramsPanelTest, RemoveAndMoveActOnTheSelectedScenesOfEachProgram)
{
    TTamorinProgram* p = addProgram(QStringLiteral("P"), 3);
    TTamorinProgram* q = addProgram(QStringLiteral("Q"), 3);
    panel->RefreshProgramList();
    // Select the rectangle rows 0..1, columns 4..5.
    grid()->SetCurrent(0, 4);
    // Adds the 2 × 2 block of rows 0 to 1 and columns 4 to 5 to the selection, so scene index 1
    // and 2 of both programs are selected.
    grid()->selectionModel()->select(QItemSelection(model()->index(0, 4), model()->index(1, 5)),
                                     QItemSelectionModel::Select);
    EXPECT_EQ(panel->CountSelectedScenes(), 4);
    // Selected scenes come column by column: P's scene 1, then Q's scene 1, then P's scene 2.
    const auto scenes = panel->SelectedScenes();
    EXPECT_EQ(scenes[0], p->GetScene(1));
    EXPECT_EQ(scenes[1], q->GetScene(1));
    EXPECT_EQ(scenes[2], p->GetScene(2));
    panel->btSceneRemove->click();
    EXPECT_EQ(p->SceneCount(), 1);
    EXPECT_EQ(q->SceneCount(), 1);
    // Each program keeps only scene 0, so the grid shrinks to 3 + 1 + 2 = 6 columns.
    EXPECT_EQ(model()->columnCount(), 6);

    // Move right with one scene selected; the current cell follows it.
    addProgram(QStringLiteral("R"), 0)->AddScene(std::make_unique<TTamorinScene>());
    TTamorinProgram* r = show->Programs.GetProgram(QStringLiteral("R"));
    r->AddScene(std::make_unique<TTamorinScene>());
    TTamorinScene* first = r->GetScene(0);
    panel->RefreshProgramList();
    grid()->SetCurrent(2, 3);
    // With the first scene current, Move left is disabled because there is no scene before it, and
    // Move right is enabled.
    panel->popupscenePopup();
    EXPECT_TRUE(panel->mnuMoveSceneRight->isEnabled());
    EXPECT_FALSE(panel->mnuMoveSceneLeft->isEnabled());
    // Moving swaps the scene with its neighbour, and the current column follows it from 3 to 4 and
    // back.
    panel->btMoveRight->click();
    EXPECT_EQ(r->GetScene(1), first);
    EXPECT_EQ(grid()->CurrentCol(), 4);
    panel->btMoveLeft->click();
    EXPECT_EQ(r->GetScene(0), first);
    EXPECT_EQ(grid()->CurrentCol(), 3);
}

TEST_F(ProgramsPanelTest, FilterCommandsToggleAndRecordTheFilterOfTheCurrentRow)
{
    TTamorinProgram* p = addProgram(QStringLiteral("P"), 1);
    panel->RefreshProgramList();
    grid()->SetCurrent(0, 3);
    int edited = 0;
    // The editor callback gets the current row's program, here P. It switches FGreaterThan0 off,
    // so the test can see that an edit made there stays on the program.
    panel->OnEditFilter = [&](TTamorinProgram& program) {
        ++edited;
        EXPECT_EQ(&program, p);
        program.Filter.SetGreaterThan0(false);
    };
    const bool all = p->Filter.FAllChannels;
    // Each filter command flips its flag, then rewrites the stored ProgramFilter text and the
    // description in column 1.
    panel->btFilterAll->click();
    EXPECT_EQ(p->Filter.FAllChannels, !all);
    EXPECT_EQ(show->Programs.ProgramFilter.GetItem(QStringLiteral("P")), p->Filter.AsText());
    EXPECT_EQ(cellText(0, 1), p->Filter.Description);
    const bool g0 = p->Filter.FGreaterThan0;
    panel->mnuSceneFilterGreaterThan0->trigger();
    EXPECT_EQ(p->Filter.FGreaterThan0, !g0);
    panel->btFilterEdit->click();
    EXPECT_EQ(edited, 1);
    EXPECT_FALSE(p->Filter.FGreaterThan0);
    // Clearing leaves an empty filter text, both on the program and in ProgramFilter.
    panel->mnuFilterClear->trigger();
    EXPECT_EQ(p->Filter.AsText(), QString());
    EXPECT_EQ(show->Programs.ProgramFilter.GetItem(QStringLiteral("P")), QString());
}

// --- play and faders -------------------------------------------------------------

TEST_F(ProgramsPanelTest, PlayButtonsShowThePlayStateAndTheProgramsReachTheOutput)
{
    TTamorinProgram* p = addProgram(QStringLiteral("P"), 1);
    p->GetScene(0)->Channel.Edit()[1] = 200;
    p->Filter.SetAllChannels(true);
    panel->RefreshProgramList();
    // The scene value 200 is on channel 1, and the all-channels filter set above lets the program
    // pass it.
    engine->WProcessOutput.AllFromScene();

    // Play starts a single run, not the continuous mode, and only its own button is checked.
    panel->btPlay->click();
    EXPECT_TRUE(show->Programs.Active());
    EXPECT_FALSE(show->Programs.Cont());
    EXPECT_TRUE(panel->btPlay->isChecked());
    EXPECT_FALSE(panel->btPlayContinuous->isChecked());
    // After two ticks the running program's value of 200 is on channel 1.
    engine->tmrTimeBaseTimer();
    engine->tmrTimeBaseTimer();
    EXPECT_EQ(ChannelOut[1], 200);

    // The other button stops whatever runs.
    panel->btPlayContinuous->click();
    EXPECT_FALSE(show->Programs.Active());
    EXPECT_FALSE(panel->btPlay->isChecked());
    EXPECT_FALSE(panel->btPlayContinuous->isChecked());
    panel->btPlayContinuous->click();
    EXPECT_TRUE(show->Programs.Cont());
    EXPECT_TRUE(panel->btPlayContinuous->isChecked());
    EXPECT_FALSE(panel->btPlay->isChecked());
    // Commands that change scenes stop the programs first.
    grid()->SetCurrent(0, 4);
    panel->btSceneAdd->click();
    EXPECT_FALSE(show->Programs.Active());
    EXPECT_FALSE(panel->btPlayContinuous->isChecked());
}

// A scene step repaints only the cells whose active-scene mark goes or comes, and
// the grid then shows what a whole repaint shows.
TEST_F(ProgramsPanelTest, AStepRepaintsTheCellsWhoseMarkMovesAndTheGridShowsTheNewMark)
{
    TTamorinProgram* p = addProgram(QStringLiteral("P"), 3);
    addProgram(QStringLiteral("Q"), 2);
    // Every scene time is set to 2 ticks' worth, so the active mark moves within the 40-tick cap
    // below.
    for (const auto& scene : p->Scenes)
        scene->SetSceneTime(2);
    p->Filter.SetAllChannels(true);
    panel->RefreshProgramList();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    // Collects every cell that dataChanged names, expanding each range cell by cell in (column,
    // row) form.
    QList<QPoint> repainted; // (column, row) of each cell asked to repaint
    QObject::connect(model(), &QAbstractItemModel::dataChanged, panel.get(),
                     [&](const QModelIndex& from, const QModelIndex& to) {
                         for (int r = from.row(); r <= to.row(); ++r)
                             for (int c = from.column(); c <= to.column(); ++c)
                                 repainted.append(QPoint(c, r));
                     });
    // Compares what is actually on screen with a fresh full render of the panel; equal images mean
    // the partial repaints left nothing stale.
    auto onScreen = [&] {
        return QGuiApplication::primaryScreen()->grabWindow(panel->winId()).toImage().convertToFormat(
            QImage::Format_RGB32);
    };
    auto whole = [&] { return panel->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    panel->btPlayContinuous->click();
    QCoreApplication::processEvents();
    // Steps until the mark has moved three times: scene 0 to 1, 1 to 2, 2 to 0.
    QList<QList<QPoint>> steps;
    // A tick with no dataChanged is not a step and is skipped. The loop ends after three mark
    // moves or 40 ticks.
    for (int tick = 0; tick < 40 && steps.size() < 3; ++tick) {
        repainted.clear();
        engine->tmrTimeBaseTimer();
        if (repainted.isEmpty())
            continue;
        steps.append(repainted);
        QCoreApplication::processEvents();
        EXPECT_TRUE(onScreen() == whole()) << "step " << steps.size();
    }
    ASSERT_EQ(steps.size(), 3);
    // Each step repaints exactly the old and the new active cell of P's row. Q's row is never
    // touched, and the third step wraps from scene 2, column 5, back to scene 0, column 3.
    EXPECT_EQ(steps[0], (QList<QPoint>{{3, 0}, {4, 0}}));
    EXPECT_EQ(steps[1], (QList<QPoint>{{4, 0}, {5, 0}}));
    EXPECT_EQ(steps[2], (QList<QPoint>{{5, 0}, {3, 0}}));
    EXPECT_TRUE(p->GetScene(0)->ActiveScene);
}

TEST_F(ProgramsPanelTest, TheTimeFactorSetsTheRunLengthsAndItsLabel)
{
    TTamorinProgram* p = addProgram(QStringLiteral("P"), 1);
    panel->RefreshProgramList();
    show->Modified = false;
    // A factor of 0 reads "-100%" and gives the scene a RealTime of 1. A factor of 200 reads
    // "100%" and gives a RealTime of 100. Both mark the show modified.
    panel->fadeTimeFactor->setValue(0);
    EXPECT_EQ(panel->lbTimeFactor->text(), QStringLiteral("-100%"));
    EXPECT_EQ(p->GetScene(0)->RealTime, 1);
    EXPECT_TRUE(show->Modified);
    panel->fadeTimeFactor->setValue(200);
    EXPECT_EQ(panel->lbTimeFactor->text(), QStringLiteral("100%"));
    EXPECT_EQ(p->GetScene(0)->RealTime, 100);

    // The scene time goes to the selected scenes and shows as a time.
    grid()->SetCurrent(0, 3);
    // With scene 0 selected, the time slider writes 150 to that scene, and the label reads "3s 0".
    panel->fadeSceneTime->setValue(150);
    EXPECT_EQ(panel->lbSceneTime->text(), QStringLiteral("3s 0"));
    EXPECT_EQ(p->GetScene(0)->SceneTime(), 150);
}

TEST_F(ProgramsPanelTest, TheDoorsToTheEditorsGetWhatTheyEdit)
{
    TTamorinProgram* p = addProgram(QStringLiteral("P"), 3);
    panel->RefreshProgramList();
    TSceneLibraryCall seen;
    panel->OnSceneLibrary = [&](const TSceneLibraryCall& call) { seen = call; };
    panel->OnEditSequence = [&](TPrograms& programs) { programs.ProgramSequence.clear(); };
    panel->fadeSceneTime->setValue(40);
    // Column 5 is P's scene 2. The scene position handed to the library is 5 - 3 fixed columns =
    // 2.
    grid()->SetCurrent(0, 5);
    // Programs are playing when the library opens, and it is opened only after they stop.
    show->Programs.SetActive(true);
    panel->btSceneLib->click();
    EXPECT_FALSE(show->Programs.Active());
    EXPECT_EQ(seen.Programs, &show->Programs);
    EXPECT_EQ(seen.SceneLibrary, &library);
    EXPECT_EQ(seen.ProcessOutput, &engine->WProcessOutput);
    EXPECT_EQ(seen.SelectedPrograms, QList<TTamorinProgram*>{p});
    EXPECT_EQ(seen.SelectedScenes, QList<TTamorinScene*>{p->GetScene(2)});
    EXPECT_EQ(seen.NewSceneTime, 40);
    EXPECT_EQ(seen.NewScenePosition, 2);
    panel->btProgramSequence->click();
    EXPECT_EQ(model()->rowCount(), 0);
    EXPECT_EQ(listNames(), QStringList{QStringLiteral("P")});
    EXPECT_TRUE(show->Modified);
}

// --- in the main window ------------------------------------------------------------

class ProgramsInMainWindowTest : public KorvaneTest {
protected:
    // Fixture with a whole main window instead of a bare panel. The config file is written before
    // the window is built so the window starts in English with hints off, and both window timers
    // are stopped so that no tick runs unless a test calls one.
    void SetUp() override
    {
        KorvaneTest::SetUp();
        reporter = &InstallTestReporter();
        // Zero settle time on close, so tearing the window down does not wait.
        TfrmMain::CloseSettleMs = 0;
        writeFile(baseDir() + QStringLiteral("config.xml"), "<config language=\"en\" showhint=\"False\"/>");
        window = std::make_unique<TfrmMain>();
        window->tmrTimeBase->stop();
        window->tmrProcessInterfaces->stop();
    }
    void TearDown() override
    {
        window.reset();
        KorvaneTest::TearDown();
    }
    TProgramsPanel* panel() const { return window->ProgramsPanel; }
    TProgramGrid* model() const { return window->ProgramsPanel->Grid(); }

    TTestReporter* reporter = nullptr;
    std::unique_ptr<TfrmMain> window;
};

TEST_F(ProgramsInMainWindowTest, TheFadersAreAppliedAtStartAndTheShowIsNotModified)
{
    // The fader values are applied at start, showing 0% and "2s 0", yet the show is not marked
    // modified.
    EXPECT_EQ(panel()->lbTimeFactor->text(), QStringLiteral("0%"));
    EXPECT_EQ(panel()->lbSceneTime->text(), QStringLiteral("2s 0"));
    EXPECT_EQ(panel()->btProgramAdd->text(), QStringLiteral("Prog+"));
    EXPECT_EQ(panel()->btFadeTimeFactor->text(), QStringLiteral("TFac"));
    EXPECT_FALSE(window->Show->Modified);
    // A program made through the window's door runs the panel's command.
    TTamorinProgram* p = window->AddProgram(QStringLiteral("Intro"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(model()->EntryName(0), QStringLiteral("Intro"));
    EXPECT_EQ(panel()->programscene->CurrentRow(), 0);
    EXPECT_TRUE(window->Show->Modified);
}

TEST_F(ProgramsInMainWindowTest, ThePlayCountKeysReachTheGridThroughTheWindowsKeys)
{
    TTamorinProgram* p = window->AddProgram(QStringLiteral("P"));
    ASSERT_NE(p, nullptr);
    window->show();
    TProgramSceneGrid* grid = panel()->programscene;
    grid->SetCurrent(0, 3);
    grid->setFocus();
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int count;
    } cases[] = {
        {Qt::Key_Plus, Qt::NoModifier, 1},
        {Qt::Key_Plus, Qt::ControlModifier, 2},
        {Qt::Key_Plus, Qt::KeypadModifier, 3},
        {Qt::Key_Equal, Qt::ControlModifier, 4},
        {Qt::Key_Minus, Qt::ControlModifier, 3},
        {Qt::Key_Minus, Qt::KeypadModifier, 2},
    };
    for (const auto& c : cases) {
        QTest::keyClick(grid, c.key, c.mods);
        EXPECT_EQ(p->PlayCount, c.count) << c.key << " " << c.mods;
    }
    // The play count column shows the final count of 2.
    EXPECT_EQ(model()->CellText(0, 2), QStringLiteral("2"));
}

TEST_F(ProgramsInMainWindowTest, NewAndOpenWhileTheGridIsPaintedNeverReachAFreedScene)
{
    const QString file = baseDir() + QStringLiteral("shows/two.korvshow");
    {
        // P has 4 scenes and Q has 1, both made through the window and so sequenced before the
        // save.
        TTamorinProgram* p = window->AddProgram(QStringLiteral("P"));
        for (int i = 0; i < 4; ++i)
            p->AddScene(std::make_unique<TTamorinScene>());
        window->AddProgram(QStringLiteral("Q"))->AddScene(std::make_unique<TTamorinScene>());
        window->RefreshScenesList();
        ASSERT_TRUE(window->Show->Save(file));
    }
    // The grid as painted, then a New: no scene of the old show is painted again.
    EXPECT_FALSE(window->grab().isNull());
    // 3 fixed columns + P's 4 scenes + 2 empty columns = 9.
    EXPECT_EQ(model()->columnCount(), 9);
    window->Show->Modified = false;
    // New must empty the grid and the list at once, so the next grab finds no scene of the old
    // show.
    window->btNewClick();
    EXPECT_EQ(window->Show->Programs.Count(), 0);
    EXPECT_EQ(model()->rowCount(), 0);
    EXPECT_EQ(panel()->lstPrograms->count(), 0);
    EXPECT_FALSE(window->grab().isNull());

    // Open, paint, open again over it, and a scene change report in between.
    ASSERT_EQ(window->Open(file), TOpenResult::Opened);
    // The sequence comes with a state; without one the programs are listed.
    EXPECT_EQ(panel()->lstPrograms->count(), 2);
    // The sequence is set by hand and refreshed, so the grid has rows again; column 6 is P's scene
    // 3.
    window->Show->Programs.ProgramSequence = QStringList{QStringLiteral("P"), QStringLiteral("Q")};
    window->RefreshProgramList();
    ASSERT_EQ(model()->rowCount(), 2);
    EXPECT_EQ(model()->SceneAt(0, 6), window->Show->Programs.GetProgram(QStringLiteral("P"))->GetScene(3));
    EXPECT_FALSE(window->grab().isNull());
    panel()->programscene->SetCurrent(0, 6);
    // The programs freed under the grid before it is refreshed: it paints its rows empty.
    window->Show->PNewShow();
    window->Engine->OnSceneChange();
    EXPECT_FALSE(window->grab().isNull());
    EXPECT_EQ(model()->rowCount(), 2);
    EXPECT_EQ(model()->SceneAt(0, 6), nullptr);
    EXPECT_EQ(panel()->CurrentProgram(), nullptr);
    EXPECT_TRUE(panel()->SelectedScenes().isEmpty());
    // Add and Remove on a row whose program is gone must do nothing harmful.
    panel()->btSceneAdd->click();
    panel()->btSceneRemove->click();
    // Opening again reads the file without a sequence, so the grid ends with no rows and both play
    // buttons up.
    ASSERT_EQ(window->Open(file), TOpenResult::Opened);
    window->Engine->OnSceneChange();
    EXPECT_FALSE(window->grab().isNull());
    EXPECT_EQ(model()->rowCount(), 0);
    // Play state after an Open: stopped, both buttons up.
    EXPECT_FALSE(panel()->btPlay->isChecked());
    EXPECT_FALSE(panel()->btPlayContinuous->isChecked());
}

TEST_F(ProgramsInMainWindowTest, TheOptionsDialogResizesTheSceneColumnsWhenSceneNamesWereSwitched)
{
    window->AddProgram(QStringLiteral("P"))->AddScene(std::make_unique<TTamorinScene>());
    window->RefreshScenesList();
    EXPECT_EQ(panel()->programscene->columnWidth(3), 60);
    // The queued dialog ticks item 6 of the options check list and presses OK. The test expects
    // ShowSceneNames on after that, with the scene columns widened from 60 to 120.
    reporter->QueueDialog([](QDialog& d) {
        auto& c = static_cast<TfrmConfig&>(d);
        c.check->item(6)->setCheckState(Qt::Checked);
        c.btOk->click();
        return d.result();
    });
    window->ToolBar->mnuGeneralOptions->trigger();
    EXPECT_TRUE(window->Show->ShowSceneNames);
    EXPECT_EQ(panel()->programscene->columnWidth(3), 120);
}

} // namespace
