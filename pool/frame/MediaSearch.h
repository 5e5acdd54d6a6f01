// Finding a data file: the user folder, then the data root (together the game's "working
// folder"), then the SDK-style media folder named by CORVANTA_MEDIA_DIR. A miss is not reported
// here; the load that follows fails and says so.
#pragma once

#include "ResultCodes.h"

#include <string>
#include <string_view>

// $CORVANTA_MEDIA_DIR with a trailing "/", or "" when it is not set.
std::string GetMediaPath();

// path = the full path of the first place the file is found, ResultOk; otherwise path = name
// (slashes made forward) and ResultFail. An empty name gives ResultInvalidArgument.
HResult FindMediaFile(std::string& path, std::string_view name);
