// Loads the built library the way a host does, resolves every exported name
// and calls through the resolved pointers.
#include "velacore.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <thread>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace {

constexpr const char* kExportedNames[] = {
#include "exported_names.inc"
};

class LoadedLibrary {
  public:
    LoadedLibrary() {
#if defined(_WIN32)
        handle_ = LoadLibraryA(VELACORE_LIBRARY_PATH);
#else
        handle_ = dlopen(VELACORE_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
#endif
    }
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;
    ~LoadedLibrary() { unload(); }

    bool loaded() const { return handle_ != nullptr; }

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

TEST(Loader, ExportsEveryFunctionByItsPlainName) {
    LoadedLibrary library;
    ASSERT_TRUE(library.loaded());
    EXPECT_EQ(std::size(kExportedNames), 32u);
    for (const char* name : kExportedNames)
        EXPECT_NE(library.symbol(name), nullptr) << name;
    // Nothing C++-mangled or decorated stands in for a plain name.
    EXPECT_EQ(library.symbol("_ScannerModelListIndexToModelNum@4"), nullptr);
}

TEST(Loader, CallsThroughResolvedPointersUseTheLibraryConvention) {
    LoadedLibrary library;
    ASSERT_TRUE(library.loaded());
    auto toModel = library.function<ScannerModel(VELACORE_CALL*)(int32_t)>(
        "ScannerModelListIndexToModelNum");
    auto toPosition =
        library.function<int32_t(VELACORE_CALL*)(ScannerModel)>("ScannerModelNumToListIndex");
    ASSERT_NE(toModel, nullptr);
    ASSERT_NE(toPosition, nullptr);
    for (int32_t position = 1; position <= 3; ++position)
        EXPECT_EQ(toPosition(toModel(position)), position);
    EXPECT_EQ(toModel(65537), 0);
}

TEST(Loader, SurvivesThreadsStartingAndEndingWhileLoaded) {
    LoadedLibrary library;
    ASSERT_TRUE(library.loaded());
    auto toCount = library.function<int16_t(VELACORE_CALL*)(int16_t)>("ListIndexToScanCount");
    ASSERT_NE(toCount, nullptr);
    std::vector<std::thread> threads;
    std::array<int16_t, 8> results{};
    for (std::size_t i = 0; i < results.size(); ++i)
        threads.emplace_back([&, i] { results[i] = toCount(static_cast<int16_t>(i)); });
    for (auto& thread : threads)
        thread.join();
    for (std::size_t i = 0; i < results.size(); ++i)
        EXPECT_EQ(results[i], static_cast<int16_t>(i + 1));
    EXPECT_TRUE(library.unload());
}

TEST(Loader, LoadsAgainAfterUnload) {
    for (int round = 0; round < 3; ++round) {
        LoadedLibrary library;
        ASSERT_TRUE(library.loaded()) << "round " << round;
        EXPECT_NE(library.symbol("GetFormFontSize"), nullptr);
        EXPECT_TRUE(library.unload());
    }
}

} // namespace
