// A headless run for the tests of the application frame, menus, records and audio: a
// fresh program folder, scripted input, an optional trace, the platform started, and the
// scene globals as start-up leaves them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class HeadlessRun {
  public:
    // inputScript: the runner's input file format; trace: record every platform call.
    explicit HeadlessRun(const std::string& inputScript = "", bool trace = false);
    ~HeadlessRun();
    HeadlessRun(const HeadlessRun&) = delete;
    HeadlessRun& operator=(const HeadlessRun&) = delete;

    // The program folder.
    const std::filesystem::path& Folder() const { return folder_; }
    // A file's bytes under the program folder; empty when it does not exist.
    std::vector<unsigned char> Read(const std::string& relative) const;
    // Writes a file under the program folder, making its folders.
    void Write(const std::string& relative, const std::vector<unsigned char>& bytes) const;
    // Ends tracing and returns the calls of one operation, in order.
    std::vector<nlohmann::json> TraceOf(const std::string& op);

  private:
    std::filesystem::path folder_;
    std::filesystem::path traceFile_;
};

// Every call of a trace file, in order.
std::vector<nlohmann::json> ReadTraceFile(const std::filesystem::path& file);

// A WAV file of silence, mono 16-bit at 8000 frames a second, lasting ms milliseconds.
std::vector<unsigned char> SilentWav(int ms);
