/*
 * Defines the single DataPaths object that the program's modules share.
 */
#include "shell/data_paths.h"

DataPaths gDataPaths;
