// Loading of models, textures and sounds at every device creation, and their release.
#include "PoolGameApp.h"

#include "SceneChoices.h"
#include "TextureFile.h"

#include "DebugLog.h"

#include "Hooks.h"

#include <algorithm>
#include <cstdio>

using namespace platform;

// Each loader method only forwards to the object's own Create or to the texture-file function; the
// app reaches every file through loader, and LoadModels and LoadTexture act on the HResult it
// passes back.
HResult FileContentLoader::CreateCue(Device* device, CueStick& cue, std::string_view file)
{
    return cue.Create(device, file);
}

HResult FileContentLoader::CreateTable(Device* device, TableModel& table, std::string_view file)
{
    return table.Create(device, file);
}

HResult FileContentLoader::CreateRoom(Device* device, RoomModel& room, std::string_view file,
                                      std::string_view lightFile)
{
    return room.Create(device, file, lightFile);
}

HResult FileContentLoader::LoadTexture(Device* device, std::string_view file, TextureRef* texture)
{
    return LoadTextureFromFile(device, file, texture);
}

void FileContentLoader::LoadAlphaTexture(Device* device, std::string_view colourFile,
                                         std::string_view alphaFile, TextureRef* texture)
{
    ::LoadAlphaTexture(device, colourFile, alphaFile, texture);
}

namespace {

// Scale, rotation and position are all set from the choice's placement, so a model is placed the
// same way whether or not its file loaded.
void Place(SceneObject& object, const ModelPlacement& placement)
{
    object.SetScale(placement.scale.x, placement.scale.y, placement.scale.z);
    object.SetRotation(placement.rotation.x, placement.rotation.y, placement.rotation.z);
    object.SetPosition(placement.position.x, placement.position.y, placement.position.z);
}

} // namespace

// Runs for each new device. Cue and room are optional choices and are skipped when none is set.
// The table is always attempted, and its failure text is kept for TablePlayable to check before
// any game starts.
void PoolGameApp::LoadModels()
{
    Device* dev = device.get();
    // A model that does not load keeps no mesh from an earlier device.
    cue.mesh.reset();
    tableModel.mesh.reset();
    roomModel.mesh.reset();
    // A model that does not load is left without a mesh: nothing half-read is drawn. The
    // player is told which file failed; without its table no game starts.
    if (const std::optional<ModelChoice> choice = CueModelFor(prefs.Cue())) {
        if (Failed(loader->CreateCue(dev, cue, choice->file))) {
            // A failed Create may leave a partly built mesh; dropping it means draw code finds no
            // mesh rather than a half-read one.
            cue.mesh.reset();
            ShowModelFailure(choice->file);
        }
        Place(cue, choice->placement);
    }
    const ModelChoice table = TableModelFor(prefs.TableColour());
    // Cleared before the attempt, so a later reload that succeeds makes the table playable again.
    tableModelProblem_.clear();
    if (Failed(loader->CreateTable(dev, tableModel, table.file))) {
        tableModel.mesh.reset();
        tableModelProblem_ = ShowModelFailure(table.file);
    }
    Place(tableModel, table.placement);
    if (const std::optional<ModelChoice> choice = RoomModelFor(prefs.Room())) {
        if (Failed(loader->CreateRoom(dev, roomModel, choice->file, choice->lightFile)))
            roomModel.mesh.reset();
        Place(roomModel, choice->placement);
    }
}

// The returned text is what LoadModels stores as the table's problem, so TablePlayable can repeat
// the same file name later.
std::string PoolGameApp::ShowModelFailure(std::string_view file)
{
    std::string text = std::string(file) + " could not be loaded.";
    DebugLog(text.c_str());
    ShowMessageBox({text, "3D Corvanta", MessageButtons::Ok, MessageResultOk});
    return text;
}

bool PoolGameApp::TablePlayable()
{
    // A model failure is reported ahead of an outline failure; only one of them reaches the
    // player. With both empty the table counts as playable.
    const std::string& problem =
        !tableModelProblem_.empty() ? tableModelProblem_ : tableOutlineProblem_;
    if (problem.empty())
        return true;
    ShowMessageBox({"No game can start without the table: " + problem, "3D Corvanta",
                    MessageButtons::Ok, MessageResultOk});
    return false;
}

