/*
 * Builds the common message dialog with three buttons made up front. Each show sets their captions
 * and results from the public fields. It shows one, two or three of them, centred as a row at the
 * fixed top, then centres the window and focuses b1. A click closes the dialog with that button's
 * stored result.
 */
#include "common/frmessagedialog.h"

#include "common/dmxutilsgui.h"

#include <QLabel>
#include <QStyle>

namespace {
constexpr int FormWidth = 394;
constexpr int FormHeight = 146;
constexpr int ButtonWidth = 100;
constexpr int ButtonHeight = 30;
constexpr int ButtonTop = 104;
constexpr int ButtonGap = 20;
} // namespace

TfrmMessageDialog::TfrmMessageDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMessageDialog"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(FormWidth, FormHeight);

    lbPromptText = new QLabel(this);
    lbPromptText->setObjectName(QStringLiteral("lbPromptText"));
    lbPromptText->setGeometry(8, 16, 376, 80);
    lbPromptText->setAlignment(Qt::AlignCenter);
    lbPromptText->setWordWrap(true);

    const QIcon glyph = style()->standardIcon(QStyle::SP_DialogApplyButton);
    // Pointers to the members let one loop create b1, b2 and b3 alike.
    TBitBtn** buttons[3] = {&b1, &b2, &b3};
    for (int k = 0; k < 3; ++k) {
        auto* b = new TBitBtn(this);
        b->setObjectName(QStringLiteral("b%1").arg(k + 1));
        // Only the size counts here; FormShow sets each button's left edge on every show.
        b->setGeometry(0, ButtonTop, ButtonWidth, ButtonHeight);
        b->setIcon(glyph);
        // The lambda reads results_[k] when clicked, so the values FormShow copied just before the
        // show apply.
        connect(b, &QPushButton::clicked, this, [this, k] { done(results_[k]); });
        *buttons[k] = b;
    }
}

void TfrmMessageDialog::reject() { done(mrCancel); }

void TfrmMessageDialog::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TfrmMessageDialog::FormShow()
{
    b1->setText(Button1Caption);
    b2->setText(Button2Caption);
    b3->setText(Button3Caption);
    // The results are copied on every show, so a dialog reused with new Button…ModalResult values
    // closes with the new ones.
    results_[0] = Button1ModalResult;
    results_[1] = Button2ModalResult;
    results_[2] = Button3ModalResult;
    lbPromptText->setText(PromptText);

    // With the width 394 and 100-pixel buttons: one button sits at 147; two start at (394 - 220) /
    // 2 = 87, with b2 at 207; three start at (394 - 340) / 2 = 27, with b2 at 147 and b3 at 267.
    const int w = width();
    if (ButtonCount == 1) {
        b1->move((w - b1->width()) / 2, ButtonTop);
        b1->show();
        b2->hide();
        b3->hide();
    } else if (ButtonCount == 2) {
        const int left = (w - (b1->width() + b2->width() + ButtonGap)) / 2;
        b1->move(left, ButtonTop);
        b2->move(left + b1->width() + ButtonGap, ButtonTop);
        b1->show();
        b2->show();
        b3->hide();
    } else {
        const int left = (w - (b1->width() + b2->width() + b3->width() + 2 * ButtonGap)) / 2;
        b1->move(left, ButtonTop);
        b2->move(b1->x() + b1->width() + ButtonGap, ButtonTop);
        b3->move(b2->x() + b2->width() + ButtonGap, ButtonTop);
        b1->show();
        b2->show();
        b3->show();
    }
    PutAccelInForm(this);
    CenterOnScreen(this);
    b1->setFocus();
}
