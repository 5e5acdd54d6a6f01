// The quellbay log kept quiet in a fuzz run: it would write a line or more for every refused
// input to the console and to its file, millions of times.
#pragma once

#include "XLog.h"
#include "XLogManager.h"

namespace fuzzing {

inline void QuietQuellbayLog()
{
    XLog* log = XLogManager::Instance()->GetLog();
    log->UseConsoleOutput(false);
    log->UseFileOutput(false);
}

} // namespace fuzzing
