// Frame pacing: each frame lasts at least a fixed length, and the measured frame rate is
// drawn as a text overlay before the frame is presented.
#pragma once

// The pacer of the frame loop. Times are on the platform clock in milliseconds.
struct FramePacer {
    int frameLength = 0;    // 1000 / the rate wanted, truncated
    int wait = 0;           // the wait computed in the last step
    int lastStamp = 0;      // clock right after the last wait
    int nowStamp = 0;       // clock before the last wait
    float frames = 0.0f;    // frames counted in the current averaging window
    float rate = 0.0f;      // frames per second over the last finished window
    int windowLength = 800; // length of an averaging window
    int windowStart = 0;    // clock at which the current window began
    int overlayX = 0;       // where the rate text is drawn
    int overlayY = 0;
    unsigned overlayColour = 0; // white
};

// The frame loop's pacer.
extern FramePacer framePacer;

// Fills the pacer for the rate wanted (frames per second), overlay at (0, 0).
void SetUpFramePacer(float rateWanted);
// Once per frame before ScreenFlip: waits out the frame, measures and draws the rate.
float StepFramePacer();
