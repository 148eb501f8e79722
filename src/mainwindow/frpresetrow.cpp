#include "mainwindow/frpresetrow.h"

#include "mainwindow/frmainwidgets.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

TPresetRow::TPresetRow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlPresets"));
    setFixedHeight(40);
    auto* row = NewHBox(this, 1);
    for (int i = 0; i < PRESET_COUNT; ++i) {
        const auto at = static_cast<std::size_t>(i);
        WPresetButton[at] = NewRowButton(this, i);
        WPresetLabel[at] = NewRowLabel(WPresetButton[at], true, PresetKeyLabel(i));
        WPresetLabelName[at] = NewRowLabel(WPresetButton[at], false);
        WPresetButton[at]->layout()->addWidget(WPresetLabel[at]);
        WPresetButton[at]->layout()->addWidget(WPresetLabelName[at]);
        row->addWidget(WPresetButton[at], 1);
    }
}
