// Preloaded into every process of the sanitized test run: dlclose() leaves each library where it
// is. LeakSanitizer looks for pointers in the data of the libraries still loaded when the process
// ends, so memory that a library keeps in its own static data for the whole process (Mesa's
// drivers do, on some processors) is seen as held, as it is; once the library is unloaded, the
// same block looks leaked, from a module nobody can name. Leaks of the program's own are
// unaffected: nothing points at them, loaded or not.
extern "C" int dlclose(void * /*handle*/)
{
    return 0;
}
