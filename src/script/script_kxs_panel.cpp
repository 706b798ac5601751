/*
 * Gives scripts an object that parses a text into an object tree and paints that tree onto a
 * Graphics. The constructor wraps a new, empty KxsPanelTree; load replaces its root and paint
 * draws the root that is there. A paint before a successful load draws nothing but still returns
 * true. When the engine collects the object, DeleteTree frees the tree.
 */
#include "script/script_kxs_panel.h"

#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "markup/object_tree.h"
#include "markup/tree_panel_renderer.h"
#include "script/script_engine.h"
#include "script/script_members.h"
#include "script/script_native_handle.h"
#include "script/script_runtime.h"
#include "ui/util/codepage.h"

namespace {

struct KxsPanelTree {
    std::unique_ptr<ObjectTreeNode> root;  // empty until a load succeeds
};

void DeleteTree(void* tree) { delete static_cast<KxsPanelTree*>(tree); }

// Null means NativeHandleOf has already raised a TypeError for a foreign this, so the callers
// return at once and leave the exception to the script.
KxsPanelTree* ThisTree(JsValueRef* arguments, unsigned short count) {
    const std::optional<void*> tree = NativeHandleOf(pv::ScriptArgument(arguments, count, 0), NativeKind::KxsPanel);
    return tree ? static_cast<KxsPanelTree*>(*tree) : nullptr;
}

JsValueRef CHAKRA_CALLBACK Load(JsValueRef, bool, JsValueRef* arguments, unsigned short count, void*) {
    KxsPanelTree* tree = ThisTree(arguments, count);
    if (!tree) return nullptr;
    // The old tree goes before the parse, so a failed load leaves the panel empty instead of
    // showing the previous content.
    tree->root.reset();
    const std::wstring text = ScriptValueToWString(pv::ScriptArgument(arguments, count, 1));
    // No exception of the parser may cross into the engine.
    std::wstring problem;
    try {
        std::unique_ptr<ObjectTreeNode> root = ParseObjectTree(text);
        if (root && root->kind == ObjectTreeKind::Object)
            tree->root = std::move(root);
        else
            problem = L"the text is not an object";
    } catch (const std::exception& error) {
        problem = L"the text cannot be read (" + pv::Utf8ToWide(error.what()) + L")";
    }
    if (!problem.empty()) {
        pv::ThrowScriptError(L"KxsPanel load: " + problem + L".");
        return nullptr;
    }
    return pv::BooleanValue(true);
}

JsValueRef CHAKRA_CALLBACK Paint(JsValueRef, bool, JsValueRef* arguments, unsigned short count, void*) {
    KxsPanelTree* tree = ThisTree(arguments, count);
    if (!tree) return nullptr;
    // The result has two layers: an empty optional means a TypeError is pending, while a null
    // handle inside it is a Graphics that has lost its DC.
    const std::optional<void*> dc = NativeHandleOf(pv::ScriptArgument(arguments, count, 1), NativeKind::Graphics);
    if (!dc) return nullptr;
    // A paint's Graphics whose paint is over has no DC.
    if (!*dc) return pv::BooleanValue(false);
    if (tree->root) PaintObjectTree(tree->root.get(), static_cast<HDC>(*dc));
    return pv::BooleanValue(true);
}

// Backs both hittest and setbind: it checks this, reads no other argument and leaves the tree
// alone.
JsValueRef CHAKRA_CALLBACK DoNothing(JsValueRef, bool, JsValueRef* arguments, unsigned short count, void*) {
    if (!ThisTree(arguments, count)) return nullptr;
    return pv::BooleanValue(true);
}

SharedMembers& KxsPanelMembers() {
    static SharedMembers members{
        SharedMembers::Method(L"load", Load),
        SharedMembers::Method(L"paint", Paint),
        SharedMembers::Method(L"hittest", DoNothing),
        SharedMembers::Method(L"setbind", DoNothing),
    };
    return members;
}

}  // namespace

JsValueRef CHAKRA_CALLBACK ScriptKxsPanelConstructor(JsValueRef, bool, JsValueRef*, unsigned short, void*) {
    return WrapWithMembers(NativeKind::KxsPanel, new KxsPanelTree, DeleteTree, KxsPanelMembers());
}
