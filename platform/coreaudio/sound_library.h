#pragma once
// The system's sound library, loaded on first use rather than linked: a
// process that only renders offline on the null device never maps it.

#include <alsa/asoundlib.h>

namespace platform::coreaudio {

#define SENVOLA_SOUND_LIBRARY_FUNCTIONS(X) \
    X(snd_pcm_open)                        \
    X(snd_pcm_close)                       \
    X(snd_pcm_prepare)                     \
    X(snd_pcm_drop)                        \
    X(snd_pcm_recover)                     \
    X(snd_pcm_readi)                       \
    X(snd_pcm_writei)                      \
    X(snd_pcm_hw_params)                   \
    X(snd_pcm_hw_params_malloc)            \
    X(snd_pcm_hw_params_free)              \
    X(snd_pcm_hw_params_any)               \
    X(snd_pcm_hw_params_get_channels_min)  \
    X(snd_pcm_hw_params_get_channels_max)  \
    X(snd_pcm_hw_params_test_format)       \
    X(snd_pcm_hw_params_test_rate)         \
    X(snd_pcm_hw_params_set_access)        \
    X(snd_pcm_hw_params_set_format)        \
    X(snd_pcm_hw_params_set_channels)      \
    X(snd_pcm_hw_params_set_rate_near)     \
    X(snd_pcm_hw_params_set_period_size_near) \
    X(snd_pcm_hw_params_set_buffer_size_near) \
    X(snd_device_name_hint)                \
    X(snd_device_name_get_hint)            \
    X(snd_device_name_free_hint)

// The library's functions the devices call, each of its own declared type.
struct SoundLibrary {
#define SENVOLA_SOUND_LIBRARY_MEMBER(name) decltype(&::name) name = nullptr;
    SENVOLA_SOUND_LIBRARY_FUNCTIONS(SENVOLA_SOUND_LIBRARY_MEMBER)
#undef SENVOLA_SOUND_LIBRARY_MEMBER
};

// Loads the library on the first call (from any thread) and answers its
// functions, or null when it cannot be loaded or lacks one of them: then no
// device of the system is offered or started. It is never unloaded.
const SoundLibrary* soundLibrary();

}  // namespace platform::coreaudio
