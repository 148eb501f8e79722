/*
 * Table model and painting helpers for the program grid. Each row is one program sequence entry,
 * the fixed columns show name, filter description and play count, and each further column is one
 * scene index. Rebuild copies the sequence and sizes the columns from the longest program plus two
 * extra columns; RefreshScenes only inserts or removes columns. The model remembers which
 * active-scene marks the view reported through MarkPainted, so RepaintActiveScenes signals only
 * the cells whose marks changed. PaintGridCell draws a cell's background, fixed text, or a scene's
 * time, name and marks.
 */
#include "mainwindow/programgrid.h"

#include "common/dmxutils.h"
#include "show/classprogramscene.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <optional>

// Lists the programs with no sequence entry, matched case-sensitively, sorted by an ASCII-folded
// name with exact comparison as the tie-break.
QStringList ProgramListNames(const TPrograms& Programs)
{
    QStringList names;
    for (const auto& p : Programs.Programs)
        if (!Programs.ProgramSequence.contains(p->ProgramName, Qt::CaseSensitive))
            names.append(p->ProgramName);
    // ASCII case folding only, so the order does not follow the locale.
    auto fold = [](const QString& s) {
        QString f = s;
        for (QChar& c : f)
            if (c.unicode() >= 'A' && c.unicode() <= 'Z')
                c = QChar(c.unicode() + ('a' - 'A'));
        return f;
    };
    std::stable_sort(names.begin(), names.end(), [&](const QString& a, const QString& b) {
        const QString fa = fold(a);
        const QString fb = fold(b);
        // Example: "b", "A", "a" fold to "b", "a", "a"; "A" and "a" tie and fall back to exact
        // order, giving "A", "a", "b".
        return fa != fb ? fa < fb : a < b;
    });
    return names;
}

TProgramGrid::TProgramGrid(QObject* parent) : QAbstractTableModel(parent) {}

void TProgramGrid::SetPrograms(TPrograms* Programs)
{
    programs_ = Programs;
    Rebuild();
}

void TProgramGrid::Rebuild()
{
    beginResetModel();
    // rows_ is a copy, so a change to the sequence shows only after the next Rebuild.
    rows_ = programs_ ? programs_->ProgramSequence : QStringList();
    // Example: a longest program of 5 scenes gives 5 + GRID_FIXED_COLS + 2 columns; with no
    // programs only the fixed and extra columns remain.
    cols_ = (programs_ ? programs_->GetMaxSceneCount() : 0) + GRID_FIXED_COLS + 2;
    endResetModel();
    forgetShownMarks();
}

void TProgramGrid::RefreshScenes()
{
    const int cols = (programs_ ? programs_->GetMaxSceneCount() : 0) + GRID_FIXED_COLS + 2;
    // Example: cols_ 10 and a new count of 12 inserts columns 10 and 11; a new count of 8 removes
    // 8 and 9.
    if (cols > cols_) {
        beginInsertColumns(QModelIndex(), cols_, cols - 1);
        cols_ = cols;
        endInsertColumns();
    } else if (cols < cols_) {
        beginRemoveColumns(QModelIndex(), cols, cols_ - 1);
        cols_ = cols;
        endRemoveColumns();
    }
    Repaint();
}

void TProgramGrid::Repaint()
{
    forgetShownMarks();
    if (!rows_.isEmpty())
        emit dataChanged(index(0, 0), index(static_cast<int>(rows_.size()) - 1, cols_ - 1));
    emit headerDataChanged(Qt::Horizontal, 0, cols_ - 1);
}

std::vector<int> TProgramGrid::activeColumns(int Row) const
{
    std::vector<int> cols;
    // Stops at cols_, so scenes beyond the current columns, before a RefreshScenes, are not
    // reported.
    if (const TTamorinProgram* p = ProgramAt(Row))
        for (int s = 0; s < p->SceneCount() && s + GRID_FIXED_COLS < cols_; ++s)
            if (p->Scenes[static_cast<std::size_t>(s)]->ActiveScene)
                cols.push_back(s + GRID_FIXED_COLS);
    return cols;
}

void TProgramGrid::forgetShownMarks()
{
    // Every cell is repainted: the marks shown from now on are those the view
    // reports as it paints them.
    activeShown_.assign(static_cast<std::size_t>(rows_.size()), {});
}

