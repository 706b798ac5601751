#pragma once

#include <windows.h>
#include <winhttp.h>

#include <string>

#include "ChakraCore.h"

// XMLHttpRequest: a small synchronous HTTP client over WinHTTP. Every call blocks
// the UI thread until WinHTTP is done.

inline constexpr wchar_t kDefaultUserAgent[] =
    L"Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
    L"Chrome/101.0.4951.41 Safari/537.36 Pavolet/1.0";

// The external data of an XMLHttpRequest object, which owns it.
struct XmlHttpRequestState {
    HINTERNET session = nullptr;     // made by the first open, kept for the object's life
    HINTERNET connection = nullptr;
    HINTERNET request = nullptr;
    std::wstring proxy;              // "host:port"; empty for none. Read by the first open only
    std::wstring userAgent = kDefaultUserAgent;
    std::wstring headers;            // every header line so far, each ending in CR LF
    bool responded = false;          // a send of the open request got its response
};

JsValueRef CHAKRA_CALLBACK ScriptXmlHttpRequestConstructor(JsValueRef callee, bool construct, JsValueRef* arguments,
                                                           unsigned short count, void* state);
