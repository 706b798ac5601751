/*
 * Runs LocalStorage against real files in a temporary folder and compares the saved bytes exactly.
 * The global data root decides where Load and Save work, so each test sets it before touching a
 * store. Edits go from an item handle through a child handle to a tree node whose text is assigned
 * directly; they reach the disk only on Save, and a fresh store then reads them back. The later
 * tests cover damaged, locked and unwritable files, and use the global store and a child process
 * to check saving at exit.
 */
#include "markup/local_storage.h"
#include "shell/process_exit.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "ui/util/data_paths.h"
#include "ui/util/file_writer.h"

namespace {

namespace fs = std::filesystem;

const std::string kTemplate(kLocalStorageTemplate);

std::string ReadBytes(const fs::path& path) {
    // Binary mode matters on Windows: text mode would turn "\r\n" into "\n" and stop at a 0x1A
    // byte, both of which occur in these tests.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::vector<fs::path> KeptAside(const fs::path& folder) {
    std::vector<fs::path> found;
    // rfind with position 0 can match only at the start, which makes it a prefix test. The rest of
    // the name after "bad-" is left open.
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().wstring().rfind(L"LocalStorage.kxs.bad-", 0) == 0) found.push_back(entry.path());
    return found;
}

void SetDataRoot(const fs::path& folder) {
    // wcsncpy fills the remainder up to 259 characters with zeros, so a short path leaves no tail
    // of a longer one set earlier.
    std::wcsncpy(gDataPaths.dataRoot, folder.wstring().c_str(), 259);
}

std::string ThrownText(const std::function<void()>& action) {
    // Only LocalStorageError becomes text. Another exception type passes through and fails the
    // test, so a match proves the type as well as the message.
    try {
        action();
    } catch (const LocalStorageError& e) {
        return e.what();
    }
    return "nothing thrown";
}

// Each test gets an empty data folder of its own.
class LocalStorageTest : public testing::Test {
protected:
    void SetUp() override {
        // Process id, tick count and a counter together keep folders apart between parallel test
        // processes, repeated runs and tests that start within the same tick.
        std::wstring unique = L"pv-localstorage-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                              std::to_wstring(GetTickCount64()) + L"-" + std::to_wstring(++counter_);
        base_ = fs::temp_directory_path() / unique;
        folder_ = base_ / L"Pavolet";
        fs::create_directories(folder_);
        SetDataRoot(folder_);
    }
    void TearDown() override {
        gLocalStorage.root.reset();  // no exit save into a removed folder
        // An empty root keeps later code in this process from using the folder removed below.
        gDataPaths.dataRoot[0] = L'\0';
        std::error_code ec;
        // The error_code overload does not throw, so a file still held open cannot turn cleanup
        // into a test failure.
        fs::remove_all(base_, ec);
    }
    fs::path File() const { return folder_ / L"LocalStorage.kxs"; }

    fs::path base_, folder_;
    static inline int counter_ = 0;
};

TEST_F(LocalStorageTest, FirstRunWritesTheTemplate) {
    // File() is built from folder_, so changing folder_ moves the expected path as well; it stays
    // under base_ and is removed with it.
    folder_ = base_ / L"not yet" / L"Pavolet";  // the folder is made on the way
    SetDataRoot(folder_);
    LocalStorage store;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(store.Load());
    std::string errors = testing::internal::GetCapturedStderr();

    EXPECT_EQ(ReadBytes(File()), kTemplate);
    EXPECT_NE(errors.find("Loading LocalStorage from AppData...\n"), std::string::npos);
    EXPECT_NE(errors.find("Error!Cannot open file.\n"), std::string::npos);
    EXPECT_NE(errors.find("Cannot load from LocalStorage.kxs.\nTry to Write LocalStorage.kxs Template...\n"),
              std::string::npos);
    ASSERT_NE(store.root, nullptr);
    EXPECT_EQ(*store.root->name, L"Manifest");
    EXPECT_EQ(store.root->children.size(), 2u);
    EXPECT_EQ(store.version, 0);
    EXPECT_EQ(store.versionText, L"Preparation for a new form of cache.");
    EXPECT_TRUE(KeptAside(folder_).empty());
}