void TProgramGrid::MarkPainted(int Row, int Col)
{
    if (Row < 0 || Row >= rows_.size())
        return;
    // Resized in case rows_ changed since the last forget; a column already listed is not added
    // again.
    activeShown_.resize(static_cast<std::size_t>(rows_.size()));
    std::vector<int>& shown = activeShown_[static_cast<std::size_t>(Row)];
    if (std::find(shown.begin(), shown.end(), Col) == shown.end())
        shown.push_back(Col);
}

void TProgramGrid::RepaintActiveScenes()
{
    // Only the marks move with a step; the rest of every cell stays as painted.
    activeShown_.resize(static_cast<std::size_t>(rows_.size()));
    for (int r = 0; r < rows_.size(); ++r) {
        std::vector<int> now = activeColumns(r);
        std::vector<int>& shown = activeShown_[static_cast<std::size_t>(r)];
        // Rows whose active columns match what was painted send nothing.
        if (now == shown)
            continue;
        // Signals each cell in Cols that is missing from Except and still within cols_. Example:
        // shown {4} and now {5} repaints 4 and then 5; shown {4, 5} and now {5} repaints only 4.
        auto repaint = [&](const std::vector<int>& Cols, const std::vector<int>& Except) {
            for (int c : Cols)
                if (c < cols_ && std::find(Except.begin(), Except.end(), c) == Except.end()) {
                    const QModelIndex cell = index(r, c);
                    emit dataChanged(cell, cell);
                }
        };
        repaint(shown, now); // marks to go
        repaint(now, shown); // marks to come
        // The new marks count as shown at once, without waiting for MarkPainted.
        shown = std::move(now);
    }
}

int TProgramGrid::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TProgramGrid::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : cols_; }

QVariant TProgramGrid::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    // Only the fixed columns give display text; scene cells return none.
    if (role == Qt::DisplayRole && index.column() < GRID_FIXED_COLS)
        return CellText(index.row(), index.column());
    // Every cell, fixed or scene, hints its column width and GRID_ROW_HEIGHT.
    if (role == Qt::SizeHintRole)
        return QSize(ColumnWidth(index.column()), GRID_ROW_HEIGHT);
    return {};
}

QVariant TProgramGrid::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Header texts stand at the left of their cells, like the other fixed cells' texts.
    if (role == Qt::TextAlignmentRole && orientation == Qt::Horizontal)
        return QVariant::fromValue(static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter));
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The fixed columns have no header text; scene columns count from 0.
    if (orientation == Qt::Horizontal && section >= GRID_FIXED_COLS)
        return QString::number(section - GRID_FIXED_COLS);
    return QString();
}

Qt::ItemFlags TProgramGrid::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Fixed cells never become current or selected.
    if (index.column() < GRID_FIXED_COLS)
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QString TProgramGrid::EntryName(int Row) const
{
    return Row >= 0 && Row < rows_.size() ? rows_[Row] : QString();
}

TTamorinProgram* TProgramGrid::ProgramAt(int Row) const
{
    if (!programs_ || Row < 0 || Row >= rows_.size())
        return nullptr;
    // Looked up by the copied entry name, so an entry whose program was renamed or removed since
    // Rebuild gives null.
    return programs_->GetProgram(rows_[Row]);
}

TTamorinScene* TProgramGrid::SceneAt(int Row, int Col) const
{
    if (Col < GRID_FIXED_COLS || Col >= cols_)
        return nullptr;
    const TTamorinProgram* p = ProgramAt(Row);
    // Example: column GRID_FIXED_COLS + 2 is scene index 2 of the row's program.
    return p ? p->GetScene(Col - GRID_FIXED_COLS) : nullptr;
}

QString TProgramGrid::CellText(int Row, int Col) const
{
    if (Col == 0)
        return EntryName(Row);
    const TTamorinProgram* p = ProgramAt(Row);
    if (!p)
        return {};
    if (Col == 1)
        return p->Filter.Description;
    if (Col == 2)
        return QString::number(p->PlayCount);
    return {};
}

int TProgramGrid::ColumnWidth(int Col) const
{
    switch (Col) {
    case 0:
        return 160;
    case 1:
        return 140;
    case 2:
        return 25;
    default:
        return showSceneNames_ ? GRID_SCENE_WIDTH_NAMES : GRID_SCENE_WIDTH;
    }
}

