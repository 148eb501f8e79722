#pragma once
// The quick-macro row at the bottom of the centre: one cell per key F1 to F12.

#include "mainwindow/panellabels.h"

#include <QWidget>

#include <array>

class QFrame;
class QLabel;
class TMacro;

class TQuickMacroRow : public QWidget {
    Q_OBJECT
public:
    explicit TQuickMacroRow(QWidget* parent);

    std::array<QFrame*, QUICK_MACRO_COUNT> WQuickMacroButton{};
    std::array<QLabel*, QUICK_MACRO_COUNT> WQuickMacroLabel{};
    std::array<QLabel*, QUICK_MACRO_COUNT> WQuickMacroLabelName{};
    // The macro of each key; none until one is given (the show owns the macros).
    std::array<TMacro*, QUICK_MACRO_COUNT> WQuickMacro{};

    // Every key without its macro, as a new show starts.
    void ClearMacros() { WQuickMacro.fill(nullptr); }

    void RefreshTexts();
};