// The old texture is taken off loadedTextures before the slot is emptied, so the list never keeps
// a texture no slot uses. On failure the slot stays empty. For example, a missing file "a.bmp"
// leaves the slot null and shows "a.bmp not found.".
void PoolGameApp::LoadTexture(std::string_view file, TextureRef& slot)
{
    Trace("%.*s", static_cast<int>(file.size()), file.data());
    if (slot != nullptr) {
        const TextureRef previous = slot;
        std::erase(loadedTextures, previous);
        slot.reset();
    }
    TextureRef texture;
    // A load that reports success but hands back no texture is treated as a failure too.
    if (Failed(loader->LoadTexture(device.get(), file, &texture)) || texture == nullptr) {
        // snprintf cuts a very long file name to fit the 300-byte buffer and still ends the text
        // with a terminator.
        char text[300];
        std::snprintf(text, sizeof text, "%.*s not found.", static_cast<int>(file.size()),
                      file.data());
        ShowMessageBox({text, "3D Corvanta", MessageButtons::Ok, MessageResultOk});
        return;
    }
    slot = texture;
    loadedTextures.push_back(std::move(texture));
}

void PoolGameApp::LoadTextureWithAlpha(std::string_view colourFile, std::string_view alphaFile,
                                       TextureRef& slot)
{
    Trace("%.*s", static_cast<int>(colourFile.size()), colourFile.data());
    if (slot != nullptr) {
        const TextureRef previous = slot;
        std::erase(loadedTextures, previous);
        slot.reset();
    }
    // The loader writes straight into the slot, which was emptied above, so a failed load leaves
    // it null.
    loader->LoadAlphaTexture(device.get(), colourFile, alphaFile, &slot);
    // The alpha loader reports its own failures; only a texture it made is kept on the list.
    if (slot != nullptr)
        loadedTextures.push_back(slot);
}

void PoolGameApp::ReleaseTextures()
{
    loadedTextures.clear();
    // All slots are reset together with the list, so no slot keeps a texture the list has already
    // given up.
    textures = AppTextureSlots{};
}

void PoolGameApp::LoadTextures()
{
    Device* dev = device.get();
    if (dev != nullptr)
        dev->SetRenderState(RS_SPECULARENABLE, 1);
    ballSphere.Release();
    // With no device the sphere is not created and this does not count as a failure, so no message
    // is shown.
    sphereFailed_ = dev != nullptr && Failed(ballSphere.Create(dev, corvanta::BallRadius, 18));
    if (sphereFailed_)
        ShowMessage("Could not create the vertex buffer of the ball sphere.");
    ballShadow.Release();
    if (dev != nullptr)
        ballShadow.Create(dev, ShadowHalfSize);

    for (int i = 0; i < 16; ++i)
        LoadTexture(BallTextureFor(i, prefs.BallSet()),
                    textures.balls[static_cast<std::size_t>(i)]);
    // Each ball's id is set to its index, 0 to 15, after its texture is loaded.
    for (int i = 0; i < 16; ++i)
        balls[static_cast<std::size_t>(i)].id = i;
    // The balls are racked only the first time. A later device creation reloads textures but keeps
    // the positions of the game in progress.
    if (!firstRackDone) {
        for (int i = 0; i < 16; ++i) {
            corvanta::Ball& ball = balls[static_cast<std::size_t>(i)];
            ball.position.y = corvanta::kClothHeight;
            ball.velocity = {};
        }
        currentRules->Rack(balls, ballCount, random);
        firstRackDone = true;
    }

    LoadTextureWithAlpha("texture\\selflag.bmp", "texture\\selflag_a.bmp", textures.flags[0]);
    LoadTextureWithAlpha("texture\\cueflag.bmp", "texture\\selflag_a.bmp", textures.flags[1]);
    LoadTextureWithAlpha("texture\\shine.bmp", "texture\\shine_a.bmp", textures.shine);
    LoadTextureWithAlpha("texture\\flare.bmp", "texture\\flare_a.bmp", textures.flare);
    LoadTextureWithAlpha("texture\\shadow.bmp", "texture\\shadow_a.bmp", textures.shadow);
    LoadTexture("texture\\menu.bmp", textures.menus[0]);
    LoadTexture("texture\\menu2.bmp", textures.menus[1]);
    LoadTexture("texture\\listbar1.bmp", textures.listBars[0]);
    LoadTexture("texture\\listbar2.bmp", textures.listBars[1]);
    LoadTextureWithAlpha("texture\\cueball.bmp", "texture\\cueball_a.bmp", textures.cueBallPicture);
    LoadTextureWithAlpha("texture\\titledown.bmp", "texture\\titledown_a.bmp", textures.bottomBar);
    LoadTextureWithAlpha("texture\\namebar.bmp", "texture\\namebar_a.bmp", textures.nameBar);
    // The game on the table keeps its own picture (eight-ball's before the first game).
    LoadRulesPicture(rulesPictureType);
    LoadPreviews();
}

