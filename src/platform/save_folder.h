// The save folder after a kill: the temporary files of saves that never finished.
#pragma once

// Removes the temporary files that a WriteFileAtomic of path cut short by a kill left beside
// it (path + ".karunera-tmp-" + six letters or digits, regular files only); the file itself
// and every other name, copies the player keeps beside it included, are left alone.
// Returns how many were removed.
int RemoveLeftoverTemporaries(const char* path);
