// The pictures the presentation effects keep for the run.
#include "effects/presentation.h"

#include <map>

namespace {

// The map owns the handles: the dice roll and the roulette hold copies, which they set to -1
// without deleting the picture.
std::map<std::string, int> keptPictures; // by path

} // namespace

int KeptPicture(const std::string& path) {
    const auto found = keptPictures.find(path);
    if (found != keptPictures.end()) {
        return found->second;
    }
    const int handle = LoadGraph(path.c_str());
    keptPictures.emplace(path, handle);
    return handle;
}

void ReleaseKeptPictures() {
    for (auto& [path, handle] : keptPictures) {
        if (handle != -1) {
            DeleteGraph(handle);
        }
    }
    // Without this, KeptPicture would go on returning the handles just deleted.
    keptPictures.clear();
}

void ForgetKeptPictures() {
    keptPictures.clear();
}