QList<TTamorinProgram*> TProgramGrid::SelectedPrograms(const TGridRect& Rect) const
{
    QList<TTamorinProgram*> result;
    if (Rect.IsEmpty())
        return result;
    // Rows past the sequence, or whose program is gone, are skipped.
    for (int r = Rect.Top; r <= Rect.Bottom; ++r)
        if (TTamorinProgram* p = ProgramAt(r))
            result.append(p);
    return result;
}

QList<TTamorinScene*> TProgramGrid::SelectedScenes(const TGridRect& Rect) const
{
    QList<TTamorinScene*> result;
    if (Rect.IsEmpty())
        return result;
    // Fixed columns in the rectangle are skipped; scenes are listed column by column, top to
    // bottom within each column.
    for (int c = std::max(Rect.Left, GRID_FIXED_COLS); c <= Rect.Right; ++c)
        for (int r = Rect.Top; r <= Rect.Bottom; ++r)
            if (TTamorinScene* s = SceneAt(r, c))
                result.append(s);
    return result;
}

QString SceneNameText(const TTamorinScene& Scene)
{
    // Example: LibName "Intro" with SceneName "Fade" gives "Intro / Fade"; without a SceneName it
    // gives "Intro".
    if (Scene.LibName.isEmpty())
        return Scene.SceneName;
    if (Scene.SceneName.isEmpty())
        return Scene.LibName;
    return Scene.LibName + QStringLiteral(" / ") + Scene.SceneName;
}

QString SceneTimeText(const TTamorinScene& Scene)
{
    // RealTime is multiplied by 20 in 64 bits and capped at INT32_MAX, so a large RealTime cannot
    // overflow the int32 passed to FormatTime; example: 150 gives 3000.
    const std::int64_t ms = static_cast<std::int64_t>(Scene.RealTime) * 20;
    return FormatTime(static_cast<std::int32_t>(std::min<std::int64_t>(ms, INT32_MAX)));
}

QString FitText(const QString& Text, const QFont& Font, int MaxWidth)
{
    const QFontMetrics fm(Font);
    if (fm.horizontalAdvance(Text) <= MaxWidth)
        return Text;
    // The longest prefix that fits, as dropping the last character one at a time
    // would find it; a prefix is never wider than a longer one.
    qsizetype lo = 0;
    // Binary search over prefix lengths 0 to size-1, since the whole text is already known not to
    // fit. mid rounds up, so lo always advances. Example: 10 characters where 6 fit: mid 5 fits,
    // so lo is 5; mid 7 fails, so hi is 6; mid 6 fits, so lo is 6.
    qsizetype hi = Text.size() - 1;
    while (lo < hi) {
        const qsizetype mid = (lo + hi + 1) / 2;
        if (fm.horizontalAdvance(Text.left(mid)) <= MaxWidth)
            lo = mid;
        else
            hi = mid - 1;
    }
    // An empty string when not even one character fits.
    return Text.left(lo);
}

namespace {

// Scene and library texts keep the grid font's family but drop bold, italic and underline at a
// fixed point size.
QFont plainFont(QFont Font, int PointSize)
{
    Font.setBold(false);
    Font.setItalic(false);
    Font.setUnderline(false);
    Font.setPointSize(PointSize);
    return Font;
}

// Text at (X, Y) as QPainter::drawText draws it in a rectangle as wide as the
// text (and a pixel) and a line high, aligned left and top.
void drawTextAt(QPainter& P, TShapedTexts& Texts, int X, int Y, const QString& Text)
{
    Texts.Begin(P);
    const QRect box(X, Y, Texts.Advance(P, Text) + 1, Texts.Height());
    // When DrawTop returns true it has drawn the text itself.
    if (Texts.DrawTop(P, box, Text))
        return;
    // Glyphs past the rectangle: drawText cuts them.
    P.setFont(Texts.Font());
    P.drawText(box, Qt::AlignLeft | Qt::AlignTop, Text);
}

void drawCentred60(QPainter& P, TShapedTexts& Texts, int L, int Y, const QString& Text)
{
    Texts.Begin(P);
    // Centred in the 60-pixel time area that starts at L; example: an advance of 40 starts at L +
    // 10, and a text wider than 60 starts left of L.
    drawTextAt(P, Texts, L + (60 - Texts.Advance(P, Text)) / 2, Y, Text);
}

} // namespace

