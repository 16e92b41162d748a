#pragma once
// The few standard-library pieces the web toolchain's older library lacks, in one place.
// The native build includes the real headers and this adds nothing.
//
// Coroutines: that library ships them only as <experimental/coroutine>, which its compiler
// accepts as the coroutine support; the names used here are brought into std so that code
// spells them one way (std::coroutine_handle, std::suspend_always, ...).
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
// Its compiler finds the experimental traits and warns at every coroutine that they will go;
// they are exactly what this toolchain has.
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
