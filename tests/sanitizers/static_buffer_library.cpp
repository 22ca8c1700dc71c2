// A library that keeps a buffer for the whole process in its own static data and never frees
// it, as a graphics driver keeps what it learnt of the processor: unloaded, it looks leaked.
#include <cstdlib>
#include <cstring>

namespace {
void *g_buffer = nullptr;
}

extern "C" [[gnu::visibility("default")]] void rememberBuffer()
{
    // realloc from nothing, as the driver grows its table; 3131 bytes, a size no other
    // allocation of the probe has.
    g_buffer = std::realloc(g_buffer, 3131);
    if (g_buffer != nullptr)
        std::memset(g_buffer, 1, 3131);
}
