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
        std::string reason = error != nullptr ? error : "unknown error";
        for (auto at = reason.find(path); at != std::string::npos; at = reason.find(path, at + shownAs.size())) {
            reason.replace(at, path.size(), shownAs);
        }
        throw LoadError("cannot load " + shownAs + ": " + reason);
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
