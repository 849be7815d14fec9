// Plays the WAVE resources of res/sounds/. Where there is no audio device it stays silent.
#pragma once

#include <functional>

// Starts sound resource id (res/sounds/<id>.wav); async returns at once, otherwise it returns
// when the sound has played. Unknown ids and playback failures are ignored.
void PlaySoundResource(int id, bool async);

// Replaces what PlaySoundResource does (tests observe the sounds this way); an empty handler
// restores the player. Returns the previous handler (empty for the player).
using SoundHandler = std::function<void(int id, bool async)>;
SoundHandler SetSoundHandler(SoundHandler handler);
