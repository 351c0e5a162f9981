// Checking map files: loaded with the engine's map reader, then compared with the file's
// words for where a part stops fitting, and with the tileset for tiles and build pieces.
#include "lint/content_lint.h"

#include "lint/lint_internal.h"
#include "platform/platform.h"
#include "stage/stage_map.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace {

// One blank-separated word of the file and its line, as the formatted reads meet them.
struct MapWord {
    std::string text;
    int line = 0;
};

std::vector<MapWord> WordsOf(const std::vector<unsigned char>& bytes) {
    std::vector<MapWord> words;
    int line = 1;
    std::string current;
    for (unsigned char byte : bytes) {
        if (std::isspace(byte) == 0) {
            current.push_back(static_cast<char>(byte));
            continue;
        }
        // Empty between two blanks in a row, so runs of blanks give no empty words, which would
        // upset the counting of cells by word.
        if (!current.empty()) {
            words.push_back({current, line});
            current.clear();
        }
        line += byte == '\n' ? 1 : 0;
    }
    // A file that ends without a blank still has its last word pending here.
    if (!current.empty()) {
        words.push_back({current, line});
    }
    return words;
}

// The whole word has to be one int: "12a" stops before its end and fails, a value too large for
// int gives an error, and "-1" passes.
bool IsNumber(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// Gives words.size() when nothing matches, also when from lies past the end, so callers compare
// with the size before they index.
size_t FindWord(const std::vector<MapWord>& words, const std::string& text, size_t from = 0) {
    for (size_t i = from; i < words.size(); ++i) {
        if (words[i].text == text) {
            return i;
        }
    }
    return words.size();
}

// The part where the reader stopped: how many values it holds against the size, or the
// first value that is not a number.
void ReportUnreadPart(const StageMap& stage, const std::vector<MapWord>& words,
                      lint::Reporter* report) {
    const std::string& part = stage.unreadPart;
    const size_t open = FindWord(words, part);
    const int line = open < words.size() ? words[open].line : 0;
    const std::string closing = "</" + part.substr(1);
    // These two parts mix key words with their numbers, so counting values would say nothing; a
    // part whose tag is absent has nothing to count either.
    if (part == "<STATUS>" || part == "<BUILD>" || open == words.size()) {
        report->Error(line,
                      "the reader stops in " + part +
                          (part == "<STATUS>"  ? " (X and Y 0 to 1024, then CHIP)"
                           : part == "<BUILD>" ? " (NUM, then MAS, TOP, LFT, BTM, RIT a piece)"
                                               : "") +
                          ": everything from there on is empty");
        return;
    }
    // Without a closing tag this is words.size(), and the loop then runs into whatever follows, so
    // the next tag is reported as the word that is not a number.
    const size_t close = FindWord(words, closing, open);
    for (size_t i = open + 1; i < close; ++i) {
        if (!IsNumber(words[i].text)) {
            report->Error(words[i].line, "\"" + Cp932ToUtf8(words[i].text) + "\" in " + part +
                                             " is not a number: the map stops here");
            return;
        }
    }
    // Widened before multiplying, so the product is not computed in int. With the opening tag at
    // word 10 and the closing one at word 310 the part holds 299 values, one short of the 300
    // cells of a 20 x 15 map.
    const size_t cells = static_cast<size_t>(stage.width) * stage.height;
    report->Error(line, part + " holds " + std::to_string(close - open - 1) + " values; " +
                            std::to_string(stage.width) + " x " + std::to_string(stage.height) +
                            " cells ask for " + std::to_string(cells) + ": the map stops here");
}

// Tile numbers beyond the tileset; each layer reports its first such cell and how many.
void CheckTiles(const StageMap& stage, const std::vector<MapWord>& words, lint::Reporter* report) {
    // Both divisions drop a partial cell at the edge: a picture 10 cells wide and 4 high has 40
    // tiles, numbered 0 to 39.
    const int tiles = (stage.tilesetWidth / kCellSize) * (stage.tilesetHeight / kCellSize);
    static const char* const kLayerTags[3] = {"<LAYER1>", "<LAYER2>", "<LAYER3>"};
    for (int layer = 0; layer < 3; ++layer) {
        const size_t open = FindWord(words, kLayerTags[layer]);
        const std::vector<int>& cells = stage.layers[layer];
        size_t bad = 0;
        size_t first = 0;
        for (size_t i = 0; i < cells.size(); ++i) {
            if (cells[i] < -1 || cells[i] >= tiles) {
                // Tested before bad is raised, so first keeps the earliest bad cell and later ones
                // add to the count alone.
                first = bad == 0 ? i : first;
                ++bad;
            }
        }
        if (bad == 0) {
            continue;
        }
        // Cell 0 is the word right after the tag, so cell 45 is 46 words on. When the tag was not
        // found the sum lies past the end and the line becomes 0.
        const size_t word = open + 1 + first;
        const int line = word < words.size() ? words[word].line : 0;
        // Cells run row by row: on a map 20 wide, cell 45 is column 5, row 2. The width cannot be
        // 0 here, as LintStageMap returns before this for a map without cells.
        const int column = static_cast<int>(first) % stage.width;
        const int row = static_cast<int>(first) / stage.width;
        report->Error(line,
                      std::string(kLayerTags[layer]) + " cell (" + std::to_string(column) + ", " +
                          std::to_string(row) + ") is tile " + std::to_string(cells[first]) +
                          ", but the tileset has " + std::to_string(tiles) + " tiles (0 to " +
                          std::to_string(tiles - 1) + ", -1 empty)" +
                          (bad > 1 ? "; " + std::to_string(bad - 1) + " more cells like it" : ""));
    }
}

// Build pieces whose anchor lies off the map or whose rectangle is empty or leaves the
// tileset.
void CheckBuildPieces(const StageMap& stage, const std::vector<MapWord>& words,
                      lint::Reporter* report) {
    const int columns = stage.tilesetWidth / kCellSize;
    const int rows = stage.tilesetHeight / kCellSize;
    const int cells = stage.width * stage.height;
    size_t mas = FindWord(words, "<BUILD>");
    for (size_t i = 0; i < stage.buildPieces.size(); ++i) {
        const BuildPiece& p = stage.buildPieces[i];
        // The nth piece is matched with the nth MAS word after the tag, which is why the search
        // starts one past the last hit. Once none is left, mas stays at the end and the line is 0.
        mas = std::min(FindWord(words, "MAS", mas + 1), words.size());
        const int line = mas < words.size() ? words[mas].line : 0;
        const std::string piece = "build piece " + std::to_string(i + 1);
        if (p.anchor < 0 || p.anchor >= cells) {
            report->Error(line, piece + ": MAS " + std::to_string(p.anchor) +
                                    " is not a cell of the map (0 to " + std::to_string(cells - 1) +
                                    ")");
        }
        // Both edges belong to the piece, so TOP 2 with BTM 2 is one row and not empty. For the
        // same reason a bottom equal to the row count is already outside.
        if (p.top > p.bottom || p.left > p.right) {
            report->Error(line, piece + " is empty: TOP after BTM or LFT after RIT");
        } else if (p.top < 0 || p.left < 0 || p.bottom >= rows || p.right >= columns) {
            report->Error(line, piece + " reaches outside the tileset (" + std::to_string(columns) +
                                    " x " + std::to_string(rows) + " tiles)");
        }
    }
}

} // namespace

