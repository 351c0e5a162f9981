// A fresh folder that plays the part of the program's folder for one test.
#pragma once

#include "../temp_folder.h"
#include "platform/internal.h"

#include <filesystem>
#include <fstream>
#include <string>

class TempRoot {
  public:
    TempRoot() {
        path_ = MakeTempFolder("karunera-");
        platform::SetProgramFolder(path_);
    }
    ~TempRoot() {
        std::error_code ignored;
        std::filesystem::remove_all(platform::FsPath(path_), ignored);
    }
    TempRoot(const TempRoot&) = delete;
    TempRoot& operator=(const TempRoot&) = delete;

    const std::string& path() const { return path_; }

    // Writes a file under the root (relative host path, '/' separated), making its folders.
    void Write(const std::string& relative, const std::string& bytes) const {
        const std::filesystem::path file = platform::FsPath(path_ + "/" + relative);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }

    std::string Read(const std::string& relative) const {
        std::ifstream in(platform::FsPath(path_ + "/" + relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

  private:
    std::string path_;
};
