// The application without a window: a recording device, glyphs that need no font files, a
// content loader that records every name it is asked for (and fails the ones a test lists),
// and hooks that neither sleep nor show boxes.
#pragma once

#include "PoolGameApp.h"

#include "../screens/Recording2D.h"

#include "Folders.h"
#include "Hooks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

class BlockGlyphs : public platform::GlyphSource {
public:
    void Measure(std::uint8_t, int* width, int* height) override
    {
        *width = 6;
        *height = 10;
    }
    void Draw(std::uint8_t, int, int, std::uint32_t*, int, int, int) override {}
};

inline GlyphFactory BlockGlyphFactory()
{
    return [](const std::string&, int, bool, bool) { return std::make_unique<BlockGlyphs>(); };
}

class RecordingLoader : public ContentLoader {
public:
    // A model that fails is left holding an empty mesh, as a failed read leaves it.
    HResult CreateCue(platform::Device*, CueStick& cue, std::string_view file) override
    {
        cue.mesh = std::make_unique<FrameworkMesh>("CD3DFile_Mesh");
        return Note("cue " + std::string(file), file);
    }
    HResult CreateTable(platform::Device*, TableModel& table, std::string_view file) override
    {
        table.mesh = std::make_unique<FrameworkMesh>("CD3DFile_Mesh");
        return Note("table " + std::string(file), file);
    }
    HResult CreateRoom(platform::Device*, RoomModel& room, std::string_view file,
                       std::string_view lightFile) override
    {
        room.mesh = std::make_unique<CD3DFile_Mesh>();
        return Note("room " + std::string(file) + " " + std::string(lightFile), file);
    }
    HResult LoadTexture(platform::Device* device, std::string_view file,
                        TextureRef* texture) override
    {
        textures.emplace_back(file);
        if (missing.count(std::string(file)) != 0 || device == nullptr)
            return ResultFail;
        device->CreateTexture(2, 2, 1, platform::FMT_A8R8G8B8, texture);
        return ResultOk;
    }
    void LoadAlphaTexture(platform::Device* device, std::string_view colourFile, std::string_view,
                          TextureRef* texture) override
    {
        textures.emplace_back(colourFile);
        if (missing.count(std::string(colourFile)) == 0 && device != nullptr)
            device->CreateTexture(2, 2, 1, platform::FMT_A4R4G4B4, texture);
    }

    bool Asked(const std::string& texture) const
    {
        return std::find(textures.begin(), textures.end(), texture) != textures.end();
    }

    std::vector<std::string> models;
    std::vector<std::string> textures;
    std::set<std::string> missing;

private:
    HResult Note(const std::string& what, std::string_view file)
    {
        models.push_back(what);
        return missing.count(std::string(file)) != 0 ? FrameworkMediaNotFound : ResultOk;
    }
};

struct AppFixture : public testing::Test {
    AppFixture()
        : hooks(platform::Hooks{[this](const platform::MessageBoxRequest& box) {
                                    boxes.push_back(box.caption + ": " + box.text);
                                    return platform::MessageResultOk;
                                },
                                [](std::uint32_t) {}, nullptr, nullptr,
                                [](const std::string&) { return true; }})
    {
        // The front end's own pictures and the bundled settings come from the build's data root.
        setenv("CORVANTA_DATA_DIR", CORVANTA_STAGE_DIR, 1);
        app.loader = &loader;
    }
    ~AppFixture() override { unsetenv("CORVANTA_DATA_DIR"); }

    // The quick-play sheet of "pref.cvf" in the user folder.
    static void WriteSheet(int gameType, int gameMode, int level)
    {
        std::ofstream(platform::EnsureUserFolder() / "pref.cvf", std::ios::binary)
            << "[SHEET1]\r\nPlayerOneName=Ann\r\nPlayerTwoName=Bob\r\nGame_Type=" << gameType
            << "\r\nGame_Mode=" << gameMode << "\r\nGame_Level=" << level
            << "\r\n[SHEET2]\r\nPlayerOneName=Ann\r\nGame_Type=5\r\nUserId=\r\nPassword=\r\n";
    }

    void MakeDevice(int width, int height)
    {
        app.device = MakeRecordingDevice(&recorder, static_cast<std::uint32_t>(width),
                                         static_cast<std::uint32_t>(height));
        app.clientRect = {0, 0, width, height};
    }

    // Start-up as the framework runs it: one-time init, then the first device's objects.
    void StartUp(int width = 1024, int height = 768)
    {
        MakeDevice(width, height);
        ASSERT_EQ(app.OneTimeSceneInit(), ResultOk);
        ASSERT_EQ(app.InitDeviceObjects(), ResultOk);
        ASSERT_EQ(app.RestoreDeviceObjects(), ResultOk);
    }

    // A display-mode change: the old device's objects go, a new device gets them again.
    void ChangeMode(int width, int height)
    {
        app.InvalidateDeviceObjects();
        app.DeleteDeviceObjects();
        MakeDevice(width, height);
        ASSERT_EQ(app.InitDeviceObjects(), ResultOk);
        ASSERT_EQ(app.RestoreDeviceObjects(), ResultOk);
    }

    platform::ScopedHooks hooks;
    std::vector<std::string> boxes;
    RecordingLoader loader;
    PoolGameApp app{BlockGlyphFactory()};
    Recording2DBackend* recorder = nullptr;
};
