/*
 * Reads mark-up text into a tree of nodes and writes a tree back as text. ParseValue looks at the
 * first non-blank character and hands over to ParseArray, ParseBody or ParseScalarAt; the first
 * two call it again, one level deeper, for what they contain. A parser returns how many characters
 * it took from its start index, skipped blanks included, and the caller moves on by that count.
 * For writing, AppendNode and AppendComposite call each other and append to one string. Malformed
 * scalars and too deep nesting throw, while a missing final '}' or ']' is accepted.
 */
#include "markup/object_tree.h"

#include <algorithm>
#include <charconv>
#include <cwctype>
#include <system_error>

namespace {

// Deep enough for any layout a script builds; a bound keeps a hostile text from
// exhausting the stack.
constexpr int kMaxDepth = 256;

// The codes below 127 that isspace accepts.
bool IsBlank(wchar_t c) {
    return c == L' ' || (c >= L'\t' && c <= L'\r');
}

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

bool IsHighSurrogate(wchar_t c) { return c >= 0xD800 && c < 0xDC00; }
bool IsLowSurrogate(wchar_t c) { return c >= 0xDC00 && c < 0xE000; }

// Needs i < end, as text[i] is read unchecked. A '-' counts only with a digit right behind it:
// "-5" starts a number, "-" and "-x" are words.
bool StartsNumber(std::wstring_view text, std::size_t i, std::size_t end) {
    return IsDigit(text[i]) || (text[i] == L'-' && i + 1 < end && IsDigit(text[i + 1]));
}

// Characters that cannot be part of an object's name: a word followed by one of
// these before any '{' is a scalar, so a stray word cannot swallow what follows.
bool EndsName(wchar_t c) {
    switch (c) {
        case L'(': case L')': case L',': case L'"': case L'[': case L']': case L'}': case L'\0':
            return true;
        default:
            return false;
    }
}

ObjectTreeParse ParseValue(std::wstring_view text, std::size_t start, std::size_t end, int depth);
std::size_t ParseBody(ObjectTreeNode& node, std::wstring_view text, std::size_t start,
                      std::size_t end, int depth);

// `start` is the index of the '['. Commas only separate, so "[1,,2]" gives two elements. The loop
// can't stall on an element: a scalar of no characters, as at a stray ')', throws in ToInt64
// instead of returning a count of 0.
std::size_t ParseArray(ObjectTreeNode& node, std::wstring_view text, std::size_t start,
                       std::size_t end, int depth) {
    node.kind = ObjectTreeKind::Array;
    node.children.clear();
    std::size_t i = start + 1;  // past '['
    while (i < end) {
        wchar_t c = text[i];
        if (IsBlank(c) || c == L',') {
            ++i;
        } else if (c == L']') {
            return i + 1 - start;
        } else {
            ObjectTreeParse element = ParseValue(text, i, end, depth + 1);
            node.children.push_back(std::move(element.node));
            i += element.taken;
        }
    }
    return end - start;
}

// Alternates between collecting a key up to '(' and reading values until a ',' starts the next
// key. In Version(0),Text("a") the key "Version" ends at '(', the value takes one character, the
// ')' is passed over and the ',' clears the key. Blanks are dropped from names and keys, so "My
// Panel{" is read as "MyPanel".
std::size_t ParseBody(ObjectTreeNode& node, std::wstring_view text, std::size_t start,
                      std::size_t end, int depth) {
    node.kind = ObjectTreeKind::Object;
    node.children.clear();
    // An empty name, not an absent one: a bare "{}" is written back as "{}", while an object
    // without a name is written as <unnamed_object>.
    node.name.emplace();
    std::size_t i = start;
    for (; i < end && text[i] != L'{'; ++i)
        if (!IsBlank(text[i])) node.name->push_back(text[i]);
    if (i >= end) return end - start;
    ++i;  // past '{'

    std::wstring key;
    bool inValues = false;
    while (i < end) {
        wchar_t c = text[i];
        if (!inValues) {
            if (c == L'(') {
                inValues = true;
            } else if (c == L'}') {
                return i + 1 - start;
            } else if (!IsBlank(c)) {
                key.push_back(c);
            }
            ++i;
            continue;
        }
        if (c == L'\n' || c == L'\r' || c == L' ' || c == L')') {
            ++i;
        } else if (c == L',') {
            key.clear();
            inValues = false;
            ++i;
        } else if (c == L'}') {
            return i + 1 - start;
        } else {
            ObjectTreeParse value = ParseValue(text, i, end, depth + 1);
            value.node->key = key;
            node.children.push_back(std::move(value.node));
            // The character after a value (normally its ')') is passed over, so two
            // values before the next ',' become two children with the same key. A
            // surrogate pair is one character: half of it would be stored alone.
            i += value.taken;
            i += i + 1 < end && IsHighSurrogate(text[i]) && IsLowSurrogate(text[i + 1]) ? 2 : 1;
        }
    }
    return end - start;
}

std::int64_t ToInt64(const std::string& digits) {
    bool negative = !digits.empty() && digits[0] == '-';
    std::size_t first = negative ? 1 : 0;
    if (digits.size() == first) throw ObjectTreeParseError("invalid stoll argument");
    // The negative side reaches one further, so -9223372036854775808 is accepted. Testing before
    // the multiplication keeps `value` from wrapping: with the positive limit and
    // 922337203685477580 read so far, a 7 passes and an 8 throws.
    const std::uint64_t limit = negative ? 9223372036854775808ULL : 9223372036854775807ULL;
    std::uint64_t value = 0;
    for (std::size_t i = first; i < digits.size(); ++i) {
        unsigned digit = static_cast<unsigned>(digits[i] - '0');
        if (value > (limit - digit) / 10) throw ObjectTreeParseError("stoll argument out of range");
        value = value * 10 + digit;
    }
    // Negated while unsigned, since int64 can't hold 9223372036854775808 as a positive value.
    return negative ? static_cast<std::int64_t>(0 - value) : static_cast<std::int64_t>(value);
}

double ToDouble(const std::string& digits) {
    double value = 0;
    // from_chars reads the leading number ("1.2.3" gives 1.2) in any locale.
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec == std::errc::invalid_argument) throw ObjectTreeParseError("invalid stold argument");
    if (ec == std::errc::result_out_of_range) throw ObjectTreeParseError("stold argument out of range");
    return value;
}

