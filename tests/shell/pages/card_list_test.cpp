#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "shell/nav_bar.h"
#include "shell/pages/card_file.h"
#include "shell/pages/card_list.h"
#include "shell/settings.h"
#include "support/data_folder.h"
#include "support/harness/harness.h"
#include "support/program_fixture.h"
#include "support/window_test_util.h"
#include "ui/windows/message_popup.h"
#include "ui/windows/page_transitions.h"
#include "widgets/placement/placement_overlay.h"

namespace {

constexpr int kFileNameCombo = 0x47C;

std::wstring CardsDir() { return pvtest::DataDir() + L"\\Cards"; }
std::wstring CardsFile() { return CardsDir() + L"\\Cards.kxs"; }

// A component document filling the card with one colour.
std::wstring WriteDocument(const std::wstring& name, COLORREF colour) {
    const std::wstring path = CardsDir() + L"\\" + name;
    char text[160];
    snprintf(text, sizeof text, "Rect{x(0),y(0),cx(400),cy(130),Color(\"RGB(%d,%d,%d)\")}", GetRValue(colour),
             GetGValue(colour), GetBValue(colour));
    pvtest::WriteBytes(path, text);
    return path;
}

std::string CardsBytes(const std::vector<std::wstring>& paths) { return pvtest::ToCp936Crlf(FormatCardsText(paths)); }

class CardsTab : public pvtest::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        CreateDirectoryW(pvtest::DataDir().c_str(), nullptr);
        CreateDirectoryW(CardsDir().c_str(), nullptr);
        red = WriteDocument(L"red.kxs", RGB(255, 0, 0));
        blue = WriteDocument(L"blue card.kxs", RGB(0, 0, 255));
        green = WriteDocument(L"green.kxs", RGB(0, 255, 0));
    }
    void StartOnCards(const std::vector<std::wstring>* cards) {
        if (cards) pvtest::WriteBytes(CardsFile(), CardsBytes(*cards));
        Start(pvtest::SettingsText(kCurrentAppVersion));
        ASSERT_TRUE(WaitPixel(12, 95, pv::PaletteTone30()));
        // The bar's item 4; the click is aimed at the real cursor, which stays until it took.
        pvtest::ClickClient(main, 35, 250);
        ASSERT_TRUE(WaitPixel(12, 245, pv::PaletteTone30()));
        pvtest::SetCursorAndSettle(2, 2);
    }
    int CardCentreX() const { return width / 2; }
    // The top of card n (1-based) in the client area at scroll position 0.
    static int CardTop(int n) { return 40 + 90 + (n - 1) * 160; }
    std::optional<pvtest::WindowInfo> WaitForMenu() {
        std::optional<pvtest::WindowInfo> menu;
        pvtest::WaitFor([&] {
            menu = pvtest::FindTopLevel(L"Pavolet.iContainerctl", L"Pavolet_hiContainer_legacy", program.Pid());
            return menu && menu->visible;
        });
        return menu;
    }
    void Wheel(int delta) { PostMessageW(main, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(delta)), 0); }

    std::wstring red, blue, green;
};

TEST_F(CardsTab, APreparedFileShowsEachCardWithItsOwnDocumentAndTheWheelScrollsIt) {
    const std::vector<std::wstring> cards = {red, blue};
    StartOnCards(&cards);
    const int x = CardCentreX();
    ASSERT_TRUE(WaitPixel(x, CardTop(1) + 65, RGB(255, 0, 0)));
    // The second path holds a blank, stored as "%20".
    EXPECT_TRUE(WaitPixel(x, CardTop(2) + 65, RGB(0, 0, 255)));
    // 400 wide, centred; between the cards the page shows.
    EXPECT_TRUE(pvtest::ColourNear(Pixel(x - 195, CardTop(1) + 65), RGB(255, 0, 0)));
    EXPECT_FALSE(pvtest::ColourNear(Pixel(x - 215, CardTop(1) + 65), RGB(255, 0, 0), 60));
    EXPECT_FALSE(pvtest::ColourNear(Pixel(x, CardTop(1) + 145), RGB(255, 0, 0), 60));
    // The header band and its button stay over the list.
    EXPECT_TRUE(pvtest::ColourNear(Pixel(width - 110, 60), 0xC85C6C, 20));

    const int probe = CardTop(2) - 55;  // card 1 now, card 2 after one notch down
    ASSERT_TRUE(WaitPixel(x, probe, RGB(255, 0, 0)));
    Wheel(-120);
    EXPECT_TRUE(WaitPixel(x, probe, RGB(0, 0, 255)));
    Wheel(120);
    EXPECT_TRUE(WaitPixel(x, probe, RGB(255, 0, 0)));
    // At the top a notch up does nothing: one more down still moves by one notch only.
    Wheel(120);
    Wheel(-120);
    EXPECT_TRUE(WaitPixel(x, probe, RGB(0, 0, 255)));
    EXPECT_TRUE(WaitPixel(x, CardTop(1) + 120 - 60, RGB(255, 0, 0)));
}

