// The object-tree parser over any UTF-16 text: the whole text, a window of it
// chosen by the first two bytes, an object body, and the writer over whatever
// was read.

#include "fuzz_input.h"
#include "markup/object_tree.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::wstring text = fuzz::Utf16Units(fuzz::AsText(data + 2, size - 2));
    const std::size_t start = data[0] % (text.size() + 1);
    const std::size_t end = start + data[1];  // may run past the text: the parser clamps it

    try {
        std::unique_ptr<ObjectTreeNode> root = ParseObjectTree(text);
        if (root) {
            root->Serialize();
            root->FindChild(L"Version");
        }
    } catch (const ObjectTreeParseError&) {
    }
    try {
        ObjectTreeParse part = ParseObjectTreeValue(text, start, end);
        if (part.taken > text.size() - start + 1) __builtin_trap();  // took more than it was given
        if (part.node) part.node->SerializeComposite();
    } catch (const ObjectTreeParseError&) {
    }
    try {
        ParseObjectTreeScalar(text, start, end);
    } catch (const ObjectTreeParseError&) {
    }
    try {
        ObjectTreeNode body;
        body.ParseObjectBody(text, start, end);
        body.Serialize();
    } catch (const ObjectTreeParseError&) {
    }
    return 0;
}
