/*
 * Takes launch strings apart and works out the emitter's box from its arguments alone. A null
 * command is accepted throughout: the text tests answer false, IsEmptyLaunch true, and the two
 * argument readers return nothing.
 */
#include "shell/launch_command.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>

#include "ui/util/text_util.h"

namespace pv {

namespace {

constexpr wchar_t kChestPrefix[] = L"Pavolet.MC.Chest:";

}  // namespace

bool LaunchContains(const wchar_t* command, const wchar_t* text) {
    return command && text && std::wcsstr(command, text) != nullptr;
}

bool LaunchBeginsWith(const wchar_t* command, const wchar_t* text) {
    return command && text && std::wcsncmp(command, text, std::wcslen(text)) == 0;
}

bool IsEmptyLaunch(const wchar_t* command) {
    return !command || command[0] == L'\0' || std::wcscmp(command, L"NULL") == 0;
}

// Does not check that the prefix is there: a command without it comes back whole, so callers test
// for it first. The longest command accepted has 259 characters.
std::optional<std::wstring> LaunchArgument(const wchar_t* command, const wchar_t* prefix) {
    if (!command || std::wcslen(command) >= kLaunchArgumentCapacity) return std::nullopt;
    std::wstring argument = command;
    ReplaceAll(argument, prefix ? prefix : L"", L"");
    return argument;
}

// "Pavolet.MC.Chest: Gold box" gives "Gold".
std::optional<std::wstring> ChestNameOf(const wchar_t* command) {
    if (!LaunchBeginsWith(command, kChestPrefix)) return std::nullopt;
    const wchar_t* at = command + std::wcslen(kChestPrefix);
    while (*at && std::iswspace(*at)) ++at;
    const wchar_t* end = at;
    while (*end && !std::iswspace(*end)) ++end;
    const std::size_t length = static_cast<std::size_t>(end - at);
    if (length == 0 || length >= kLaunchArgumentCapacity) return std::nullopt;
    return std::wstring(at, length);
}

EmitterBox EmitterBoxFor(int cursorX, int cursorY, int windowHeight) {
    // For height 400 and the cursor at 500, 500, half is 230, so the corner is 270, 270 and the
    // box 420 by 460.
    const int half = (windowHeight + 60) / 2;
    return {cursorX - half, cursorY - half, std::min(windowHeight, 360) + 60, windowHeight + 60};
}

}  // namespace pv
