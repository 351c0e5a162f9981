// The platform library: window, drawing, text, sound, input, time, chance and files.
// The only interface through which game code reaches the operating system.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// ---------------------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------------------

inline constexpr int TRUE = 1;
inline constexpr int FALSE = 0;

// Draw target meaning the back screen that ScreenFlip presents.
inline constexpr int kScreenBack = -2;

// SetDrawBlendMode modes.
inline constexpr int kBlendNone = 0;
inline constexpr int kBlendAlpha = 1;

// SetDrawMode modes.
inline constexpr int kDrawModeNearest = 0;
inline constexpr int kDrawModeBilinear = 1;

// CreateFontToHandle types.
inline constexpr int kFontAntialiased = 0x22;
inline constexpr int kFontAntialiasedEdge = 0x23;

// PlaySoundMem play types.
inline constexpr int kPlayNormal = 0; // play and wait until it ends
inline constexpr int kPlayBack = 1;   // play once in the background
inline constexpr int kPlayLoop = 3;   // play in the background, looped

// Keyboard scan codes.
inline constexpr int kKeyEscape = 1;
inline constexpr int kKeyBackspace = 14;
inline constexpr int kKeyE = 18;
inline constexpr int kKeyR = 19;
inline constexpr int kKeyP = 25;
inline constexpr int kKeyEnter = 28;
inline constexpr int kKeyLeftCtrl = 29;
inline constexpr int kKeyA = 30;
inline constexpr int kKeyS = 31;
inline constexpr int kKeyH = 35;
inline constexpr int kKeyL = 38;
inline constexpr int kKeyC = 46;
inline constexpr int kKeyLeftAlt = 56;
inline constexpr int kKeySpace = 57;
inline constexpr int kKeyF5 = 63;
inline constexpr int kKeyF9 = 67;
inline constexpr int kKeyF11 = 87;
inline constexpr int kKeyPadEnter = 156;
inline constexpr int kKeyRightCtrl = 157;
inline constexpr int kKeyRightAlt = 184;
inline constexpr int kKeyUp = 200;
inline constexpr int kKeyPageUp = 201;
inline constexpr int kKeyLeft = 203;
inline constexpr int kKeyRight = 205;
inline constexpr int kKeyDown = 208;
inline constexpr int kKeyPageDown = 209;

// GetMouseInput bits.
inline constexpr int kMouseLeft = 1;
inline constexpr int kMouseRight = 2;

// GetJoypadInputState bits: the buttons of SDL's game-controller layout.
inline constexpr int kJoypadA = 0x0001;
inline constexpr int kJoypadB = 0x0002;
inline constexpr int kJoypadX = 0x0004;
inline constexpr int kJoypadY = 0x0008;
inline constexpr int kJoypadBack = 0x0010;
inline constexpr int kJoypadStart = 0x0020;
inline constexpr int kJoypadLeftShoulder = 0x0040;
inline constexpr int kJoypadRightShoulder = 0x0080;
inline constexpr int kJoypadUp = 0x0100;
inline constexpr int kJoypadDown = 0x0200;
inline constexpr int kJoypadLeft = 0x0400;
inline constexpr int kJoypadRight = 0x0800;

// SetWindowRect's x for a window centred on the desktop.
inline constexpr int kWindowCentred = INT32_MIN;

// SetScaleMode modes: how the screen is enlarged to the window.
inline constexpr int kScaleSmooth = 0;  // any size, filtered
inline constexpr int kScaleInteger = 1; // whole multiples, pixels kept sharp

// ---------------------------------------------------------------------------------------
// Set-up and lifetime (set-up calls come before PlatformInit)
// ---------------------------------------------------------------------------------------