TEST_F(LocalStorageTest, ItemsAreAddedChangedRemovedAndSurviveARestart) {
    {
        LocalStorage store;
        ASSERT_TRUE(store.Load());
        LocalStorageItem stickers = store.Item(L"HomeStickers");
        // The child keeps a pointer to the item, so the item must be a named variable that
        // outlives it.
        LocalStorageChild block{&stickers, L"Block0"};
        block.GetOrCreateString(L"Name")->text = L"notes";
        // Asking twice must give the same node. If each call made a new one, the text set above
        // would sit in one Name while later edits went to another.
        EXPECT_EQ(block.GetOrCreateString(L"Name"), block.GetOrCreateString(L"Name"));
        block.GetOrCreateString(L"Color")->text = L"13130860";
        LocalStorageItem open = store.Item(L"OpenSpace");
        LocalStorageChild todo{&open, L"0Todo"};
        todo.GetOrCreateString(L"Name")->text = L"09:00 read";
        store.Save();
    }
    EXPECT_EQ(ReadBytes(File()),
              "Manifest{Version(0),VersionText(\"Preparation for a new form of cache.\"),"
              "HomeStickers(<unnamed_object>{Block0(<unnamed_object>{Name(\"notes\"),Color(\"13130860\")})}),"
              "OpenSpace(<unnamed_object>{0Todo(<unnamed_object>{Name(\"09:00 read\")})})}");
    {
        LocalStorage store;
        ASSERT_TRUE(store.Load());
        LocalStorageItem stickers = store.Item(L"HomeStickers");
        LocalStorageChild block{&stickers, L"Block0"};
        EXPECT_EQ(block.GetOrCreateString(L"Name")->text, L"notes");
        block.GetOrCreateString(L"Name")->text = L"changed";
        LocalStorageItem open = store.Item(L"OpenSpace");
        open.Remove();
        // Remove also clears the caller's handle, leaving it with neither a store nor a key.
        EXPECT_EQ(open.storage, nullptr);
        EXPECT_TRUE(open.key.empty());
        store.Save();
    }
    LocalStorage store;
    ASSERT_TRUE(store.Load());
    EXPECT_EQ(store.root->FindChild(L"OpenSpace"), nullptr);
    const ObjectTreeNode* name = store.root->FindChild(L"HomeStickers")->FindChild(L"Block0")->FindChild(L"Name");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text, L"changed");
}

TEST_F(LocalStorageTest, SpecialCharactersAndChineseRoundTripByteForByte) {
    // The value mixes characters the format must escape (backslash, quote, line feed) with ones
    // written raw (carriage return, tab, 0x1A), the format's own brackets and commas, and a
    // character outside the basic plane, which is two wchar_t on Windows but four UTF-8 bytes.
    const std::wstring value = L"back\\slash \"quoted\"\nnext line\r\ttab \x1A ctrl-z "
                               L"\u4F60\u597D\uFF0C\u4E16\u754C \U0001F600 ){}(,";
    {
        LocalStorage store;
        ASSERT_TRUE(store.Load());
        LocalStorageItem item = store.Item(L"\u4FBF\u7B7E");
        LocalStorageChild child{&item, L"Entry"};
        child.GetOrCreateString(L"Text")->text = value;
        store.Save();
    }
    const std::string saved = ReadBytes(File());
    // Dropping the template's last character, its closing brace, lets the new member be appended
    // and the object closed again.
    EXPECT_EQ(saved, kTemplate.substr(0, kTemplate.size() - 1) +
                         pv::EncodeUtf8(L",\u4FBF\u7B7E(<unnamed_object>{Entry(<unnamed_object>{Text(\"back\\\\slash "
                                        L"\\\"quoted\\\"\\nnext line\r\ttab \x1A ctrl-z \u4F60\u597D\uFF0C\u4E16\u754C "
                                        L"\U0001F600 ){}(,\")})})}"));
    EXPECT_NE(saved.find("\xE4\xBD\xA0\xE5\xA5\xBD"), std::string::npos);  // UTF-8, no byte-order mark
    EXPECT_NE(saved.substr(0, 3), "\xEF\xBB\xBF");

    LocalStorage store;
    ASSERT_TRUE(store.Load());
    LocalStorageItem item = store.Item(L"\u4FBF\u7B7E");
    LocalStorageChild child{&item, L"Entry"};
    EXPECT_EQ(child.GetOrCreateString(L"Text")->text, value);
    store.Save();
    // Saving what was just loaded must reproduce the file exactly. If escaping were applied twice,
    // the backslashes would grow with each restart.
    EXPECT_EQ(ReadBytes(File()), saved);
}

