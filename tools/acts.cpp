// `karunera-tool acts OUT`: writes the built-in story's act table as a content file, the
// file a story folder gives to change which acts it has.
#include "tool.h"

#include "platform/backend.h"
#include "story/act_table.h"

#include <cstdio>

namespace tool {

int ActsCommand(const std::string& out) {
    const std::string text = ActTableText(BuiltInScenarioActs());
    if (!platform::WriteHostFile(out, text)) {
        std::fprintf(stderr, "karunera-tool acts: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}

} // namespace tool