// `quote` is the opening quote and may lie after `start`, from which the count runs. Raw line
// breaks are kept as text, while an escaped 'r' adds nothing. Leaving the loop without a closing
// quote throws, also when a backslash is the last character.
ObjectTreeParse ParseString(std::wstring_view text, std::size_t start, std::size_t quote,
                            std::size_t end) {
    std::wstring value;
    for (std::size_t i = quote + 1; i < end; ++i) {
        wchar_t c = text[i];
        if (c == L'"') return {ObjectTreeNode::MakeString(std::move(value)), i + 1 - start};
        if (c != L'\\') {
            value.push_back(c);
            continue;
        }
        if (++i >= end) break;
        switch (text[i]) {
            case L'"': value.push_back(L'"'); break;
            case L'\\': value.push_back(L'\\'); break;
            case L'n': value.push_back(L'\n'); break;
            case L't': value.push_back(L'\t'); break;
            case L'r': break;
            case L'\n': break;  // line continuation
            default: throw ObjectTreeParseError("unknown escape in string");
        }
    }
    throw ObjectTreeParseError("unterminated string");
}

// Takes an unquoted value for a number until a character doesn't fit, then rereads it as a word
// from `first`: "12" is an int64, "12.5" and "12f" are doubles, "12px" is a string. A blank
// doesn't fit either, so (1 2) holds the text "1 2".
ObjectTreeParse ParseScalarAt(std::wstring_view text, std::size_t start, std::size_t end) {
    std::size_t i = start;
    while (i < end && (std::iswspace(text[i]) || text[i] == L','))
        ++i;
    if (i >= end) throw ObjectTreeParseError("empty value at the end of the text");
    if (text[i] == L'"') return ParseString(text, start, i, end);

    const std::size_t first = i;
    std::string digits;
    bool isDouble = false;
    if (text[i] == L'-' && StartsNumber(text, i, end)) {
        digits.push_back('-');
        ++i;
    }
    bool word = false;
    for (; i < end; ++i) {
        wchar_t c = text[i];
        if (IsDigit(c)) {
            digits.push_back(static_cast<char>(c));
        } else if (c == L'.') {
            isDouble = true;
            digits.push_back('.');
        } else if (c == L'd' || c == L'f') {
            isDouble = true;
            ++i;  // the suffix ends the number and is taken
            break;
        } else if (c == L')' || c == L',' || c == L']' || c == L'}') {
            break;
        } else {
            word = true;
            break;
        }
    }
    if (word) {
        // A ',' belongs to a word; only a closing bracket ends it.
        std::size_t stop = i;
        while (stop < end && text[stop] != L')' && text[stop] != L']' && text[stop] != L'}')
            ++stop;
        // A bare word needs a closing bracket after it, so "red" as the whole text throws while
        // "12" is a complete value.
        if (stop >= end) throw ObjectTreeParseError("word runs to the end of the text");
        return {ObjectTreeNode::MakeString(std::wstring(text.substr(first, stop - first))), stop - start};
    }
    if (isDouble) return {ObjectTreeNode::MakeDouble(ToDouble(digits)), i - start};
    return {ObjectTreeNode::MakeInt64(ToInt64(digits)), i - start};
}

