/*
 * Ties a native handle to a script object through a heap record with its kind, the handle and an
 * optional release function. WrapNativeHandle makes both, and the finalizer later releases the
 * handle and deletes the record. Natives get the handle back through NativeHandleOf, which checks
 * the kind; DetachNativeHandle empties the record when the handle's life ends before the object's.
 */
#include "script/script_native_handle.h"

#include <string>

#include "script/script_engine.h"
#include "script/script_runtime.h"

namespace {

const wchar_t* KindName(NativeKind kind) {
    switch (kind) {
    case NativeKind::Graphics: return L"Graphics";
    case NativeKind::Window: return L"Window";
    case NativeKind::Rect: return L"Rect";
    case NativeKind::XmlHttpRequest: return L"XMLHttpRequest";
    case NativeKind::KxsPanel: return L"KxsPanel";
    }
    return L"native";
}

// Runs when the engine collects the object: it must not call back into the engine.
void CHAKRA_CALLBACK FinalizeRecord(void* data) {
    auto* record = static_cast<NativeHandleRecord*>(data);
    if (record->release) record->release(record->handle);
    delete record;
}

JsValueRef CHAKRA_CALLBACK HandleMethod(JsValueRef, bool, JsValueRef* arguments, unsigned short count, void*) {
    const NativeHandleRecord* record = WrappedRecordOf(pv::ScriptArgument(arguments, count, 0));
    if (!record) {
        pv::ThrowScriptTypeError(L"handle() needs a native object as this.");
        return nullptr;
    }
    // Keeps the low 32 bits as a signed number: a handle of 0x90010 reads 589840. Any wrapped kind
    // is accepted here.
    return pv::IntValue(static_cast<int>(reinterpret_cast<std::intptr_t>(record->handle)));
}

JsValueRef CHAKRA_CALLBACK HandleHighMethod(JsValueRef, bool, JsValueRef* arguments, unsigned short count, void*) {
    if (!WrappedRecordOf(pv::ScriptArgument(arguments, count, 0))) {
        pv::ThrowScriptTypeError(L"handle_high() needs a native object as this.");
        return nullptr;
    }
    return pv::IntValue(0);
}

}  // namespace

JsValueRef WrapNativeHandle(NativeKind kind, void* handle, void (*release)(void* handle)) {
    auto* record = new NativeHandleRecord{kind, handle, release};
    JsValueRef object = nullptr;
    if (gJsrt.JsCreateExternalObject(record, FinalizeRecord, &object) != JsNoError) {
        // No object exists to run the finalizer, so the record is deleted here; the handle remains
        // the caller's to free.
        delete record;
        return pv::UndefinedValue();
    }
    pv::SetFunction(object, L"handle", HandleMethod);
    pv::SetFunction(object, L"handle_low", HandleMethod);
    pv::SetFunction(object, L"handle_high", HandleHighMethod);
    return object;
}

const NativeHandleRecord* WrappedRecordOf(JsValueRef value) {
    bool external = false;
    // A failed query counts as not wrapped, so primitives and a null reference give null.
    if (!value || gJsrt.JsHasExternalData(value, &external) != JsNoError || !external) return nullptr;
    void* data = nullptr;
    if (gJsrt.JsGetExternalData(value, &data) != JsNoError) return nullptr;
    // The cast rests on the rule that external data in this runtime is a NativeHandleRecord; the
    // kind can only be read after it.
    return static_cast<const NativeHandleRecord*>(data);
}

std::optional<void*> NativeHandleOf(JsValueRef value, NativeKind kind) {
    const NativeHandleRecord* record = WrappedRecordOf(value);
    if (record && record->kind == kind) return record->handle;
    pv::ThrowScriptTypeError(std::wstring(KindName(kind)) + L" method called on a value that is not a " +
                             KindName(kind) + L".");
    return std::nullopt;
}

void DetachNativeHandle(JsValueRef value) {
    if (auto* record = const_cast<NativeHandleRecord*>(WrappedRecordOf(value))) {
        record->handle = nullptr;
        // Cleared too, so that the finalizer does not call it with a null handle; the record
        // itself lives until collection.
        record->release = nullptr;
    }
}
