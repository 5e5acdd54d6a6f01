// Loading a 256 x 256 level of three layers: about 30 % walls in layer 0, 3 % containers and
// keys in layer 1 and 2 % enemy creatures in layer 2, built from the bundled object files. The
// loading screen's redraw is replaced by a counter. Counters: redraws and objects placed.
// The same load in a window: the loading screen drawn and presented at the session's cap of
// 40 frames a second, each redraw shown only once a frame period has passed.
#include "Game.h"
#include "KDisplay.h"
#include "Menu.h"
#include "MenuHandler.h"
#include "MenuServices.h"
#include "QuellbaySettings.h"
#include "XGraphics.h"
#include "XLogManager.h"
#include "level/Level.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int kLayers = 3;

// A session whose redraw of the loading screen only counts.
class CountingGame : public Game {
public:
    CountingGame() : Game(static_cast<SoundManager*>(nullptr)) {}
    void Frame() override { ++frames; }
    long frames = 0;
};

struct Lcg {
    std::uint32_t x = 1;
    int Next()
    {
        x = x * 214013u + 2531011u;
        return static_cast<int>((x >> 16) & 0x7fff);
    }
};

// A scratch data root: the bundled resources linked in, plus the generated level and map.
class BenchRoot {
public:
    explicit BenchRoot(int side)
    {
        folder_ = fs::temp_directory_path() / ("qb_bench_level_" + std::to_string(::getpid()));
        const fs::path resources = folder_ / "resources";
        fs::create_directories(resources / "benchmaps");
        for (const auto& entry :
             fs::directory_iterator(fs::path(QUELLBAY_STAGE_DIR) / "resources")) {
            fs::create_symlink(entry.path(), resources / entry.path().filename());
        }
        WriteMap(resources / "benchmaps" / "big.map", side);
        std::ofstream(resources / "benchmaps" / "big.lvl")
            << "<level friendlyname=\"Bench\" music=\"none.ogg\"><index>"
               "<object id=\"1\" file=\"wall_metal.xml\" /><object id=\"2\" file=\"crate.xml\" />"
               "<object id=\"3\" file=\"redkey.xml\" /><object id=\"4\" file=\"scuttler.xml\" />"
               "</index><map width=\""
            << side << "\" height=\"" << side << "\" tilesize=\"32\" regionsize=\"4\" layers=\""
            << kLayers
            << "\" floor=\"floor_plate.tga\">benchmaps\\big.map</map><exits /><dropindex />"
               "<startpos><pos p1=\"0,0\" p2=\"1,0\" /></startpos></level>";
        setenv("QUELLBAY_DATA_DIR", folder_.c_str(), 1);
    }
    ~BenchRoot() { fs::remove_all(folder_); }

private:
    static void WriteMap(const fs::path& path, int side)
    {
        const auto cells = static_cast<std::size_t>(side * side);
        std::string bytes(cells * kLayers, '\0');
        Lcg random;
        for (std::size_t i = 0; i < cells; ++i) {
            if (random.Next() % 100 < 30) {
                bytes[i] = 1; // wall
            }
            const int item = random.Next() % 100;
            if (item < 3) {
                bytes[cells + i] = static_cast<char>(item < 2 ? 2 : 3); // container or key
            }
            if (random.Next() % 100 < 2) {
                bytes[2 * cells + i] = 4; // creature
            }
        }
        std::ofstream(path, std::ios::binary) << bytes;
    }

    fs::path folder_;
};

// The menus' services for a menu drawn outside the application; the handlers are the game's.
class LoadingMenuHost : public MenuServices {
public:
    explicit LoadingMenuHost(XGraphics& graphics) : graphics_(graphics)
    {
        static PassiveHandler loading("loadingmenuhandler");
        loading.Register();
        previous_ = MenuServices::SetInstance(this);
    }
    ~LoadingMenuHost() override { MenuServices::SetInstance(previous_); }
    XGraphics* GetGraphics() override { return &graphics_; }
    XInputMgr* GetInput() override { return nullptr; }
    MenuManager* GetMenuManager() override { return nullptr; }
    bool GetShowFrameRate() const override { return false; }
    void SetTextEntry(bool) override {}
    bool GetTextEntry() const override { return false; }
    std::string TakeTypedText() override { return {}; }
    bool PlaySong(const std::string&, bool) override { return false; }
    void RetireMenu(std::unique_ptr<Menu>) override {}

private:
    class PassiveHandler : public MenuHandler {
    public:
        explicit PassiveHandler(const char* name) : MenuHandler(name) {}
        bool Init(Menu*) override { return true; }
        bool Update(Menu*) override { return true; }
    };
    XGraphics& graphics_;
    MenuServices* previous_ = nullptr;
};

