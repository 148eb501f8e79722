// The scene library on screen: a scene made from the manual values, kept selected
// in the sorted list, inserted at the grid position, linked, renamed, removed and
// previewed on the output; linked scenes take its values when it closes.
#include "support/testreporter.h"
#include "support/testsupport.h"

#include "common/dmxpublic.h"
#include "common/dmxutilsgui.h"
#include "common/language.h"
#include "editors/frscenelibrary.h"
#include "show/classchannelgroup.h"
#include "show/engine.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

class SceneLibraryWindow : public KorvaneTest {
protected:
    void SetUp() override
    {
        KorvaneTest::SetUp();
        PConfigLanguage();
        // The reporter answers the dialogs and input prompts that tests queue, and records
        // questions and errors for later checks. The pointer stays valid for the whole test.
        reporter = &InstallTestReporter();
        intro = programs.Add(QStringLiteral("Intro"));
        // Intro gets three grid scenes whose channel 1 holds 1, 2 and 3. This lets a test tell
        // them apart after an insert moves them: after inserting at index 2, the scene holding 3
        // must sit at index 3.
        for (int i = 0; i < 3; ++i) {
            auto scene = std::make_unique<TTamorinScene>();
            scene->Channel.Edit()[1] = static_cast<std::uint8_t>(i + 1);
            intro->AddScene(std::move(scene));
        }
        // Each test gets a new library window over an empty library program.
        form = std::make_unique<TfrmSceneLibrary>();
    }
    void TearDown() override
    {
        // The window is destroyed before the base class tears down, which reverses the order that
        // SetUp built things in.
        form.reset();
        KorvaneTest::TearDown();
    }
    TProcessOutput& output() { return engine.WProcessOutput; }
    // Opens the library as the main window does; f acts while it is on screen.
    void execute(std::function<void(TfrmSceneLibrary&)> f, QList<TTamorinProgram*> selectedPrograms = {},
                 QList<TTamorinScene*> selectedScenes = {}, int position = 0)
    {
        // The handler is queued before Execute so that the reporter runs f while the modal window
        // is up. The handler then presses OK and returns the dialog's result to Execute.
        reporter->QueueDialog([f](QDialog& d) {
            auto& form = dynamic_cast<TfrmSceneLibrary&>(d);
            f(form);
            QTest::mouseClick(form.btOk, Qt::LeftButton);
            return d.result();
        });
        // The 30 passed here comes back as the SceneTime of a scene inserted into the grid. The
        // position is the grid index used for inserts, and Execute writes the modified flag.
        form->Execute(programs, library, output(), selectedPrograms, selectedScenes, 30, position, &modified);
    }
    static void select(TfrmSceneLibrary& f, const QString& name)
    {
        // Exactly one row must match. A missing or duplicated name fails the test and prints the
        // name. The click lands on the row's centre, as a user's would.
        const QList<QListWidgetItem*> items = f.lstScenes->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        QTest::mouseClick(f.lstScenes->viewport(), Qt::LeftButton, {}, f.lstScenes->visualItemRect(items[0]).center());
    }
    static QStringList texts(const QListWidget* list)
    {
        QStringList t;
        for (int i = 0; i < list->count(); ++i)
            t << list->item(i)->text();
        return t;
    }
    void newScene(TfrmSceneLibrary& f, const QString& typed)
    {
        // The answer is queued before the click so that the prompt opened by the New button
        // receives it. An empty QString gives the prompt an empty answer.
        reporter->QueueInput(typed);
        QTest::mouseClick(f.btNewSceneFromManual, Qt::LeftButton);
    }

    TTestReporter* reporter = nullptr;
    TDeviceList devices;
    TGroups groups;
    TPrograms programs{&devices, &groups};
    TEngine engine{&devices, &groups, &programs, nullptr};
    TTamorinProgram library;
    TTamorinProgram* intro = nullptr;
    std::unique_ptr<TfrmSceneLibrary> form;
    // Tests expect this to stay false when only the library changed, and to turn true when a grid
    // scene was inserted, linked or unlinked.
    bool modified = false;
};

} // namespace

