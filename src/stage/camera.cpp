// The camera: timed transitions between map pixels and following an actor.
#include "stage/camera.h"

#include <algorithm>

#include "stage/actors.h"
#include "stage/stage_internal.h"

namespace {

Camera gCamera;

// Map pixels the camera may be sent to, far beyond any map but safe to add to.
constexpr long long kPixelLimit = static_cast<long long>(kCellLimit) * kCellSize;

int ClampPixel(long long pixel) {
    return static_cast<int>(std::clamp(pixel, -kPixelLimit, kPixelLimit));
}

void StartTransition(int frames) {
    gCamera.startX = gCamera.targetX;
    gCamera.startY = gCamera.targetY;
    gCamera.framesLeft = frames;
    gCamera.framesTotal = frames;
}

} // namespace

const Camera& CurrentCamera() {
    return gCamera;
}

void ResetCamera(int x, int y) {
    StageMap& stage = EditStage();
    stage.cameraX = x;
    stage.cameraY = y;
    gCamera = Camera{};
    gCamera.targetX = x;
    gCamera.targetY = y;
}

void MoveCameraTo(int x, int y, int frames) {
    // A transition that starts while another runs begins at the previous target.
    StartTransition(frames);
    gCamera.targetX = x;
    gCamera.targetY = y;
    gCamera.follow = false;
    gCamera.followUid = -1;
}

void FollowActor(int uid, int frames) {
    StartTransition(frames);
    gCamera.follow = true;
    gCamera.followUid = uid;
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
    if (gCamera.follow) {
        const int index = FindActor(gCamera.followUid);
        if (index != -1) {
            const Actor& actor = ActorAt(index);
            gCamera.targetX = ActorPixelX(actor) + kCellSize / 2;
            gCamera.targetY = ActorPixelY(actor) + kCellSize / 2;
        }
    }
    if (gCamera.framesLeft < 1) {
        stage.cameraX = gCamera.targetX;
        stage.cameraY = gCamera.targetY;
        return;
    }
    // Equal steps from the start point: the first tick shows the start, the tick after
    // the last shows the target.
    const double f = static_cast<double>(gCamera.framesLeft) / gCamera.framesTotal;
    stage.cameraX = gCamera.targetX + static_cast<int>(f * (gCamera.startX - gCamera.targetX));
    stage.cameraY = gCamera.targetY + static_cast<int>(f * (gCamera.startY - gCamera.targetY));
    --gCamera.framesLeft;
}

void ResetCameraMotion() {
    gCamera = Camera{};
}
