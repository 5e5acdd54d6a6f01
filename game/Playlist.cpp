/*
 * Reads the song list from an XML document under the data root and hands songs out in rotation;
 * reading resets the shared position and choosing moves it on.
 */
#include "Playlist.h"

#include "KSystem.h"
#include "XLogManager.h"
#include "XXMLNode.h"

bool Playlist::Load(const std::string& file)
{
    songs_.clear();
    position_ = 0;
    XXMLNode root;
    if (!root.Load(KSystem::AppRelativePath(file))) {
        XLogManager::Instance()->Log(1, "Playlist '" + file + "' could not be read or parsed");
        return false;
    }
    Read(root);
    return true;
}

void Playlist::Read(const XXMLNode& root)
{
    songs_.clear();
    position_ = 0;
    for (const auto& child : root.Children()) {
        if (child->name == "song") {
            songs_.push_back({child->text, !child->HasAttribute("norot")});
        }
    }
}

std::string Playlist::NextSong()
{
    if (songs_.empty()) {
        return {};
    }
    const int count = static_cast<int>(songs_.size());
    const int start = position_;
    do {
        // For example, songs A, B (norot) and C at position 0 step to B, skip it and give C; when
        // no other song is in rotation, the loop stops back at the starting song.
        position_ = position_ + 1 >= count ? 0 : position_ + 1;
    } while (!songs_[static_cast<std::size_t>(position_)].inRotation && position_ != start);
    return songs_[static_cast<std::size_t>(position_)].file;
}
