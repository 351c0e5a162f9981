// The demo story uses every tag, actor order word, wait kind and fade type of the script
// format at least once, read from the built game folder with the engine's own reader, so
// a writer finds a working example of each and a play-through exercises them all.
#include "actscript/act_script.h"
#include "build_config.h"
#include "conversation/talk_script.h"
#include "effects/fade.h"
#include "platform/backend.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace {

// What the scripts use, as the reader yields it.
struct Used {
    std::set<ActTag> tags;
    // A set, so a repeated order counts once; walking at speeds 2 and 4 makes two entries, while
    // two turns make one.
    std::set<std::pair<ActorOrderKind, int>> orders; // kind and, for the walking kinds, speed
    std::set<int> waits;
    std::set<int> fades;
};

// Adds one script's words to used, which the caller shares across all scripts, so a word need
// appear in only one of them. The ASSERT leaves this function alone: after a failed open the
// caller still goes on to the next script.
void ReadScript(const std::string& name, Used* used) {
    const int file = FileRead_open(("script\\" + name).c_str());
    ASSERT_NE(file, 0) << name;
    // Declared outside the loop because each block is read with the wait left by the last wait
    // block; every script starts with a fresh one.
    WaitState wait;
    char line[kActLineSize];
    // Whatever follows the end line is not counted.
    while (ReadActLine(file, line) && !IsActEndLine(line)) {
        const ActTag tag = ActTagOfLine(line);
        if (tag == ActTag::None) {
            continue;
        }
        used->tags.insert(tag);
        if (tag == ActTag::Talk) {
            TalkScript pages;
            // The pages are thrown away, but reading them moves the file past the talk block, so
            // the loop does not take its inner lines for act tags.
            ReadTalkPages(file, pages);
            continue;
        }
        const ActCommand c = ReadActBlock(tag, file, wait);
        if (tag == ActTag::Wait) {
            wait = c.wait;
            used->waits.insert(wait.kind);
        } else if (tag == ActTag::Fade) {
            used->fades.insert(c.fadeType);
        } else if (tag == ActTag::Act && c.orderKind) {
            // Speed tells the walking words apart, so Walk with orderP3 4 is stored as {Walk, 4}.
            // Other kinds store 0 whatever orderP3 holds, to match their keys in the test's table.
            const bool walks =
                *c.orderKind == ActorOrderKind::Walk || *c.orderKind == ActorOrderKind::BackOff;
            used->orders.insert({*c.orderKind, walks ? c.orderP3 : 0});
        }
    }
    FileRead_close(file);
}

TEST(ContentDemoWords, ScriptsUseEveryTagOrderWaitAndFade) {
    const std::filesystem::path dist = KARUNERA_DIST;
    if (!std::filesystem::exists(dist / "script")) {
        GTEST_SKIP() << "the game folder " << dist << " has no content (not built)";
    }
    platform::RunOptions options;
    options.programFolder = dist.string();
    options.headless = true;
    std::string error;
    ASSERT_TRUE(platform::ConfigureBackend(options, &error)) << error;
    ASSERT_NE(PlatformInit(), -1);
    Used used;
    for (const auto& entry : std::filesystem::directory_iterator(dist / "script")) {
        ReadScript(Utf8ToCp932(entry.path().filename().string()), &used);
    }
    // The checks below need only what used has gathered, so the platform can close first.
    PlatformEnd();
    platform::FinishRun();

    // Goes by enum value, both ends included: a tag placed after Continue would not be checked
    // until this bound moves.
    for (int t = static_cast<int>(ActTag::Act); t <= static_cast<int>(ActTag::Continue); ++t) {
        const auto tag = static_cast<ActTag>(t);
        EXPECT_TRUE(used.tags.contains(tag)) << ActTagOpening(tag);
    }
    // Listed by hand, so a new order word needs its own row, keyed as ReadScript stores it.
    const std::map<std::pair<ActorOrderKind, int>, const char*> orders = {
        {{ActorOrderKind::Walk, 2}, "歩く"},  {{ActorOrderKind::Walk, 4}, "走る"},
        {{ActorOrderKind::Walk, 8}, "飛ぶ"},  {{ActorOrderKind::BackOff, 2}, "後退"},
        {{ActorOrderKind::Turn, 0}, "向く"},  {{ActorOrderKind::Place, 0}, "位置"},
        {{ActorOrderKind::Pause, 0}, "待機"}, {{ActorOrderKind::Hop, 0}, "ジャンプ"},
    };
    for (const auto& [order, word] : orders) {
        EXPECT_TRUE(used.orders.contains(order)) << word;
    }
    for (int kind = kWaitTime; kind <= kWaitFade; ++kind) {
        EXPECT_TRUE(used.waits.contains(kind)) << "wait kind " << kind;
    }
    for (int type = kFadeCloseSlow; type <= kFadeFlashRed; ++type) {
        EXPECT_TRUE(used.fades.contains(type)) << "fade type " << type;
    }
}

} // namespace
