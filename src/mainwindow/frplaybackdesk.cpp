/*
 * Builds the playback desk: a row of vertical faders (0 to 255), each with a level label and
 * checkable buttons, plus a control column for the playback time factor and a common trigger.
 * Attach hands over the show, the engine and the state row; until all three are set, the handlers
 * that need them do nothing. A fader move refreshes the dimmer levels, the labels and the state
 * buttons. Clicking lock or trigger writes to the engine's lock table or to the located state and
 * marks the show modified. RefreshMode enables the control buttons and either reloads the
 * playbacks or stops them, depending on the mode.
 */
#include "mainwindow/frplaybackdesk.h"

#include "common/dmxpublic.h"
#include "common/language.h"
#include "mainwindow/frmainwidgets.h"
#include "mainwindow/frstaterow.h"
#include "mainwindow/guard.h"
#include "mainwindow/statecapture.h"
#include "show/engine.h"
#include "show/showfile.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

TPlaybackDesk::TPlaybackDesk(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlPlaybackArea"));
    // The desk is one horizontal box: the fader panel takes all spare width (stretch 1), and the
    // control column to its right has a fixed width of 42.
    auto* l = NewHBox(this);
    pnlPlayback = NewPanel(this, "pnlPlayback");
    // One column per fader, placed by pnlPlaybackResize.
    for (int i = 0; i < STATE_COLUMNS; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // The faders are placed by hand in pnlPlaybackResize, not by a layout. The "Tag" property
        // holds the column index.
        auto* fader = new QSlider(Qt::Vertical, pnlPlayback);
        fader->setRange(0, 255);
        fader->setValue(0);
        fader->setTickInterval(26);
        fader->setTickPosition(QSlider::TicksBothSides);
        fader->setProperty("Tag", i);
        WPlaybackFader[at] = fader;
        auto* label = new QLabel(pnlPlayback);
        label->setAlignment(Qt::AlignCenter);
        QFont f = label->font();
        f.setPointSize(14);
        label->setFont(f);
        label->setFixedHeight(30);
        // The level stands over the fader's foot: the handle at 0 lies under it.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        WPlaybackStateLabel[at] = label;
        // Only the columns before INPUT_COLUMN get trigger and lock buttons, so those two arrays
        // hold one entry fewer than the fader and blackout arrays.
        if (i < INPUT_COLUMN) {
            // Each is a toggle of its own, not one of a group.
            WPlaybackTriggerButton[at] = new TSpeedButton(pnlPlayback);
            WPlaybackTriggerButton[at]->setText(QStringLiteral("T"));
            WPlaybackLockButton[at] = new TSpeedButton(pnlPlayback);
            WPlaybackLockButton[at]->setText(QStringLiteral("L"));
            for (auto* t : {WPlaybackTriggerButton[at], WPlaybackLockButton[at]}) {
                t->setCheckable(true);
                t->setProperty("Tag", 1);
            }
        }
        WPlaybackBlackout[at] = new TSpeedButton(pnlPlayback);
        WPlaybackBlackout[at]->setText(QStringLiteral("B"));
        WPlaybackBlackout[at]->setCheckable(true);
        WPlaybackBlackout[at]->setProperty("Tag", 1);
    }
    l->addWidget(pnlPlayback, 1);
    // The panel has no layout, so its resize events are caught here to lay out the columns again.
    pnlPlayback->installEventFilter(this);

    pnlPlaybackControl = NewPanel(this, "pnlPlaybackControl");
    pnlPlaybackControl->setFixedWidth(42);
    auto* c = NewVBox(pnlPlaybackControl);
    btTimeFactorZero = NewSpeedButton(pnlPlaybackControl, "btTimeFactorZero", QStringLiteral("Zero"));
    btFadeTimeFactorPlayback = NewSpeedButton(pnlPlaybackControl, "btFadeTimeFactorPlayback", QStringLiteral("TFact"));
    // The time factor fader runs from 0 to 1000 and starts at 100, the same value the Zero button
    // restores.
    fadeTimeFactorPlayback = NewTrackBar(pnlPlaybackControl, "fadeTimeFactorPlayback", 0, 1000, 100);
    fadeTimeFactorPlayback->setTickInterval(50);
    lbTimeFactorPlayback = NewNamed<QLabel>(pnlPlaybackControl, "lbTimeFactorPlayback");
    btTrigger = NewSpeedButton(pnlPlaybackControl, "btTrigger", QStringLiteral("<-"));
    QFont bold = btTrigger->font();
    bold.setBold(true);
    btTrigger->setFont(bold);
    c->addWidget(btTimeFactorZero);
    c->addWidget(btFadeTimeFactorPlayback);
    c->addWidget(fadeTimeFactorPlayback, 1);
    c->addWidget(lbTimeFactorPlayback);
    c->addWidget(btTrigger);
    l->addWidget(pnlPlaybackControl);
    // The label is filled once here because the initial value set at creation emits no change
    // signal.
    lbTimeFactorPlayback->setText(PlaybackTimeFactorText(fadeTimeFactorPlayback->value()));
    // The key command line offers the time factor's button in both modes and reads
    // its fader's tag as the unit; the other two buttons belong to playback mode.
    fadeTimeFactorPlayback->setProperty("Tag", 9);
    btFadeTimeFactorPlayback->setProperty("Tag", 0);
    btTimeFactorZero->setProperty("Tag", 1);
    btTrigger->setProperty("Tag", 1);

    // Signals are connected only after every widget exists. Each handler is wrapped by Guard under
    // the name it reports, and each lambda captures the column index by value.
    for (int i = 0; i < STATE_COLUMNS; ++i) {
        const auto at = static_cast<std::size_t>(i);
        connect(WPlaybackFader[at], &QSlider::valueChanged, this,
                Guard("OnChangePlaybackFader", [this, i] { OnChangePlaybackFader(i); }));
        if (i < INPUT_COLUMN) {
            connect(WPlaybackLockButton[at], &QToolButton::clicked, this,
                    Guard("OnClickPlaybackLock", [this, i] { OnClickPlaybackLock(i); }));
            connect(WPlaybackTriggerButton[at], &QToolButton::clicked, this,
                    Guard("OnClickPlaybackTrigger", [this, i] { OnClickPlaybackTrigger(i); }));
        }
    }
    connect(fadeTimeFactorPlayback, &QSlider::valueChanged, this,
            Guard("fadeTimeFactorPlayback", [this] { fadeTimeFactorPlaybackChange(); }));
    connect(btTimeFactorZero, &QToolButton::clicked, this,
            Guard("btTimeFactorZero", [this] { btTimeFactorZeroClick(); }));
    connect(btFadeTimeFactorPlayback, &QToolButton::clicked, this,
            Guard("btFadeTimeFactorPlayback", [this] { btFadeTimeFactorPlaybackClick(); }));
    connect(btTrigger, &QToolButton::clicked, this, Guard("btTrigger", [this] { btTriggerClick(); }));
}

