/*
 * Builds the row of quick-macro buttons, each a frame with a key label and a macro-name label
 * lying over it, and turns mouse presses on a button into the window's held-key flags. Attach
 * supplies the show, the engine and those flags; until then the key timer, the playback refresh
 * and the editor return without doing anything. Each tick of tmrKeyTimer lets Keys turn the held
 * flags into active macros and channel overrides, sets every button's pressed look from Keys, then
 * applies the state playbacks' levels. NewShow clears the keys, the flags and the playbacks and
 * rebuilds the overrides from the show's macros, or from an empty set when there is no show.
 */
#include "mainwindow/frquickmacrorow.h"

#include "common/language.h"
#include "editors/frquickmacroeditor.h"
#include "mainwindow/frmainwidgets.h"
#include "mainwindow/guard.h"
#include "mainwindow/rowlayout.h"
#include "show/engine.h"
#include "show/showfile.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

TQuickMacroButton::TQuickMacroButton(QWidget* parent, int Tag) : QFrame(parent), tag_(Tag)
{
    // The tag is also kept as a Qt property, matching the "Tag" property the row's constructor
    // puts on the labels.
    setProperty("Tag", Tag);
}

void TQuickMacroButton::SetDown(bool Value)
{
    // Only a real change repaints.
    if (FDown == Value)
        return;
    FDown = Value;
    update();
}

void TQuickMacroButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // One pixel narrower and shorter, so the frame's right and bottom edges are drawn inside the
    // widget.
    const QRect r = rect().adjusted(0, 0, -1, -1);
    if (FDown) {
        p.fillRect(rect(), Qt::white);
        p.setPen(Qt::black);
    } else {
        p.setPen(Qt::white);
    }
    p.drawRect(r);
}

void TQuickMacroButton::mousePressEvent(QMouseEvent* event)
{
    // The button that caused the press is or-ed in, so it is always in the set passed on, together
    // with any buttons already held.
    const Qt::MouseButtons buttons = event->buttons() | event->button();
    Guarded(QStringLiteral("MouseDownQuickMacro"), [&] {
        if (OnMouseDown)
            OnMouseDown(buttons);
    });
    // Accepting the event stops Qt from passing the press on to the row behind the button.
    event->accept();
}

void TQuickMacroButton::mouseReleaseEvent(QMouseEvent* event)
{
    Guarded(QStringLiteral("MouseUpQuickMacro"), [&] {
        if (OnMouseUp)
            OnMouseUp();
    });
    event->accept();
}

TQuickMacroRow::TQuickMacroRow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlQuickMacros"));
    // The buttons are made height() - 2 tall, which is 39 pixels at this fixed height of 41.
    setFixedHeight(41);
    for (int i = 0; i < QUICK_MACRO_COUNT; ++i) {
        const auto at = static_cast<std::size_t>(i);
        auto* b = new TQuickMacroButton(this, i);
        WQuickMacroButton[at] = b;
        WQuickMacroLabel[at] = NewRowLabel(b, true, QuickMacroKeyLabel(i));
        WQuickMacroLabelName[at] = NewRowLabel(b, false);
        for (QLabel* l : {WQuickMacroLabel[at], WQuickMacroLabelName[at]}) {
            l->setProperty("Tag", i);
            // The button takes the labels' clicks.
            l->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        // Each lambda captures its own index by value, so each button reports its own key to the
        // row.
        b->OnMouseDown = [this, i](Qt::MouseButtons buttons) { MouseDownQuickMacro(i, buttons); };
        b->OnMouseUp = [this, i] { MouseUpQuickMacro(i); };
    }
    // The first layout runs at the starting width, and with no show yet every name label is left
    // empty.
    RefreshQuickMacroButtons();
}

void TQuickMacroRow::Attach(TShow* Show, TEngine* Engine, TQuickMacroFlags* KeyPressed)
{
    show_ = Show;
    engine_ = Engine;
    keyPressed_ = KeyPressed;
    // Without an engine, every state playback is set to null.
    for (int q = 0; q < QUICK_MACRO_STATE_KEYS; ++q)
        StatePlaybacks.Playback[static_cast<std::size_t>(q)] =
            Engine ? Engine->WQuickMacroPlayback[static_cast<std::size_t>(q)].get() : nullptr;
    // The keys' next-value callback leaves the row only as the NextValueRequested signal.
    Keys.PNextValue = [this](const QString& Code) { emit NextValueRequested(Code); };
}

