#include "mainwindow/froutputpanel.h"

#include "common/language.h"
#include "mainwindow/frmainwidgets.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QSlider>
#include <QVBoxLayout>

TOutputPanel::TOutputPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlOutput"));
    auto* o = NewHBox(this, 2);
    u0 = NewPanel(this, "u0");
    auto* u = NewHBox(u0, 2);
    pl0 = NewPanel(u0, "pl0");
    pl0->setFixedWidth(159);
    auto* g = new QGridLayout(pl0);
    g->setContentsMargins(0, 0, 0, 0);
    bt0m = NewSpeedButton(pl0, "bt0m", QStringLiteral("Man"));
    bt0s = NewSpeedButton(pl0, "bt0s", QStringLiteral("Sce"));
    bt0sm = NewSpeedButton(pl0, "bt0sm", QStringLiteral("S>M"));
    bt0r = NewSpeedButton(pl0, "bt0r", QStringLiteral("Reset"));
    g->addWidget(bt0m, 0, 0);
    g->addWidget(bt0s, 1, 0);
    g->addWidget(bt0sm, 2, 0);
    g->addWidget(bt0r, 3, 0);
    // One column per fader: its button, the fader over two rows, its value label.
    struct {
        const char* button;
        const char* caption;
        const char* fader;
        const char* label;
        int max;
        int pos;
        TSpeedButton** buttonSlot;
        QSlider** faderSlot;
        QLabel** labelSlot;
    } faders[] = {
        {"btFadeDelay", "DE", "fadeDelay", "lbDelay", 50, 0, &btFadeDelay, &fadeDelay, &lbDelay},
        {"btFadeDelayPT", "DPT", "fadeDelayPT", "lbDelayPT", 50, 0, &btFadeDelayPT, &fadeDelayPT, &lbDelayPT},
        {"btFadeDimmer", "DIM", "fadeDimmer", "lbDimmer0", 100, 100, &btFadeDimmer, &fadeDimmer, &lbDimmer0},
        {"btFadeDimmerD", "DD", "fadeDimmerD", "lbDimmerD", 100, 100, &btFadeDimmerD, &fadeDimmerD, &lbDimmerD},
    };
    int col = 1;
    for (auto& f : faders) {
        *f.buttonSlot = NewSpeedButton(pl0, f.button, QString::fromLatin1(f.caption));
        *f.faderSlot = NewTrackBar(pl0, f.fader, 0, f.max, f.pos);
        *f.labelSlot = NewNamed<QLabel>(pl0, f.label);
        g->addWidget(*f.buttonSlot, 0, col);
        g->addWidget(*f.faderSlot, 1, col, 2, 1);
        g->addWidget(*f.labelSlot, 3, col);
        ++col;
    }
    u->addWidget(pl0);
    pnlMonitor = NewPanel(u0, "pnlMonitor");
    auto* m = NewVBox(pnlMonitor);
    plm0 = NewPanel(pnlMonitor, "plm0");
    auto* p = NewVBox(plm0);
    Output = NewNamed<QFrame>(plm0, "Output");
    Output->setFrameShape(QFrame::Box);
    p->addWidget(Output);
    m->addWidget(plm0, 1);
    sc0 = NewNamed<QScrollBar>(pnlMonitor, "sc0");
    sc0->setOrientation(Qt::Horizontal);
    sc0->setMaximum(4095);
    m->addWidget(sc0);
    u->addWidget(pnlMonitor, 1);
    o->addWidget(u0);
}

void TOutputPanel::RefreshTexts()
{
    SetHint(bt0m, LHintSignalAllManual);
    SetHint(bt0s, LHintSignalAllScene);
    SetHint(bt0sm, LHintSignalCopySceneToManual);
    SetHint(bt0r, LHintSignalReset);
    SetHint(fadeDelay, LHintSignalDelay);
    SetHint(fadeDelayPT, LHintSignalDelayChannelPT);
    SetHint(fadeDimmer, LHintSignalDimming);
    SetHint(fadeDimmerD, LHintSignalDimmingChannelD);
    SetHint(btFadeDelay, LHintSignalDelay);
    SetHint(btFadeDelayPT, LHintSignalDelayChannelPT);
    SetHint(btFadeDimmer, LHintSignalDimming);
    SetHint(btFadeDimmerD, LHintSignalDimmingChannelD);
    SetHint(Output, LHintSignalChannels);
}
