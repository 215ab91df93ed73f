#pragma once
// The one place that names the coroutine header, so that a standard library
// that still ships it as <experimental/coroutine> needs a change here only.
#if __has_include(<coroutine>)
#include <coroutine>
namespace pincut::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace pincut::co
#else
#include <experimental/coroutine>
namespace pincut::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace pincut::co
#endif
