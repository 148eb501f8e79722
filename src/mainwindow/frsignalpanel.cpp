#include "mainwindow/frsignalpanel.h"

#include "common/language.h"
#include "mainwindow/frmainwidgets.h"
#include "mainwindow/froutputpanel.h"
#include "mainwindow/guard.h"
#include "mainwindow/panellabels.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

TSignalPanel::TSignalPanel(QWidget* parent, TOutputPanel& OutputPage) : QWidget(parent), pnlOutput(&OutputPage)
{
    setObjectName(QStringLiteral("pnlSignal"));
    auto* s = NewHBox(this, 2);

    pnlButtons = NewPanel(this, "pnlButtons");
    pnlButtons->setFixedWidth(32);
    auto* b = NewVBox(pnlButtons);
    btOutput = NewSpeedButton(pnlButtons, "btOutput");
    btInput = NewSpeedButton(pnlButtons, "btInput");
    btTables = NewSpeedButton(pnlButtons, "btTables");
    for (auto* bt : {btOutput, btInput, btTables}) {
        bt->setCheckable(true);
        b->addWidget(bt, 1);
    }
    s->addWidget(pnlButtons);

    pnlOutput->setParent(this);
    s->addWidget(pnlOutput, 1);

    pnlInput = NewPanel(this, "pnlInput");
    {
        auto* i = NewVBox(pnlInput);
        auto* topPanel = new QWidget(pnlInput);
        auto* top = NewHBox(topPanel);
        pnlInputData = NewNamed<QFrame>(pnlInput, "pnlInputData");
        pnlInputData->setFrameShape(QFrame::Box);
        btRecordDMX = NewSpeedButton(pnlInput, "btRecordDMX", QStringLiteral("REC"));
        top->addWidget(pnlInputData, 1);
        top->addWidget(btRecordDMX);
        i->addWidget(topPanel, 1);
        scInput = NewNamed<QScrollBar>(pnlInput, "scInput");
        scInput->setOrientation(Qt::Horizontal);
        scInput->setRange(0, 511);
        i->addWidget(scInput);
    }
    pnlInput->hide();
    s->addWidget(pnlInput, 1);

    pnlTables = NewPanel(this, "pnlTables");
    {
        auto* g = new QGridLayout(pnlTables);
        g->setContentsMargins(0, 0, 0, 0);
        struct {
            const char* names[3];
            QLabel** label;
            QComboBox** combo;
            TSpeedButton** button;
        } rows[] = {{{"lbMIDI", "cbMIDI", "btnMIDI"}, &lbMIDI, &cbMIDI, &btnMIDI},
                    {{"lbDMXIn", "cbDMXIn", "btnDMXIn"}, &lbDMXIn, &cbDMXIn, &btnDMXIn},
                    {{"lbPatch", "cbPatch", "btnPatch"}, &lbPatch, &cbPatch, &btnPatch},
                    {{"lbMinMax", "cbMinMax", "btnMinMax"}, &lbMinMax, &cbMinMax, &btnMinMax}};
        int row = 0;
        for (auto& r : rows) {
            *r.label = NewNamed<QLabel>(pnlTables, r.names[0]);
            *r.combo = NewNamed<QComboBox>(pnlTables, r.names[1]);
            *r.button = NewSpeedButton(pnlTables, r.names[2]);
            g->addWidget(*r.label, row, 0);
            g->addWidget(*r.combo, row, 1);
            g->addWidget(*r.button, row, 2);
            ++row;
        }
        g->setRowStretch(row, 1);
        for (QWidget* w : std::initializer_list<QWidget*>{lbMIDI, cbMIDI, btnMIDI})
            w->hide();
    }
    pnlTables->hide();
    s->addWidget(pnlTables, 1);

    connect(btOutput, &QToolButton::clicked, this, Guard("btOutput", [this] { ShowPage(pnlOutput); }));
    connect(btInput, &QToolButton::clicked, this, Guard("btInput", [this] { ShowPage(pnlInput); }));
    connect(btTables, &QToolButton::clicked, this, Guard("btTables", [this] { ShowPage(pnlTables); }));
}

void TSignalPanel::ShowPage(QWidget* Page)
{
    for (QWidget* p : std::initializer_list<QWidget*>{pnlOutput, pnlInput, pnlTables})
        p->setVisible(p == Page);
    btOutput->setChecked(Page == pnlOutput);
    btInput->setChecked(Page == pnlInput);
    btTables->setChecked(Page == pnlTables);
}

void TSignalPanel::RefreshTexts()
{
    SetHint(btOutput, LHintSignalOutput);
    SetHint(btInput, LHintSignalInput);
    SetHint(btTables, LHintSignalTables);
    SetHint(cbPatch, LHintSignalTablePatch);
    SetHint(cbMinMax, LHintSignalTableMinMax);
    SetHint(cbDMXIn, LHintSignalTableDMXIn);
    SetHint(cbMIDI, LHintSignalTableMIDI);
    lbMIDI->setText(LMIDI);
    lbMinMax->setText(LMinMax);
    lbDMXIn->setText(LDMXIn);
    lbPatch->setText(LPatch);
    for (auto* b : {btnMIDI, btnDMXIn, btnPatch, btnMinMax})
        b->setText(LEditButton);
    SetWholeHint(btRecordDMX, LBtRecordDMX);
    // Back on the output page; the page buttons show three letters.
    ShowPage(pnlOutput);
    btOutput->setText(SignalPageCaption(LOutput));
    btInput->setText(SignalPageCaption(LInput));
    btTables->setText(SignalPageCaption(LTables));
}
