// A copy of the built demo game for one test, in a fresh folder of its own that is removed
// afterwards, so that the saves of runs in parallel never meet.
#pragma once

#include "../temp_folder.h"

#include <filesystem>
#include <string>

class DemoCopy {
  public:
    DemoCopy() {
        const std::filesystem::path dist = KARUNERA_DIST;
        if (!std::filesystem::exists(dist / "script") ||
            !std::filesystem::exists(dist / "graphic")) {
            return;
        }
        const std::string folder = MakeTempFolder("karunera-demo-");
        if (folder.empty()) {
            return;
        }
        root_ = platform::FsPath(folder);
        std::filesystem::copy(dist, Game(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::skip_symlinks);
    }
    ~DemoCopy() {
        ReleaseRunFiles();
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    DemoCopy(const DemoCopy&) = delete;
    DemoCopy& operator=(const DemoCopy&) = delete;

    // False when the demo's game folder has not been built (or no folder could be made).
    bool Made() const { return !root_.empty(); }
    // The fresh folder, for the test's own files, and the game folder inside it.
    const std::filesystem::path& Root() const { return root_; }
    std::filesystem::path Game() const { return root_ / "game"; }

  private:
    std::filesystem::path root_;
};