// Strings and numbers are settled by their first characters. Otherwise a '{' found before any
// character of EndsName makes an object: "Panel{x(1)}" is one, while "red),b(Panel{" starts with
// the word "red".
ObjectTreeParse ParseValue(std::wstring_view text, std::size_t start, std::size_t end, int depth) {
    if (depth > kMaxDepth) throw ObjectTreeParseError("values nested too deeply");
    std::size_t i = start;
    while (i < end && IsBlank(text[i]))
        ++i;
    if (i >= end) return ParseScalarAt(text, start, end);

    wchar_t c = text[i];
    if (c == L'\0') return {std::make_unique<ObjectTreeNode>(), i + 1 - start};
    if (c == L'"' || StartsNumber(text, i, end)) return ParseScalarAt(text, start, end);
    if (c == L'[') {
        auto node = ObjectTreeNode::MakeArray();
        std::size_t taken = ParseArray(*node, text, i, end, depth);
        // ParseArray counts from the '[', so the blanks before it are added here; ParseBody below
        // gets `start` itself and counts them.
        return {std::move(node), i - start + taken};
    }
    for (std::size_t j = i; j < end && !EndsName(text[j]); ++j) {
        if (text[j] == L'{') {
            auto node = ObjectTreeNode::MakeObject();
            std::size_t taken = ParseBody(*node, text, start, end, depth);
            return {std::move(node), taken};
        }
    }
    return ParseScalarAt(text, start, end);
}

// Keeps six decimals: 1.5 becomes "1.500000", whose point makes it a double again on reading, and
// 0.0000001 becomes "0.000000". The buffer has room for the largest finite value, with 309 digits
// before the point.
void AppendDouble(std::wstring& out, double value) {
    // The "%f" form, independent of the C locale's decimal point.
    char buffer[400];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    if (ec != std::errc()) ptr = buffer;
    out.append(buffer, ptr);
}

// Escapes backslash, quote and line feed in the form ParseString undoes. Tabs and carriage returns
// go out raw and are read back unchanged.
void AppendString(std::wstring& out, const std::wstring& text) {
    out.push_back(L'"');
    for (wchar_t c : text) {
        if (c == L'\\') {
            out += L"\\\\";
        } else if (c == L'"') {
            out += L"\\\"";
        } else if (c == L'\n') {
            out += L"\\n";
        } else {
            out.push_back(c);
        }
    }
    out.push_back(L'"');
}

void AppendNode(std::wstring& out, const ObjectTreeNode& node);

// Names and keys are written without escapes, so they come back the same only if they hold no
// blanks and no mark-up characters such as '(' or '{'. No child pointer may be null here.
void AppendComposite(std::wstring& out, const ObjectTreeNode& node) {
    bool isObject = node.kind == ObjectTreeKind::Object;
    if (isObject) {
        out += node.name ? *node.name : std::wstring(L"<unnamed_object>");
        out.push_back(L'{');
    } else {
        out.push_back(L'[');
    }
    bool first = true;
    for (const auto& child : node.children) {
        if (!first) out.push_back(L',');
        first = false;
        if (isObject) {
            if (child->key) out += *child->key;
            out.push_back(L'(');
            AppendNode(out, *child);
            out.push_back(L')');
        } else {
            AppendNode(out, *child);
        }
    }
    out.push_back(isObject ? L'}' : L']');
}

void AppendNode(std::wstring& out, const ObjectTreeNode& node) {
    switch (node.kind) {
        case ObjectTreeKind::Int64: out += std::to_wstring(node.intValue); break;
        case ObjectTreeKind::Double: AppendDouble(out, node.doubleValue); break;
        case ObjectTreeKind::String: AppendString(out, node.text); break;
        case ObjectTreeKind::Object:
        case ObjectTreeKind::Array: AppendComposite(out, node); break;
        // Nothing is written, so a keyed child leaves "key()" and an array element an empty place;
        // reading that back yields no node for either.
        case ObjectTreeKind::Null:
        case ObjectTreeKind::MovedFrom: break;
    }
}

