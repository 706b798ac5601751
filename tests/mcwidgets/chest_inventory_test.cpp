/*
 * Checks how chest slots are saved and loaded, in one main file and in a second file that holds a
 * line for each named chest. Each test points the data folder at a place of its own, prepares
 * files as raw bytes, works on the global gChestInventory and compares the bytes written. A record
 * has 64 entries, with slots 1 to 63 in use. While a named chest is open, slots 1 to 27 belong to
 * its line and the rest still belong to the main file, so one save updates both. A load must come
 * before a save.
 */
#include "mcwidgets/chest/chest_inventory.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <vector>

#include "chest_test_util.h"
#include "support/harness/harness.h"
#include "ui/windows/message_popup.h"
#include "widgets/slots/widget_notice.h"

using chesttest::MainFile;
using chesttest::NamedLine;
using chesttest::ReadFile;
using chesttest::UseChestFolder;
using chesttest::Utf8;
using chesttest::WriteFile;

namespace {

namespace fs = std::filesystem;

// Finds the copies made of unreadable files. Comparing the position with 0 makes this a prefix
// test, so whatever follows ".bad-" in the file name does not matter.
std::vector<fs::path> KeptAside(const std::wstring& name) {
    std::vector<fs::path> found;
    for (auto& entry : fs::directory_iterator(gDataPaths.componentsDir))
        if (entry.path().filename().wstring().find(name + L".bad-") == 0) found.push_back(entry.path());
    return found;
}

TEST(ChestFile, SlotTextsAreStoredEncodedAndReadBackAsTyped) {
    const struct {
        int slot;
        const wchar_t* typed;
        const wchar_t* stored;
        const wchar_t* readBack;
    } cases[] = {
        {1, L"C:\\My Apps\\a b.exe", L"C:\\My%20Apps\\a%20b.exe", L"C:\\My Apps\\a b.exe"},
        {2, L"say \"hi\".txt", L"say%20hi.txt", L"say hi.txt"},  // quotes cannot be stored
        {3, L"D:\\Games (x86)\\g.exe", L"D:\\Games%20(x86)\\g.exe", L"D:\\Games (x86)\\g.exe"},
        {4, L"D:\\图片\\海 边.jpg", L"D:\\图片\\海%20边.jpg", L"D:\\图片\\海 边.jpg"},
        {5, L"C:\\\u0E01.txt", L"C:\\?.txt", L"C:\\?.txt"},  // code page 936 has no such character
        {6, L"D:\\Folder\\", L"D:\\Folder\\", L"D:\\Folder\\"},  // a final backslash before the quote
        {28, L"C:\\a#b,c}{d.exe", L"C:\\a#b,c}{d.exe", L"C:\\a#b,c}{d.exe"},
        {63, L"", L"", L""},
    };
    UseChestFolder(L"codec");
    gChestInventory.Load();
    for (const auto& c : cases) gChestInventory.slots[c.slot] = c.typed;
    ASSERT_TRUE(SaveChest());

    // Slots that were not set are expected as the text "NULL", while slot 63, set to an empty
    // string, is stored empty. The two stay distinct in the file.
    std::wstring values[64];
    for (auto& v : values) v = L"NULL";
    for (const auto& c : cases) values[c.slot] = c.stored;
    const std::string bytes = ReadFile(ChestFilePath());
    EXPECT_EQ(bytes, chesttest::MainFileWith(values));
    // Chinese in code page 936, byte for byte.
    EXPECT_NE(bytes.find("d4(\"D:\\\xCD\xBC\xC6\xAC\\\xBA\xA3%20\xB1\xDF.jpg\")"), std::string::npos);
    // The record keeps the stored form; whoever shows or launches a slot decodes it.
    EXPECT_EQ(gChestInventory.slots[1], L"C:\\My%20Apps\\a%20b.exe");

    // A second record, filled from disk, shows what the next start would see; the global one still
    // holds what the save left in memory.
    ChestInventory read;
    read.Load();
    ASSERT_EQ(read.slots.size(), 64u);
    EXPECT_EQ(read.slots[0], L" ");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        EXPECT_EQ(read.slots[c.slot], c.readBack);
    }
    EXPECT_EQ(read.slots[7], L"NULL");
}

