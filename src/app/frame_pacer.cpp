// Frame pacing and the measured frame rate.
#include "app/frame_pacer.h"

#include "platform/platform.h"

FramePacer framePacer;

void SetUpFramePacer(float rateWanted) {
    framePacer = FramePacer{};
    framePacer.frameLength = static_cast<int>(1000.0f / rateWanted);
    framePacer.overlayColour = GetColor(255, 255, 255);
}

float StepFramePacer() {
    FramePacer& pacer = framePacer;
    pacer.frames += 1.0f;
    const int elapsed = pacer.lastStamp - pacer.windowStart;
    if (elapsed > pacer.windowLength) {
        pacer.rate = pacer.frames / static_cast<float>(elapsed) * 1000.0f;
        pacer.windowStart = pacer.lastStamp;
        pacer.frames = 0.0f;
    }
    // The frame lasts at least frameLength from the end of the previous wait; a slow
    // frame does not wait and no time is made up later.
    pacer.nowStamp = GetNowCount();
    pacer.wait = pacer.frameLength + pacer.lastStamp - pacer.nowStamp;
    if (pacer.wait > 0) {
        WaitTimer(pacer.wait);
    }
    pacer.lastStamp = GetNowCount();
    DrawFormatString(pacer.overlayX, pacer.overlayY, pacer.overlayColour, "fps:%0.1f",
                     static_cast<double>(pacer.rate));
    return pacer.rate;
}
