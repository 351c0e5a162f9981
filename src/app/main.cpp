// The game program: the window backend, started from the program's own folder.
#include "app/app.h"
#include "platform/backend.h"

#include <cstdio>

int main() {
    std::string error;
    if (!platform::ConfigureBackend(platform::RunOptions{}, &error)) {
        std::fprintf(stderr, "karunera: %s\n", error.c_str());
        return -1;
    }
    return GameMain(StartOptions{});
}
