// The platform clock: real milliseconds in a window, a virtual clock when headless.
#include "platform/backend_internal.h"
#include "platform/platform.h"

namespace platform {
namespace {

// Headless time only moves when the program waits, so a run takes the same course
// however fast the machine is.
int virtualNow = 0;

} // namespace

void ResetVirtualClock() {
    virtualNow = 0;
}

int VirtualNow() {
    return virtualNow;
}

void AdvanceVirtualClock(int ms) {
    if (ms > 0) {
        virtualNow += ms;
    }
}

} // namespace platform

int GetNowCount() {
    return platform::ActiveBackend().Now();
}

int WaitTimer(int ms) {
    platform::TraceCall("WaitTimer", {ms});
    if (ms > 0) {
        platform::ActiveBackend().Sleep(ms);
    }
    return 0;
}
