// Pictures shared by file name with a reference count: the first acquirer decides the colour
// key and the last release deletes the texture. Keys are exact, case-sensitive texts, so two
// spellings of one file are two textures.
#pragma once

#include "XPicture.h"

#include <map>
#include <memory>
#include <string>

class XTextureCache {
public:
    XTextureCache() = default;
    XTextureCache(const XTextureCache&) = delete;
    XTextureCache& operator=(const XTextureCache&) = delete;

    // One more reference on the named picture, loading it on first use (key 0xRRGGBB applies
    // only then). nullptr, with a log line, when it cannot be loaded.
    XPicture* Acquire(const std::string& fileName, bool useColorKey, int colorKey);
    // One reference less; the picture is deleted at 0. Unknown pictures and names are ignored.
    void Release(const XPicture* picture);
    void ReleaseByName(const std::string& fileName);
    // One more reference on a cached picture (a second holder of a picture it was handed);
    // false, with nothing changed, for a picture not in this cache.
    bool AddReference(const XPicture* picture);
    // Deletes every picture whatever its count.
    void Clear();

    // The cached picture of that name, without taking a reference; nullptr when not cached.
    XPicture* Find(const std::string& fileName) const;
    std::size_t Size() const { return pictures_.size(); }

private:
    using Map = std::map<std::string, std::unique_ptr<XPicture>>;
    void Drop(Map::iterator entry);

    Map pictures_;
};
