// The launch-string readers over any UTF-16 text: the text up to its first NUL
// is the command, the rest the prefix or text it is tested against.

#include "fuzz_input.h"
#include "shell/launch_command.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::wstring all = fuzz::Utf16Units(fuzz::AsText(data, size));
    const std::size_t cut = all.find(L'\0');
    const std::wstring command = all.substr(0, cut);
    const std::wstring other = cut == std::wstring::npos ? std::wstring() : all.substr(cut + 1);

    pv::LaunchContains(command.c_str(), other.c_str());
    pv::LaunchBeginsWith(command.c_str(), other.c_str());
    pv::IsEmptyLaunch(command.c_str());
    pv::LaunchArgument(command.c_str(), other.c_str());
    pv::LaunchArgument(command.c_str(), L"Pavolet.panel:");
    if (auto name = pv::ChestNameOf(command.c_str()))
        if (name->empty() || name->size() >= pv::kLaunchArgumentCapacity) __builtin_trap();
    return 0;
}
