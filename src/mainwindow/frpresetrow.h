#pragma once
// The preset row above the playback faders (playback mode): nine presets, keys Q
// to O. A left click recalls the fader desk a preset holds, a right click stores
// the desk into it under a name. The row owns the show's "presets" section.

#include "mainwindow/panellabels.h"
#include "mainwindow/presets.h"

#include <QFrame>
#include <QWidget>

#include <array>
#include <functional>

class QLabel;
class TEngine;
class TShow;

// The playback desk as the preset row stores and recalls it. The main window
// answers from the desk and the state row, so the row knows neither.
class TPresetDeskLink {
public:
    virtual ~TPresetDeskLink() = default;
    // The current stage and the faders' positions, INPUT last.
    virtual std::int32_t CurrentStage() const = 0;
    virtual std::array<std::uint8_t, PRESET_FADERS + 1> FaderPositions() const = 0;
    // The recalled stage becomes current and offered, nothing shown yet.
    virtual void RecallStage(std::int32_t Stage) = 0;
    // The recalled desk shown and played (Triggered: the trigger shown per fader),
    // then the stage's state names.
    virtual void RecallDesk(const TPresetDesk& Desk, const std::array<bool, PRESET_FADERS>& Triggered) = 0;
};

// A preset's button: framed in white, its look coming from its labels.
class TPresetButton : public QFrame {
    Q_OBJECT
public:
    TPresetButton(QWidget* parent, int Tag);
    int Tag() const { return tag_; }
    std::function<void(Qt::MouseButtons Buttons)> OnMouseDown;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int tag_;
};

// The preset row's controls.
struct TPresetRowWidgets {
    std::array<TPresetButton*, PRESET_COUNT> WPresetButton{};
    std::array<QLabel*, PRESET_COUNT> WPresetLabel{};
    std::array<QLabel*, PRESET_COUNT> WPresetLabelName{};
};

class TPresetRow : public QWidget, private TPresetRowWidgets {
    Q_OBJECT
    // Tests drive the widgets as the operator does.
    friend struct TMainWindowTestAccess;
    using TWidgets = TPresetRowWidgets;

public:
    explicit TPresetRow(QWidget* parent);

    // The nine presets, which the show reads and writes as its "presets" section.
    TPresets Presets;

    // The show (its presets section is taken over here), the engine and the desk
    // the presets store and recall; none is owned.
    void Attach(TShow* Show, TEngine* Engine, TPresetDeskLink* Desk);
    // The height the buttons take (the quick-macro row's height - 2).
    std::function<int()> ButtonHeight;

    // The desk as it stands.
    TPresetDesk CurrentDesk() const;
    void LoadPreset(int Index);
    // Asks for the name; Cancel changes nothing.
    void SetPreset(int Index);
    void RefreshPresetButtons();
    void MouseDownPreset(int Tag, Qt::MouseButtons Buttons);

signals:
    // The desk of preset Index was recalled.
    void PresetLoaded(int Index);

public:

    // The row's texts are its key letters and the presets' own names: nothing
    // changes with the language.
    void RefreshTexts() {}

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TShow* show_ = nullptr;
    TEngine* engine_ = nullptr;
    TPresetDeskLink* desk_ = nullptr;
};
