/*
 * Builds the one-line input dialog. The caller sets PromptText and ValueText before showing it.
 * Every show copies them into the controls. OK copies the edit back into ValueText and closes with
 * mrOk. Cancel, Escape and the close box give mrCancel and leave ValueText as it was.
 */
#include "common/frinputdialog.h"

#include "common/dmxutilsgui.h"
#include "common/language.h"
#include "common/reporter.h"

#include <QLabel>
#include <QLineEdit>
#include <QStyle>

TfrmInputDialog::TfrmInputDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInputDialog"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(288, 135);

    lbPromptText = new QLabel(this);
    lbPromptText->setObjectName(QStringLiteral("lbPromptText"));
    lbPromptText->setGeometry(16, 16, 256, 29);
    lbPromptText->setAlignment(Qt::AlignCenter);
    lbPromptText->setWordWrap(true);

    edValueText = new QLineEdit(this);
    edValueText->setObjectName(QStringLiteral("edValueText"));
    // The edit's height comes from its size hint, so it fits the current font.
    edValueText->setGeometry(16, 56, 256, edValueText->sizeHint().height());

    b1 = new TBitBtn(this);
    b1->setObjectName(QStringLiteral("b1"));
    b1->setGeometry(48, 87, 91, 30);
    b1->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    b1->setDefault(true);
    connect(b1, &QPushButton::clicked, this, &TfrmInputDialog::accept);

    b2 = new TBitBtn(this);
    b2->setObjectName(QStringLiteral("b2"));
    b2->setGeometry(152, 87, 88, 30);
    b2->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    // Turning off auto-default keeps Enter on b1 even while Cancel has focus.
    b2->setAutoDefault(false);
    connect(b2, &QPushButton::clicked, this, &TfrmInputDialog::reject);
}

void TfrmInputDialog::accept()
{
    ValueText = edValueText->text();
    done(mrOk);
}

void TfrmInputDialog::reject() { done(mrCancel); }

void TfrmInputDialog::showEvent(QShowEvent* event)
{
    // FormShow runs before the base show, so texts and position are set before the window appears.
    // Because it runs on every show, a ValueText changed between shows is picked up.
    FormShow();
    QDialog::showEvent(event);
}

void TfrmInputDialog::FormShow()
{
    b1->setText(LOk);
    b2->setText(LCancel);
    edValueText->setText(ValueText);
    // All the text is selected, so typing replaces the old value at once.
    edValueText->selectAll();
    lbPromptText->setText(PromptText);
    PutAccelInForm(this);
    CenterOnScreen(this);
    edValueText->setFocus();
}
