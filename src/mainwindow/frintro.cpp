/*
 * Builds the splash and About window: a fixed 500 by 250 frameless black dialog whose large bold
 * title label fills the whole window, with a version label at the lower right and a green link
 * label at the lower left. About shows the same window modally through ExecModal. Any mouse press
 * on the dialog closes it with mrOk.
 */
#include "mainwindow/frintro.h"

#include "common/dmxpublic.h"
#include "common/reporter.h"
#include "mainwindow/settings.h"

#include <QLabel>
#include <QPalette>

TfrmIntro::TfrmIntro(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog)
{
    setObjectName(QStringLiteral("frmIntro"));
    setFixedSize(500, 250);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);
    // Without auto-fill, the black Window colour set in the palette would not be painted behind
    // the labels.
    setAutoFillBackground(true);

    imgNormal = new QLabel(this);
    imgNormal->setObjectName(QStringLiteral("imgNormal"));
    imgNormal->setGeometry(0, 0, 500, 250);
    imgNormal->setAlignment(Qt::AlignCenter);
    QFont big = font();
    big.setPointSize(40);
    big.setBold(true);
    imgNormal->setFont(big);
    imgNormal->setText(QStringLiteral("Korvane"));

    lbProgram = new QLabel(this);
    lbProgram->setObjectName(QStringLiteral("lbProgram"));
    lbProgram->setGeometry(380, 200, 100, 20);
    lbProgram->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbProgram->setText(VersionLabel(WPVersion));

    lbLink = new QLabel(this);
    lbLink->setObjectName(QStringLiteral("lbLink"));
    lbLink->setGeometry(20, 200, 300, 20);
    lbLink->setText(QStringLiteral("korvane.org"));
    QPalette link = lbLink->palette();
    link.setColor(QPalette::WindowText, QColor(0x80, 0xFF, 0x00));
    lbLink->setPalette(link);
}

void TfrmIntro::About()
{
    ExecModal(*this);
}

void TfrmIntro::mousePressEvent(QMouseEvent* event)
{
    QDialog::mousePressEvent(event);
    // The base handler runs first; then done ends the dialog with mrOk whichever button was
    // pressed, for the splash and the About window alike.
    done(mrOk);
}
