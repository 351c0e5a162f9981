// The busy act's game folder: the demo's content linked, the act script and the map
// generated.
#include "busy_act.h"

#include "app/app.h"
#include "build_config.h"
#include "platform/archive.h"
#include "platform/backend.h"
#include "platform/platform.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include <zip.h>

namespace {

namespace fs = std::filesystem;

constexpr int kMapWidth = 25;
constexpr int kMapHeight = 19;
constexpr int kTiles = 64; // the lab tileset: 8 x 8 tiles
constexpr int kBuildPieces = 40;

// The files the scenario table names at the busy position and the one after it.
constexpr const char* kScriptName = "PRLG_ACT04.txt";
constexpr const char* kNextScriptName = "PRLG_ACT05.txt";
constexpr const char* kMapName = "研究室（８人椅子）.txt";
constexpr const char* kLongMusicName = "long_music.mp3";

// Writes UTF-8 text as the code page 932 file with CR LF line ends that the game reads.
void WriteCp932(const fs::path& path, const std::string& utf8) {
    std::string bytes;
    for (const char c : Utf8ToCp932(utf8)) {
        if (c == '\n') {
            bytes += '\r';
        }
        bytes += c;
    }
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

// Every cell of the ground layer tiled, the second layer on most cells, the overhead
// layer on a quarter of them, and build pieces of 2 x 2 tiles spread over the rows.
std::string MapText() {
    std::ostringstream map;
    map << "<STATUS>\nX\t= " << kMapWidth << "\nY\t= " << kMapHeight << "\nCHIP\t= lab.bmp\n"
        << "</STATUS>\n";
    const int cells = kMapWidth * kMapHeight;
    for (int layer = 1; layer <= 3; ++layer) {
        map << "<LAYER" << layer << ">\n";
        for (int cell = 0; cell < cells; ++cell) {
            const bool drawn =
                layer == 1 || (layer == 2 && cell % 5 != 0) || (layer == 3 && cell % 4 == 0);
            map << (drawn ? (cell * 7 + layer * 13) % kTiles : -1) << '\n';
        }
        map << "</LAYER" << layer << ">\n";
    }
    map << "<COLLISION>\n";
    for (int cell = 0; cell < cells; ++cell) {
        map << "0\n";
    }
    map << "</COLLISION>\n<BUILD>\nNUM\t= " << kBuildPieces << '\n';
    for (int i = 0; i < kBuildPieces; ++i) {
        const int column = (i * 5) % (kMapWidth - 2);
        const int row = 2 + (i * 3) % (kMapHeight - 2);
        const int tile = (i * 11) % (kTiles - 9);
        map << "MAS\t= " << column + row * kMapWidth << "\nTOP\t= " << tile / 8
            << "\nLFT\t= " << tile % 8 << "\nBTM\t= " << tile / 8 + 1 << "\nRIT\t= " << tile % 8 + 1
            << '\n';
    }
    map << "</BUILD>\n";
    return map.str();
}

// A conversation page: three standing pictures entering (or switching to new pictures).
std::string Page(const char* const files[3], bool first, const std::string& text) {
    static const int kOffsets[3] = {-250, 0, 250};
    std::ostringstream page;
    page << "<SET>\n";
    for (int i = 0; i < 3; ++i) {
        page << "<STAND>\nuid\t= " << 10 * (i + 1) << "\nact\t= " << (first ? "登場" : "切替")
             << "\nfile\t= " << files[i] << '\n';
        if (first) {
            page << "pos_x\t= " << kOffsets[i] << '\n';
        }
        page << "</STAND>\n";
    }
    page << "<TEXT>\ntext\t= " << text << "\n</TEXT>\n";
    if (first) {
        page << "<ONOMATO>\nuid\t= 1\nstate\t= 開始\nfile\t= zawa.bmp\nnum\t= 40\ninter\t= 2\n"
             << "ctr_x\t= 400\nctr_y\t= 260\nwidth\t= 600\nheight\t= 300\n</ONOMATO>\n";
    }
    page << "</SET>\n";
    return page.str();
}

// The eight actors placed and sent walking along their rows and back, long enough to be
// on the move all act, and the items laid out.
std::string CastText() {
    static const char* const kCast[8] = {"senior", "frivolous", "girlfriend", "pal",
                                         "sister", "crab",      "junior",     "hero"};
    std::ostringstream script;
    for (int i = 0; i < 8; ++i) {
        script << "<APPEAR>\nname\t= " << kCast[i] << "\ntype\t= 自動\nuid\t= " << i + 1
               << "\nmas_x\t= " << 3 + (i % 2) * 2 << "\nmas_y\t= " << 3 + i * 2
               << "\nface\t= 3\n</APPEAR>\n";
    }
    for (int leg = 0; leg < 4; ++leg) {
        for (int i = 0; i < 8; ++i) {
            script << "<ACT>\nact\t= 歩く\nuid\t= " << i + 1
                   << "\nmas_x\t= " << (leg % 2 ? -16 : 16) << "\nmas_y\t= 0\n</ACT>\n";
        }
    }
    script << "<ITEM>\nact\t= カルネラ１\n</ITEM>\n<ITEM>\nact\t= 炬燵\n</ITEM>\n"
           << "<FADE>\ntype\t= フェードアウト（早）\n</FADE>\n<WAIT>\ntype\t= フェード\n</WAIT>\n";
    return script.str();
}

std::string ScriptText(BusyActKind kind) {
    std::ostringstream script;
    if (kind == BusyActKind::ActChange) {
        script << "<BGM>\nact\t= 再生\nfile\t= " << kLongMusicName << "\nstate\t= ループ\n</BGM>\n";
    }
    script << CastText();
    if (kind == BusyActKind::Skipping) {
        // No conversation: skipping runs ten ticks a frame only outside conversations.
        script << "<ROULETTE>\nstop\t= 黄緑\n</ROULETTE>\n<WAIT>\ntype\t= 時間\ntime\t= 3000\n"
               << "</WAIT>\n<EOF>\n";
        return script.str();
    }
    static const char* const kFirst[3] = {"senior_normal.bmp", "pal_normal.bmp",
                                          "girlfriend_normal.bmp"};
    static const char* const kSecond[3] = {"senior_smile.bmp", "pal_surprised.bmp",
                                           "girlfriend_angry.bmp"};
    script
        << "<TALK>\n"
        << Page(kFirst, true, "【&SENIOR_N】＠さあ、ルーレットを回しましょう。＠誰に当たるかな。")
        << Page(kSecond, false, "【&PAL_N】＠うわっ、止まるな、止まるなよ……！＠頼む！")
        << "</TALK>\n<ROULETTE>\nstop\t= 黄緑\n</ROULETTE>\n<WAIT>\ntype\t= 会話\n</WAIT>\n<EOF>\n";
    return script.str();
}

// The cast, then about 320 KB (times scale) of instant blocks that all take effect in one
// tick: orders that finish at their first visit (turns, pauses, hops, placings) for the
// eight actors, balloons and items set and removed.
std::string LongScriptText(int scale) {
    static const char* const kCast[8] = {"senior", "frivolous", "girlfriend", "pal",
                                         "sister", "crab",      "junior",     "hero"};
    std::ostringstream script;
    for (int i = 0; i < 8; ++i) {
        script << "<APPEAR>\nname\t= " << kCast[i] << "\ntype\t= 自動\nuid\t= " << i + 1
               << "\nmas_x\t= " << 3 + i << "\nmas_y\t= 5\nface\t= 0\n</APPEAR>\n";
    }
    const size_t bytes = size_t(scale) * kLongScriptBytes;
    for (int block = 0; size_t(script.tellp()) < bytes; ++block) {
        const int uid = block % 8 + 1;
        switch (block % 6) {
        case 0:
            script << "<ACT>\nact\t= 向く\nuid\t= " << uid << "\nface\t= " << block % 4
                   << "\n</ACT>\n";
            break;
        case 1:
            script << "<ACT>\nact\t= 待機\nuid\t= " << uid << "\ntime\t= 0\n</ACT>\n";
            break;
        case 2:
            script << "<ACT>\nact\t= ジャンプ\nuid\t= " << uid << "\n</ACT>\n";
            break;
        case 3:
            script << "<ACT>\nact\t= 位置\nuid\t= " << uid << "\nmas_x\t= " << 3 + block % 16
                   << "\nmas_y\t= 5\nface\t= 0\n</ACT>\n";
            break;
        case 4:
            script << "<BALOON>\nuid\t= " << uid << "\ntype\t= 疑問\n</BALOON>\n";
            break;
        default:
            script << "<ITEM>\nact\t= セット\nindex\t= 1\nuid\t= " << uid
                   << "\nmas_x\t= " << block % 20
                   << "\nmas_y\t= 9\n</ITEM>\n<ITEM>\nact\t= 削除\nuid\t= " << uid << "\n</ITEM>\n";
            break;
        }
    }
    script << "<WAIT>\ntype\t= 時間\ntime\t= 3000\n</WAIT>\n<EOF>\n";
    return script.str();
}

// The act before the act change: a moment on the same map, then the story moves on.
std::string ShortActText() {
    return "<WAIT>\ntype\t= 時間\ntime\t= 30\n</WAIT>\n<EOF>\n";
}

} // namespace

std::string DemoFolder() {
    return KARUNERA_DIST;
}

namespace {

// A scratch folder with the demo's content linked into it: the whole folders named, and
// each file of the folders whose files the caller may replace. Empty when the demo
// folder is missing.
fs::path LinkDemo(std::initializer_list<const char*> whole,
                  std::initializer_list<const char*> byFile) {
    const fs::path demo = DemoFolder();
    std::error_code error;
    if (!fs::is_directory(demo / "graphic", error) || !fs::is_directory(demo / "script", error)) {
        return {};
    }
    std::string pattern = (fs::temp_directory_path() / "karunera_bench_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        return {};
    }
    const fs::path folder = pattern;
    for (const char* name : whole) {
        fs::create_symlink(demo / name, folder / name, error);
    }
    for (const char* name : byFile) {
        fs::create_directory(folder / name, error);
        for (const fs::directory_entry& file : fs::directory_iterator(demo / name, error)) {
            fs::create_symlink(file.path(), folder / name / file.path().filename(), error);
        }
    }
    return folder;
}

// Replaces the folder's bgm.arc by an archive holding the one music file under each of
// the names; false, with the reason on standard error, when it cannot be packed.
bool PackMusic(const fs::path& folder, const std::vector<std::string>& names,
               const std::string& music) {
    const fs::path loose = folder / "music";
    std::error_code error;
    fs::create_directory(loose, error);
    for (const std::string& name : names) {
        fs::copy_file(music, loose / name, error);
    }
    fs::remove(folder / "bgm.arc", error);
    std::string packError;
    const bool packed = platform::PackArchive(loose.string(), (folder / "bgm.arc").string(),
                                              kArchiveKey, &packError);
    if (!packed) {
        std::fprintf(stderr, "the music could not be packed: %s\n", packError.c_str());
    }
    fs::remove_all(loose, error);
    return packed;
}

// The names of the entries of an archive (which can be read without its key).
std::vector<std::string> EntryNames(const fs::path& archive) {
    std::vector<std::string> names;
    int code = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_RDONLY, &code);
    if (zip == nullptr) {
        return names;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        if (const char* name = zip_get_name(zip, zip_uint64_t(i), ZIP_FL_ENC_RAW)) {
            names.emplace_back(name);
        }
    }
    zip_discard(zip);
    return names;
}

} // namespace

