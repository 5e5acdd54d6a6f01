// Sprite blits per frame: 5,000 blended 32 x 32 blits into a 640 x 480 frame, with and without
// the bound-texture cache that skips glBindTexture between blits of one picture. Run under a
// display (xvfb-run with Mesa for the reference figures).
#include "KGraphic.h"
#include "XGraphics.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_opengl.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// Used both by the inner loop and by the blits/s counter, which multiplies the frame count by it.
constexpr int kBlitsPerFrame = 5000;

// A 4 x 4 sheet of 32 x 32 frames with a different shade in each cell.
std::string WriteSheet()
{
    // The process id in the name keeps two runs at once from writing the same temporary file.
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("bench_blit_" + std::to_string(getpid()) + ".png");
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, 128, 128, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < 128; ++y) {
        // Rows are stepped by pitch, which can be wider than 128 × 4 bytes.
        auto* row = static_cast<Uint8*>(sheet->pixels) + y * sheet->pitch;
        for (int x = 0; x < 128; ++x) {
            row[x * 4 + 0] = static_cast<Uint8>(x * 2);
            row[x * 4 + 1] = static_cast<Uint8>(y * 2);
            // Blue changes per cell: cell column 1, row 2 gives (1 + 2) × 30 = 90, and the
            // largest, (3 + 3) × 30 = 180, still fits a byte.
            row[x * 4 + 2] = static_cast<Uint8>((x / 32 + y / 32) * 30);
            // The first two columns and rows of each cell have alpha 0, so every blended blit
            // covers both transparent and opaque texels.
            row[x * 4 + 3] = ((x % 32) < 2 || (y % 32) < 2) ? 0 : 255;
        }
    }
    IMG_SavePNG(sheet, path.c_str());
    SDL_FreeSurface(sheet);
    return path.string();
}

void BlitFrames(benchmark::State& state)
{
    XGraphics graphics;
    if (!graphics.Init(false, 640, 480, 32, "bench_blit", true)) {
        state.SkipWithError("no GL window (run under xvfb-run)");
        return;
    }
    graphics.GetDisplay().SetFrameRateCap(0);
    const std::string sheetPath = WriteSheet();
    XPicture* sheet = graphics.GetTextureCache().Acquire(sheetPath, false, 0);
    // The file is only needed by Acquire, so it is removed before the null check and no temporary
    // file is left on either path.
    std::filesystem::remove(sheetPath);
    if (sheet == nullptr) {
        state.SkipWithError("sheet did not load");
        return;
    }
    // The setting is global, so it is restored once the loop ends.
    KGraphic::SetBindCacheEnabled(state.range(0) != 0);
    KGraphic& picture = sheet->GetGraphic();
    for (auto _ : state) {
        graphics.ClearScreen();
        for (int i = 0; i < kBlitsPerFrame; ++i) {
            const int frame = i % 16;
            const float sx = static_cast<float>((frame % 4) * 32);
            const float sy = static_cast<float>((frame / 4) * 32);
            // The modulos keep each 32 × 32 blit inside the 640 × 480 frame: x is at most 607 and
            // y at most 447. For i = 20, x = 740 % 608 = 132 and y = 1060 % 448 = 164.
            picture.DrawRegionBlended(sx, sy, sx + 32, sy + 32, static_cast<short>((i * 37) % 608),
                                      static_cast<short>((i * 53) % 448));
        }
        graphics.Flip();
    }
    // Drains the queued GL commands before the global setting is restored.
    glFinish();
    KGraphic::SetBindCacheEnabled(true);
    // kIsRate divides by the elapsed time, which is real time under UseRealTime, so the frame
    // count becomes frames per second.
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["blits/s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kBlitsPerFrame, benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BlitFrames)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("bind_cache")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
