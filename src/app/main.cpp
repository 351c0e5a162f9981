// The game program: the window backend, started from the program's own folder.
#include "app/app.h"
#include "platform/backend.h"
#include "platform/platform.h"

int main() {
    // Started from Explorer the game has no console: why it cannot start, or what it
    // lacks, is shown in a message box too.
    platform::UseMessageBox();
    std::string error;
    if (!platform::ConfigureBackend(platform::RunOptions{}, &error)) {
        TellPlayer("karunera: " + error);
        return -1;
    }
    return GameMain(StartOptions{});
}
