#pragma once

// The main window's title strip.
extern int gTitleOffset;  // height of the title area that pages lay their content out below; scripts may change it
