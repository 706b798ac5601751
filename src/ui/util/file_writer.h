#pragma once

#include <string>
#include <string_view>

namespace pv {

// Writes `bytes` to `path` through a temporary file in the same folder; the old
// file is replaced only after every byte was written and flushed, and is kept as
// "<path>.bak". Temporaries that a killed writer left beside the file are removed
// first. An old file another program holds open is waited for, up to half a second.
// On failure, and for a file that was found unreadable and could not be kept aside,
// the old file is left as it was and false is returned.
bool WriteFileReplacing(const std::wstring& path, std::string_view bytes);

// A wide text as the program's "wt" files store it: code page 936, every line
// feed written as CR LF. Characters that code page 936 cannot hold become '?'.
std::string EncodeCp936Crlf(std::wstring_view text);

// A wide text as UTF-8 bytes, line ends unchanged.
std::string EncodeUtf8(std::wstring_view text);

// Reads a whole file; false when it cannot be opened.
bool ReadFileBytes(const std::wstring& path, std::string& out);

}  // namespace pv
