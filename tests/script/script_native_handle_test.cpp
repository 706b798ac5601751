/*
 * Checks the objects that carry a native handle together with its kind. One test calls the handle
 * methods from script, on the main window and on receivers that wrap nothing. The other asks for
 * handles from the host side and shows that a wrong kind gives no handle and leaves a TypeError
 * pending.
 */
#include "script/script_native_handle.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "script/script_hooks.h"
#include "script/script_test_util.h"

namespace {

using scripttest::Eval;

using NativeHandles = scripttest::ScriptTest;

TEST_F(NativeHandles, HandleMethods) {
    const std::wstring handle =
        std::to_wstring(static_cast<int>(reinterpret_cast<std::intptr_t>(scripttest::MainWindow())));
    EXPECT_EQ(Eval(L"[pavolet.gwin.handle(), pavolet.gwin.handle_low(), pavolet.gwin.handle_high()].join()"),
              handle + L"," + handle + L",0");
    // Borrowed by anything that is not a wrapped object, they raise a TypeError.
    for (const wchar_t* receiver : {L"{}", L"5", L"undefined", L"pavolet"}) {
        // Function.call swaps the receiver while the method stays the same; pavolet is an object
        // too, but carries no handle.
        EXPECT_EQ(Eval(std::wstring(L"(function () { try { pavolet.gwin.handle.call(") + receiver +
                       L"); return 'no error'; } catch (e) { return e.name; } })()"),
                  L"TypeError")
            << testing::PrintToString(receiver);
    }
    EXPECT_EQ(Eval(L"(function () { try { pavolet.gwin.handle_high.call({}); } catch (e) { return e.name; } })()"),
              L"TypeError");
}

TEST_F(NativeHandles, KindIsCheckedBeforeTheHandleIsUsed) {
    HWND main = scripttest::MainWindow();
    JsValueRef window = MakeWindowObject(main);
    ASSERT_NE(WrappedRecordOf(window), nullptr);
    EXPECT_EQ(NativeHandleOf(window, NativeKind::Window).value_or(nullptr), main);
    EXPECT_FALSE(pv::TakeScriptException().has_value());

    // The address of this int serves as the handle; it is only compared, so its type does not
    // matter.
    int record = 0;
    JsValueRef rect = WrapNativeHandle(NativeKind::Rect, &record, nullptr);
    JsValueRef plain = nullptr;
    gJsrt.JsCreateObject(&plain);
    for (JsValueRef foreign : {rect, plain, pv::IntValue(3), pv::UndefinedValue()}) {
        EXPECT_FALSE(NativeHandleOf(foreign, NativeKind::Window).has_value());
        // A match at position 0 means the message starts with this text. With no exception the
        // empty string finds nothing and the check fails. Taking the exception in each round also
        // keeps it from reaching the next value.
        EXPECT_EQ(pv::TakeScriptException().value_or(L"").rfind(
                      L"TypeError: Window method called on a value that is not a Window.", 0),
                  0u);
    }
    EXPECT_EQ(WrappedRecordOf(plain), nullptr);
    // The same object gives its handle when asked for as a Rect, so the refusal above was about
    // the kind.
    EXPECT_EQ(NativeHandleOf(rect, NativeKind::Rect).value_or(nullptr), &record);
}

}  // namespace