TEST_F(LocalStorageTest, LineBreaksInTheFileAreJoined) {
    // The breaks here lie between members, outside strings, and include both "\r\n" and a bare
    // "\n" as well as one after the closing brace.
    WriteBytes(File(), "Manifest{Version(2),\r\nVersionText(\"v\"),\nA(<unnamed_object>{})}\r\n");
    LocalStorage store;
    ASSERT_TRUE(store.Load());
    EXPECT_EQ(store.version, 2);
    EXPECT_EQ(store.versionText, L"v");
    EXPECT_NE(store.root->FindChild(L"A"), nullptr);
}

TEST_F(LocalStorageTest, RemovingAnItemTakesEveryMemberOfItsName) {
    // Made anew after the removal, the item is an object whatever else the file held under
    // its name; a second member left behind would take the new entries and drop them.
    WriteBytes(File(), "Manifest{Version(0),VersionText(\"v\"),A(<unnamed_object>{x(\"1\")}),B(1),A(0)}");
    LocalStorage store;
    ASSERT_TRUE(store.Load());
    LocalStorageItem item = store.Item(L"A");
    item.Remove();
    // Both A members are gone, the object and the later number, while B stays. The item made next
    // is therefore added after B, as the expected text shows.
    EXPECT_EQ(store.root->FindChild(L"A"), nullptr);
    LocalStorageItem again = store.Item(L"A");
    LocalStorageChild child{&again, L"Entry"};
    child.GetOrCreateString(L"Name")->text = L"kept";
    store.Save();
    EXPECT_EQ(ReadBytes(File()),
              "Manifest{Version(0),VersionText(\"v\"),B(1),A(<unnamed_object>{Entry(<unnamed_object>{Name(\"kept\")})})}");
}

TEST_F(LocalStorageTest, HandlesToRemovedItemsThrow) {
    LocalStorage store;
    ASSERT_TRUE(store.Load());
    const std::wstring before = store.root->Serialize();
    // Item hands out a handle for a name the tree does not hold without adding it; only the
    // creating calls change the tree.
    LocalStorageItem missing = store.Item(L"NotThere");
    missing.Remove();  // not in the tree: nothing changes
    EXPECT_EQ(store.root->Serialize(), before);
    LocalStorageChild child{&missing, L"Entry"};
    // Remove marks the handle as deleted even though nothing was there to remove. Creating through
    // it then throws, also by way of a child that points to it, while a second Remove is harmless.
    EXPECT_EQ(ThrownText([&] { missing.GetOrCreateObject(L"Entry"); }), "Item has been deleted.");
    EXPECT_EQ(ThrownText([&] { child.GetOrCreateString(L"Name"); }), "Item has been deleted.");
    EXPECT_EQ(ThrownText([&] { missing.Remove(); }), "nothing thrown");
    EXPECT_EQ(store.root->Serialize(), before);

    LocalStorageItem item = store.Item(L"Kept");
    item.GetOrCreateObject(L"Entry");
    // With the root gone, even a handle that was never removed fails, and with a different
    // message: a missing tree is told apart from a deleted item.
    store.root.reset();
    EXPECT_EQ(ThrownText([&] { store.Item(L"Kept"); }), "Storage hasn't initalized.");
    EXPECT_EQ(ThrownText([&] { store.GetOrCreateObject(L"Kept"); }), "Storage hasn't initalized.");
    EXPECT_EQ(ThrownText([&] { item.Remove(); }), "Storage hasn't initalized.");
    EXPECT_EQ(ThrownText([&] { item.GetOrCreateObject(L"Entry"); }), "Storage hasn't initalized.");
}

