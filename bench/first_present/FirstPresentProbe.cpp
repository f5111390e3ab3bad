// Preloaded into a program (LD_PRELOAD) by bench/report.py to time exec to the first painted
// window the same way for the game and for the floor: it stands in for SDL's two ways of putting
// a frame on the screen (SDL_RenderPresent, SDL_UpdateWindowSurface and its rectangles form),
// calls SDL's own, and when the first of them has returned writes the CLOCK_MONOTONIC time in
// nanoseconds to the file named by FIRST_PRESENT_FILE. Nothing else changes.
#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

std::atomic<bool> noted{false};

void NoteFirstPresent() {
    if (noted.exchange(true)) {
        return;
    }
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const char* file = std::getenv("FIRST_PRESENT_FILE");
    if (file == nullptr) {
        return;
    }
    const int fd = ::open(file, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        return;
    }
    char line[32];
    const int length = std::snprintf(
        line, sizeof(line), "%lld\n",
        static_cast<long long>(now.tv_sec) * 1000000000LL + static_cast<long long>(now.tv_nsec));
    if (length > 0) {
        [[maybe_unused]] const ssize_t written = ::write(fd, line, static_cast<size_t>(length));
    }
    ::close(fd);
}

template <typename Function>
Function Next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

void SDL_RenderPresent(SDL_Renderer* renderer) {
    static const auto next = Next<void (*)(SDL_Renderer*)>("SDL_RenderPresent");
    next(renderer);
    NoteFirstPresent();
}

int SDL_UpdateWindowSurface(SDL_Window* window) {
    static const auto next = Next<int (*)(SDL_Window*)>("SDL_UpdateWindowSurface");
    const int result = next(window);
    NoteFirstPresent();
    return result;
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    static const auto next =
        Next<int (*)(SDL_Window*, const SDL_Rect*, int)>("SDL_UpdateWindowSurfaceRects");
    const int result = next(window, rects, count);
    NoteFirstPresent();
    return result;
}

}  // extern "C"
