#pragma once
// The quick-macro row at the bottom of the centre: one button per key F1 to F12,
// the key timer that turns held keys into active macros and channel overrides,
// the state macros of F1 to F4 and the editor behind a right click.

#include "mainwindow/panellabels.h"
#include "mainwindow/quickmacrokeys.h"

#include <QFrame>
#include <QWidget>

#include <array>
#include <functional>

class QLabel;
class TEngine;
class TShow;

// A button of the row: filled white and framed black while its macro is active,
// otherwise only framed in white. Its labels lie over it.
class TQuickMacroButton : public QFrame {
    Q_OBJECT
public:
    TQuickMacroButton(QWidget* parent, int Tag);
    int Tag() const { return tag_; }
    bool Down() const { return FDown; }
    void SetDown(bool Value);

    // Press and release of any mouse button, also on its labels.
    std::function<void(Qt::MouseButtons Buttons)> OnMouseDown;
    std::function<void()> OnMouseUp;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int tag_;
    bool FDown = false;
};

// The quick-macro row's controls.
struct TQuickMacroRowWidgets {
    std::array<TQuickMacroButton*, QUICK_MACRO_COUNT> WQuickMacroButton{};
    std::array<QLabel*, QUICK_MACRO_COUNT> WQuickMacroLabel{};
    std::array<QLabel*, QUICK_MACRO_COUNT> WQuickMacroLabelName{};
};

class TQuickMacroRow : public QWidget, private TQuickMacroRowWidgets {
    Q_OBJECT
    // Tests drive the widgets as the operator does.
    friend struct TMainWindowTestAccess;
    using TWidgets = TQuickMacroRowWidgets;

public:
    explicit TQuickMacroRow(QWidget* parent);

    // Activation orders, behaviour, functions and latches of the keys.
    TQuickMacroKeys Keys;
    // F1 to F4's state playbacks (the engine's quick-macro playbacks).
    TQuickMacroStatePlaybacks StatePlaybacks;

    // The show, the engine and the window's held-key flags; none is owned.
    void Attach(TShow* Show, TEngine* Engine, TQuickMacroFlags* KeyPressed);

    void tmrKeyTimer();
    // A macro switched on or off by an action code (not by its key); its stored
    // toggle flag and press behaviour stay as the show has them.
    void SwitchMacro(int Index, bool On);

signals:
    // A macro was switched by an action code.
    void MacroSwitched(int Index, bool On);
    // A macro steps a wheel of the selected fixtures (the functions panel's PNextValue).
    void NextValueRequested(const QString& Code);

public:
    void RefreshQuickMacroButtons();
    void RefreshQuickMacroPlayback();
    // A new or opened show: every key released, no behaviour, function or state.
    void NewShow();
    // Left sets the key's held flag; right in edit-DMX mode opens the editor.
    void MouseDownQuickMacro(int Tag, Qt::MouseButtons Buttons);
    void MouseUpQuickMacro(int Tag);
    // The quick macro editor on key Index, then the playbacks and the row refreshed.
    void EditQuickMacro(int Index);

    void RefreshTexts();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TShow* show_ = nullptr;
    TEngine* engine_ = nullptr;
    TQuickMacroFlags* keyPressed_ = nullptr;
};
