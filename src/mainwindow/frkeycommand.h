#pragma once
// The key command line: the operator types the capitals of a speed button's
// caption, picks one of the matching buttons from the list that follows the
// typing, adds a number for a fader, and Enter presses the button or sets the
// fader. It works on the main window's controls only and lives as long as it.

#include <QDialog>
#include <QFont>
#include <QPalette>
#include <QList>
#include <QPointer>

#include <cstdint>
#include <vector>

class QLabel;
class QLineEdit;
class QSlider;
class TSpeedButton;

class TfrmKeyCommand : public QDialog {
    Q_OBJECT
public:
    // Main is the window whose speed buttons and faders the line presses and sets;
    // Areas are its areas in the window's order: where two offered buttons share a
    // code, the first in this order is the one pressed.
    TfrmKeyCommand(QWidget* Main, std::vector<QPointer<QWidget>> Areas);
    ~TfrmKeyCommand() override;

    QWidget* pnlKC;
    QLineEdit* edCommand;
    QLabel* lbUnit;
    // The entries shown under the edit line, one label each.
    std::vector<QLabel*> LabelList;
    std::int32_t SelectedIndex = 0;

    // Puts Text into the edit line and shows the window, modal to the application.
    void Command(const QString& Text);
    // Opens the line with the code of Button's caption (the fader buttons' click).
    void Command(TSpeedButton* Button);
    // Connects every fader button of the main window to Command, but those that
    // hand themselves over.
    void ConnectFaderButtons(const QList<TSpeedButton*>& Except = {});

    // The speed buttons offered in the current mode, in the window's order.
    std::vector<TSpeedButton*> Candidates() const;
    // The code of the selected entry; empty without entries.
    QString GetSelectedMenuCommand() const;
    // The first offered button with this code.
    TSpeedButton* GetButton(const QString& Code) const;
    // The fader of a fader button (its name without "bt", any case).
    QSlider* GetFader(const TSpeedButton* Button) const;

    void FindControl();
    void RefreshSelected();
    void UnmarkButtons();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct TEntry {
        QString Code;
        QString Hint;
    };
    struct TMark {
        QPointer<TSpeedButton> Button;
        QFont Font;
        QPalette Palette;
    };
    void edCommandKeyPress(QKeyEvent* Event, bool& Consumed);
    void pressEnter();
    void caretToEnd();
    void moveSelection(int Step);
    // The fader button whose code is Code (TF- names TF); none when none is offered.
    TSpeedButton* faderButton(const QString& Code) const;

    QWidget* main_;
    std::vector<QPointer<QWidget>> areas_;
    std::vector<TEntry> entries_;
    std::vector<TMark> marked_;
};
