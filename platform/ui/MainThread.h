// Running a piece of work on the main (GUI) thread from any thread.
#pragma once

#include <functional>

// Runs fn on the main thread and returns when it has finished; on the main thread itself it
// runs at once. The main thread must keep its event loop turning meanwhile.
void InvokeOnMainThread(const std::function<void()>& fn);
