#include "script/script_engine.h"

#include <windows.h>

#include <cstring>

#include "ui/util/module_path.h"

JsrtFunctionTable gJsrt;

namespace {

const wchar_t* const kEngineNames[] = {L"ChakraCore.dll", L"Chakra.dll"};

std::wstring FolderOf(const std::wstring& path) {
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

std::wstring ProgramFolder() { return FolderOf(pv::ExecutablePath()); }

std::wstring SystemFolder() {
    wchar_t folder[MAX_PATH] = {};
    const UINT n = GetSystemDirectoryW(folder, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return {};
    return std::wstring(folder, n) + L"\\";
}

// By full path only: a bare name would also search the current folder and PATH.
HMODULE LoadEngineLibrary(const wchar_t* name) {
    for (const std::wstring& folder : {ProgramFolder(), SystemFolder()}) {
        if (folder.empty()) continue;
        const std::wstring path = folder + name;
        if (HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH)) return module;
    }
    return GetModuleHandleW(name);
}

void FillTable(HMODULE module) {
    gJsrt.module = module;
#define PV_JSRT_RESOLVE(name) \
    gJsrt.name = reinterpret_cast<decltype(&::name)>(reinterpret_cast<void*>(GetProcAddress(module, #name)));
    PV_JSRT_ENTRY_POINTS(PV_JSRT_RESOLVE)
#undef PV_JSRT_RESOLVE
}

// The engine is in place before the entry point runs. This object lives in the file
// that defines gJsrt, so every program that can call the engine links it.
[[maybe_unused]] const bool gEngineLoadedAtStart = LoadScriptEngine();

}  // namespace

bool LoadScriptEngine() {
    if (gJsrt.module) return ScriptEngineAvailable();
    for (const wchar_t* name : kEngineNames) {
        if (HMODULE module = LoadEngineLibrary(name)) {
            FillTable(module);
            break;
        }
    }
    return ScriptEngineAvailable();
}

bool ScriptEngineAvailable() {
    if (!gJsrt.module) return false;
    bool complete = true;
#define PV_JSRT_CHECK(name) \
    if (!gJsrt.name && std::strcmp(#name, "JsCreateString") != 0) complete = false;
    PV_JSRT_ENTRY_POINTS(PV_JSRT_CHECK)
#undef PV_JSRT_CHECK
    return complete;
}

void ReportScriptError(const wchar_t* where, const std::wstring& text) {
    const std::wstring line = L"Pavolet script error (" + std::wstring(where) + L"): " + text + L"\n";
    OutputDebugStringW(line.c_str());
}
