// The scene library's commands on the show's programs, the library program and the
// main output processor, without its window.
#include "support/testsupport.h"

#include "common/language.h"
#include "editors/scenelibrary.h"
#include "show/classchannelgroup.h"

#include <memory>

namespace {

// Each test has a program "Intro" with three empty scenes and a separate library program, with no
// window.
class SceneLibrary : public KorvaneTest {
protected:
    void SetUp() override
    {
        KorvaneTest::SetUp();
        PConfigLanguage();
        intro = programs.Add(QStringLiteral("Intro"));
        for (int i = 0; i < 3; ++i)
            intro->AddScene(std::make_unique<TTamorinScene>());
    }

    TTamorinScene* addLibraryScene(const QString& name, std::uint8_t value)
    {
        auto scene = std::make_unique<TTamorinScene>();
        scene->LibName = name;
        scene->Channel.fill(value);
        return library.AddScene(std::move(scene));
    }

    std::unique_ptr<TSceneLibraryEditor> editor(QList<TTamorinProgram*> selectedPrograms = {},
                                                QList<TTamorinScene*> selectedScenes = {}, int position = 0)
    {
        // 25 is the scene time that inserted scenes get, and position is where
        // InsertIntoSelectedProgram inserts.
        return std::make_unique<TSceneLibraryEditor>(programs, library, output, selectedPrograms, selectedScenes, 25,
                                                     position, &modified);
    }

    TDeviceList devices;
    TGroups groups;
    TPrograms programs{&devices, &groups};
    TTamorinProgram library;
    TProcessOutput output;
    TTamorinProgram* intro = nullptr;
    bool modified = false;
};

} // namespace

TEST_F(SceneLibrary, NewScenesTakeTheManualValuesUnderACleanUniqueName)
{
    auto e = editor();
    output.ValuesManual[1] = 11;
    output.ValuesManual[4096] = 99;
    QString name;
    // An empty result means success; the typed "!" comes back as "_" in the stored name.
    EXPECT_EQ(e->NewSceneFromManual(QStringLiteral("Blue wash!"), &name), QString());
    EXPECT_EQ(name, "Blue wash_");
    const TTamorinScene* scene = e->Scene(QStringLiteral("Blue wash_"));
    ASSERT_NE(scene, nullptr);
    // The scene takes every manual value, channel 4096 included.
    EXPECT_EQ(scene->Channel, output.ValuesManual);
    EXPECT_EQ(scene->SceneType, stValue);
    EXPECT_FALSE(modified) << "the library is not part of the show file";

    struct Case {
        const char* typed;
        QString error;
    };
    // Each case must be refused with this error and add no scene.
    const Case refused[] = {
        {"", LErrSceneLibNameNoName},
        {"Blue wash_", LErrSceneLibNameAllreadyExists},
        {"Blue wash?", LErrSceneLibNameAllreadyExists}, // the same name once cleaned
    };
    for (const Case& c : refused) {
        EXPECT_EQ(e->NewSceneFromManual(QString::fromUtf8(c.typed)), c.error) << c.typed;
        EXPECT_EQ(library.SceneCount(), 1) << c.typed;
    }
    // The error text is not empty, so the empty success result can never be taken for it.
    ASSERT_FALSE(LErrSceneLibNameNoName.isEmpty());
}

TEST_F(SceneLibrary, NamesAreSortedIgnoringCase)
{
    for (const char* n : {"b", "C", "a", "B"})
        addLibraryScene(QString::fromLatin1(n), 0);
    // "B" and "b" are equal when case is ignored; the expected list puts "B" first although "b"
    // was added first.
    EXPECT_EQ(editor()->SceneNames(), (QStringList{"a", "B", "b", "C"}));
}

