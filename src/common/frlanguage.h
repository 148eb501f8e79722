#pragma once
// The language choice. Its captions are the same in every language.

#include <QDialog>
#include <pugixml.hpp>

class TBitBtn;

class TfrmLanguage : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLanguage(QWidget* parent = nullptr);

    TBitBtn* btEn;
    TBitBtn* btPt;
    TBitBtn* btSp;

    // Shows the window modally (through the reporter, so tests can answer it) and
    // returns when it closes. A button sets WPLanguage; the close box leaves it.
    void Setup();

    void reject() override;

private:
    void btEnClick();
    void btPtClick();
    void btSpClick();
};

// Asks for the language and stores the answer, as it stands, in the attribute
// "language" of the settings' root element, then fills the texts in it. The
// caller refreshes its own window afterwards.
void ChooseLanguage(pugi::xml_node configRoot);
