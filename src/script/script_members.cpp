/*
 * Makes the functions and accessor descriptors for one kind of object once and puts them on each
 * new object of that kind. The first Install runs Make, which fills made_ in the order of
 * members_; later ones only define properties. WrapWithMembers joins this to WrapNativeHandle.
 */
#include "script/script_members.h"

#include "script/script_engine.h"
#include "script/script_runtime.h"

void SharedMembers::Make() {
    made_.reserve(members_.size());
    for (const Member& member : members_) {
        Made made{pv::PropertyId(member.name), nullptr, member.method == nullptr};
        if (member.method) {
            // Aliases of one native are one function object.
            for (std::size_t i = 0; i < made_.size() && !made.value; ++i)
                if (members_[i].method == member.method) made.value = made_[i].value;
            if (!made.value) made.value = pv::NewFunction(member.method);
        } else {
            gJsrt.JsCreateObject(&made.value);
            // The descriptor is an ordinary script object with the fields of a JavaScript property
            // descriptor, which is what JsDefineProperty reads.
            auto field = [&](const wchar_t* name, JsValueRef value) {
                gJsrt.JsSetProperty(made.value, pv::PropertyId(name), value, true);
            };
            field(L"get", pv::NewFunction(member.getter));
            if (member.setter) field(L"set", pv::NewFunction(member.setter));
            field(L"enumerable", pv::BooleanValue(true));
            field(L"configurable", pv::BooleanValue(false));
        }
        // Kept for the life of the one runtime.
        gJsrt.JsAddRef(made.value, nullptr);
        gJsrt.JsAddRef(made.id, nullptr);
        made_.push_back(made);
    }
}

void SharedMembers::Install(JsValueRef object) {
    if (made_.empty()) Make();
    for (const Made& made : made_) {
        if (made.accessor) {
            bool defined = false;
            gJsrt.JsDefineProperty(object, made.id, made.value, &defined);
        } else {
            gJsrt.JsSetProperty(object, made.id, made.value, true);
        }
    }
}

JsValueRef WrapWithMembers(NativeKind kind, void* handle, void (*release)(void* handle), SharedMembers& members) {
    JsValueRef object = WrapNativeHandle(kind, handle, release);
    // Without a record there is no finalizer that would free the handle later, so it has to be
    // freed here.
    if (!WrappedRecordOf(object)) {
        if (release) release(handle);
        return object;
    }
    members.Install(object);
    return object;
}
