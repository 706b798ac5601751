// The loopback server's winsock2.h must come before windows.h.
#include "support/loopback_server.h"

#include "shell/web_loader.h"

#include <gtest/gtest.h>

#include <string>

#include "ui/util/codepage.h"

namespace {

using pvtest::HttpReply;
using pvtest::LoopbackServer;

// The body is served as UTF-8 and compared as wide text, so the Chinese name would expose a wrong
// decoding.
TEST(WebLoader, AnOkReplyComesBackDecodedAndTheRequestNamesTheLoader) {
    const std::wstring body = L"{sponsors(\"小明,Ann\")}";
    LoopbackServer server(HttpReply("200 OK", pv::WideToUtf8(body)), 1);
    EXPECT_EQ(LoadWebPage(server.Host() + L"/sponsors/month_top?use_kxs=true"), body);
    ASSERT_EQ(server.Requests().size(), 1u);
    const std::string head = server.Requests()[0];
    EXPECT_EQ(pvtest::RequestTarget(head), "/sponsors/month_top?use_kxs=true");
    EXPECT_EQ(pvtest::HeaderValue(head, "User-Agent"), "WebPageLoader/1.0");
}

TEST(WebLoader, ABodyLongerThanOneReadIsKeptWhole) {
    std::string body;
    // 3000 characters make 9000 bytes. A read may end in the middle of a character, so decoding
    // each piece alone would damage it.
    for (int i = 0; i < 3000; ++i) body += "名";  // three bytes each, several reads
    LoopbackServer server(HttpReply("200 OK", body), 1);
    EXPECT_EQ(LoadWebPage(server.Host() + L"/sponsors/all"), std::wstring(3000, L'名'));
}

TEST(WebLoader, ErrorRepliesRefusedConnectionsAndOtherAddressesGiveTheErrorText) {
    for (const char* status : {"404 Not Found", "500 Internal Server Error"}) {
        // The error page holds a well-formed sponsors text, so a loader that ignored the status
        // would return it and fail the check.
        LoopbackServer server(HttpReply(status, "{sponsors(\"error page\")}"), 1);
        EXPECT_EQ(LoadWebPage(server.Host() + L"/sponsors/all"), kWebPageErrorText) << status;
    }
    const int refusing = LoopbackServer::RefusingPort();
    // The address itself is allowed; here it is the connection that fails.
    EXPECT_EQ(LoadWebPage(L"http://127.0.0.1:" + std::to_wstring(refusing) + L"/x"), kWebPageErrorText);

    LoopbackServer server(HttpReply("200 OK", "secret"), 2, std::chrono::seconds(5));
    // This server would answer with 200, so the empty request list below shows that localhost is
    // turned down before connecting, although it names the same machine.
    EXPECT_EQ(LoadWebPage(L"http://localhost:" + std::to_wstring(server.Port()) + L"/x"), kWebPageErrorText);
    EXPECT_EQ(LoadWebPage(L"file:///C:/windows/win.ini"), kWebPageErrorText);
    EXPECT_TRUE(server.Requests().empty());
}

}  // namespace
