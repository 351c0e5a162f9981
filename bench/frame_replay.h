// A frame of the game recorded from the trace of a headless run, and replayed: through
// our compositor, or through SDL's own software renderer for comparison.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The drawing operations a frame of the game uses.
enum class ReplayOp {
    SetDrawScreen,
    ClearDrawScreen,
    SetDrawBlendMode,
    SetDrawBright,
    SetDrawArea,
    DrawBox,
    DrawLine,
    DrawGraph,
    DrawTurnGraph,
    DrawRectGraph,
    DrawRotaGraph,
    DrawRotaGraph2,
    GetDrawScreenGraph,
    DrawStringToHandle,
};

// One call with its arguments in trace order: numbers in v (scale and angle in real),
// text in text, handles already those of the replaying run.
struct ReplayCall {
    ReplayOp op = ReplayOp::ClearDrawScreen;
    int v[9] = {};
    double scale = 1.0;
    double angle = 0.0;
    std::string text; // code page 932
};

// A picture or screen of the replaying run.
struct ReplayPicture {
    int handle = -1;
    bool screen = false;
    bool alphaScreen = false;
};

// The frame as the replaying run holds it: its resources made again in a fresh headless
// run over the same game folder, and its calls.
struct ReplayFrame {
    std::vector<ReplayPicture> pictures;
    std::vector<int> fonts;
    std::vector<ReplayCall> calls;
};

// Reads the trace of a headless run and prepares the calls of one frame: every picture,
// screen and font made up to that frame is made again (the platform must be configured
// for the game folder). False when the trace does not reach the frame.
bool LoadReplayFrame(const std::string& traceFile, int frame, ReplayFrame* replay);

// Draws the frame through our compositor onto the back screen, without presenting it.
void DrawReplay(const ReplayFrame& replay);

// The same frame through SDL_CreateSoftwareRenderer on an 800 x 600 surface: pictures
// and screens become textures, the draw settings texture and renderer state. SDL draws no
// text of its own, so each string is drawn once beforehand into a texture (as a program
// drawing text with a font library caches its lines) and copied each frame.
class SdlReplay {
  public:
    explicit SdlReplay(const ReplayFrame& replay);
    ~SdlReplay();
    SdlReplay(const SdlReplay&) = delete;
    SdlReplay& operator=(const SdlReplay&) = delete;
    bool Ready() const;
    void Draw() const;
    // Writes what the last Draw produced as a BMP file.
    bool Save(const std::string& bmpFile) const;

    struct State;

  private:
    State* state_;
};
