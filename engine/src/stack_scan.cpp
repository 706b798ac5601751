#include "src/stack_scan.h"

#include <windows.h>

// GCC 12 takes NtCurrentTeb()'s segment read for an out-of-bounds access.
#pragma GCC diagnostic ignored "-Warray-bounds"

#include <cstdint>

#include "duktape.h"

namespace pv::engine {
namespace {

// Room kept free below Duktape's deepest call: host natives run there too,
// and Win32 calls such as MessageBoxW use a good part of it.
constexpr uintptr_t kStackReserve = 256 * 1024;

thread_local uintptr_t tStackFloor = 0;

uintptr_t StackFloor() {
    if (tStackFloor == 0) {
        MEMORY_BASIC_INFORMATION info{};
        VirtualQuery(&info, &info, sizeof info);
        auto low = reinterpret_cast<uintptr_t>(info.AllocationBase);
        auto high = reinterpret_cast<uintptr_t>(reinterpret_cast<NT_TIB*>(NtCurrentTeb())->StackBase);
        uintptr_t reserve = (high - low) / 4 < kStackReserve ? (high - low) / 4 : kStackReserve;
        tStackFloor = low + reserve;
    }
    return tStackFloor;
}

__attribute__((noinline)) void VisitFrom(StackWordVisitor visit, void* state) {
    void* volatile marker = nullptr;
    auto* word = const_cast<void**>(reinterpret_cast<void* volatile*>(&marker));
    auto* base = static_cast<void**>(reinterpret_cast<NT_TIB*>(NtCurrentTeb())->StackBase);
    for (; word < base; ++word) visit(*word, state);
}

}  // namespace

__attribute__((noinline)) void ClearDeadStack() {
    if (PvEngineNativeStackLow()) return;
    // A local array makes the prologue probe the pages in order, as the
    // guard page needs.
    volatile char area[32 * 1024];
    for (auto& byte : area) byte = 0;
}

__attribute__((noinline)) void VisitStackWords(StackWordVisitor visit, void* state) {
    __builtin_unwind_init();
    VisitFrom(visit, state);
    asm volatile("" ::: "memory");  // keeps this frame, with the spilled registers, alive
}

}  // namespace pv::engine

extern "C" int PvEngineNativeStackLow(void) {
    char here;
    return reinterpret_cast<uintptr_t>(&here) < pv::engine::StackFloor() ? 1 : 0;
}