TEST_F(LocalStorageTest, UnreadableFilesAreKeptAsideBeforeTheTemplate) {
    // The error is only a part of the expected output. "is broken" stands for texts that parse but
    // have the wrong shape, such as a number for VersionText, a missing Version or an array at the
    // top; the others carry the parser's own message. The last content is given its length, 10,
    // because it contains a NUL that would otherwise end it early.
    struct Case {
        std::string content;
        const char* error;
    } cases[] = {
        {"Manifest{Version(1),VersionText(2),HomeStickers(<unnamed_object>{})}", "Error!LocalStorage.kxs is broken.\n"},
        {"Manifest{VersionText(\"v\")}", "Error!LocalStorage.kxs is broken.\n"},
        {"[1,2]", "Error!LocalStorage.kxs is broken.\n"},
        {"Manifest{Version(1),VersionText(\"\\q\")}", "Error!unknown escape in string\n"},
        {"Manifest{Version(1),VersionText(\"unterminated", "Error!unterminated string\n"},
        {"", "Error!empty value at the end of the text\n"},
        {std::string("\xFF\xFE\x00garbage", 10), "Error!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        // Copies from the previous case must go first, or the count of exactly one below would
        // fail from the second case on.
        for (const auto& old : KeptAside(folder_)) fs::remove(old);
        WriteBytes(File(), c.content);
        LocalStorage store;
        testing::internal::CaptureStderr();
        EXPECT_TRUE(store.Load());
        std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_NE(errors.find(c.error), std::string::npos) << errors;
        EXPECT_EQ(ReadBytes(File()), kTemplate);
        std::vector<fs::path> aside = KeptAside(folder_);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadBytes(aside[0]), c.content);
        EXPECT_EQ(store.root->children.size(), 2u);
    }
}

TEST_F(LocalStorageTest, AFileThatCannotBeKeptAsideIsLeftAlone) {
    const std::string content = "Manifest{Version(1),VersionText(\"mine\"),Data(<unnamed_object>{})}";
    WriteBytes(File(), content);
    LocalStorage store;
    {
        // Share mode 0 refuses every other open while the handle lives, so the store can neither
        // read the file nor rename it away.
        HANDLE lock = CreateFileW(File().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(lock, INVALID_HANDLE_VALUE);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(store.Load());
        std::string errors = testing::internal::GetCapturedStderr();
        // The lock is released before the file is read back below; ReadBytes could not open it
        // otherwise.
        CloseHandle(lock);
        EXPECT_NE(errors.find("Error!Cannot open file."), std::string::npos) << errors;
    }
    EXPECT_EQ(store.root, nullptr);
    EXPECT_EQ(ThrownText([&] { store.Item(L"Data"); }), "Storage hasn't initalized.");
    store.Save();  // no root and a file there: the template must not replace it
    EXPECT_EQ(ReadBytes(File()), content);
    EXPECT_TRUE(KeptAside(folder_).empty());

    EXPECT_TRUE(store.Load());  // unlocked now: read as it is
    EXPECT_EQ(store.versionText, L"mine");
}

TEST_F(LocalStorageTest, SaveWithoutARootWritesTheTemplateOnlyWhereThereIsNoFile) {
    LocalStorage store;
    store.Save();
    EXPECT_EQ(ReadBytes(File()), kTemplate);
    // The content is valid but differs from the template, so an overwrite by the second Save would
    // show.
    WriteBytes(File(), "Manifest{Version(0),VersionText(\"kept\")}");
    store.Save();
    EXPECT_EQ(ReadBytes(File()), "Manifest{Version(0),VersionText(\"kept\")}");
}

TEST_F(LocalStorageTest, AFailingSaveIsThrownToUsersButOnlyReportedAtExit) {
    // The exit function works on the global store, so this test uses it instead of a local one;
    // TearDown drops its root afterwards.
    ASSERT_TRUE(gLocalStorage.Load());
    gLocalStorage.Item(L"A").GetOrCreateObject(L"B");
    // A plain file cannot contain folders, so creating "Pavolet" beneath it fails whatever rights
    // the user has.
    WriteBytes(base_ / L"blocker", "a file where the folder should be");
    SetDataRoot(base_ / L"blocker" / L"Pavolet");

    EXPECT_EQ(ThrownText([] { gLocalStorage.Save(); }), "Cannot Create LocalStorage Dir.");
    testing::internal::CaptureStderr();
    SaveLocalStorageBeforeExit();
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("Saving LocalStorage....Cannot Create Dir \""), std::string::npos) << errors;
    EXPECT_NE(errors.find("Error!Cannot Create LocalStorage Dir.\n"), std::string::npos) << errors;

    // The failed saves left the tree in memory untouched, so once the root is valid again the same
    // edits are written.
    SetDataRoot(folder_);
    SaveLocalStorageBeforeExit();
    EXPECT_NE(ReadBytes(File()).find("A(<unnamed_object>{B(<unnamed_object>{})})"), std::string::npos);
}

