// Feeds arbitrary documents to the campaign, playlist and string-table readers (the first byte
// picks the reader, the rest is the file). A reader refuses or gives values its users can
// walk: the rotation always hands out a song of the list, texts read back by id.
#include "Campaign.h"
#include "Playlist.h"
#include "StringTable.h"
#include "XMLError.h"
#include "XXMLNode.h"
#include "quiet_log.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void WalkRotation(Playlist& playlist)
{
    const auto& songs = playlist.GetSongs();
    for (std::size_t i = 0; i < songs.size() * 2 + 2; ++i) {
        const std::string song = playlist.NextSong();
        if (songs.empty()) {
            Check(song.empty());
            continue;
        }
        const auto position = static_cast<std::size_t>(playlist.GetPosition());
        Check(playlist.GetPosition() >= 0 && position < songs.size());
        Check(songs[position].file == song);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzing::QuietQuellbayLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view document(reinterpret_cast<const char*>(data + 1), size - 1);
    XXMLNode root;
    try {
        root.Parse(document);
    } catch (const XMLError&) {
        return 0;
    }
    switch (data[0] % 3) {
    case 0: {
        Campaign campaign;
        if (ReadCampaignDocument(root, campaign))
            (void)campaign.strings.GetString(Campaign::kWelcomeString);
        break;
    }
    case 1: {
        Playlist playlist;
        playlist.Read(root);
        WalkRotation(playlist);
        break;
    }
    default: {
        StringTable table;
        try {
            table.Load(root);
        } catch (const XMLError&) {
            break;
        }
        for (int id = -1; id < 200; ++id)
            Check(table.HasString(id) || table.GetString(id).empty());
        Check(StringTable::ConvertLineBreaks(document).size() <= document.size());
        break;
    }
    }
    return 0;
}
