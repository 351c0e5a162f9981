// The headless backend: no window and no audio device, a virtual clock that only waits
// move, input from the input script. Runs are the same byte for byte every time.
#include "platform/backend_internal.h"

namespace platform {
namespace {

// Headless runs need no display.
bool HeadlessHasDisplay(std::string* /*error*/) {
    return true;
}

bool OpenHeadless(const WindowSettings& /*settings*/, std::string* /*error*/) {
    return true;
}

void CloseHeadless() {}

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
