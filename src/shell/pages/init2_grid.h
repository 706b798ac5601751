#pragma once

// The block grid of the "Init2" page; no window needed.
struct Init2GridLayout {
    int left = 115;
    int top = 80;
    int available = 0;  // client width - 140
    int columns = 1;
    int cellWidth = 0;
    int blockHeight = 260;
    int gap = 25;
};

// Columns for an available width: 1 below 520, then one more per 400 up to 6 below 2500;
// wider keeps `current`.
int Init2ColumnsFor(int available, int current);
// The grid for a client width, starting from the columns it had.
Init2GridLayout Init2GridFor(int clientWidth, int currentColumns);
