// Loads a library, lets it keep a buffer in its static data, and unloads it again, as Qt and
// EGL load and unload a graphics driver.
//   unloaded_library_probe LIBRARY
#include <dlfcn.h>

#include <cstdio>

namespace {

// The buffer's address passed through the stack below main() on its way to the library's
// data; overwritten here, so that only that data can still point at it when the process ends.
[[gnu::noinline]] void scrubStack()
{
    volatile char scratch[16384];
    for (auto &byte : scratch)
        byte = 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: unloaded_library_probe LIBRARY\n");
        return 2;
    }
    void *library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        std::fprintf(stderr, "unloaded_library_probe: %s\n", dlerror());
        return 2;
    }
    auto remember = reinterpret_cast<void (*)()>(dlsym(library, "rememberBuffer"));
    if (remember == nullptr) {
        std::fprintf(stderr, "unloaded_library_probe: %s\n", dlerror());
        return 2;
    }
    remember();
    scrubStack();
    return dlclose(library) == 0 ? 0 : 2;
}
