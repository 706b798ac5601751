// The cards file's text over any bytes, as the cards tab reads it (code page 936). A
// save must keep every card that was read, and a saved text must read back to what was
// saved and never be taken for a damaged one. (The first save may still change a path:
// the writer drops carriage returns, and '%' has no escape, so a path's "%20" reads back
// as a blank.)

#include <cstdio>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "shell/pages/card_file.h"
#include "ui/util/codepage.h"

namespace {

void Print(const char* what, const std::vector<std::wstring>& paths) {
    std::fprintf(stderr, "%s: %zu paths\n", what, paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i) {
        std::fprintf(stderr, "%zu: ", i + 1);
        for (wchar_t c : paths[i]) std::fprintf(stderr, c >= 32 && c < 127 ? "%lc" : "\\u%04x", c);
        std::fprintf(stderr, "\n");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::wstring text = pv::Cp936ToWide(std::string(fuzz::AsText(data, size)));
    const std::vector<std::wstring> read = ParseCardsText(text);
    if (read.size() > static_cast<std::size_t>(kLastCardSlot)) __builtin_trap();
    // The program's own text is never taken for a damaged one.
    bool damaged = false, damagedAgain = false;
    const std::vector<std::wstring> saved = ParseCardsText(FormatCardsText(read), &damaged);
    const std::vector<std::wstring> savedAgain = ParseCardsText(FormatCardsText(saved), &damagedAgain);
    if (saved.size() != read.size() || savedAgain != saved || damaged || damagedAgain) {
        Print("\nread", read);
        Print("saved", saved);
        Print("saved again", savedAgain);
        __builtin_trap();
    }
    return 0;
}
