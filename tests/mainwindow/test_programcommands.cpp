// The programs panel's model and commands without a display: the list and grid
// contents, the selection order, the scene menu rules and the clipboard text.

#include "mainwindow/programcommands.h"
#include "mainwindow/programgrid.h"
#include "show/classprocessoutput.h"
#include "show/classprogramscene.h"
#include "show/showfile.h"
#include "support/testreporter.h"
#include "support/testsupport.h"

namespace {

class ProgramCommandsTest : public KorvaneTest {
protected:
    void SetUp() override
    {
        KorvaneTest::SetUp();
        // The reporter is installed before the commands are built, so their questions and errors
        // reach it.
        reporter = &InstallTestReporter();
        // The commands are given the show, output and library declared below. commands is the last
        // member, so it is destroyed first, while those are still valid.
        commands = std::make_unique<TProgramCommands>(show, output, &library);
    }
    TTamorinProgram* addProgram(const QString& name, const QList<TSceneType>& types, bool sequenced = true)
    {
        TTamorinProgram* p = show.Programs.Add(name);
        for (TSceneType t : types) {
            auto s = std::make_unique<TTamorinScene>();
            s->SceneType = t;
            p->AddScene(std::move(s));
        }
        // Only a sequenced program gets a grid row and a recorded filter; pass false for a program
        // that exists but is outside the sequence.
        if (sequenced)
            show.Programs.ProgramSequence.append(name);
        return p;
    }

