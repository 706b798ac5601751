// The calling thread's native stack, as the engine sees it: the words a host
// keeps there are roots for the handles it was given, and Duktape's calls
// stop before the stack runs out.
#pragma once

#include <cstddef>

namespace pv::engine {

using StackWordVisitor = void (*)(void* word, void* state);

// Calls visit for every pointer-sized word from the caller's frame up to the
// stack base, callee-saved registers included (they are spilled first).
void VisitStackWords(StackWordVisitor visit, void* state);

// Zeroes the stack just below the caller, where the sweep's own frames will
// lie, so that stale handles left there by earlier calls are not taken for
// roots. Does nothing when the stack is nearly used up.
void ClearDeadStack();

}  // namespace pv::engine
