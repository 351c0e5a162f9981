// Running an act on to a line of a script without waiting for the reader: the driver of
// `karunera-tool run --at`.
#pragma once

#include "play/runner_line.h"

// Starts a run towards target: from now on ForwardFrame moves the act on.
void StartForward(const RunnerLine& target);
// Called after each presented frame until it returns false: holds the game's skip (left
// Ctrl), reads pages on with Enter and throws the dice, until the runner has read the
// target line (in a conversation: shows the page that holds it). Then lets go, once.
bool ForwardFrame(int frame);
// True once the target line was reached; ForwardArrivalFrame is then the frame.
bool ForwardArrived();
int ForwardArrivalFrame();
