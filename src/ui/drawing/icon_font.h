#pragma once

#include <dwrite.h>

// DirectWrite does not see fonts added through GDI, so the icon font (resource 141) gets
// an in-memory font collection of its own.
extern IDWriteFontCollection* gIconFontCollection;

// Builds gIconFontCollection from resource 141 of type "BINARY" with gDWriteFactory
// (which must exist). True when the collection exists; safe to call again.
bool CreateIconFontCollection();
// The family name the collection reports (Wine may report "Font Awesome 6 Free Regular");
// empty until the collection exists.
const wchar_t* IconFontFamilyName();
// True for the names the program gives the icon font ("Font Awesome 6 Free", "Font Awesome
// 6 Free Regular") and for the name the collection reports.
bool IsIconFontFamily(const wchar_t* family);
