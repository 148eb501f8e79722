/*
 * Implements the helpers the main window's panels share. These are factories for named controls
 * and margin-less layouts, hint setting and hint timing, clicks and fader moves made by code, a
 * palette setter that skips writes that change nothing, and a size tracker. The tracker keeps a
 * panel's last visible size in a dynamic property, updated by an event filter, so that ShownSize
 * can report it while the panel is hidden.
 */
#include "mainwindow/frmainwidgets.h"

#include "common/dmxutils.h"
#include "mainwindow/commanddispatch.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QSlider>
#include <QStyleFactory>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

TSpeedButton::TSpeedButton(QWidget* parent) : QToolButton(parent)
{
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
}

TStatusLight::TStatusLight(QWidget* parent) : QLabel(parent) {}

// clicked is emitted on every release, after the label's own handling, with no check of the button
// or of where the release happened.
void TStatusLight::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    emit clicked();
}

QVBoxLayout* NewVBox(QWidget* owner, int spacing)
{
    auto* l = new QVBoxLayout(owner);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(spacing);
    return l;
}

QHBoxLayout* NewHBox(QWidget* owner, int spacing)
{
    auto* l = new QHBoxLayout(owner);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(spacing);
    return l;
}

QWidget* NewPanel(QWidget* parent, const char* name) { return NewNamed<QWidget>(parent, name); }

TSpeedButton* NewSpeedButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = NewNamed<TSpeedButton>(parent, name);
    b->setText(caption);
    return b;
}

QSlider* NewTrackBar(QWidget* parent, const char* name, int min, int max, int pos)
{
    auto* s = NewNamed<QSlider>(parent, name);
    s->setOrientation(Qt::Vertical);
    s->setRange(min, max);
    s->setValue(pos);
    return s;
}

QMenu* NewMenu(QWidget* parent, const char* name) { return NewNamed<QMenu>(parent, name); }

QAction* NewMenuItem(QMenu* menu, const char* name)
{
    // The action is parented to its menu, which owns it.
    auto* a = new QAction(menu);
    a->setObjectName(QString::fromLatin1(name));
    menu->addAction(a);
    return a;
}

QMenu* NewSubMenu(QMenu* parent, const char* name)
{
    auto* m = new QMenu(parent);
    m->setObjectName(QString::fromLatin1(name));
    QAction* a = parent->addMenu(m);
    // The action the parent menu creates for the sub-menu is named too, so it can be found by name
    // like the other items.
    a->setObjectName(QString::fromLatin1(name) + QStringLiteral("Item"));
    return m;
}

QLabel* NewRowLabel(QWidget* parent, bool bold, const QString& caption)
{
    auto* l = new QLabel(caption, parent);
    l->setAlignment(Qt::AlignCenter);
    l->setAttribute(Qt::WA_TranslucentBackground);
    QFont f = l->font();
    f.setPointSize(9);
    f.setBold(bold);
    l->setFont(f);
    l->setFixedHeight(15);
    return l;
}

QFrame* NewRowButton(QWidget* parent, int index)
{
    auto* b = new QFrame(parent);
    b->setFrameShape(QFrame::Box);
    // The Tag property carries the cell's index, so a handler can tell the cells apart.
    b->setProperty("Tag", index);
    auto* l = NewVBox(b);
    // The top margin of 5 drops the cell's labels a little below the frame.
    l->setContentsMargins(0, 5, 0, 0);
    return b;
}

void SetHint(QWidget* control, const QString& text) { control->setToolTip(FBreakHint(text)); }

void SetWholeHint(QWidget* control, const QString& text) { control->setToolTip(text); }

void ShowHintText(const QPoint& globalPos, const QString& text, QWidget* control)
{
    // showText is given the long hide pause, so the hint stays until the mouse leaves the control.
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(globalPos, text, control, QRect(), HINT_HIDE_PAUSE_MS);
}

namespace {

// The application's style with no pause before a hint shows.
class THintTimingStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        // Only the wake-up delay is changed; every other hint comes from the wrapped style.
        if (hint == SH_ToolTip_WakeUpDelay)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

void ApplyHintTimings()
{
    // The style is already wrapped, so calling again does not nest a second proxy.
    if (dynamic_cast<THintTimingStyle*>(QApplication::style()))
        return;
    // A fresh copy of the style in use, so the window looks as before.
    QApplication::setStyle(new THintTimingStyle(QStyleFactory::create(QApplication::style()->name())));
}

void SetCaption(QMenu* subMenu, const QString& text) { subMenu->menuAction()->setText(text); }

void MoveFader(QSlider* Fader, std::int32_t Value, bool TimeFactor)
{
    // The slider holds a position outside its range at its end; its valueChanged
    // runs the fader's handler, as a move by the operator does.
    if (Fader)
        Fader->setValue(TrackBarPosition(Fader->maximum(), Value, TimeFactor));
}

void ClickControl(QWidget* Control)
{
    // The events are aimed at the control's centre, in both local and global coordinates.
    const QPointF at = QRectF(Control->rect()).center();
    const QPointF global = Control->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    // sendEvent is synchronous, so a button's clicked handlers have run before this returns.
    QApplication::sendEvent(Control, &press);
    QApplication::sendEvent(Control, &release);
}

void ClickDown(TSpeedButton* Button)
{
    Button->setChecked(true);
    emit Button->clicked(true);
}

void SetTextColor(QWidget* W, TColor Color)
{
    const QColor colour = TColorToQColor(Color);
    QPalette p = W->palette();
    // The refreshes set the same colour every second; resolving the palette again costs more than this look.
    const bool alreadySet = std::ranges::all_of(
        std::array{QPalette::Active, QPalette::Inactive, QPalette::Disabled}, [&](QPalette::ColorGroup g) {
            return p.isBrushSet(g, QPalette::WindowText) && p.color(g, QPalette::WindowText) == colour;
        });
    if (alreadySet)
        return;
    p.setColor(QPalette::WindowText, colour);
    W->setPalette(p);
}

namespace {

const char* const ShownSizeProperty = "shownSize";

class TShownSizeWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        // A resize that happens while the widget is hidden is not recorded, so the last shown size
        // survives the splitter squeezing the panel.
        if (Event->type() == QEvent::Resize || Event->type() == QEvent::Show) {
            auto* w = static_cast<QWidget*>(Watched);
            if (w->isVisible())
                w->setProperty(ShownSizeProperty, w->size());
        }
        // The filter only watches; returning false lets the panel handle the event as usual.
        return false;
    }
};

} // namespace

void TrackShownSize(QWidget* Panel)
{
    // The watcher is parented to the panel, so it is deleted with it.
    Panel->installEventFilter(new TShownSizeWatch(Panel));
    // A panel that is already visible gets no Show event, so its size is recorded here.
    if (Panel->isVisible())
        Panel->setProperty(ShownSizeProperty, Panel->size());
}

QSize ShownSize(const QWidget* Panel)
{
    if (Panel->isVisible())
        return Panel->size();
    const QVariant shown = Panel->property(ShownSizeProperty);
    // A panel that has never been seen shown falls back to its current size.
    return shown.isValid() ? shown.toSize() : Panel->size();
}
