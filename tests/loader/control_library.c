/* A plain C library with one function: the load/unload stress test's control.
 * Whatever a host's process keeps per cycle of this library is the loader's
 * and the runtime's own share, the floor against which the library's figures
 * are judged. */
#if defined(_WIN32)
#define CONTROL_EXPORT __declspec(dllexport)
#else
#define CONTROL_EXPORT __attribute__((visibility("default")))
#endif

CONTROL_EXPORT int control_value(int argument);

int control_value(int argument) {
    return argument + 1;
}
