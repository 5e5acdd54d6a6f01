// A key: a pick-up known by its object name (its own file name), which doors, containers and
// exits compare with their key names. A permanent key is never used up; a regular one is spent
// on a door or a container. It carries the small picture the side bar shows for it.
#pragma once

#include "objects/GameObject.h"

#include <string>

class XPicture;

namespace KeyType {
constexpr int kPermanent = 0;
constexpr int kRegular = 1;
} // namespace KeyType

class Key : public GameObject {
public:
    Key();
    // Shares the prototype's thumbnail through the texture cache (one more reference).
    explicit Key(const Key& prototype);
    // Releases its thumbnail reference.
    ~Key() override;

    // The root's "name" and "friendlyname" attributes, "collisionrect" and "keytype" are
    // required, as is the "idle" animation; "keythumb" (with "thumbck") and "sounds" are not.
    bool LoadFromNode(const XXMLNode& root) override;
    bool LoadFromFile(const std::string& path) override;
    void Update() override {}

    int GetKeyType() const { return keyType_; }
    bool IsPermanent() const { return keyType_ == KeyType::kPermanent; }
    const std::string& GetFriendlyName() const { return friendlyName_; }
    const std::string& GetThumbnailFile() const { return thumbnailFile_; }
    // Null when the key has none or it could not be loaded.
    XPicture* GetThumbnail() const { return thumbnail_; }

private:
    void AcquireThumbnail(bool useColourKey, int colourKey);

    int keyType_ = KeyType::kRegular;
    std::string friendlyName_;      // kept and copied only
    std::string thumbnailFile_;     // relative to "resources\"
    XPicture* thumbnail_ = nullptr; // one reference in the texture cache
};
