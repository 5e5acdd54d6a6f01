// The process-wide set-up of a test program that opens real GL windows. Including this header
// registers it once per program: Mesa's software driver is held loaded, so the few allocations
// it keeps for the life of the process stay reachable instead of turning into leaks when the
// driver goes with the last context; SDL (and its session-bus connection) ends with the run.
#pragma once

#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

namespace testgl {

class SdlGlSession : public testing::Environment {
public:
    void SetUp() override
    {
        for (const char* driver :
             {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
              "/usr/lib/aarch64-linux-gnu/dri/swrast_dri.so", "/usr/lib/dri/swrast_dri.so"}) {
            if (dlopen(driver, RTLD_NOW | RTLD_NODELETE) != nullptr) {
                break;
            }
        }
    }
    void TearDown() override { SDL_Quit(); }
};

// One registration per program, however many of its files include this header.
inline testing::Environment* const sdlGlSession =
    testing::AddGlobalTestEnvironment(new SdlGlSession);

} // namespace testgl
