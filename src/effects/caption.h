// Captions and announcements: one line of text over the scene, a caption fading in and
// out in the middle of the screen, an announcement in a framed box for a fixed time.
#pragma once

inline constexpr int kCaptionTextBytes = 256;

// Caption kinds.
inline constexpr int kCaptionBand = 0;  // on a red band, with a clock sound
inline constexpr int kCaptionTitle = 1; // bare text

// The one caption.
struct Caption {
    int kind = kCaptionBand;
    bool active = false;
    int remaining = 0;                 // ticks left
    int total = 0;                     // ticks at the start
    char text[kCaptionTextBytes] = {}; // code page 932, NUL-terminated
    int font = -1;
};

// The one announcement.
struct Announcement {
    bool active = false;
    int remaining = 0; // count left; falls twice per tick while the story runs
    char text[kCaptionTextBytes] = {};
    int font = -1;
};

// Shows text (code page 932, placeholders already replaced) for time ticks, replacing a
// caption that is shown. Text longer than the buffer is cut after its last whole
// character that fits.
void StartCaption(int kind, int time, const char* text);
// One in-game tick of the caption's clock.
void UpdateCaption();
// Ends a shown caption at once and deletes its font (leaving the in-game scene).
void CloseCaption();
// The caption, its alpha rising by 5 per tick and falling over its last 51 ticks.
void DrawCaption();
// The alpha DrawCaption uses this frame, 0..255.
int CaptionAlpha();
// The caption as it stands, for reading.
const Caption& GetCaption();

// Shows text in a framed box for 300 counts, replacing an announcement that is shown.
void StartAnnouncement(const char* text);
// One count-down step. Both the in-game update and the frame loop call it, so during
// play an announcement lasts 150 ticks.
void UpdateAnnouncement();
// The announcement box and its text.
void DrawAnnouncement();
// The announcement as it stands, for reading.
const Announcement& GetAnnouncement();

// A fresh run's state: no caption and no announcement shown.
void ResetCaptions();
