// A place in the story: the bounds of its chapter, turn and act numbers (the bookmark's
// fields), the chapter ids with a meaning of their own, and the round of each chapter.
#pragma once

inline constexpr int kChapterCount = 27; // chapters 0..26
inline constexpr int kTurnCount = 8;     // turns 0..7
inline constexpr int kActCount = 20;     // acts 0..19

// Chapter ids.
inline constexpr int kChapterNone = 0;
inline constexpr int kChapterPrologue = 1;
inline constexpr int kChapterInterludeA = 16; // interludes A..D are 16..19
inline constexpr int kChapterEpilogueA = 20;  // epilogues A, B, C, H, I, J are 20..25

// The round (1..7) a chapter belongs to; 0 for the prologue, interludes, epilogues and
// chapters outside the story.
int RoundOf(int chapter);
