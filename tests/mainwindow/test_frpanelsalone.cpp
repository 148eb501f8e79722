// Areas of the main window built on their own, without the window: each is driven
// through its own methods and tells its neighbours what happened with signals, so
// a test can stand in for the neighbours.

#include "common/dmxpublic.h"
#include "common/language.h"
#include "mainwindow/frmainwidgets.h"
#include "mainwindow/frplaybackdesk.h"
#include "mainwindow/frpresetrow.h"
#include "mainwindow/frstaterow.h"
#include "mainwindow/frmaintoolbar.h"
#include "show/engine.h"
#include "show/showfile.h"
#include "support/mainwindowtest.h"
#include "support/testreporter.h"
#include "support/testsupport.h"

#include <QSignalSpy>
#include <QSlider>

#include <memory>

namespace {

using PanelAlone = PanelFixture;

TEST_F(PanelAlone, APlaybackFaderMovesByTheFaderRuleAndReportsItsLevel)
{
    TPlaybackDesk desk(nullptr);
    QSignalSpy levels(&desk, &TPlaybackDesk::LevelShown);
    desk.SetFader(2, 255);
    QSlider* fader = Ui(desk).WPlaybackFader[2];
    EXPECT_EQ(fader->value(), fader->maximum());
    // Every fader's level is shown after a move; fader 2 is at full.
    int level = -1;
    for (const QList<QVariant>& shown : levels)
        if (shown.at(0).toInt() == 2)
            level = shown.at(1).toInt();
    EXPECT_EQ(level, FaderLevel(255));
    EXPECT_GT(level, 0);

    // All faders down leaves the INPUT fader where it stands.
    desk.SetFader(16, 255);
    desk.SetFader(5, 128);
    desk.PullFadersDown();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(Ui(desk).WPlaybackFader[static_cast<std::size_t>(i)]->value(), 0) << i;
    EXPECT_EQ(Ui(desk).WPlaybackFader[16]->value(), Ui(desk).WPlaybackFader[16]->maximum());
}

TEST_F(PanelAlone, TheStateRowAsksForTheFaderInPlaybackModeAndAnnouncesItsStage)
{
    QWidget stages;
    TStateRow row(nullptr, &stages);
    QSignalSpy toggles(&row, &TStateRow::FaderToggleRequested);
    QSignalSpy stage(&row, &TStateRow::StageChanged);

    WPMode = pmPlayback;
    row.ClickStateID(4);
    ASSERT_EQ(toggles.size(), 1);
    EXPECT_EQ(toggles.first().at(0).toInt(), 4);

    row.SetStage(7);
    EXPECT_EQ(row.StatePage(), 7);
    EXPECT_EQ(row.StatePageNew(), 7);
    ASSERT_FALSE(stage.isEmpty());
    EXPECT_EQ(stage.last().at(0).toInt(), 7);
    // A digit offers a stage; playback mode makes it current at once.
    row.StepPage(9);
    EXPECT_EQ(row.StatePage(), 9);
    EXPECT_EQ(stage.last().at(0).toInt(), 9);
}

TEST_F(PanelAlone, TheToolBarsModeButtonsAndShowCommandsAnswerTheirMethods)
{
    TMainToolBar bar(nullptr);
    QSignalSpy edit(&bar, &TMainToolBar::EditModeClicked);
    QSignalSpy playback(&bar, &TMainToolBar::PlaybackModeClicked);
    bar.PressPlaybackMode();
    EXPECT_EQ(playback.size(), 1);
    EXPECT_TRUE(Ui(bar).btPlayback->isChecked());
    bar.PressEditMode();
    EXPECT_EQ(edit.size(), 1);
    EXPECT_TRUE(Ui(bar).btZezeDIR->isChecked());

    bar.SetShowCommandsEnabled(false);
    for (QWidget* b : {static_cast<QWidget*>(Ui(bar).btNew), static_cast<QWidget*>(Ui(bar).btOpen),
                       static_cast<QWidget*>(Ui(bar).btSave), static_cast<QWidget*>(Ui(bar).btOptions)})
        EXPECT_FALSE(b->isEnabled());
}

// The desk as a test holds it: what the preset row reads and what a recall does.
class TFakeDesk : public TPresetDeskLink {
public:
    std::int32_t Stage = 0;
    std::array<std::uint8_t, PRESET_FADERS + 1> Positions{};
    QList<std::int32_t> RecalledStages;
    QList<TPresetDesk> RecalledDesks;

    std::int32_t CurrentStage() const override { return Stage; }
    std::array<std::uint8_t, PRESET_FADERS + 1> FaderPositions() const override { return Positions; }
    void RecallStage(std::int32_t S) override { RecalledStages.append(S); }
    void RecallDesk(const TPresetDesk& Desk, const std::array<bool, PRESET_FADERS>&) override
    {
        RecalledDesks.append(Desk);
    }
};

TEST_F(PanelAlone, APresetStoresAndRecallsTheDeskThroughItsLinkOnly)
{
    auto show = std::make_unique<TShow>();
    TEngine engine(&show->Devices, &show->Groups, &show->Programs, nullptr);
    TFakeDesk desk;
    TPresetRow row(nullptr);
    row.Attach(show.get(), &engine, &desk);
    desk.Stage = 3;
    desk.Positions[0] = 200;
    desk.Positions[16] = 50;
    reporter->QueueInput(QStringLiteral("Warm"));
    row.SetPreset(1);
    EXPECT_EQ(row.Presets.Presets[1].PresetName, QStringLiteral("Warm"));

    desk.Stage = 0;
    desk.Positions = {};
    row.LoadPreset(1);
    EXPECT_EQ(desk.RecalledStages, QList<std::int32_t>{3});
    ASSERT_EQ(desk.RecalledDesks.size(), 1);
    EXPECT_EQ(desk.RecalledDesks[0].Stage, 3);
    EXPECT_EQ(desk.RecalledDesks[0].Position[0], 200);
    EXPECT_EQ(desk.RecalledDesks[0].Position[16], 50);
    EXPECT_TRUE(show->Modified);
}

} // namespace
