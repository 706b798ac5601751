#pragma once

// The object-tree mark-up: typed values (objects with a name and keyed members,
// arrays, strings, 64-bit integers, doubles) written on one line, e.g.
// Manifest{Version(0),VersionText("text"),Items(<unnamed_object>{...})}.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

enum class ObjectTreeKind : std::int32_t {
    Null = 0,
    Int64 = 1,
    String = 2,
    Double = 3,
    Object = 4,
    Array = 5,
    MovedFrom = 6,  // contents handed to another node; written as nothing
};

// Every malformed text raises this; what() names the cause.
class ObjectTreeParseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ObjectTreeNode;

struct ObjectTreeParse {
    std::unique_ptr<ObjectTreeNode> node;
    std::size_t taken = 0;  // characters the value took, from the start index
};

// One value of the tree. Only the payload fields of `kind` are meaningful.
struct ObjectTreeNode {
    ObjectTreeKind kind = ObjectTreeKind::Null;
    std::optional<std::wstring> key;   // member name in the parent object; none in arrays and for the root
    std::int64_t intValue = 0;         // Int64
    double doubleValue = 0;            // Double
    std::wstring text;                 // String
    std::vector<std::unique_ptr<ObjectTreeNode>> children;  // Object, Array
    std::optional<std::wstring> name;  // Object; none for an object made without a name

    static std::unique_ptr<ObjectTreeNode> MakeInt64(std::int64_t value);
    static std::unique_ptr<ObjectTreeNode> MakeDouble(double value);
    static std::unique_ptr<ObjectTreeNode> MakeString(std::wstring value);
    static std::unique_ptr<ObjectTreeNode> MakeObject(std::optional<std::wstring> name = std::nullopt);
    static std::unique_ptr<ObjectTreeNode> MakeArray();

    // Makes this node an object read from a name and a braced body starting at
    // `start`; returns the characters taken. An unterminated body ends with the text.
    std::size_t ParseObjectBody(std::wstring_view text, std::size_t start, std::size_t end);

    std::wstring Serialize() const;
    std::wstring SerializeComposite() const;  // objects and arrays

    // The first child whose key equals `name` exactly, or null.
    ObjectTreeNode* FindChild(std::wstring_view name);
    const ObjectTreeNode* FindChild(std::wstring_view name) const;

    // Appends `child` under `childKey` and returns it.
    ObjectTreeNode* AddChild(std::wstring childKey, std::unique_ptr<ObjectTreeNode> child);

    void MarkMovedFrom();
};

// Reads one value from text[start, end); end is clamped to the text's length and
// nothing at or after it is read. Throws ObjectTreeParseError.
ObjectTreeParse ParseObjectTreeValue(std::wstring_view text, std::size_t start, std::size_t end);

// Reads a string, int64 or double (a bare word is a string). Throws ObjectTreeParseError.
ObjectTreeParse ParseObjectTreeScalar(std::wstring_view text, std::size_t start, std::size_t end);

// The whole text as one value: ParseObjectTreeValue from 0 to its length.
std::unique_ptr<ObjectTreeNode> ParseObjectTree(std::wstring_view text);
