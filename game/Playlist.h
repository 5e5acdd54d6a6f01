// The music rotation: songs in playing order, some kept out of the rotation ("norot"). The
// position starts at the first song and moves before each choice, so the rotation begins with
// the second song. Choosing is plain logic; playing the choice is the caller's.
#pragma once

#include <string>
#include <vector>

class XXMLNode;

class Playlist {
public:
    static constexpr const char* kFileName = "resources\\playlist.pl"; // under the data root

    struct Song {
        std::string file; // under resources\ ; played with the application's song player
        bool inRotation = true;
    };

    // Replaces the songs by the document's; a file that does not parse leaves the list empty
    // (false, with a level-1 log line). The position goes back to 0 either way.
    bool Load(const std::string& file);
    void Read(const XXMLNode& root);

    // The next song in rotation, skipping "norot" ones; the song at the starting position when
    // no other is in rotation; "" for an empty list, which the caller must not play.
    std::string NextSong();

    int GetPosition() const { return position_; }
    const std::vector<Song>& GetSongs() const { return songs_; }

private:
    std::vector<Song> songs_;
    int position_ = 0; // index of the song handed out last
};
