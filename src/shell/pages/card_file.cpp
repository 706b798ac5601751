#include "shell/pages/card_file.h"

#include "markup/kxs_document.h"
#include "markup/kxs_escape.h"

namespace {

// The value parser itself takes the backslash off an escaped quote.
constexpr unsigned kCardUnescapes = pv::kKxsEscapeAll & ~pv::kKxsEscapeQuote;

// A "##<slot>" header not followed by another digit ("##1" is not "##10").
bool HasSection(const std::wstring& text, int slot) {
    const std::wstring header = L"##" + std::to_wstring(slot);
    for (std::size_t at = text.find(header); at != std::wstring::npos; at = text.find(header, at + 1)) {
        const std::size_t next = at + header.size();
        if (next == text.size() || text[next] < L'0' || text[next] > L'9') return true;
    }
    return false;
}

bool HasSectionFrom(const std::wstring& text, int slot) {
    for (; slot <= kLastCardSlot; ++slot)
        if (HasSection(text, slot)) return true;
    return false;
}

}  // namespace

std::wstring FormatCardsText(const std::vector<std::wstring>& paths) {
    std::wstring out;
    for (int slot = kFirstCardSlot; slot <= kLastCardSlot; ++slot) {
        const std::size_t i = static_cast<std::size_t>(slot - kFirstCardSlot);
        const std::wstring path = i < paths.size() ? paths[i] : std::wstring(kCardUnused);
        out += L"##" + std::to_wstring(slot) + L"\nCards{cache(\"" + pv::EscapeKxsText(path) + L"\")}\n###\n";
    }
    return out;
}

std::vector<std::wstring> ParseCardsText(const std::wstring& text, bool* damaged) {
    std::vector<std::wstring> paths;
    if (damaged) *damaged = false;
    for (int slot = kFirstCardSlot; slot <= kLastCardSlot; ++slot) {
        KxsStringDocument doc(text.c_str());
        doc.section = std::to_wstring(slot);
        std::wstring value;
        // Asked by its object's name, so that section "1" never reads the "10" it would
        // match when "1" itself is missing.
        if (!doc.Get<std::wstring>(L"cache", value, std::wstring(L"Cards"))) {
            if (damaged) *damaged = HasSectionFrom(text, slot);
            break;
        }
        if (value.find(kCardUnused) != std::wstring::npos) break;
        paths.push_back(pv::UnescapeKxsText(value, kCardUnescapes));
    }
    return paths;
}
