#pragma once

#include <initializer_list>
#include <vector>

#include "ChakraCore.h"
#include "script/script_native_handle.h"

// The members every object of one kind carries (Window, Rect, ...). Their function
// objects and accessor descriptors are made once and kept, so that a new object costs
// only the property definitions: listeners get a fresh Window object per message.
class SharedMembers {
public:
    struct Member {
        const wchar_t* name;
        JsNativeFunction method;  // a method, or null for an accessor
        JsNativeFunction getter;
        JsNativeFunction setter;  // may be null: a read-only accessor
    };

    static Member Method(const wchar_t* name, JsNativeFunction native) { return {name, native, nullptr, nullptr}; }
    static Member Accessor(const wchar_t* name, JsNativeFunction getter, JsNativeFunction setter = nullptr) {
        return {name, nullptr, getter, setter};
    }

    explicit SharedMembers(std::initializer_list<Member> members) : members_(members) {}

    // Adds the members to the object in the order given.
    void Install(JsValueRef object);

private:
    struct Made {
        JsPropertyIdRef id;
        JsValueRef value;  // the function, or the accessor's descriptor
        bool accessor;
    };
    void Make();

    std::vector<Member> members_;
    std::vector<Made> made_;
};

// A wrapped object of the kind (WrapNativeHandle) carrying the members. When the
// engine cannot make it, `release` frees the handle at once and undefined comes back.
JsValueRef WrapWithMembers(NativeKind kind, void* handle, void (*release)(void* handle), SharedMembers& members);
