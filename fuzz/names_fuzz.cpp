// Name substitution on any bytes: the first part of the input is name.ini, the second the
// text the names and the dice result are put into. The result never passes the buffer's
// capacity, and when the text and the names are whole characters, neither is the result.
#include "fuzz_support.h"

#include "conversation/name_table.h"
#include "persistence/game_state.h"

#include <cstring>
#include <string>

namespace {

bool IsWhole(std::string_view text) {
    return platform::Cp932WholeLength(text) == text.size();
}

void CheckText(const std::string& text, size_t capacity, bool whole) {
    FuzzCheck(text.size() <= capacity, "substituted text fits its capacity");
    FuzzCheck(!whole || IsWhole(text), "substituted text ends in a whole character");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzRoot();
    const auto [ini, text] = SplitFuzzInput(FuzzBytes(data, size));
    WriteFuzzFile("name.ini", ini);
    LoadNameTable();
    bool whole = IsWhole(text);
    for (const std::string& name : nameTable.names) {
        FuzzCheck(name.size() <= kTextCapacity, "a name fits a text buffer");
        whole = whole && IsWhole(name);
    }
    gameState.lastDiceResult = size > 0 ? data[0] % 12 : 0;

    for (const size_t capacity : {kTextCapacity, size_t(8)}) {
        // Text comes from a line buffer, so it starts within the capacity.
        std::string source(text);
        CutToCapacity(source, capacity);
        CheckText(source, capacity, IsWhole(text) || text.size() > capacity);
        std::string replaced(source);
        ReplaceNames(replaced, capacity);
        ReplaceDice(replaced, capacity);
        CheckText(replaced, capacity, whole);
        std::string first(source);
        ReplaceFirst("&" + std::string(NameKey(0)), first, nameTable.names[0], capacity);
        CheckText(first, capacity, whole);
    }
    // The same on a NUL-terminated buffer, as the message window fills it.
    char buffer[kTextCapacity + 1] = {};
    text.copy(buffer, kTextCapacity);
    ReplaceNames(buffer, sizeof buffer);
    FuzzCheck(std::memchr(buffer, '\0', sizeof buffer) != nullptr, "the buffer stays terminated");
    return 0;
}
