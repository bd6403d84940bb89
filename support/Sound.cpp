// WAV sounds from memory on SDL audio: one lazily opened output device fed through its queue, SDL itself loaded on
// the first sound.
#include "Sound.h"

#include <SDL.h>
#include <dlfcn.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace {

// SDL and the 30 libraries it brings (sound servers, codecs, video back ends) are opened when the first sound is
// played, not when the program starts: a start that never plays a sound does not pay for them.
struct CSdl {
  decltype(&::SDL_SetHint) SetHint = nullptr;
  decltype(&::SDL_InitSubSystem) InitSubSystem = nullptr;
  decltype(&::SDL_QuitSubSystem) QuitSubSystem = nullptr;
  decltype(&::SDL_OpenAudioDevice) OpenAudioDevice = nullptr;
  decltype(&::SDL_CloseAudioDevice) CloseAudioDevice = nullptr;
  decltype(&::SDL_PauseAudioDevice) PauseAudioDevice = nullptr;
  decltype(&::SDL_GetAudioDeviceStatus) GetAudioDeviceStatus = nullptr;
  decltype(&::SDL_ClearQueuedAudio) ClearQueuedAudio = nullptr;
  decltype(&::SDL_GetQueuedAudioSize) GetQueuedAudioSize = nullptr;
  decltype(&::SDL_QueueAudio) QueueAudio = nullptr;
  decltype(&::SDL_RWFromConstMem) RWFromConstMem = nullptr;
  decltype(&::SDL_LoadWAV_RW) LoadWAV_RW = nullptr;
  decltype(&::SDL_FreeWAV) FreeWAV = nullptr;
  decltype(&::SDL_BuildAudioCVT) BuildAudioCVT = nullptr;
  decltype(&::SDL_ConvertAudio) ConvertAudio = nullptr;
  decltype(&::SDL_GetTicks64) GetTicks64 = nullptr;
  decltype(&::SDL_Delay) Delay = nullptr;
};

template <typename Function>
bool Bind(void* library, const char* name, Function& into) {
  into = reinterpret_cast<Function>(dlsym(library, name));
  return into != nullptr;
}

// Null when the library is missing or lacks a function: then no sound plays, as without a device.
// It stays loaded for the life of the process; the host may use SDL too.
const CSdl* Sdl() {
  static const CSdl* const loaded = []() -> const CSdl* {
    void* library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library) return nullptr;
    static CSdl sdl;
    const bool all =
        Bind(library, "SDL_SetHint", sdl.SetHint) && Bind(library, "SDL_InitSubSystem", sdl.InitSubSystem) &&
        Bind(library, "SDL_QuitSubSystem", sdl.QuitSubSystem) &&
        Bind(library, "SDL_OpenAudioDevice", sdl.OpenAudioDevice) &&
        Bind(library, "SDL_CloseAudioDevice", sdl.CloseAudioDevice) &&
        Bind(library, "SDL_PauseAudioDevice", sdl.PauseAudioDevice) &&
        Bind(library, "SDL_GetAudioDeviceStatus", sdl.GetAudioDeviceStatus) &&
        Bind(library, "SDL_ClearQueuedAudio", sdl.ClearQueuedAudio) &&
        Bind(library, "SDL_GetQueuedAudioSize", sdl.GetQueuedAudioSize) &&
        Bind(library, "SDL_QueueAudio", sdl.QueueAudio) && Bind(library, "SDL_RWFromConstMem", sdl.RWFromConstMem) &&
        Bind(library, "SDL_LoadWAV_RW", sdl.LoadWAV_RW) && Bind(library, "SDL_FreeWAV", sdl.FreeWAV) &&
        Bind(library, "SDL_BuildAudioCVT", sdl.BuildAudioCVT) && Bind(library, "SDL_ConvertAudio", sdl.ConvertAudio) &&
        Bind(library, "SDL_GetTicks64", sdl.GetTicks64) && Bind(library, "SDL_Delay", sdl.Delay);
    return all ? &sdl : nullptr;
  }();
  return loaded;
}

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
    if (device_) Sdl()->CloseAudioDevice(device_);
    if (subsystemStarted_) Sdl()->QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool Open() {
    const CSdl* sdl = Sdl();
    if (!sdl) return false;
    if (device_ && sdl->GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED) Close();  // the device was lost
    if (device_) return true;
    if (!subsystemStarted_) {
      // Without this hint SDL would take Ctrl-C away from the host.
      sdl->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
      if (sdl->InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
      subsystemStarted_ = true;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = 44100;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    device_ = sdl->OpenAudioDevice(nullptr, 0, &wanted, &spec_, SDL_AUDIO_ALLOW_ANY_CHANGE);
    if (!device_) return false;
    sdl->PauseAudioDevice(device_, 0);
    return true;
  }

  void Clear() const {
    if (device_) Sdl()->ClearQueuedAudio(device_);
  }
  std::size_t Queued() const { return device_ ? Sdl()->GetQueuedAudioSize(device_) : 0; }
  SDL_AudioDeviceID Device() const { return device_; }
  const SDL_AudioSpec& Spec() const { return spec_; }

 private:
  void Close() {
    Sdl()->CloseAudioDevice(device_);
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
  SDL_RWops* stream = Sdl()->RWFromConstMem(wav, static_cast<int>(size));
  if (!stream) return std::nullopt;
  SDL_AudioSpec source{};
  Uint8* samples = nullptr;
  Uint32 length = 0;
  if (!Sdl()->LoadWAV_RW(stream, 1, &source, &samples, &length)) return std::nullopt;

  std::optional<std::vector<Uint8>> pcm;
  SDL_AudioCVT cvt{};
  const int built = Sdl()->BuildAudioCVT(&cvt, source.format, source.channels, source.freq, target.format,
                                         target.channels, target.freq);
  if (built >= 0 && length <= static_cast<Uint32>(INT_MAX)) {
    std::vector<Uint8> buffer(static_cast<std::size_t>(length) * static_cast<std::size_t>(cvt.len_mult));
    std::memcpy(buffer.data(), samples, length);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(length);
    cvt.len_cvt = cvt.len;
    if (built == 0 || Sdl()->ConvertAudio(&cvt) == 0) {
      buffer.resize(static_cast<std::size_t>(cvt.len_cvt));
      pcm = std::move(buffer);
    }
  }
  Sdl()->FreeWAV(samples);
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
  const Uint64 deadline = Sdl()->GetTicks64() + MillisecondsOf(bytes, spec) + bufferMs + kStallMarginMs;
  while (output.Queued() > 0) {
    if (Sdl()->GetTicks64() >= deadline || Sdl()->GetAudioDeviceStatus(output.Device()) != SDL_AUDIO_PLAYING) return;
    Sdl()->Delay(kPollMs);
  }
  Sdl()->Delay(static_cast<Uint32>(bufferMs));
}

int Play(const void* wav, std::size_t size, unsigned flags) {
  StopSound();
  if (!wav || size == 0) return 1;
  AudioOutput& output = Output();
  if (!output.Open()) return 0;
  const std::optional<std::vector<Uint8>> pcm = DecodeForDevice(wav, size, output.Spec());
  if (!pcm || pcm->size() > UINT32_MAX) return 0;
  if (!pcm->empty() && Sdl()->QueueAudio(output.Device(), pcm->data(), static_cast<Uint32>(pcm->size())) != 0) return 0;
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
