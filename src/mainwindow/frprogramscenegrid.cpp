/*
 * Shows a program's scenes as a table whose leading GRID_FIXED_COLS columns stay put while the
 * scene columns scroll. A second, borderless view over the same model, delegate and selection
 * model is laid over the left edge and shows only the fixed columns. The two views' vertical
 * scroll bars drive each other. The keyboard cursor, the current cell and scrolling are all kept
 * on scene columns. Presses, column hovering, the +/- play-count keys and tooltips from either
 * view come out as the grid's signals. A model reset keeps the current cell in place, and every
 * column change relays out both headers.
 */
#include "mainwindow/frprogramscenegrid.h"

#include "mainwindow/frmainwidgets.h"
#include "show/classprogramscene.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>
#include <memory>

namespace {

// Every cell is painted from the model by PaintGridCell.
class TGridCellDelegate : public QStyledItemDelegate {
public:
    TGridCellDelegate(TProgramGrid* grid, QObject* parent) : QStyledItemDelegate(parent), grid_(grid) {}

    // Each cell is drawn by PaintGridCell with the view's active colours, its selected and focused
    // state, and the scene at that cell.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
        // The active colours: fixed cells are not enabled items, but are not drawn as disabled.
        QPalette pal = view ? view->palette() : option.palette;
        pal.setCurrentColorGroup(QPalette::Active);
        TGridColors colors;
        colors.Base = pal.color(QPalette::Base);
        colors.Text = pal.color(QPalette::Text);
        colors.Fixed = pal.color(QPalette::Button);
        colors.ButtonFace = pal.color(QPalette::Button);
        colors.Highlight = pal.color(QPalette::Highlight);
        colors.HighlightText = pal.color(QPalette::HighlightedText);
        // Only fixed cells get their text here; scene cells are drawn from the scene and the
        // ShowSceneNames setting.
        const bool fixed = index.column() < GRID_FIXED_COLS;
        const bool selected = (option.state & QStyle::State_Selected) != 0;
        const bool focused = view && view->currentIndex() == index;
        const QFont font = view ? view->font() : option.font;
        const TTamorinScene* scene = grid_->SceneAt(index.row(), index.column());
        // The TGridTexts are built again only when the view's font differs from the one they were
        // made for.
        if (!texts_ || texts_->Grid != font)
            texts_ = std::make_unique<TGridTexts>(font);
        PaintGridCell(*painter, option.rect, fixed, selected, focused,
                      fixed ? grid_->CellText(index.row(), index.column()) : QString(), scene,
                      grid_->ShowSceneNames(), font, colors, texts_.get());
        // A scene step repaints the cells whose mark is to go: this one is among them.
        if (scene && scene->ActiveScene)
            grid_->MarkPainted(index.row(), index.column());
    }

private:
    TProgramGrid* grid_;
    mutable std::unique_ptr<TGridTexts> texts_; // for the grid's font
};

} // namespace

TProgramSceneGrid::TProgramSceneGrid(QWidget* parent) : QTableView(parent)
{
    Grid = new TProgramGrid(this);
    setModel(Grid);
    setItemDelegate(new TGridCellDelegate(Grid, this));
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setShowGrid(true);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(GRID_ROW_HEIGHT);
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setFixedHeight(GRID_ROW_HEIGHT);
    horizontalHeader()->setMinimumSectionSize(1);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);

    Frozen = new QTableView(this);
    Frozen->setObjectName(QStringLiteral("programsceneFixed"));
    Frozen->setModel(Grid);
    // The overlay uses the grid's delegate and selection model, so both views paint the same
    // selection with the same code.
    Frozen->setItemDelegate(itemDelegate());
    Frozen->setSelectionModel(selectionModel());
    Frozen->setFocusPolicy(Qt::NoFocus);
    Frozen->setFrameShape(QFrame::NoFrame);
    Frozen->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // NoSelection, together with the event filter that consumes presses, leaves every selection
    // change to the main view.
    Frozen->setSelectionMode(QAbstractItemView::NoSelection);
    Frozen->verticalHeader()->hide();
    Frozen->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Frozen->verticalHeader()->setDefaultSectionSize(GRID_ROW_HEIGHT);
    Frozen->verticalHeader()->setMinimumSectionSize(1);
    Frozen->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Frozen->horizontalHeader()->setSectionsClickable(false);
    Frozen->horizontalHeader()->setHighlightSections(false);
    Frozen->horizontalHeader()->setFixedHeight(GRID_ROW_HEIGHT);
    Frozen->horizontalHeader()->setMinimumSectionSize(1);
    Frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Frozen->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    Frozen->viewport()->setMouseTracking(true);
    Frozen->viewport()->installEventFilter(this);
    // The main viewport sits below the overlay, so the overlay covers the fixed columns.
    viewport()->stackUnder(Frozen);
    Frozen->show();

    // The two connections do not loop: setValue to the value a bar already holds emits nothing.
    connect(Frozen->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, Frozen->verticalScrollBar(),
            &QAbstractSlider::setValue);
    // A rebuild keeps the current cell where it was (within the new rows), as the
    // commands on the current row expect after the sequence changed.
    connect(Grid, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        keptRow_ = CurrentRow();
        keptCol_ = CurrentCol();
    });
    connect(Grid, &QAbstractItemModel::modelReset, this, [this] {
        ApplyLayout();
        // The kept row is clamped to the new last row; for example, row 12 with 5 rows left
        // becomes row 4. No current cell before the reset means none is set afterwards.
        if (keptRow_ >= 0 && Grid->rowCount() > 0)
            SetCurrent(std::min(keptRow_, Grid->rowCount() - 1), keptCol_);
    });
    connect(Grid, &QAbstractItemModel::columnsInserted, this, [this] { ApplyLayout(); });
    connect(Grid, &QAbstractItemModel::columnsRemoved, this, [this] { ApplyLayout(); });
    ApplyLayout();
}

