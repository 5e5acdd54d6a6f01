/*
 * Loads a key object and keeps its optional thumbnail as one reference in the graphics texture
 * cache. Loading or copying acquires the picture under the resources path, and the destructor
 * releases it under the same name.
 */
#include "objects/Key.h"

#include "XGraphics.h"
#include "XLogManager.h"
#include "XMLError.h"
#include "XString.h"
#include "XXMLNode.h"
#include "objects/Animation.h"

namespace {

// Null when no graphics instance exists; then no thumbnail is acquired or released.
XTextureCache* Cache()
{
    XGraphics* graphics = XGraphics::Instance();
    return graphics ? &graphics->GetTextureCache() : nullptr;
}

std::string ResourcePath(const std::string& file)
{
    return "resources\\" + file;
}

} // namespace

Key::Key()
{
    typeId_ = ObjectType::kKey;
}

Key::Key(const Key& prototype)
    : GameObject(), keyType_(prototype.keyType_), friendlyName_(prototype.friendlyName_),
      thumbnailFile_(prototype.thumbnailFile_)
{
    CopyFrom(prototype);
    // The prototype's reference keeps the picture cached, so the key is never read again.
    if (!thumbnailFile_.empty() && prototype.thumbnail_ != nullptr) {
        AcquireThumbnail(false, 0);
    }
}

Key::~Key()
{
    // Releases only when the acquire produced a picture, so the cache's count stays matched with
    // AcquireThumbnail.
    if (thumbnail_ != nullptr) {
        if (XTextureCache* cache = Cache()) {
            cache->ReleaseByName(ResourcePath(thumbnailFile_));
        }
    }
}

void Key::AcquireThumbnail(bool useColourKey, int colourKey)
{
    XTextureCache* cache = Cache();
    thumbnail_ =
        cache ? cache->Acquire(ResourcePath(thumbnailFile_), useColourKey, colourKey) : nullptr;
}

bool Key::LoadFromNode(const XXMLNode& root)
{
    try {
        SetName(root.GetAttribute("name")->value);
        if (!LoadSprites(root)) {
            XLogManager::Instance()->Log(1, "Couldn't load the key: " + GetName());
            return false;
        }
        LoadSounds(root);
        friendlyName_ = root.GetAttribute("friendlyname")->value;
        SetCollisionRect(root.GetChild("collisionrect")->GetRect());
        if (root.HasChild("keythumb")) {
            // Without thumbck the picture is acquired with no colour key; with it, the text is
            // read as hexadecimal.
            const bool keyed = root.HasChild("thumbck");
            const int colourKey =
                keyed ? static_cast<int>(HexStringToInt(root.GetChild("thumbck")->text)) : 0;
            thumbnailFile_ = root.GetChild("keythumb")->text;
            AcquireThumbnail(keyed, colourKey);
        }
        // Any keytype text other than permanent gives a regular key.
        keyType_ =
            root.GetChild("keytype")->text == "permanent" ? KeyType::kPermanent : KeyType::kRegular;
        AddAnimation(RequiredAnimation(root, "idle"));
        SetCurrentAnimationIndex(0);
    } catch (const XMLError& error) {
        XLogManager::Instance()->Log(1, "Failed to load Key: " + error.GetErrorText());
        return false;
    }
    return true;
}

bool Key::LoadFromFile(const std::string& path)
{
    XXMLNode document;
    LoadObjectDocument(path, document);
    return LoadFromNode(document);
}
