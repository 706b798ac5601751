#pragma once

// Files that cannot be read are kept aside under a dated name before anything
// writes over them. No window needed.

#include <optional>
#include <string>

namespace pv {

// "<path>.bad-YYYYmmdd-HHMMSS", with "-2", "-3", ... appended while the name is taken.
std::wstring AsideFileName(const std::wstring& path);

// For a reader that found `path` unreadable. The first time in this run the file is
// copied to its aside name (the file itself stays, so that the next rewrite still
// replaces it in one step) and the text to tell the user is returned; later calls
// return nothing. When the copy fails, the writer refuses to replace the file for
// the rest of the run.
std::optional<std::wstring> KeepUnreadableFileAside(const std::wstring& path);

// True for a file that was found unreadable and could not be kept aside.
bool IsKeptFromRewriting(const std::wstring& path);

}  // namespace pv
