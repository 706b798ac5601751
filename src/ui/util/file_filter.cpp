/*
 * Builds the double-terminated filter text of a file dialog from a title, using one template for
 * wide and narrow characters. The title is kept whole as the visible name, and the patterns found
 * in it follow as the second text.
 */
#include "ui/util/file_filter.h"

namespace {

template <class Char>
std::basic_string<Char> PatternsOf(std::basic_string_view<Char> title) {
    using View = std::basic_string_view<Char>;
    std::basic_string<Char> patterns;
    // The last '(' counts, so earlier parentheses may belong to the name; without a ')' after it,
    // no patterns are taken.
    const auto open = title.rfind(Char('('));
    const auto close = open == View::npos ? View::npos : title.find(Char(')'), open);
    if (close != View::npos) {
        View list = title.substr(open + 1, close - open - 1);
        while (!list.empty()) {
            const auto cut = list.find_first_of(View(std::basic_string<Char>{Char(','), Char(';')}));
            View item = list.substr(0, cut);
            list = cut == View::npos ? View() : list.substr(cut + 1);
            // Blank items are skipped and outer spaces trimmed: "*.exe, ;*.kxs" becomes
            // "*.exe;*.kxs".
            const auto first = item.find_first_not_of(Char(' '));
            if (first == View::npos) continue;
            item = item.substr(first, item.find_last_not_of(Char(' ')) - first + 1);
            if (!patterns.empty()) patterns += Char(';');
            patterns.append(item);
        }
    }
    if (patterns.empty()) patterns = {Char('*'), Char('.'), Char('*')};
    return patterns;
}

template <class Char>
std::basic_string<Char> FilterFromTitle(std::basic_string_view<Char> title) {
    std::basic_string<Char> filter(title);
    filter += Char(0);
    filter += PatternsOf(title);
    // The first zero ends the patterns, the second is the empty text that ends the list.
    filter += Char(0);
    filter += Char(0);
    return filter;
}

}  // namespace

std::wstring OpenFileFilterFromTitle(std::wstring_view title) { return FilterFromTitle(title); }

std::string OpenFileFilterFromTitle(std::string_view title) { return FilterFromTitle(title); }
