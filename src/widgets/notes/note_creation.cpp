/*
 * Asks for new notes and lists the kinds on offer. The entries share one signature, so ShowMenu
 * can store them as row callbacks. Each checks the note limit first and then passes the kind,
 * sub-kind and data to the placement overlay; no note is created here. The independent chest also
 * needs a fresh name before the overlay opens.
 */
#include "widgets/notes/note_creation.h"

#include <windows.h>
#include <rpc.h>

#include <initializer_list>
#include <utility>

#include "ui/windows/list_pages.h"
#include "widgets/notes/note_window.h"
#include "widgets/placement/placement_overlay.h"

namespace {

// The text "NULL", not a null pointer; the normal card's kind, in contrast, is nullptr.
constexpr wchar_t kNoSubKind[] = L"NULL";

// Returns 0 after a refusal as well, so a caller can't tell whether the overlay opened.
int RequestNewCard(const wchar_t* kind, const wchar_t* subKind = kNoSubKind, const wchar_t* data = L"NULL") {
    if (RefuseNewStickyNoteAtLimit()) return 0;
    OpenPlacementOverlay(gPlacementDescriptor, kind, subKind, data);
    return 0;
}

void ShowMenu(std::initializer_list<std::pair<const wchar_t*, int (*)()>> items) {
    ListPanelDescriptor panel;
    // Rows count from 1; entry 0 of the panel is left as it is.
    int row = 1;
    for (const auto& [text, entry] : items) {
        panel.itemTexts[row] = text;
        panel.itemCallbacks[row] = entry;
        ++row;
    }
    ShowListPanel(std::move(panel));
}

}  // namespace

int RequestNewCardNormal() { return RequestNewCard(nullptr); }
int RequestNewCardT1() { return RequestNewCard(L"T1"); }
int RequestNewCardPaper1() { return RequestNewCard(L"PAPER1"); }
int RequestNewCardMc() { return RequestNewCard(L"MC"); }
int RequestNewCardMcButton() { return RequestNewCard(L"MC_BTN"); }
int RequestNewCardMcBed() { return RequestNewCard(L"MC_BED"); }
int RequestNewCardMcChest() { return RequestNewCard(L"MC_CHEST"); }
int RequestNewCardMcCrafting() { return RequestNewCard(L"MC_CRAFTING"); }
int RequestNewCardTextSticker() { return RequestNewCard(L"TS"); }

int RequestNewCardIndependentChest() {
    if (RefuseNewStickyNoteAtLimit()) return 0;
    const std::wstring name = NewIndependentChestName();
    // Without a name nothing opens, since the chest could not be told from others.
    if (name.empty()) return 0;
    // The overlay keeps its own copy of the name.
    OpenPlacementOverlay(gPlacementDescriptor, L"MC_CHEST", L"Chest2", name.c_str());
    return 0;
}

std::wstring NewIndependentChestName() {
    UUID uuid{};
    // Any result but RPC_S_OK counts as failure, including a UUID that is unique on this computer
    // only.
    if (UuidCreate(&uuid) != RPC_S_OK) return {};
    RPC_CSTR text = nullptr;
    if (UuidToStringA(&uuid, &text) != RPC_S_OK || !text) return {};
    std::wstring name;
    // The text form has its first hyphen after eight digits: "1b4e28ba-2fa1-..." gives "1b4e28ba".
    // The digits are plain ASCII, so a cast is enough to widen them.
    for (const unsigned char* c = text; *c && *c != '-'; ++c) name += static_cast<wchar_t>(*c);
    // The RPC runtime allocated the text, so it has to be freed with its own function, after the
    // digits are copied.
    RpcStringFreeA(&text);
    return name;
}

void ShowPaperNoteMenu() {
    ShowMenu({{L"便签纸(白-蓝)", RequestNewCardNormal},
              {L"便签纸(灰-蓝)", RequestNewCardT1},
              {L"便签纸(叠纸)", RequestNewCardPaper1}});
}

void ShowChestCardMenu() {
    ShowMenu({{L"末影箱", RequestNewCardMcChest}, {L"箱子(独立)", RequestNewCardIndependentChest}});
}

void ShowTextStickerMenu() { ShowMenu({{L"新建文本贴纸", RequestNewCardTextSticker}}); }
