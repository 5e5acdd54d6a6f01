/*
 * Keeps one XPicture per exact file name in a map that owns it, with a holder count in the
 * picture's references_. Acquire loads or shares a picture, and AddReference adds a holder for a
 * pointer already handed out. Release, ReleaseByName and Drop count down until the entry is erased
 * and the picture destroyed.
 */
#include "XTextureCache.h"

#include "XLogManager.h"

XPicture* XTextureCache::Acquire(const std::string& fileName, bool useColorKey, int colorKey)
{
    // A hit only counts up: the colour key passed now is ignored, so the first loader's key stays.
    if (const auto found = pictures_.find(fileName); found != pictures_.end()) {
        ++found->second->references_;
        return found->second.get();
    }
    auto picture = std::make_unique<XPicture>();
    if (useColorKey) {
        picture->SetColorKey(colorKey);
    }
    // A failed load leaves no entry, so a later Acquire of the same name tries loading again.
    if (!picture->Load(fileName)) {
        XLogManager::Instance()->Log(1, "Failed to load image: " + fileName);
        return nullptr;
    }
    picture->references_ = 1;
    return pictures_.emplace(fileName, std::move(picture)).first->second.get();
}

void XTextureCache::Release(const XPicture* picture)
{
    for (auto entry = pictures_.begin(); entry != pictures_.end(); ++entry) {
        if (entry->second.get() == picture) {
            Drop(entry);
            return;
        }
    }
}

bool XTextureCache::AddReference(const XPicture* picture)
{
    for (auto& [name, held] : pictures_) {
        if (held.get() == picture) {
            ++held->references_;
            return true;
        }
    }
    return false;
}

void XTextureCache::ReleaseByName(const std::string& fileName)
{
    if (const auto entry = pictures_.find(fileName); entry != pictures_.end()) {
        Drop(entry);
    }
}

void XTextureCache::Drop(Map::iterator entry)
{
    // Reaching zero erases the map entry, and the unique_ptr destroys the picture with it.
    if (--entry->second->references_ <= 0) {
        pictures_.erase(entry);
    }
}

void XTextureCache::Clear()
{
    pictures_.clear();
}

XPicture* XTextureCache::Find(const std::string& fileName) const
{
    const auto found = pictures_.find(fileName);
    return found != pictures_.end() ? found->second.get() : nullptr;
}
