/*
 * Splits a row width into equal columns one pixel apart, shrinking the last by LastGap.
 */
#include "mainwindow/rowlayout.h"

#include <algorithm>

std::vector<TRowColumn> RowColumns(int Width, int Count, int LastGap)
{
    std::vector<TRowColumn> columns;
    if (Count <= 0)
        return columns;
    const int available = std::max(Width, 0) + 1;
    const int w = available / Count;
    for (int k = 0; k < Count; ++k)
        columns.push_back({k * (w + 1), w});
    // Width 99, Count 4, LastGap 2: w 25, lefts 0/26/52/78, last width 100 − 77 = 23.
    columns.back().Width = std::max(0, available - ((Count - 1) * w + LastGap));
    return columns;
}
