// How the application turns file names into models and textures. The real loader goes to the
// files; tests put in a recorder to see which files a choice of room, table, cue and ball set
// asks for, without a device.
#pragma once

#include "AppTextureSlots.h"
#include "ResultCodes.h"
#include "SceneObject.h"

#include <string_view>

class ContentLoader {
public:
    virtual ~ContentLoader() = default;
    virtual HResult CreateCue(platform::Device* device, CueStick& cue, std::string_view file) = 0;
    virtual HResult CreateTable(platform::Device* device, TableModel& table,
                                std::string_view file) = 0;
    virtual HResult CreateRoom(platform::Device* device, RoomModel& room, std::string_view file,
                               std::string_view lightFile) = 0;
    // A picture into a texture; failure leaves texture empty and shows nothing.
    virtual HResult LoadTexture(platform::Device* device, std::string_view file,
                                TextureRef* texture) = 0;
    // A colour picture with an alpha companion; reports its own failures.
    virtual void LoadAlphaTexture(platform::Device* device, std::string_view colourFile,
                                  std::string_view alphaFile, TextureRef* texture) = 0;
};

// The files themselves.
class FileContentLoader final : public ContentLoader {
public:
    HResult CreateCue(platform::Device* device, CueStick& cue, std::string_view file) override;
    HResult CreateTable(platform::Device* device, TableModel& table,
                        std::string_view file) override;
    HResult CreateRoom(platform::Device* device, RoomModel& room, std::string_view file,
                       std::string_view lightFile) override;
    HResult LoadTexture(platform::Device* device, std::string_view file,
                        TextureRef* texture) override;
    void LoadAlphaTexture(platform::Device* device, std::string_view colourFile,
                          std::string_view alphaFile, TextureRef* texture) override;
};
