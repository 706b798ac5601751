/*
 * Converts the to-do list to and from its item in LocalStorage. Both directions load the store
 * first and turn exceptions into a line on the error stream, so callers see only an empty list or
 * false. A write rebuilds the item in memory and saves once at the end.
 */
#include "widgets/focus/focus_todo_store.h"

#include <cstdio>
#include <exception>

#include "markup/local_storage.h"

namespace {

void Report(const char* what) {
    std::fprintf(stderr, "Error!%s\n", what);
    std::fflush(stderr);
}

std::wstring MemberText(const ObjectTreeNode& entry, const wchar_t* name) {
    const ObjectTreeNode* member = entry.FindChild(name);
    if (!member) return {};
    if (member->kind == ObjectTreeKind::String) return member->text;
    // A number is taken as its decimal text, so a bFinished stored as the number 1 counts as
    // finished just like the string "1".
    if (member->kind == ObjectTreeKind::Int64) return std::to_wstring(member->intValue);
    return {};
}

}  // namespace

std::vector<StoredFocusTodo> ReadFocusTodos(LocalStorage& storage) {
    std::vector<StoredFocusTodo> todos;
    try {
        storage.Load();
        if (!storage.root || storage.root->kind != ObjectTreeKind::Object)
            throw LocalStorageError("Storage hasn't initalized.");
        const ObjectTreeNode* item = storage.root->FindChild(kFocusStorageItem);
        // A missing item is the normal state before the first save and is not reported.
        if (!item || item->kind != ObjectTreeKind::Object) return todos;
        for (const auto& child : item->children) {
            if (child->kind != ObjectTreeKind::Object) continue;
            todos.push_back({MemberText(*child, L"Name"), MemberText(*child, L"bFinished") == L"1"});
        }
    } catch (const std::exception& e) {
        Report(e.what());
        // A failure halfway gives no list rather than part of one.
        todos.clear();
    }
    return todos;
}

bool WriteFocusTodos(LocalStorage& storage, const std::vector<StoredFocusTodo>& todos) {
    try {
        // Loading afresh keeps the store's other items current, since Save writes them out along
        // with this one.
        storage.Load();
        if (!storage.root || storage.root->kind != ObjectTreeKind::Object)
            throw LocalStorageError("Storage hasn't initalized.");
        // Removing the item first drops leftovers: after going from three entries to two, "2Todo"
        // would otherwise remain.
        storage.Item(kFocusStorageItem).Remove();
        ObjectTreeNode* item = storage.GetOrCreateObject(kFocusStorageItem);
        for (std::size_t i = 0; i < todos.size(); ++i) {
            ObjectTreeNode* entry = item->AddChild(std::to_wstring(i) + L"Todo", ObjectTreeNode::MakeObject());
            entry->AddChild(L"Name", ObjectTreeNode::MakeString(todos[i].name));
            entry->AddChild(L"bFinished", ObjectTreeNode::MakeString(todos[i].finished ? L"1" : L"0"));
        }
        storage.Save();
        return true;
    } catch (const std::exception& e) {
        Report(e.what());
        return false;
    }
}
