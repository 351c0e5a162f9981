// The camera: timed transitions between map pixels and following an actor.
#include "stage/camera.h"

#include <algorithm>

#include "stage/actors.h"
#include "stage/stage_internal.h"

namespace {

Camera camera;

// Map pixels the camera may be sent to, far beyond any map but safe to add to.
constexpr long long kPixelLimit = static_cast<long long>(kCellLimit) * kCellSize;

int ClampPixel(long long pixel) {
    return static_cast<int>(std::clamp(pixel, -kPixelLimit, kPixelLimit));
}

void StartTransition(int frames) {
    camera.startX = camera.targetX;
    camera.startY = camera.targetY;
    camera.framesLeft = frames;
    camera.framesTotal = frames;
}

} // namespace

const Camera& CurrentCamera() {
    return camera;
}

void ResetCamera(int x, int y) {
    StageMap& stage = EditStage();
    stage.cameraX = x;
    stage.cameraY = y;
    camera = Camera{};
    camera.targetX = x;
    camera.targetY = y;
}

void MoveCameraTo(int x, int y, int frames) {
    // A transition that starts while another runs begins at the previous target.
    StartTransition(frames);
    camera.targetX = x;
    camera.targetY = y;
    camera.follow = false;
    camera.followUid = -1;
}

void FollowActor(int uid, int frames) {
    StartTransition(frames);
    camera.follow = true;
    camera.followUid = uid;
}

void CameraCommand(int act, int posX, int posY, int masX, int masY, int time, int uid) {
    const StageMap& stage = CurrentStage();
    if (masX != -1) {
        // The centre of the cell.
        MoveCameraTo(ClampPixel(ClampCell(masX) * 32LL + 16),
                     ClampPixel(ClampCell(masY) * 32LL + 16), time);
    } else if (act == kCameraSet) {
        MoveCameraTo(ClampPixel(stage.width * kCellSize / 2 + static_cast<long long>(posX)),
                     ClampPixel(stage.height * kCellSize / 2 + static_cast<long long>(posY)), time);
    } else if (act == kCameraFollow) {
        FollowActor(uid, time);
    } else {
        MoveCameraTo(ClampPixel(stage.cameraX + static_cast<long long>(posX)),
                     ClampPixel(stage.cameraY + static_cast<long long>(posY)), time);
    }
}

void UpdateCamera() {
    StageMap& stage = EditStage();
    if (camera.follow) {
        const int index = FindActor(camera.followUid);
        if (index != -1) {
            const Actor& actor = ActorAt(index);
            camera.targetX = ActorPixelX(actor) + kCellSize / 2;
            camera.targetY = ActorPixelY(actor) + kCellSize / 2;
        }
    }
    if (camera.framesLeft < 1) {
        stage.cameraX = camera.targetX;
        stage.cameraY = camera.targetY;
        return;
    }
    // Equal steps from the start point: the first tick shows the start, the tick after
    // the last shows the target.
    const double f = static_cast<double>(camera.framesLeft) / camera.framesTotal;
    stage.cameraX = camera.targetX + static_cast<int>(f * (camera.startX - camera.targetX));
    stage.cameraY = camera.targetY + static_cast<int>(f * (camera.startY - camera.targetY));
    --camera.framesLeft;
}

void ResetCameraMotion() {
    camera = Camera{};
}
