#include "mainwindow/frstaterow.h"

#include "common/language.h"
#include "mainwindow/frmainwidgets.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

TStateRow::TStateRow(QWidget* parent, QWidget* StagesParent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlStates"));
    setFixedHeight(64);
    auto* row = NewHBox(this, 1);
    for (int i = 0; i < STATE_COLUMNS; ++i) {
        const auto at = static_cast<std::size_t>(i);
        QFrame* b = NewRowButton(this, i);
        auto* bl = static_cast<QVBoxLayout*>(b->layout());
        WStateButton[at] = b;
        WStateLabel[at] = NewRowLabel(b, true, StateKeyLabel(i));
        WStateLabelName[at] = NewRowLabel(b, false, StateFixedName(i));
        bl->addWidget(WStateLabel[at]);
        bl->addWidget(WStateLabelName[at]);
        if (i < INPUT_COLUMN) {
            WStateLabelNameNew[at] = NewRowLabel(b, false);
            QPalette red = WStateLabelNameNew[at]->palette();
            red.setColor(QPalette::WindowText, Qt::red);
            WStateLabelNameNew[at]->setPalette(red);
            bl->addWidget(WStateLabelNameNew[at]);
        }
        bl->addStretch(1);
        row->addWidget(b, 1);
    }
    WStateButton[INPUT_COLUMN]->hide();

    pnlStages = NewPanel(StagesParent, "pnlStages");
    pnlStages->setFixedWidth(40);
    auto* l = NewVBox(pnlStages);
    btC = NewSpeedButton(pnlStages, "btC", QStringLiteral("C"));
    btS = NewSpeedButton(pnlStages, "btS", QStringLiteral("S"));
    l->addWidget(btC);
    l->addWidget(btS);
    for (int i = 0; i < 10; ++i) {
        const QByteArray name = "bt" + QByteArray::number(i + 1);
        btStage[static_cast<std::size_t>(i)] = NewSpeedButton(pnlStages, name.constData(), QString::number(i + 1));
        l->addWidget(btStage[static_cast<std::size_t>(i)]);
    }
    pnlStages->hide();

    popUpState = NewMenu(this, "popUpState");
    mnuSaveState = NewMenuItem(popUpState, "mnuSaveState");
    mnuClearState = NewMenuItem(popUpState, "mnuClearState");
    mnuMIDIState = NewMenuItem(popUpState, "mnuMIDIState");
    mnuRemoveMIDIState = NewMenuItem(popUpState, "mnuRemoveMIDIState");
    mnuChannelOverride = NewMenuItem(popUpState, "mnuChannelOverride");
    mnuStage = NewMenu(this, "mnuStage");
    for (int i = 0; i < 40; ++i) {
        const QByteArray name = "mnuStage" + QByteArray::number(i);
        mnuStageItem[static_cast<std::size_t>(i)] = NewMenuItem(mnuStage, name.constData());
    }
    // The stage buttons are never offered by the key command line.
    for (TSpeedButton* b : {btC, btS})
        b->setProperty("Tag", 99);
    for (TSpeedButton* b : btStage)
        b->setProperty("Tag", 99);
}

void TStateRow::ShowInputColumn(bool Show) { WStateButton[INPUT_COLUMN]->setVisible(Show); }

void TStateRow::RefreshTexts()
{
    mnuSaveState->setText(LSaveState);
    mnuClearState->setText(LClearState);
    mnuMIDIState->setText(LMIDIStateUsed);
    mnuRemoveMIDIState->setText(LRemoveMIDI);
    for (std::size_t i = 0; i < WStateButton.size(); ++i) {
        SetHint(WStateButton[i], LHintStates);
        SetHint(WStateLabel[i], LHintStates);
        SetHint(WStateLabelName[i], LHintStates);
        if (i < WStateLabelNameNew.size())
            SetHint(WStateLabelNameNew[i], LHintStates);
    }
    mnuChannelOverride->setText(LMnuStateChannelOverride);
}