TEST(ChestFile, StoredEscapesAreDecodedOnEveryRead) {
    UseChestFolder(L"escapes");
    WriteFile(ChestFilePath(),
              pv::EncodeCp936Crlf(L"##Inventory\nObject{d1(\"a%a1b%a2\"),d2(\"%2%a10\"),d3(\"x%20%20y\"),"
                                  L"d4(\"中文%20名\")}\n###"));
    gChestInventory.Load();
    // %a1 stands for an opening and %a2 for a closing parenthesis.
    EXPECT_EQ(gChestInventory.slots[1], L"a(b)");
    // "%2" followed by "%" is no escape and stays as it is; then %a1 becomes "(" and the 0 after
    // it is plain text.
    EXPECT_EQ(gChestInventory.slots[2], L"%2(0");
    EXPECT_EQ(gChestInventory.slots[3], L"x  y");
    EXPECT_EQ(gChestInventory.slots[4], L"中文 名");
    // Missing keys read as empty slots.
    EXPECT_EQ(gChestInventory.slots[5], L"");
    EXPECT_EQ(gChestInventory.slots[63], L"");
}

TEST(ChestFile, MissingFileGivesEmptySlotsAndTheFirstSaveWritesThemAll) {
    UseChestFolder(L"missing");
    gChestInventory.Load();
    ASSERT_EQ(gChestInventory.slots.size(), 64u);
    // With no file at all every slot is "NULL". This differs from a key missing in an existing
    // file, which reads as an empty string.
    for (const auto& text : gChestInventory.slots) EXPECT_EQ(text, L"NULL");
    EXPECT_FALSE(fs::exists(ChestFilePath()));  // loading creates nothing
    ASSERT_TRUE(SaveChest());
    const std::string bytes = ReadFile(ChestFilePath());
    EXPECT_EQ(bytes, MainFile());
    // 11 characters of mark, 2 of line end and 7 of "Object{" make 20.
    EXPECT_EQ(bytes.substr(0, 20), "##Inventory\r\nObject{");
    EXPECT_EQ(bytes.substr(bytes.size() - 6), "}\r\n###");  // no line end after the end mark

    // A record that was never loaded writes nothing over the file.
    ChestInventory unloaded;
    // Its slots were never filled, so a successful save would replace the stored items with
    // nothing.
    EXPECT_FALSE(unloaded.Save());
    EXPECT_EQ(ReadFile(ChestFilePath()), bytes);
}

