// The loopback server's winsock2.h must come before windows.h.
#include "support/loopback_server.h"

#include "script/script_xml_http_request.h"

#include <gtest/gtest.h>

#include <string>

#include "script/script_test_util.h"
#include "ui/util/codepage.h"

namespace {

using scripttest::Eval;
using pvtest::HttpReply;
using pvtest::LoopbackServer;
using scripttest::RunOk;

// The text mixes characters that take one to four bytes in UTF-8, and the last one is a surrogate
// pair in wide text. A reader that widens byte by byte, or counts one unit for each character,
// would give back a different string.
const std::wstring kBody = L"你好, wörld ✓ 𝄞";

// The first request object reaches the server through it as a proxy: open() only
// connects to ports 80 and 443.
std::wstring NewRequestThrough(const std::wstring& proxy, const wchar_t* name = L"xhr") {
    // The result is script source that ends in a semicolon, so a test can append its own
    // statements directly. The variable stays visible to later RunOk and Eval calls, and a second
    // name lets two request objects live side by side.
    return std::wstring(L"var ") + name + L" = new gdi.XMLHttpRequest(); " + name + L".proxy = '" + proxy + L"';";
}

using ScriptXmlHttpRequest = scripttest::ScriptTest;

TEST_F(ScriptXmlHttpRequest, SendsItsRequestLineAndHeadersAndReadsTheBody) {
    LoopbackServer server(HttpReply("200 OK", pv::WideToUtf8(kBody)));
    // The body is read twice in one script: the first read takes all of it and the second finds
    // nothing left. The strict comparison with '' also rules out null and undefined. X-One is set
    // from a number to show that it is sent as its text.
    RunOk(NewRequestThrough(server.Proxy()) +
          L"var opened = xhr.open('GET', 'example.test', '/path/page?q=1', false);"
          L"xhr.setRequestHeader('X-One', 1); xhr.setRequestHeader('X-Two', 'two');"
          L"var sent = xhr.send(); var first = xhr.getResponseText(); var rest = xhr.getResponseText();");
    EXPECT_EQ(Eval(L"[opened, sent, rest === ''].join()"), L"true,true,true");
    EXPECT_EQ(Eval(L"first"), kBody);
    EXPECT_EQ(Eval(L"xhr.useragent"), kDefaultUserAgent);

    // A second request of the object: the session, and so the proxy and the user agent,
    // stay those of the first open; the headers pile up.
    RunOk(L"xhr.close(); xhr.proxy = '127.0.0.1:" + std::to_wstring(LoopbackServer::RefusingPort()) + L"';"
          L"xhr.useragent = 'Changed/2.0'; xhr.setRequestHeader('X-Three', '3');"
          L"var again = [xhr.open('POST', 'example.test', '/second', false), xhr.send(), xhr.getResponseText()];");
    // The proxy named in the second script refuses connections, so an open that switched to it
    // would make the send fail. Getting the first body again shows the request still went through
    // the old proxy.
    EXPECT_EQ(Eval(L"again[0] && again[1] && again[2] === first"), L"true");

    const std::vector<std::string> requests = server.Requests();
    // Stops here on a wrong count, because the checks below index both requests.
    ASSERT_EQ(requests.size(), 2u);
    const std::string agent = "\r\nUser-Agent: " + pv::WideToUtf8(kDefaultUserAgent) + "\r\n";
    // rfind with position 0 can match only at the very start, so this is a prefix test. The
    // absolute address in the request line is the form a client uses towards a proxy.
    EXPECT_EQ(requests[0].rfind("GET http://example.test:80/path/page?q=1 HTTP/1.1\r\n", 0), 0u) << requests[0];
    EXPECT_NE(requests[0].find(agent), std::string::npos) << requests[0];
    // The leading line break ties X-One to the start of a header line, and the single search text
    // also fixes the order and adjacency of the headers.
    EXPECT_NE(requests[0].find("\r\nX-One: 1\r\nX-Two: two\r\n"), std::string::npos) << requests[0];
    EXPECT_EQ(requests[1].rfind("POST http://example.test:80/second HTTP/1.1\r\n", 0), 0u) << requests[1];
    EXPECT_NE(requests[1].find(agent), std::string::npos) << requests[1];
    EXPECT_NE(requests[1].find("\r\nX-One: 1\r\nX-Two: two\r\nX-Three: 3\r\n"), std::string::npos) << requests[1];
}

TEST_F(ScriptXmlHttpRequest, AnyStatusIsAResponseWhoseBodyIsReturned) {
    struct Case {
        std::string reply;
        const wchar_t* text;
    };
    const Case cases[] = {
        {HttpReply("200 OK", ""), L""},
        {HttpReply("404 Not Found", "missing page"), L"missing page"},
        {HttpReply("500 Internal Server Error", "\xE5\x9D\x8F"), L"坏"},
    };
    for (const Case& c : cases) {
        // Each case gets its own server and, through the repeated var, a new request object. An
        // object reused from the previous case would keep its first session and with it the proxy
        // of a server that is gone.
        LoopbackServer server(c.reply, 1);
        RunOk(NewRequestThrough(server.Proxy()) +
              L"var ok = xhr.open('GET', 'example.test', '/', false) && xhr.send(); var text = xhr.getResponseText();");
        EXPECT_EQ(Eval(L"ok"), L"true");
        EXPECT_EQ(Eval(L"text"), c.text);
    }
}

TEST_F(ScriptXmlHttpRequest, OnlyTheBooleanTrueAsksForASecureRequestOnPort443) {
    // Both requests get the same 502 reply, which means different things to them: for the tunnel
    // request it is a refusal, for the plain GET it is a response with a readable body.
    LoopbackServer server(HttpReply("502 Bad Gateway", "no tunnel"), 2);
    // No TLS peer: the tunnel is refused, so the send fails and there is no text.
    RunOk(NewRequestThrough(server.Proxy(), L"secure") +
          L"var secureResult = [secure.open('GET', 'secure.test', '/s', true), secure.send(), secure.getResponseText()];" +
          NewRequestThrough(server.Proxy(), L"plain") +
          L"var plainResult = [plain.open('GET', 'plain.test', '/p', 'true'), plain.send(), plain.getResponseText()];");
    // open still reports true, because the refusal only shows when the request is sent. The
    // trailing bar stands before an empty last element.
    EXPECT_EQ(Eval(L"secureResult.join('|')"), L"true|false|");
    EXPECT_EQ(Eval(L"plainResult.join('|')"), L"true|true|no tunnel");
    const std::vector<std::string> requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].rfind("CONNECT secure.test:443 HTTP/1.1\r\n", 0), 0u) << requests[0];
    // The string 'true' is truthy in script, yet the request goes to port 80 without a tunnel, so
    // the flag is not converted to a boolean.
    EXPECT_EQ(requests[1].rfind("GET http://plain.test:80/p HTTP/1.1\r\n", 0), 0u) << requests[1];
}

TEST_F(ScriptXmlHttpRequest, FailuresAreReportedAndGiveNoText) {
    RunOk(NewRequestThrough(L"127.0.0.1:" + std::to_wstring(LoopbackServer::RefusingPort())) +
          L"var early = [xhr.send(), xhr.getResponseText()];"
          L"var refused = [xhr.open('GET', 'example.test', '/', false), xhr.send(), xhr.getResponseText()];"
          L"var closed = [xhr.close(), xhr.send(), xhr.getResponseText()];");
    // Sending before any open gives false, and reading gives empty text instead of throwing.
    EXPECT_EQ(Eval(L"early.join('|')"), L"false|");
    EXPECT_EQ(Eval(L"refused.join('|')"), L"true|false|");
    EXPECT_EQ(Eval(L"closed.join('|')"), L"true|false|");
    // Borrowing the method for an object of another kind must end in a script exception that the
    // caller can catch.
    EXPECT_EQ(Eval(L"(function () { try { xhr.send.call(pavolet.gwin); } catch (e) { return e.name; } })()"),
              L"TypeError");
    EXPECT_EQ(Eval(L"typeof win.XMLHttpRequest().handle()"), L"number");
}

}  // namespace
