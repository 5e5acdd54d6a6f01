// Feeds arbitrary controls files to the control profiles: the first byte picks the profile
// ("default", "menu" or "player2"), the rest is the file. Activation binds what it can into an
// input manager over a stand-in machine with two of each device; the editing calls read and
// write bindings of the loaded document or throw XMLError, nothing else.
#include "XControlProfile.h"
#include "XInputBackend.h"
#include "XInputMgr.h"
#include "XMLError.h"
#include "quiet_log.h"
#include "scratch_folder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

std::string gFolder;

class StandInSource final : public XInputSource {
public:
    explicit StandInSource(int type) : type_(type) {}
    std::string GetName() const override { return "stand-in"; }
    XInputResult Acquire() override { return kInputOk; }
    void Unacquire() override {}
    XInputResult ReadKeyboard(XKeyboardState& state) override
    {
        state = {};
        return type_ == kInputTypeKeyboard ? kInputOk : kInputErrFail;
    }
    XInputResult ReadMouse(XMouseState& state) override
    {
        state = {};
        return type_ == kInputTypeMouse ? kInputOk : kInputErrFail;
    }
    XInputResult ReadJoystick(XJoystickState& state) override
    {
        state = {};
        return type_ == kInputTypeJoystick ? kInputOk : kInputErrFail;
    }

private:
    int type_;
};

class StandInMachine final : public XInputBackend {
public:
    std::vector<XInputInstance> Enumerate(int type) override
    {
        const auto base = static_cast<std::uint64_t>(type) * 10;
        return {{base + 1, "first"}, {base + 2, "second"}};
    }
    std::unique_ptr<XInputSource> Open(int type, const XInputInstance&) override
    {
        return std::make_unique<StandInSource>(type);
    }
};

const char* const kActions[] = {"up",  "down",  "left",  "right", "fp",    "fs", "strafe",
                                "esc", "pause", "sshot", "xaxis", "yaxis", "ok", "back"};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    gFolder = fuzzing::ScratchFolder("controls");
    const char* made = gFolder.c_str();
    // The player's own copy would be read first; the folder holds none.
    setenv("XDG_DATA_HOME", made, 1);
    fuzzing::QuietQuellbayLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string path = gFolder + "/controls.xml";
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    static const char* const kProfiles[] = {"default", "menu", "player2"};
    XInputMgr input(std::make_unique<StandInMachine>(), 32);
    XControlProfile profile(&input, kProfiles[data[0] % 3], path);
    int id = 0;
    for (const char* action : kActions)
        profile.AddAction(id++, action);
    (void)profile.Activate();
    if (!profile.LoadDocument())
        return 0;
    for (const char* type : {"k", "m", "j"}) {
        for (const char* index : {"0", "1"}) {
            for (const char* action : kActions) {
                try {
                    std::string key;
                    std::string label;
                    if (profile.GetBinding(type, index, action, key, label))
                        (void)profile.SetBinding(type, index, action, 0x1E, label);
                } catch (const XMLError&) {
                    // A control lacking an attribute is reported by the options screen.
                }
            }
        }
    }
    return 0;
}
