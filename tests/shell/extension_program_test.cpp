/*
 * Tests how the extension program is found or downloaded, checked and started, and how failures
 * are counted up to the limit of three. The fixture replaces the download, signature and shell
 * steps with recorders whose results are set by flags, so a test sets the flags, calls Run and
 * compares the recorded calls. A failure brings up a message box that blocks Run, so tests that
 * expect one keep a BoxAnswerer alive meanwhile. The last tests put the real signature check back
 * and feed it a program signed by the build.
 */
#include "shell/extension_program.h"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "shell/shell_open.h"
#include "shell/web_hosts.h"
#include "support/data_folder.h"
#include "support/harness/harness.h"
#include "ui/util/data_paths.h"

namespace {

namespace fs = std::filesystem;

// Answers the failure message boxes of this process from a second thread, as a user would.
class BoxAnswerer {
public:
    BoxAnswerer()
        : thread_([this] {
              // Polls until told to stop. Each box counts once; the answer is repeated
              // while the box stays, in case it came before the box took messages.
              HWND last = nullptr;
              // WaitFor serves as the thread's loop: the predicate does the work at each poll and
              // returns only the stop flag, so answering a box does not end the loop.
              pvtest::WaitFor(
                  [&] {
                      for (const pvtest::WindowInfo& w : pvtest::TopLevelWindows(GetCurrentProcessId())) {
                          if (w.className != L"#32770" || !w.visible || w.title != kExtensionFailedCaption) continue;
                          if (pvtest::MessageBoxText(w.hwnd).find(L"未正确的启动扩展") == std::wstring::npos) continue;
                          PostMessageW(w.hwnd, WM_COMMAND, IDOK, 0);
                          // Compares with the box answered last, so a box that is still there
                          // after three polls gets three answers but adds one to the count.
                          if (w.hwnd != last) ++answered;
                          last = w.hwnd;
                          // Gives the answered box a moment to go away before the next look, and
                          // moves on if it stays.
                          pvtest::WaitFor([&] { return !IsWindow(w.hwnd) || !IsWindowVisible(w.hwnd); }, 500, 5);
                      }
                      return stop_.load();
                  },
                  INT_MAX, 20);
          }) {}
    ~BoxAnswerer() {
        // The flag must be set before the join, since the loop has no other practical end.
        stop_ = true;
        thread_.join();
    }
    // Atomic because the test reads it while the answering thread may still be writing.
    std::atomic<int> answered{0};

private:
    std::atomic<bool> stop_{false};
    // Declared last on purpose: members are built in order of declaration, and the thread uses the
    // counter and the stop flag as soon as it starts.
    std::thread thread_;
};

// The window is never shown; it exists to be found by its title. In later tests the class is
// already registered, so that call fails without effect and the window is created from the
// existing class.
HWND MakeExtensionWindow() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"ExtensionStandIn";
    RegisterClassW(&wc);
    return CreateWindowExW(0, L"ExtensionStandIn", kExtensionWindowTitle, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

// "Pavolet.MC.CraftingTable" with the network, the signature check and the
// shell replaced; a started program may bring up its window.
class ExtensionProgramTest : public testing::Test {
protected:
    void SetUp() override {
        // Saved before the temporary folder takes over the global paths, so that TearDown can put
        // the former ones back.
        saved_ = gDataPaths;
        pvtest::UseTemporaryDataFolder(L"extension");
        fs::create_directories(gDataPaths.reslibDir);
        file = std::wstring(gDataPaths.reslibDir) + L"\\Pavolet.MCExtension.exe";
        gExtensionStartFailures = 0;
        savedSteps_ = gExtensionProgramSteps;
        // The address is recorded before the outcome is decided, so failed downloads count too.
        // Only a successful one leaves a file behind.
        gExtensionProgramSteps.download = [this](const std::wstring& url, const std::wstring& to) {
            downloads.push_back(url);
            if (!downloadWorks) return false;
            pvtest::WriteBytes(to, "MZ program");
            return true;
        };
        gExtensionProgramSteps.verify = [this](const std::wstring& what) {
            verified.push_back(what);
            return signatureHolds;
        };
        gShellOpen = [this](HWND owner, const wchar_t* verb, const wchar_t* what, const wchar_t* parameters,
                            int show) -> INT_PTR {
            started.push_back(what);
            owners.push_back(owner);
            EXPECT_STREQ(verb, L"open");
            EXPECT_EQ(parameters, nullptr);
            EXPECT_EQ(show, SW_SHOW);
            // The window appears within the start call itself, so it is already there when the
            // code under test begins to look for it.
            if (windowComesUp) extensionWindow = MakeExtensionWindow();
            // ShellExecute reports success with a value above 32, and 42 stands for such a
            // success.
            return 42;
        };
    }
    void TearDown() override {
        // A window left over would pass for the started program in the next test.
        if (extensionWindow) DestroyWindow(extensionWindow);
        gShellOpen = ShellExecuteOpen;
        gExtensionProgramSteps = savedSteps_;
        gExtensionStartFailures = 0;
        gDataPaths = saved_;
    }

    ExtensionOutcome Run() { return RunExtensionProgram(nullptr); }

    std::wstring file;
    bool downloadWorks = true;
    bool signatureHolds = true;
    bool windowComesUp = true;
    std::vector<std::wstring> downloads, verified, started;
    std::vector<HWND> owners;
    HWND extensionWindow = nullptr;

private:
    DataPaths saved_;
    ExtensionProgramSteps savedSteps_;
};

TEST_F(ExtensionProgramTest, AnExistingVerifiedFileIsStartedByTheMainWindowAndEndsTheRun) {
    pvtest::WriteBytes(file, "MZ program");
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"PAVOLET";
    RegisterClassW(&wc);
    HWND main = CreateWindowExW(0, L"PAVOLET", L"Pavolet", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    EXPECT_EQ(Run(), ExtensionOutcome::Finished);
    DestroyWindow(main);
    EXPECT_TRUE(downloads.empty());
    EXPECT_EQ(verified, std::vector<std::wstring>{file});
    EXPECT_EQ(started, std::vector<std::wstring>{file});
    EXPECT_EQ(owners, std::vector<HWND>{main});
    EXPECT_EQ(gExtensionStartFailures, 0);
}

TEST_F(ExtensionProgramTest, AnExistingFileThatFailsTheCheckIsNotStarted) {
    pvtest::WriteBytes(file, "MZ tampered");
    signatureHolds = false;
    BoxAnswerer user;
    EXPECT_EQ(Run(), ExtensionOutcome::Finished);
    EXPECT_TRUE(started.empty());
    // A bad file that was already there costs one failure and ends the run, with no download in
    // the same run. Refused downloads, in contrast, are retried up to the limit.
    EXPECT_EQ(user.answered, 1);
    EXPECT_EQ(gExtensionStartFailures, 1);
    EXPECT_FALSE(pvtest::FileExists(file));  // the next try fetches a fresh copy
}

TEST_F(ExtensionProgramTest, AMissingFileIsDownloadedVerifiedAndStarted) {
    EXPECT_EQ(Run(), ExtensionOutcome::GoOn);  // its window came up
    EXPECT_EQ(downloads, std::vector<std::wstring>{std::wstring(pv::kDownloadHost) + L"/dl/Pavolet.MCExtension.exe"});
    // The download is checked where it landed, beside its place, before it is moved there.
    ASSERT_EQ(verified.size(), 1u);
    EXPECT_NE(verified[0], file);
    EXPECT_EQ(fs::path(verified[0]).parent_path(), fs::path(file).parent_path());
    // The temporary name must be gone after the move; the next checks show that the program was
    // started from its final place.
    EXPECT_FALSE(pvtest::FileExists(verified[0]));
    EXPECT_EQ(started, std::vector<std::wstring>{file});
    EXPECT_EQ(pvtest::ReadBytes(file), "MZ program");
    EXPECT_EQ(gExtensionStartFailures, 0);
}

TEST_F(ExtensionProgramTest, AFailedDownloadGoesOnWithTheLaterTests) {
    // There is no BoxAnswerer here because a failed download is not a failed start: it shows no
    // box and leaves the failure count at 0.
    downloadWorks = false;
    EXPECT_EQ(Run(), ExtensionOutcome::GoOn);
    EXPECT_EQ(downloads.size(), 1u);
    EXPECT_TRUE(started.empty());
    EXPECT_EQ(gExtensionStartFailures, 0);
}

TEST_F(ExtensionProgramTest, ThreeRefusedDownloadsGiveUpAndLeaveNoUnverifiedProgram) {
    signatureHolds = false;
    {
        // The inner scope ends the answering thread before the second Run below. That run has to
        // be silent, since nobody would close a box.
        BoxAnswerer user;
        EXPECT_EQ(Run(), ExtensionOutcome::Finished);
        EXPECT_EQ(user.answered, 3);
    }
    EXPECT_EQ(downloads.size(), 3u);
    EXPECT_TRUE(started.empty());
    EXPECT_FALSE(pvtest::FileExists(file));
    // Each refused copy adds one, 0 to 3, and the third ends the retries. The count outlives the
    // run, which is why the next call gives up at once.
    EXPECT_EQ(gExtensionStartFailures, 3);

    // From then on the command is silent and downloads nothing.
    EXPECT_EQ(Run(), ExtensionOutcome::Finished);
    EXPECT_EQ(downloads.size(), 3u);
}

TEST_F(ExtensionProgramTest, AStartWithoutItsWindowCountsAsAFailureAndIsRetried) {
    windowComesUp = false;
    // Starting at 1 leaves room for two attempts: the first raises the count to 2, the second to
    // 3. That gives two boxes and two starts, where a fresh count would allow three.
    gExtensionStartFailures = 1;  // one failure earlier in this run
    {
        BoxAnswerer user;
        EXPECT_EQ(Run(), ExtensionOutcome::Finished);
        EXPECT_EQ(user.answered, 2);
    }
    EXPECT_EQ(started.size(), 2u);
    EXPECT_EQ(gExtensionStartFailures, 3);
}

// A copy of a program signed with a throw-away test certificate by the build.
std::wstring SignedStandIn() { return pvtest::ExeDir() + L"\\signed_stand_in.exe"; }
constexpr wchar_t kTestSigner[] = L"Pavolet test signer";

// The trusted publisher for the length of a test.
class TrustedPublisher {
public:
    // The old name is copied before the body overwrites it, and the destructor restores it even
    // when an assertion leaves the test early.
    explicit TrustedPublisher(const wchar_t* name) : saved_(pv::gWebHostSettings.publisher) {
        pv::gWebHostSettings.publisher = name;
    }
    ~TrustedPublisher() { pv::gWebHostSettings.publisher = saved_; }

private:
    std::wstring saved_;
};

TEST_F(ExtensionProgramTest, ADownloadedSignedProgramPassesTheRealCheckAndIsStarted) {
    TrustedPublisher trusted(kTestSigner);
    gExtensionProgramSteps.verify = VerifyAuthenticode;
    // A plain file copy keeps the embedded signature, so the real check sees the same bytes the
    // build signed.
    gExtensionProgramSteps.download = [this](const std::wstring& url, const std::wstring& to) {
        downloads.push_back(url);
        return CopyFileW(SignedStandIn().c_str(), to.c_str(), FALSE) != 0;
    };
    ASSERT_TRUE(pvtest::FileExists(SignedStandIn()));
    EXPECT_EQ(Run(), ExtensionOutcome::GoOn);  // its window came up
    EXPECT_EQ(downloads.size(), 1u);
    EXPECT_EQ(started, std::vector<std::wstring>{file});
    EXPECT_EQ(gExtensionStartFailures, 0);
}

TEST_F(ExtensionProgramTest, AChangedSignedProgramFailsTheRealCheckAndIsNotStarted) {
    std::string bytes = pvtest::ReadBytes(SignedStandIn());
    // Makes sure the file is large enough for its middle to lie well inside the image.
    ASSERT_GT(bytes.size(), 4096u);
    bytes[bytes.size() / 2] ^= 0x5A;  // inside the signed image, away from the signature
    pvtest::WriteBytes(file, bytes);
    TrustedPublisher trusted(kTestSigner);
    gExtensionProgramSteps.verify = VerifyAuthenticode;
    BoxAnswerer user;
    EXPECT_EQ(Run(), ExtensionOutcome::Finished);
    EXPECT_TRUE(started.empty());
    EXPECT_EQ(user.answered, 1);
}

TEST(Authenticode, ASignedFileHoldsOnlyForItsPublisherAndAnyChangedByteBreaksIt) {
    const std::wstring signedFile = SignedStandIn();
    ASSERT_TRUE(pvtest::FileExists(signedFile));
    EXPECT_FALSE(VerifyAuthenticode(signedFile));  // the default publisher did not sign it
    {
        TrustedPublisher other(L"Pavolet test");  // a prefix of the signer's name is not the name
        EXPECT_FALSE(VerifyAuthenticode(signedFile));
    }
    TrustedPublisher trusted(kTestSigner);
    EXPECT_TRUE(VerifyAuthenticode(signedFile));
    const std::string bytes = pvtest::ReadBytes(signedFile);
    const std::wstring changed = (fs::temp_directory_path() / L"pavolet-authenticode-changed.exe").wstring();
    for (size_t at : {size_t{0x200}, bytes.size() / 2}) {
        // Every round starts from the untouched bytes, so exactly one bit differs from the signed
        // file. One position is near the start, the other in the middle.
        std::string copy = bytes;
        copy[at] ^= 0x01;
        pvtest::WriteBytes(changed, copy);
        EXPECT_FALSE(VerifyAuthenticode(changed)) << at;
    }
}

TEST(Authenticode, TheDownloadStepPlacesOnlyWhatTheTrustedPublisherSigned) {
    const fs::path folder = fs::temp_directory_path() / L"pavolet-verified-download";
    // Clears what an earlier run may have left, because the checks below count the folder's
    // entries.
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::wstring target = (folder / L"Tollandor.exe").wstring();
    const VerifiedDownloadSteps steps{[](const std::wstring&, const std::wstring& to) {
                                          return CopyFileW(SignedStandIn().c_str(), to.c_str(), FALSE) != 0;
                                      },
                                      VerifyAuthenticode};
    const std::wstring url = L"https://dl.test/Update/Tollandor.exe";
    EXPECT_EQ(DownloadVerified(url, target, steps), DownloadResult::Refused);  // another publisher
    // An empty folder proves two things: the refused program was not placed, and its temporary
    // copy was removed.
    EXPECT_TRUE(fs::is_empty(folder));
    TrustedPublisher trusted(kTestSigner);
    EXPECT_EQ(DownloadVerified(url, target, steps), DownloadResult::Placed);
    EXPECT_EQ(pvtest::ReadBytes(target), pvtest::ReadBytes(SignedStandIn()));
    // One entry means that only the target remains and no temporary file lies beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    fs::remove_all(folder);
}

TEST(Authenticode, UnsignedAndMissingFilesFailTheCheck) {
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    EXPECT_FALSE(VerifyAuthenticode(self));  // the test program is not signed
    const std::wstring text = (fs::temp_directory_path() / L"pavolet-authenticode-page.exe").wstring();
    pvtest::WriteBytes(text, "<html>404</html>");  // what a failed download can leave
    EXPECT_FALSE(VerifyAuthenticode(text));
    // A path that does not exist has to fail like a bad signature, so callers need no separate
    // existence test.
    EXPECT_FALSE(VerifyAuthenticode(text + L".missing"));
}

}  // namespace
