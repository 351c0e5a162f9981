// The input file of scripted runs (`karunera-tool run --input`, the storyboard, the tests'
// players): any text either loads, or is refused with the number of the line at fault; a
// script that loads is the same when queued, and plays through to its last event.
#include "fuzz_support.h"
#include "platform/backend_internal.h"

#include <climits>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = FuzzBytes(data, size);
    std::string error;
    const bool loaded = platform::LoadInputScript(text, &error);
    FuzzCheck(loaded == error.empty(), "a refused script says why, a loaded one says nothing");
    FuzzCheck(loaded || error.rfind("line ", 0) == 0, "the reason starts with the line");

    platform::ClearInputScript();
    std::string queuedError;
    FuzzCheck(platform::QueueInput(text, &queuedError) == loaded && queuedError == error,
              "queued, the script is read the same");
    if (loaded) {
        for (int frame = 0; frame < 64; ++frame) {
            platform::ApplyInputScript(frame);
        }
        platform::ApplyInputScript(INT_MAX);
    }
    platform::ClearInputScript();
    platform::ResetInput();
    return 0;
}
