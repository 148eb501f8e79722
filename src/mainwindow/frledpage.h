#pragma once
// The LED page of the fixture area, put together: the LED frames that follow the
// show's LED-frame fixtures, the LED editor in the area's scroll box driven by the
// area's tool buttons and a colour panel under them, the frame check list, the
// strip's LED-mode commands, and the recording of the editor's scenes into the
// program of the scene grid's current row.

#include "led/lededithost.h"
#include "show/classledframe.h"

#include <QObject>

#include <cstdint>

class TFixtureArea;
class TLedColorPanel;
class TLedEdit;
class TProcessOutput;
class TProgramsPanel;
class TShow;
class TState;
class TTamorinProgram;
class TTamorinScene;

// The LED page's editor and colour swatches.
struct TLedPageWidgets {
    // In the area's scroll box; owned by it.
    TLedEdit* LedEdit;
    // Under the tool buttons; owned by the tool column.
    TLedColorPanel* ColorPanel;
};

class TLedPage : public QObject, public TLedEditHost, private TLedPageWidgets {
    Q_OBJECT
    // Tests drive the widgets as the operator does.
    friend struct TMainWindowTestAccess;
    using TWidgets = TLedPageWidgets;

public:
    // Area and Programs are the window's panels, Show its show and Output the
    // edit-mode processor the image is written into; none owned, all outliving the page.
    TLedPage(TFixtureArea& Area, TProgramsPanel& Programs, TShow& Show, TProcessOutput& Output);

    // The placement of every LED-frame fixture on the image, in fixture order.
    TLedFrames LedFrames;

    // Refills the check list from the frames and repaints the editor (after New,
    // Open, a state load and the show setup).
    void RefreshLedFramesList();
    // The check list's check event: each frame takes its check box, the editor
    // repaints and the functions panel is rebuilt after the usual delay.
    void ckLedFramesClickCheck();
    // The editor's add-scene event: SceneTime in ms, or -1 for the scene-time fader.
    TTamorinScene* AddLedScene(std::int32_t SceneTime);
    // A new or opened show: the image goes black.
    void NewShow();
    // The editor repainted (after the show setup).
    void RepaintEditor();
    // A state keeps the frames' placement: into it, and back onto the editor.
    void SaveFrames(TState& State) const;
    void LoadFrames(const TState& State);

    // TLedEditHost
    TProcessOutput* LedOutput() override;
    TTamorinProgram* AddProgram(const QString& progName) override;

signals:
    // The programs' or the pad's run state changed: the play buttons show it.
    void RunStateChanged();

private:
    void afterVerify();

    TFixtureArea& area_;
    TProgramsPanel& programs_;
    TShow& show_;
    TProcessOutput& output_;
};
