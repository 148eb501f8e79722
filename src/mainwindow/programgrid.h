#pragma once
// The model behind the programs panel: the list of programs outside the sequence
// and the scene grid, one row per sequence entry. A row is bound to its program
// only by its entry's name, and a scene cell finds its scene (the row's program,
// column - 3) each time it is read, so nothing here keeps a pointer that a New or
// an Open could free. The painting of one cell lives here too, on a QPainter, so
// that it can be checked on an image without a display.

#include "mainwindow/shapedtexts.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QList>
#include <QRect>
#include <QStringList>

#include <vector>

class QPainter;
class TPrograms;
class TTamorinProgram;
class TTamorinScene;

// The first scene column; columns 0 to 2 are the name, the filter and the play count.
constexpr int GRID_FIXED_COLS = 3;
constexpr int GRID_ROW_HEIGHT = 20;
constexpr int GRID_SCENE_WIDTH = 60;
constexpr int GRID_SCENE_WIDTH_NAMES = 120;
constexpr int GRID_MAX_PLAY_COUNT = 999;

// The programs not in the sequence, sorted ignoring ASCII case. A program is left
// out exactly when an entry of the sequence bears its very name.
QStringList ProgramListNames(const TPrograms& Programs);

// The grid's selection as one rectangle of model cells (rows are sequence entries).
struct TGridRect {
    int Left = -1;
    int Top = -1;
    int Right = -1;
    int Bottom = -1;
    bool IsEmpty() const { return Left < 0 || Top < 0 || Right < Left || Bottom < Top; }
};

class TProgramGrid : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TProgramGrid(QObject* parent = nullptr);

    // The programs shown; none shows an empty grid. Not owned.
    void SetPrograms(TPrograms* Programs);
    TPrograms* Programs() const { return programs_; }
    void SetShowSceneNames(bool Value) { showSceneNames_ = Value; }
    bool ShowSceneNames() const { return showSceneNames_; }

    // Takes the sequence's entries and the column count anew (whole reset).
    void Rebuild();
    // The scene columns follow the programs' scene counts; rows stay.
    void RefreshScenes();
    // Cells show the model's current state: a plain repaint of every cell.
    void Repaint();
    // After a scene step: repaints only the cells whose active-scene mark is to
    // appear or to go.
    void RepaintActiveScenes();
    // The view painted the active-scene mark in a cell.
    void MarkPainted(int Row, int Col);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The sequence entry a row shows, and its program when one bears that exact name.
    QString EntryName(int Row) const;
    TTamorinProgram* ProgramAt(int Row) const;
    // The scene of a cell: none for a fixed column, a row without program or a column past its last scene.
    TTamorinScene* SceneAt(int Row, int Col) const;
    // The text of a fixed cell (name, filter description, play count).
    QString CellText(int Row, int Col) const;
    int ColumnWidth(int Col) const;

    // The programs of the rectangle's rows, top to bottom, rows without program skipped.
    QList<TTamorinProgram*> SelectedPrograms(const TGridRect& Rect) const;
    // The rectangle's scenes column by column from the left, top to bottom within a column.
    QList<TTamorinScene*> SelectedScenes(const TGridRect& Rect) const;

private:
    // The scene columns of a row whose scene bears the active-scene mark.
    std::vector<int> activeColumns(int Row) const;
    void forgetShownMarks();

    TPrograms* programs_ = nullptr;
    // By row: the columns that may show the active-scene mark.
    std::vector<std::vector<int>> activeShown_;
    QStringList rows_;
    int cols_ = GRID_FIXED_COLS + 2;
    bool showSceneNames_ = false;
};

// A scene's name text: its scene name, its library name, or both as "lib / scene".
QString SceneNameText(const TTamorinScene& Scene);
// The run length as the grid shows it (FormatTime of RealTime x 20 ms).
QString SceneTimeText(const TTamorinScene& Scene);
// Drops characters from the end of Text until it is at most MaxWidth pixels wide.
QString FitText(const QString& Text, const QFont& Font, int MaxWidth);

// The colours a cell is painted with, taken from the view's palette.
struct TGridColors {
    QColor Base;        // the grid's colour
    QColor Text;        // the grid's font colour
    QColor Fixed;       // the fixed cells' colour
    QColor ButtonFace;  // selected cells
    QColor Highlight;   // the focused cell
    QColor HighlightText;
};

// The fonts of a grid's cells, made from the grid's font, with the texts drawn in
// them kept shaped: repainting a cell then shapes nothing.
struct TGridTexts {
    explicit TGridTexts(const QFont& GridFont);
    QFont Grid;
    TShapedTexts Fixed;   // the fixed cells', in the grid's font
    TShapedTexts Scene;   // a scene's time and name: plain, 9 points
    TShapedTexts Library; // "LIB" and the time under it: plain, 8 points
};

// Paints one cell of the grid: the background by its state, a fixed cell's text,
// or a scene cell's time, "LIB", name and marks. Scene may be none. Texts, when
// given, must be made from GridFont; the cell looks the same without.
void PaintGridCell(QPainter& P, const QRect& R, bool Fixed, bool Selected, bool Focused, const QString& FixedText,
                   const TTamorinScene* Scene, bool ShowSceneNames, const QFont& GridFont, const TGridColors& Colors,
                   TGridTexts* Texts = nullptr);
