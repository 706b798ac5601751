#pragma once

#include <cstdint>
#include <optional>

#include "ChakraCore.h"

// Wrapped native objects (Graphics, Window, Rect, XMLHttpRequest, KxsPanel): engine
// external objects whose data records the kind they were made as, so that a method
// called with a foreign `this` is refused instead of misreading its data.

enum class NativeKind : std::uint32_t { Graphics = 1, Window, Rect, XmlHttpRequest, KxsPanel };

// The external data of a wrapped object.
struct NativeHandleRecord {
    NativeKind kind;
    void* handle;                  // the native handle or record
    void (*release)(void* handle); // frees what the object owns when it is collected; may be null
};

// A new external object for the handle, with the methods handle(), handle_low() (the
// handle as a signed 32-bit number) and handle_high() (always 0).
JsValueRef WrapNativeHandle(NativeKind kind, void* handle, void (*release)(void* handle));

// The record of a wrapped object; null for any other value.
const NativeHandleRecord* WrappedRecordOf(JsValueRef value);

// Forgets the handle of a wrapped object (it reads 0 from then on) without releasing it.
void DetachNativeHandle(JsValueRef value);

// The handle of `value` when it is a wrapped object of that kind; otherwise raises a
// TypeError in the calling script and gives nothing.
std::optional<void*> NativeHandleOf(JsValueRef value, NativeKind kind);
