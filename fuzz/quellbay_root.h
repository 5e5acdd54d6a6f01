// A scratch data root for the quellbay fuzz targets that read files through the data root: the
// pictures and fonts the bundled resources name, as plain stand-ins, so that a fuzzed file
// referring to them reaches past the picture loads; headless graphics; no log output.
#pragma once

#include <string>
#include <string_view>

class XGraphics;

namespace fuzzroot {

// Makes the root once (under /dev/shm when it can), points QUELLBAY_DATA_DIR and XDG_DATA_HOME
// at it and starts headless graphics. The root is removed at exit.
void Prepare();
// The headless graphics Prepare started.
XGraphics* Graphics();
// Writes resources/<name> (backslashes become slashes).
void WriteResource(std::string_view name, std::string_view bytes);

} // namespace fuzzroot
