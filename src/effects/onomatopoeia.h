// Onomatopoeia: sound-effect words drawn as pictures that pop up around a point,
// alternately left and right of it, and fade away. Conversation pages start and stop them.
#pragma once

#include <vector>

inline constexpr int kOnomatopoeiaSlots = 10;

// One picture on screen.
struct OnomatopoeiaParticle {
    int age = 0;        // ticks since it appeared
    float alpha = 1.0f; // 1 at birth; the particle goes when it is no longer above 0
    int x = 0;          // screen position of the picture's centre
    int y = 0;
};

// One onomatopoeia.
struct OnomatopoeiaSlot {
    int uid = 0;         // the conversation page's id, used to stop it
    bool active = false; // in use
    int counter = 0;     // ticks since the start
    int remaining = 0;   // pictures still to emit
    int interval = 1;    // ticks between two emissions
    int centreX = 0;     // screen point around which pictures appear
    int centreY = 0;
    int width = 0; // size of the area in which they appear
    int height = 0;
    std::vector<OnomatopoeiaParticle> particles;
    int picture = -1;
};

// Takes the free slot with the highest index for the picture file (under the
// onomatopoeia picture folder); false when all ten are in use. An interval below 1
// counts as 1.
bool StartOnomatopoeia(int uid, const char* file, int num, int inter, int ctrX, int ctrY, int width,
                       int height);
// Removes the slot's pictures at once and releases it.
void StopOnomatopoeia(int slot);
// Every slot becomes free without deleting pictures (a conversation's end released them).
void ClearOnomatopoeia();
// One tick: ages and fades the pictures, emits the next one, frees finished slots.
void UpdateOnomatopoeia();
// Every picture at its screen position and alpha.
void DrawOnomatopoeia();
// Slot 0..9 as it stands, for reading (the talk player finds slots by uid).
const OnomatopoeiaSlot& GetOnomatopoeiaSlot(int slot);

// A fresh run's state: every onomatopoeia slot empty.
void ResetOnomatopoeia();
