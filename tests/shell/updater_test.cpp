/*
 * Runs the update threads with the download, the signature check and the program start replaced by
 * recording lambdas, so nothing is fetched from a network or launched. downloadWorks and
 * signatureHolds choose the step at which a run fails, and the recorded arguments show how far it
 * got. BuildTollandoPaths has to come before a run that should do something, since without paths
 * the thread stops early. The lambdas share one mutex because two checks can run at the same time.
 */
#include "shell/updater.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "shell/shell_open.h"
#include "shell/web_hosts.h"
#include "support/data_folder.h"
#include "support/harness/harness.h"
#include "ui/app_window.h"
#include "ui/messages.h"
#include "ui/util/data_paths.h"

namespace {

namespace fs = std::filesystem;

// One recorded program start. The strings are copies, so they stay valid after the call that
// passed them has returned.
struct Start {
    HWND owner;
    std::wstring verb, file, parameters;
    int show;
};

// The updater with the network, the signature check and the shell replaced.
class UpdaterTest : public testing::Test {
protected:
    void SetUp() override {
        // The globals are saved before anything is redirected, so that TearDown can put the real
        // ones back.
        savedPaths_ = gDataPaths;
        savedHosts_ = pv::gWebHostSettings;
        savedSteps_ = gUpdaterSteps;
        pvtest::UseTemporaryDataFolder(L"updater");
        pv::gWebHostSettings.downloadHost = L"https://dl.test";
        gUpdaterSteps.download = [this](const std::wstring& url, const std::wstring& to) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                downloads.push_back(url);
                downloadedTo.push_back(to);
            }
            // Called outside the lock: the test with two checks makes both threads wait here
            // together, and under the lock the second could not get in.
            if (beforeDownloadReturns) beforeDownloadReturns();
            if (!downloadWorks) return false;
            // Written only on success, so a failed download leaves no file of its own.
            pvtest::WriteBytes(to, "MZ updater");
            return true;
        };
        gUpdaterSteps.verify = [this](const std::wstring& what) {
            std::lock_guard<std::mutex> lock(mutex);
            verified.push_back(what);
            return signatureHolds;
        };
        gShellOpen = [this](HWND owner, const wchar_t* verb, const wchar_t* what, const wchar_t* parameters,
                            int show) -> INT_PTR {
            std::lock_guard<std::mutex> lock(mutex);
            started.push_back({owner, verb, what, parameters ? parameters : L"", show});
            // ShellExecute reports success with a value above 32.
            return 42;
        };
    }
    void TearDown() override {
        gShellOpen = ShellExecuteOpen;
        gUpdaterSteps = savedSteps_;
        pv::gWebHostSettings = savedHosts_;
        gDataPaths = savedPaths_;
        // Cleared so that the next test does not start with paths into this test's folder.
        gTollandoPaths = TollandoPaths{};
    }

    std::wstring Root() const { return std::wstring(gDataPaths.appDataRoot) + L"\\Marvesta\\Tollando"; }
    std::wstring UpdaterFile() const { return Root() + L"\\App\\Tollandor.exe"; }
    // Counts every entry of the folder, so a leftover temporary shows up whatever its name is. A
    // missing folder throws.
    static size_t FilesIn(const std::wstring& folder) {
        size_t n = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++n;
        return n;
    }

    std::mutex mutex;
    bool downloadWorks = true;
    bool signatureHolds = true;
    std::function<void()> beforeDownloadReturns;
    std::vector<std::wstring> downloads, downloadedTo, verified;
    std::vector<Start> started;

private:
    DataPaths savedPaths_;
    pv::WebHostSettings savedHosts_;
    VerifiedDownloadSteps savedSteps_;
};

