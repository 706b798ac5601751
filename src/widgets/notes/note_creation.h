#pragma once

// The entries that ask for a new note of a kind (through the placement overlay) and the
// list pages that offer them. Each entry returns 0.

#include <string>

int RequestNewCardNormal();
int RequestNewCardT1();
int RequestNewCardPaper1();
int RequestNewCardMc();
int RequestNewCardMcButton();
int RequestNewCardMcBed();
int RequestNewCardMcChest();
int RequestNewCardMcCrafting();
int RequestNewCardTextSticker();
// "MC_CHEST" with sub-kind "Chest2" and a chest of its own, named by NewIndependentChestName.
int RequestNewCardIndependentChest();

// The first eight hexadecimal digits of a new UUID; empty when none could be made.
std::wstring NewIndependentChestName();

// "便签纸(白-蓝)", "便签纸(灰-蓝)", "便签纸(叠纸)".
void ShowPaperNoteMenu();
// "末影箱", "箱子(独立)".
void ShowChestCardMenu();
// "新建文本贴纸".
void ShowTextStickerMenu();
