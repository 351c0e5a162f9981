// The player's settings beyond the configuration record: the window's place and size,
// full screen, how the picture is scaled, the auto-mode speed and whether Ctrl skips only
// pages already read. Kept in settings.ini in the save folder, a small text file.
#pragma once

#include <string>
#include <string_view>

// Auto-mode speeds.
inline constexpr int kAutoSlow = 0;
inline constexpr int kAutoNormal = 1;
inline constexpr int kAutoFast = 2;

// Text speeds: five steps, slowest first; the middle one shows a character a tick.
inline constexpr int kTextSpeedSteps = 5;
inline constexpr int kTextSpeedDefault = 2;

// The characters of a page shown after it has been revealing for ticks ticks (from 1) at a
// text speed step: the first on the first tick at every speed.
int TextCharactersShown(int speed, int ticks);

struct PlayerSettings {
    bool windowPlaced = false; // windowX and windowY were kept; else the window is centred
    int windowX = 0;
    int windowY = 0;
    int windowWidth = 800;
    int windowHeight = 600;
    bool fullscreen = false;
    bool integerScaling = false; // whole multiples, sharp pixels; else smooth
    int autoSpeed = kAutoNormal;
    bool readSkip = false; // Ctrl skips only pages read before
    int textSpeed = kTextSpeedDefault;
    bool operator==(const PlayerSettings&) const = default;
};

// The settings in use; the defaults until loaded.
extern PlayerSettings playerSettings;

// Reads settings.ini over the defaults. A missing file gives the defaults; a file that is
// damaged, from another version or cannot be read gives them too, and is kept aside
// (settings.ini.bad) with a message on standard error. A text speed out of range alone
// takes the default.
void LoadPlayerSettings();
// Writes settings.ini atomically; false when it cannot be written (the old file stays).
bool SavePlayerSettings();
// The text of the file, and the reverse; false when the text is not a settings file of
// this version (out then holds the defaults).
std::string FormatPlayerSettings(const PlayerSettings& settings);
bool ParsePlayerSettings(std::string_view text, PlayerSettings* out);