std::size_t ClampEnd(std::wstring_view text, std::size_t end) { return std::min(end, text.size()); }

}  // namespace

std::unique_ptr<ObjectTreeNode> ObjectTreeNode::MakeInt64(std::int64_t value) {
    auto node = std::make_unique<ObjectTreeNode>();
    node->kind = ObjectTreeKind::Int64;
    node->intValue = value;
    return node;
}

std::unique_ptr<ObjectTreeNode> ObjectTreeNode::MakeDouble(double value) {
    auto node = std::make_unique<ObjectTreeNode>();
    node->kind = ObjectTreeKind::Double;
    node->doubleValue = value;
    return node;
}

std::unique_ptr<ObjectTreeNode> ObjectTreeNode::MakeString(std::wstring value) {
    auto node = std::make_unique<ObjectTreeNode>();
    node->kind = ObjectTreeKind::String;
    node->text = std::move(value);
    return node;
}

std::unique_ptr<ObjectTreeNode> ObjectTreeNode::MakeObject(std::optional<std::wstring> name) {
    auto node = std::make_unique<ObjectTreeNode>();
    node->kind = ObjectTreeKind::Object;
    node->name = std::move(name);
    return node;
}

std::unique_ptr<ObjectTreeNode> ObjectTreeNode::MakeArray() {
    auto node = std::make_unique<ObjectTreeNode>();
    node->kind = ObjectTreeKind::Array;
    return node;
}

// Replaces kind, name and children but leaves `key`, so a node keeps its place under its parent.
// If a nested value throws, the children read up to then stay in the node.
std::size_t ObjectTreeNode::ParseObjectBody(std::wstring_view source, std::size_t start, std::size_t end) {
    end = ClampEnd(source, end);
    // Handled apart, since a `start` beyond the end would make the count end - start wrap round.
    if (start >= end) {
        kind = ObjectTreeKind::Object;
        children.clear();
        name.emplace();
        return 0;
    }
    return ParseBody(*this, source, start, end, 0);
}

std::wstring ObjectTreeNode::Serialize() const {
    std::wstring out;
    AppendNode(out, *this);
    return out;
}

std::wstring ObjectTreeNode::SerializeComposite() const {
    std::wstring out;
    if (kind == ObjectTreeKind::Object || kind == ObjectTreeKind::Array) AppendComposite(out, *this);
    return out;
}

// Keys may repeat: Key("a" "b") gives two children, and this returns the one holding "a". Other
// kinds than objects give null.
ObjectTreeNode* ObjectTreeNode::FindChild(std::wstring_view childName) {
    if (kind != ObjectTreeKind::Object) return nullptr;
    for (auto& child : children)
        if (child->key && *child->key == childName) return child.get();
    return nullptr;
}

const ObjectTreeNode* ObjectTreeNode::FindChild(std::wstring_view childName) const {
    return const_cast<ObjectTreeNode*>(this)->FindChild(childName);
}

// `child` must not be null, and repeated keys aren't checked. The returned pointer stays valid
// when later additions grow the vector, because that moves the owning pointers and not the nodes.
ObjectTreeNode* ObjectTreeNode::AddChild(std::wstring childKey, std::unique_ptr<ObjectTreeNode> child) {
    child->key = std::move(childKey);
    children.push_back(std::move(child));
    return children.back().get();
}

// Destroys children still held, so they have to be moved out first. The key stays, and a parent
// object still writes it with empty brackets.
void ObjectTreeNode::MarkMovedFrom() {
    kind = ObjectTreeKind::MovedFrom;
    text.clear();
    children.clear();
    name.reset();
}

ObjectTreeParse ParseObjectTreeValue(std::wstring_view text, std::size_t start, std::size_t end) {
    return ParseValue(text, start, ClampEnd(text, end), 0);
}

ObjectTreeParse ParseObjectTreeScalar(std::wstring_view text, std::size_t start, std::size_t end) {
    return ParseScalarAt(text, start, ClampEnd(text, end));
}

// The count taken is dropped, so text after the first value is ignored: "{}x" gives an empty
// object.
std::unique_ptr<ObjectTreeNode> ParseObjectTree(std::wstring_view text) {
    return ParseObjectTreeValue(text, 0, text.size()).node;
}
