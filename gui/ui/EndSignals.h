// The signals that end the window from outside (a logout, a closed terminal, `kill`), handled
// so that a report being saved leaves no temporary file beside its target.
#pragma once

// SIGTERM and SIGHUP end the process at once, as their default does, once the save under way
// has lost its temporary name. Nothing on Windows, which sends neither.
void InstallEndSignalHandlers();
