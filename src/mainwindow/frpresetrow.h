#pragma once
// The preset row above the playback faders (playback mode): nine cells, keys Q to O.

#include "mainwindow/panellabels.h"

#include <QWidget>

#include <array>

class QFrame;
class QLabel;

class TPresetRow : public QWidget {
    Q_OBJECT
public:
    explicit TPresetRow(QWidget* parent);

    std::array<QFrame*, PRESET_COUNT> WPresetButton{};
    std::array<QLabel*, PRESET_COUNT> WPresetLabel{};
    std::array<QLabel*, PRESET_COUNT> WPresetLabelName{};

    // The row's texts are its key letters and the presets' own names: nothing
    // changes with the language.
    void RefreshTexts() {}
};
