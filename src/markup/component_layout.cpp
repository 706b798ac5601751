/*
 * Turns the members of component objects into plain drawing values and computes where they go. The
 * read functions walk an object's members once, in order, over preset defaults, so a later member
 * overrides an earlier one. The place functions run afterwards with the area's size, because
 * edge-relative coordinates can only be settled then. A rectangle's colour, gradient and blur stay
 * as text until the parsers here are called on them; those parsers write their outputs only when
 * every number they need has been read.
 */
#include "markup/component_layout.h"

#include <algorithm>
#include <climits>
#include <cwchar>
#include <cwctype>

#include "ui/util/text_util.h"

namespace pv {

namespace {

using Object = kxs::parser::basic_object<wchar_t>;

// Reads texts the way the C library's scanf reads "%d" between literal characters:
// blanks before a number are passed over, literals must match exactly, and what
// follows the last number is not looked at.
class FormatReader {
public:
    explicit FormatReader(std::wstring_view text) : text_(text) {}

    bool Literal(std::wstring_view literal) {
        if (text_.substr(pos_, literal.size()) != literal) return false;
        pos_ += literal.size();
        return true;
    }

    // Writes out and moves past the digits only on success; after a failure just the leading
    // blanks are consumed. A sign must touch its digits, so "- 5" fails.
    bool Int(int& out) {
        while (pos_ < text_.size() && std::iswspace(text_[pos_])) ++pos_;
        std::size_t p = pos_;
        bool negative = false;
        if (p < text_.size() && (text_[p] == L'-' || text_[p] == L'+')) negative = text_[p++] == L'-';
        const std::size_t digits = p;
        // A long long holds the value one step past the limit: growth stops once it reaches
        // 2147483648, so the last step stays near 2.1e10 and the clamp below brings it into int
        // range. -2147483648 comes through exactly.
        long long value = 0;
        while (p < text_.size() && text_[p] >= L'0' && text_[p] <= L'9') {
            // Saturates as strtol does instead of overflowing.
            if (value < static_cast<long long>(INT_MAX) + 1) value = value * 10 + (text_[p] - L'0');
            ++p;
        }
        if (p == digits) return false;
        if (negative) value = -value;
        out = static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
        pos_ = p;
        return true;
    }

private:
    std::wstring_view text_;
    std::size_t pos_ = 0;
};

bool ReadRgbInto(FormatReader& reader, std::uint32_t& colour) {
    int r = 0, g = 0, b = 0;
    // Stops after the blue number without looking for the closing parenthesis; ParseKxsGradient
    // relies on that and matches it itself.
    if (!reader.Literal(L"RGB(") || !reader.Int(r) || !reader.Literal(L",") || !reader.Int(g) ||
        !reader.Literal(L",") || !reader.Int(b))
        return false;
    // As the RGB macro does: each channel keeps its low byte.
    colour = static_cast<std::uint32_t>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
    return true;
}

int Saturate(long long value) {
    return static_cast<int>(std::clamp<long long>(value, -kMaxComponentCoordinate, kMaxComponentCoordinate));
}

// The pointer form of any_cast gives null for another type instead of throwing, which lets the
// readers skip a member whose value has the wrong type.
template <class T>
const T* ValueAs(const KxsMemberEntry<wchar_t>& entry) {
    return std::any_cast<T>(&entry.second);
}

int* RegionSlot(const std::wstring& key, int& x, int& y, int& cx, int& cy) {
    if (key == L"x") return &x;
    if (key == L"y") return &y;
    if (key == L"cx") return &cx;
    if (key == L"cy") return &cy;
    return nullptr;
}

// Lets a stored name such as Box^ match a reference that says Box.
std::wstring WithoutCarets(const std::wstring& name) {
    std::wstring out;
    for (wchar_t c : name)
        if (c != L'^') out += c;
    return out;
}

// "%[^.].%s" into names of at most 15 characters each.
bool SplitReference(const std::wstring& text, std::wstring& object, std::wstring& member) {
    constexpr std::size_t kMaxName = 15;
    const std::size_t dot = text.find(L'.');
    // A dot at index 15 ends a 15-character name, the longest accepted. Longer names fail instead
    // of being cut.
    if (dot == 0 || dot == std::wstring::npos || dot > kMaxName) return false;
    std::size_t p = dot + 1;
    while (p < text.size() && std::iswspace(text[p])) ++p;
    std::size_t e = p;
    while (e < text.size() && !std::iswspace(text[e])) ++e;
    if (e == p || e - p > kMaxName) return false;
    object = text.substr(0, dot);
    member = text.substr(p, e - p);
    return true;
}

std::wstring TwoDigits(int value) {
    wchar_t buf[16];
    std::swprintf(buf, 16, L"%02d", value);
    return buf;
}

}  // namespace

bool ParseKxsRgb(std::wstring_view text, std::uint32_t& colour) {
    FormatReader reader(text);
    return ReadRgbInto(reader, colour);
}

bool ParseKxsRectColour(std::wstring_view text, std::uint32_t& colour, int& alpha) {
    // The prefix alone picks the form, so a malformed RGBA text fails without being tried as RGB.
    if (text.substr(0, 4) != L"RGBA") {
        if (!ParseKxsRgb(text, colour)) return false;
        alpha = 0;
        return true;
    }
    FormatReader reader(text);
    int r = 0, g = 0, b = 0, a = 0;
    if (!reader.Literal(L"RGBA(") || !reader.Int(r) || !reader.Literal(L",") || !reader.Int(g) ||
        !reader.Literal(L",") || !reader.Int(b) || !reader.Literal(L",") || !reader.Int(a))
        return false;
    colour = static_cast<std::uint32_t>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
    // Alpha is clamped while the colour channels wrap: 300 gives alpha 255 but red 44.
    alpha = std::clamp(a, 0, 255);
    return true;
}

bool ParseKxsGradient(std::wstring_view text, int& angle, std::uint32_t& from, std::uint32_t& to) {
    FormatReader reader(text);
    int a = 0;
    std::uint32_t first = 0, second = 0;
    // The first colour is read up to its closing parenthesis, so that is matched together with the
    // separator as ");". The locals keep all three outputs untouched if the second colour fails.
    if (!reader.Int(a) || !reader.Literal(L";") || !ReadRgbInto(reader, first) || !reader.Literal(L");") ||
        !ReadRgbInto(reader, second))
        return false;
    angle = a;
    from = first;
    to = second;
    return true;
}

bool ParseKxsBlurInfo(std::wstring_view text, int& radius, int& factor, int& threads) {
    FormatReader reader(text);
    int r = 0, f = 0, t = 0;
    if (!reader.Literal(L"Info(") || !reader.Int(r) || !reader.Literal(L",") || !reader.Int(f) ||
        !reader.Literal(L",") || !reader.Int(t))
        return false;
    radius = r;
    factor = f;
    threads = t;
    return true;
}

// With an extent of 400, -1 gives 400, -10 gives 391 and -401 gives 0. Values from 0 up are
// returned as they are, without the range limit, so the place functions saturate again.
int ResolveEdge(int value, int extent) {
    return value < 0 ? Saturate(static_cast<long long>(value) + extent + 1) : value;
}

void ReadRegionEntry(const KxsMemberEntry<wchar_t>& entry, int& x, int& y, int& cx, int& cy) {
    int* slot = RegionSlot(entry.first, x, y, cx, cy);
    const int* value = ValueAs<int>(entry);
    if (slot && value) *slot = *value;
}

bool ResolveIntReference(const KxsMemberEntry<wchar_t>& entry, const KxsStringDocument& document, int& out) {
    if (const int* value = ValueAs<int>(entry)) {
        out = *value;
        return true;
    }
    const std::wstring* reference = ValueAs<std::wstring>(entry);
    std::wstring objectName, memberName;
    if (!reference || !document.objects || !SplitReference(*reference, objectName, memberName)) return false;
    // The search does not stop at the first hit: each later int member overwrites out, and a later
    // match of another type leaves the earlier result in place.
    bool found = false;
    for (const std::wstring& stored : document.names) {
        if (WithoutCarets(stored) != objectName) continue;
        auto object = document.objects->find(stored);
        if (object == document.objects->end()) continue;
        // Every member of that key counts: the keys list may name one twice.
        for (const KxsMemberEntry<wchar_t> member : object->second) {
            if (member.first != memberName) continue;
            if (const int* value = ValueAs<int>(member)) {
                out = *value;
                found = true;
            }
        }
    }
    return found;
}

void ResolveLayoutEntry(const KxsMemberEntry<wchar_t>& entry, const KxsStringDocument& document, int& x, int& y,
                        int& cx, int& cy) {
    // A failed reference leaves the slot at its default or at what an earlier member set.
    if (int* slot = RegionSlot(entry.first, x, y, cx, cy)) ResolveIntReference(entry, document, *slot);
}

// Style keys overwrite each other's style but keep their texts: Gradient followed by Blur ends as
// kBlur with both strings filled.
ComponentRect ReadComponentRect(const Object& object, const KxsStringDocument& document) {
    ComponentRect rect;
    for (const KxsMemberEntry<wchar_t> member : object) {
        const std::wstring& key = member.first;
        const std::wstring* text = ValueAs<std::wstring>(member);
        const int* number = ValueAs<int>(member);
        if (key == L"Color") {
            if (text) rect.colour = *text;
        } else if (key == L"Radius") {
            if (number) rect.radius = *number;
        } else if (key == L"Align") {
            if (text) rect.align = *text;
        } else if (key == L"Gradient") {
            if (text) {
                rect.gradient = *text;
                rect.style = ComponentRectStyle::kGradient;
            }
        } else if (key == L"Blur") {
            if (text) {
                rect.blur = *text;
                rect.style = ComponentRectStyle::kBlur;
            }
        } else if (key == L"LimpidDesign") {
            if (number) rect.style = ComponentRectStyle::kWallpaper;
        } else {
            ResolveLayoutEntry(member, document, rect.x, rect.y, rect.cx, rect.cy);
        }
    }
    return rect;
}

void PlaceComponentRect(ComponentRect& rect, int areaWidth, int areaHeight) {
    // The written x and y act as offsets from the centred place: x 10, cx 100 and an area 400 wide
    // give 10 + 200 - 50 = 160. Both words may stand in one alignment text, since each is searched
    // for separately.
    if (rect.align.find(L"CenterWidth") != std::wstring::npos)
        rect.x = Saturate(static_cast<long long>(rect.x) + areaWidth / 2 - rect.cx / 2);
    if (rect.align.find(L"CenterHeight") != std::wstring::npos)
        rect.y = Saturate(static_cast<long long>(rect.y) + areaHeight / 2 - rect.cy / 2);
    rect.x = Saturate(ResolveEdge(rect.x, areaWidth));
    rect.y = Saturate(ResolveEdge(rect.y, areaHeight));
    rect.cx = Saturate(ResolveEdge(rect.cx, areaWidth));
    rect.cy = Saturate(ResolveEdge(rect.cy, areaHeight));
}

ComponentText ReadComponentText(const Object& object, const ClockTime& now) {
    ComponentText text;
    for (const KxsMemberEntry<wchar_t> member : object) {
        const std::wstring& key = member.first;
        const std::wstring* value = ValueAs<std::wstring>(member);
        const int* number = ValueAs<int>(member);
        if (key == L"Size") {
            if (number) text.size = *number;
        } else if (key == L"Color") {
            if (value) ParseKxsRgb(*value, text.colour);
        } else if (key == L"Font") {
            // A Font that is not a string puts the default back, even after an earlier valid one.
            text.font = value ? *value : L"Segoe UI";
        } else if (key == L"Text") {
            if (value) text.text = *value;
        } else if (key == L"Time") {
            // Text and Time write the same field, so whichever comes last wins; an unknown Time
            // word changes nothing.
            if (!value) continue;
            if (*value == L"Hour") text.text = TwoDigits(now.hour);
            else if (*value == L"Minute") text.text = TwoDigits(now.minute);
            else if (*value == L"Second") text.text = TwoDigits(now.second);
        } else {
            ReadRegionEntry(member, text.x, text.y, text.cx, text.cy);
        }
    }
    ReplaceAll(text.font, L"%20", L" ");
    ReplaceAll(text.text, L"%20", L" ");
    ReplaceAll(text.text, L"%10", L"\n");
    return text;
}

void PlaceComponentText(ComponentText& text, int areaWidth, int areaHeight) {
    text.x = Saturate(ResolveEdge(text.x, areaWidth));
    text.y = Saturate(ResolveEdge(text.y, areaHeight));
    text.cx = Saturate(ResolveEdge(text.cx, areaWidth));
    text.cy = Saturate(ResolveEdge(text.cy, areaHeight));
}

ComponentLoad ReadComponentLoad(const Object& object) {
    ComponentLoad load;
    for (const KxsMemberEntry<wchar_t> member : object) {
        const std::wstring& key = member.first;
        const std::wstring* value = ValueAs<std::wstring>(member);
        // String members share one store below: the key picks the slot, and a value of another
        // type leaves the field as it was.
        std::wstring* slot = nullptr;
        if (key == L"File") slot = &load.file;
        else if (key == L"Region") slot = &load.region;
        else if (key == L"Object") slot = &load.object;
        else if (key == L"Get") slot = &load.get;
        else if (key == L"Flag") slot = &load.flag;
        else if (key == L"HitFlag") slot = &load.hitFlag;
        if (slot) {
            if (value) *slot = *value;
        } else if (key == L"IsANSI") {
            if (const int* number = ValueAs<int>(member)) load.isAnsi = *number;
        } else {
            ReadRegionEntry(member, load.x, load.y, load.cx, load.cy);
        }
    }
    return load;
}

std::optional<std::wstring> ExpandComponentPath(std::wstring path, const std::wstring& componentsDir) {
    ReplaceAll(path, L"%20", L" ");
    // Blanks are undone before the check, and %Local is filled in after it, so a componentsDir on
    // a server, such as \\host\profile, does not turn the path into a refused one.
    if (IsNetworkPath(path)) return std::nullopt;
    ReplaceAll(path, L"%Local", componentsDir);
    return path;
}

bool IsNetworkPath(std::wstring_view path) {
    auto separator = [](wchar_t c) { return c == L'\\' || c == L'/'; };
    if (path.size() < 2 || !separator(path[0]) || !separator(path[1])) return false;
    // \\?\C:\... is the long form of a local path.
    if (path.size() >= 6 && path[2] == L'?' && separator(path[3]) && std::iswalpha(path[4]) && path[5] == L':')
        return false;
    // What remains includes \\?\UNC\server, where index 5 holds N and not a colon.
    return true;
}

}  // namespace pv
