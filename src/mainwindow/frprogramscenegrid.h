#pragma once
// The scene grid of the programs panel: a table view over TProgramGrid whose
// cells are all painted from the model (only the visible ones, no widget per cell),
// with the name, filter and play-count columns frozen at the left while the scene
// columns scroll under them. The selection is one rectangle; the current cell is
// always a scene column.

#include "mainwindow/programgrid.h"

#include <QTableView>

class TProgramSceneGrid : public QTableView {
    Q_OBJECT
public:
    explicit TProgramSceneGrid(QWidget* parent = nullptr);

    TProgramGrid* Grid;
    // Columns 0 to 2, laid over the scrolling view.
    QTableView* Frozen = nullptr;

    // Column widths, row heights and the frozen columns from the model.
    void ApplyLayout();
    int CurrentRow() const;
    int CurrentCol() const;
    // Makes (Row, Col) current and the one selected cell; a fixed column becomes column 3.
    void SetCurrent(int Row, int Col);
    // The selection's bounding rectangle; the current cell when nothing is selected.
    TGridRect Selection() const;
    // The cell under a point of the view's viewport: (-1, -1) outside the cells.
    QPoint CellAt(const QPoint& ViewportPos) const;
    // Keeps a scene cell clear of the frozen columns.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

signals:
    // A press on a cell of either part (row -1 for the header), after the view's own handling.
    void CellPressed(int Row, int Col, Qt::MouseButton Button, const QPoint& GlobalPos);
    // The column under the mouse (-1 outside the cells).
    void MouseOverColumn(int Col);
    // The play-count keys: +1 or -1.
    void PlayCountKey(int Delta);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void updateFrozenGeometry();
    int frozenWidth() const;
    void showHint(const QPoint& GlobalPos);

    int keptRow_ = -1;
    int keptCol_ = -1;
};
