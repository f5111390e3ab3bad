// The floor program: opens a 540 x 960 window (or, with --headless, SDL's dummy video driver and
// an offscreen surface of that size), draws one label and idles until it is asked to quit.
//
//   bench_floor [--headless] [--frames N]     the program, measured like the game
//   bench_floor --animate [--frames N]        the label redrawn at 60 frames a second (it moves
//                                             a pixel a frame), the least an animated screen costs
//   bench_floor --benchmark [benchmark flags]  its frame and idle frame as Google Benchmarks
//
// On a quit it prints how many frames it drew over how long ("drew N frames in S s").
//
// It accepts and ignores the game's other flags (--gallery ...), so the game's measuring scripts
// run it unchanged. Drawing goes to the window's own surface as the game's software path does.
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int Width = 540;
constexpr int Height = 960;

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

/// SDL, the font, the target surface and the label, for the life of the program.
class Floor {
public:
    explicit Floor(bool headless) {
        if (headless) {
            SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
        } else {
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        }
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0 || TTF_Init() != 0) {
            throw std::runtime_error(std::string("SDL cannot start: ") + SDL_GetError());
        }
        if (headless) {
            _offscreen.reset(
                SDL_CreateRGBSurfaceWithFormat(0, Width, Height, 32, SDL_PIXELFORMAT_ARGB8888));
        } else {
            _window = SDL_CreateWindow("Floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       Width, Height, SDL_WINDOW_RESIZABLE);
        }
        if (Target() == nullptr) {
            throw std::runtime_error(std::string("no surface to draw on: ") + SDL_GetError());
        }
        const std::string fontPath = std::string(QUENDLE_FLOOR_FONT_DIR) + "/Inter-SemiBold.otf";
        _font = TTF_OpenFont(fontPath.c_str(), 36);
        if (_font == nullptr) {
            throw std::runtime_error("cannot open " + fontPath + ": " + TTF_GetError());
        }
        _label.reset(TTF_RenderUTF8_Blended(_font, "Magic Squares", SDL_Color{240, 240, 245, 255}));
        if (!_label) {
            throw std::runtime_error(std::string("cannot draw the label: ") + TTF_GetError());
        }
    }

    ~Floor() {
        _label.reset();
        _offscreen.reset();
        if (_font != nullptr) {
            TTF_CloseFont(_font);
        }
        if (_window != nullptr) {
            SDL_DestroyWindow(_window);
        }
        TTF_Quit();
        SDL_Quit();
    }

    Floor(const Floor&) = delete;
    Floor& operator=(const Floor&) = delete;

    /// Clears the target, draws the label in the middle (`offset` pixels lower) and presents.
    void Draw(int offset = 0) {
        SDL_Surface* target = Target();
        SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 24, 24, 30));
        SDL_Rect where{(target->w - _label->w) / 2, (target->h - _label->h) / 2 + offset, _label->w,
                       _label->h};
        SDL_BlitSurface(_label.get(), nullptr, target, &where);
        if (_window != nullptr) {
            SDL_UpdateWindowSurface(_window);
        }
    }

    /// Handles the pending events; false once a quit was asked for. Sets `dirty` when the
    /// window needs drawing again.
    bool Poll(bool& dirty, int timeoutMs) {
        SDL_Event event;
        int got = timeoutMs > 0 ? SDL_WaitEventTimeout(&event, timeoutMs) : SDL_PollEvent(&event);
        while (got != 0) {
            if (event.type == SDL_QUIT) {
                return false;
            }
            if (event.type == SDL_WINDOWEVENT) {
                dirty = true;
            }
            got = SDL_PollEvent(&event);
        }
        return true;
    }

private:
    SDL_Surface* Target() const {
        return _window != nullptr ? SDL_GetWindowSurface(_window) : _offscreen.get();
    }

    SDL_Window* _window = nullptr;
    SurfacePtr _offscreen;
    TTF_Font* _font = nullptr;
    SurfacePtr _label;
};

using Clock = std::chrono::steady_clock;

void PrintDrawn(long drawn, Clock::time_point start) {
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("drew %ld frames in %.3f s\n", drawn, seconds);
}

int RunProgram(bool headless, long frames) {
    const Clock::time_point start = Clock::now();
    Floor floor(headless);
    floor.Draw();
    long drawn = 1;
    bool dirty = false;
    // Idle like the game: sleep in the event queue, draw again only when the window asks.
    while (frames <= 0 || drawn < frames) {
        if (!floor.Poll(dirty, frames > 0 ? 0 : 250)) {
            break;
        }
        if (dirty || frames > 0) {
            floor.Draw();
            ++drawn;
            dirty = false;
        }
    }
    PrintDrawn(drawn, start);
    return 0;
}

/// Redraws the label every 1/60 s, moving it down a pixel a frame and back up after 60, and
/// sleeps in the event queue until the next frame is due.
int RunAnimated(bool headless, long frames) {
    constexpr auto Interval = std::chrono::microseconds(16667);
    const Clock::time_point start = Clock::now();
    Floor floor(headless);
    long drawn = 0;
    bool dirty = false;
    Clock::time_point next = Clock::now();
    while (frames <= 0 || drawn < frames) {
        floor.Draw(static_cast<int>(drawn % 60));
        ++drawn;
        next += Interval;
        for (Clock::time_point now = Clock::now(); now < next; now = Clock::now()) {
            const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - now);
            if (!floor.Poll(dirty, static_cast<int>(wait.count()))) {
                PrintDrawn(drawn, start);
                return 0;
            }
        }
        if (Clock::now() - next > Interval) {
            next = Clock::now();  // a stall: go on from now instead of catching up
        }
    }
    PrintDrawn(drawn, start);
    return 0;
}

/// A full frame of the floor: clear, one label, present.
void BM_FloorFrame(benchmark::State& state) {
    Floor floor(true);
    for (auto _ : state) {
        floor.Draw();
    }
}
BENCHMARK(BM_FloorFrame)->Unit(benchmark::kMicrosecond);

/// A frame of the idle floor: the events are read and nothing is drawn.
void BM_FloorIdleFrame(benchmark::State& state) {
    Floor floor(true);
    floor.Draw();
    bool dirty = false;
    for (auto _ : state) {
        benchmark::DoNotOptimize(floor.Poll(dirty, 0));
    }
}
BENCHMARK(BM_FloorIdleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--benchmark") == 0) {
        std::vector<char*> args{argv[0]};
        args.insert(args.end(), argv + 2, argv + argc);
        int count = static_cast<int>(args.size());
        benchmark::Initialize(&count, args.data());
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    }
    bool headless = false;
    bool animate = false;
    long frames = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--headless") == 0) {
            headless = true;
        } else if (std::strcmp(argv[i], "--animate") == 0) {
            animate = true;
        } else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            frames = std::strtol(argv[++i], nullptr, 10);
        }
    }
    try {
        return animate ? RunAnimated(headless, frames) : RunProgram(headless, frames);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_floor: %s\n", e.what());
        return 1;
    }
}
