#include <dlfcn.h>

#include "dynamic_library.h"
#include "load_error.h"

DynamicLibrary::DynamicLibrary(const std::string &path) : handle_(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL))
{
    if (handle_ == nullptr) {
        const char *reason = dlerror();
        throw LoadError("cannot load " + path + ": " + (reason != nullptr ? reason : "unknown error"));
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
