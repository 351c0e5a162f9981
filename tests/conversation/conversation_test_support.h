// The conversation tests' fixture: a headless platform over a fresh program folder, with
// helpers to write scripts and pictures into it, to run ticks with scripted input and to
// read the trace of what was drawn.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

class ConversationTest : public testing::Test {
  protected:
    void TearDown() override;

    // Makes the fresh program folder (StartPlatform and RunTool do it when needed).
    void MakeFolder();
    // Runs `karunera-tool run --root <folder> --trace <file> arguments`; the exit code.
    // Trace() then reads the run's trace.
    int RunTool(const std::string& arguments);
    // Starts the platform on a fresh folder. input: the runner's input script (events by
    // frame; tick k of Tick() runs in frame k). trace: record the drawing calls.
    void StartPlatform(const std::string& input = "", bool trace = false);
    // Writes a UTF-8 text as code page 932 with CR LF line ends under the folder.
    void WriteText(const std::string& relative, const std::string& utf8) const;
    // Writes a width x height 24-bit BMP of one colour (0xRRGGBB) under the folder.
    void WriteBmp(const std::string& relative, int width, int height, unsigned colour) const;
    // Writes a talk section (UTF-8 lines, without "<TALK>") as script\talk.txt, followed
    // by the line "NEXT", and opens it; 0 when it cannot be opened.
    int OpenTalk(const std::string& section) const;
    // The window pictures of the message window, of distinct sizes.
    void WriteWindowPictures() const;
    // One logic tick as the frame loop gives it: the frame before ends, the mouse is
    // sampled, the talk player runs.
    void Tick();
    // Ticks until the talk player is inactive; the number of ticks run (at most limit).
    int TickUntilEnded(int limit = 1000);
    // The traced calls of op, in order (the trace ends when this is first called).
    std::vector<nlohmann::json> TraceOf(const std::string& op);
    // Every traced call, in order.
    std::vector<nlohmann::json> Trace();

    std::filesystem::path folder_;
    std::filesystem::path traceFile_;
    bool started_ = false;
};

// A UTF-8 text as code page 932.
std::string Sjis(const std::string& utf8);
