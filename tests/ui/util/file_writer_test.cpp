#include "ui/util/file_writer.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cwchar>
#include <filesystem>
#include <future>
#include <random>
#include <string>
#include <vector>

#include "markup/kxs_document.h"
#include "markup/object_tree.h"
#include "support/harness/harness.h"

namespace {

namespace fs = std::filesystem;

fs::path FreshFolder(const std::wstring& name) {
    const fs::path folder = fs::temp_directory_path() / (L"pavolet-writer-" + name);
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder / L"Components", ec);
    return folder;
}

std::vector<fs::path> Temporaries(const fs::path& folder) {
    std::vector<fs::path> found;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(folder, ec))
        if (entry.path().filename().wstring().find(L".tmp") != std::wstring::npos) found.push_back(entry.path());
    return found;
}

// One run of the child, killed at a random moment of its rewriting loop.
class Rewriter {
public:
    Rewriter(const std::wstring& kind, const fs::path& folder, int round) {
        const std::wstring eventName = L"PavoletRewriter-" + std::to_wstring(GetCurrentProcessId()) + L"-" + kind +
                                       L"-" + std::to_wstring(round);
        ready_ = CreateEventW(nullptr, TRUE, FALSE, eventName.c_str());
        STARTUPINFOW si{sizeof si};
        std::wstring line = L"\"" + pvtest::ExeDir() + L"\\file_rewriter.exe\" " + kind + L" \"" + folder.wstring() +
                            L"\" " + eventName;
        PROCESS_INFORMATION pi{};
        // Nothing inherited: a handle the test holds on another kind's file would keep
        // that file's rewriter from replacing it. Wine now and then fails a start made
        // while other threads start processes (ERROR_INTERNAL_ERROR); it is tried again.
        for (int attempt = 0; attempt < 5 && !process_; ++attempt) {
            if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                               &si, &pi)) {
                process_ = pi.hProcess;
                CloseHandle(pi.hThread);
            } else {
                startError_ = GetLastError();
            }
        }
    }
    ~Rewriter() {
        if (process_) {
            TerminateProcess(process_, 1);
            WaitForSingleObject(process_, 10000);
            CloseHandle(process_);
        }
        if (ready_) CloseHandle(ready_);
    }
    Rewriter(const Rewriter&) = delete;
    Rewriter& operator=(const Rewriter&) = delete;

    // True once the child finished its first rewrite; false when it ended instead.
    bool WaitUntilRewriting() const {
        if (!process_ || !ready_) return false;
        HANDLE both[] = {ready_, process_};
        return WaitForMultipleObjects(2, both, FALSE, 20000) == WAIT_OBJECT_0;
    }
    std::string Ending() const {
        DWORD code = 0;
        if (!process_) return "not started, error " + std::to_string(startError_);
        if (!GetExitCodeProcess(process_, &code)) return "no exit code";
        return code == STILL_ACTIVE ? "still starting" : "ended with " + std::to_string(code);
    }
    void KillAfter(int microseconds) {
        LARGE_INTEGER frequency, start, now;
        QueryPerformanceFrequency(&frequency);
        QueryPerformanceCounter(&start);
        do QueryPerformanceCounter(&now);
        while ((now.QuadPart - start.QuadPart) * 1000000 / frequency.QuadPart < microseconds);
        TerminateProcess(process_, 1);
        WaitForSingleObject(process_, 10000);
    }

private:
    HANDLE process_ = nullptr;
    HANDLE ready_ = nullptr;
    DWORD startError_ = 0;
};

struct FileKind {
    const wchar_t* name;
    const wchar_t* file;  // under the data folder
    bool (*parses)(const fs::path& path);
};

bool SettingsParse(const fs::path& path) {
    KxsFileDocument doc(path.string().c_str());
    doc.section = "Main";
    int hidemin = -1;
    return doc.Parse() && doc.Get<int>("hidemin", hidemin);
}

bool NotesParse(const fs::path& path) {
    KxsFileDocument doc(path.string().c_str());
    doc.section = "1";
    int enable = 0;
    return doc.Parse() && doc.Get<int>("enable", enable, "Object") && enable == 1;
}

bool StorageParses(const fs::path& path) {
    const std::string bytes = pvtest::ReadBytes(path.wstring());
    try {
        auto root = ParseObjectTree(std::wstring(bytes.begin(), bytes.end()));
        return root && root->FindChild(L"Version") && root->FindChild(L"Chests");
    } catch (const ObjectTreeParseError&) {
        return false;
    }
}

struct KillRounds {
    std::string failure;      // empty when every round held
    int temporariesLeft = 0;  // rounds whose kill left a temporary: the kill landed inside a rewrite
};

