// WAV sounds from memory on SDL audio: one lazily opened output device fed through its queue.
#include "Sound.h"

#include <SDL.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr Uint64 kStallMarginMs = 1000;  // beyond the sound's own length, after which a silent device is given up
constexpr Uint32 kPollMs = 5;

// The device is opened on the first play and closed when the library unloads; SDL itself is never quit,
// since the host may use it too.
class AudioOutput {
 public:
  AudioOutput() = default;
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;
  ~AudioOutput() {
    if (device_) SDL_CloseAudioDevice(device_);
    if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool Open() {
    if (device_ && SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED) Close();  // the device was lost
    if (device_) return true;
    if (!subsystemStarted_) {
      // Without this hint SDL would take Ctrl-C away from the host.
      SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
      subsystemStarted_ = true;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = 44100;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &spec_, SDL_AUDIO_ALLOW_ANY_CHANGE);
    if (!device_) return false;
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  void Clear() const {
    if (device_) SDL_ClearQueuedAudio(device_);
  }
  std::size_t Queued() const { return device_ ? SDL_GetQueuedAudioSize(device_) : 0; }
  SDL_AudioDeviceID Device() const { return device_; }
  const SDL_AudioSpec& Spec() const { return spec_; }

 private:
  void Close() {
    SDL_CloseAudioDevice(device_);
    device_ = 0;
  }

  bool subsystemStarted_ = false;
  SDL_AudioDeviceID device_ = 0;
  SDL_AudioSpec spec_{};
};

AudioOutput& Output() {
  static AudioOutput output;
  return output;
}

// The WAV's samples converted to the device's format; nullopt when the bytes are no WAV SDL can read.
std::optional<std::vector<Uint8>> DecodeForDevice(const void* wav, std::size_t size, const SDL_AudioSpec& target) {
  if (size > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
  SDL_RWops* stream = SDL_RWFromConstMem(wav, static_cast<int>(size));
  if (!stream) return std::nullopt;
  SDL_AudioSpec source{};
  Uint8* samples = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV_RW(stream, 1, &source, &samples, &length)) return std::nullopt;

  std::optional<std::vector<Uint8>> pcm;
  SDL_AudioCVT cvt{};
  const int built = SDL_BuildAudioCVT(&cvt, source.format, source.channels, source.freq, target.format,
                                      target.channels, target.freq);
  if (built >= 0 && length <= static_cast<Uint32>(INT_MAX)) {
    std::vector<Uint8> buffer(static_cast<std::size_t>(length) * static_cast<std::size_t>(cvt.len_mult));
    std::memcpy(buffer.data(), samples, length);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(length);
    cvt.len_cvt = cvt.len;
    if (built == 0 || SDL_ConvertAudio(&cvt) == 0) {
      buffer.resize(static_cast<std::size_t>(cvt.len_cvt));
      pcm = std::move(buffer);
    }
  }
  SDL_FreeWAV(samples);
  return pcm;
}

Uint64 MillisecondsOf(std::size_t bytes, const SDL_AudioSpec& spec) {
  const Uint64 frameBytes = static_cast<Uint64>(SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
  if (frameBytes == 0 || spec.freq <= 0) return 0;
  return bytes / frameBytes * 1000 / static_cast<Uint64>(spec.freq);
}

// Blocks until the queue has drained and the device has played its last buffer. No event loop runs meanwhile;
// a device that stops consuming is given up after the sound's length and a margin.
void WaitUntilPlayed(const AudioOutput& output, std::size_t bytes) {
  const SDL_AudioSpec& spec = output.Spec();
  const Uint64 bufferMs = spec.freq > 0 ? static_cast<Uint64>(spec.samples) * 1000 / spec.freq + 1 : 0;
  const Uint64 deadline = SDL_GetTicks64() + MillisecondsOf(bytes, spec) + bufferMs + kStallMarginMs;
  while (output.Queued() > 0) {
    if (SDL_GetTicks64() >= deadline || SDL_GetAudioDeviceStatus(output.Device()) != SDL_AUDIO_PLAYING) return;
    SDL_Delay(kPollMs);
  }
  SDL_Delay(static_cast<Uint32>(bufferMs));
}

int Play(const void* wav, std::size_t size, unsigned flags) {
  StopSound();
  if (!wav || size == 0) return 1;
  AudioOutput& output = Output();
  if (!output.Open()) return 0;
  const std::optional<std::vector<Uint8>> pcm = DecodeForDevice(wav, size, output.Spec());
  if (!pcm || pcm->size() > UINT32_MAX) return 0;
  if (!pcm->empty() && SDL_QueueAudio(output.Device(), pcm->data(), static_cast<Uint32>(pcm->size())) != 0)
    return 0;
  if (!(flags & SND_ASYNC)) WaitUntilPlayed(output, pcm->size());
  return 1;
}

}  // namespace

int PlaySoundMemory(const void* wav, std::size_t size, unsigned flags) {
  try {
    return Play(wav, size, flags);
  } catch (...) {  // a sound too large to convert is refused like any other
    return 0;
  }
}

void StopSound() { Output().Clear(); }

std::size_t QueuedSoundBytes() { return Output().Queued(); }