TEST_F(CardsTab, HoveringACardVeilsItAndLeavingItShowsItAgain) {
    const std::vector<std::wstring> cards = {red};
    StartOnCards(&cards);
    const int x = CardCentreX(), y = CardTop(1) + 20;
    ASSERT_TRUE(WaitPixel(x, y, RGB(255, 0, 0)));
    // Over nothing first, as a moving cursor is; handled before the cursor goes on, since
    // the controls look at the real cursor.
    pvtest::MoveCursorToClient(main, x, height - 60);
    SendMessageTimeoutW(main, WM_MOUSEMOVE, 0, MAKELPARAM(x, height - 60), SMTO_ABORTIFHUNG, 5000, nullptr);
    pvtest::MoveCursorToClient(main, x, y);
    PostMessageW(main, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    // The blurred card under the grey veil of "+ 预览卡片".
    EXPECT_TRUE(pvtest::WaitFor([&] {
        const COLORREF c = Pixel(x, y);
        return GetRValue(c) < 200 && GetRValue(c) > GetGValue(c) + 40;
    }));
    RestCursor();
    EXPECT_TRUE(WaitPixel(x, y, RGB(255, 0, 0)));
}

TEST_F(CardsTab, WithoutAFileTheEmptyNoticeShowsAndNothingTakesARightClick) {
    StartOnCards(nullptr);
    // The notice's first line, centred: some of its pixels are in the notice colour.
    ASSERT_TRUE(pvtest::WaitFor([&] {
        for (int x = width / 2 - 120; x < width / 2 + 120; x += 2)
            for (int y = height / 2 - 12; y < height / 2 + 12; y += 3)
                if (pvtest::ColourNear(Pixel(x, y), 0x5B524D, 30)) return true;
        return false;
    }));
    pvtest::ClickClient(main, CardCentreX(), CardTop(1) + 65, true);
    pvtest::ClickClient(main, CardCentreX(), CardTop(1) + 65);
    EXPECT_FALSE(pvtest::FindTopLevel(L"Pavolet.iContainerctl", L"Pavolet_hiContainer_legacy", program.Pid()));
    EXPECT_FALSE(pvtest::FileExists(CardsFile()));
}

TEST_F(CardsTab, DeletingACardRewritesTheFileWithTheLaterCardsMovedUp) {
    const std::vector<std::wstring> cards = {red, blue, green};
    StartOnCards(&cards);
    ASSERT_TRUE(WaitPixel(CardCentreX(), CardTop(1) + 65, RGB(255, 0, 0)));
    pvtest::ClickClient(main, CardCentreX(), CardTop(1) + 65, true);
    auto menu = WaitForMenu();
    ASSERT_TRUE(menu);
    pvtest::ClickClient(menu->hwnd, 60, 58);  // "删除卡片"
    const std::string expected = CardsBytes({blue, green});
    EXPECT_TRUE(pvtest::WaitFor([&] { return pvtest::ReadBytes(CardsFile()) == expected; }));
    pvtest::SetCursorAndSettle(2, 2);
    EXPECT_TRUE(WaitPixel(CardCentreX(), CardTop(1) + 65, RGB(0, 0, 255)));
    EXPECT_TRUE(WaitPixel(CardCentreX(), CardTop(2) + 65, RGB(0, 255, 0)));
}

TEST_F(CardsTab, CreateThisComponentOpensThePlacementOverlay) {
    const std::vector<std::wstring> cards = {red};
    StartOnCards(&cards);
    ASSERT_TRUE(WaitPixel(CardCentreX(), CardTop(1) + 65, RGB(255, 0, 0)));
    pvtest::ClickClient(main, CardCentreX(), CardTop(1) + 65, true);
    auto menu = WaitForMenu();
    ASSERT_TRUE(menu);
    pvtest::ClickClient(menu->hwnd, 60, 22);  // "创建该组件"
    EXPECT_TRUE(pvtest::WaitFor([&] { return pvtest::FindTopLevel(kPlacementClass, kPlacementTitle, program.Pid()).has_value(); }));
}

TEST_F(CardsTab, APathTypedIntoTheFileDialogIsAppended) {
    const std::vector<std::wstring> cards = {red};
    StartOnCards(&cards);
    ASSERT_TRUE(WaitPixel(CardCentreX(), CardTop(1) + 65, RGB(255, 0, 0)));
    pvtest::ClickClient(main, width - 110, 73);  // "+ 添加卡片"
    // The pane's tile, then its file button; the dialog belongs to the program.
    ASSERT_TRUE(WaitPixel(width - 110, 200, pv::PaletteTone10()));
    pvtest::ClickClient(main, width - 110, 117);
    HWND dialog = nullptr;
    ASSERT_TRUE(pvtest::WaitFor([&] {
        for (const auto& w : pvtest::TopLevelWindows(program.Pid()))
            if (w.className == L"#32770" && w.visible && GetDlgItem(w.hwnd, kFileNameCombo)) dialog = w.hwnd;
        return dialog != nullptr;
    }));
    SetDlgItemTextW(dialog, kFileNameCombo, green.c_str());
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    const std::string expected = CardsBytes({red, green});
    EXPECT_TRUE(pvtest::WaitFor([&] { return pvtest::ReadBytes(CardsFile()) == expected; }));
    pvtest::SetCursorAndSettle(2, 2);
    EXPECT_TRUE(WaitPixel(CardCentreX(), CardTop(2) + 65, RGB(0, 255, 0)));
}

// The list's rules on a window of this process.
class CardListRules : public testing::Test {
protected:
    void SetUp() override {
        window = uitest::MakeTestWindow(1150, 660, WS_POPUP);
        savedCurrent = gCurrentPage;
        savedPrevious = gPreviousPage;
        gCurrentPage = gPreviousPage = pv::kPageInit;
        gSelectedTab = 4;
        gScrollPageName = pv::kPageInit;
        gScrollTab = 4;
    }
    void TearDown() override {
        gCurrentPage = savedCurrent;
        gPreviousPage = savedPrevious;
        gSelectedTab = 1;
        gCardCount = 0;
        gCardsTabMode = 0;
        gCardScrollPos = 0;
        gScrollPageName = L"zny!CEYO";
        gScrollTab = 0;
    }
    int Notch(int delta) {
        ScrollCardList(window, MAKEWPARAM(0, static_cast<WORD>(delta)));
        return gCardScrollPos;
    }
    HWND window = nullptr;
    const wchar_t* savedCurrent = nullptr;
    const wchar_t* savedPrevious = nullptr;
};

TEST_F(CardListRules, TheWheelMovesSixtyPerNotchStopsAtTheTopAndAtTheEnd) {
    gCardScrollPos = 0;
    gCardListHeight = 660 + 4 * 160;  // three cards
    gCardScrollSlack = 300;
    EXPECT_EQ(Notch(120), 0);
    EXPECT_EQ(Notch(-120), 60);
    EXPECT_EQ(Notch(-240), 180);
    EXPECT_EQ(Notch(120), 120);
    // A small step near the top ends at the top.
    gCardScrollPos = 20;
    EXPECT_EQ(Notch(120), 0);
    // Down stops once twice the position passes the list and its slack.
    gCardScrollPos = 801;
    EXPECT_EQ(Notch(-120), 801);
    // Another page or tab does not scroll.
    gCardScrollPos = 0;
    gSelectedTab = 2;
    EXPECT_EQ(Notch(-120), 0);
}

TEST_F(CardListRules, AFullListRefusesAnotherCard) {
    gCardCount = kMaxCards;
    EnterAddCardMode(window);
    EXPECT_EQ(gCardsTabMode, 0);
}

// "Cards.kxs" read in this process, in a data folder of the test's own.
class CardsFileKeptAside : public testing::Test {
protected:
    void SetUp() override {
        saved = gDataPaths;
        // A folder per test: a path is kept aside once per run.
        const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        pvtest::UseTemporaryDataFolder(L"cards-" + std::wstring(name.begin(), name.end()));
        CreateDirectoryW(gDataPaths.cardsDir, nullptr);
        path = std::wstring(gDataPaths.cardsDir) + L"\\Cards.kxs";
        gMessagePopup = nullptr;
    }
    void TearDown() override {
        if (gMessagePopup) DestroyWindow(gMessagePopup);
        gDataPaths = saved;
        gCardCount = 0;
        gCardsFileExists = 0;
    }
    std::vector<std::filesystem::path> KeptAside() const {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(gDataPaths.cardsDir))
            if (entry.path().filename().wstring().starts_with(L"Cards.kxs.bad-")) found.push_back(entry.path());
        return found;
    }
    // The text of the pop-up shown since the last call (empty for none); it is closed.
    std::wstring TakePopupText() {
        if (!gMessagePopup) return {};
        wchar_t text[400] = {};
        GetWindowTextW(gMessagePopup, text, 400);
        DestroyWindow(gMessagePopup);
        gMessagePopup = nullptr;
        return text;
    }
    DataPaths saved;
    std::wstring path;
};

