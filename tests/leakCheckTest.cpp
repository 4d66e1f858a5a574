// The sanitizer build's leak check: the suppressions cover only the platform
// libraries' own start-up allocations, so an SDL surface or a font that the
// project itself leaks is still reported.
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <SDL.h>
#include <SDL_ttf.h>
#include <sanitizer/lsan_interface.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace leakCheckTest {

// A pointer kept inverted, so that the leak checker's scan of memory does not
// find it and takes what it points to as leaked.
using Hidden = std::uintptr_t;
Hidden hide(void* p) {
    return ~reinterpret_cast<std::uintptr_t>(p);
}
template <typename T> T* unhide(Hidden h) {
    return reinterpret_cast<T*>(~h);
}

// Made in calls of their own, with the stack below them wiped afterwards, so
// no stale copy of the pointer stays where the checker looks.
__attribute__((noinline)) Hidden leakSurface() {
    return hide(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888));
}
__attribute__((noinline)) Hidden leakFont(const std::string& file) {
    return hide(TTF_OpenFont(file.c_str(), 24));
}
__attribute__((noinline)) void wipeStack() {
    volatile char junk[64 * 1024];
    std::memset(const_cast<char*>(junk), 0, sizeof(junk));
}

TEST(LeakCheck, AProjectOwnedSurfaceOrFontLeakedIsReportedDespiteTheSuppressions) {
    const char* options = std::getenv("LSAN_OPTIONS");
    ASSERT_TRUE(options && std::strstr(options, "lsan.supp"))
        << "run with the project's suppressions (LSAN_OPTIONS=suppressions=tests/lsan.supp), "
           "as ./nimbo.sh test does";
    ASSERT_EQ(TTF_Init(), 0);
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "a leak before the deliberate ones";

    Hidden surface = leakSurface();
    ASSERT_NE(unhide<SDL_Surface>(surface), nullptr);
    wipeStack();
    EXPECT_NE(__lsan_do_recoverable_leak_check(), 0) << "a leaked SDL surface went unreported";
    SDL_FreeSurface(unhide<SDL_Surface>(surface));

    Hidden font = leakFont(std::string(NIMBO_WORK_DIR) + "/resources/TOONISH.ttf");
    ASSERT_NE(unhide<TTF_Font>(font), nullptr) << TTF_GetError();
    wipeStack();
    EXPECT_NE(__lsan_do_recoverable_leak_check(), 0) << "a leaked font went unreported";
    TTF_CloseFont(unhide<TTF_Font>(font));
    TTF_Quit();
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
}

} // namespace leakCheckTest
#endif
