/*
 * Checks how focus to-dos are read from and saved to the local storage file, by writing raw text,
 * calling the store functions and comparing the bytes left on disk. The fixture gives each test a
 * data folder named after it and one LocalStorage, which is used again after the file changes
 * beneath it. The tests cover the round trip, odd or broken content, and a data root that is
 * empty.
 */
#include "widgets/focus/focus_todo_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "markup/local_storage.h"
#include "support/data_folder.h"
#include "ui/util/file_writer.h"

namespace {

const std::string kHead = "Manifest{Version(0),VersionText(\"Preparation for a new form of cache.\")";
// The escaped quotes make the byte comparison meaningful: an item that was parsed and written back
// with other escaping would show up.
const std::string kStickers = "HomeStickers(<unnamed_object>{a(<unnamed_object>{t(\"便签 \\\"引号\\\"\")})})";

class FocusTodoStoreTest : public testing::Test {
protected:
    void SetUp() override {
        const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        pvtest::UseTemporaryDataFolder(L"focus-store-" + std::wstring(name.begin(), name.end()));
    }
    // root owns the loaded tree and stays null when nothing could be loaded; resetting it is fine
    // in both cases.
    void TearDown() override { storage.root.reset(); }
    static void Write(const std::string& utf8) { pv::WriteFileReplacing(LocalStorage::FilePath(), utf8); }
    static std::string Read() {
        std::string bytes;
        pv::ReadFileBytes(LocalStorage::FilePath(), bytes);
        return bytes;
    }
    LocalStorage storage;
};

std::string Entry(int i, const std::string& name, const char* finished) {
    return std::to_string(i) + "Todo(<unnamed_object>{Name(\"" + name + "\"),bFinished(\"" + finished + "\")})";
}

TEST_F(FocusTodoStoreTest, EntriesRoundTripInOrderAndOtherItemsStayByteForByte) {
    Write(kHead + "," + kStickers + ",OpenSpace(<unnamed_object>{" + Entry(0, "15:00 写 \\\"报告\\\"", "1") + "," +
          Entry(1, "09:00-10:00 a\\\\b", "0") + "})}");
    // In the file a quote is stored as \" and a backslash as \\, so the second name, a\\b on disk,
    // must come back as a\b.
    const std::vector<StoredFocusTodo> read = ReadFocusTodos(storage);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].name, L"15:00 写 \"报告\"");
    EXPECT_TRUE(read[0].finished);
    EXPECT_EQ(read[1].name, L"09:00-10:00 a\\b");
    EXPECT_FALSE(read[1].finished);

    // Two entries after a delete: renumbered from 0, the other item as it was.
    ASSERT_TRUE(WriteFocusTodos(storage, {read[1], {L"新 \"x\"", true}}));
    EXPECT_EQ(Read(), kHead + "," + kStickers + ",OpenSpace(<unnamed_object>{" + Entry(0, "09:00-10:00 a\\\\b", "0") +
                          "," + Entry(1, "新 \\\"x\\\"", "1") + "})}");
    // Saving an empty list keeps the OpenSpace item with an empty object instead of removing it.
    ASSERT_TRUE(WriteFocusTodos(storage, {}));
    EXPECT_EQ(Read(), kHead + "," + kStickers + ",OpenSpace(<unnamed_object>{})}");
    EXPECT_TRUE(ReadFocusTodos(storage).empty());
}

TEST_F(FocusTodoStoreTest, BadStoresGiveAnEmptyOrPartListAndLoseNothing) {
    const struct {
        std::string file;
        std::vector<std::wstring> names;
        std::vector<bool> finished;
    } cases[] = {
        {kHead + "}", {}, {}},                                      // no item
        {kHead + ",OpenSpace(\"text\")}", {}, {}},                  // an item that is no object
        {kHead + ",OpenSpace(<unnamed_object>{0Todo(\"x\")," + Entry(1, "b", "1") + "})}", {L"b"}, {true}},
        {kHead + ",OpenSpace(<unnamed_object>{0Todo(<unnamed_object>{Name(12),bFinished(1)})})}", {L"12"}, {true}},
        {kHead + ",OpenSpace(<unnamed_object>{0Todo(<unnamed_object>{Name([\"a\"]),bFinished(\"yes\")})})}", {L""},
         {false}},
        {kHead + ",OpenSpace(<unnamed_object>{0Todo(<unnamed_object>{})})}", {L""}, {false}},  // members missing
    };
    for (const auto& c : cases) {
        Write(c.file);
        // An entry that is text and not an object is skipped, and the next one is still read.
        // Plain numbers count as text, so Name(12) gives "12" and bFinished(1) gives true, while
        // an array gives an empty name and "yes" is not finished.
        const std::vector<StoredFocusTodo> read = ReadFocusTodos(storage);
        ASSERT_EQ(read.size(), c.names.size()) << c.file;
        for (std::size_t i = 0; i < read.size(); ++i) {
            EXPECT_EQ(read[i].name, c.names[i]) << c.file;
            EXPECT_EQ(read[i].finished, c.finished[i]) << c.file;
        }
        EXPECT_EQ(Read(), c.file);  // reading writes nothing
    }

    // A broken file is kept aside and replaced by the template: an empty list, and a save
    // makes the item.
    Write("Manifest{Version(0),OpenSpace(<unnamed_object>{0Todo(<unnamed_object>{Name(\"lost\")})})}");
    // The braces balance here; unlike the cases above, this text has no VersionText.
    EXPECT_TRUE(ReadFocusTodos(storage).empty());
    int keptAside = 0;
    for (const auto& f : std::filesystem::directory_iterator(std::wstring(gDataPaths.dataRoot)))
        keptAside += f.path().filename().wstring().rfind(L"LocalStorage.kxs.bad-", 0) == 0;
    // The count covers the whole test, so the odd but readable cases above must have left no such
    // copy.
    EXPECT_EQ(keptAside, 1);
    ASSERT_TRUE(WriteFocusTodos(storage, {{L"a", false}}));
    EXPECT_EQ(Read(), kHead + ",OpenSpace(<unnamed_object>{" + Entry(0, "a", "0") + "})}");
}

TEST_F(FocusTodoStoreTest, AStoreThatCannotBeLoadedIsNeverWrittenOver) {
    // No data folder at all: nothing to load, nothing saved, no throw.
    const std::wstring root = gDataPaths.dataRoot;
    // Ending the string at its first character makes the path empty, so the full path is copied
    // first and put back below.
    gDataPaths.dataRoot[0] = L'\0';
    // These checks are EXPECT because a failed ASSERT would return before the path is restored.
    EXPECT_TRUE(ReadFocusTodos(storage).empty());
    EXPECT_FALSE(WriteFocusTodos(storage, {{L"a", false}}));
    EXPECT_EQ(storage.root, nullptr);
    wcsncpy(gDataPaths.dataRoot, root.c_str(), 259);
}

}  // namespace
