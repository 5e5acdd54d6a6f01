// Reporting routines of the pool shell: ShowMessage (a printf-style box captioned "Message"),
// DebugLog (numbered entries appended to "debug.txt" in the user folder) and Trace (a hook that
// records nothing). Entries are written with CR LF so the file reads the same on every system;
// the entry counter restarts with every run while the file keeps the entries of all runs.
#pragma once

#include <string_view>

// Formats into 256 bytes (the text is cut at 255 characters) and shows it with an OK button and
// the caption "Message" through the platform message-box hook. Returns the box's result (1 = OK).
int ShowMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Appends "\r\n<n>:<text>" to "debug.txt", each LF of the text stored as CR LF too; n counts the
// entries written in this run, from 1.
// When the file cannot be opened it shows "Can't open Debug.txt (<text>)" and the counter keeps
// its value. Safe to call from any thread: entries are written one at a time.
void DebugLog(std::string_view text);

// Receives progress and error texts; records nothing. Keeps no state, callable from any thread.
void Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Number of entries written to "debug.txt" in this run.
int DebugLogEntryCount();

// Starts the numbering again at 1, as a new run of the program would.
void RestartDebugLogNumbering();
