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
class TPlaybackDesk;
class TShow;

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

class TPresetRow : public QWidget {
    Q_OBJECT
public:
    explicit TPresetRow(QWidget* parent);

    std::array<TPresetButton*, PRESET_COUNT> WPresetButton{};
    std::array<QLabel*, PRESET_COUNT> WPresetLabel{};
    std::array<QLabel*, PRESET_COUNT> WPresetLabelName{};
    // The nine presets, which the show reads and writes as its "presets" section.
    TPresets Presets;

    // The show (its presets section is taken over here), the engine, the desk and
    // the window's current and offered stage; none is owned.
    void Attach(TShow* Show, TEngine* Engine, TPlaybackDesk* Desk, std::int32_t* StatePage,
                std::int32_t* StatePageNew);
    // What the desk's owner does after a recall: reload the faders' states
    // (all of them, locked ones too), show the levels, show the stage's state names.
    // Without the first, the engine reloads the faders from the desk here.
    std::function<void()> LoadPlaybackStages;
    std::function<void()> RefreshPlaybackValues;
    std::function<void()> RefreshStateNames;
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
    TPlaybackDesk* desk_ = nullptr;
    std::int32_t* statePage_ = nullptr;
    std::int32_t* statePageNew_ = nullptr;
};