void PoolGameApp::LoadPreviews()
{
    TextureRef& table = textures.previews[AppTextureSlots::TablePreview];
    // Some table colours have no preview. In that case an old preview is taken off the list and
    // cleared rather than left showing another table.
    if (const std::optional<std::string> file = TablePreviewFor(prefs.TableColour())) {
        LoadTexture(*file, table);
    } else if (table != nullptr) {
        std::erase(loadedTextures, table);
        table.reset();
    }
    LoadTexture(RoomPreviewFor(prefs.Room()), textures.previews[AppTextureSlots::RoomPreview]);
    LoadTexture(BallSetPreviewFor(prefs.BallSet()),
                textures.previews[AppTextureSlots::BallSetPreview]);
    LoadTexture(CuePreviewFor(prefs.Cue()), textures.previews[AppTextureSlots::CuePreview]);
}

void PoolGameApp::LoadRulesPicture(int gameType)
{
    static constexpr const char* Names[corvanta::kGameTypeCount] = {
        "tv9rule", "tv15rule", "conrule", "3rule",  "strrule", "8rule",
        "15rule",  "9rule",    "rotrule", "10rule", "blarule",
    };
    // An out-of-range type returns early and leaves both rulesPictureType and the picture
    // unchanged.
    if (gameType < 0 || gameType >= corvanta::kGameTypeCount)
        return;
    rulesPictureType = gameType;
    // Type 5, for example, selects "8rule" and loads "texture\8rule.bmp" with
    // "texture\8rule_a.bmp" as its alpha.
    const std::string name = Names[gameType];
    LoadTextureWithAlpha("texture\\" + name + ".bmp", "texture\\" + name + "_a.bmp",
                         textures.rulesPicture);
}

void PoolGameApp::LoadSounds()
{
    // Releasing first means a second call replaces the manager instead of keeping stale buffers.
    ReleaseSounds();
    soundManager = std::make_unique<DirectSoundManager>();
    // If initialisation fails, the manager is kept but no sound is created, so every PlaySound
    // call finds an empty buffer.
    if (Failed(soundManager->Initialize(2, 22050, 16)))
        return;
    static constexpr const char* Files[SoundCount] = {
        "wav\\clickbb.wav", "wav\\poolpot.wav", "wav\\clicke.wav", "wav\\hit.wav", "wav\\info.wav",
    };
    for (int i = 0; i < SoundCount; ++i) {
        // The first sound that fails stops the loop; it and the sounds after it stay empty and are
        // skipped by PlaySound.
        if (Failed(soundManager->CreateSound(sounds[static_cast<std::size_t>(i)], Files[i], 1)))
            break;
    }
}

void PoolGameApp::ReleaseSounds()
{
    for (auto& sound : sounds)
        sound.reset();
    soundManager.reset();
}

void PoolGameApp::PlaySound(SoundIndex sound, int volume)
{
    // Sounds off and indices outside 0 to SoundCount-1 are both ignored without a message.
    if (!soundEnabled || sound < 0 || sound >= SoundCount)
        return;
    if (const auto& buffer = sounds[static_cast<std::size_t>(sound)])
        buffer->Play(0, 0, volume);
}