void TQuickMacroRow::tmrKeyTimer()
{
    if (!show_ || !keyPressed_)
        return;
    // Tick reads the held flags and the show's macros and writes the channel overrides. The
    // buttons and levels below are updated after it, so they show this tick's result.
    Keys.Tick(*keyPressed_, show_->QuickMacros, WPQuickMacroChannelOutputs);
    for (int k = 0; k < QUICK_MACRO_COUNT; ++k)
        WQuickMacroButton[static_cast<std::size_t>(k)]->SetDown(Keys.Active(k));
    StatePlaybacks.ApplyLevels(Keys);
}

void TQuickMacroRow::RefreshQuickMacroButtons()
{
    // RowColumns divides the row's width into QUICK_MACRO_COUNT columns. The label geometries are
    // relative to their button, so the name label at y 22 and 15 high ends at 37, inside a
    // 39-pixel button.
    const std::vector<TRowColumn> columns = RowColumns(width(), QUICK_MACRO_COUNT, QUICK_MACRO_COUNT);
    for (int k = 0; k < QUICK_MACRO_COUNT; ++k) {
        const auto at = static_cast<std::size_t>(k);
        const TRowColumn& c = columns[at];
        WQuickMacroButton[at]->setGeometry(c.Left, 0, c.Width, height() - 2);
        WQuickMacroLabel[at]->setGeometry(0, 5, c.Width, 15);
        WQuickMacroLabelName[at]->setGeometry(0, 22, c.Width, 15);
        // With no show, or a key with no macro, the name label is emptied.
        const TMacro* macro = show_ ? QuickMacroOfKey(show_->QuickMacros, k) : nullptr;
        WQuickMacroLabelName[at]->setText(macro ? macro->DisplayName : QString());
    }
}

void TQuickMacroRow::RefreshQuickMacroPlayback()
{
    if (show_)
        StatePlaybacks.RefreshQuickMacroPlayback(show_->QuickMacros, show_->States, Keys);
}

void TQuickMacroRow::NewShow()
{
    Keys.NewShow();
    if (keyPressed_)
        keyPressed_->fill(false);
    StatePlaybacks.Clear();
    // A static empty macro set gives BuildQuickMacroOverrides a valid reference when no show is
    // attached.
    static const TMacros none;
    BuildQuickMacroOverrides(Keys, show_ ? show_->QuickMacros : none, WPQuickMacroChannelOutputs);
    for (TQuickMacroButton* b : WQuickMacroButton)
        b->SetDown(false);
}

void TQuickMacroRow::MouseDownQuickMacro(int Tag, Qt::MouseButtons Buttons)
{
    // Tags outside the key range are ignored.
    if (Tag < 0 || Tag >= QUICK_MACRO_COUNT)
        return;
    // Left only sets the held flag, and the key timer acts on it at its next tick. A press with
    // both left and right held does both.
    if ((Buttons & Qt::LeftButton) && keyPressed_)
        (*keyPressed_)[static_cast<std::size_t>(Tag)] = true;
    if ((Buttons & Qt::RightButton) && WPMode == pmZezeDIR)
        EditQuickMacro(Tag);
}

void TQuickMacroRow::MouseUpQuickMacro(int Tag)
{
    // Any release clears the flag; nothing happens without the flags.
    if (Tag < 0 || Tag >= QUICK_MACRO_COUNT || !keyPressed_)
        return;
    (*keyPressed_)[static_cast<std::size_t>(Tag)] = false;
}

void TQuickMacroRow::EditQuickMacro(int Index)
{
    if (!show_ || !engine_)
        return;
    {
        TfrmQuickMacroEditor editor(window());
        editor.EditQuickMacro(Index, show_->States, show_->QuickMacros, show_->Devices, engine_->WProcessOutput,
                              keyPressed_, &show_->Modified);
    }
    // The editor may have changed the macros, so the playbacks and then the buttons and name
    // labels are rebuilt.
    RefreshQuickMacroPlayback();
    RefreshQuickMacroButtons();
}

void TQuickMacroRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The columns depend on the width, so every resize lays the buttons out again.
    RefreshQuickMacroButtons();
}

void TQuickMacroRow::RefreshTexts()
{
    for (std::size_t i = 0; i < WQuickMacroButton.size(); ++i) {
        SetHint(WQuickMacroButton[i], LHintQuickMacro);
        SetHint(WQuickMacroLabel[i], LHintQuickMacro);
        SetHint(WQuickMacroLabelName[i], LHintQuickMacro);
    }
}

void TQuickMacroRow::SwitchMacro(int Index, bool On)
{
    // Keys takes the switch first, so anyone handling MacroSwitched already sees it in Keys.
    Keys.SwitchMacro(Index, On);
    update();
    emit MacroSwitched(Index, On);
}
