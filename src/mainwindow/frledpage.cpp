/*
 * Builds the LED page on top of the fixture area and keeps it in step with the show. The
 * constructor creates the LED editor in the area's scroll box, hands it the area's tool buttons
 * and a new colour panel, and connects the area's signals so that each rebuild of the fixture
 * buttons re-verifies the frames. After each verify, the frame check list is refilled. Scenes the
 * editor adds are recorded into the programs panel's current program. States save and restore the
 * frames' placement.
 */
#include "mainwindow/frledpage.h"

#include "led/classlededit.h"
#include "led/classlededitgui.h"
#include "led/ledcolorsgui.h"
#include "led/ledframeslistgui.h"
#include "mainwindow/frfixturearea.h"
#include "show/classstate.h"
#include "mainwindow/frmainwidgets.h"
#include "mainwindow/frprogramspanel.h"
#include "mainwindow/guard.h"
#include "show/showfile.h"

#include <QListWidget>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>

TLedPage::TLedPage(TFixtureArea& Area, TProgramsPanel& Programs, TShow& Show, TProcessOutput& Output)
    : QObject(&Area)
    , area_(Area)
    , programs_(Programs)
    , show_(Show)
    , output_(Output)
{
    setObjectName(QStringLiteral("LedPage"));
    LedEdit = TLedEdit::CreateNew(Area.scLedEdit, &Show.Programs);
    // setWidget makes the scroll box the editor's owner, so the page never deletes it.
    Area.scLedEdit->setWidget(LedEdit);
    // The editor works on the page's own LedFrames, so any change made through the check list or a
    // state load shows after a repaint.
    LedEdit->SetLedFrames(&LedFrames);
    LedEdit->Host = this;
    LedEdit->btLedMousePointer = Area.btLedMousePointer;
    LedEdit->btLedPencil = Area.btLedPencil;
    LedEdit->btLedLine = Area.btLedLine;
    LedEdit->btLedFill = Area.btLedFill;
    LedEdit->btLedRectangle = Area.btLedRectangle;
    LedEdit->btLedCircle = Area.btLedCircle;
    LedEdit->btLedMoveCreateScene = Area.btLedMoveCreateScene;

    // The swatches go under the tool buttons, above the column's closing stretch.
    ColorPanel = new TLedColorPanel(Area.pnlLedTools);
    ColorPanel->LedEdit = LedEdit;
    LedEdit->shLedColor = ColorPanel->shLedColor;
    // Inserting at count − 1 keeps the column's last item, its closing stretch, below the panel;
    // with 8 buttons and the stretch, count is 9 and the panel goes in at 8. std::max keeps the
    // index at 0 in an empty column.
    if (auto* column = qobject_cast<QVBoxLayout*>(Area.pnlLedTools->layout()))
        column->insertWidget(std::max(0, column->count() - 1), ColorPanel);

    LedEdit->SetOnAddScene([this](std::int32_t SceneTime) { AddLedScene(SceneTime); });

    // The frames follow each rebuild of the fixture buttons.
    connect(&Area, &TFixtureArea::LedVerifyStarted, this, [this] { LedFrames.StartVerify(); });
    connect(&Area, &TFixtureArea::LedFrameVerified, this, [this](const TDevice& Device) { LedFrames.Verify(Device); });
    // EndVerify runs before afterVerify, so the drag check and the check list both see the final
    // set of frames.
    connect(&Area, &TFixtureArea::LedVerifyEnded, this, [this] {
        LedFrames.EndVerify();
        afterVerify();
    });
    connect(&Area, &TFixtureArea::LedLoadImageRequested, this, [this] { LedEdit->LoadImage(); });
    connect(&Area, &TFixtureArea::LedGenerateTextRequested, this, [this] { LedEdit->GenerateText(); });
    connect(&Area, &TFixtureArea::LedPasteRequested, this, [this] { LedEdit->Paste(); });
    connect(&Area, &TFixtureArea::LedZoomRequested, this, [this](int Step) { LedEdit->SetZoom(LedEdit->Zoom() + Step); });
    connect(Area.ckLedFrames, &QListWidget::itemChanged, this,
            Guard("ckLedFramesClickCheck", [this] { ckLedFramesClickCheck(); }));
}

void TLedPage::afterVerify()
{
    // A frame removed under a drag is no longer dragged.
    TLedEditModel& model = LedEdit->Model();
    const auto& frames = LedFrames.LedFrames;
    // The dragged frame is matched by address against the frames each entry owns.
    if (model.SelectedLedFrame && std::none_of(frames.begin(), frames.end(), [&](const auto& f) {
            return f.get() == model.SelectedLedFrame;
        }))
        model.SelectedLedFrame = nullptr;
    // The check list is index-parallel to the frames, so it follows every change of them.
    RefreshLedFramesList();
}

void TLedPage::RefreshLedFramesList()
{
    ::RefreshLedFramesList(area_.ckLedFrames, LedFrames);
    LedEdit->update();
}

void TLedPage::ckLedFramesClickCheck()
{
    LedFramesFromList(area_.ckLedFrames, LedFrames);
    LedEdit->update();
    emit area_.ProcessRequested();
}

TTamorinScene* TLedPage::AddLedScene(std::int32_t SceneTime)
{
    // The scene goes into the current program at the panel's scene-time position. The play buttons
    // and the scenes list refresh even when no scene was made, but only a made scene marks the
    // show modified.
    TTamorinScene* scene = RecordLedScene(show_.Programs, programs_.CurrentProgram(), output_, SceneTime,
                                          programs_.SceneTimePosition());
    emit RunStateChanged();
    programs_.RefreshScenesList();
    if (scene)
        show_.Modified = true;
    return scene;
}

void TLedPage::NewShow() { LedEdit->SetImageFromString(QString()); }

TProcessOutput* TLedPage::LedOutput() { return &output_; }

TTamorinProgram* TLedPage::AddProgram(const QString& progName) { return programs_.AddProgram(progName); }

void TLedPage::SaveFrames(TState& State) const { State.LedFramesConfig.GetConfig(LedFrames); }

void TLedPage::LoadFrames(const TState& State)
{
    State.LedFramesConfig.SetConfig(LedFrames);
    LedEdit->update();
}

void TLedPage::RepaintEditor() { LedEdit->update(); }
