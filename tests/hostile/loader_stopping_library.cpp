// A library whose static initialiser the system's loader runs in dlopen: with LOADER_HANGS it never returns, else it
// touches a thread-local variable of its own, which makes the loader allocate the library's thread-local storage
// (a damaged copy's PT_TLS then asks for more than any machine has).
#include <string>

namespace {

thread_local std::string touched;

struct TouchedAtLoad {
    TouchedAtLoad()
    {
#ifdef LOADER_HANGS
        for (volatile bool forever = true; forever;) {
        }
#endif
        touched = "loaded";
    }
};

const TouchedAtLoad touchedAtLoad;

}  // namespace
