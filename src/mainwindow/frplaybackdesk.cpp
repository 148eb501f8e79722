#include "mainwindow/frplaybackdesk.h"

#include "common/language.h"
#include "mainwindow/frmainwidgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

TPlaybackDesk::TPlaybackDesk(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlPlaybackArea"));
    auto* l = NewHBox(this);
    pnlPlayback = NewPanel(this, "pnlPlayback");
    auto* grid = new QGridLayout(pnlPlayback);
    // Rows: state label, fader, trigger, lock, blackout; one column per fader.
    for (int i = 0; i < STATE_COLUMNS; ++i) {
        const auto at = static_cast<std::size_t>(i);
        auto* fader = new QSlider(Qt::Vertical, pnlPlayback);
        fader->setRange(0, 255);
        fader->setValue(0);
        fader->setTickInterval(26);
        fader->setTickPosition(QSlider::TicksBothSides);
        fader->setProperty("Tag", i);
        WPlaybackFader[at] = fader;
        auto* label = new QLabel(pnlPlayback);
        label->setAlignment(Qt::AlignCenter);
        QFont f = label->font();
        f.setPointSize(14);
        label->setFont(f);
        label->setFixedHeight(30);
        WPlaybackStateLabel[at] = label;
        grid->addWidget(label, 0, i);
        grid->addWidget(fader, 1, i);
        if (i < INPUT_COLUMN) {
            // Each is a toggle of its own, not one of a group.
            WPlaybackTriggerButton[at] = new TSpeedButton(pnlPlayback);
            WPlaybackTriggerButton[at]->setText(QStringLiteral("T"));
            WPlaybackLockButton[at] = new TSpeedButton(pnlPlayback);
            WPlaybackLockButton[at]->setText(QStringLiteral("L"));
            for (auto* t : {WPlaybackTriggerButton[at], WPlaybackLockButton[at]}) {
                t->setCheckable(true);
                t->setProperty("Tag", 1);
            }
            grid->addWidget(WPlaybackTriggerButton[at], 2, i);
            grid->addWidget(WPlaybackLockButton[at], 3, i);
        }
        WPlaybackBlackout[at] = new TSpeedButton(pnlPlayback);
        WPlaybackBlackout[at]->setText(QStringLiteral("B"));
        WPlaybackBlackout[at]->setCheckable(true);
        WPlaybackBlackout[at]->setProperty("Tag", 1);
        grid->addWidget(WPlaybackBlackout[at], 4, i);
    }
    grid->setRowStretch(1, 1);
    l->addWidget(pnlPlayback, 1);

    pnlPlaybackControl = NewPanel(this, "pnlPlaybackControl");
    pnlPlaybackControl->setFixedWidth(42);
    auto* c = NewVBox(pnlPlaybackControl);
    btTimeFactorZero = NewSpeedButton(pnlPlaybackControl, "btTimeFactorZero", QStringLiteral("Zero"));
    btFadeTimeFactorPlayback = NewSpeedButton(pnlPlaybackControl, "btFadeTimeFactorPlayback", QStringLiteral("TFact"));
    fadeTimeFactorPlayback = NewTrackBar(pnlPlaybackControl, "fadeTimeFactorPlayback", 0, 1000, 100);
    fadeTimeFactorPlayback->setProperty("Tag", 9);
    fadeTimeFactorPlayback->setTickInterval(50);
    lbTimeFactorPlayback = NewNamed<QLabel>(pnlPlaybackControl, "lbTimeFactorPlayback");
    btTrigger = NewSpeedButton(pnlPlaybackControl, "btTrigger", QStringLiteral("<-"));
    QFont bold = btTrigger->font();
    bold.setBold(true);
    btTrigger->setFont(bold);
    c->addWidget(btTimeFactorZero);
    c->addWidget(btFadeTimeFactorPlayback);
    c->addWidget(fadeTimeFactorPlayback, 1);
    c->addWidget(lbTimeFactorPlayback);
    c->addWidget(btTrigger);
    l->addWidget(pnlPlaybackControl);
    // The key command line offers the time factor's button in both modes; the
    // other two are off in edit-DMX mode anyway.
    btFadeTimeFactorPlayback->setProperty("Tag", 0);
    btTimeFactorZero->setProperty("Tag", 1);
    btTrigger->setProperty("Tag", 1);
}

void TPlaybackDesk::ResetFaders()
{
    for (QSlider* f : WPlaybackFader)
        f->setValue(0);
}

void TPlaybackDesk::RefreshTexts()
{
    SetWholeHint(btTimeFactorZero, LBtTimeFactorZero);
    SetWholeHint(btFadeTimeFactorPlayback, LBtFadeTimeFactorPlayback);
    SetWholeHint(btTrigger, LBtTrigger);
}
