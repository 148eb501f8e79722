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