bool StartBusyActHeadless(const std::string& folder) {
    platform::RunOptions options;
    options.headless = true;
    options.programFolder = folder;
    std::string error;
    StartOptions start;
    start.warp = true;
    start.chapter = kBusyChapter;
    start.turn = kBusyTurn;
    start.act = kBusyAct;
    return platform::ConfigureBackend(options, &error) && StartGame(start);
}

std::string MakeDemoFolder() {
    return LinkDemo({"graphic", "sound", "bgm.arc", "name.ini", "map", "script"}, {}).string();
}

std::string MakeDemoFolderWithMusic(const std::string& music) {
    const fs::path folder = LinkDemo({"graphic", "sound", "name.ini", "map", "script"}, {});
    if (folder.empty()) {
        return {};
    }
    const std::vector<std::string> names = EntryNames(fs::path(DemoFolder()) / "bgm.arc");
    if (names.empty() || !PackMusic(folder, names, music)) {
        RemoveGameFolder(folder.string());
        return {};
    }
    return folder.string();
}

std::string MakeDemoFolderWithPictures(const std::string& picture) {
    const fs::path folder = LinkDemo({"sound", "bgm.arc", "name.ini", "map", "script"}, {});
    if (folder.empty()) {
        return {};
    }
    const fs::path demo = fs::path(DemoFolder()) / "graphic";
    std::error_code error;
    for (const fs::directory_entry& file : fs::recursive_directory_iterator(demo, error)) {
        const fs::path copy = folder / "graphic" / fs::relative(file.path(), demo);
        if (file.is_directory()) {
            fs::create_directories(copy, error);
        } else {
            fs::copy_file(picture, copy, error);
        }
        if (error) {
            RemoveGameFolder(folder.string());
            return {};
        }
    }
    return folder.string();
}

