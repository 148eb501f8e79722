/*
 * Builds the DMX recorder window around a TInputDMXRecorder made from the host and keeps its
 * buttons in step with the recorder's state. A program name enables Rec only when it is non-empty
 * and the recorder reports it unused. Rec starts the recording and a polling timer, Pause goes to
 * the recorder and its Paused state shows as Continue, and Stop ends both and clears the name. The
 * timer watches WPRecordingDMXStop so a stop requested elsewhere runs the same path as the Stop
 * button, and closing the dialog stops a running recording.
 */
#include "interfaces/frinputdmxrecord.h"

#include "common/dmxpublic.h"
#include "common/dmxutilsgui.h"
#include "common/language.h"
#include "common/reporter.h"

#include <QKeyEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace {
QLabel* label(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

// A minimum height of 48 gives Rec, Pause and Stop larger buttons.
TBitBtn* bigButton(QWidget* parent, const char* name)
{
    auto* b = new TBitBtn(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setMinimumHeight(48);
    return b;
}
} // namespace

TfrmInputDMXRecord::TfrmInputDMXRecord(TInputDMXRecordHost& Host, QWidget* parent)
    : QDialog(parent), recorder_(Host)
{
    setObjectName(QStringLiteral("frmInputDMXRecord"));
    lbProgramName = label(this, "lbProgramName");
    lbError = label(this, "lbError");
    lbError->setStyleSheet(QStringLiteral("color: red"));
    lbError->hide();
    lbChannelCount = label(this, "lbChannelCount");
    lbStartChannel = label(this, "lbStartChannel");
    edProgramName = new QLineEdit(this);
    edProgramName->setObjectName(QStringLiteral("edProgramName"));
    btExit = new QPushButton(this);
    btExit->setObjectName(QStringLiteral("btExit"));
    btExit->setAutoDefault(false);
    btRec = bigButton(this, "btRec");
    btRec->setDefault(true);
    btPause = bigButton(this, "btPause");
    btStop = bigButton(this, "btStop");
    edChannelCount = new QSpinBox(this);
    edChannelCount->setObjectName(QStringLiteral("edChannelCount"));
    // Both ranges come from the recorder's own limits.
    edChannelCount->setRange(1, TInputDMXRecorder::MaxChannelCount);
    edStartChannel = new QSpinBox(this);
    edStartChannel->setObjectName(QStringLiteral("edStartChannel"));
    edStartChannel->setRange(1, TInputDMXRecorder::MaxStartChannel);
    tmrStop = new QTimer(this);
    tmrStop->setObjectName(QStringLiteral("tmrStop"));
    tmrStop->setInterval(200);

    auto* grid = new QGridLayout;
    grid->addWidget(lbProgramName, 0, 0);
    grid->addWidget(edProgramName, 0, 1);
    grid->addWidget(lbError, 1, 1);
    grid->addWidget(lbChannelCount, 2, 0);
    grid->addWidget(edChannelCount, 2, 1);
    grid->addWidget(lbStartChannel, 3, 0);
    grid->addWidget(edStartChannel, 3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btRec);
    buttons->addWidget(btPause);
    buttons->addWidget(btStop);
    buttons->addStretch();
    buttons->addWidget(btExit);
    auto* main = new QVBoxLayout(this);
    main->addLayout(grid);
    main->addLayout(buttons);

    // FormCreate.
    setWindowTitle(LRecordDMXCaption);
    lbProgramName->setText(LRecordDMXProgramName);
    btRec->setText(LRecordDMXStart);
    btPause->setText(LRecordDMXPause);
    btStop->setText(LRecordDMXStop);
    btExit->setText(LRecordDMXExit);
    lbError->setText(LErrRecordDMXProgramNameInUse);
    lbChannelCount->setText(LRecordDMXChannelCount);
    lbStartChannel->setText(LRecordDMXStartChannel);
    // The last used count and start channel are offered again.
    edChannelCount->setValue(WPRecordDMXCount);
    edStartChannel->setValue(WPRecordDMXStartChannel);
    btPause->setEnabled(false);
    btStop->setEnabled(false);
    // Rec stays disabled until edProgramNameChange accepts a name.
    btRec->setEnabled(false);
    PutAccelInForm(this);

    connect(edProgramName, &QLineEdit::textChanged, this, &TfrmInputDMXRecord::edProgramNameChange);
    connect(btRec, &QPushButton::clicked, this, &TfrmInputDMXRecord::btRecClick);
    connect(btPause, &QPushButton::clicked, this, &TfrmInputDMXRecord::btPauseClick);
    connect(btStop, &QPushButton::clicked, this, &TfrmInputDMXRecord::btStopClick);
    connect(btExit, &QPushButton::clicked, this, &QDialog::accept);
    connect(tmrStop, &QTimer::timeout, this, &TfrmInputDMXRecord::tmrStopTimer);
}

void TfrmInputDMXRecord::RecordScenes() { ExecModal(*this); }

// Example: an empty name leaves Rec disabled with no error; a name in use shows the red error and
// also leaves Rec disabled.
void TfrmInputDMXRecord::edProgramNameChange()
{
    const QString name = edProgramName->text();
    const bool inUse = recorder_.NameInUse(name);
    lbError->setVisible(inUse);
    btRec->setEnabled(!name.isEmpty() && !inUse);
}

// While recording or paused, the name, the channel settings and Exit are locked and Rec is
// disabled; back in Idle, Rec depends on the current name again.
void TfrmInputDMXRecord::showState()
{
    const bool idle = recorder_.State() == TInputDMXRecorder::Idle;
    edProgramName->setEnabled(idle);
    btExit->setEnabled(idle);
    edChannelCount->setEnabled(idle);
    edStartChannel->setEnabled(idle);
    btPause->setEnabled(!idle);
    btStop->setEnabled(!idle);
    btPause->setText(recorder_.State() == TInputDMXRecorder::Paused ? LRecordDMXContinue : LRecordDMXPause);
    if (idle)
        edProgramNameChange();
    else
        btRec->setEnabled(false);
}

void TfrmInputDMXRecord::btRecClick()
{
    // If the recorder refuses to start, the timer stays off and nothing on the window changes.
    if (!recorder_.Rec(edProgramName->text(), edChannelCount->value(), edStartChannel->value()))
        return;
    tmrStop->start();
    showState();
}

void TfrmInputDMXRecord::btPauseClick()
{
    recorder_.Pause();
    showState();
}

void TfrmInputDMXRecord::btStopClick()
{
    tmrStop->stop();
    recorder_.Stop();
    // Clearing the name runs edProgramNameChange through textChanged, which disables Rec for the
    // empty name.
    edProgramName->clear();
    showState();
    edProgramName->setFocus();
}

void TfrmInputDMXRecord::tmrStopTimer()
{
    // The flag is cleared before stopping, so each request stops only once.
    if (WPRecordingDMXStop) {
        WPRecordingDMXStop = false;
        btStopClick();
    }
}

void TfrmInputDMXRecord::keyPressEvent(QKeyEvent* event)
{
    // Exit is the cancel button: while it is disabled, Escape does nothing.
    if (event->key() == Qt::Key_Escape && !btExit->isEnabled()) {
        // Accepting the event keeps it from reaching the dialog, so it does not close.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmInputDMXRecord::done(int result)
{
    // The close box ends here too: a running recording stops, a paused one stays.
    if (WPRecordingDMX)
        btStopClick();
    QDialog::done(result);
}
