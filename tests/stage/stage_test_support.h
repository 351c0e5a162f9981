// Helpers for the stage and fade tests: a content folder in a temporary directory, the
// headless platform started on it with a trace, and small pictures and maps inside it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace stage_test {

// One content folder and one headless platform run over it; the run ends (and the
// folder goes) with the object.
class HeadlessStage {
  public:
    HeadlessStage();
    ~HeadlessStage();
    HeadlessStage(const HeadlessStage&) = delete;
    HeadlessStage& operator=(const HeadlessStage&) = delete;

    // Writes a file under the folder; the path is UTF-8 with '/' separators.
    void Write(const std::string& path, const std::string& bytes);
    // Writes a 24-bit BMP of one colour (0xRRGGBB).
    void WriteBmp(const std::string& path, int width, int height, uint32_t colour);
    // Starts the headless platform on the folder, tracing the given operations.
    void Start(const std::vector<std::string>& traceOps);
    // Ends the platform run and returns the trace lines written during it.
    std::vector<nlohmann::json> Finish();

  private:
    std::string root_;
    std::string traceFile_;
    bool running_ = false;
};

// Code page 932 form of a UTF-8 text, as the game passes names.
std::string Cp932(const std::string& utf8);

// The trace lines of one operation, in order.
std::vector<nlohmann::json> CallsOf(const std::vector<nlohmann::json>& trace,
                                    const std::string& op);

// The text of a map file: width x height cells, the tileset name, the three layers and
// the collision layer (each given in full), and build pieces as {MAS, TOP, LFT, BTM, RIT}.
struct MapSpec {
    int width = 0;
    int height = 0;
    std::string chip = "tiles.bmp";
    std::vector<int> layers[4]; // layer 1, 2, 3, collision; empty: all -1 (collision 0)
    std::vector<std::vector<int>> pieces;
};
std::string MapText(const MapSpec& map);

// Puts the stage back to empty: no map, actors, orders, items or effects.
void ResetStage();

} // namespace stage_test