int SetMainWindowText(const char* text); // window title, code page 932
int SetWindowIconID(int id);             // icon resource id (the built-in icon)
int SetAlwaysRunFlag(int flag);          // TRUE: keep running while inactive
int SetWindowStyleMode(int mode);        // 9: fixed size with title bar and buttons
// FALSE: takes the single-copy lock on the save folder (".\save") at once, before anything
// there is touched; -1, said on stderr, when another copy holds it. Held until PlatformEnd.
int SetDoubleStartValidFlag(int flag);
int SetGraphMode(int width, int height, int bits, int rate); // screen size and depth
int ChangeWindowMode(int windowed);                          // TRUE: a window, not the full screen
int SetOutApplicationLogValidFlag(int flag);                 // FALSE: write no log file
int SetUseArchiveFlag(int flag);                // TRUE: top folders may come as archives
int SetArchiveKeyString(const char* key);       // password of the archives
int SetArchiveExtension(const char* extension); // file extension of the archives
int CheckDisplay();                             // -1, said (TellPlayer) with nowhere to show
int PlatformInit();                             // opens everything; -1 on failure
int PlatformEnd();                              // closes everything
int SetWaitVSyncFlag(int flag);                 // FALSE: presenting does not wait
int SetWindowSizeChangeEnableFlag(int flag);    // TRUE: the player may resize the window
// Set-up: the window's place (x kWindowCentred: centred) and client size.
int SetWindowRect(int x, int y, int width, int height);
// The window's place and client size while windowed (the last ones while full screen);
// -1 when it was never placed (centred on the desktop).
int GetWindowRect(int* x, int* y, int* width, int* height);
int SetFullScreenFlag(int flag); // TRUE: desktop full screen (Alt+Enter and F11 toggle it)
int GetFullScreenFlag();         // TRUE while full screen
int SetScaleMode(int mode);      // kScaleSmooth or kScaleInteger
int GetScaleMode();              // kScaleSmooth or kScaleInteger
int ProcessMessage();            // pumps events; non-zero once closed
int GetActiveFlag();             // non-zero while the window is active
// Calls frame until it returns false, then end. In a browser tab the page must not be held:
// there the tab's frames call it (one every 16 ms at most) and this returns at once; when
// the game ends, its last frame stays dimmed under a line that says so.
void RunFrameLoop(bool (*frame)(), void (*end)());

// ---------------------------------------------------------------------------------------
// Time and chance
// ---------------------------------------------------------------------------------------

int GetNowCount();     // milliseconds on the platform clock
int WaitTimer(int ms); // sleeps (moves the virtual clock when headless)
int GetRand(int max);  // uniform over 0..max inclusive

// ---------------------------------------------------------------------------------------
// Input
// ---------------------------------------------------------------------------------------

int CheckHitKey(int code);                 // 1 while the key is down, else 0
int GetHitKeyStateAll(char* states);       // 256 bytes, 1 for each key that is down
int GetMouseInput();                       // kMouseLeft | kMouseRight bits of held buttons
int GetMousePoint(int* x, int* y);         // pointer on the screen (outside it on the bars)
int GetMouseWheelRotVol(int clear = TRUE); // notches since the last call, forward positive
int GetJoypadInputState();                 // kJoypad* bits of the buttons held on controllers

// ---------------------------------------------------------------------------------------
// Drawing. Colours are 0xRRGGBB. Pictures and screens are handles (-1 none).
// ---------------------------------------------------------------------------------------

int SetDrawScreen(int screen);                   // kScreenBack or a MakeScreen handle
int ClearDrawScreen();                           // fills the draw area with the background
int ScreenFlip();                                // presents the back screen; ends a frame
int SetBackgroundColor(int r, int g, int b);     // colour ClearDrawScreen uses
int SetDrawMode(int mode);                       // sampling of scaled and rotated drawing
int SetTransColor(int r, int g, int b);          // colour key of pictures loaded afterwards
int SetDrawBlendMode(int mode, int param);       // kBlendNone or kBlendAlpha with 0..255
int SetDrawBright(int r, int g, int b);          // per-channel multiply, 255 = unchanged
int SetDrawArea(int x1, int y1, int x2, int y2); // clip rectangle, x2 and y2 exclusive
unsigned GetColor(int r, int g, int b);          // 0xRRGGBB
int DrawBox(int x1, int y1, int x2, int y2, unsigned colour, int fill); // x2, y2 exclusive
int DrawLine(int x1, int y1, int x2, int y2, unsigned colour, int thickness = 1);
int LoadGraph(const char* path);                        // BMP or PNG; -1 on failure
int GetGraphSize(int handle, int* width, int* height);  // -1 for no picture
int DrawGraph(int x, int y, int handle, int trans);     // trans: skip colour-keyed pixels
int DrawTurnGraph(int x, int y, int handle, int trans); // mirrored left to right
int DrawRectGraph(int x, int y, int srcX, int srcY, int width, int height, int handle, int trans,
                  int turn); // part of a picture
