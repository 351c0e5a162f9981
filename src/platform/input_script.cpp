// Scripted input for headless runs: one event a line, "FRAME VERB ARGS", '#' comments.
#include "platform/backend.h"
#include "platform/backend_internal.h"
#include "platform/platform.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <iterator>
#include <sstream>

namespace platform {
namespace {

// Turns script text into timed events and plays them back, frame by frame, through the setters
// that hold the input state. LoadInputScript and QueueInput both parse into a list of their own,
// sort it by frame and only then touch the shared script, so a faulty text leaves the current one
// as it was. ApplyInputScript walks that script with a cursor that only moves forward, and it
// expects to be called with rising frame numbers.
enum class EventKind {
    Mouse,
    ButtonDown,
    ButtonUp,
    Wheel,
    KeyDown,
    KeyUp,
    Focus,
    Close,
    PadDown,
    PadUp,
    PadConnected,
    Resize,
    Fullscreen,
};

// The meaning of a and b depends on kind: a position or a size uses both. The others use a alone,
// for button bits, a key code, wheel notches or a 0/1 switch, and Close uses neither.
struct InputEvent {
    int frame = 0;
    EventKind kind = EventKind::Close;
    int a = 0;
    int b = 0;
};

// Events before next have been applied and are never looked at again. The list must stay sorted by
// frame, since ApplyInputScript stops at the first event that lies ahead.
struct InputScript {
    std::vector<InputEvent> events; // by frame, in the order of the lines
    size_t next = 0;                // first event not yet applied
};

InputScript script;

// The whole word must be a number that fits an int: "12x" stops at the x and is refused. So is
// "+5", because from_chars takes no plus sign, while "-5" is accepted.
bool ParseInt(const std::string& word, int* value) {
    const char* end = word.data() + word.size();
    const auto [stop, error] = std::from_chars(word.data(), end, *value);
    return error == std::errc() && stop == end;
}

bool ParseButton(const std::string& word, int* bits) {
    if (word == "left") {
        *bits = kMouseLeft;
    } else if (word == "right") {
        *bits = kMouseRight;
    } else {
        return false;
    }
    return true;
}

// The limits match the 256 key slots of the input state.
bool ParseKey(const std::string& word, int* code) {
    return ParseInt(word, code) && *code >= 0 && *code <= 255;
}

// SDL's game-controller button names.
bool ParsePadButton(const std::string& word, int* bits) {
    static const std::pair<const char*, int> kButtons[] = {
        {"a", kJoypadA},
        {"b", kJoypadB},
        {"x", kJoypadX},
        {"y", kJoypadY},
        {"back", kJoypadBack},
        {"start", kJoypadStart},
        {"leftshoulder", kJoypadLeftShoulder},
        {"rightshoulder", kJoypadRightShoulder},
        {"dpup", kJoypadUp},
        {"dpdown", kJoypadDown},
        {"dpleft", kJoypadLeft},
        {"dpright", kJoypadRight},
    };
    for (const auto& [name, bit] : kButtons) {
        if (word == name) {
            *bits = bit;
            return true;
        }
    }
    return false;
}

// "pad down|up|press BUTTON" or "pad add|remove".
bool ParsePad(int frame, const std::vector<std::string>& words, std::vector<InputEvent>* events,
              std::string* reason) {
    *reason = "pad takes down, up or press and a button, or add or remove";
    // The reason is filled in beforehand for the failing returns below; ParseEvents ignores it
    // when the line is accepted.
    if (words.size() == 3 && (words[2] == "add" || words[2] == "remove")) {
        events->push_back({frame, EventKind::PadConnected, words[2] == "add", 0});
        return true;
    }
    // With any other word count this is empty, so the test below fails on it before words[3] is
    // read.
    const std::string& how = words.size() == 4 ? words[2] : std::string();
    int bits = 0;
    if ((how != "down" && how != "up" && how != "press") || !ParsePadButton(words[3], &bits)) {
        return false;
    }
    if (how != "up") {
        events->push_back({frame, EventKind::PadDown, bits, 0});
    }
    // "10 pad press a" gives PadDown on frame 10 and PadUp on frame 11; "up" alone keeps the
    // line's own frame.
    if (how != "down") {
        events->push_back({how == "up" ? frame : frame + 1, EventKind::PadUp, bits, 0});
    }
    return true;
}

// Reads the events of one line (a click or a key press gives two); false with a reason
// when the line is not an event.
bool ParseLine(const std::string& line, std::vector<InputEvent>* events, std::string* reason) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    // A blank line, or one that held only a comment, is accepted and adds no events.
    if (words.empty()) {
        return true;
    }
    // A click or a key press is released on the frame after its own, which must exist.
    int frame = 0;
    if (!ParseInt(words[0], &frame) || frame < 0 || frame == INT_MAX) {
        *reason = "the frame must be a number from 0 to " + std::to_string(INT_MAX - 1);
        return false;
    }
    if (words.size() < 2) {
        *reason = "an event is missing";
        return false;
    }
    const std::string& verb = words[1];
    const size_t argCount = words.size() - 2;
    // Must be tested first in each condition: the || then stops before words[2] or words[3] is
    // read on a line that is too short. Most branches replace its reason with their own; "close"
    // keeps it.
    auto expect = [&](size_t count) {
        if (argCount != count) {
            *reason = verb + " takes " + std::to_string(count) + " argument(s)";
            return false;
        }
        return true;
    };
    int a = 0;
    int b = 0;
    if (verb == "mouse") {
        if (!expect(2) || !ParseInt(words[2], &a) || !ParseInt(words[3], &b)) {
            *reason = "mouse takes X Y";
            return false;
        }
        events->push_back({frame, EventKind::Mouse, a, b});
    } else if (verb == "down" || verb == "up" || verb == "click") {
        if (!expect(1) || !ParseButton(words[2], &a)) {
            *reason = verb + " takes left or right";
            return false;
        }
        // "5 click left" passes both tests and gives ButtonDown on frame 5 and ButtonUp on frame
        // 6, so the button is held across a frame boundary. "down" and "up" pass one test each.
        if (verb != "up") {
            events->push_back({frame, EventKind::ButtonDown, a, 0});
        }
        if (verb != "down") {
            events->push_back({verb == "up" ? frame : frame + 1, EventKind::ButtonUp, a, 0});
        }
    } else if (verb == "wheel") {
        if (!expect(1) || !ParseInt(words[2], &a)) {
            *reason = "wheel takes a number of notches";
            return false;
        }
        events->push_back({frame, EventKind::Wheel, a, 0});
    } else if (verb == "keydown" || verb == "keyup" || verb == "key") {
        if (!expect(1) || !ParseKey(words[2], &a)) {
            *reason = verb + " takes a key code from 0 to 255";
            return false;
        }
        if (verb != "keyup") {
            events->push_back({frame, EventKind::KeyDown, a, 0});
        }
        if (verb != "keydown") {
            events->push_back({verb == "keyup" ? frame : frame + 1, EventKind::KeyUp, a, 0});
        }
    } else if (verb == "focus") {
        if (!expect(1) || (words[2] != "0" && words[2] != "1")) {
            *reason = "focus takes 0 or 1";
            return false;
        }
        events->push_back({frame, EventKind::Focus, words[2] == "1", 0});
    } else if (verb == "close") {
        if (!expect(0)) {
            return false;
        }
        events->push_back({frame, EventKind::Close, 0, 0});
    } else if (verb == "pad") {
        // The number of arguments varies with the pad action, so ParsePad does its own counting.
        return ParsePad(frame, words, events, reason);
    } else if (verb == "resize") {
        // Zero and negative sizes are refused here, whereas mouse positions may be negative.
        if (!expect(2) || !ParseInt(words[2], &a) || !ParseInt(words[3], &b) || a < 1 || b < 1) {
            *reason = "resize takes a width and a height of at least 1";
            return false;
        }
        events->push_back({frame, EventKind::Resize, a, b});
    } else if (verb == "fullscreen") {
        if (!expect(1) || (words[2] != "0" && words[2] != "1")) {
            *reason = "fullscreen takes 0 or 1";
            return false;
        }
        events->push_back({frame, EventKind::Fullscreen, words[2] == "1", 0});
    } else {
        *reason = "unknown event " + verb;
        return false;
    }
    return true;
}

// Goes through the same setters as the rest of the input, so their rules hold for scripts too: a
// KeyDown for Enter while Alt is held toggles fullscreen and is not recorded as a key.
void Apply(const InputEvent& event) {
    switch (event.kind) {
    case EventKind::Mouse:
        SetMousePosition(event.a, event.b);
        break;
    case EventKind::ButtonDown:
        SetMouseButton(event.a, true);
        break;
    case EventKind::ButtonUp:
        SetMouseButton(event.a, false);
        break;
    case EventKind::Wheel:
        AddWheel(event.a);
        break;
    case EventKind::KeyDown:
        SetKeyDown(event.a, true);
        break;
    case EventKind::KeyUp:
        SetKeyDown(event.a, false);
        break;
    case EventKind::Focus:
        SetFocus(event.a != 0);
        break;
    case EventKind::Close:
        RequestClose();
        break;
    case EventKind::PadDown:
        SetPadButtons(event.a, true);
        break;
    case EventKind::PadUp:
        SetPadButtons(event.a, false);
        break;
    case EventKind::PadConnected:
        SetPadConnected(event.a != 0);
        break;
    case EventKind::Resize:
        SetDrawableSize(event.a, event.b);
        break;
    case EventKind::Fullscreen:
        SetFullScreenFlag(event.a);
        break;
    }
}

// Reads the lines of an input file into events sorted by frame (stable, so events of one
// frame keep their order).
bool ParseEvents(std::string_view text, std::vector<InputEvent>* events, std::string* error) {
    std::istringstream in{std::string(text)};
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        // Counts blank and comment lines as well, so the number in an error matches the line in
        // the text.
        ++lineNumber;
        // Without a '#', find gives npos and substr keeps the whole line. "5 close # done" becomes
        // "5 close ", and the trailing space is dropped when the line is split into words.
        line = line.substr(0, line.find('#'));
        std::string reason;
        if (!ParseLine(line, events, &reason)) {
            *error = "line " + std::to_string(lineNumber) + ": " + reason;
            return false;
        }
    }
    // Sorting is needed even for a script written in order, because releases land a frame later:
    // "5 click left" followed by "5 wheel 1" yields frames 5, 6, 5, and the wheel must move ahead
    // of the release.
    std::stable_sort(events->begin(), events->end(),
                     [](const InputEvent& x, const InputEvent& y) { return x.frame < y.frame; });
    return true;
}

} // namespace

