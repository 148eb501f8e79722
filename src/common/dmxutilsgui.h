#pragma once
// Helpers that take a window: its position in the settings file and check-box sizing.

#include <pugixml.hpp>

class QWidget;

// Applies top, width, height and left of the element "Form_" + window name, each when present.
void SetFormPosition(QWidget* pForm, pugi::xml_node pNode);
// Writes the window's top, width, height and left into "Form_" + window name, created when missing.
void GetFormPosition(pugi::xml_document& pDocument, QWidget* pForm, pugi::xml_node pNode);
// Every plain check box of F becomes as wide as its caption plus 25 pixels.
void AutoSizeCheckBox(QWidget* F);

#include <QPushButton>

// A push button with a picture beside its caption. Its caption is never given an
// accelerator by PutAccelInForm: it keeps exactly the text it was given.
class TBitBtn : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;
};

// Gives the window's plain push buttons, then its radio buttons, menu items and
// check boxes an accelerator ("&" before a letter), no two with the same letter.
// Only QPushButton itself is a plain push button: picture buttons (TBitBtn), any
// other subclass and tool buttons are left as they are.
void PutAccelInForm(QWidget* Fr);
// Moves the window to the centre of its screen.
void CenterOnScreen(QWidget* form);