TEST(ChestFile, MalformedFilesGiveEmptySlotsAndAreKeptAside) {
    const std::string full = MainFile({{1, L"C:\\one.exe"}, {40, L"C:\\forty.exe"}});
    // The input with a zero byte passes its length, 4 + 11 = 15, because the string would
    // otherwise end at that byte. The last input is well formed but holds a number and a boolean
    // where texts belong.
    const std::string inputs[] = {
        "",
        "garbage without any mark",
        full.substr(0, full.size() / 2),  // cut short inside a value
        "##Inventory\r\nObject{d1(\"C:\\one.exe\"),d2(",
        "##Other\r\nObject{d1(\"x\")}\r\n###",
        std::string("\xFF\xFE\x00\x01##Inventory", 15),
        "##Inventory\r\nObject{d1(12),d2(true),d3(\"ok\")}\r\n###",
    };
    int n = 0;
    for (const std::string& input : inputs) {
        SCOPED_TRACE(n);
        // Each input gets a folder of its own, so files left by one case cannot affect the next.
        UseChestFolder(L"malformed-" + std::to_wstring(n++));
        WriteFile(ChestFilePath(), input);
        gChestInventory.Load();
        ASSERT_EQ(gChestInventory.slots.size(), 64u);
        for (int slot = 1; slot <= 63; ++slot) {
            // Slot 3 is skipped because the last input has a readable text there. That record is
            // still loaded after the loop, where the slot is checked.
            if (slot != 3) {
                EXPECT_EQ(gChestInventory.slots[slot], L"") << slot;
            }
        }
        // Closes the notices a load may have opened, so they do not pile up over the cases.
        pvtest::CloseOwnNotices(L"");
    }
    // Values that are not texts read as empty; the readable one stays.
    EXPECT_EQ(gChestInventory.slots[3], L"ok");

    // The cut file is copied aside before a save may write over it.
    UseChestFolder(L"malformed-aside");
    WriteFile(ChestFilePath(), inputs[2]);
    gChestInventory.Load();
    const auto aside = KeptAside(L"Pavolet_MC_Chest.kxs");
    // Exactly one copy is expected, with the same bytes as the damaged file.
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(aside[0].wstring()), inputs[2]);
    pvtest::CloseOwnNotices(L"");
}

