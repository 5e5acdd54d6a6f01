// Shared main of every test program: each test runs with a fresh, empty
// XDG_DATA_HOME and with the switches that keep dialogs and sound from blocking.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

class FreshDataHome : public testing::EmptyTestEventListener {
public:
    explicit FreshDataHome(std::filesystem::path root) : root_(std::move(root)) {}

    void OnTestStart(const testing::TestInfo& info) override
    {
        current_ = root_ / (std::string(info.test_suite_name()) + "." + info.name());
        std::error_code ec;
        std::filesystem::remove_all(current_, ec);
        std::filesystem::create_directories(current_, ec);
        setenv("XDG_DATA_HOME", current_.c_str(), 1);
    }

    void OnTestEnd(const testing::TestInfo&) override
    {
        std::error_code ec;
        std::filesystem::remove_all(current_, ec);
    }

private:
    std::filesystem::path root_;
    std::filesystem::path current_;
};

std::filesystem::path MakeRunFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "qbtest-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        std::exit(2);
    }
    return pattern;
}

// SDL, SDL_image and Mesa open these libraries at run time and close them again on shut-down.
// Allocations they keep for the life of the process then point into code that is gone, and the
// leak checker can neither name nor suppress them; held loaded, what they keep stays reachable
// from their own globals. Libraries that are not installed are skipped.
void KeepSystemLibrariesLoaded()
{
    for (const char* library :
         {"libX11.so.6", "libXext.so.6", "libXcursor.so.1", "libXi.so.6", "libXfixes.so.3",
          "libXrandr.so.2", "libXss.so.1", "libxkbcommon.so.0", "libGL.so.1", "libGLX_mesa.so.0",
          "libdbus-1.so.3", "libudev.so.1", "libpng16.so.16", "libjpeg.so.62", "libtiff.so.6",
          "libwebp.so.7", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
          "/usr/lib/aarch64-linux-gnu/dri/swrast_dri.so"}) {
        dlopen(library, RTLD_LAZY | RTLD_NODELETE);
    }
}

// fontconfig's patterns find their parts by offset rather than by pointer, so what it keeps for
// the process would be reported as lost at exit; a program that loaded it frees it first.
void ReleaseFontLookups()
{
    if (void* fini = dlsym(RTLD_DEFAULT, "FcFini"))
        reinterpret_cast<void (*)()>(fini)();
}

} // namespace

// Libraries opened at run time stay mapped for the life of a test program: a library that SDL or
// Mesa closes on shut-down would leave what it keeps pointing into unmapped code, which the leak
// checker can neither name nor suppress. The games do the same in a sanitizer build.
extern "C" int dlclose(void*)
{
    return 0;
}

// The run-time's tracking of blocks from __tls_get_addr guesses each block's start from a header
// layout glibc no longer has; for a block that happens to sit 16 bytes into a page it reads a
// malloc size as the start, and the leak checker's tracer faults scanning from there. The blocks
// stay reachable through the thread's own vector of them, so nothing is lost without it.
extern "C" const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}

int main(int argc, char** argv)
{
    setenv("QUELLBAY_NONINTERACTIVE", "1", 1);
    setenv("CORVANTA_NONINTERACTIVE", "1", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // SDL's video start-up under Xvfb without a session bus leaks inside libdbus.
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent", 0);
    KeepSystemLibrariesLoaded();
    testing::InitGoogleMock(&argc, argv);
    const std::filesystem::path run = MakeRunFolder();
    testing::UnitTest::GetInstance()->listeners().Append(new FreshDataHome(run));
    const int result = RUN_ALL_TESTS();
    ReleaseFontLookups();
    std::error_code ec;
    std::filesystem::remove_all(run, ec);
    return result;
}
