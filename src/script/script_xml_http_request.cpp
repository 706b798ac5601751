/*
 * Gives scripts an HTTP client object whose members work on one XmlHttpRequestState per object.
 * RequestMember recovers that state from the receiver and hands it to the member's body. The
 * WinHTTP handles form a chain of session, connection and request: open builds it, send needs the
 * request and sets responded, and getResponseText reads only when responded is set. Proxy and user
 * agent therefore belong before the first open, and headers before send.
 */
#include "script/script_xml_http_request.h"

#include <optional>
#include <string>

#include "script/script_engine.h"
#include "script/script_members.h"
#include "script/script_native_handle.h"
#include "script/script_runtime.h"
#include "ui/util/codepage.h"

namespace {

// Sets the handle to null after closing it, so a repeated call finds nothing left to close.
void CloseHandleOf(HINTERNET& handle) {
    if (handle) WinHttpCloseHandle(handle);
    handle = nullptr;
}

// Closes the request before the connection it was opened on. The session, proxy, user agent and
// header lines stay, so another open can follow on the same object.
void CloseRequest(XmlHttpRequestState& state) {
    CloseHandleOf(state.request);
    CloseHandleOf(state.connection);
    state.responded = false;
}

// Handed to WrapWithMembers as the clean-up for the state. The session goes last because the other
// two handles were made from it.
void DeleteState(void* data) {
    auto* state = static_cast<XmlHttpRequestState*>(data);
    CloseRequest(*state);
    CloseHandleOf(state->session);
    delete state;
}

// Makes a native function for the engine out of a body, one instantiation per member. Argument 0
// is the receiver, so the script's own arguments start at index 1 in the bodies. When
// NativeHandleOf yields nothing for the receiver, the body does not run.
template <JsValueRef (*Body)(XmlHttpRequestState&, JsValueRef*, unsigned short)>
JsValueRef CHAKRA_CALLBACK RequestMember(JsValueRef, bool, JsValueRef* arguments, unsigned short count, void*) {
    const std::optional<void*> state =
        NativeHandleOf(pv::ScriptArgument(arguments, count, 0), NativeKind::XmlHttpRequest);
    if (!state) return nullptr;
    return Body(*static_cast<XmlHttpRequestState*>(*state), arguments, count);
}

std::wstring TextArgument(JsValueRef* arguments, unsigned short count, unsigned short index) {
    return ScriptValueToWString(pv::ScriptArgument(arguments, count, index));
}

JsValueRef GetProxy(XmlHttpRequestState& state, JsValueRef*, unsigned short) { return pv::StringValue(state.proxy); }

JsValueRef SetProxy(XmlHttpRequestState& state, JsValueRef* arguments, unsigned short count) {
    state.proxy = TextArgument(arguments, count, 1);
    return pv::UndefinedValue();
}

JsValueRef GetUserAgent(XmlHttpRequestState& state, JsValueRef*, unsigned short) {
    return pv::StringValue(state.userAgent);
}

// Once the session exists, a new value changes what the getter returns but not what is sent, as
// WinHttpOpen has already taken the old one.
JsValueRef SetUserAgent(XmlHttpRequestState& state, JsValueRef* arguments, unsigned short count) {
    state.userAgent = TextArgument(arguments, count, 1);
    return pv::UndefinedValue();
}

// Makes the session at most once. A failed WinHttpOpen leaves it null, so the next open tries
// again with the proxy and user agent set by then.
bool OpenSession(XmlHttpRequestState& state) {
    if (state.session) return true;
    if (state.proxy.empty()) {
        state.session = WinHttpOpen(state.userAgent.c_str(), WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME,
                                    WINHTTP_NO_PROXY_BYPASS, 0);
    } else {
        state.session =
            WinHttpOpen(state.userAgent.c_str(), WINHTTP_ACCESS_TYPE_NAMED_PROXY, state.proxy.c_str(), L"", 0);
    }
    return state.session != nullptr;
}

// Takes method, host, path and a secure flag. The host is a bare name, not a URL, and the port
// follows from the flag: 443 with it, 80 without.
JsValueRef Open(XmlHttpRequestState& state, JsValueRef* arguments, unsigned short count) {
    const std::wstring method = TextArgument(arguments, count, 1);
    const std::wstring host = TextArgument(arguments, count, 2);
    const std::wstring path = TextArgument(arguments, count, 3);
    const bool secure = pv::IsTrue(pv::ScriptArgument(arguments, count, 4));
    if (!OpenSession(state)) return pv::BooleanValue(false);
    // Must come before the two handles are overwritten, or the old ones would leak and responded
    // would still speak of the previous request.
    CloseRequest(state);
    state.connection = WinHttpConnect(state.session, host.c_str(),
                                      secure ? INTERNET_DEFAULT_HTTPS_PORT : INTERNET_DEFAULT_HTTP_PORT, 0);
    if (!state.connection) return pv::BooleanValue(false);
    state.request = WinHttpOpenRequest(state.connection, method.c_str(), path.c_str(), nullptr, WINHTTP_NO_REFERER,
                                       WINHTTP_DEFAULT_ACCEPT_TYPES, secure ? WINHTTP_FLAG_SECURE : 0);
    // If only the request failed, the connection stays in the state until the next open, close or
    // deletion ends it.
    return pv::BooleanValue(state.request != nullptr);
}

// Only collects text, so it works before open as well. "Accept" and "text/html" append "Accept:
// text/html" and a line end; the same name given twice makes two lines.
JsValueRef SetRequestHeader(XmlHttpRequestState& state, JsValueRef* arguments, unsigned short count) {
    state.headers += TextArgument(arguments, count, 1) + L": " + TextArgument(arguments, count, 2) + L"\r\n";
    return pv::BooleanValue(true);
}

// Sends no body and ignores its arguments. An HTTP error status such as 404 still counts as a
// response; false means that there was no open request or that a WinHTTP call failed.
JsValueRef Send(XmlHttpRequestState& state, JsValueRef*, unsigned short) {
    state.responded = false;
    if (!state.request) return pv::BooleanValue(false);
    const wchar_t* headers = state.headers.empty() ? WINHTTP_NO_ADDITIONAL_HEADERS : state.headers.c_str();
    // A length of -1 lets WinHTTP measure the null-terminated text itself.
    const DWORD headersLength = state.headers.empty() ? 0 : static_cast<DWORD>(-1);
    state.responded = WinHttpSendRequest(state.request, headers, headersLength, WINHTTP_NO_REQUEST_DATA, 0, 0, 0) &&
                      WinHttpReceiveResponse(state.request, nullptr);
    return pv::BooleanValue(state.responded);
}

// The rest of the body as UTF-8 bytes; stops at the first call that fails, keeping what was read.
std::string ReadBody(HINTERNET request) {
    std::string body;
    for (;;) {
        DWORD available = 0;
        if (!WinHttpQueryDataAvailable(request, &available) || available == 0) break;
        const std::size_t had = body.size();
        // Grows by what is announced, then trims to what arrived: with 100 bytes held, 50
        // announced and 30 read, the size goes to 150 and then to 130.
        body.resize(had + available);
        DWORD read = 0;
        const BOOL ok = WinHttpReadData(request, body.data() + had, available, &read);
        body.resize(had + (ok ? read : 0));
        if (!ok || read == 0) break;
    }
    return body;
}

// Reading consumes the body, so a second call does not return the same text again. The bytes are
// gathered before conversion, which keeps a UTF-8 character split between two reads whole.
JsValueRef GetResponseText(XmlHttpRequestState& state, JsValueRef*, unsigned short) {
    if (!state.responded || !state.request) return pv::StringValue(L"");
    return pv::StringValue(pv::Utf8ToWide(ReadBody(state.request)));
}

JsValueRef Close(XmlHttpRequestState& state, JsValueRef*, unsigned short) {
    CloseRequest(state);
    return pv::BooleanValue(true);
}

SharedMembers& RequestMembers() {
    using M = SharedMembers;
    static SharedMembers members{
        M::Accessor(L"proxy", RequestMember<GetProxy>, RequestMember<SetProxy>),
        M::Accessor(L"useragent", RequestMember<GetUserAgent>, RequestMember<SetUserAgent>),
        M::Method(L"open", RequestMember<Open>),
        M::Method(L"setRequestHeader", RequestMember<SetRequestHeader>),
        M::Method(L"send", RequestMember<Send>),
        M::Method(L"getResponseText", RequestMember<GetResponseText>),
        M::Method(L"close", RequestMember<Close>),
    };
    return members;
}

}  // namespace

// Ignores the arguments and the construct flag, so a call without new gives an object too.
JsValueRef CHAKRA_CALLBACK ScriptXmlHttpRequestConstructor(JsValueRef, bool, JsValueRef*, unsigned short, void*) {
    return WrapWithMembers(NativeKind::XmlHttpRequest, new XmlHttpRequestState, DeleteState, RequestMembers());
}