int DrawRotaGraph(int x, int y, double scale, double angle, int handle, int trans,
                  int turn = FALSE); // centred on (x, y)
int DrawRotaGraph2(int x, int y, int centreX, int centreY, double scale, double angle, int handle,
                   int trans, int turn = FALSE);                    // around a given centre
int MakeScreen(int width, int height, int alpha = FALSE);           // off-screen draw target
int GetDrawScreenGraph(int x1, int y1, int x2, int y2, int handle); // copy of the target
// The draw target's rectangle (inside it) written whole as a 24-bit BMP to a save path,
// atomically; -1 when it cannot be.
int SaveDrawScreenToBMP(int x1, int y1, int x2, int y2, const char* path);
int DeleteGraph(int handle); // frees a picture or screen

// ---------------------------------------------------------------------------------------
// Text. Strings are code page 932 bytes.
// ---------------------------------------------------------------------------------------

int CreateFontToHandle(const char* face, int size, int thickness, int type); // -1 on failure
int DrawStringToHandle(int x, int y, const char* text, unsigned colour, int font,
                       unsigned edgeColour = 0);
int GetDrawStringWidthToHandle(const char* text, int byteLength, int font);   // pixels
int DrawFormatString(int x, int y, unsigned colour, const char* format, ...); // default font
int DeleteFontToHandle(int font);
// The characters of text (UTF-16) that the font has no glyph for and draws as a box.
std::u16string MissingGlyphsToHandle(const char* text, int font);

// Conversions between code page 932 and UTF-16 (NEC and IBM extensions included),
// independent of any locale. An invalid or cut-off sequence becomes U+30FB ('・') when
// read, and a character with no code page 932 form becomes '?' when written.
std::u16string Cp932ToUtf16(std::string_view text);
std::string Utf16ToCp932(std::u16string_view text);
std::string Cp932ToUtf8(std::string_view text);
std::string Utf8ToCp932(std::string_view text);
// The same without loss: false when the UTF-8 is malformed or holds a character with no
// code page 932 form; bad then gets the byte offset of that character.
bool Utf8ToCp932Exactly(std::string_view text, std::string* out, size_t* bad);
namespace platform {
// True for a byte that starts a double-byte character of code page 932.
bool IsCp932LeadByte(unsigned char byte);
// True for a byte that may follow a lead byte.
bool IsCp932TrailByte(unsigned char byte);
} // namespace platform

// ---------------------------------------------------------------------------------------
// Sound. Handles are -1 for none.
// ---------------------------------------------------------------------------------------

int LoadSoundMem(const char* path); // WAV, OGG or MP3 by content; -1 on failure
int PlaySoundMem(int handle, int playType, int topPosition = TRUE); // kPlay* types
int StopSoundMem(int handle);                     // stops; a later play may resume from here
int CheckSoundMem(int handle);                    // 1 while playing, 0 if not, -1 for no sound
int ChangeVolumeSoundMem(int volume, int handle); // 0..255 on a perceptual curve
int DeleteSoundMem(int handle);                   // stops and frees
// Effects decoded ahead of their first play, off the game's thread, into the effects kept
// decoded that LoadSoundMem finds. find runs on the mixer's loading thread and gives the
// effects' paths. Where there is no such thread (the browser build) nothing is done: each
// first play decodes its effect as it would have.
void FindSoundsAhead(std::function<std::vector<std::string>()> find);
// The same with the paths find finds in the text of the content file at path, which is
// read again on that thread, so that the frame that opens a script neither copies nor
// scans it.
void FindSoundsAheadIn(const char* path,
                       std::function<std::vector<std::string>(std::string_view text)> find);
// Once a tick: hands the effects found since to the loading thread to decode, those not
// kept or under way already (their files are located here, on the game's thread).
void DecodeSoundsFoundAhead();

