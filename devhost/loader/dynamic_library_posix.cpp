#include <dlfcn.h>

#include <string>

#include "loader/dynamic_library.h"
#include "loader/load_error.h"

namespace devhost {

DynamicLibrary::DynamicLibrary(const std::string &path, const std::string &shownAs)
    : handle_(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL))
{
    if (handle_ == nullptr) {
        const char *error = dlerror();
        throw LoadError("cannot load " + shownAs + ": " +
                        namedAsGiven(error != nullptr ? error : "unknown error", path, shownAs));
    }
}

DynamicLibrary::~DynamicLibrary()
{
    dlclose(handle_);
}

void *DynamicLibrary::symbol(const char *name) const
{
    return dlsym(handle_, name);
}

}  // namespace devhost
