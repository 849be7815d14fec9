// The open files a process may hold: a run opens folders and files on many threads at once, and
// the soft limit a shell gives (often 1,024, or less where a user lowered it) may be far below
// what the system allows the process.
#pragma once

// Raises the soft limit of open files to the hard limit where the system has such limits.
void RaiseOpenFileLimit();