// Grid and Fixed use the grid font as given; scene texts use 9 pt and library labels 8 pt.
TGridTexts::TGridTexts(const QFont& GridFont)
    : Grid(GridFont), Fixed(GridFont), Scene(plainFont(GridFont, 9)), Library(plainFont(GridFont, 8))
{
}

void PaintGridCell(QPainter& P, const QRect& R, bool Fixed, bool Selected, bool Focused, const QString& FixedText,
                   const TTamorinScene* Scene, bool ShowSceneNames, const QFont& GridFont, const TGridColors& Colors,
                   TGridTexts* Texts)
{
    // Without shared Texts, a set is built for this call only.
    std::optional<TGridTexts> own;
    if (!Texts)
        Texts = &own.emplace(GridFont);
    // Restored on every return below, so the clip, pen and brush do not carry over to the next
    // cell.
    P.save();
    P.setClipRect(R);
    QColor fontColor = Colors.Text;
    QColor brush = Colors.Base;
    // Focus wins over selection; both switch the text to HighlightText.
    if (Focused) {
        brush = Colors.Highlight;
        fontColor = Colors.HighlightText;
    } else if (Selected) {
        brush = Colors.ButtonFace;
        fontColor = Colors.HighlightText;
    }
    P.fillRect(R, brush);
    const int L = R.left();
    const int T = R.top();
    if (Fixed) {
        // Fixed cells paint over the selection fill and always use Colors.Text, so selection never
        // shows on them.
        P.fillRect(R, Colors.Fixed);
        P.setPen(Colors.Text);
        drawTextAt(P, Texts->Fixed, L + 3, T + 2, FixedText);
        P.restore();
        return;
    }
    // A scene column past this program's scenes is only filled.
    if (!Scene) {
        P.restore();
        return;
    }
    P.setPen(fontColor);
    if (ShowSceneNames) {
        // The name goes right of the 60-pixel time area and is cut to 55 pixels.
        const QString name = FitText(SceneNameText(*Scene), Texts->Scene.Font(), 55);
        drawTextAt(P, Texts->Scene, L + 62, T + 3, name);
    }
    const QString time = SceneTimeText(*Scene);
    if (Scene->LibName.isEmpty()) {
        drawCentred60(P, Texts->Scene, L, T + 3, time);
    } else {
        // A linked scene shows "LIB" above the time, both in the smaller library font.
        drawCentred60(P, Texts->Library, L, T, QStringLiteral("LIB"));
        drawCentred60(P, Texts->Library, L, T + 7, time);
    }

    // The marks keep the pen and take their own brush colour.
    auto polygon = [&](const QColor& c, std::initializer_list<QPoint> pts) {
        P.setBrush(c);
        QPolygon poly;
        for (const QPoint& pt : pts)
            poly << QPoint(L + pt.x(), T + pt.y());
        P.drawPolygon(poly);
    };
    // The start triangle is at the top left with the loop triangle below it; the stop square is
    // under those; the transition mark and the active dot sit near the right edge of the time
    // area.
    if (Scene->StartScene)
        polygon(QColor(0, 255, 0), {{2, 1}, {6, 3}, {2, 6}});
    if (Scene->LoopScene)
        polygon(QColor(128, 0, 128), {{2, 6}, {6, 9}, {2, 12}});
    // A stroked rectangle or ellipse covers one pixel more than its QRect, so these
    // end one short to stay within the bounds given (right and bottom exclusive).
    if (Scene->StopScene) {
        P.setBrush(QColor(255, 0, 0));
        P.drawRect(QRect(QPoint(L + 2, T + 12), QPoint(L + 5, T + 15)));
    }
    if (Scene->SceneType == stTransition)
        polygon(QColor(0, 0, 255), {{54, 6}, {56, 1}, {58, 6}});
    if (Scene->ActiveScene) {
        P.setBrush(QColor(0, 0, 0));
        P.drawEllipse(QRect(QPoint(L + 54, T + 11), QPoint(L + 57, T + 14)));
    }
    P.restore();
}
