// `karunera-tool run` as a story writer or a test calls it: exit codes and determinism.
#include "../platform/temp_root.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

namespace {

// Starts the built tool through the shell and judges it only by its exit status and the files it
// leaves in a temporary root. ExitCode throws the output away and returns -1000 when the shell did
// not exit normally, a value outside the 0 to 255 of a real exit. One test puts a table of
// argument strings through it; the other makes the same run in two separate roots and compares the
// results.
int ExitCode(const std::string& arguments) {
    const std::string command = std::string(KARUNERA_TOOL) + " " + arguments + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1000;
}

TEST(ToolRun, ExitCodes) {
    TempRoot root;
    // Only the verb matters here: `key` is accepted and the run ends by itself, while `press` has
    // to be refused with 2.
    root.Write("escape.txt", "3 key 1\n");
    root.Write("broken.txt", "3 press 1\n");
    const std::string run = "run --root " + root.path() + " ";
    // Most refusals add their bad arguments to the same valid prefix, so the root cannot be what
    // was refused.
    const std::pair<std::string, int> cases[] = {
        {"", 2},
        {"run", 2},
        {"run --root " + root.path() + "/missing --frames 1", 2},
        {run + "--frames -1", 2},
        {run + "--frames many", 2},
        {run + "--frames 1 --bogus", 2},
        {run + "--frames 1 --shot 3", 2},
        {run + "--frames 1 --shot x:a.png", 2},
        {run + "--frames 1 --shot 3:", 2},
        {run + "--frames 1 --slot 2", 2},
        {run + "--frames 1 --options 0,0,0", 2},
        {run + "--frames 1 --warp 1,2", 2},
        {run + "--frames 1 --slot 9 --warp 1,2,3", 2},
        {run + "--frames 1 --input " + root.path() + "/missing.txt", 2},
        {run + "--frames 1 --input " + root.path() + "/broken.txt", 2},
        {run + "--frames 1 --trace " + root.path() + "/missing/trace.jsonl", 2},
        {"--help", 0},
        {"run --help", 0},
        // Stopped by --frames, or ended by the program itself (Escape).
        {run + "--frames 5 --seed 3 --trace-ops GetRand,WaitTimer --trace " + root.path() +
             "/t.jsonl --shot 2:" + root.path() + "/s.png",
         0},
        {run + "--input " + root.path() + "/escape.txt", 0},
    };
    for (const auto& [arguments, code] : cases) {
        // The loop checks every case on one source line, so a failure needs the arguments to show
        // which case it was.
        SCOPED_TRACE(arguments);
        EXPECT_EQ(ExitCode(arguments), code);
    }
}

TEST(ToolRun, TwoHeadlessRunsGiveTheSameTraceAndPicturesByteForByte) {
    // Each run gets its own folder: the program writes its save files into it.
    TempRoot first;
    TempRoot second;
    for (const TempRoot* root : {&first, &second}) {
        root->Write("input.txt", "0 mouse 400 300\n20 click left\n40 wheel -1\n50 key 28\n");
        const std::string shot = " --shot ";
        ASSERT_EQ(ExitCode("run --frames 90 --seed 11 --root " + root->path() + " --input " +
                           root->path() + "/input.txt --trace " + root->path() + "/trace.jsonl" +
                           shot + "0:" + root->path() + "/0.png" + shot + "45:" + root->path() +
                           "/45.png" + shot + "89:" + root->path() + "/89.png"),
                  0);
    }
    const std::string trace = first.Read("trace.jsonl");
    // 90 frames are numbered 0 to 89: the trace must flip on 89 and must not reach 90.
    EXPECT_NE(trace.find("{\"f\":89,\"op\":\"ScreenFlip\",\"a\":[]}"), std::string::npos);
    EXPECT_EQ(trace.find("{\"f\":90,\"op\":\"ScreenFlip\""), std::string::npos);
    EXPECT_EQ(second.Read("trace.jsonl"), trace);
    for (const char* shot : {"0.png", "45.png", "89.png"}) {
        SCOPED_TRACE(shot);
        const std::string picture = first.Read(shot);
        // The PNG signature has its letters after one leading byte.
        EXPECT_EQ(picture.substr(1, 3), "PNG");
        EXPECT_EQ(second.Read(shot), picture);
    }
}

} // namespace
