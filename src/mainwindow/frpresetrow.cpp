/*
 * Builds the preset row: one framed button per preset, each holding a key label and a name label,
 * laid out over the row's width. A left press recalls a preset's desk and a right press stores the
 * current desk under a name the user enters. The playback desk is reached only through the
 * TPresetDeskLink interface. Attach also hands the row's TPresets to the show as its presets
 * section. A recall sets the stage first, then the engine's locks and the states' triggers, and
 * only then asks the desk to show and play the result.
 */
#include "mainwindow/frpresetrow.h"

#include "common/language.h"
#include "common/reporter.h"
#include "mainwindow/frmainwidgets.h"
#include "mainwindow/guard.h"
#include "mainwindow/rowlayout.h"
#include "show/engine.h"
#include "show/showfile.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>

TPresetButton::TPresetButton(QWidget* parent, int Tag) : QFrame(parent), tag_(Tag) { setProperty("Tag", Tag); }

void TPresetButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(Qt::white);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TPresetButton::mousePressEvent(QMouseEvent* event)
{
    // buttons() is ORed with button() so that the pressed button is always included in the set
    // passed on.
    const Qt::MouseButtons buttons = event->buttons() | event->button();
    // The callback runs inside Guarded under the handler's name. The event is accepted in every
    // case, so the press does not reach the row.
    Guarded(QStringLiteral("MouseDownPreset"), [&] {
        if (OnMouseDown)
            OnMouseDown(buttons);
    });
    event->accept();
}

TPresetRow::TPresetRow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlPresets"));
    setFixedHeight(40);
    for (int i = 0; i < PRESET_COUNT; ++i) {
        const auto at = static_cast<std::size_t>(i);
        auto* b = new TPresetButton(this, i);
        WPresetButton[at] = b;
        // Both labels are children of the button and pass mouse events through, so a press
        // anywhere on the button reaches TPresetButton::mousePressEvent.
        WPresetLabel[at] = NewRowLabel(b, true, PresetKeyLabel(i));
        WPresetLabelName[at] = NewRowLabel(b, false);
        for (QLabel* l : {WPresetLabel[at], WPresetLabelName[at]}) {
            l->setProperty("Tag", i);
            l->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        b->OnMouseDown = [this, i](Qt::MouseButtons buttons) { MouseDownPreset(i, buttons); };
    }
    // The first layout uses the row's size at construction; resizeEvent lays the row out again
    // later.
    RefreshPresetButtons();
}

void TPresetRow::Attach(TShow* Show, TEngine* Engine, TPresetDeskLink* Desk)
{
    show_ = Show;
    engine_ = Engine;
    desk_ = Desk;
    // The show from then on reads and writes the presets through this row's Presets; a null show
    // is only stored.
    if (Show)
        Show->SetPresetsSection(&Presets);
}

TPresetDesk TPresetRow::CurrentDesk() const
{
    TPresetDesk d;
    // Without a desk the stage is 0 and the positions keep their default. Without an engine every
    // lock reads -1.
    const std::int32_t page = desk_ ? desk_->CurrentStage() : 0;
    d.Stage = static_cast<std::int16_t>(page);
    if (desk_)
        d.Position = desk_->FaderPositions();
    for (int i = 0; i < PRESET_FADERS; ++i) {
        const auto at = static_cast<std::size_t>(i);
        d.Lock[at] = engine_ ? engine_->WPlaybackLock[at] : std::int16_t(-1);
        const TState* state = show_ ? show_->States.Locate(page, i) : nullptr;
        // A fader records a trigger only when a state exists at that cell of the current page and
        // is triggered.
        d.Trigger[at] = state && state->Triggered();
    }
    return d;
}

void TPresetRow::LoadPreset(int Index)
{
    if (Index < 0 || Index >= PRESETS || !show_ || !engine_ || !desk_)
        return;
    const TPresetDesk d = Presets.Presets[static_cast<std::size_t>(Index)].Desk();
    // The stage is recalled before the locks and triggers are written, and the desk is shown only
    // after all of them are set.
    desk_->RecallStage(d.Stage);
    std::array<bool, PRESET_FADERS> triggered{};
    for (int i = 0; i < PRESET_FADERS; ++i) {
        const auto at = static_cast<std::size_t>(i);
        engine_->WPlaybackLock[at] = d.Lock[at];
        TState* state = show_->States.Locate(d.Stage, i);
        if (state)
            state->SetTriggered(d.Trigger[at]);
        // A trigger is shown only where the stored page has a state at that cell, matching the
        // states actually changed.
        triggered[at] = state && d.Trigger[at];
    }
    desk_->RecallDesk(d, triggered);
    show_->Modified = true;
    emit PresetLoaded(Index);
}

void TPresetRow::SetPreset(int Index)
{
    if (Index < 0 || Index >= PRESETS || !show_)
        return;
    TPreset& preset = Presets.Presets[static_cast<std::size_t>(Index)];
    QString name = preset.PresetName;
    // The dialog opens with the preset's current name. Any result other than mrOk leaves the
    // preset unchanged.
    if (AskInput(window()->windowTitle(), LPresetName, name) != mrOk)
        return;
    preset.Store(name, CurrentDesk());
    RefreshPresetButtons();
    show_->Modified = true;
}

void TPresetRow::RefreshPresetButtons()
{
    const std::vector<TRowColumn> columns = RowColumns(width(), PRESET_COUNT, PRESET_COUNT + 1);
    // The height comes from the ButtonHeight callback when it is set, and otherwise from the row
    // itself.
    const int h = (ButtonHeight ? ButtonHeight() : height()) ;
    for (int k = 0; k < PRESET_COUNT; ++k) {
        const auto at = static_cast<std::size_t>(k);
        const TRowColumn& c = columns[at];
        WPresetButton[at]->setGeometry(c.Left, 0, c.Width, h);
        WPresetLabel[at]->setGeometry(0, 5, c.Width, 15);
        WPresetLabelName[at]->setGeometry(0, 22, c.Width, 15);
        // The names are refreshed along with the geometry, so this call also shows a newly stored
        // name.
        WPresetLabelName[at]->setText(Presets.Presets[at].PresetName);
    }
}

void TPresetRow::MouseDownPreset(int Tag, Qt::MouseButtons Buttons)
{
    if (Tag < 0 || Tag >= PRESETS)
        return;
    // A press with both buttons first stores the current desk and then recalls it.
    if (Buttons & Qt::RightButton)
        SetPreset(Tag);
    if (Buttons & Qt::LeftButton)
        LoadPreset(Tag);
}

void TPresetRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    RefreshPresetButtons();
}
