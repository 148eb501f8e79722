#pragma once
// The small building blocks the main window's panels share: the speed button,
// the status light, boxes without margins, named controls, the framed row cell,
// the setters of captions and hints and the size a panel had when last shown.

#include "common/dialogpartsgui.h"

#include <QLabel>
#include <QToolButton>

class QAction;
class QFrame;
class QHBoxLayout;
class QMenu;
class QSlider;
class QVBoxLayout;

// The main window's speed buttons: flat tool buttons with a caption. One class,
// so that the key command line can tell them from every other button.
class TSpeedButton : public QToolButton {
    Q_OBJECT
public:
    explicit TSpeedButton(QWidget* parent = nullptr);
};

// The interface status light: a small coloured label that opens the status
// window when clicked.
class TStatusLight : public QLabel {
    Q_OBJECT
public:
    explicit TStatusLight(QWidget* parent = nullptr);
signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// Box layouts without margins.
QVBoxLayout* NewVBox(QWidget* owner, int spacing = 0);
QHBoxLayout* NewHBox(QWidget* owner, int spacing = 0);

QWidget* NewPanel(QWidget* parent, const char* name);
TSpeedButton* NewSpeedButton(QWidget* parent, const char* name, const QString& caption = QString());
// A vertical fader with its maximum at the top, as every vertical fader of the window.
QSlider* NewTrackBar(QWidget* parent, const char* name, int min, int max, int pos);
QMenu* NewMenu(QWidget* parent, const char* name);
QAction* NewMenuItem(QMenu* menu, const char* name);
// A sub-menu; its action in the parent menu is named name + "Item".
QMenu* NewSubMenu(QMenu* parent, const char* name);

// The key and name labels of a row cell: centred, transparent, 9 points, 15 high.
QLabel* NewRowLabel(QWidget* parent, bool bold, const QString& caption = QString());
// A framed cell of a row (state, preset, quick macro) with its Tag; its labels go in its layout.
QFrame* NewRowButton(QWidget* parent, int index);

// Hints as the window shows them: broken into lines of at most 50 characters,
// or whole where a short caption-like hint would read badly broken.
void SetHint(QWidget* control, const QString& text);
void SetWholeHint(QWidget* control, const QString& text);
// A hint stays up to 999,999 ms, that is until the mouse leaves its control.
constexpr int HINT_HIDE_PAUSE_MS = 999999;
// Shows a hint with that pause; an empty text hides the hint shown.
void ShowHintText(const QPoint& globalPos, const QString& text, QWidget* control);
// Hints come at once (no pause before they show) in every window of the program;
// the hide pause is applied where each hint is shown (ShowHintText).
void ApplyHintTimings();
// A caption of a sub-menu is the text of its action in the parent menu.
void SetCaption(QMenu* subMenu, const QString& text);

// A panel's size as the settings keep it. A hidden panel's own size is out of
// date (its splitter squeezes it to nothing), so TrackShownSize remembers the
// size while it is shown and ShownSize gives that one while it is not.
void TrackShownSize(QWidget* Panel);
QSize ShownSize(const QWidget* Panel);
