// Plays a WAV held in memory, standing in for the Windows multimedia call.
#pragma once

#include <cstddef>

enum SoundFlags : unsigned {
  SND_SYNC = 0x0,    // returns when the sound has finished
  SND_ASYNC = 0x1,   // returns at once; the caller keeps the bytes alive until the sound is stopped
  SND_MEMORY = 0x4,  // the bytes are a WAV file in memory (the only source this layer knows)
};

// Non-zero when played or started, 0 when refused (no device, bytes not a WAV). A null sound stops what plays.
// Every play stops the previous sound first.
int PlaySoundMemory(const void* wav, std::size_t size, unsigned flags);
void StopSound();

// Bytes of the current sound still waiting for the audio device; 0 when nothing plays or no device is open.
std::size_t QueuedSoundBytes();