TEST_F(SceneLibrary, RenameKeepsEveryLinkAndRefusesEmptyOrUsedNames)
{
    addLibraryScene(QStringLiteral("L1"), 10);
    addLibraryScene(QStringLiteral("Other"), 20);
    intro->Scenes[0]->LibName = QStringLiteral("L1");
    intro->Scenes[2]->LibName = QStringLiteral("L1");
    auto e = editor();

    EXPECT_EQ(e->Rename(QStringLiteral("L1"), QString()), LErrSceneLibNameNoName);
    EXPECT_EQ(e->Rename(QStringLiteral("L1"), QStringLiteral("Other")), LErrSceneLibNameAllreadyExists);
    // A rename to the same name returns no error and leaves modified false.
    EXPECT_EQ(e->Rename(QStringLiteral("L1"), QStringLiteral("L1")), QString()) << "unchanged does nothing";
    EXPECT_FALSE(modified);

    QString newName;
    // Both linked scenes follow the new name, and the middle scene stays unlinked.
    EXPECT_EQ(e->Rename(QStringLiteral("L1"), QStringLiteral("L2"), &newName), QString());
    EXPECT_EQ(newName, "L2");
    EXPECT_EQ(intro->Scenes[0]->LibName, "L2");
    EXPECT_EQ(intro->Scenes[1]->LibName, "");
    EXPECT_EQ(intro->Scenes[2]->LibName, "L2");
    EXPECT_NE(e->Scene(QStringLiteral("L2")), nullptr);
    EXPECT_EQ(e->Scene(QStringLiteral("L1")), nullptr);
    // The link list reads as program name, then the indices of the linked scenes, 0 and 2.
    EXPECT_EQ(programs.ProgramsUsingLib(QStringLiteral("L2")), QStringList{"Intro/0/2"});
    EXPECT_TRUE(modified);
}

TEST_F(SceneLibrary, RemoveUnlinksAndLeavesTheLibraryValues)
{
    addLibraryScene(QStringLiteral("L2"), 77);
    intro->Scenes[1]->LibName = QStringLiteral("L2");
    auto e = editor();
    // Removing copies the library scene's values into the linked scene, 77 here, then clears its
    // link.
    e->Remove(QStringLiteral("L2"));
    EXPECT_EQ(library.SceneCount(), 0);
    EXPECT_EQ(intro->Scenes[1]->LibName, "");
    EXPECT_EQ(intro->Scenes[1]->Channel[1], 77);
    EXPECT_EQ(intro->Scenes[1]->Channel[4096], 77);
    EXPECT_TRUE(modified);
}

TEST_F(SceneLibrary, LinkingMakesValueScenesThatTakeTheLibraryValuesOnClose)
{
    addLibraryScene(QStringLiteral("L"), 40);
    intro->Scenes[0]->SceneType = stTransition;
    TTamorinScene* linked[] = {intro->Scenes[0].get(), intro->Scenes[2].get()};
    // A selected program with no selected scene cannot be linked.
    auto none = editor({intro}, {});
    EXPECT_FALSE(none->CanLinkSelectedScenes(QStringLiteral("L"))) << "no scene selected in the grid";

    auto e = editor({}, {linked[0], linked[1]});
    EXPECT_FALSE(e->CanLinkSelectedScenes(QString())) << "no library scene selected";
    ASSERT_TRUE(e->CanLinkSelectedScenes(QStringLiteral("L")));
    // Linking sets the name and turns even the transition scene into a value scene, but the
    // channel values still read 0.
    e->LinkSelectedScenes(QStringLiteral("L"));
    EXPECT_TRUE(modified);
    for (const TTamorinScene* s : linked) {
        EXPECT_EQ(s->LibName, "L");
        EXPECT_EQ(s->SceneType, stValue);
        EXPECT_EQ(s->Channel[1], 0) << "values follow only on close";
    }
    // Close copies the library values into the linked scenes, so both read 40 and the unlinked
    // middle scene stays 0.
    e->Close(nullptr);
    for (const TTamorinScene* s : linked)
        EXPECT_EQ(s->Channel[1], 40);
    EXPECT_EQ(intro->Scenes[1]->Channel[1], 0);
}

