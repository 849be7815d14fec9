// Plays the WAVE resources of gui/res/sounds/. Where there is no audio device it stays silent.
#pragma once

#include "gui/ui/Hook.h"

// Starts sound resource id (":/sounds/<id>.wav"); async returns at once, otherwise it returns
// when the sound has played. Unknown ids and playback failures are ignored.
void PlaySoundResource(int id, bool async);

// Called in place of the player (tests observe the sounds this way).
CHook<void(int id, bool async)>& SoundHook();
