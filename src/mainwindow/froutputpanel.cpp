/*
 * Builds the output page and forwards each of its controls to the output processor given by
 * SetProcessOutput. A left panel holds the four origin buttons in column 0 and four fader columns
 * beside them. A monitor with a horizontal channel scroll bar fills the rest. Every signal is
 * connected through Guard to a handler, and the fader handlers also rewrite their value labels.
 * Processor calls are skipped while no processor is set, so ApplyFaders can push the faders'
 * current positions once one is attached. Monitor queries and device names are relayed to Output.
 * u0 has no layout: RedrawUniverses sizes it from the stored universe count on construction and on
 * every resize.
 */
#include "mainwindow/froutputpanel.h"

#include "common/dmxutils.h"
#include "common/language.h"
#include "mainwindow/componenttamorinoutputinterfacegui.h"
#include "mainwindow/frmainwidgets.h"
#include "mainwindow/guard.h"
#include "show/classprocessoutput.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>

TOutputPanel::TOutputPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlOutput"));
    // u0 is placed by RedrawUniverses, not by a layout.
    u0 = NewPanel(this, "u0");
    auto* u = NewHBox(u0, 2);
    pl0 = NewPanel(u0, "pl0");
    // The fixed width has to hold the button column plus the four fader columns that the loop
    // below adds.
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
        {"btFadeDelay", "DElay", "fadeDelay", "lbFadeDelay", 50, 0, &btFadeDelay, &fadeDelay, &lbFadeDelay},
        {"btFadeDelayPT", "PTDe", "fadeDelayPT", "lbFadeDelayPT", 50, 0, &btFadeDelayPT, &fadeDelayPT, &lbFadeDelayPT},
        {"btFadeDimmer", "DIM", "fadeDimmer", "lbFadeDimmer", 100, 100, &btFadeDimmer, &fadeDimmer, &lbFadeDimmer},
        {"btFadeDimmerD", "DDim", "fadeDimmerD", "lbFadeDimmerD", 100, 100, &btFadeDimmerD, &fadeDimmerD,
         &lbFadeDimmerD},
    };
    // Column 0 already holds the four origin buttons, so the fader columns start at 1.
    int col = 1;
    for (auto& f : faders) {
        *f.buttonSlot = NewSpeedButton(pl0, f.button, QString::fromLatin1(f.caption));
        *f.faderSlot = NewTrackBar(pl0, f.fader, 0, f.max, f.pos);
        *f.labelSlot = NewNamed<QLabel>(pl0, f.label);
        // The key command line reads the faders' tags as units: 1 is ms, 2 is %.
        (*f.faderSlot)->setProperty("Tag", f.max == 50 ? 1 : 2);
        // Button in row 0, fader over rows 1–2, label in row 3, so each column lines up with the
        // four origin buttons' rows 0–3.
        g->addWidget(*f.buttonSlot, 0, col);
        g->addWidget(*f.faderSlot, 1, col, 2, 1);
        g->addWidget(*f.labelSlot, 3, col);
        ++col;
    }
    u->addWidget(pl0);
    plm0 = NewPanel(u0, "plm0");
    auto* p = NewVBox(plm0);
    Output = new TTamorinOutputInterface(plm0);
    p->addWidget(Output, 1);
    sc0 = NewNamed<QScrollBar>(plm0, "sc0");
    sc0->setOrientation(Qt::Horizontal);
    // The value is a zero-based channel offset handed to the monitor; a page step of 2 makes a
    // page click move two channels.
    sc0->setRange(0, 4095);
    sc0->setPageStep(2);
    p->addWidget(sc0);
    u->addWidget(plm0, 1);

    connect(fadeDelay, &QSlider::valueChanged, this, Guard("fadeDelay", [this] { fadeDelayChange(); }));
    connect(fadeDelayPT, &QSlider::valueChanged, this, Guard("fadeDelayPT", [this] { fadeDelayPTChange(); }));
    connect(fadeDimmer, &QSlider::valueChanged, this, Guard("fadeDimmer", [this] { fadeDimmerChange(); }));
    connect(fadeDimmerD, &QSlider::valueChanged, this, Guard("fadeDimmerD", [this] { fadeDimmerDChange(); }));
    connect(bt0m, &QToolButton::clicked, this, Guard("bt0m", [this] { bt0mClick(); }));
    connect(bt0s, &QToolButton::clicked, this, Guard("bt0s", [this] { bt0sClick(); }));
    connect(bt0sm, &QToolButton::clicked, this, Guard("bt0sm", [this] { bt0smClick(); }));
    connect(bt0r, &QToolButton::clicked, this, Guard("bt0r", [this] { bt0rClick(); }));
    connect(sc0, &QScrollBar::valueChanged, this, Guard("sc0", [this] { sc0Change(); }));
    // Gives u0 a geometry for one universe before the first resize event arrives.
    RedrawUniverses(1);
    // Edit-DMX controls: the key command line offers them in that mode only.
    for (TSpeedButton* b : findChildren<TSpeedButton*>())
        b->setProperty("Tag", 1);
}

