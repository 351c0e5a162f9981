// Program entry: start-up, the frame loop and shutdown.
#include "app/app.h"

#include "platform/platform.h"

int GameMain(const StartOptions& /*options*/) {
    SetMainWindowText("\x83\x4a\x83\x8b\x83\x6c\x83\x89 ver1.0");
    SetGraphMode(800, 600, 32, 60);
    ChangeWindowMode(TRUE);
    if (PlatformInit() == -1) {
        return -1;
    }
    SetWaitVSyncFlag(FALSE);
    SetDrawScreen(kScreenBack);
    while (ProcessMessage() == 0 && CheckHitKey(kKeyEscape) == 0) {
        SetBackgroundColor(0, 0, 0);
        ClearDrawScreen();
        WaitTimer(16);
        ScreenFlip();
    }
    PlatformEnd();
    return 0;
}
