/*
 * Builds the fixed-size first-run hint notice in code: a bold, wrapped message, a "don't show
 * again" box and a default OK button. Its texts come from the language globals when the window is
 * built, so the language must already be set. OK gives mrOk; Escape and the close box give
 * mrCancel. The box's state is left for the caller to read.
 */
#include "common/frhelphintwarning.h"

#include "common/dmxutilsgui.h"
#include "common/language.h"
#include "common/reporter.h"

#include <QCheckBox>
#include <QLabel>
#include <QStyle>

namespace {
constexpr int FormHeight = 289;
// 289 - 238 = 51: the button's top stays 51 pixels above the bottom edge.
constexpr int ButtonBottomMargin = FormHeight - 238; // the button keeps its distance from the bottom
} // namespace

TfrmHelpHintWarning::TfrmHelpHintWarning(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmHelpHintWarning"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(408, FormHeight);

    QFont bold = font();
    bold.setBold(true);

    lbMsg = new QLabel(this);
    lbMsg->setObjectName(QStringLiteral("lbMsg"));
    lbMsg->setGeometry(32, 56, 345, 129);
    lbMsg->setFont(bold);
    lbMsg->setAlignment(Qt::AlignCenter);
    lbMsg->setWordWrap(true);

    ckNoShowAgain = new QCheckBox(this);
    ckNoShowAgain->setObjectName(QStringLiteral("ckNoShowAgain"));
    ckNoShowAgain->move(32, 200);

    btOk = new TBitBtn(this);
    btOk->setObjectName(QStringLiteral("btOk"));
    btOk->setGeometry(147, 238, 117, 25);
    btOk->setFont(bold);
    btOk->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    btOk->setDefault(true);
    connect(btOk, &QPushButton::clicked, this, [this] { done(mrOk); });

    ckNoShowAgain->setText(LDontShowThisMessageAgain);
    lbMsg->setText(LFirstRunShowHints);
    btOk->setText(LOk);
    PutAccelInForm(this);
    // The box is sized after PutAccelInForm, because its caption may have gained a "&".
    ckNoShowAgain->adjustSize();
    CenterOnScreen(this);
}

void TfrmHelpHintWarning::reject() { done(mrCancel); }

void TfrmHelpHintWarning::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // At the fixed height of 289, this puts the button's top back at 238, where it was placed.
    btOk->move(btOk->x(), height() - ButtonBottomMargin);
}
