#include "ui/util/data_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

bool IsEmpty(const DataPaths& d) {
    return d.appDataRoot[0] == 0 && d.dataRoot[0] == 0 && d.dataRootA[0] == 0 && d.settingsFile[0] == 0 &&
           d.settingsFileA[0] == 0 && d.componentsDir[0] == 0 && d.componentsDirA[0] == 0;
}

// A folder below the temporary one whose path is exactly `length` characters long.
fs::path FolderOfLength(std::size_t length) {
    fs::path folder = fs::temp_directory_path() / L"pavolet-paths";
    while (folder.wstring().size() + 1 < length) {
        const std::size_t left = length - folder.wstring().size() - 1;
        folder /= std::wstring(std::min<std::size_t>(left, 40), L'p');
    }
    return folder;
}

TEST(DataPaths, AreBuiltWholeOrRefused) {
    struct Case {
        std::size_t rootLength;  // 0: the application-data folder could not be found
        DataPathsResult result;
    };
    // "\Pavolet\Pavolet.kxs" is the longest path: 20 characters after the root.
    const Case cases[] = {{0, DataPathsResult::NoRoot}, {239, DataPathsResult::Built},
                          {240, DataPathsResult::TooLong}, {400, DataPathsResult::TooLong}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rootLength);
        const fs::path root = c.rootLength ? FolderOfLength(c.rootLength) : fs::path();
        std::error_code ec;
        fs::remove_all(fs::temp_directory_path() / L"pavolet-paths", ec);
        wcscpy(gDataPaths.dataRoot, L"left from before");
        ASSERT_EQ(BuildDataPathsUnder(root.wstring().c_str(), root.string().c_str()), c.result);
        if (c.result != DataPathsResult::Built) {
            // Nothing is left to write to: not "\Pavolet" at the drive root, not a cut path.
            EXPECT_TRUE(IsEmpty(gDataPaths));
            EXPECT_NE(std::wstring(DataPathsFailureText(c.result)), L"");
            continue;
        }
        const std::wstring data = root.wstring() + L"\\Pavolet";
        EXPECT_EQ(std::wstring(gDataPaths.appDataRoot), root.wstring());
        EXPECT_EQ(std::wstring(gDataPaths.settingsFile), data + L"\\Pavolet.kxs");
        EXPECT_EQ(std::wstring(gDataPaths.componentsDir), data + L"\\Components");
        EXPECT_EQ(std::string(gDataPaths.componentsDirA), root.string() + "\\Pavolet\\Components");
        EXPECT_EQ(std::wstring(gDataPaths.dataRootSlash).find(L'\\'), std::wstring::npos);
        EXPECT_TRUE(fs::is_directory(data));
    }
}

}  // namespace
