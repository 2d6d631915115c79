// Linked into the programs of a sanitizer build only: libraries opened at run time (the GL driver)
// stay loaded until exit, so the leak report names the system library that made a leak and the
// listed suppressions match it.
extern "C" int dlclose(void*) { return 0; }
