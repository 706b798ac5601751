// The loopback server's winsock2.h must come before windows.h.
#include "support/loopback_server.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/program_fixture.h"
#include "support/harness/harness.h"

namespace {

namespace fs = std::filesystem;
using pvtest::HttpReply;
using pvtest::LoopbackServer;

constexpr wchar_t kSettingsKey[] = L"Software\\Pavolet";

// Stores one host override as a registry string for the program to read when it starts.
void SetHostValue(const wchar_t* name, const std::wstring& value) {
    // The size is in bytes and includes the terminating null, as REG_SZ data requires.
    RegSetKeyValueW(HKEY_CURRENT_USER, kSettingsKey, name, REG_SZ, value.c_str(),
                    static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

// The real program with both of its hosts on a loopback server that answers the monthly
// sponsors and serves an updater without a signature.
class WebServiceProgramTest : public pvtest::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        // Removes an updater kept from earlier, which would be used without a request. Both hosts
        // are set before a test calls Start.
        fs::remove_all(Tollando());
        SetHostValue(L"ApiHost", server.Host());
        SetHostValue(L"DownloadHost", server.Host());
    }
    void TearDown() override {
        ProgramTest::TearDown();
        // Without this, programs started by later tests would still be pointed at a server that is
        // gone.
        for (const wchar_t* name : {L"ApiHost", L"DownloadHost"}) RegDeleteKeyValueW(HKEY_CURRENT_USER, kSettingsKey, name);
        fs::remove_all(Tollando());
    }
    static std::wstring Tollando() { return pvtest::AppDataDir() + L"\\Marvesta\\Tollando"; }
    int RequestsFor(const std::string& target) const {
        int n = 0;
        // The comparison adds 1 or 0. The whole target has to match, query included.
        for (const std::string& head : server.Requests()) n += pvtest::RequestTarget(head) == target;
        return n;
    }
    // The program may create or delete files during the count, so errors end the loop instead of
    // throwing. A missing folder counts as 0, too.
    static size_t FilesIn(const std::wstring& folder) {
        std::error_code ec;
        size_t n = 0;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) ++n;
        return n;
    }

    LoopbackServer server{LoopbackServer::Answer([](const std::string& head) {
                              const std::string target = pvtest::RequestTarget(head);
                              // Targets are matched exactly; anything but these two gets an empty
                              // 404.
                              if (target == "/sponsors/month_top?use_kxs=true")
                                  return HttpReply("200 OK", "sponsors{sponsors(\"Ann,Bo\")}");
                              if (target == "/Update/Tollandor.exe") return HttpReply("200 OK", "MZ unsigned updater");
                              return HttpReply("404 Not Found", "");
                          }),
                          32, std::chrono::seconds(120)};
};

