// The recollection scenes that act scripts unlock for the gallery: their labels, their
// slots and the four scene-kind words.
#pragma once

#include <optional>

// Recollection slots 0..16 of the global record; slot 0 is what a flag without a valid
// label unlocks, and the gallery does not list it.
inline constexpr int kRecollectionSlots = 17;

// The scene-kind word (UTF-8) of kind 1..4; the gallery titles start with it.
const char* RecollectionKindWord(int kind);

// The slot that a "memory" label (code page 932) names, or none for any other text.
std::optional<int> RecollectionSlotOfLabel(const char* label);
