// `karunera-tool pack`: packs a top folder into an archive that the game reads in the
// folder's place, encrypted with the archive key the build was configured with.
#include "tool.h"

#include "build_config.h"
#include "platform/archive.h"

#include <cstdio>

namespace tool {

int PackCommand(const std::string& folder, const std::string& archive) {
    std::string error;
    if (!platform::PackArchive(folder, archive, kArchiveKey, &error)) {
        std::fprintf(stderr, "karunera-tool pack: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

} // namespace tool