TEST_F(WebServiceProgramTest, EachStartAsksForTheSponsorsOnceAndNeverKeepsAnUnsignedUpdater) {
    Start(pvtest::SettingsText(1017));
    // The requests come from the running program in its own time, so they are polled, in no fixed
    // order.
    EXPECT_TRUE(pvtest::WaitFor([&] { return RequestsFor("/Update/Tollandor.exe") == 1; }));
    EXPECT_TRUE(pvtest::WaitFor([&] { return RequestsFor("/sponsors/month_top?use_kxs=true") == 1; }));
    for (const std::string& head : server.Requests()) {
        // rfind with position 0 tests for a prefix, which leaves the updater's own download out of
        // the header check.
        if (pvtest::RequestTarget(head).rfind("/sponsors", 0) == 0) {
            EXPECT_EQ(pvtest::HeaderValue(head, "User-Agent"), "WebPageLoader/1.0");
        }
    }
    // Checked first because FilesIn returns 0 for a missing folder as well, and the wait below
    // would then prove nothing.
    EXPECT_TRUE(fs::is_directory(Tollando() + L"\\App"));
    // The refused download is deleted, not left where it could be run.
    EXPECT_TRUE(pvtest::WaitFor([&] { return FilesIn(Tollando() + L"\\App") == 0; }));

    // The BETA badge opens the contributors panel over the client area and fetches nothing.
    pvtest::ClickClient(main, 200, 22);
    std::optional<pvtest::WindowInfo> panel;
    EXPECT_TRUE(pvtest::WaitFor([&] {
        for (const pvtest::WindowInfo& child : pvtest::ChildWindows(main))
            if (child.className == L"Pavolet.Class.Tarnel.Sub.Creators") panel = child;
        return panel.has_value();
    }));
    if (panel) {
        // The panel has to cover the whole client area of the main window.
        EXPECT_EQ(panel->client.right, width);
        EXPECT_EQ(panel->client.bottom, height);
    }
    // Read after the wait for the panel, so a request made while opening it would count.
    EXPECT_EQ(RequestsFor("/sponsors/all"), 0);

    // The next start fetches the updater again, and asks for the sponsors once more.
    program.Kill();
    Start(pvtest::SettingsText(1017));
    // The server outlives the program and its list keeps growing, so one request per start makes 2
    // here.
    EXPECT_TRUE(pvtest::WaitFor([&] { return RequestsFor("/Update/Tollandor.exe") == 2; }));
    EXPECT_TRUE(pvtest::WaitFor([&] { return RequestsFor("/sponsors/month_top?use_kxs=true") == 2; }));
    EXPECT_TRUE(pvtest::WaitFor([&] { return FilesIn(Tollando() + L"\\App") == 0; }));
}

// Two different failures have to end in the same visible tip: a file that arrives but has no
// signature, and a port where nothing listens.
TEST_F(WebServiceProgramTest, CheckForUpdatesTellsTheUserWhenTheUpdaterCouldNotBeHadOrWasRefused) {
    const int refusing = LoopbackServer::RefusingPort();
    for (const bool serverUp : {true, false}) {
        SCOPED_TRACE(serverUp ? "refused file" : "no server");
        // Set before Start so that the new process picks it up. ApiHost stays on the working
        // server.
        if (!serverUp) SetHostValue(L"DownloadHost", L"http://127.0.0.1:" + std::to_wstring(refusing));
        Start(pvtest::SettingsText(1017));
        // The start itself fetches the same file, so the click is judged by growth from this
        // reading and not by a fixed total.
        const int before = RequestsFor("/Update/Tollandor.exe");
        pvtest::ClickClient(main, width - 105, 20);  // the drop-down button
        std::optional<pvtest::WindowInfo> menu;
        ASSERT_TRUE(pvtest::WaitFor([&] {
            // The menu is a top-level window, not a child of the main one; the process ID keeps
            // another program's window from matching.
            menu = pvtest::FindTopLevel(L"Pavolet.FloatWindow.DMenu.Class", L"Pavolet.Float.DMemu", program.Pid());
            return menu && menu->visible && menu->alpha == 255;  // dropped in
        }));
        pvtest::ClickClient(menu->hwnd, 100, 112);  // "检查更新"
        // The tip's box: 60 % by 34 % of the client area, centred, light.
        const int bw = width * 6 / 10, bh = height * 34 / 100;
        // With a client area of 1150 x 719 the box is 690 x 244 and starts at (575 - 345, 359 -
        // 122) = (230, 237). The pixel tested below is then (240, 471), 10 in from its left and
        // bottom edges.
        const int bx = width / 2 - bw / 2, by = height / 2 - bh / 2;
        EXPECT_TRUE(pvtest::WaitFor([&] { return pvtest::Light(Pixel(bx + 10, by + bh - 10), 150); }));
        if (serverUp) {
            EXPECT_GT(RequestsFor("/Update/Tollandor.exe"), before);
        }
        // Holds in both rounds: the unsigned file was deleted, or none ever arrived.
        EXPECT_EQ(FilesIn(Tollando() + L"\\App"), 0u);
        // Ended here because the next round needs a fresh process; a start beside a running one
        // only shows the old window.
        program.Kill();
    }
}

}  // namespace
