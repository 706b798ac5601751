/*
 * Loads the icon font from the program's resources into a private DirectWrite collection and
 * answers questions about its family name. The bytes pass through an in-memory loader, a font
 * file, a font set and then the collection, each step running only if the one before succeeded.
 * The collection is published only once a family name has been read from it, so a failed call
 * leaves it null and can be repeated. The DirectWrite factory must exist first.
 */
#include "ui/drawing/icon_font.h"

#include <windows.h>
#include <dwrite_3.h>

#include <string>

#include "resource.h"
#include "ui/drawing/d2d_factory.h"

IDWriteFontCollection* gIconFontCollection = nullptr;

namespace {

// Stays registered with the factory for as long as the collection is in use.
IDWriteInMemoryFontFileLoader* gIconFontLoader = nullptr;
// Filled before the collection is published and compared against by IsIconFontFamily.
std::wstring gIconFontFamily;

// Takes the pointer by reference and clears it, so a second call on the same variable does
// nothing.
template <class T>
void SafeRelease(T*& p) {
    if (p) p->Release();
    p = nullptr;
}

// Prefers the en-us name, else takes the first one; any failure gives an empty string, which the
// caller treats as failure.
std::wstring FirstFamilyName(IDWriteFontCollection* collection) {
    std::wstring name;
    IDWriteFontFamily* family = nullptr;
    IDWriteLocalizedStrings* names = nullptr;
    if (collection->GetFontFamilyCount() > 0 && SUCCEEDED(collection->GetFontFamily(0, &family)) &&
        SUCCEEDED(family->GetFamilyNames(&names))) {
        UINT32 index = 0;
        BOOL exists = FALSE;
        // The index is not usable when the locale is missing, so it goes back to 0.
        if (FAILED(names->FindLocaleName(L"en-us", &index, &exists)) || !exists) index = 0;
        UINT32 length = 0;
        if (SUCCEEDED(names->GetStringLength(index, &length))) {
            // GetString needs room for the terminator, which the stored length leaves out: a
            // 19-character name is read into 20 and cut back to 19.
            name.resize(length + 1);
            if (SUCCEEDED(names->GetString(index, name.data(), length + 1)))
                name.resize(length);
            else
                name.clear();
        }
    }
    SafeRelease(names);
    SafeRelease(family);
    return name;
}

}  // namespace

bool CreateIconFontCollection() {
    if (gIconFontCollection) return true;
    if (!gDWriteFactory) return false;
    HRSRC resource = FindResourceW(nullptr, MAKEINTRESOURCEW(IDR_ICON_FONT), L"BINARY");
    HGLOBAL loaded = resource ? LoadResource(nullptr, resource) : nullptr;
    // Resource memory belongs to the module and is not freed here.
    const void* data = loaded ? LockResource(loaded) : nullptr;
    const DWORD size = resource ? SizeofResource(nullptr, resource) : 0;
    if (!data || size == 0) return false;

    IDWriteFactory5* factory = nullptr;
    IDWriteFontFile* file = nullptr;
    IDWriteFontSetBuilder1* builder = nullptr;
    IDWriteFontSet* set = nullptr;
    IDWriteFontCollection1* collection = nullptr;
    // The in-memory loader and the set builder used below come from this interface; where it is
    // unavailable the function returns false.
    bool ok = SUCCEEDED(gDWriteFactory->QueryInterface(__uuidof(IDWriteFactory5), reinterpret_cast<void**>(&factory)));
    if (ok && !gIconFontLoader) {
        ok = SUCCEEDED(factory->CreateInMemoryFontFileLoader(&gIconFontLoader));
        // A non-null loader must mean a registered one, because a later call skips this block. So
        // a loader that fails to register is dropped again.
        if (ok && FAILED(factory->RegisterFontFileLoader(gIconFontLoader))) {
            SafeRelease(gIconFontLoader);
            ok = false;
        }
    }
    // No owner: the loader keeps its own copy of the bytes.
    ok = ok && SUCCEEDED(gIconFontLoader->CreateInMemoryFontFileReference(factory, data, size, nullptr, &file));
    ok = ok && SUCCEEDED(factory->CreateFontSetBuilder(&builder));
    ok = ok && SUCCEEDED(builder->AddFontFile(file));
    ok = ok && SUCCEEDED(builder->CreateFontSet(&set));
    ok = ok && SUCCEEDED(factory->CreateFontCollectionFromFontSet(set, &collection));
    if (ok) {
        gIconFontFamily = FirstFamilyName(collection);
        ok = !gIconFontFamily.empty();
    }
    if (ok) {
        gIconFontCollection = collection;
        // The global takes over this reference; clearing the local keeps the cleanup below from
        // releasing it.
        collection = nullptr;
    }
    SafeRelease(collection);
    SafeRelease(set);
    SafeRelease(builder);
    SafeRelease(file);
    SafeRelease(factory);
    return ok;
}

const wchar_t* IconFontFamilyName() { return gIconFontFamily.c_str(); }

bool IsIconFontFamily(const wchar_t* family) {
    if (!family) return false;
    // lstrcmpiW ignores case and returns 0 on a match.
    return !lstrcmpiW(family, L"Font Awesome 6 Free") || !lstrcmpiW(family, L"Font Awesome 6 Free Regular") ||
           (!gIconFontFamily.empty() && !lstrcmpiW(family, gIconFontFamily.c_str()));
}
