#include "mainwindow/frfunctionspanel.h"

#include "common/language.h"
#include "mainwindow/frmainwidgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

TFunctionsPanel::TFunctionsPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlParameters"));
    auto* l = NewVBox(this);
    pnlButtonsParameter = NewPanel(this, "pnlButtonsParameter");
    pnlButtonsParameter->setFixedHeight(32);
    auto* b = NewHBox(pnlButtonsParameter);
    btFunction = NewSpeedButton(pnlButtonsParameter, "btFunction");
    btDescription = NewSpeedButton(pnlButtonsParameter, "btDescription");
    btFunction->setCheckable(true);
    btDescription->setCheckable(true);
    btFunction->setChecked(true);
    b->addWidget(btFunction);
    b->addWidget(btDescription);
    l->addWidget(pnlButtonsParameter);

    pnlFunctions = NewPanel(this, "pnlFunctions");
    auto* f = NewHBox(pnlFunctions);
    pnlF = NewPanel(pnlFunctions, "pnlF");
    auto* fl = NewVBox(pnlF);
    struct {
        const char* name;
        QLabel** slot;
    } labels[] = {{"lbDimmer", &lbDimmer},     {"lbIris", &lbIris},
                  {"lbFocus", &lbFocus},       {"lbZoom", &lbZoom},
                  {"lbFrost", &lbFrost},       {"lbStrobe", &lbStrobe},
                  {"lbSpeed", &lbSpeed},       {"lbGoboRot", &lbGoboRot},
                  {"lbPrismaRot", &lbPrismaRot}, {"lbSpeedGoboChange", &lbSpeedGoboChange},
                  {"lbCMY", &lbCMY},           {"lbColorI", &lbColorI},
                  {"lbColorII", &lbColorII},   {"lbGoboI", &lbGoboI},
                  {"lbGoboII", &lbGoboII},     {"lbPrisma", &lbPrisma},
                  {"lbSpecial", &lbSpecial}};
    for (auto& lb : labels) {
        *lb.slot = NewNamed<QLabel>(pnlF, lb.name);
        (*lb.slot)->hide();
        fl->addWidget(*lb.slot);
    }
    fl->addStretch(1);
    f->addWidget(pnlF, 1);
    vFunctions = NewNamed<QScrollBar>(pnlFunctions, "vFunctions");
    vFunctions->setFixedWidth(16);
    f->addWidget(vFunctions);
    l->addWidget(pnlFunctions, 1);

    pnlDescriptions = NewPanel(this, "pnlDescriptions");
    auto* d = NewHBox(pnlDescriptions);
    pnlD = NewPanel(pnlDescriptions, "pnlD");
    vDescriptions = NewNamed<QScrollBar>(pnlDescriptions, "vDescriptions");
    d->addWidget(pnlD, 1);
    d->addWidget(vDescriptions);
    pnlDescriptions->hide();
    l->addWidget(pnlDescriptions, 1);
    // Edit-DMX controls: the key command line offers them in that mode only.
    for (TSpeedButton* b : findChildren<TSpeedButton*>())
        b->setProperty("Tag", 1);
}

std::array<QLabel*, 17> TFunctionsPanel::StatusLabels() const
{
    return {lbDimmer, lbIris,  lbFocus,   lbZoom,    lbFrost,  lbStrobe, lbSpeed,  lbGoboRot, lbPrismaRot,
            lbSpeedGoboChange, lbCMY, lbColorI, lbColorII, lbGoboI, lbGoboII, lbPrisma, lbSpecial};
}

void TFunctionsPanel::RefreshTexts()
{
    for (QLabel* lb : StatusLabels())
        SetHint(lb, LHintChannelOriginState);
    btFunction->setText(LParameterFunction);
    SetHint(btFunction, LHintParameterFunction);
    btDescription->setText(LParameterDescription);
    SetHint(btDescription, LHintParameterDescription);
}
