#pragma once

#include <type_traits>
#include <utility>

// The hooks other modules fill at start-up (WireHooks) are called through CallHook:
// an empty one writes a debug line naming it, so a missing connection shows.
namespace pv {

void ReportEmptyHook(const char* name);

// Calls `hook` when it is set; when empty, reports it and gives the result type's default.
template <class Hook, class... Args>
auto CallHook(const char* name, const Hook& hook, Args&&... args) -> decltype(hook(std::forward<Args>(args)...)) {
    using Result = decltype(hook(std::forward<Args>(args)...));
    if (hook) return hook(std::forward<Args>(args)...);
    ReportEmptyHook(name);
    if constexpr (!std::is_void_v<Result>) return Result{};
}

}  // namespace pv
