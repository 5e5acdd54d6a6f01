// levelc: compiles one level source into the game's level file and map file.
//   levelc SOURCE OUTDIR    writes OUTDIR/<stem>.lvl and OUTDIR/<stem>.map
#include "LevelSource.h"
#include "WriteReplacing.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

// Exactly two arguments are accepted; any other count prints the usage line and exits with status
// 1.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: levelc SOURCE OUTDIR\n");
        return 1;
    }
    const std::filesystem::path source = argv[1];
    const std::filesystem::path outDir = argv[2];
    std::ifstream in(source, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "levelc: cannot read %s\n", source.c_str());
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    levelc::LevelSource level;
    levelc::CompiledLevel compiled;
    std::string error;
    const std::string name = source.stem().string();
    // Compilation runs only if parsing succeeded. Both steps report through the same error string,
    // which is printed after the source path.
    if (!levelc::ParseLevelSource(text.str(), level, error) ||
        !levelc::CompileLevel(level, name, compiled, error)) {
        std::fprintf(stderr, "%s: %s\n", source.c_str(), error.c_str());
        return 1;
    }
    std::error_code ec;
    // The error code is discarded here, so only the two writes below decide whether the run fails.
    std::filesystem::create_directories(outDir, ec);
    // The .lvl file is written first, and the .map file is attempted only if that write succeeded.
    if (!WriteReplacing(outDir / (name + ".lvl"), compiled.levelXml, error) ||
        !WriteReplacing(outDir / (name + ".map"), compiled.mapBytes, error)) {
        std::fprintf(stderr, "levelc: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