TEST_F(UpdaterTest, TheFirstStartMakesTheFoldersFetchesTheUpdaterAndStartsIt) {
    // Shows that the folders found below were made by BuildTollandoPaths.
    ASSERT_FALSE(fs::exists(Root()));
    ASSERT_TRUE(BuildTollandoPaths());
    EXPECT_TRUE(fs::is_directory(Root() + L"\\App"));
    EXPECT_EQ(std::wstring(gTollandoPaths.tollandoRoot), Root());

    StartupUpdateThread(nullptr);
    EXPECT_EQ(downloads, std::vector<std::wstring>{L"https://dl.test/Update/Tollandor.exe"});
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].owner, nullptr);
    EXPECT_EQ(started[0].verb, L"open");
    EXPECT_EQ(started[0].file, UpdaterFile());
    EXPECT_EQ(started[0].parameters, L"{\"project\":\"pavolet\"}");
    EXPECT_EQ(started[0].show, SW_SHOW);
    EXPECT_EQ(pvtest::ReadBytes(UpdaterFile()), "MZ updater");
    EXPECT_EQ(FilesIn(Root() + L"\\App"), 1u);  // no temporary left

    // Kept: the next start checks the file and starts it without fetching.
    StartupUpdateThread(nullptr);
    // Still 1 after two runs: the kept file was used.
    EXPECT_EQ(downloads.size(), 1u);
    EXPECT_EQ(verified.back(), UpdaterFile());
    EXPECT_EQ(started.size(), 2u);
}

TEST_F(UpdaterTest, ARefusedOrFailedDownloadIsNeitherStartedNorLeftSoTheNextStartFetchesAgain) {
    ASSERT_TRUE(BuildTollandoPaths());
    signatureHolds = false;
    // This run downloads the file and has it refused by the check; the next one fails in the
    // download itself. The second fetch happens only because the first run kept nothing.
    StartupUpdateThread(nullptr);
    downloadWorks = false;
    StartupUpdateThread(nullptr);
    EXPECT_EQ(downloads.size(), 2u);
    EXPECT_TRUE(started.empty());
    EXPECT_EQ(FilesIn(Root() + L"\\App"), 0u);
}

TEST_F(UpdaterTest, AKeptUpdaterThatFailsTheCheckIsDeletedAndNotStarted) {
    ASSERT_TRUE(BuildTollandoPaths());
    pvtest::WriteBytes(UpdaterFile(), "MZ tampered");
    signatureHolds = false;
    StartupUpdateThread(nullptr);
    EXPECT_TRUE(started.empty());
    // The run that deletes a bad file does not fetch a new one as well; that is left to a later
    // start.
    EXPECT_TRUE(downloads.empty());
    EXPECT_FALSE(pvtest::FileExists(UpdaterFile()));
}

TEST_F(UpdaterTest, AnAddressThatIsNotSecureIsNeverFetched) {
    ASSERT_TRUE(BuildTollandoPaths());
    // Plain http to a host that is not loopback, a file address and an empty host each have to be
    // stopped before the download step, which would otherwise record them.
    for (const wchar_t* host : {L"http://dl.test", L"file://C:", L""}) {
        pv::gWebHostSettings.downloadHost = host;
        StartupUpdateThread(nullptr);
    }
    EXPECT_TRUE(downloads.empty());
    EXPECT_TRUE(started.empty());
}

TEST_F(UpdaterTest, ATooLongDataFolderGivesNoPathsAndNothingRuns) {
    // Adds 231 characters to the root and cuts the result at 259, which leaves hardly any room for
    // the folders below it under the usual 260-character path limit.
    const std::wstring deep = std::wstring(gDataPaths.appDataRoot) + L"\\" + std::wstring(230, L'd');
    wcscpy_s(gDataPaths.appDataRoot, deep.substr(0, 259).c_str());
    EXPECT_FALSE(BuildTollandoPaths());
    // An empty updaterDir is how the failure shows afterwards; the run below then neither
    // downloads nor starts anything.
    EXPECT_EQ(gTollandoPaths.updaterDir[0], L'\0');
    StartupUpdateThread(nullptr);
    EXPECT_TRUE(downloads.empty());
    EXPECT_TRUE(started.empty());
}

