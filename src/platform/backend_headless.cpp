// The headless backend: no window, a virtual clock that only waits move, input from the
// input script, and no audio device, so that runs are the same byte for byte every time.
#include "platform/backend_internal.h"

#include <cstdlib>

namespace platform {
namespace {

// Headless runs need no display.
bool HeadlessHasDisplay(std::string* /*error*/) {
    return true;
}

// With KARUNERA_HEADLESS_AUDIO set, a headless run opens an audio device as a window does,
// so that a benchmark measures the mixer and its loading thread at work with frames that
// run as fast as they can (SDL_AUDIODRIVER=dummy gives a device that plays nowhere). The
// device plays in real time, not on the virtual clock, so such a run is not the same twice.
// A run that asks for a device and gets none does not start: its figures would not be
// what they claim.
bool OpenHeadless(const WindowSettings& /*settings*/, std::string* error) {
    const char* wanted = std::getenv("KARUNERA_HEADLESS_AUDIO");
    if (wanted == nullptr || *wanted == '\0') {
        return true;
    }
    std::string why;
    if (!OpenAudioDevice(&why)) {
        *error = "no audio device, which KARUNERA_HEADLESS_AUDIO asks for: " + why;
        return false;
    }
    return true;
}

void CloseHeadless() {
    CloseAudioDevice();
}

// Scripted input is applied at the end of each frame; there is nothing else to read.
void PumpHeadless() {}

void PresentHeadless(const Image& /*back*/) {}

void SetHeadlessTitle(const std::string& /*title*/) {}

} // namespace

const Backend kHeadlessBackend = {
    HeadlessHasDisplay, OpenHeadless, CloseHeadless,       PumpHeadless,
    PresentHeadless,    VirtualNow,   AdvanceVirtualClock, SetHeadlessTitle,
};

} // namespace platform
