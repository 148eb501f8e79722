#pragma once
// The icon editor: paints a 32x32 icon of palette letters cell by cell with a
// foreground and a background colour, fills, inverts, undoes one step, takes a
// template picture or imports a bitmap file scaled to 32x32.

#include "editors/imageeditormodel.h"

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;

class TfrmImageEditor : public QDialog {
    Q_OBJECT
public:
    explicit TfrmImageEditor(QWidget* parent = nullptr);

    // Edits the icon text modally: on OK the new text (one letter when every cell
    // holds it), on cancel Icon unchanged.
    QString Edit(const QString& Icon);
    // Edit's first step: the cells from Icon, drawn.
    void Load(const QString& Icon);

    TIconCells Cells;
    TColor ForeColor; // black at start
    TColor BackColor; // white at start

    QLabel* img; // 321x321: the cells enlarged, 10 pixels each
    QLabel* imgRed; // the icon at its real size
    QLabel* imgColors; // the 24 swatches of 20x20
    QFrame* shFore;
    QFrame* shBack;
    QScrollArea* scrollBoxImage;
    QLabel* imgTemplate;
    QPushButton* btImport;
    QPushButton* btUnDo;
    QPushButton* btInverse;
    QPushButton* btOK;
    QPushButton* btCancel;

    // Positions are those on the picture areas.
    void imgMouseDown(Qt::MouseButtons Buttons, int X, int Y);
    void imgMouseMove(Qt::MouseButtons Buttons, int X, int Y);
    void imgColorsMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void imgTemplateMouseDown(int X);
    void btInverseClick();
    void btUnDoClick();
    void btImportClick();
    void RefreshImage();
    void RefreshColorBox();

    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showColors();
};
