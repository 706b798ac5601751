/*
 * Checks that file icons are drawn inside their square and that the 48-pixel icon is made for real
 * files alone. The test program's own path serves as the real file. Drawing is judged by the
 * changed pixels of a white canvas.
 */
#include "ui/drawing/file_icons.h"

#include <gtest/gtest.h>

#include "drawing_fixtures.h"

using drawing_test::DibCanvas;
using drawing_test::kWhite;

namespace {

std::wstring OwnPath() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

}  // namespace

TEST(DrawFileIcon, PlaceholderPathsDrawNothing) {
    DibCanvas canvas(64, 64);
    for (const wchar_t* path : {L"NULL", L"", L" ", static_cast<const wchar_t*>(nullptr)})
        DrawFileIcon(canvas.Dc(), path, 0, 0, 48);
    EXPECT_EQ(canvas.CountDifferent(kWhite), 0);
}

TEST(DrawFileIcon, DrawsTheFilesIconAtTheSize) {
    DibCanvas canvas(80, 80);
    DrawFileIcon(canvas.Dc(), OwnPath().c_str(), 10, 10, 32);
    const RECT ink = canvas.InkBounds(kWhite);
    ASSERT_GT(canvas.CountDifferent(kWhite), 0);
    EXPECT_GE(ink.left, 10);
    EXPECT_GE(ink.top, 10);
    // The icon starts at 10 and is 32 wide, so the exclusive edge of its ink is at most 42.
    EXPECT_LE(ink.right, 42);
    EXPECT_LE(ink.bottom, 42);
}

TEST(GetFileIconLarge, GivesA48PixelIconOrNothing) {
    CoInitialize(nullptr);
    HICON icon = GetFileIconLarge(OwnPath().c_str());
    ASSERT_NE(icon, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP bm{};
    // An icon without a colour bitmap has just the mask, whose width serves as well.
    GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 48);
    // GetIconInfo hands out new bitmaps that the caller must delete, apart from the icon itself.
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
    DestroyIcon(icon);

    EXPECT_EQ(GetFileIconLarge(L"C:\\no such folder\\no such file.exe"), nullptr);
    EXPECT_EQ(GetFileIconLarge(nullptr), nullptr);
}