bool LoadInputScript(std::string_view text, std::string* error) {
    std::vector<InputEvent> events;
    if (!ParseEvents(text, &events, error)) {
        return false;
    }
    // Replaces whatever was left of the earlier script and starts from its first event.
    script = InputScript{std::move(events), 0};
    return true;
}

// Frames here are absolute, not counted from now. An event whose frame has already passed is
// applied at the next ApplyInputScript call.
bool QueueInput(std::string_view text, std::string* error) {
    std::vector<InputEvent> events;
    if (!ParseEvents(text, &events, error)) {
        return false;
    }
    // The events still to come and the new ones, merged in frame order.
    std::vector<InputEvent> pending(script.events.begin() + script.next, script.events.end());
    std::vector<InputEvent> merged;
    merged.reserve(pending.size() + events.size());
    // On equal frames merge takes from the first range first, so events already waiting go before
    // new ones: waiting 8, 12 and new 8, 10 give old 8, new 8, 10, 12.
    std::merge(pending.begin(), pending.end(), events.begin(), events.end(),
               std::back_inserter(merged),
               [](const InputEvent& x, const InputEvent& y) { return x.frame < y.frame; });
    // Events already applied were left out of the merge, so the cursor starts again at 0 without
    // repeating any.
    script = InputScript{std::move(merged), 0};
    return true;
}

void ClearInputScript() {
    script = InputScript{};
}

void ApplyInputScript(int frame) {
    // Uses <= so that skipped frames are caught up: after a call for frame 3, a call for frame 6
    // applies the events of 4, 5 and 6 in order. A repeated call for the same frame finds nothing
    // left to do.
    while (script.next < script.events.size() && script.events[script.next].frame <= frame) {
        Apply(script.events[script.next]);
        ++script.next;
    }
}

} // namespace platform
