#pragma once
// The splash window at start and the About window: the program's picture and version.

#include <QDialog>

class QLabel;

class TfrmIntro : public QDialog {
    Q_OBJECT
public:
    explicit TfrmIntro(QWidget* parent = nullptr);

    QLabel* imgNormal;
    QLabel* lbProgram; // first character of WPVersion, ".", characters 2 to 4
    QLabel* lbLink;

    // Shows the window modally (the About command).
    void About();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};