// Run in a child process by the test below: loads the store, adds a field and ends
// the way the environment says.
TEST(LocalStorageExitChild, Run) {
    // A normal run of the whole suite has neither variable set and skips here. The test uses no
    // fixture on purpose of its job: TearDown would reset the root, and nothing would remain for
    // the static destructor to save.
    const char* folder = std::getenv("PV_LOCALSTORAGE_EXIT_DIR");
    const char* mode = std::getenv("PV_LOCALSTORAGE_EXIT_MODE");
    if (!folder || !mode) GTEST_SKIP() << "runs only as the child of LocalStorageTest.EveryExitPathSaves";
    SetDataRoot(fs::path(folder));
    ASSERT_TRUE(LoadLocalStorage());
    LocalStorageItem item = gLocalStorage.Item(L"Exit");
    LocalStorageChild child{&item, L"Entry"};
    child.GetOrCreateString(L"Mode")->text = std::wstring(mode, mode + std::strlen(mode));
    // The program's own way out: ExitProcess runs no static destructor.
    if (std::string(mode) == "ExitProgram") ExitProgram(0);
    // "return": the process ends normally and the static destructor saves.
}

TEST_F(LocalStorageTest, EveryExitPathSaves) {
    wchar_t self[MAX_PATH];
    ASSERT_GT(GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
    for (const char* mode : {"return", "ExitProgram"}) {
        SCOPED_TRACE(mode);
        // Without this, the second mode could start from the first mode's file, and a child that
        // saved nothing would leave a file behind to be read.
        fs::remove(File());
        // The variables are set in this process because CreateProcessW, given no environment
        // block, passes on a copy of the caller's.
        SetEnvironmentVariableA("PV_LOCALSTORAGE_EXIT_DIR", folder_.string().c_str());
        SetEnvironmentVariableA("PV_LOCALSTORAGE_EXIT_MODE", mode);
        // The quotes keep a path with spaces together as one argument, and the filter limits the
        // child to the single test, so it does not start children in turn.
        std::wstring command = L"\"" + std::wstring(self) + L"\" --gtest_filter=LocalStorageExitChild.Run";
        STARTUPINFOW startup{sizeof startup};
        PROCESS_INFORMATION process{};
        // CreateProcessW may write into its command line, so it needs the string's own modifiable
        // buffer, not a constant.
        ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                   &startup, &process));
        EXPECT_EQ(WaitForSingleObject(process.hProcess, 60000), WAIT_OBJECT_0);
        // Starting from 1 makes a failed query of the exit code count as a failed child.
        DWORD code = 1;
        GetExitCodeProcess(process.hProcess, &code);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        EXPECT_EQ(code, 0u);
        EXPECT_NE(ReadBytes(File()).find("Exit(<unnamed_object>{Entry(<unnamed_object>{Mode(\"" + std::string(mode) +
                                         "\")})})"),
                  std::string::npos);
    }
    // A null value deletes the variable, so child processes started later do not inherit it.
    SetEnvironmentVariableA("PV_LOCALSTORAGE_EXIT_DIR", nullptr);
    SetEnvironmentVariableA("PV_LOCALSTORAGE_EXIT_MODE", nullptr);
}

}  // namespace