TEST(ChestFile, FailedWriteTellsTheUserAndKeepsTheOldFile) {
    UseChestFolder(L"failed");
    const std::string before = MainFile({{2, L"C:\\kept.exe"}});
    WriteFile(ChestFilePath(), before);
    gChestInventory.Load();
    gChestInventory.slots[2] = L"C:\\other.exe";
    // A share mode of 0 refuses every other open of the file while this handle lives, which makes
    // the write fail. The handle is closed before the file is read back below.
    HANDLE held = CreateFileW(ChestFilePath().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    // Cleared so that the popup found afterwards must come from this save.
    gMessagePopup = nullptr;
    EXPECT_FALSE(SaveChest());
    CloseHandle(held);
    ASSERT_NE(gMessagePopup, nullptr);
    // The popup carries its message as window text.
    wchar_t text[128] = {};
    GetWindowTextW(gMessagePopup, text, 128);
    EXPECT_STREQ(text, kWidgetSaveFailedText);
    DestroyWindow(gMessagePopup);
    EXPECT_EQ(ReadFile(ChestFilePath()), before);
}

TEST(NamedChestsFile, NewChestsComeFirstAndARepeatedNameAddsNothing) {
    UseChestFolder(L"named-lines");
    // The result tells whether the chest was already there: false for a name that has just been
    // added, true for one found in the file.
    EXPECT_FALSE(EnsureNamedChest(L"Alpha"));
    const std::string first = Utf8(NamedLine(L"Alpha") + L"\r\n");
    EXPECT_EQ(ReadFile(NamedChestsFilePath()), first);
    EXPECT_TRUE(EnsureNamedChest(L"Alpha"));
    EXPECT_EQ(ReadFile(NamedChestsFilePath()), first);
    EXPECT_FALSE(EnsureNamedChest(L"Beta"));
    // The new line goes in front, and a blank line separates it from the older one.
    EXPECT_EQ(ReadFile(NamedChestsFilePath()), Utf8(NamedLine(L"Beta") + L"\r\n\r\n" + NamedLine(L"Alpha") + L"\r\n"));
}

TEST(NamedChestsFile, ANameInsideAnotherLineGetsItsOwnLine) {
    UseChestFolder(L"named-prefix");
    // This line starts with "Chest1" and also holds "Chest1.Chest1{" inside a value. A plain text
    // search for either would take it for the line of Chest1.
    const std::wstring other = NamedLine(L"Chest10", {{1, L"C:\\Chest1.Chest1{x}.exe"}});
    WriteFile(NamedChestsFilePath(), Utf8(other + L"\r\n"));
    ASSERT_TRUE(LoadNamedChest(L"Chest1"));
    for (int slot = 1; slot <= 27; ++slot) EXPECT_EQ(gChestInventory.slots[slot], L"") << slot;
    gChestInventory.slots[4] = L"C:\\four.exe";
    ASSERT_TRUE(SaveChest());
    EXPECT_EQ(ReadFile(NamedChestsFilePath()),
              Utf8(NamedLine(L"Chest1", {{4, L"C:\\four.exe"}}) + L"\r\n\r\n" + other + L"\r\n"));
    // The longer name still finds its own line, and the braces inside the value survive the save
    // of the other chest.
    ASSERT_TRUE(LoadNamedChest(L"Chest10"));
    EXPECT_EQ(gChestInventory.slots[1], L"C:\\Chest1.Chest1{x}.exe");
}

TEST(NamedChestsFile, OnlyPlainNamesOpenAChest) {
    UseChestFolder(L"named-invalid");
    // Refused are the empty name, spaces, dots, path parts, quotes, braces, characters outside
    // ASCII and a length of 65. Below, 64 characters and the mix of letters, digits, "-" and "_"
    // are accepted.
    const std::wstring names[] = {L"", L"a b", L"a.b", L"..\\x", L"名字", L"a\"b", L"a{b}", std::wstring(65, L'x')};
    for (const auto& name : names) {
        SCOPED_TRACE(testing::Message() << name.size());
        EXPECT_FALSE(LoadNamedChest(name.c_str()));
        EXPECT_FALSE(EnsureNamedChest(name.c_str()));
        EXPECT_EQ(gNamedChestOpen, 0);
    }
    // A refused name must not create either file as a side effect.
    EXPECT_FALSE(fs::exists(NamedChestsFilePath()));
    EXPECT_FALSE(fs::exists(ChestFilePath()));
    EXPECT_TRUE(LoadNamedChest(std::wstring(64, L'x').c_str()));
    EXPECT_TRUE(LoadNamedChest(L"a-Z_09"));
}

TEST(NamedChestsFile, ANamedChestKeepsItsRowsAndTheMainFileKeepsTheRest) {
    UseChestFolder(L"named-mode");
    const std::string mainBefore = MainFile({{1, L"C:\\main1.exe"}, {30, L"C:\\inv30.exe"}, {60, L"C:\\hot60.exe"}});
    WriteFile(ChestFilePath(), mainBefore);
    WriteFile(NamedChestsFilePath(), Utf8(NamedLine(L"Box", {{2, L"C:\\box%20two.exe"}}) + L"\r\n"));

    ASSERT_TRUE(LoadNamedChest(L"Box"));
    EXPECT_EQ(gNamedChestOpen, 1);
    EXPECT_EQ(gNamedChestName, L"Box");
    ASSERT_EQ(gChestInventory.slots.size(), 64u);
    // Slot 1 comes from the chest's line, where it is empty, and not from the main file, which has
    // main1.exe there. Slots 30 and 60 do come from the main file.
    EXPECT_EQ(gChestInventory.slots[1], L"");
    EXPECT_EQ(gChestInventory.slots[2], L"C:\\box two.exe");
    EXPECT_EQ(gChestInventory.slots[30], L"C:\\inv30.exe");
    EXPECT_EQ(gChestInventory.slots[60], L"C:\\hot60.exe");

    // An item moved from the chest rows into the inventory, and a hotbar change.
    gChestInventory.slots[31] = gChestInventory.slots[2];
    gChestInventory.slots[2] = L"";
    gChestInventory.slots[58] = L"C:\\hot \"58\".exe";
    // One save splits the record. The chest's line loses slot 2, and the main file gains slots 31
    // and 58 but keeps its own main1.exe, although slot 1 is empty in memory.
    ASSERT_TRUE(SaveChest());
    EXPECT_EQ(ReadFile(NamedChestsFilePath()), Utf8(NamedLine(L"Box") + L"\r\n"));
    EXPECT_EQ(ReadFile(ChestFilePath()), MainFile({{1, L"C:\\main1.exe"},
                                                   {30, L"C:\\inv30.exe"},
                                                   {31, L"C:\\box%20two.exe"},
                                                   {58, L"C:\\hot%2058.exe"},
                                                   {60, L"C:\\hot60.exe"}}));

    // Named mode ends: the main chest's rows come back, so a later hotbar save keeps them.
    gChestInventory.slots[5] = L"C:\\named5.exe";
    // Leaving does not save: the text just put into slot 5 is dropped, and the main file's "NULL"
    // takes its place.
    LeaveNamedChest();
    EXPECT_EQ(gNamedChestOpen, 0);
    EXPECT_EQ(gChestInventory.slots[1], L"C:\\main1.exe");
    EXPECT_EQ(gChestInventory.slots[5], L"NULL");
    gChestInventory.slots[59] = L"C:\\hot59.exe";
    // With no named chest open, all slots go to the main file. If slots 1 to 27 still held the
    // named chest's rows, this save would erase main1.exe.
    ASSERT_TRUE(SaveChest());
    ChestInventory main;
    main.Load();
    EXPECT_EQ(main.slots[1], L"C:\\main1.exe");
    EXPECT_EQ(main.slots[5], L"NULL");
    EXPECT_EQ(main.slots[31], L"C:\\box two.exe");
    EXPECT_EQ(main.slots[59], L"C:\\hot59.exe");
}

TEST(NamedChestsFile, AMissingFileAtSaveTimeIsWrittenAnewAndTheMainFileStillSaved) {
    UseChestFolder(L"named-gone");
    ASSERT_TRUE(LoadNamedChest(L"Gone"));
    // The main file is made first when it is missing, all "NULL".
    EXPECT_EQ(ReadFile(ChestFilePath()), MainFile());
    ASSERT_EQ(gChestInventory.slots.size(), 64u);
    gChestInventory.slots[3] = L"C:\\three.exe";
    gChestInventory.slots[40] = L"C:\\forty.exe";
    // The load has already added the line for this chest, so removing the file makes the save
    // build it again from nothing.
    fs::remove(NamedChestsFilePath());
    ASSERT_TRUE(SaveChest());
    EXPECT_EQ(ReadFile(NamedChestsFilePath()), Utf8(NamedLine(L"Gone", {{3, L"C:\\three.exe"}}) + L"\r\n"));
    // Slot 40 lands here, while slot 3 is found only in the chest's line; the main file keeps
    // "NULL" for it.
    EXPECT_EQ(ReadFile(ChestFilePath()), MainFile({{40, L"C:\\forty.exe"}}));
}

TEST(NamedChestsFile, DamagedLinesOfOtherChestsStayAndAnUnreadableLineGivesEmptyRows) {
    UseChestFolder(L"named-damaged");
    // The first line breaks off inside a quoted value, the second has bytes that are not valid
    // UTF-8, and the line of Bad lacks its closing part.
    const std::string junk = "Other.Other{d1(\"cut\r\n\xFF\xFE garbage }{)(\r\nBad.Bad{d1(\"x\"";
    WriteFile(NamedChestsFilePath(), junk + "\r\n");
    // A damaged line still opens its chest; it counts as found but gives no items.
    ASSERT_TRUE(LoadNamedChest(L"Bad"));
    for (int slot = 1; slot <= 27; ++slot) EXPECT_EQ(gChestInventory.slots[slot], L"") << slot;
    gChestInventory.slots[1] = L"C:\\new.exe";
    ASSERT_TRUE(SaveChest());
    const std::string after = ReadFile(NamedChestsFilePath());
    // Only the chest's own line changed.
    EXPECT_NE(after.find(Utf8(NamedLine(L"Bad", {{1, L"C:\\new.exe"}}))), std::string::npos);
    EXPECT_NE(after.find("Other.Other{d1(\"cut\r\n"), std::string::npos);
}

}  // namespace
