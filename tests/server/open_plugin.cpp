// Opens a plugin library as a server does, every symbol bound at once, and finds its entry; prints the C library
// it ran on. Exits 1, with the loader's reason, when either fails.
#include <dlfcn.h>
#include <gnu/libc-version.h>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s LIBRARY\n", argv[0]);
        return 2;
    }
    void *library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 1;
    }
    if (dlsym(library, "init_endstone_plugin") == nullptr) {
        std::fprintf(stderr, "%s has no init_endstone_plugin: %s\n", argv[1], dlerror());
        return 1;
    }
    std::printf("%s opened and its entry found on glibc %s\n", argv[1], gnu_get_libc_version());
    return 0;
}
