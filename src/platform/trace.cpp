// The JSON Lines trace of platform calls that scripted runs write, and the one-line
// report of a file refused for its size.
#include "platform/host.h"
#include "platform/internal.h"
#include "platform/platform.h"

#include <algorithm>
#include <cstdio>

namespace platform {
namespace {

// Writes one JSON object per line to a single open file; the file, the filter and the frame number
// live in one shared record. OpenTrace sets file and filter, and both TraceCall forms ask
// TraceEnabled before they reach WriteLine, which needs an open file. The frame number is
// independent of the file: opening or closing a trace leaves it unchanged, and only ResetFrame
// takes it back to zero.
struct Trace {
    FILE* file = nullptr;
    // Names of the calls to record; an empty list records them all.
    std::vector<std::string> ops;
    int frame = 0;
};

Trace trace;

void WriteLine(const TraceArgs& line) {
    // Indent -1 keeps the object on one line; invalid UTF-8 is replaced, where the default handler
    // would throw.
    const std::string text = line.dump(-1, ' ', false, TraceArgs::error_handler_t::replace);
    std::fwrite(text.data(), 1, text.size(), trace.file);
    std::fputc('\n', trace.file);
}

} // namespace

bool OpenTrace(const std::string& file, const std::vector<std::string>& ops) {
    CloseTrace();
    trace.file = OpenHostStream(file, "wb");
    trace.ops = ops;
    return trace.file != nullptr;
}

void CloseTrace() {
    if (trace.file != nullptr) {
        std::fclose(trace.file);
        // Null marks the trace closed, so a second close does nothing.
        trace.file = nullptr;
    }
}

void FlushTrace() {
    if (trace.file != nullptr) {
        std::fflush(trace.file);
    }
}

bool TraceEnabled(const char* op) {
    if (trace.file == nullptr) {
        return false;
    }
    return trace.ops.empty() ||
           std::find(trace.ops.begin(), trace.ops.end(), op) != trace.ops.end();
}

void TraceCall(const char* op, const TraceArgs& args) {
    if (TraceEnabled(op)) {
        WriteLine(TraceArgs{{"f", trace.frame}, {"op", op}, {"a", args}});
    }
}

void TraceCall(const char* op, const TraceArgs& args, const TraceArgs& result) {
    if (TraceEnabled(op)) {
        WriteLine(TraceArgs{{"f", trace.frame}, {"op", op}, {"a", args}, {"r", result}});
    }
}

std::string TracePath(const char* path) {
    std::string text = Cp932ToUtf8(path == nullptr ? "" : path);
    // Must follow the conversion: in CP932 a backslash byte can be the second half of a character.
    // ".\a\b.bmp" ends as "a/b.bmp".
    std::replace(text.begin(), text.end(), '\\', '/');
    if (text.rfind("./", 0) == 0) {
        text.erase(0, 2);
    }
    return text;
}

void ReportOverLimit(const std::string& file, const std::string& limit) {
    std::fprintf(stderr, "karunera: %s refused: over the limit of %s\n", file.c_str(),
                 limit.c_str());
}

std::string TraceText(const char* text) {
    return Cp932ToUtf8(text == nullptr ? "" : text);
}

int CurrentFrame() {
    return trace.frame;
}

void AdvanceFrame() {
    ++trace.frame;
}

void ResetFrame() {
    trace.frame = 0;
}

} // namespace platform