bool TPlaybackDesk::eventFilter(QObject* watched, QEvent* event)
{
    // The base class still receives the event afterwards, so the filter never consumes it.
    if (watched == pnlPlayback && event->type() == QEvent::Resize)
        pnlPlaybackResize();
    return QWidget::eventFilter(watched, event);
}

void TPlaybackDesk::pnlPlaybackResize()
{
    const int width = pnlPlayback->width();
    const int height = pnlPlayback->height();
    // The panel's width minus a 30-pixel left margin is split evenly between the columns; for
    // example a width of 1730 with 17 columns gives w = 100. The clamp keeps a narrow panel from
    // producing negative sizes.
    const int w = std::max(0, (width - 30) / STATE_COLUMNS);
    // Three buttons share a column, less 4 pixels of spacing; for w = 100 each is 32 wide, placed
    // at left+2, left+34 and left+66.
    const int buttonWidth = std::max(0, (w - 4) / 3);
    int left = 30;
    for (int i = 0; i < STATE_COLUMNS; ++i) {
        const auto at = static_cast<std::size_t>(i);
        QSlider* fader = WPlaybackFader[at];
        // A fader never grows beyond its size hint and is centred in its column; it runs from y 30
        // down to 40 pixels above the panel's bottom.
        const int faderWidth = std::min(fader->sizeHint().width(), w);
        fader->setGeometry(left + (w - faderWidth) / 2, 30, faderWidth, std::max(0, height - 70));
        WPlaybackStateLabel[at]->setGeometry(left, pnlPlayback->y() + height - 75, w, 30);
        if (i < INPUT_COLUMN) {
            WPlaybackTriggerButton[at]->setGeometry(left + 2, 5, buttonWidth, 20);
            WPlaybackLockButton[at]->setGeometry(left + 2 + buttonWidth, 5, buttonWidth, 20);
            WPlaybackBlackout[at]->setGeometry(left + 2 + 2 * buttonWidth, 5, buttonWidth, 20);
        } else {
            // The INPUT column has no trigger or lock button, so its blackout button spans the
            // column less 4 pixels.
            WPlaybackBlackout[at]->setGeometry(left, 5, std::max(0, w - 4), 20);
        }
        left += w;
    }
}

