// State shared by the files of the platform library; nothing outside src/platform/ and
// its tests includes this.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

// A picture or a draw target: 32-bit pixels 0xAARRGGBB, rows top to bottom.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

// --- trace (trace.cpp) ---
using TraceArgs = nlohmann::ordered_json;
// True when calls of this operation are written to the trace.
bool TraceEnabled(const char* op);
// Writes one trace line {"f":frame,"op":op,"a":args} with "r" when result is given.
void TraceCall(const char* op, const TraceArgs& args);
void TraceCall(const char* op, const TraceArgs& args, const TraceArgs& result);
// A content path as the trace shows it: '\' turned into '/', a leading "./" dropped, UTF-8.
std::string TracePath(const char* path);
// One line on standard error: the file (UTF-8) was refused, being over the limit named.
void ReportOverLimit(const std::string& file, const std::string& limit);
// A code page 932 text as UTF-8 for the trace.
std::string TraceText(const char* text);
// Opens the trace file; ops empty keeps every operation.
bool OpenTrace(const std::string& file, const std::vector<std::string>& ops);
void CloseTrace();
// Writes out what the trace holds in its buffer, so the file can be read while it is open.
void FlushTrace();

// The number of the frame being run: how many ScreenFlip calls have completed.
int CurrentFrame();
void AdvanceFrame();
// Starts counting frames from 0 again (a new run).
void ResetFrame();

// --- graphics (graphics files) ---
// The back screen: what the last ScreenFlip presented, and whatever was drawn since
// (ScreenFlip clears nothing).
const Image& BackScreen();
// Frees every picture and screen, restarts handle numbering, clears the back screen to
// black and restores the default draw settings: a fresh start for each run.
void ResetGraphics();
// True when the last ScreenFlip left the back screen as the frame before it left it (the
// frame repeated the last one's drawing), so that presenting it shows nothing new.
bool BackScreenAsBefore();
// The live pictures and screens.
void CountLivePictures(int* pictures, int* screens);
// Writes a picture as a PNG file; false on failure.
bool SavePng(const Image& image, const std::string& hostPath);
// Draws a coverage mask (0 transparent .. 255 opaque, width * height bytes, rows top to
// bottom) in one colour onto the draw target at (x, y), with the draw area, blend mode
// and brightness applied. Text drawing is built on it.
void DrawCoverage(int x, int y, int width, int height, const uint8_t* coverage, unsigned colour);

// --- backends (backend files) ---
// Hands a content path the game asked for and did not find to the run's driver, if it
// asked for them.
void ReportMissingContent(const char* path);
// Called by ScreenFlip with the finished back screen: presents it, writes the
// screenshots asked for this frame, ends the frame and applies the input of the next.
void PresentFrame(const Image& back);

// --- code page 932 (cp932.cpp) ---
// The length of text without a last lead byte whose trail byte lies beyond the text.
size_t Cp932WholeLength(std::string_view text);

// --- text (text files) ---
// Deletes every font and numbers fonts from the start again, for a fresh start of each run.
void ResetText();
// The fonts made by CreateFontToHandle and not yet deleted.
int LiveFonts();

// --- text ---
// The system's font file for a family ("IPAexGothic"): fontconfig's choice, or on Windows
// the family's file or a Japanese face of the same style in the system's font folder;
// empty when there is none.
std::string FindFontFile(const std::string& family);

// --- files (file layer) ---
// Sets the folder that plays the part of the program's folder (a host path) and makes it
// the working folder.
void SetProgramFolder(const std::string& hostPath);
// A content or save path turned into a host path under the working folder: '\' to '/',
// code page 932 to UTF-8; false for an absolute path or a ".." step.
bool ToHostPath(const char* path, std::string* hostPath);
// Splits a content path into its UTF-8 folder and file names ("." and empty steps
// dropped); false for an absolute path or a ".." step.
bool SplitContentPath(const char* path, std::vector<std::string>* parts);
// parts[first..] joined with '/'.
std::string JoinParts(const std::vector<std::string>& parts, size_t first);
// Closes every open file, forgets open archives and the archive settings, and numbers
// files from the start again, for a fresh start of each run.
void ResetFiles();
// The files FileRead_open opened and FileRead_close has not yet closed.
int LiveOpenFiles();
// The working folder as a host path.
const std::string& WorkingFolder();

// A content file found but not yet read: a loose host file, or an entry of an archive.
struct ContentFile {
    std::string hostPath;  // the loose file, or the archive that holds the entry
    std::string entry;     // the entry's name in the archive; empty for a loose file
    std::string key;       // the archive's key
    std::string shownPath; // the content path as messages show it (UTF-8, '/')
    uint64_t size = 0;     // as the file system or the archive's directory says
};
// Finds the file that ReadContentFile would read for a content path, without reading
// it; false when there is none (a loose folder wins over an archive of its name).
bool LocateContentFile(const char* path, ContentFile* file);
// The same without a word to a writer's run when there is none.
bool FindContentFile(const char* path, ContentFile* file);
// Reads a located file whole. An archive entry is read from the archive kept open, or
// with fresh from one opened for this read alone, so that it may run on another thread.
bool ReadLocatedFile(const ContentFile& file, bool fresh, std::vector<unsigned char>* bytes);

// --- archives (archive files) ---
// Archives off, no key, extension "arc", no archive held open.
void ResetArchives();
// Finds the file at the path parts[1..] inside the archive that stands for the top folder
// parts[0]; false when archives are off, or the archive or entry is missing.
bool LocateArchivedFile(const std::vector<std::string>& parts, ContentFile* file);
// Reads a located archive entry whole, from the archive kept open when fresh is false,
// else from one opened for this read alone (for another thread); false when it cannot
// be read, the key does not open it, or its data is damaged.
bool ReadArchivedFile(const ContentFile& file, bool fresh, std::vector<unsigned char>* bytes);
// True when the archive that stands for the top folder parts[0] is there but cannot be
// read; reason says why.
bool ArchiveUnreadable(const std::vector<std::string>& parts, std::string* reason);
// The names (UTF-8) of the entries directly in the folder parts[1..] of the archive that
// stands for the top folder parts[0]; empty when there is no such archive or it cannot be read.
std::vector<std::string> ArchivedFolderNames(const std::vector<std::string>& parts);
// Starts deriving the keys of every archive in the working folder, off the main thread,
// so that the first files read from them find their keys ready.
void DeriveArchiveKeysAhead();
// The file name of the archive that stands for a top folder.
std::string ArchiveFileName(const std::string& folder);

} // namespace platform
