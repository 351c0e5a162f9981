// settings.ini: one "key=value" a line, written whole by the game and read strictly, so
// that a damaged or foreign file is noticed rather than half believed.
#include "persistence/settings.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <vector>

#include "platform/platform.h"
#include "platform/save_folder.h"

// Turns the player's settings into key=value text and back, and keeps them on disk between runs.
// Loading parses the file into a scratch record, and only a text accepted to its last line
// replaces the defaults in the shared playerSettings; a rejected file is moved aside. Saving
// formats that same record. The formatter and the parser must agree on every key and value
// spelling, because one unknown key rejects the whole file.
PlayerSettings playerSettings;

namespace {

constexpr const char* kSettingsPath = ".\\save\\settings.ini";
// Compared whole, so changing this text makes files written with the old one count as foreign:
// they are set aside and the defaults used.
constexpr const char* kVersionLine = "karunera-settings=1";
// Far more than the file ever holds; anything larger is not ours.
constexpr size_t kMaxFileSize = 4096;
constexpr int kMaxWindowSide = 100000;
constexpr int kMaxWindowPlace = 1000000;
// Indexed by the auto-speed constants, so the order must follow kAutoSlow, kAutoNormal, kAutoFast.
constexpr const char* kAutoSpeedNames[] = {"slow", "normal", "fast"};

// The whole text must be the number: "800px" stops at the p and fails. A number out of range is
// refused too, but is already stored in value by then, so callers must discard the result on
// false.
bool ParseInt(std::string_view text, int low, int high, int* value) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, *value);
    return error == std::errc() && stop == end && *value >= low && *value <= high;
}

bool ParseFlag(std::string_view text, bool* value) {
    if (text != "0" && text != "1") {
        return false;
    }
    *value = text == "1";
    return true;
}

// One key=value line into the settings; false for a key or value that is not ours.
bool ParseSetting(std::string_view key, std::string_view value, PlayerSettings* out) {
    if (key == "window_x" || key == "window_y") {
        out->windowPlaced = true;
        return ParseInt(value, -kMaxWindowPlace, kMaxWindowPlace,
                        key == "window_x" ? &out->windowX : &out->windowY);
    }
    if (key == "window_width") {
        return ParseInt(value, 1, kMaxWindowSide, &out->windowWidth);
    }
    if (key == "window_height") {
        return ParseInt(value, 1, kMaxWindowSide, &out->windowHeight);
    }
    if (key == "fullscreen") {
        return ParseFlag(value, &out->fullscreen);
    }
    if (key == "scaling") {
        out->integerScaling = value == "integer";
        return value == "integer" || value == "smooth";
    }
    if (key == "auto_speed") {
        for (int speed = kAutoSlow; speed <= kAutoFast; ++speed) {
            if (value == kAutoSpeedNames[speed]) {
                out->autoSpeed = speed;
                return true;
            }
        }
        return false;
    }
    if (key == "read_skip") {
        return ParseFlag(value, &out->readSkip);
    }
    if (key == "text_speed") {
        if (!ParseInt(value, 0, kTextSpeedSteps - 1, &out->textSpeed)) {
            out->textSpeed = kTextSpeedDefault;
        }
        return true;
    }
    return false;
}

// Characters a step shows in four ticks: a quarter, a half, one, two and four a tick.
constexpr int kQuarterCharactersPerTick[kTextSpeedSteps] = {1, 2, 4, 8, 16};

} // namespace

std::string FormatPlayerSettings(const PlayerSettings& s) {
    std::string text = std::string(kVersionLine) + "\n";
    auto line = [&text](const char* key, const std::string& value) {
        text += std::string(key) + "=" + value + "\n";
    };
    if (s.windowPlaced) {
        line("window_x", std::to_string(s.windowX));
        line("window_y", std::to_string(s.windowY));
    }
    line("window_width", std::to_string(s.windowWidth));
    line("window_height", std::to_string(s.windowHeight));
    line("fullscreen", s.fullscreen ? "1" : "0");
    line("scaling", s.integerScaling ? "integer" : "smooth");
    line("auto_speed", kAutoSpeedNames[s.autoSpeed]);
    line("read_skip", s.readSkip ? "1" : "0");
    line("text_speed", std::to_string(s.textSpeed));
    return text;
}

int TextCharactersShown(int speed, int ticks) {
    const int rate = kQuarterCharactersPerTick[std::clamp(speed, 0, kTextSpeedSteps - 1)];
    return (std::max(0, 4 - rate) + std::max(0, ticks) * rate) / 4;
}

bool ParsePlayerSettings(std::string_view text, PlayerSettings* out) {
    *out = PlayerSettings{};
    // Filled line by line, so a bad line halfway leaves out at its defaults. A key that is absent
    // keeps its default, and of a repeated key the last value counts.
    PlayerSettings read;
    bool versionSeen = false;
    for (const std::string_view line : platform::TextLines(text)) {
        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (!versionSeen) {
            // The first line names the file and its version.
            if (line != kVersionLine) {
                return false;
            }
            versionSeen = true;
            continue;
        }
        // Only the first equals sign splits, so "fullscreen=1=1" yields the value "1=1", which is
        // refused.
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos ||
            !ParseSetting(line.substr(0, equals), line.substr(equals + 1), &read)) {
            return false;
        }
    }
    // Reached with nothing but blank or # lines, an empty file included.
    if (!versionSeen) {
        return false;
    }
    *out = read;
    return true;
}

void LoadPlayerSettings() {
    // A kill while saving leaves the save's temporary file behind.
    RemoveLeftoverTemporaries(kSettingsPath);
    // Covers the ways out that never reach the parser: a file that cannot be read or is over the
    // size limit.
    playerSettings = PlayerSettings{};
    std::vector<unsigned char> bytes;
    if (ReadWholeFile(kSettingsPath, &bytes)) {
        const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        if (bytes.size() <= kMaxFileSize && ParsePlayerSettings(text, &playerSettings)) {
            return;
        }
    }
    // Nothing moves on the first start, when there is no file.
    std::string aside;
    if (MoveFileAside(kSettingsPath, &aside)) {
        std::fprintf(stderr,
                     "karunera: %s is damaged or from another version; kept as %s, defaults "
                     "used\n",
                     kSettingsPath, aside.c_str());
    }
}

bool SavePlayerSettings() {
    const std::string text = FormatPlayerSettings(playerSettings);
    // Written directly, not through WriteRecordFile, so a failure here does not add to
    // FailedSaveCount.
    return WriteFileAtomic(kSettingsPath, text.data(), text.size());
}
