// The demo's act scripts read as their writers see them: the blocks of a file in order,
// each with its tag and its key lines in UTF-8, for the checks of the story's content.
#pragma once

#include "platform/platform.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

struct ScriptBlock {
    std::string tag;                // "DICE", "TALK", ...
    std::vector<std::string> lines; // the lines inside, without the tag lines
    // The value of the first "key\t= value" line of the block, or empty.
    std::string Value(const std::string& key) const {
        for (const std::string& line : lines) {
            if (line.starts_with(key + "\t= ")) {
                return line.substr(key.size() + 3);
            }
        }
        return {};
    }
};

inline std::filesystem::path DemoScriptFolder() {
    return std::filesystem::path(KARUNERA_DEMO_SOURCE) / "script";
}

// The blocks of one script up to "<EOF>"; a "<TALK>" block holds all its pages' lines.
inline std::vector<ScriptBlock> ReadDemoScript(const std::string& name) {
    std::ifstream in(DemoScriptFolder() / name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string text = Cp932ToUtf8(bytes.str());
    std::vector<ScriptBlock> blocks;
    std::string closing;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        end = end == std::string::npos ? text.size() : end;
        const std::string line = text.substr(start, end - start);
        start = end + 2;
        if (!closing.empty()) {
            if (line == closing) {
                closing.clear();
            } else {
                blocks.back().lines.push_back(line);
            }
        } else if (line == "<EOF>") {
            break;
        } else if (line.size() > 2 && line.front() == '<' && line.back() == '>' && line[1] != '/') {
            blocks.push_back({line.substr(1, line.size() - 2), {}});
            closing = "</" + blocks.back().tag + ">";
        }
    }
    return blocks;
}

// Every script of the demo by file name (UTF-8), in name order.
inline std::map<std::string, std::vector<ScriptBlock>> ReadDemoScripts() {
    std::map<std::string, std::vector<ScriptBlock>> scripts;
    for (const auto& entry : std::filesystem::directory_iterator(DemoScriptFolder())) {
        const std::string name = entry.path().filename().string();
        scripts[name] = ReadDemoScript(name);
    }
    return scripts;
}