    TTestReporter* reporter = nullptr;
    TShow show;
    TProcessOutput output;
    TTamorinProgram library;
    std::unique_ptr<TProgramCommands> commands;
};

TEST_F(ProgramCommandsTest, AProgramTextIsThePrefixFollowedByMore)
{
    const struct {
        const char* text;
        bool program;
    } cases[] = {
        {"Korvaneprogram:<x/>", true},
        {"Korvaneprogram: ", true},
        {"Korvaneprogram:", false},
        {"korvaneprogram:<x/>", false},
        {" Korvaneprogram:<x/>", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsProgramText(QString::fromLatin1(c.text)), c.program) << c.text;
}

TEST_F(ProgramCommandsTest, TheGridReadsItsSelectionColumnByColumnAndSkipsWhatHoldsNoScene)
{
    TTamorinProgram* p = addProgram(QStringLiteral("P"), {stValue, stValue, stValue});
    // "ghost" is a sequence entry with no program; it becomes the middle of the three rows.
    show.Programs.ProgramSequence.append(QStringLiteral("ghost"));
    TTamorinProgram* q = addProgram(QStringLiteral("Q"), {stValue});
    TProgramGrid grid;
    grid.SetPrograms(&show.Programs);
    ASSERT_EQ(grid.rowCount(), 3);
    ASSERT_EQ(grid.columnCount(), 8);
    // Fixed columns, the row without program and empty cells give nothing.
    const TGridRect all{0, 0, 7, 2};
    // Columns 0 to 2 hold no scenes, and scene k sits in column 3+k. Reading column by column
    // gives the first scenes of P and Q before P's second and third, and the ghost row adds
    // nothing.
    EXPECT_EQ(grid.SelectedScenes(all),
              (QList<TTamorinScene*>{p->GetScene(0), q->GetScene(0), p->GetScene(1), p->GetScene(2)}));
    EXPECT_EQ(grid.SelectedPrograms(all), (QList<TTamorinProgram*>{p, q}));
    EXPECT_TRUE(grid.SelectedScenes(TGridRect{}).isEmpty());
    EXPECT_TRUE(grid.SelectedScenes(TGridRect{0, 0, 2, 2}).isEmpty());
    // SceneAt takes the row first. Row 1 is the ghost, column 99 lies past every scene, and row -1
    // is outside the grid.
    EXPECT_EQ(grid.SceneAt(1, 3), nullptr);
    EXPECT_EQ(grid.SceneAt(0, 99), nullptr);
    EXPECT_EQ(grid.SceneAt(-1, 3), nullptr);

    // The cells follow the programs without a rebuild; the rows follow the sequence only on one.
    p->DeleteScene(p->GetScene(0));
    // After P loses its first scene, its two remaining scenes sit in columns 3 and 4, so column 5
    // is empty at once.
    EXPECT_EQ(grid.SceneAt(0, 5), nullptr);
    show.Programs.DeleteProgram(QStringLiteral("Q"));
    EXPECT_EQ(grid.ProgramAt(2), nullptr);
    // The row still shows the name Q, but its program is gone and its cells are empty.
    EXPECT_EQ(grid.CellText(2, 0), QStringLiteral("Q"));
    EXPECT_EQ(grid.CellText(2, 2), QString());
    grid.Rebuild();
    // Rebuild reads the sequence again, which leaves two rows.
    EXPECT_EQ(grid.rowCount(), 2);
}

TEST_F(ProgramCommandsTest, TheSceneMenuOffersWhatTheOneSelectedSceneAllows)
{
    TTamorinProgram* p = addProgram(QStringLiteral("P"), {stValue, stValue, stTransition, stValue});
    const struct {
        int index;
        bool addTransition;
        bool left;
        bool right;
    } cases[] = {
        {0, true, false, true},
        {1, false, true, true}, // followed by a transition
        {2, false, true, true}, // a transition itself
        {3, true, true, false}, // the last value scene
    };
    for (const auto& c : cases) {
        // With one scene selected, AddTransition is offered unless the scene is a transition or is
        // already followed by one. MoveLeft is off only for the first scene, MoveRight only for
        // the last.
        const TSceneMenuState m = commands->SceneMenuState({p}, {p->GetScene(c.index)}, true);
        EXPECT_TRUE(m.SceneCommands) << c.index;
        EXPECT_TRUE(m.SceneName) << c.index;
        EXPECT_EQ(m.AddTransition, c.addTransition) << c.index;
        EXPECT_EQ(m.MoveLeft, c.left) << c.index;
        EXPECT_EQ(m.MoveRight, c.right) << c.index;
    }
    // Two scenes, or none, or names hidden.
    const TSceneMenuState two = commands->SceneMenuState({p}, {p->GetScene(0), p->GetScene(1)}, false);
    EXPECT_TRUE(two.SceneCommands);
    EXPECT_FALSE(two.SceneName);
    EXPECT_FALSE(two.AddTransition || two.MoveLeft || two.MoveRight);
    const TSceneMenuState none = commands->SceneMenuState({p}, {}, true);
    EXPECT_FALSE(none.SceneCommands || none.SceneName || none.AddTransition);
}

TEST_F(ProgramCommandsTest, PasteCleansTheNameAndReadsTheFirstElement)
{
    const struct {
        const char* text;
        const char* name; // nullptr: nothing added
        int scenes;
    } cases[] = {
        {"Korvaneprogram:<Korvaneprogram><program name=\"a*b|c\"><scenes><scene time=\"7\"/></scenes></program>"
         "</Korvaneprogram>",
         "a_b_c1", 1},
        {"Korvaneprogram:<Korvaneprogram><!-- c --><program name=\"Bare\"/></Korvaneprogram>", "Bare1", 0},
        {"Korvaneprogram:<Korvaneprogram/>", nullptr, 0},
        {"Korvaneprogram:<Korvaneprogram><program", nullptr, 0},
        {"Korvaneprogram:not xml", nullptr, 0},
    };
    // "a*b|c" becomes "a_b_c" and gets the suffix 1, just as "Bare" becomes "Bare1". The comment
    // before the program element is passed over.
    for (const auto& c : cases) {
        const int before = show.Programs.Count();
        TTamorinProgram* p = commands->PasteProgram(QString::fromLatin1(c.text));
        if (!c.name) {
            EXPECT_EQ(p, nullptr) << c.text;
            EXPECT_EQ(show.Programs.Count(), before) << c.text;
            continue;
        }
        ASSERT_NE(p, nullptr) << c.text;
        EXPECT_EQ(p->ProgramName, QString::fromLatin1(c.name));
        EXPECT_EQ(p->SceneCount(), c.scenes);
        // A pasted program joins the programs but not the sequence.
        EXPECT_FALSE(show.Programs.ProgramSequence.contains(p->ProgramName));
    }
    // No case reports an error, not even the broken texts: a failed paste just returns nullptr and
    // adds nothing.
    EXPECT_TRUE(reporter->Errors().isEmpty());
}

TEST_F(ProgramCommandsTest, PlayTogglesAndTransitionsNeedOneSceneOfOneProgram)
{
    TTamorinProgram* p = addProgram(QStringLiteral("P"), {stValue, stValue});
    // Play(true) sets both Active and Cont. Play(false) clears Active and leaves the show
    // unmodified.
    commands->Play(true);
    EXPECT_TRUE(show.Programs.Active());
    EXPECT_TRUE(show.Programs.Cont());
    commands->Play(false);
    EXPECT_FALSE(show.Programs.Active());
    EXPECT_FALSE(show.Modified);

    // A transition needs exactly one selected scene; with two, nothing is inserted.
    EXPECT_EQ(commands->AddTransition({p}, {p->GetScene(0), p->GetScene(1)}, 10), nullptr);
    EXPECT_EQ(p->SceneCount(), 2);
    TTamorinScene* t = commands->AddTransition({p}, {p->GetScene(0)}, 10);
    // The transition goes directly after the selected scene, at index 1, and marks the show
    // modified.
    ASSERT_EQ(p->GetScene(1), t);
    EXPECT_EQ(t->SceneType, stTransition);
    EXPECT_TRUE(show.Modified);

    // Only a sequenced program's filter is recorded.
    TTamorinProgram* out = addProgram(QStringLiteral("Out"), {}, false);
    // FilterAll on a program outside the sequence records nothing under its name. For a sequenced
    // program, its filter is stored as text under its name.
    commands->FilterAll(*out);
    EXPECT_EQ(show.Programs.ProgramFilter.GetItem(QStringLiteral("Out")), QString());
    commands->FilterAll(*p);
    EXPECT_EQ(show.Programs.ProgramFilter.GetItem(QStringLiteral("P")), p->Filter.AsText());
}

TEST_F(ProgramCommandsTest, ALinkedSceneIsNamedThroughItsLibraryScene)
{
    auto lib = std::make_unique<TTamorinScene>();
    lib->LibName = QStringLiteral("Warm");
    lib->Channel.Edit()[4] = 80;
    TTamorinScene* libScene = library.AddScene(std::move(lib));
    TTamorinProgram* p = addProgram(QStringLiteral("P"), {stValue, stValue});
    p->GetScene(0)->SceneName = QStringLiteral("old");
    p->GetScene(1)->LibName = QStringLiteral("Warm");
    reporter->QueueInput(QStringLiteral("new name"));
    // The selection lists the linked scene first. Its own name is empty, so the first non-empty
    // name, "old", is the one offered.
    ASSERT_TRUE(commands->NameScenes({p->GetScene(1), p->GetScene(0)}));
    // The first non-empty name is offered.
    ASSERT_EQ(reporter->Questions().size(), 1);
    EXPECT_EQ(reporter->Questions()[0].Value, QStringLiteral("old"));
    EXPECT_EQ(p->GetScene(0)->SceneName, QStringLiteral("new name"));
    // The new name of a linked scene goes to its library scene, and its own name stays empty. The
    // plain scene takes the name directly.
    EXPECT_EQ(libScene->SceneName, QStringLiteral("new name"));
    EXPECT_EQ(p->GetScene(1)->SceneName, QString());
    EXPECT_EQ(p->GetScene(1)->Channel[4], 80); // the library's values reached the linked scene
    // An empty selection names nothing and returns false.
    EXPECT_FALSE(commands->NameScenes({}));
}

} // namespace
