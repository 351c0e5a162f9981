// How a program entry chooses and configures the platform backend before the game runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

struct RunOptions {
    // The folder that plays the part of the program's folder; empty: the executable's.
    std::string programFolder;
    // The headless backend (virtual clock, scripted input, no window, and no audio device
    // unless KARUNERA_HEADLESS_AUDIO asks for one) instead of the window backend.
    bool headless = false;
    std::string inputFile;                          // scripted input events; empty: none
    std::string traceFile;                          // JSON Lines trace; empty: none
    std::vector<std::string> traceOps;              // operations kept; empty: all
    std::vector<std::pair<int, std::string>> shots; // frame -> PNG file of the back screen
    int frames = -1;                                // stop after this many frames; -1: never
    // The random generator's seed. Headless runs use 0 when none is given; the window
    // backend then seeds from the operating system so every game plays differently.
    std::optional<uint64_t> seed;
    // Called after each frame is presented, with that frame's number: a driver (a test
    // player, a storyboard) reads the game's state there and queues input with QueueInput.
    std::function<void(int frame)> onFrame;
    // Called with a content path (UTF-8, as the trace writes it) each time the game asks
    // for a content file that is not there: a writer's run names what its story lacks.
    std::function<void(const std::string& path)> onMissingFile;
};

// Chooses the backend and resets every platform state (clock, frame count, input,
// random generator, sounds) for a new run; called once before the game's entry runs.
// False when an option cannot be honoured (an input file that does not parse, a trace
// file that cannot open); error then says why.
bool ConfigureBackend(const RunOptions& options, std::string* error);

// Adds events in the input-file format to those still to come; an event for a frame that
// has begun already takes effect before the next frame polls. False with "line N:
// reason" when a line is wrong (nothing is queued then).
bool QueueInput(std::string_view events, std::string* error);

// Closes what ConfigureBackend opened (the trace file); called after the game's entry
// has returned.
void FinishRun();

// True when the run was ended by RunOptions::frames rather than by the program.
bool StoppedByFrameLimit();

// How many handles of each kind are alive: made and not yet deleted. Long runs compare
// these at moments that should always look the same, to find what the game forgets to free.
struct LiveHandles {
    int pictures = 0;  // LoadGraph and other pictures
    int screens = 0;   // MakeScreen
    int fonts = 0;     // CreateFontToHandle
    int sounds = 0;    // LoadSoundMem
    int openFiles = 0; // FileRead_open
    bool operator==(const LiveHandles&) const = default;
};
LiveHandles GetLiveHandles();

// For tests of saving: before each write into a file that WriteFileAtomic is replacing,
// the hook is told how many bytes are in already and how many are left, and returns how
// many this write may take (at most what is left); 0 fails the write as a full disk
// would. The hook may also end the process there, as a crash or a power cut would. An
// empty hook (the default) lets every write through whole.
using WriteFaultHook = std::function<size_t(size_t written, size_t left)>;
void SetWriteFaultHook(WriteFaultHook hook);

// Inside RunOptions::onFrame: copies the back screen as that frame presented it
// (0xAARRGGBB, rows from the top) into pixels; false (pixels left alone) elsewhere.
bool CopyPresentedScreen(std::vector<uint32_t>* pixels);

// The video driver and the renderer the window is shown with ("x11, software"); empty
// when no window is open. Benchmarks name what they measured with it.
std::string WindowDriverName();
// The audio driver the sound device plays on ("dummy"); empty when no device is open.
std::string AudioDriverName();

// How many bytes of the content file open under handle (FileRead_open) have been read;
// -1 when no such file is open.
long long FileReadPosition(int handle);
// For a program with no console to write to (the game on Windows): the first line that
// TellPlayer says is also shown in a message box, once for the whole process. Never in a
// headless run.
void UseMessageBox();

// The program's arguments after its name, in UTF-8 (on Windows read from the system's
// wide command line, so that a name in any script arrives whole).
std::vector<std::string> ProgramArguments(int argc, char** argv);
// True when a path of the host names a folder, or a regular file.
bool IsHostFolder(const std::string& hostPath);
bool IsHostFile(const std::string& hostPath);
// The largest content file read whole: a picture at its pixel limit stored uncompressed.
inline constexpr uint64_t kMaxContentFileBytes = uint64_t{1} << 30;
// Reads a whole host file; false when it cannot, or it is larger than maxBytes.
bool ReadHostFile(const std::string& hostPath, std::vector<unsigned char>* bytes,
                  uint64_t maxBytes = kMaxContentFileBytes);
// The regular files under a host folder and its folders, as paths below it with '/'
// between names, sorted; false when the folder cannot be read.
bool ListHostFiles(const std::string& hostFolder, std::vector<std::string>* files);
// A number that changes when the host file is written, replaced or removed (from its size,
// modification time and file number); 0 when nothing is there.
uint64_t HostFileStamp(const std::string& hostPath);
// Makes a host folder and any missing folders above it; false when it cannot.
bool MakeHostFolders(const std::string& hostPath);
// Writes bytes as the whole of a file at a path of the host (UTF-8); false when it cannot.
bool WriteHostFile(const std::string& hostPath, std::string_view bytes);
// Writes pixels (0xAARRGGBB, rows from the top) as an opaque PNG file at a path of the
// host; false when it cannot.
bool WritePng(const std::string& hostPath, int width, int height,
              const std::vector<uint32_t>& pixels);

} // namespace platform