void TProgramSceneGrid::ApplyLayout()
{
    // A header that may repaint places every resized or hidden section on the screen
    // at once, which costs a pass over all sections: one column after the other that
    // grows with the square of the scenes (100,000 scenes took seconds). So the
    // headers hold their updates while the columns are set, and the scene columns,
    // which all share one width, come as the headers' default width.
    QHeaderView* const headers[] = {horizontalHeader(), Frozen->horizontalHeader()};
    bool held[2] = {false, false};
    // Each header's previous updatesEnabled state is saved so that only headers that were updating
    // before are re-enabled afterwards.
    for (int i = 0; i < 2; ++i) {
        held[i] = headers[i]->updatesEnabled();
        headers[i]->setUpdatesEnabled(false);
        // The width of the first scene column becomes the default section size, since every scene
        // column shares that width.
        headers[i]->setDefaultSectionSize(Grid->ColumnWidth(GRID_FIXED_COLS));
    }
    const int cols = Grid->columnCount();
    for (int c = 0; c < cols; ++c) {
        const int w = Grid->ColumnWidth(c);
        setColumnWidth(c, w);
        Frozen->setColumnWidth(c, w);
        // The overlay hides every scene column and keeps only the fixed ones.
        Frozen->setColumnHidden(c, c >= GRID_FIXED_COLS);
    }
    for (int i = 0; i < 2; ++i)
        if (held[i])
            headers[i]->setUpdatesEnabled(true);
    // The overlay's width depends on the fixed column widths just set, so it is resized last.
    updateFrozenGeometry();
}

int TProgramSceneGrid::frozenWidth() const
{
    int w = 0;
    // The fixed columns' widths are summed in the main view, where they equal the overlay's.
    for (int c = 0; c < GRID_FIXED_COLS; ++c)
        w += columnWidth(c);
    return w;
}

void TProgramSceneGrid::updateFrozenGeometry()
{
    if (!Frozen)
        return;
    // The overlay covers the header and the viewport's full height, and its width adds one pixel
    // to the fixed columns' sum.
    Frozen->setGeometry(frameWidth(), frameWidth(), frozenWidth() + 1,
                        viewport()->height() + horizontalHeader()->height());
}

void TProgramSceneGrid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    updateFrozenGeometry();
}

int TProgramSceneGrid::CurrentRow() const { return currentIndex().isValid() ? currentIndex().row() : -1; }

int TProgramSceneGrid::CurrentCol() const { return currentIndex().isValid() ? currentIndex().column() : -1; }

void TProgramSceneGrid::SetCurrent(int Row, int Col)
{
    // A row outside the model is ignored. The column is clamped into the scene columns; for
    // example, Col -1 becomes GRID_FIXED_COLS.
    if (Row < 0 || Row >= Grid->rowCount())
        return;
    const int col = std::clamp(Col, GRID_FIXED_COLS, Grid->columnCount() - 1);
    const QModelIndex i = Grid->index(Row, col);
    // ClearAndSelect replaces the selection with this single cell.
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
}

TGridRect TProgramSceneGrid::Selection() const
{
    TGridRect r;
    const QItemSelection sel = selectionModel()->selection();
    // All selection ranges are merged into one bounding rectangle; for example, (3,2)-(4,2) and
    // (6,5)-(6,5) give Left 3, Top 2, Right 6, Bottom 5.
    for (const QItemSelectionRange& range : sel) {
        if (!range.isValid())
            continue;
        if (r.IsEmpty()) {
            r = {range.left(), range.top(), range.right(), range.bottom()};
        } else {
            r.Left = std::min(r.Left, range.left());
            r.Top = std::min(r.Top, range.top());
            r.Right = std::max(r.Right, range.right());
            r.Bottom = std::max(r.Bottom, range.bottom());
        }
    }
    // With nothing selected, the current cell serves as a one-cell rectangle. With no current cell
    // either, the rectangle stays empty.
    if (r.IsEmpty() && currentIndex().isValid())
        r = {currentIndex().column(), currentIndex().row(), currentIndex().column(), currentIndex().row()};
    return r;
}

QPoint TProgramSceneGrid::CellAt(const QPoint& ViewportPos) const
{
    const QModelIndex i = indexAt(ViewportPos);
    // The point is returned as (column, row), and a position outside any cell gives (-1, -1).
    return i.isValid() ? QPoint(i.column(), i.row()) : QPoint(-1, -1);
}

void TProgramSceneGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // The current cell is always a scene column, so "current column - 3" is a scene position.
    if (current.isValid() && current.column() < GRID_FIXED_COLS && Grid->columnCount() > GRID_FIXED_COLS) {
        const int col = previous.isValid() && previous.column() >= GRID_FIXED_COLS ? previous.column()
                                                                                    : GRID_FIXED_COLS;
        selectionModel()->setCurrentIndex(Grid->index(current.row(), col), QItemSelectionModel::NoUpdate);
    }
    // The overlay shares the selection model but is repainted explicitly so that its cells follow
    // the new current cell.
    if (Frozen)
        Frozen->viewport()->update();
}

void TProgramSceneGrid::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        // The equals key is accepted along with plus, so that plus works with or without Shift.
        emit PlayCountKey(1);
        return;
    case Qt::Key_Minus:
    case Qt::Key_Underscore: // the minus key with Shift: the shift state does not matter
        emit PlayCountKey(-1);
        return;
    default:
        // Letters are the window's keys (scene, program, state keys), not a search in the grid.
        if (!event->text().isEmpty() && event->text().front().isPrint()) {
            // A printable key is ignored, so it goes on to the parent rather than into the table's
            // keyboard search.
            event->ignore();
            return;
        }
        QTableView::keyPressEvent(event);
    }
}

void TProgramSceneGrid::mousePressEvent(QMouseEvent* event)
{
    // The cell is looked up before the base handler runs; the signal fires only for a press on a
    // cell.
    const QModelIndex i = indexAt(event->position().toPoint());
    QTableView::mousePressEvent(event);
    if (i.isValid())
        emit CellPressed(i.row(), i.column(), event->button(), event->globalPosition().toPoint());
}

void TProgramSceneGrid::mouseMoveEvent(QMouseEvent* event)
{
    QTableView::mouseMoveEvent(event);
    const QModelIndex i = indexAt(event->position().toPoint());
    // -1 means the pointer is not over any cell.
    emit MouseOverColumn(i.isValid() ? i.column() : -1);
}

bool TProgramSceneGrid::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        // Tooltips go through ShowHintText with the grid's own tooltip text, and the event is
        // consumed.
        showHint(static_cast<QHelpEvent*>(event)->globalPos());
        return true;
    }
    return QTableView::viewportEvent(event);
}

void TProgramSceneGrid::showHint(const QPoint& GlobalPos)
{
    ShowHintText(GlobalPos, toolTip(), this);
}

bool TProgramSceneGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (Frozen && watched == Frozen->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto* me = static_cast<QMouseEvent*>(event);
            const QModelIndex i = Frozen->indexAt(me->position().toPoint());
            // A press on the overlay moves focus to the grid, since the overlay takes none. The
            // event is consumed so that the overlay itself never selects; a double click is
            // consumed without a signal.
            setFocus(Qt::MouseFocusReason);
            if (i.isValid() && event->type() == QEvent::MouseButtonPress)
                emit CellPressed(i.row(), i.column(), me->button(), me->globalPosition().toPoint());
            return true;
        }
        case QEvent::MouseMove: {
            auto* me = static_cast<QMouseEvent*>(event);
            const QModelIndex i = Frozen->indexAt(me->position().toPoint());
            emit MouseOverColumn(i.isValid() ? i.column() : -1);
            // The move is not consumed, so the overlay still processes it as usual.
            return false;
        }
        case QEvent::ToolTip:
            showHint(static_cast<QHelpEvent*>(event)->globalPos());
            return true;
        case QEvent::Wheel:
            // The wheel is forwarded to the main viewport; the scroll bar link then scrolls the
            // overlay along with it.
            QApplication::sendEvent(viewport(), event);
            return true;
        default:
            break;
        }
    }
    return QTableView::eventFilter(watched, event);
}

QModelIndex TProgramSceneGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    QModelIndex current = QTableView::moveCursor(cursorAction, modifiers);
    // Keyboard moves that land on a fixed column are pushed to the first scene column of the same
    // row; for example, Home from column 7 lands on GRID_FIXED_COLS.
    if (current.isValid() && current.column() < GRID_FIXED_COLS)
        current = Grid->index(current.row(), GRID_FIXED_COLS);
    return current;
}

void TProgramSceneGrid::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (!index.isValid() || index.column() < GRID_FIXED_COLS) {
        // A fixed cell scrolls to the first scene column of its row instead, and an invalid index
        // does nothing.
        if (index.isValid())
            QTableView::scrollTo(Grid->index(index.row(), GRID_FIXED_COLS), hint);
        return;
    }
    QTableView::scrollTo(index, hint);
    // A scene cell under the frozen columns is brought out from under them.
    const int left = visualRect(index).left();
    // The horizontal scroll is per pixel, so the scroll bar's value is in pixels. For example, a
    // frozen width of 200 and a cell whose left edge is at 150 pull the scroll value back by 50,
    // so the cell starts right at the overlay's edge.
    if (left < frozenWidth())
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + left - frozenWidth());
}
