#include "shell/pages/card_file.h"

#include "markup/kxs_document.h"
#include "markup/kxs_escape.h"

namespace {

// The value parser itself takes the backslash off an escaped quote.
constexpr unsigned kCardUnescapes = pv::kKxsEscapeAll & ~pv::kKxsEscapeQuote;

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

std::vector<std::wstring> ParseCardsText(const std::wstring& text) {
    std::vector<std::wstring> paths;
    for (int slot = kFirstCardSlot; slot <= kLastCardSlot; ++slot) {
        KxsStringDocument doc(text.c_str());
        doc.section = std::to_wstring(slot);
        std::wstring value;
        // Asked by its object's name, so that section "1" never reads the "10" it would
        // match when "1" itself is missing.
        if (!doc.Get<std::wstring>(L"cache", value, std::wstring(L"Cards"))) break;
        if (value.find(kCardUnused) != std::wstring::npos) break;
        paths.push_back(pv::UnescapeKxsText(value, kCardUnescapes));
    }
    return paths;
}
