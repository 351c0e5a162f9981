// Looping sounds against conversations: the talk player stops the oldest sound effect at
// each page that has a sound of its own and when a conversation ends, so a loop started
// before a conversation rarely lives through it.
#include "lint/lint_sounds.h"

#include "lint/lint_internal.h"
#include "platform/platform.h"

#include <optional>
#include <string>

namespace lint {
namespace {

struct Loop {
    std::string file; // code page 932
    int line = 0;     // of its "<SOUND>" block
};

std::string Stops(const Loop& loop) {
    return "stops the looping sound \"" + Cp932ToUtf8(loop.file) + "\" of line " +
           std::to_string(loop.line) +
           " (a page's sound and a conversation's end stop the oldest sound playing): start "
           "it after the conversation, or again after it";
}

} // namespace

void CheckLoopingSounds(const std::vector<RawLine>& lines, Reporter* report) {
    const std::string play = Utf8ToCp932("再生");
    const std::string stop = Utf8ToCp932("停止");
    const std::string loops = Utf8ToCp932("あり");
    std::vector<Loop> playing; // the loops the script has started, oldest first
    // A loop a conversation's end stopped: fine when the next block is the script's own
    // stop of it, or starts it again.
    std::optional<Loop> endStopped;
    int endLine = 0;
    auto warnEndStopped = [&]() {
        if (endStopped) {
            report->Warning(endLine, "the end of this conversation " + Stops(*endStopped));
            endStopped.reset();
        }
    };
    auto stopOldest = [&]() {
        std::optional<Loop> oldest;
        if (!playing.empty()) {
            oldest = playing.front();
            playing.erase(playing.begin());
        }
        return oldest;
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i].text;
        if (line == "<EOF>") {
            break;
        }
        if (line.size() < 3 || line.front() != '<' || line.back() != '>' || line[1] == '/') {
            continue;
        }
        const int at = static_cast<int>(i) + 1;
        const std::string closing = "</" + line.substr(1);
        if (line == "<TALK>") {
            warnEndStopped();
            for (++i; i < lines.size() && lines[i].text != closing; ++i) {
                if (lines[i].text == "<SE>" && i + 1 < lines.size()) {
                    if (const auto loop = stopOldest()) {
                        report->Warning(static_cast<int>(i) + 1,
                                        "the sound of this page " + Stops(*loop));
                    }
                }
            }
            endStopped = stopOldest();
            endLine = static_cast<int>(i) + 1;
            continue;
        }
        // The keys of the block, as the reader scans them (the last one wins).
        std::string act = play, file, loop;
        for (++i; i < lines.size() && lines[i].text != closing; ++i) {
            const std::string key = KeyOf(lines[i].text);
            const std::string value = ValueOf(lines[i].text);
            if (key == "act") {
                act = value;
            } else if (key == "file") {
                file = value;
            } else if (key == "loop") {
                loop = value;
            }
        }
        if (line == "<WAIT>") {
            continue;
        }
        if (line == "<SOUND>" && endStopped && endStopped->file == file &&
            (act == stop || loop == loops)) {
            endStopped.reset();
        }
        warnEndStopped();
        if (line != "<SOUND>") {
            continue;
        }
        if (act == play && loop == loops && !file.empty()) {
            playing.push_back({file, at});
        } else if (act == stop) {
            for (auto p = playing.begin(); p != playing.end(); ++p) {
                if (p->file == file) {
                    playing.erase(p);
                    break;
                }
            }
        }
    }
    warnEndStopped();
}

} // namespace lint