// Only stores the pointers, with no refresh; nothing here takes ownership or checks for null.
void TPlaybackDesk::Attach(TShow* Show, TEngine* Engine, TStateRow* Row)
{
    show_ = Show;
    engine_ = Engine;
    row_ = Row;
}

std::array<std::uint8_t, STATE_COLUMNS> TPlaybackDesk::FaderPositions() const
{
    std::array<std::uint8_t, STATE_COLUMNS> positions{};
    for (std::size_t i = 0; i < positions.size(); ++i)
        positions[i] = static_cast<std::uint8_t>(std::clamp(WPlaybackFader[i]->value(), 0, 255));
    return positions;
}

void TPlaybackDesk::RefreshPlaybackValues()
{
    const auto positions = FaderPositions();
    for (int i = 0; i < STATE_COLUMNS; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // FaderLevel turns a raw position into the level. The same level goes to the engine's
        // dimmer, the label text and the state button's percent.
        const std::uint8_t level = FaderLevel(positions[at]);
        if (engine_)
            engine_->WPlayback[at]->SetDimmer(level);
        WPlaybackStateLabel[at]->setText(QString::number(level));
        if (row_)
            row_->WStateButton[at]->SetPercent(level);
    }
}

void TPlaybackDesk::LoadPlaybackStages(bool ChangedMode)
{
    if (!show_ || !engine_ || !row_)
        return;
    // The current page and the live fader positions are passed along, so the engine loads each
    // playback at the position where its fader stands.
    engine_->LoadPlaybackStages(show_->States, row_->WStatePage, FaderPositions(), ChangedMode);
}

void TPlaybackDesk::ToggleFader(int ID)
{
    if (ID < 0 || ID >= STATE_COLUMNS)
        return;
    QSlider* f = WPlaybackFader[static_cast<std::size_t>(ID)];
    // A fader at its minimum goes to its maximum, and from anywhere else it goes to its minimum;
    // for example 128 → 0 and 0 → 255. setValue fires valueChanged, which refreshes the levels
    // whenever the value changes.
    f->setValue(f->value() == f->minimum() ? f->maximum() : f->minimum());
}

void TPlaybackDesk::ShowLockTrigger(int I, bool Locked, bool Triggered)
{
    // Columns at or beyond INPUT_COLUMN have no lock or trigger buttons, so they are ignored.
    if (I < 0 || I >= INPUT_COLUMN)
        return;
    // setChecked does not emit clicked, so showing the state here does not run OnClickPlaybackLock
    // or OnClickPlaybackTrigger.
    WPlaybackLockButton[static_cast<std::size_t>(I)]->setChecked(Locked);
    WPlaybackTriggerButton[static_cast<std::size_t>(I)]->setChecked(Triggered);
}

void TPlaybackDesk::OnChangePlaybackFader(int /*I*/) { RefreshPlaybackValues(); }

void TPlaybackDesk::OnClickPlaybackLock(int I)
{
    if (!show_ || !engine_ || !row_ || I < 0 || I >= INPUT_COLUMN)
        return;
    const auto at = static_cast<std::size_t>(I);
    TSpeedButton* button = WPlaybackLockButton[at];
    bool unlocked = false;
    // The button has already toggled when clicked arrives. Checked means lock to the current page;
    // unchecked means release the lock.
    if (button->isChecked()) {
        if (show_->States.Locate(row_->WStatePage, I)) {
            // The lock holds the stage number, and -1 means unlocked.
            engine_->WPlaybackLock[at] = static_cast<std::int16_t>(row_->WStatePage);
            show_->Modified = true;
        } else {
            // Nothing to hold on an empty cell.
            button->setChecked(false);
        }
    } else {
        // Unchecking a fader that was not locked leaves the show unmodified and causes no reload.
        unlocked = engine_->WPlaybackLock[at] != -1;
        engine_->WPlaybackLock[at] = -1;
        if (unlocked)
            show_->Modified = true;
    }
    row_->RefreshStateNames();
    // Only a released lock reloads the playbacks, so that the fader returns to the current page's
    // state. The lock flag ChangedMode is false, so locked faders keep theirs.
    if (unlocked)
        LoadPlaybackStages(false);
}

