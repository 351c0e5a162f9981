// The view onto the stage: the map pixel shown at the middle of the screen, moved in
// timed transitions or following an actor.
#pragma once

struct Camera {
    bool follow = false; // the target is taken from an actor every tick
    int followUid = -1;
    int startX = 0, startY = 0;   // map pixel where the transition began
    int targetX = 0, targetY = 0; // map pixel where the camera ends up
    int framesLeft = 0;           // ticks of the transition still to run
    int framesTotal = 0;
};

// Act-word codes of the camera command.
inline constexpr int kCameraMove = 0;    // offset from where the camera is
inline constexpr int kCameraSet = 1;     // offset from the middle of the map
inline constexpr int kCameraFollow = 10; // follow an actor

// The camera (camera waits last while framesLeft > 0).
const Camera& CurrentCamera();
// Puts the camera on (x, y) at once, ending any transition or following.
void ResetCamera(int x, int y);
// Moves the camera to the map pixel (x, y) over frames ticks.
void MoveCameraTo(int x, int y, int frames);
// Follows the actor with uid, reaching it over frames ticks.
void FollowActor(int uid, int frames);
// Carries out the camera command: a cell (masX != -1) wins over the act word.
void CameraCommand(int act, int posX, int posY, int masX, int masY, int time, int uid);
// Advances the camera by one tick; after the actors and doors have moved.
void UpdateCamera();

// A fresh run's state: a camera at rest over the map's origin.
void ResetCameraMotion();