void TOutputPanel::SetProcessOutput(TProcessOutput* Processor)
{
    processor_ = Processor;
    // The monitor gets the same processor, so monitor and faders always work on one processor.
    Output->SetProcessOutput(Processor);
}

void TOutputPanel::fadeDelayChange()
{
    if (processor_)
        processor_->MasterDelay = fadeDelay->value();
    // The label shows the fader position times 20 through FormatTime; position 25 gives
    // FormatTime(500).
    lbFadeDelay->setText(FormatTime(fadeDelay->value() * 20));
}

void TOutputPanel::fadeDelayPTChange()
{
    if (processor_)
        processor_->SetPanTiltDelay(std::uint8_t(fadeDelayPT->value()));
    lbFadeDelayPT->setText(FormatTime(fadeDelayPT->value() * 20));
}

void TOutputPanel::fadeDimmerChange()
{
    // The dimmer fader is inverted: at its starting position 100 the processor gets 0, and at 30
    // it gets 70. The label shows the fader's own position as a percentage.
    if (processor_)
        processor_->SetMasterDimming(std::uint8_t(100 - fadeDimmer->value()));
    lbFadeDimmer->setText(QString::number(fadeDimmer->value()) + QLatin1Char('%'));
}

void TOutputPanel::fadeDimmerDChange()
{
    if (processor_)
        processor_->SetDimmer(std::uint8_t(100 - fadeDimmerD->value()));
    lbFadeDimmerD->setText(QString::number(fadeDimmerD->value()) + QLatin1Char('%'));
}

void TOutputPanel::ApplyFaders()
{
    // The handlers are called directly because setting a slider to the value it already has emits
    // no valueChanged. This is how a newly attached processor takes the current positions.
    fadeDelayChange();
    fadeDelayPTChange();
    fadeDimmerChange();
    fadeDimmerDChange();
}

void TOutputPanel::bt0mClick()
{
    if (processor_)
        processor_->AllManual();
}

void TOutputPanel::bt0sClick()
{
    if (processor_)
        processor_->AllFromScene();
}

void TOutputPanel::bt0smClick()
{
    if (!processor_)
        return;
    processor_->CopyScene();
    // Only S>M and Reset emit this, because they rewrite the manual values; Man and Sce only
    // switch where the output takes its values from.
    emit ManualValuesChanged();
}

void TOutputPanel::bt0rClick()
{
    if (!processor_)
        return;
    processor_->ResetAll();
    emit ManualValuesChanged();
}

void TOutputPanel::sc0Change() { Output->SetChPosition(sc0->value()); }

