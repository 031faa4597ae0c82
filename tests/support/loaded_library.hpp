// A shared library loaded the way a host loads it (LoadLibraryA / dlopen) and
// unloaded at the end of its scope or on request.
#pragma once

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace velacore::test {

class LoadedLibrary {
  public:
    explicit LoadedLibrary(const char* path) {
#if defined(_WIN32)
        handle_ = LoadLibraryA(path);
#else
        handle_ = dlopen(path, RTLD_NOW | RTLD_LOCAL);
#endif
    }
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;
    ~LoadedLibrary() {
        unload();
    }

    bool loaded() const {
        return handle_ != nullptr;
    }

    void* symbol(const char* name) const {
#if defined(_WIN32)
        return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
#else
        return dlsym(handle_, name);
#endif
    }

    template <typename Fn> Fn function(const char* name) const {
        return reinterpret_cast<Fn>(symbol(name));
    }

    bool unload() {
        if (handle_ == nullptr)
            return true;
#if defined(_WIN32)
        const bool ok = FreeLibrary(static_cast<HMODULE>(handle_)) != 0;
#else
        const bool ok = dlclose(handle_) == 0;
#endif
        handle_ = nullptr;
        return ok;
    }

  private:
    void* handle_ = nullptr;
};

} // namespace velacore::test