TEST_F(SceneLibraryWindow, NewScenesFromManualValuesKeepTheSelectionAndReportBadNames)
{
    // The new library scene must copy this manual value; the test checks channel 10 of Blue wash_
    // after close.
    output().ValuesManual[10] = 120;
    execute([this](TfrmSceneLibrary& f) {
        EXPECT_EQ(f.windowTitle(), "Scene library");
        EXPECT_FALSE(f.btEditSceneName->isEnabled());
        EXPECT_FALSE(f.btCopyToManual->isEnabled());
        // "Blue wash!" is stored as "Blue wash_". The list puts "amber" before it, so the list
        // does not sort by plain character codes.
        newScene(f, QStringLiteral("Blue wash!"));
        newScene(f, QStringLiteral("amber"));
        EXPECT_EQ(texts(f.lstScenes), (QStringList{"amber", "Blue wash_"}));
        select(f, QStringLiteral("amber"));
        // Adding "Zed" rebuilds the sorted list while "amber" is selected.
        newScene(f, QStringLiteral("Zed"));
        EXPECT_EQ(f.SelectedName(), "amber") << "the selection survives the sorted refresh";
        EXPECT_TRUE(f.btEditSceneName->isEnabled());

        // An empty answer and "Blue wash?" are both refused. "Blue wash?" is refused as a name in
        // use, matching the stored "Blue wash_". Each refusal reports an error and leaves the
        // three rows as they were.
        newScene(f, QString());
        newScene(f, QStringLiteral("Blue wash?"));
        EXPECT_EQ(reporter->Errors(), (QStringList{"Choose a name for the scene.", "This name is in use in the library."}));
        EXPECT_EQ(texts(f.lstScenes).size(), 3);
    });
    // The first prompt recorded belongs to "Blue wash!", and it offered an empty default value.
    const QList<TRecordedQuestion> inputs = reporter->Questions(TRecordedQuestion::Input);
    ASSERT_FALSE(inputs.isEmpty());
    EXPECT_EQ(inputs[0].Caption, "Add scene");
    EXPECT_EQ(inputs[0].Text, "Scene name in the library");
    EXPECT_EQ(inputs[0].Value, "");
    ASSERT_NE(library.GetSceneWithLibName(QStringLiteral("Blue wash_")), nullptr);
    EXPECT_EQ(library.GetSceneWithLibName(QStringLiteral("Blue wash_"))->Channel[10], 120);
    // Only the library changed, so the flag that Execute writes stays false.
    EXPECT_FALSE(modified);
}

TEST_F(SceneLibraryWindow, InsertAtTheGridPositionTakesTheLibraryValuesOnClose)
{
    // Every manual channel holds 66, so channels 1 and 4096 of the inserted scene both show
    // whether all the values arrived.
    output().ValuesManual.fill(66);
    TTamorinScene* inserted = nullptr;
    execute(
        [&](TfrmSceneLibrary& f) {
            newScene(f, QStringLiteral("Look"));
            EXPECT_FALSE(f.btInsertSceneInProgram->isEnabled()) << "no scene selected in the library";
            select(f, QStringLiteral("Look"));
            ASSERT_TRUE(f.btInsertSceneInProgram->isEnabled());
            EXPECT_FALSE(f.btChangeSceneInProgram->isEnabled()) << "no grid scene selected";
            // Intro is the selected program and Execute was given position 2, so the new scene
            // lands at index 2 and Intro now holds four scenes.
            QTest::mouseClick(f.btInsertSceneInProgram, Qt::LeftButton);
            ASSERT_EQ(intro->SceneCount(), 4);
            inserted = intro->Scenes[2].get();
            EXPECT_EQ(inserted->LibName, "Look");
            EXPECT_EQ(inserted->Channel[1], 0) << "the values follow when the library closes";
            EXPECT_EQ(inserted->SceneTime(), 30);
            // The program list names each link as program name and scene index.
            EXPECT_EQ(texts(f.lstPrograms), QStringList{"Intro/2"});
        },
        {intro}, {}, 2);
    // After close the inserted scene holds the library scene's values, which were the manual 66s.
    EXPECT_EQ(inserted->Channel[1], 66);
    EXPECT_EQ(inserted->Channel[4096], 66);
    EXPECT_EQ(intro->Scenes[3]->Channel[1], 3) << "the scene that stood there moved right";
    EXPECT_TRUE(modified);
}

