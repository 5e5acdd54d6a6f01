// pooldata: writes corvanta's two small binary data files.
//   pooldata pref.dat OUTPUT      the default preference block (148 bytes)
//   pooldata contest.dat OUTPUT   the current contest id (4 bytes)
#include "WriteReplacing.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

void Put32(std::string& block, std::size_t offset, std::int32_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    for (std::size_t i = 0; i < 4; ++i)
        block[offset + i] = static_cast<char>((bits >> (8 * i)) & 0xff);
}

// A fresh install: eight-ball against the computer at the normal level, room 1, ball set 1,
// cue 1, the red table, sound, light maps, background and high tessellation on, normal ball
// speed, window mode (the resolution chooser's "Window Mode" entry, 57).
std::string PreferenceBlock()
{
    std::string block(148, '\0');
    Put32(block, 0, 5);  // game type: eight-ball
    Put32(block, 4, 1);  // room
    Put32(block, 8, 1);  // ball set
    Put32(block, 12, 1); // cue
    Put32(block, 16, 0); // table colour: red
    Put32(block, 20, 1); // level: normal
    Put32(block, 24, 0); // mode: against the computer
    block[32] = 1;       // sound
    block[35] = 1;       // light maps
    block[36] = 1;       // background
    block[37] = 1;       // high tessellation
    Put32(block, 40, 0); // ball speed: normal
    Put32(block, 44, 57);
    return block;
}

constexpr std::int32_t kContestId = 1;

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: pooldata pref.dat|contest.dat OUTPUT\n");
        return 1;
    }
    const std::string name = argv[1];
    std::string bytes;
    if (name == "pref.dat") {
        bytes = PreferenceBlock();
    } else if (name == "contest.dat") {
        bytes.assign(4, '\0');
        Put32(bytes, 0, kContestId);
    } else {
        std::fprintf(stderr, "pooldata: unknown file %s\n", name.c_str());
        return 1;
    }
    std::string error;
    if (!WriteReplacing(argv[2], bytes, error)) {
        std::fprintf(stderr, "pooldata: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
