// The LED page in the running main window: frames following the show's LED-frame
// fixtures into the check list, the editor drawing through the checked frames to
// the output frame, scenes recorded into the scene grid's current program, and the
// edit-control strip's LED commands.

#include "../led/ledtestsupport.h"
#include "common/dmxpublic.h"
#include "led/classlededitgui.h"
#include "led/frledgeneratetext.h"
#include "led/frledimportframes.h"
#include "led/ledcolorsgui.h"
#include "mainwindow/frfixturearea.h"
#include "mainwindow/frledpage.h"
#include "mainwindow/frmain.h"
#include "mainwindow/frmainwidgets.h"
#include "mainwindow/frprogramscenegrid.h"
#include "mainwindow/frprogramspanel.h"
#include "mainwindow/programgrid.h"
#include "show/classstate.h"
#include "show/engine.h"
#include "show/showfile.h"
#include "support/testreporter.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

namespace {

class LedPageInMainWindow : public KorvaneTest {
protected:
    void SetUp() override
    {
        KorvaneTest::SetUp();
        reporter = &InstallTestReporter();
        TfrmMain::CloseSettleMs = 0;
        writeFile(baseDir() + QStringLiteral("config.xml"), "<config language=\"en\" showhint=\"False\"/>");
        window = std::make_unique<TfrmMain>();
        window->tmrTimeBase->stop();
        window->tmrProcessInterfaces->stop();
        window->Engine->WProcessOutput.AllManual();
    }
    void TearDown() override
    {
        window.reset();
        KorvaneTest::TearDown();
    }

    TFixtureArea* area() const { return window->FixtureArea; }
    TLedEdit* editor() const { return window->LedPage->LedEdit; }
    QListWidget* list() const { return area()->ckLedFrames; }
    // An LED panel of Rows x Cols RGB LEDs, wired row by row, on channels from Start.
    void addPanel(const QString& name, int start, int rows, int cols)
    {
        auto d = std::make_unique<TDevice>();
        d->DeviceName = name;
        d->FixtureType = ftLEDFrame;
        d->StartChannel = start;
        d->ChannelCount = rows * cols * 3;
        d->LEDFrameRows = rows;
        d->LEDFrameCols = cols;
        d->LEDFrameColorMode = 2;
        d->LEDFrameFillMode = 0;
        d->LEDFrameStartChannel = 1;
        window->Show->Devices.push_back(std::move(d));
    }
    QStringList listed() const
    {
        QStringList names;
        for (int i = 0; i < list()->count(); ++i)
            names << list()->item(i)->text() + (list()->item(i)->checkState() == Qt::Checked ? "+" : "-");
        return names;
    }
    // The centre of an image pixel on the editor at its zoom.
    QPoint at(int x, int y) const { return QPoint(x * editor()->Zoom() + editor()->Zoom() / 2, y * editor()->Zoom() + 1); }
    void tick() { window->tmrTimeBaseTimer(); }
    void enterLedMode()
    {
        if (area()->EditMode == 0)
            area()->btEditMode->click();
    }
    // A panel "Panel" 2 x 3 at channel 10, listed, checked and shown in LED mode.
    void checkedPanel()
    {
        addPanel(QStringLiteral("Panel"), 10, 2, 3);
        window->RefreshDeviceList();
        enterLedMode();
        list()->item(0)->setCheckState(Qt::Checked);
    }

