#pragma once
// The columns of a row of owner-drawn buttons (quick macros, presets): the width
// plus one divided by the number of columns, 1 pixel between them, the last
// column taking what is left after LastGap.

#include <vector>

struct TRowColumn {
    int Left = 0;
    int Width = 0;
};

// Columns of a row Width pixels wide; the last is Width + 1 - ((Count - 1) * w + LastGap)
// wide, w being (Width + 1) div Count.
std::vector<TRowColumn> RowColumns(int Width, int Count, int LastGap);