void TOutputPanel::LocateChannel(std::int32_t StartChannel)
{
    // StartChannel counts from 1 and the scroll bar from 0: channel 1 gives 0, channel 0 clamps to
    // 0, and 5000 clamps to 4095.
    sc0->setValue(std::clamp(StartChannel - 1, sc0->minimum(), sc0->maximum()));
}

void TOutputPanel::RedrawUniverses(std::int32_t UniverseCount)
{
    // Counts outside 1–4 are held to that range. u0 starts 2 px in and is 4 px narrower than the
    // page, and it loses 5 px of height for each universe beyond the first. With 3 universes on a
    // 300 px page the height is 290. Sizes that would go negative become 0.
    universeCount_ = std::clamp(UniverseCount, 1, 4);
    u0->setGeometry(2, 0, std::max(width() - 4, 0), std::max(height() - (universeCount_ - 1) * 5, 0));
    u0->setVisible(true);
}

void TOutputPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The base handler runs first, then u0 is refitted with the stored count.
    RedrawUniverses(universeCount_);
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

void TOutputPanel::SetDelay(std::int32_t Value) { MoveFader(fadeDelay, Value); }

void TOutputPanel::SetDelayPT(std::int32_t Value) { MoveFader(fadeDelayPT, Value); }

void TOutputPanel::SetDimmerD(std::int32_t Value) { MoveFader(fadeDimmerD, Value); }

void TOutputPanel::SetDimmer(std::int32_t Value) { MoveFader(fadeDimmer, Value); }

// QSlider::setValue clamps to 0–50, so stepping past an end stays there. The handler runs only
// when the value actually changes.
void TOutputPanel::StepDelay(int Step) { fadeDelay->setValue(fadeDelay->value() + Step); }

void TOutputPanel::SetManualValue(std::int32_t Channel, std::int32_t Value)
{
    // Unlike the fader handlers, these processor calls do not check processor_, so
    // SetProcessOutput must have been called first.
    processor_->ValuesManual[static_cast<std::uint16_t>(Channel)] = static_cast<std::uint8_t>(Value);
}

void TOutputPanel::SetAllFromScene(bool FromScene)
{
    if (FromScene)
        processor_->AllFromScene();
    else
        processor_->AllManual();
}

void TOutputPanel::SetBlackout(bool On) { processor_->SetBlackout(On); }

void TOutputPanel::ToggleBlackout() { processor_->SetBlackout(!processor_->Blackout()); }

void TOutputPanel::ToggleSpecialBlackout() { processor_->SetSpecialBlackout(!processor_->SpecialBlackout()); }

std::int32_t TOutputPanel::DelayPosition() const { return fadeDelay->value(); }

// The slider clamps Position to 0–50 (80 becomes 50), so the caller gets back the position
// actually taken.
std::int32_t TOutputPanel::MoveDelay(std::int32_t Position)
{
    fadeDelay->setValue(Position);
    return fadeDelay->value();
}

void TOutputPanel::ClearDevices() { Output->ClearNames(); }

void TOutputPanel::AddDevice(const TDevice& Device) { Output->AddNames(Device); }

QString TOutputPanel::ChannelName(std::int32_t Channel) const { return Output->ChannelName(Channel); }

std::int32_t TOutputPanel::FixtureCount() const { return Output->FixtureCount(); }

TRecFixture TOutputPanel::Fixture(std::int32_t Index) const { return Output->Fixture(Index); }

QStringList TOutputPanel::GetListOfChannelNames() const { return Output->GetListOfChannelNames(); }

void TOutputPanel::ShowMode(bool EditMode)
{
    // Outside edit mode the monitor shows playback and the origin buttons and faders are hidden.
    Output->SetPlaybackMode(!EditMode);
    pl0->setVisible(EditMode);
}

void TOutputPanel::StartMonitor()
{
    // The precise timer type is set before starting, so it governs the run from the first tick.
    Output->Timer->setTimerType(Qt::PreciseTimer);
    Output->Timer->start();
}
