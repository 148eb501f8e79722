/*
 * Edits the output delay of one channel of a TProcessOutput. The spin box picks the channel, the
 * slider shows and writes that channel's delay, and the label beside it shows the delay as text.
 * Changing the channel reloads the slider with its signals blocked, so only slider moves by the
 * operator write to ChannelDelay. With no processor given, the slider reads 0 and its moves write
 * nothing.
 */
#include "editors/froutputproperties.h"

#include "common/dialogpartsgui.h"
#include "common/dmxutilsgui.h"
#include "common/language.h"
#include "common/reporter.h"
#include "editors/channeltables.h"
#include "show/classprocessoutput.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The dialog's own range of channels; the processor holds all 4096.
constexpr int MAX_DIALOG_CHANNEL = 2048;
// Top of the slider's range; with ticks and page step at 10 it splits into five steps.
constexpr int MAX_DELAY = 50;

} // namespace

TfrmOutputProperties::TfrmOutputProperties(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmOutputProperties"));
    lbChannel = NewNamed<QLabel>(this, "lbChannel");
    edChannel = NewNamed<QSpinBox>(this, "edChannel");
    lbDelayCaption = NewNamed<QLabel>(this, "lbDelayCaption");
    edDelay = new QSlider(Qt::Horizontal, this);
    edDelay->setObjectName(QStringLiteral("edDelay"));
    lbDelay = NewNamed<QLabel>(this, "lbDelay");
    btOk = NewNamed<QPushButton>(this, "btOk");

    edChannel->setRange(1, MAX_DIALOG_CHANNEL);
    edChannel->setValue(1);
    edDelay->setRange(0, MAX_DELAY);
    edDelay->setTickInterval(10);
    edDelay->setTickPosition(QSlider::TicksBelow);
    edDelay->setPageStep(10);

    auto* grid = new QGridLayout;
    grid->addWidget(lbChannel, 0, 0);
    grid->addWidget(edChannel, 0, 1);
    grid->addWidget(lbDelayCaption, 1, 0);
    grid->addWidget(edDelay, 1, 1);
    grid->addWidget(lbDelay, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setColumnMinimumWidth(2, 70);
    auto* bottom = NewButtonRow({}, {btOk});
    auto* main = new QVBoxLayout(this);
    main->addLayout(grid);
    main->addLayout(bottom);
    resize(360, 120);

    setWindowTitle(LFrmOutputPropertiesCaption);
    btOk->setText(LOk);
    lbChannel->setText(LLbChannel);
    lbDelayCaption->setText(LDelayValue);
    lbDelay->setText(LNoDelay);
    PutAccelInForm(this);

    connect(edChannel, &QSpinBox::valueChanged, this, [this] { edChannelChange(); });
    connect(edDelay, &QSlider::valueChanged, this, &TfrmOutputProperties::edDelayChange);
    connect(btOk, &QPushButton::clicked, this, &QDialog::accept);
}

void TfrmOutputProperties::Load(std::int32_t Channel, TProcessOutput* ProcessOutput)
{
    WProcessOutput = ProcessOutput;
    {
        // Blocked so setting the channel raises no change signal of its own. The explicit call
        // below then loads the slider exactly once, even when Channel equals the spin's current
        // value and no signal would have come. A Channel outside 1..2048 is clamped by the spin
        // before it is used as an index.
        const QSignalBlocker block(edChannel);
        edChannel->setValue(Channel);
    }
    edChannelChange();
}

void TfrmOutputProperties::ChannelProperties(std::int32_t Channel, TProcessOutput* ProcessOutput)
{
    Load(Channel, ProcessOutput);
    ExecModal(*this);
}

void TfrmOutputProperties::edChannelChange()
{
    // The spin's clamped value, not the Channel passed to Load, indexes ChannelDelay.
    const int delay = WProcessOutput ? WProcessOutput->ChannelDelay[edChannel->value()] : 0;
    {
        // Loading the bar is no edit: a stored delay above the bar's range (a state
        // read from a file may hold one) stays as it is until the operator moves the bar.
        const QSignalBlocker block(edDelay);
        edDelay->setValue(delay);
    }
    lbDelay->setText(OutputDelayText(delay));
}

void TfrmOutputProperties::edDelayChange(int Value)
{
    if (WProcessOutput)
        WProcessOutput->ChannelDelay[edChannel->value()] = static_cast<std::uint8_t>(Value);
    lbDelay->setText(OutputDelayText(Value));
}
