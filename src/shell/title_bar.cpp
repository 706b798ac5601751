#include "shell/title_bar.h"

int gTitleOffset = 40;
