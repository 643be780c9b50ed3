// The desktop window's beep: SDL2 audio, the device opened for a beep
// and closed again once the beeps are over. Without a device, silence.
#include "platform/platform.h"
#include "platform/sdl_host.h"

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <vector>

namespace {

using platform::sdl::Clock;
using platform::sdl::withoutStderr;

enum class AudioState { Untried, Ready, Unavailable };

struct Audio {
    SDL_AudioDeviceID device = 0;
    AudioState state = AudioState::Untried;
    SDL_AudioSpec spec{};
    Clock::time_point idleAt{};
};

Audio& audio() {
    static Audio a;
    return a;
}

// Opens the sound device for a beep. Without one, beeps stay silent.
bool openAudio() {
    Audio& s = audio();
    if (s.device) return true;
    if (s.state == AudioState::Unavailable) return false;
    s.device = withoutStderr([&]() -> SDL_AudioDeviceID {
        if (s.state == AudioState::Untried && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return 0;
        s.state = AudioState::Ready;
        SDL_AudioSpec want{};
        want.freq = 44100;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = 1024;
        return SDL_OpenAudioDevice(nullptr, 0, &want, &s.spec,
                                   SDL_AUDIO_ALLOW_FREQUENCY_CHANGE |
                                       SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    });
    if (!s.device) {
        if (s.state == AudioState::Ready) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        s.state = AudioState::Unavailable;
        return false;
    }
    SDL_PauseAudioDevice(s.device, 0);
    return true;
}

}  // namespace

namespace platform::sdl {

// An open device keeps a thread busy; it is closed once the beeps are over.
void releaseAudio(Clock::time_point now) {
    Audio& s = audio();
    if (!s.device || now < s.idleAt || SDL_GetQueuedAudioSize(s.device) > 0) return;
    withoutStderr([&] {
        SDL_CloseAudioDevice(s.device);
        return 0;
    });
    s.device = 0;
}

void closeAudio() {
    Audio& s = audio();
    if (s.device) SDL_CloseAudioDevice(s.device);
    s.device = 0;
    if (s.state == AudioState::Ready) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.state = AudioState::Untried;
}

}  // namespace platform::sdl

namespace platform {

void beep() {
    Audio& s = audio();
    if (!sdl::windowOpen()) return;
    if (!openAudio()) return;

    const int rate = s.spec.freq > 0 ? s.spec.freq : 44100;
    const int channels = s.spec.channels > 0 ? s.spec.channels : 1;
    const int frames = rate * 15 / 100;
    const Uint32 bytes = static_cast<Uint32>(frames * channels * sizeof(int16_t));
    // Beeps close together do not pile up.
    if (SDL_GetQueuedAudioSize(s.device) > bytes) return;

    const int fade = rate / 200;  // 5 ms at each end, against clicks
    const int halfPeriod = rate / (2 * 800);
    std::vector<int16_t> samples(static_cast<size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i) {
        int level = (i / halfPeriod) % 2 ? -3000 : 3000;
        int edge = i < frames - i ? i : frames - i;
        if (edge < fade) level = level * edge / fade;
        for (int c = 0; c < channels; ++c)
            samples[static_cast<size_t>(i) * channels + c] = static_cast<int16_t>(level);
    }
    SDL_QueueAudio(s.device, samples.data(), bytes);
    s.idleAt = Clock::now() + std::chrono::seconds(1);
}

}  // namespace platform
