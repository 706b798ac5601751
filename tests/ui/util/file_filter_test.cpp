/*
 * Checks the filter text an open-file dialog takes when it is built from the title alone: the
 * title, a null, the patterns joined by semicolons, and two closing nulls.
 */
#include <gtest/gtest.h>

#include <string>

#include "ui/util/file_filter.h"

namespace {

using namespace std::string_literals;

TEST(FileFilter, TitleIsFollowedByItsPatternsAndAnEmptyText) {
    // The s suffix keeps the embedded nulls, where a plain literal would end at the first. Titles
    // without patterns in closed parentheses get *.* instead.
    const struct {
        std::wstring title, filter;
    } cases[] = {
        {L"应用入口 (*.exe,*.kxs,*.lnk)", L"应用入口 (*.exe,*.kxs,*.lnk)\0*.exe;*.kxs;*.lnk\0\0"s},
        {L"js扩展 (*.js)", L"js扩展 (*.js)\0*.js\0\0"s},
        {L"图片 ( *.png ; *.jpg ,, )", L"图片 ( *.png ; *.jpg ,, )\0*.png;*.jpg\0\0"s},
        {L"a (x) (*.txt)", L"a (x) (*.txt)\0*.txt\0\0"s},  // the last parentheses hold the patterns
        {L"所有文件", L"所有文件\0*.*\0\0"s},
        {L"broken (*.txt", L"broken (*.txt\0*.*\0\0"s},
        {L"empty ()", L"empty ()\0*.*\0\0"s},
        {L"", L"\0*.*\0\0"s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.title.begin(), c.title.end()));
        EXPECT_EQ(OpenFileFilterFromTitle(c.title), c.filter);
    }
}

TEST(FileFilter, NarrowTitleInCodePage936KeepsItsDoubleByteCharacters) {
    const std::string title = "js\xC0\xA9\xD5\xB9 (*.js)";  // "js扩展" in code page 936
    EXPECT_EQ(OpenFileFilterFromTitle(title), title + "\0*.js\0\0"s);
}

}  // namespace