// ---------------------------------------------------------------------------------------
// Content files, read through the archive layer. Handles are 0 for none.
// ---------------------------------------------------------------------------------------

// The largest text file FileRead_open reads (an act script, a map): a story's longest are
// tens of kilobytes. A larger one is refused with one line on standard error, not read.
inline constexpr uint64_t kMaxTextFileBytes = uint64_t{16} << 20;

int FileRead_open(const char* path, int async = FALSE);  // 0 on failure
int FileRead_gets(char* buffer, int size, int handle);   // one line without CR LF; -1 at end
int FileRead_scanf(int handle, const char* format, ...); // C formatted input; EOF at end
int FileRead_close(int handle);
// The bytes of the open file not yet read, for a reader that scans them in place; valid
// until the file is closed. Empty for no file and at the end.
std::string_view FileRead_rest(int handle);

// Whether a top folder of the content is there, loose or as its archive (whether or not
// the archive can be read).
bool ContentFolderPresent(const char* folder);
// Reads a whole content file (loose or from an archive); false when it cannot.
bool ReadContentFile(const char* path, std::vector<unsigned char>* bytes);
// True when a content file is there (loose or in an archive that can be read).
bool ContentFileExists(const char* path);
// The names (code page 932) of the files directly in a content folder (such as "sound"),
// loose or in the archive that stands for its top folder; in no order.
std::vector<std::string> ListContentFolder(const char* folder);
// True when the path's top folder is an archive that is there but cannot be read (damaged,
// made with another key, two entries of one name); archive gets its file name (UTF-8) and
// reason why.
bool ContentArchiveUnreadable(const char* path, std::string* archive, std::string* reason);

// ---------------------------------------------------------------------------------------
// The program's folder, save files and profile files. Paths are relative to the working
// folder, with '\' or '/', code page 932; absolute paths and ".." steps are refused.
// ---------------------------------------------------------------------------------------

int GetModuleFileNameA(char* buffer, int size); // the program's path ('\' separated)
int SetCurrentDirectoryA(const char* path);     // non-zero on success
int CreateDirectoryA(const char* path);         // non-zero when it was created
// The largest loose file read whole unless a reader sets its own limit: save files, the
// settings and the read marks hold kilobytes.
inline constexpr uint64_t kMaxWholeFileBytes = uint64_t{16} << 20;
// Reads a loose file whole; false when it cannot, or it is larger than maxBytes.
bool ReadWholeFile(const char* path, std::vector<unsigned char>* bytes,
                   uint64_t maxBytes = kMaxWholeFileBytes);
// The size in bytes of what lies at a loose path (a folder gives its own size); -1 when
// nothing is there.
int64_t LooseFileSize(const char* path);
// Replaces the file with the bytes: written to a temporary file beside it, flushed and
// renamed over it, so a failure leaves the old file whole.
bool WriteFileAtomic(const char* path, const void* bytes, size_t size);
// Saves written whole that the system's storage refused afterwards (a browser whose
// storage is full or refused keeps its files in memory until then); 0 elsewhere.
int StorageFailureCount();
// Renames the file or folder at path to path + ".bad" (".bad2", ".bad3", ... when that name
// is taken), so that a file then written in its place destroys nothing. False when nothing
// is there or it cannot be renamed; asidePath (may be null) gets the new path.
bool MoveFileAside(const char* path, std::string* asidePath);
// The largest profile file read: the name file holds a few dozen short lines.
inline constexpr uint64_t kMaxProfileBytes = uint64_t{1} << 20;
// Profile reading: the value of key in [section] of the file, or the default when
// either is missing or the file is larger than kMaxProfileBytes; at most size - 1 bytes
// are copied. Returns the bytes copied.
int GetPrivateProfileStringA(const char* section, const char* key, const char* fallback, char* out,
                             int size, const char* path);
// Says a line (UTF-8, no line end) to the player on standard error: why the game cannot
// start, or what it lacks to be seen or heard. A program with no console (UseMessageBox)
// also shows the first such line in a message box.
void TellPlayer(const std::string& line);

namespace platform {
// The lines of a settings text without their line ends (LF or CR LF); a last line without
// a line end counts, an empty text has none.
std::vector<std::string_view> TextLines(std::string_view text);
} // namespace platform