void LintStageMap(const std::string& name, std::vector<LintProblem>* problems,
                  const std::string& namedBy) {
    lint::Reporter report("map/" + Cp932ToUtf8(name), problems);
    std::vector<unsigned char> bytes;
    const std::string path = StageMapPath(name.c_str());
    // The file is taken twice: the raw bytes give the words and their lines, the engine's loader
    // gives the values that are checked against them.
    if (!ReadContentFile(path.c_str(), &bytes) || !LoadStageMap(name.c_str())) {
        if (!lint::InUnreadableArchive(path, &report)) {
            report.Error(0, "the map does not exist" +
                                (namedBy.empty() ? "" : " (named by " + namedBy + ")"));
        }
        return;
    }
    const StageMap& stage = CurrentStage();
    const std::vector<MapWord> words = WordsOf(bytes);
    // The check goes on after this, so mistakes in the parts read before the stop are reported in
    // the same run.
    if (!stage.unreadPart.empty()) {
        ReportUnreadPart(stage, words, &report);
    }
    if (stage.width == 0 || stage.height == 0) {
        report.Error(0, "the map has no cells");
        return;
    }
    if (stage.tileset == -1) {
        // The folder name is UTF-8 in the source while the chip name is in code page 932, so the
        // folder is converted before the two are joined.
        const std::string tileset = Utf8ToCp932(".\\graphic\\マップチップ\\") + stage.chip;
        if (!lint::InUnreadableArchive(tileset, &report)) {
            const size_t chip = FindWord(words, "CHIP");
            report.Error(chip < words.size() ? words[chip].line : 0,
                         "tileset \"" + Cp932ToUtf8(stage.chip) +
                             "\" does not exist under graphic/マップチップ or is not a picture");
        }
        // Without a picture there is no tileset size to hold tiles and pieces against.
        return;
    }
    CheckTiles(stage, words, &report);
    CheckBuildPieces(stage, words, &report);
}
