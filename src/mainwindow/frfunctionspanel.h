#pragma once
// The functions panel at the top of the right column: the page buttons
// (functions or descriptions), the status labels of the channel kinds and the
// scroll bars of both pages.

#include <QWidget>

#include <array>

class QLabel;
class QScrollBar;
class TSpeedButton;

class TFunctionsPanel : public QWidget {
    Q_OBJECT
public:
    explicit TFunctionsPanel(QWidget* parent);

    QWidget* pnlButtonsParameter;
    TSpeedButton* btFunction;
    TSpeedButton* btDescription;
    // The functions page.
    QWidget* pnlFunctions;
    QWidget* pnlF;
    QScrollBar* vFunctions;
    // The status labels of the channel kinds, in panel order: dimmer, iris, focus,
    // zoom, frost, strobe, speed, gobo rotation, prisma rotation, gobo change speed,
    // CMY, colour I and II, gobo I and II, prisma, special.
    QLabel* lbDimmer;
    QLabel* lbIris;
    QLabel* lbFocus;
    QLabel* lbZoom;
    QLabel* lbFrost;
    QLabel* lbStrobe;
    QLabel* lbSpeed;
    QLabel* lbGoboRot;
    QLabel* lbPrismaRot;
    QLabel* lbSpeedGoboChange;
    QLabel* lbCMY;
    QLabel* lbColorI;
    QLabel* lbColorII;
    QLabel* lbGoboI;
    QLabel* lbGoboII;
    QLabel* lbPrisma;
    QLabel* lbSpecial;
    std::array<QLabel*, 17> StatusLabels() const;
    // The descriptions page.
    QWidget* pnlDescriptions;
    QWidget* pnlD;
    QScrollBar* vDescriptions;

    void RefreshTexts();
};