// The window the manual check's tip is posted to, recording what arrives.
class TipRecorder {
public:
    TipRecorder() {
        WNDCLASSW wc{};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"UpdaterTipRecorder";
        RegisterClassW(&wc);
        window_ = CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  wc.hInstance, nullptr);
        saved_ = gMainWindow;
        // The tip goes to the global main window, so this window takes its place for the
        // recorder's lifetime.
        gMainWindow = window_;
        titles.clear();
    }
    ~TipRecorder() {
        gMainWindow = saved_;
        DestroyWindow(window_);
    }
    // Posted tips wait in the queue of the thread that made the window, so nothing is recorded
    // until that thread calls this.
    void Pump() {
        MSG msg;
        while (PeekMessageW(&msg, window_, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }
    // Static because Proc is a plain callback and has no recorder object to write to.
    static inline std::vector<std::wstring> titles, texts;

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == pv::kMsgShowTipPanel) {
            // The message carries two string pointers, title in wParam and text in lParam. They
            // are read only after the posting thread has ended, so the strings must outlive it.
            titles.push_back(reinterpret_cast<const wchar_t*>(wParam));
            texts.push_back(reinterpret_cast<const wchar_t*>(lParam));
            return 0;
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    HWND window_ = nullptr;
    HWND saved_ = nullptr;
};

TEST_F(UpdaterTest, TheManualCheckStartsTheUpdaterForItselfOrTellsTheUserItFailed) {
    TipRecorder tips;
    BuildTollandoPaths();
    // join does not dispatch messages, so a tip that was sent instead of posted would block here.
    std::thread([] { ManualUpdateThread(nullptr); }).join();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].parameters, L"{\"project\":\"pavolet_manual\"}");
    tips.Pump();
    EXPECT_TRUE(TipRecorder::titles.empty());

    for (const bool works : {false, true}) {  // no download, then a refused one
        // The updater kept by the first check, or left by the round before, would be used without
        // a download, so it is removed.
        DeleteFileW(UpdaterFile().c_str());
        downloadWorks = works;
        signatureHolds = false;
        std::thread([] { ManualUpdateThread(nullptr); }).join();
    }
    tips.Pump();
    // Still the one start from the successful check: neither failing round launched anything.
    EXPECT_EQ(started.size(), 1u);
    EXPECT_EQ(TipRecorder::titles, (std::vector<std::wstring>{L"下载失败!", L"下载失败!"}));
    EXPECT_EQ(TipRecorder::texts[0],
              L"当前无法下载.\n请检查网络连接以及服务器是否可用,\n稍后再试可能会解决问题.(若更新器成功打开请忽略)");
}

TEST_F(UpdaterTest, TwoChecksAtOnceDownloadToTheirOwnTemporaryFiles) {
    BuildTollandoPaths();
    std::atomic<int> inside{0};
    beforeDownloadReturns = [&] {
        ++inside;
        // Each thread waits until both have entered the download, so the two really overlap. The
        // 5000 ms limit keeps the test from hanging if only one arrives.
        pvtest::WaitFor([&] { return inside.load() >= 2; }, 5000);  // both are downloading now
    };
    std::thread first([] { ManualUpdateThread(nullptr); });
    std::thread second([] { ManualUpdateThread(nullptr); });
    first.join();
    second.join();
    ASSERT_EQ(downloadedTo.size(), 2u);
    EXPECT_NE(downloadedTo[0], downloadedTo[1]);
    EXPECT_EQ(started.size(), 2u);
    // Both runs end at the same final name, so one complete file remains and neither temporary
    // does.
    EXPECT_EQ(pvtest::ReadBytes(UpdaterFile()), "MZ updater");
    EXPECT_EQ(FilesIn(Root() + L"\\App"), 1u);
}

}  // namespace
