/*
 * Turns a client width into a column count and a cell width.
 */
#include "shell/pages/init2_grid.h"

int Init2ColumnsFor(int available, int current) {
    constexpr int kLimits[] = {520, 900, 1300, 1700, 2100, 2500};
    for (int i = 0; i < 6; ++i)
        if (available < kLimits[i]) return i + 1;
    return current;
}

Init2GridLayout Init2GridFor(int clientWidth, int currentColumns) {
    Init2GridLayout g;
    g.available = clientWidth - 140;
    g.columns = Init2ColumnsFor(g.available, currentColumns);
    // Integer division: client width 1000 leaves 860, two columns and 12 + 430 - 24 = 418.
    g.cellWidth = 25 / g.columns + g.available / g.columns - 25 + 1;
    return g;
}