void TPlaybackDesk::OnClickPlaybackTrigger(int I)
{
    if (!show_ || !engine_ || !row_ || I < 0 || I >= INPUT_COLUMN)
        return;
    const auto at = static_cast<std::size_t>(I);
    TSpeedButton* button = WPlaybackTriggerButton[at];
    // The state the fader plays: its locked stage's when it is locked.
    const std::int16_t lock = engine_->WPlaybackLock[at];
    TState* state = show_->States.Locate(lock != -1 ? lock : row_->WStatePage, I);
    if (!state) {
        // A fader with no state at that cell cannot hold a trigger, so the button is reset.
        button->setChecked(false);
        return;
    }
    state->SetTriggered(button->isChecked());
    show_->Modified = true;
}

void TPlaybackDesk::btTriggerClick()
{
    if (!engine_)
        return;
    // Every playback fader is triggered in turn. The INPUT playback is included only if
    // PLAYBACK_FADER_COUNT reaches it.
    for (int i = 0; i < PLAYBACK_FADER_COUNT; ++i)
        engine_->WPlayback[static_cast<std::size_t>(i)]->Trigger();
}

void TPlaybackDesk::fadeTimeFactorPlaybackChange()
{
    const int position = fadeTimeFactorPlayback->value();
    // The show is marked modified even before an engine is attached; the label is kept in step as
    // well.
    if (show_)
        show_->Modified = true;
    lbTimeFactorPlayback->setText(PlaybackTimeFactorText(position));
    if (!engine_)
        return;
    for (int i = 0; i < PLAYBACK_FADER_COUNT; ++i)
        engine_->WPlayback[static_cast<std::size_t>(i)]->SetTimeFactor(PlaybackTimeFactor(position));
}

void TPlaybackDesk::btTimeFactorZeroClick()
{
    {
        // The blocker keeps setValue from emitting valueChanged, and the explicit call below then
        // runs the handler exactly once. This holds even when the fader already stands at 100,
        // where setValue alone would emit nothing.
        const QSignalBlocker hold(fadeTimeFactorPlayback);
        fadeTimeFactorPlayback->setValue(100);
    }
    fadeTimeFactorPlaybackChange();
}

void TPlaybackDesk::btFadeTimeFactorPlaybackClick()
{
    // The button passes itself to the Command callback, which reads the time factor fader's tag,
    // 9, as the unit. With no callback set, the click does nothing.
    if (Command)
        Command(btFadeTimeFactorPlayback);
}

void TPlaybackDesk::RefreshMode()
{
    const bool playback = WPMode == pmPlayback;
    // The time factor fader stays enabled in both modes; only these three buttons follow the mode.
    btTimeFactorZero->setEnabled(playback);
    btFadeTimeFactorPlayback->setEnabled(playback);
    btTrigger->setEnabled(playback);
    if (playback) {
        // The levels are pushed first, then the stages load with ChangedMode true so that locked
        // faders reload as well.
        RefreshPlaybackValues();
        LoadPlaybackStages(true);
    } else {
        StopPlaybacks();
    }
}

void TPlaybackDesk::StopPlaybacks()
{
    if (!engine_)
        return;
    // A playback is never made active, so SetActive(false) alone would leave its
    // programs and pad running: each is stopped and its output cleared here.
    for (int i = 0; i < PLAYBACK_FADER_COUNT; ++i) {
        TPlayback& p = *engine_->WPlayback[static_cast<std::size_t>(i)];
        p.SetActive(false);
        p.PlaybackPrograms.SetActive(false);
        p.PlaybackPad->SetTimerEnabled(false);
        // Both output arrays are zeroed so that a stopped playback leaves no channel values
        // behind.
        p.ProcessOutput.ChannelOutArray.fill(0);
        p.ProcessOutput.ChannelOutValue.fill(0);
    }
}

void TPlaybackDesk::RefreshTexts()
{
    // Each hint is taken from the current language's strings, so this runs again after a language
    // change.
    SetWholeHint(btTimeFactorZero, LBtTimeFactorZero);
    SetWholeHint(btFadeTimeFactorPlayback, LBtFadeTimeFactorPlayback);
    SetWholeHint(btTrigger, LBtTrigger);
}