std::string MakeBusyActFolder(BusyActKind kind, const std::string& longMusic, int scale) {
    const fs::path folder = LinkDemo({"graphic", "sound", "bgm.arc", "name.ini"}, {"map"});
    if (folder.empty()) {
        return {};
    }
    std::error_code error;
    fs::create_directory(folder / "script");
    fs::remove(folder / "map" / kMapName, error);
    WriteCp932(folder / "map" / kMapName, MapText());
    const fs::path script = folder / "script";
    if (kind == BusyActKind::LongScript) {
        WriteCp932(script / kScriptName, LongScriptText(scale));
    } else if (kind == BusyActKind::ActChange) {
        // The music is packed into the act's own encrypted archive, as the game ships it,
        // in place of the demo's.
        if (!PackMusic(folder, {kLongMusicName}, longMusic)) {
            RemoveGameFolder(folder.string());
            return {};
        }
        WriteCp932(script / kScriptName, ShortActText());
        WriteCp932(script / kNextScriptName, ScriptText(kind));
    } else {
        WriteCp932(script / kScriptName, ScriptText(kind));
    }
    return folder.string();
}

void RemoveGameFolder(const std::string& folder) {
    if (std::getenv("KARUNERA_BENCH_KEEP") != nullptr) {
        std::fprintf(stderr, "game folder kept: %s\n", folder.c_str());
        return;
    }
    std::error_code error;
    fs::remove_all(folder, error);
}

std::string BusyActInput() {
    // The first page is shown whole by then: the click turns to the second page, whose
    // cross-fade runs ten ticks. The roulette ignores clicks for its first 50 ticks.
    return "45 click left\n";
}
