#include "mainwindow/frquickmacrorow.h"

#include "common/language.h"
#include "mainwindow/frmainwidgets.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

TQuickMacroRow::TQuickMacroRow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlQuickMacros"));
    setFixedHeight(41);
    auto* row = NewHBox(this, 1);
    for (int i = 0; i < QUICK_MACRO_COUNT; ++i) {
        const auto at = static_cast<std::size_t>(i);
        WQuickMacroButton[at] = NewRowButton(this, i);
        WQuickMacroLabel[at] = NewRowLabel(WQuickMacroButton[at], true, QuickMacroKeyLabel(i));
        WQuickMacroLabelName[at] = NewRowLabel(WQuickMacroButton[at], false);
        WQuickMacroButton[at]->layout()->addWidget(WQuickMacroLabel[at]);
        WQuickMacroButton[at]->layout()->addWidget(WQuickMacroLabelName[at]);
        row->addWidget(WQuickMacroButton[at], 1);
    }
}

void TQuickMacroRow::RefreshTexts()
{
    for (std::size_t i = 0; i < WQuickMacroButton.size(); ++i) {
        SetHint(WQuickMacroButton[i], LHintQuickMacro);
        SetHint(WQuickMacroLabel[i], LHintQuickMacro);
        SetHint(WQuickMacroLabelName[i], LHintQuickMacro);
    }
}
