// The yardsticks of the start-up, memory and CPU benchmarks: a bare SDL window, opened
// the way the game opens its window, that presents one frame and exits; with
// `--loop SECONDS`, one that clears and presents about 60 times a second for that long,
// as a game loop that redraws every frame does; with `--size WxH` (first), a window of
// that size.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    int width = 540, height = 960;
    if (argc >= 3 && std::strcmp(argv[1], "--size") == 0) {
        if (std::sscanf(argv[2], "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0) return 2;
        argc -= 2;
        argv += 2;
    }
    double seconds = argc == 3 && std::strcmp(argv[1], "--loop") == 0 ? std::atof(argv[2]) : 0;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
    if (!w) return 1;
    SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
    const Uint64 end = SDL_GetTicks64() + Uint64(seconds * 1000);
    bool open = true;
    do {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) open = false;
        Uint64 start = SDL_GetTicks64();
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_RenderPresent(r);
        Uint64 spent = SDL_GetTicks64() - start;
        if (seconds > 0 && spent < 16) SDL_Delay(Uint32(16 - spent));
    } while (open && seconds > 0 && SDL_GetTicks64() < end);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}