TEST_F(SceneLibrary, InsertNeedsExactlyOneProgramAndNeverGoesBeforeTheFirstScene)
{
    addLibraryScene(QStringLiteral("L"), 5);
    TTamorinProgram* other = programs.Add(QStringLiteral("Other"));
    EXPECT_FALSE(editor({intro, other})->CanInsertIntoSelectedProgram(QStringLiteral("L")));
    EXPECT_FALSE(editor({})->CanInsertIntoSelectedProgram(QStringLiteral("L")));
    // With two programs selected nothing is inserted, and modified stays false.
    EXPECT_EQ(editor({intro, other})->InsertIntoSelectedProgram(QStringLiteral("L")), nullptr);
    EXPECT_FALSE(modified);

    struct Case {
        int position;
        int index;
    };
    // Intro starts with 3 scenes: 2 lands at 2, -3 clamps to 0, and 99 goes to the end, which
    // after two inserts is index 5.
    const Case cases[] = {{2, 2}, {-3, 0}, {99, 5}}; // each insert adds one scene
    for (const Case& c : cases) {
        auto e = editor({intro}, {}, c.position);
        TTamorinScene* added = e->InsertIntoSelectedProgram(QStringLiteral("L"));
        ASSERT_NE(added, nullptr) << c.position;
        EXPECT_EQ(intro->GetSceneIndex(added), c.index) << c.position;
        EXPECT_EQ(added->LibName, "L");
        EXPECT_EQ(added->SceneTime(), 25);
        // The inserted scene is linked but its values stay 0 until close.
        EXPECT_EQ(added->Channel[1], 0);
        EXPECT_TRUE(modified);
    }
}

TEST_F(SceneLibrary, ManualValuesAndPreview)
{
    TTamorinScene* scene = addLibraryScene(QStringLiteral("L"), 8);
    auto e = editor();
    output.ValuesManual.fill(3);
    // The library scene's 8 replaces the manual 3s.
    e->CopyToManual(QStringLiteral("L"));
    EXPECT_EQ(output.ValuesManual[1], 8);
    output.ValuesManual[2] = 200;
    // Only the changed manual channel shows in the scene: channel 2 becomes 200 and channel 1
    // keeps 8.
    e->ChangeSceneFromManual(QStringLiteral("L"));
    EXPECT_EQ(scene->Channel[2], 200);
    EXPECT_EQ(scene->Channel[1], 8);

    EXPECT_EQ(e->Select(QStringLiteral("L")), QStringList());
    // Selecting a library scene puts its values into the preview buffer.
    EXPECT_EQ(output.ValuesPreview[2], 200);
    e->SetPreview(true);
    EXPECT_TRUE(output.Preview());
    e->Select(QString());
    EXPECT_EQ(output.ValuesPreview[2], 0) << "no selection previews black";
    // Close turns the preview off, and with no links it leaves modified false.
    e->Close(nullptr);
    EXPECT_FALSE(output.Preview());
    EXPECT_FALSE(modified) << "nothing linked, nothing of the show changed";
}

TEST_F(SceneLibrary, CloseMarksTheShowOnlyWhenLinkedValuesChange)
{
    addLibraryScene(QStringLiteral("L"), 9);
    intro->Scenes[0]->LibName = QStringLiteral("L");
    intro->Scenes[0]->Channel.fill(9);
    // A link to a name that is not in the library: Close leaves that scene's values alone.
    intro->Scenes[1]->LibName = QStringLiteral("Missing");
    intro->Scenes[1]->Channel.Edit()[1] = 4;
    // The linked scene already matches the library, so Close does not set modified.
    editor()->Close(nullptr);
    EXPECT_FALSE(modified);
    EXPECT_EQ(intro->Scenes[1]->Channel[1], 4) << "a link to no library scene keeps its values";

    // After a change in the library scene, Close copies the new value and sets modified.
    library.GetSceneWithLibName(QStringLiteral("L"))->Channel.Edit()[7] = 1;
    editor()->Close(nullptr);
    EXPECT_TRUE(modified);
    EXPECT_EQ(intro->Scenes[0]->Channel[7], 1);
}
