// meshgen: writes one of corvanta's models as an X-format text file.
//   meshgen NAME OUTPUT     NAME is cue1, cue2, table1..3, room1..3 or room1light..room3light
//   meshgen --list          prints every name with its face count
#include "Models.h"
#include "WriteReplacing.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Prints the message on stderr with the tool prefix and returns 1, so callers can return its
// result straight from main as the exit status.
int Fail(const std::string& message)
{
    std::fprintf(stderr, "meshgen: %s\n", message.c_str());
    return 1;
}

// Build must accept each of these names, or --list would print it with a face count of 0 and
// report no error.
const std::vector<std::string>& Names()
{
    static const std::vector<std::string> names = {"cue1",       "cue2",  "table1",     "table2",
                                                   "table3",     "room1", "room1light", "room2",
                                                   "room2light", "room3", "room3light"};
    return names;
}

// The file text of a name; empty for an unknown one.
std::string Build(const std::string& name, std::size_t& faces)
{
    // cue2 builds style 2, and the only other name reaching here, cue1, builds style 1.
    if (name == "cue1" || name == "cue2") {
        const MeshBuilder mesh = BuildCue(name == "cue2" ? 2 : 1);
        faces = mesh.Faces().size();
        return WriteXFile(mesh, "Cue", false, nullptr);
    }
    // Only "table" plus one digit 1..3 matches, and the digit becomes a zero-based index: table1
    // calls BuildTable(0).
    if (name.size() == 6 && name.starts_with("table") && name[5] >= '1' && name[5] <= '3') {
        const MeshBuilder mesh = BuildTable(name[5] - '1');
        faces = mesh.Faces().size();
        return WriteXFile(mesh, "Table", false, nullptr);
    }
    // Matches "room" plus a digit 1..3, optionally followed by exactly "light". Unlike tables, the
    // digit is passed one-based: room2light calls BuildRoom(2).
    if (name.starts_with("room") && name.size() >= 5 && name[4] >= '1' && name[4] <= '3' &&
        (name.size() == 5 || name.substr(5) == "light")) {
        std::string lightMap;
        const MeshBuilder mesh = BuildRoom(name[4] - '0', lightMap);
        faces = mesh.Faces().size();
        if (name.size() == 5)
            return WriteXFile(mesh, "Room", false, nullptr);
        // The light variant writes one material carrying the lightMap text that BuildRoom was
        // given by reference; it is passed by address and lives only for this call.
        const Material only{"LightMap", 1.0, 1.0, 1.0, 1.0, 0.0, 0.0, lightMap};
        return WriteXFile(mesh, "Room", true, &only);
    }
    // An empty result means the name is unknown, and faces is left as the caller set it.
    return {};
}

} // namespace

int main(int argc, char** argv)
{
    // Builds every model only to count its faces; the text is discarded and no file is written.
    if (argc == 2 && std::string(argv[1]) == "--list") {
        for (const std::string& name : Names()) {
            std::size_t faces = 0;
            Build(name, faces);
            std::printf("%s %zu\n", name.c_str(), faces);
        }
        return 0;
    }
    if (argc != 3)
        return Fail("usage: meshgen NAME OUTPUT | meshgen --list");
    std::size_t faces = 0;
    const std::string text = Build(argv[1], faces);
    if (text.empty())
        return Fail(std::string("unknown model ") + argv[1]);
    std::string error;
    if (!WriteReplacing(argv[2], text, error))
        return Fail(error);
    return 0;
}
