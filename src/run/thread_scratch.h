// Storage that a thread keeps from one call to the next (a scratch vector,
// a cache), without a thread_local that needs a destructor: some systems'
// thread libraries (MinGW's winpthreads) run those destructors out of
// order at a thread's end and free storage already freed, which crashes
// the program.  Each thread's object is made at its first use and listed
// in plain thread-local slots; a thread that a pool started releases its
// objects before it ends (release_thread_scratch), and the program's
// first thread keeps its own to the end.
#pragma once

namespace grelha {

namespace detail {
using ScratchDeleter = void (*)(void*);
// Lists the object among the calling thread's, to be deleted by `deleter`.
void adopt_scratch(void* object, ScratchDeleter deleter);
// Whether the calling thread's slot pointer is still valid (not released).
unsigned scratch_generation();
}  // namespace detail

// The object of type T that the call site (Tag, a type of its own) keeps
// for the calling thread: default-constructed at its first use there.
template <typename T, typename Tag>
T& thread_scratch() {
  // Plain data: no destructor for the thread library to run.
  thread_local T* mine = nullptr;
  thread_local unsigned made_in = 0;
  if (mine == nullptr || made_in != detail::scratch_generation()) {
    mine = new T();
    made_in = detail::scratch_generation();
    detail::adopt_scratch(mine, [](void* p) { delete static_cast<T*>(p); });
  }
  return *mine;
}

// Deletes every object the calling thread made with thread_scratch; the
// next use there makes them anew.  Called by a thread of a pool before it
// ends.
void release_thread_scratch();

}  // namespace grelha