TEST_F(CardsFileKeptAside, ADamagedFileIsKeptBeforeTheNextSaveWritesFewerCards) {
    // Three cards, the second cut open: only the first can be read.
    std::string bytes = CardsBytes({L"C:\\a.kxs", L"C:\\b.kxs", L"C:\\c.kxs"});
    const std::size_t cut = bytes.find("b.kxs\")}");
    ASSERT_NE(cut, std::string::npos);
    bytes.erase(cut + 5, 3);
    pvtest::WriteBytes(path, bytes);

    EXPECT_EQ(LoadCards(), 0);
    EXPECT_EQ(gCardCount, 1);
    auto aside = KeptAside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(pvtest::ReadBytes(aside[0].wstring()), bytes);
    EXPECT_EQ(TakePopupText(), L"文件无法读取,已另存为:\n" + aside[0].wstring());

    // Every paint reads the file again; the user is told once.
    LoadCards();
    EXPECT_EQ(TakePopupText(), L"");
    EXPECT_TRUE(SaveCards());
    EXPECT_EQ(pvtest::ReadBytes(path), CardsBytes({L"C:\\a.kxs"}));
    aside = KeptAside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(pvtest::ReadBytes(aside[0].wstring()), bytes);
}

TEST_F(CardsFileKeptAside, AReadableFileIsNotKeptAside) {
    pvtest::WriteBytes(path, CardsBytes({L"C:\\a.kxs", L"C:\\b.kxs"}));
    EXPECT_EQ(LoadCards(), 0);
    EXPECT_EQ(gCardCount, 2);
    EXPECT_TRUE(KeptAside().empty());
    EXPECT_EQ(TakePopupText(), L"");
}

TEST_F(CardsFileKeptAside, AFileThatCannotBeOpenedIsNeverWrittenOver) {
    const std::string bytes = CardsBytes({L"C:\\a.kxs", L"C:\\b.kxs"});
    pvtest::WriteBytes(path, bytes);
    // Another program holds it open without sharing: neither read nor copied.
    HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(LoadCards(), 0);
    CloseHandle(held);
    EXPECT_EQ(gCardCount, 0);
    EXPECT_TRUE(KeptAside().empty());
    EXPECT_EQ(TakePopupText(), L"文件无法读取,也无法另存,不会被覆盖:\n" + path);
    EXPECT_FALSE(SaveCards());
    EXPECT_EQ(TakePopupText(), kCardsSaveFailedText);
    EXPECT_EQ(pvtest::ReadBytes(path), bytes);
}

}  // namespace