// 300 kills of a child rewriting one kind of file. After each, the file is the old
// contents or the new, whole, and parses; so is the backup; and the next writer
// removes the temporary a killed one left.
KillRounds KillRewriter300Times(const FileKind& kind, unsigned seed) {
    KillRounds result;
    auto fail = [&](int round, const std::string& what) {
        result.failure = std::string(kind.name, kind.name + wcslen(kind.name)) + ", round " + std::to_string(round) +
                         ": " + what;
        return result;
    };
    const fs::path folder = FreshFolder(kind.name);
    const fs::path file = folder / kind.file;
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> moment(0, 30000);
    std::string one, two;
    for (int round = 0; round < 300; ++round) {
        {
            Rewriter child(kind.name, folder, round);
            if (!child.WaitUntilRewriting()) return fail(round, "the child did not start rewriting: " + child.Ending());
            child.KillAfter(moment(random));
        }
        if (round == 0) {
            one = pvtest::ReadBytes(file.wstring() + L".one");
            two = pvtest::ReadBytes(file.wstring() + L".two");
            if (one.empty() || one == two) return fail(round, "the child gave no two contents");
        }
        const std::string now = pvtest::ReadBytes(file.wstring());
        if (now != one && now != two) return fail(round, "the file holds " + std::to_string(now.size()) + " bytes");
        if (!kind.parses(file)) return fail(round, "the file does not parse");
        const std::wstring backup = file.wstring() + L".bak";
        if (fs::exists(backup)) {
            const std::string kept = pvtest::ReadBytes(backup);
            if (kept != one && kept != two)
                return fail(round, "the backup holds " + std::to_string(kept.size()) + " bytes");
        }
        // Only the child just killed can have left one: each start removes those before it.
        const std::size_t left = Temporaries(folder).size();
        if (left > 1) return fail(round, std::to_string(left) + " temporaries left");
        result.temporariesLeft += static_cast<int>(left);
    }
    if (!pv::WriteFileReplacing(file.wstring(), one)) return fail(300, "the last write failed");
    if (!Temporaries(folder).empty()) return fail(300, "a temporary is left after a full write");
    return result;
}

TEST(KillSafeWrite, EveryFileKindIsAlwaysOneOfItsTwoContents) {
    const FileKind kinds[] = {{L"settings", L"Pavolet.kxs", SettingsParse},
                              {L"notes", L"Components\\Pavolet_StickyNotes.kxs", NotesParse},
                              {L"storage", L"LocalStorage.kxs", StorageParses}};
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    // The three kinds at once: a round is mostly the child's start-up under Wine.
    std::vector<std::future<KillRounds>> runs;
    for (const FileKind& kind : kinds) runs.push_back(std::async(std::launch::async, KillRewriter300Times, kind, seed));
    for (auto& run : runs) {
        const KillRounds rounds = run.get();
        EXPECT_EQ(rounds.failure, "");
        RecordProperty("temporaries_left", rounds.temporariesLeft);
    }
}

TEST(FileWriter, KeepsThePreviousFileAsBackupAndLeavesALiveWritersTemporary) {
    const fs::path folder = FreshFolder(L"backup");
    const std::wstring file = (folder / L"a.kxs").wstring();
    ASSERT_TRUE(pv::WriteFileReplacing(file, "first"));
    EXPECT_FALSE(fs::exists(file + L".bak"));
    ASSERT_TRUE(pv::WriteFileReplacing(file, "second"));
    EXPECT_EQ(pvtest::ReadBytes(file + L".bak"), "first");
    ASSERT_TRUE(pv::WriteFileReplacing(file, "third"));
    EXPECT_EQ(pvtest::ReadBytes(file), "third");
    EXPECT_EQ(pvtest::ReadBytes(file + L".bak"), "second");

    // A temporary named for a writer that has ended is removed by the next write; one
    // of a writer still running, and a name that only looks like one, are left.
    auto startChild = [](DWORD flags, PROCESS_INFORMATION& pi) {
        STARTUPINFOW si{sizeof si};
        std::wstring line = L"\"" + pvtest::ExeDir() + L"\\file_rewriter.exe\"";
        return CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW | flags, nullptr,
                              nullptr, &si, &pi);
    };
    PROCESS_INFORMATION ended{}, running{};
    ASSERT_TRUE(startChild(0, ended));
    ASSERT_EQ(WaitForSingleObject(ended.hProcess, 10000), WAIT_OBJECT_0);
    ASSERT_TRUE(startChild(CREATE_SUSPENDED, running));
    const std::wstring dead = file + L".tmp" + std::to_wstring(ended.dwProcessId);
    const std::wstring live = file + L".tmp" + std::to_wstring(running.dwProcessId);
    const std::wstring other = file + L".tmpnotes";
    for (const std::wstring& name : {dead, live, other}) pvtest::WriteBytes(name, "left");
    ASSERT_TRUE(pv::WriteFileReplacing(file, "fourth"));
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_TRUE(fs::exists(live));
    EXPECT_TRUE(fs::exists(other));
    EXPECT_EQ(pvtest::ReadBytes(file), "fourth");
    TerminateProcess(running.hProcess, 1);
    for (PROCESS_INFORMATION* pi : {&ended, &running}) {
        CloseHandle(pi->hThread);
        CloseHandle(pi->hProcess);
    }
}

// A reader holding the old file open, as the C library's "rb" does (no sharing of its
// deletion), only delays the replace; one that does not let go leaves the old file.
TEST(FileWriter, WaitsForAReaderOfTheOldFileAndGivesUpOnOneThatKeepsIt) {
    const fs::path folder = FreshFolder(L"held");
    const std::wstring file = (folder / L"a.kxs").wstring();
    ASSERT_TRUE(pv::WriteFileReplacing(file, "first"));

    FILE* reader = _wfopen(file.c_str(), L"rb");
    ASSERT_NE(reader, nullptr);
    auto release = std::async(std::launch::async, [reader] {
        Sleep(150);
        fclose(reader);
    });
    EXPECT_TRUE(pv::WriteFileReplacing(file, "second"));
    release.get();
    EXPECT_EQ(pvtest::ReadBytes(file), "second");
    EXPECT_EQ(pvtest::ReadBytes(file + L".bak"), "first");

    reader = _wfopen(file.c_str(), L"rb");
    ASSERT_NE(reader, nullptr);
    EXPECT_FALSE(pv::WriteFileReplacing(file, "third"));
    fclose(reader);
    EXPECT_EQ(pvtest::ReadBytes(file), "second");
    EXPECT_EQ(pvtest::ReadBytes(file + L".bak"), "first");
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename().wstring().find(L".tmp"), std::wstring::npos) << entry.path();
}

}  // namespace
