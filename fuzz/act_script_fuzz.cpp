// The act script reader on any bytes, without carrying anything out: the content check
// reads the script block by block and line by line with the engine's own readers (tags,
// blocks, key lines, conversation sections) and reports what it finds.
#include "fuzz_support.h"

#include "lint/content_lint.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WriteFuzzFile("script/act.txt", FuzzBytes(data, size));
    std::vector<LintProblem> problems;
    LintActScript("act.txt", &problems);
    for (const LintProblem& problem : problems) {
        FuzzCheck(!FormatLintProblem(problem).empty(), "a problem is reported as text");
    }
    return 0;
}
