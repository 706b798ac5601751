#pragma once

// Folder creation and the user's application-data folder.

// Creates each missing folder at every '/' of the path from left to right, then
// the whole path. Only '/' splits; at most 512 characters of the path are used.
void CreateDirectoryTree(const wchar_t* path);
// Creates the folder named by the whole path when it does not exist.
void CreateDirectoryIfMissing(const wchar_t* path);
// Fills a 260-character buffer with the short form of the roaming application-data
// folder; leaves it unchanged when any step fails.
void GetAppDataShortPathW(wchar_t* buffer);
void GetAppDataShortPathA(char* buffer);