void BM_LevelLoad(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    XLogManager::Instance()->SetLevel(0);
    XLogManager::Instance()->GetLog()->UseConsoleOutput(false);
    BenchRoot root(side);
    XGraphics graphics;
    graphics.InitHeadless(640, 480);
    long redraws = 0;
    long placed = 0;
    for (auto _ : state) {
        CountingGame game;
        game.SetLevel(std::make_unique<Level>(&game));
        Level& level = *game.GetLevel();
        if (!level.Load("0:benchmaps\\big.lvl", nullptr, nullptr, "", 0)) {
            state.SkipWithError("the level was refused");
            break;
        }
        state.PauseTiming();
        redraws = game.frames;
        placed = level.GetActiveCount();
        for (int y = 0; y < level.GetHeight(); ++y) {
            for (int x = 0; x < level.GetWidth(); ++x) {
                placed += level.GridObjectAt({x, y}) != nullptr ? 1 : 0;
            }
        }
        state.ResumeTiming();
    }
    state.counters["redraws"] = static_cast<double>(redraws);
    state.counters["placed"] = static_cast<double>(placed);
}
BENCHMARK(BM_LevelLoad)->Arg(256)->Unit(benchmark::kMillisecond);

// The application as the session sees it: a window and nothing else.
class WindowHost : public GameHost {
public:
    explicit WindowHost(XGraphics& graphics) : graphics_(graphics) {}
    XGraphics* GetGraphics() override { return &graphics_; }
    XInputMgr* GetInput() override { return nullptr; }
    SoundManager* GetSound() const override { return nullptr; }
    HighScores* GetHighScores() const override { return nullptr; }
    const QuellbaySettings& GetSettings() const override { return settings_; }
    bool PlaySong(const std::string&, bool) override { return false; }
    bool StartMusic() override { return false; }
    bool ShowMenus(const std::string&) override { return false; }
    MenuManager* GetMenuManager() override { return nullptr; }
    void DeleteGame() override {}
    bool ActivateGameControls() override { return true; }
    bool ActivateMenuControls() override { return true; }

private:
    XGraphics& graphics_;
    QuellbaySettings settings_;
};

// A session whose loading-screen redraw draws the loading menu and presents it, as the
// session's loading phase does.
class PresentingGame : public Game {
public:
    explicit PresentingGame(WindowHost& host) : Game(host) {}
    void Frame() override
    {
        GetLoadingMenu()->Draw();
        GetHost()->GetGraphics()->Flip();
    }
};

void BM_LevelLoad_InWindow(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    XLogManager::Instance()->SetLevel(0);
    XLogManager::Instance()->GetLog()->UseConsoleOutput(false);
    BenchRoot root(side);
    XGraphics graphics;
    if (!graphics.Init(false, 640, 480, 32, "bench", true)) {
        state.SkipWithError("no display");
        return;
    }
    graphics.GetDisplay().SetFrameRateCap(Game::kDefaultFramesPerSecond);
    LoadingMenuHost menus(graphics);
    WindowHost host(graphics);
    long redraws = 0;
    long shown = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<PresentingGame>(host);
        game->SetLevel(std::make_unique<Level>(game.get()));
        state.ResumeTiming();
        if (!game->GetLevel()->Load("0:benchmaps\\big.lvl", nullptr, nullptr, "", 0)) {
            state.SkipWithError("the level was refused");
            break;
        }
        state.PauseTiming();
        redraws = game->GetLoadingRedraws();
        shown = game->GetLoadingFramesShown();
        game.reset();
        state.ResumeTiming();
    }
    state.counters["redraws"] = static_cast<double>(redraws);
    state.counters["shown"] = static_cast<double>(shown);
}
BENCHMARK(BM_LevelLoad_InWindow)->Arg(256)->Unit(benchmark::kMillisecond)->Iterations(3);

// One real redraw of the loading screen in a window (needs a display, e.g. Xvfb): the menu
// drawn and the buffers flipped, without the frame cap. With the session's cap of 40 frames a
// second every redraw takes at least 25 ms instead.
void BM_LoadingScreenRedraw(benchmark::State& state)
{
    XLogManager::Instance()->SetLevel(0);
    XLogManager::Instance()->GetLog()->UseConsoleOutput(false);
    setenv("QUELLBAY_DATA_DIR", QUELLBAY_STAGE_DIR, 1);
    XGraphics graphics;
    if (!graphics.Init(false, 640, 480, 32, "bench", true)) {
        state.SkipWithError("no display");
        return;
    }
    graphics.GetDisplay().SetFrameRateCap(0);
    LoadingMenuHost host(graphics);
    Menu menu;
    if (!menu.Load("mnu_loading.mnu")) {
        state.SkipWithError("mnu_loading.mnu did not load");
        return;
    }
    for (auto _ : state) {
        menu.Draw();
        graphics.Flip();
    }
}
BENCHMARK(BM_LoadingScreenRedraw)->Unit(benchmark::kMillisecond);

} // namespace
