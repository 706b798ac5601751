#pragma once

#include <cstddef>
#include <string>

// Text helpers shared by every subsystem; no window needed.

// The text after the last '/' or '\'; the whole text when it holds neither.
std::wstring FileNameFromPath(std::wstring path);
// Replaces every occurrence of pattern; the search goes on after each inserted
// replacement, and an empty pattern leaves the text unchanged.
void ReplaceAll(std::wstring& text, std::wstring pattern, std::wstring replacement);
// The same in place in a NUL-terminated buffer of `capacity` characters. A text
// that would outgrow the buffer is cut at the capacity (still terminated).
void ReplaceAllInBuffer(wchar_t* text, std::size_t capacity, const wchar_t* pattern, const wchar_t* replacement);
// Replace-all on a copy; *text is set to a new[] text the caller owns from then on.
void ReplaceAllInText(wchar_t** text, const wchar_t* pattern, const wchar_t* replacement);
// Number of line feeds, plus 1 when the text does not end with one; 0 for none.
int CountLines(const wchar_t* text);
// A random int from 0 to 10 inclusive.
int RandomZeroToTen();
