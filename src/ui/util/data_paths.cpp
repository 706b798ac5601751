/*
 * Derives every folder and file path of the program from the application-data root and publishes
 * them together in one global. Paths are first assembled as strings, checked against their
 * buffers, copied into a local structure and only then assigned, so a failure never leaves a
 * half-filled result. The data folder is created last, once the paths are known to fit.
 */
#include "ui/util/data_paths.h"

#include <io.h>

#include <string>
#include <utility>

#include "ui/util/folders.h"

DataPaths gDataPaths;

namespace {

// Strictly less, because the terminator needs a place: with 260 elements, 259 characters fit and
// 260 do not.
template <class C, std::size_t N>
bool Fits(const C (&)[N], const std::basic_string<C>& value) {
    return value.size() < N;
}

// Requires that Fits held for the same value; copy() writes no terminator, so it is added at
// value.size().
template <class C, std::size_t N>
void Put(C (&field)[N], const std::basic_string<C>& value) {
    value.copy(field, N - 1);
    field[value.size()] = C(0);
}

}  // namespace

DataPathsResult BuildDataPaths() {
    // Zeroed because the lookups leave the buffer untouched on failure; an empty root then becomes
    // NoRoot.
    wchar_t root[260] = {};
    char rootA[260] = {};
    GetAppDataShortPathW(root);
    GetAppDataShortPathA(rootA);
    return BuildDataPathsUnder(root, rootA);
}

DataPathsResult BuildDataPathsUnder(const wchar_t* appDataRoot, const char* appDataRootA) {
    DataPaths& d = gDataPaths;
    d = DataPaths{};
    const std::wstring root = appDataRoot ? appDataRoot : L"";
    const std::string rootA = appDataRootA ? appDataRootA : "";
    // Without a root every file would land in "\Pavolet" at the top of the current drive.
    if (root.empty() || rootA.empty()) return DataPathsResult::NoRoot;

    const std::wstring data = root + L"\\Pavolet";
    const std::string dataA = rootA + "\\Pavolet";
    // CreateDirectoryTree splits only at '/', so it needs this form to create missing parent
    // folders.
    std::wstring slash = data;
    for (wchar_t& c : slash)
        if (c == L'\\') c = L'/';
    DataPaths built;
    const std::pair<wchar_t (*)[260], std::wstring> wide[] = {
        {&built.appDataRoot, root},
        {&built.dataRoot, data},
        {&built.dataRootSlash, slash},
        {&built.componentsDir, data + L"\\Components"},
        {&built.cardsDir, data + L"\\Cards"},
        {&built.reslibDir, data + L"\\reslib"},
        {&built.settingsFile, data + L"\\Pavolet.kxs"},
    };
    const std::pair<char (*)[260], std::string> narrow[] = {
        {&built.dataRootA, dataA},
        {&built.componentsDirA, dataA + "\\Components"},
        {&built.settingsFileA, dataA + "\\Pavolet.kxs"},
    };
    // A path cut to its buffer would name another folder: refuse instead.
    for (const auto& [field, value] : wide)
        if (!Fits(*field, value)) return DataPathsResult::TooLong;
    for (const auto& [field, value] : narrow)
        if (!Fits(*field, value)) return DataPathsResult::TooLong;
    for (const auto& [field, value] : wide) Put(*field, value);
    for (const auto& [field, value] : narrow) Put(*field, value);
    d = built;
    if (_waccess(d.dataRoot, 0) != 0) CreateDirectoryTree(d.dataRootSlash);
    return DataPathsResult::Built;
}

const wchar_t* DataPathsFailureText(DataPathsResult result) {
    switch (result) {
        case DataPathsResult::NoRoot: return L"找不到用户的应用数据文件夹, Pavolet 无法保存数据.";
        case DataPathsResult::TooLong: return L"用户的应用数据文件夹路径过长, Pavolet 无法保存数据.";
        case DataPathsResult::Built: break;
    }
    // Reached for Built, which has nothing to tell the user.
    return L"";
}