    TTestReporter* reporter = nullptr;
    std::unique_ptr<TfrmMain> window;
};

TEST_F(LedPageInMainWindow, TheEditorIsPlacedWithItsToolsAndSwatches)
{
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(area()->scLedEdit->widget(), editor());
    EXPECT_EQ(editor()->LedFrames(), &window->LedFrames());
    EXPECT_EQ(editor()->btLedPencil, area()->btLedPencil);
    EXPECT_EQ(editor()->btLedMoveCreateScene, area()->btLedMoveCreateScene);
    EXPECT_EQ(editor()->shLedColor, window->LedPage->ColorPanel->shLedColor);
    EXPECT_EQ(window->LedPage->ColorPanel->parentWidget(), area()->pnlLedTools);
    // The tools are one radio group, the pointer down at start.
    EXPECT_TRUE(area()->btLedMousePointer->isChecked());
    area()->btLedPencil->click();
    area()->btLedLine->click();
    EXPECT_FALSE(area()->btLedPencil->isChecked());
    EXPECT_FALSE(area()->btLedMousePointer->isChecked());
    EXPECT_EQ(editor()->ButtonTool(), ltLine);
}

TEST_F(LedPageInMainWindow, TheToolButtonsShowTheirPicturesWholeBesideTheirHints)
{
    enterLedMode();
    const QList<TSpeedButton*> tools = {area()->btLedMousePointer, area()->btLedPencil,    area()->btLedLine,
                                        area()->btLedFill,         area()->btLedRectangle, area()->btLedCircle,
                                        area()->btLedMoveCreateScene};
    // The first start's window, and a large one.
    for (const QSize size : {QSize(750, 500), QSize(1200, 800)}) {
        SCOPED_TRACE(size.height());
        window->resize(size);
        QApplication::processEvents();
        QList<QImage> shown;
        for (TSpeedButton* b : tools) {
            SCOPED_TRACE(b->objectName().toStdString());
            ASSERT_TRUE(b->isVisible());
            EXPECT_FALSE(b->toolTip().isEmpty());
            // The whole button lies in the column, as large as it asks to be.
            const QRect inColumn(b->mapTo(area()->pnlLedTools, QPoint(0, 0)), b->size());
            EXPECT_TRUE(area()->pnlLedTools->rect().contains(inColumn));
            EXPECT_GE(b->width(), b->sizeHint().width());
            EXPECT_GE(b->height(), b->sizeHint().height());
            EXPECT_GT(b->width(), b->iconSize().width());
            // No two buttons overlap.
            for (TSpeedButton* other : tools)
                if (other != b)
                    EXPECT_FALSE(b->geometry().intersects(other->geometry())) << other->objectName().toStdString();
            // What the button shows: a drawing on its background.
            const QImage image = b->grab().toImage();
            const QRgb background = image.pixel(0, 0);
            int drawn = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    drawn += qGray(image.pixel(x, y)) + 60 < qGray(background);
            EXPECT_GE(drawn, 10);
            shown.append(b->icon().pixmap(b->iconSize()).toImage());
        }
        // The swatches under the tools stay whole too.
        const QRect swatches(window->LedPage->ColorPanel->mapTo(area()->pnlLedTools, QPoint(0, 0)),
                             window->LedPage->ColorPanel->size());
        EXPECT_TRUE(area()->pnlLedTools->rect().contains(swatches));
        // Each tool has a picture of its own.
        for (int i = 0; i < shown.size(); ++i)
            for (int j = i + 1; j < shown.size(); ++j)
                EXPECT_NE(shown[i], shown[j]) << i << " " << j;
    }
}

TEST_F(LedPageInMainWindow, AFrameFixtureIsListedAndItsCheckedFrameCarriesTheDrawingToTheOutput)
{
    window->btNewClick();
    addPanel(QStringLiteral("Panel"), 10, 2, 3);
    window->RefreshDeviceList();
    EXPECT_EQ(listed(), QStringList{"Panel-"});
    enterLedMode();
    EXPECT_TRUE(area()->pnlLedFrames->isVisible());

    // Unchecked, the drawing reaches no channel of the panel.
    area()->btLedPencil->click();
    QTest::mouseClick(window->LedPage->ColorPanel->shLedColorRed, Qt::LeftButton);
    QTest::mouseClick(editor(), Qt::LeftButton, {}, at(1, 0));
    tick();
    EXPECT_EQ(ChannelOut[13], 0);

    window->WCanProcess = true;
    list()->item(0)->setCheckState(Qt::Checked);
    EXPECT_TRUE(window->LedFrames().GetFrame(QStringLiteral("Panel"))->Active);
    EXPECT_TRUE(window->tmrProcess->isActive()) << "the functions panel is rebuilt after the delay";
    EXPECT_FALSE(window->WCanProcess);
    // Nothing is sent until the editor changes.
    tick();
    EXPECT_EQ(ChannelOut[13], 0);
    QTest::mouseClick(editor(), Qt::LeftButton, {}, at(1, 0));
    tick();
    // LED 2 of the first row: channels 13..15 in RGB; LED 1 stays black.
    EXPECT_EQ(ChannelOut[10], 0);
    EXPECT_EQ(ChannelOut[13], 255);
    EXPECT_EQ(ChannelOut[14], 0);
    EXPECT_EQ(ChannelOut[15], 0);
    EXPECT_FALSE(window->grab().isNull());

    // Unchecked again: the next drawing leaves the panel's channels as they were.
    list()->item(0)->setCheckState(Qt::Unchecked);
    QTest::mouseClick(editor(), Qt::LeftButton, {}, at(0, 0));
    tick();
    EXPECT_EQ(ChannelOut[10], 0);
    EXPECT_EQ(ChannelOut[13], 255);

    // The fixture gone: its frame and its row go with the rebuild.
    window->Show->Devices.clear();
    window->RefreshDeviceList();
    EXPECT_EQ(window->LedFrames().Count(), 0);
    EXPECT_TRUE(listed().isEmpty());
}

TEST_F(LedPageInMainWindow, NewAndOpenBringTheFramesAndAStateLoadTheirPlacement)
{
    addPanel(QStringLiteral("Panel"), 10, 2, 3);
    addPanel(QStringLiteral("Wall"), 100, 4, 4);
    window->RefreshDeviceList();
    EXPECT_EQ(listed(), (QStringList{"Panel-", "Wall-"}));
    const QString file = baseDir() + QStringLiteral("shows/leds.korvshow");
    ASSERT_TRUE(window->Show->Save(file));

    list()->item(1)->setCheckState(Qt::Checked);
    editor()->FillColor(Qt::green);
    window->Show->Modified = false;
    window->btNewClick();
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_EQ(editor()->GetImageAsString(), QString(15000, QLatin1Char('0'))) << "a new show starts black";

    ASSERT_EQ(window->Open(file), TOpenResult::Opened);
    EXPECT_EQ(listed(), (QStringList{"Panel-", "Wall-"}));

    // What the states' capture and restore do with the frames.
    TState state;
    window->LedFrames().GetFrame(QStringLiteral("Wall"))->Active = true;
    window->LedFrames().GetFrame(QStringLiteral("Wall"))->PosX = 20;
    state.LedFramesConfig.GetConfig(window->LedFrames());
    window->LedFrames().GetFrame(QStringLiteral("Wall"))->Active = false;
    window->LedFrames().GetFrame(QStringLiteral("Wall"))->PosX = 0;
    state.LedFramesConfig.SetConfig(window->LedFrames());
    window->RefreshLedFramesList();
    EXPECT_EQ(listed(), (QStringList{"Panel-", "Wall+"}));
    EXPECT_EQ(window->LedFrames().GetFrame(QStringLiteral("Wall"))->PosX, 20);
}

TEST_F(LedPageInMainWindow, AddLedSceneRecordsTheManualValuesIntoTheCurrentProgram)
{
    TProgramsPanel* panel = window->ProgramsPanel;
    // No program current: nothing is recorded and the show stays as it was.
    window->Show->Programs.SetActive(true);
    window->AddLedScene(-1);
    EXPECT_FALSE(window->Show->Programs.Active());
    EXPECT_FALSE(window->Show->Modified);

    TTamorinProgram* a = window->AddProgram(QStringLiteral("A"));
    TTamorinProgram* b = window->AddProgram(QStringLiteral("B"));
    ASSERT_TRUE(a && b);
    panel->programscene->SetCurrent(0, 3);
    panel->fadeSceneTime->setValue(40);
    window->Engine->WProcessOutput.ValuesManual[5] = 77;
    window->Show->Programs.SetActive(true);
    panel->RefreshPlayButton();
    window->Show->Modified = false;

    // The editor's own event: -1 takes the scene-time fader, a time in ms is ticks of 20 ms.
    editor()->AddScene();
    editor()->AddSceneWithTime(1000);
    editor()->AddSceneWithTime(5);
    ASSERT_EQ(a->SceneCount(), 3);
    EXPECT_EQ(b->SceneCount(), 0);
    EXPECT_EQ(a->GetScene(0)->Channel[5], 77);
    EXPECT_EQ(a->GetScene(0)->SceneTime(), 40);
    EXPECT_EQ(a->GetScene(1)->SceneTime(), 50);
    EXPECT_EQ(a->GetScene(2)->SceneTime(), 1);
    EXPECT_FALSE(window->Show->Programs.Active());
    EXPECT_FALSE(panel->btPlay->isChecked());
    EXPECT_TRUE(window->Show->Modified);
    // The grid shows the new scenes at once.
    EXPECT_EQ(panel->Grid()->SceneAt(0, 5), a->GetScene(2));
}

TEST_F(LedPageInMainWindow, DraggingAFrameWithMoveAndRecordAddsAScenePerStep)
{
    checkedPanel();
    TTamorinProgram* moves = window->AddProgram(QStringLiteral("Moves"));
    ASSERT_NE(moves, nullptr);
    window->ProgramsPanel->fadeSceneTime->setValue(25);
    editor()->FillColor(Qt::white);
    area()->btLedMoveCreateScene->click();
    Press(editor(), at(0, 0));
    for (int x = 1; x <= 3; ++x)
        Move(editor(), at(x, 0));
    Release(editor(), at(3, 0));
    EXPECT_EQ(window->LedFrames().GetFrame(QStringLiteral("Panel"))->PosX, 3);
    ASSERT_EQ(moves->SceneCount(), 3);
    EXPECT_EQ(moves->GetScene(2)->SceneTime(), 25);
    EXPECT_EQ(moves->GetScene(2)->Channel[10], 255);
}

TEST_F(LedPageInMainWindow, TheStripsLedCommandsReachTheEditor)
{
    checkedPanel();
    // Zoom in and out.
    area()->btZezeDIR4->click();
    EXPECT_EQ(editor()->Zoom(), 9);
    area()->btZezeDIR5->click();
    area()->btZezeDIR5->click();
    EXPECT_EQ(editor()->Zoom(), 7);

    // Paste the clipboard's picture.
    QImage blue(2, 2, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    QGuiApplication::clipboard()->setImage(blue);
    area()->btZezeDIR3->click();
    tick();
    EXPECT_EQ(ChannelOut[12], 255);
    EXPECT_EQ(ChannelOut[10], 0);

    // Load a picture: the programs stop and the pointer is pressed first.
    QDir().mkpath(baseDir() + QStringLiteral("leds"));
    QImage red(1, 1, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString file = baseDir() + QStringLiteral("leds/red.png");
    ASSERT_TRUE(red.save(file));
    area()->btLedPencil->click();
    window->Show->Programs.SetActive(true);
    reporter->QueueFileName(file);
    area()->btZezeDIR1->click();
    EXPECT_FALSE(window->Show->Programs.Active());
    EXPECT_TRUE(area()->btLedMousePointer->isChecked());
    EXPECT_FALSE(area()->btLedPencil->isChecked());
    const auto files = reporter->Questions(TRecordedQuestion::OpenFile);
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(QDir::cleanPath(files[0].File.InitialDir), QDir::cleanPath(baseDir() + QStringLiteral("leds")));
    tick();
    EXPECT_EQ(ChannelOut[10], 255);
    EXPECT_EQ(ChannelOut[12], 0);

    // The text generator records its scenes through the window into a new program.
    int frames = -1;
    reporter->QueueDialog([&frames](QDialog& d) {
        auto& g = dynamic_cast<TfrmLedGenerateText&>(d);
        g.SetTextMetrics([](const QString&, const QFont&) { return QSize(6, 2); });
        g.edText->setText(QStringLiteral("HI"));
        g.edProgramName->setText(QStringLiteral("Hello"));
        g.RecalcFrameCount();
        frames = g.FC;
        QTest::mouseClick(g.btOK, Qt::LeftButton);
        return d.result();
    });
    window->Show->Modified = false;
    area()->btZezeDIR2->click();
    TTamorinProgram* hello = window->Show->Programs.GetProgram(QStringLiteral("Hello"));
    ASSERT_NE(hello, nullptr);
    ASSERT_GT(frames, 0);
    EXPECT_EQ(hello->SceneCount(), frames + 1);
    EXPECT_EQ(window->ProgramsPanel->CurrentProgram(), hello);
    EXPECT_TRUE(window->Show->Modified);
}

TEST_F(LedPageInMainWindow, AnAnimatedPictureBecomesANewProgramOfTheGrid)
{
    checkedPanel();
    TTamorinProgram* before = window->AddProgram(QStringLiteral("Before"));
    // Three frames of 3 x 2 pixels, the red dot walking along the first row.
    std::vector<std::vector<std::uint8_t>> pictures;
    for (int i = 0; i < 3; ++i) {
        std::vector<std::uint8_t> px(6, 0);
        px[static_cast<std::size_t>(i)] = 1;
        pictures.push_back(px);
    }
    QDir().mkpath(baseDir() + QStringLiteral("leds"));
    const QString file = baseDir() + QStringLiteral("leds/walk.gif");
    writeFile(file, MakeGif(3, 2, pictures, {qRgb(0, 0, 0), qRgb(255, 0, 0)}));
    reporter->QueueFileName(file);
    reporter->QueueDialog([](QDialog& d) {
        auto& import = dynamic_cast<TfrmLedImportFrames&>(d);
        QTest::keyClicks(import.edProgramName, "Walk");
        import.edFrameTime->setValue(200);
        QTest::mouseClick(import.btOK, Qt::LeftButton);
        return d.result();
    });
    window->Show->Modified = false;
    area()->btZezeDIR1->click();
    EXPECT_TRUE(reporter->Errors().isEmpty()) << reporter->Errors().join('|').toStdString();
    TTamorinProgram* walk = window->Show->Programs.GetProgram(QStringLiteral("Walk"));
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(window->ProgramsPanel->CurrentProgram(), walk);
    EXPECT_EQ(before->SceneCount(), 0);
    ASSERT_EQ(walk->SceneCount(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(walk->GetScene(i)->SceneTime(), 10);
        for (int led = 0; led < 3; ++led)
            EXPECT_EQ(walk->GetScene(i)->Channel[10 + led * 3], led == i ? 255 : 0) << led;
    }
    EXPECT_TRUE(window->Show->Modified);
    EXPECT_EQ(editor()->GetImageAsString(), QString(15000, QLatin1Char('0'))) << "the editor ends black";
}

} // namespace
