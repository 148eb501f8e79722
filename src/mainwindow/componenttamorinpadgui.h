#pragma once
// The pad's face: paints the grid, the active program's path and points and the
// cursor, and hands the mouse to the pad model in pixels of its own size.

#include <QWidget>

class TTamorinPad;

class TTamorinPadView : public QWidget {
    Q_OBJECT
public:
    // Pad stays with the caller and must outlive the view.
    TTamorinPadView(QWidget* parent, TTamorinPad& Pad);
    ~TTamorinPadView() override;

    TTamorinPad& Pad() const { return pad_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void paint(QPainter& p);

    TTamorinPad& pad_;
};