TEST_F(SceneLibraryWindow, LinkRenameAndRemove)
{
    auto scene = std::make_unique<TTamorinScene>();
    scene->LibName = QStringLiteral("L1");
    scene->Channel.fill(90);
    library.AddScene(std::move(scene));
    // The first grid scene starts as a transition so the test can see linking turn it into a value
    // scene.
    intro->Scenes[0]->SceneType = stTransition;
    execute(
        [this](TfrmSceneLibrary& f) {
            select(f, QStringLiteral("L1"));
            ASSERT_TRUE(f.btChangeSceneInProgram->isEnabled());
            EXPECT_FALSE(f.btInsertSceneInProgram->isEnabled()) << "no program selected in the grid";
            // Change links both selected grid scenes to L1. The program list shows them as one
            // entry carrying both indices, 0 and 1.
            QTest::mouseClick(f.btChangeSceneInProgram, Qt::LeftButton);
            EXPECT_EQ(intro->Scenes[0]->SceneType, stValue);
            EXPECT_EQ(texts(f.lstPrograms), QStringList{"Intro/0/1"});

            // The rename prompt is answered with L2. The library row, the selection and both
            // linked grid scenes must all take the new name.
            reporter->QueueInput(QStringLiteral("L2"));
            QTest::mouseClick(f.btEditSceneName, Qt::LeftButton);
            EXPECT_EQ(texts(f.lstScenes), QStringList{"L2"});
            EXPECT_EQ(f.SelectedName(), "L2");
            EXPECT_EQ(intro->Scenes[0]->LibName, "L2");
            EXPECT_EQ(intro->Scenes[1]->LibName, "L2");
            EXPECT_EQ(texts(f.lstPrograms), QStringList{"Intro/0/1"});

            // Removing the library scene empties both lists and leaves nothing selected, so Remove
            // is disabled.
            QTest::mouseClick(f.btRemoveScene, Qt::LeftButton);
            EXPECT_TRUE(texts(f.lstScenes).isEmpty());
            EXPECT_TRUE(texts(f.lstPrograms).isEmpty());
            EXPECT_FALSE(f.btRemoveScene->isEnabled());
        },
        {}, {intro->Scenes[0].get(), intro->Scenes[1].get()});
    // Only the rename asked for input, and it offered the old name as its default.
    const QList<TRecordedQuestion> inputs = reporter->Questions(TRecordedQuestion::Input);
    ASSERT_EQ(inputs.size(), 1);
    EXPECT_EQ(inputs[0].Caption, "Rename scene");
    EXPECT_EQ(inputs[0].Value, "L1");
    // Both unlinked scenes keep the 90s they took from L1. Scene 2 was never linked and keeps its
    // own 3.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(intro->Scenes[i]->LibName, "") << i;
        EXPECT_EQ(intro->Scenes[i]->Channel[1], 90) << "the library values stay after removal";
    }
    EXPECT_EQ(intro->Scenes[2]->Channel[1], 3);
    EXPECT_TRUE(modified);
}

TEST_F(SceneLibraryWindow, PreviewShowsTheSelectedSceneOnTheOutputUntilClose)
{
    // Manual channel 5 holds 11, so reading 222 on the output proves the preview, not the manual
    // value, is shown.
    output().ValuesManual[5] = 11;
    auto scene = std::make_unique<TTamorinScene>();
    scene->LibName = QStringLiteral("Look");
    scene->Channel.Edit()[5] = 222;
    scene->Channel.Edit()[6] = 33;
    library.AddScene(std::move(scene));
    execute([this](TfrmSceneLibrary& f) {
        select(f, QStringLiteral("Look"));
        // Checking Preview with Look selected puts that scene on the output; one engine tick
        // writes it to ChannelOut.
        QTest::mouseClick(f.ckPreview, Qt::LeftButton);
        ASSERT_TRUE(f.ckPreview->isChecked());
        engine.tmrTimeBaseTimer();
        EXPECT_EQ(ChannelOut[5], 222);
        EXPECT_EQ(ChannelOut[6], 33);

        // Copy to manual sets manual channel 5 to the scene's 222. The manual 44 on channel 6 is
        // then written back into the scene with Change from manual, and the preview shows it on
        // the next tick.
        QTest::mouseClick(f.btCopyToManual, Qt::LeftButton);
        EXPECT_EQ(output().ValuesManual[5], 222);
        output().ValuesManual[6] = 44;
        QTest::mouseClick(f.btChangeSceneFromManual, Qt::LeftButton);
        engine.tmrTimeBaseTimer();
        EXPECT_EQ(ChannelOut[6], 44) << "the preview follows the changed scene";
        // Set back to 0 so that after close channel 6 reads the manual value rather than the
        // scene's 44.
        output().ValuesManual[6] = 0;
    });
    // Closing ends the preview and unchecks the box, so the next tick shows the manual values
    // again.
    EXPECT_FALSE(output().Preview());
    EXPECT_FALSE(form->ckPreview->isChecked());
    engine.tmrTimeBaseTimer();
    EXPECT_EQ(ChannelOut[5], 222) << "the manual values copied from the scene";
    EXPECT_EQ(ChannelOut[6], 0);
}
