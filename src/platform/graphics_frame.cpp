// The frame's drawing: calls are kept as they are made and carried out when their pixels
// are needed, at the latest when the frame ends. A page that waits (a conversation waiting
// for its click) makes the same calls over the same pictures frame after frame; such a
// frame is not composed again, and the window has nothing new to present.
#include "platform/graphics.h"

#include <algorithm>
#include <utility>

namespace platform {
namespace {

// Room for this many calls is kept beyond what the last frame used.
constexpr size_t kSpareCalls = 64;

struct FrameDrawing {
    std::vector<DrawCall> calls; // this frame's calls not yet carried out
    std::vector<char> hidden;    // for each call: a later one overwrites all it draws
    // False once this frame's pixels were changed before its end: by calls carried out for
    // a reader, or by drawing outside the kept calls.
    bool whole = true;
    std::vector<DrawCall> last; // the calls of the last frame carried out whole at its end
    bool lastValid = false;     // false at the start of a run: there is no last frame
    bool asBefore = false;      // the last frame left every pixel as the one before it
    bool replaying = false;
    bool shortcuts = true;
    int composed = 0;
    int reused = 0;
};

FrameDrawing drawing;

// The size of the back screen or of a picture; false for no picture.
bool SizeOf(int handle, int64_t* width, int64_t* height) {
    const Picture* picture = handle == kScreenBack ? nullptr : FindPicture(handle);
    if (handle != kScreenBack && picture == nullptr) {
        return false;
    }
    *width = picture == nullptr ? kBackWidth : picture->image.width;
    *height = picture == nullptr ? kBackHeight : picture->image.height;
    return true;
}

// The image a call writes: its target, or the picture a screen copy goes to.
int Written(const DrawCall& call) {
    return call.kind == DrawKind::ScreenCopy ? call.handle : call.settings.target;
}

// The image whose pixels a call reads, besides its target's: the picture drawn, or the
// target a screen copy takes from; 0 (no handle) for none.
int Read(const DrawCall& call) {
    switch (call.kind) {
    case DrawKind::Picture:
    case DrawKind::Transformed:
        return call.handle;
    case DrawKind::ScreenCopy:
        return call.settings.target;
    default:
        return 0;
    }
}

// Whether a call sets every pixel of the image it writes without reading any of them: a
// clear over the whole target, or a screen copy that covers the whole picture.
bool FillsWhole(const DrawCall& call) {
    const DrawSettings& s = call.settings;
    int64_t width = 0;
    int64_t height = 0;
    if (!SizeOf(Written(call), &width, &height)) {
        return false;
    }
    if (call.kind == DrawKind::Clear) {
        return s.areaX1 <= 0 && s.areaY1 <= 0 && s.areaX2 >= width && s.areaY2 >= height;
    }
    // A copy takes the columns [max(x1, 0), min(x2, source width)) of the target to the
    // picture's, moved left by x1, so it covers the picture's first column only from x1 0
    // on; likewise the rows.
    int64_t sourceWidth = 0;
    int64_t sourceHeight = 0;
    const int64_t x1 = call.v[0];
    const int64_t y1 = call.v[1];
    return call.kind == DrawKind::ScreenCopy && call.handle != s.target &&
           SizeOf(s.target, &sourceWidth, &sourceHeight) && x1 >= 0 && y1 >= 0 &&
           std::min<int64_t>(call.v[2], sourceWidth) - x1 >= width &&
           std::min<int64_t>(call.v[3], sourceHeight) - y1 >= height;
}

bool Holds(const std::vector<int>& handles, int handle) {
    return std::find(handles.begin(), handles.end(), handle) != handles.end();
}

// Whether what the calls draw depends only on the calls and the pictures they read, not
// on what the images they write held before them: each such image is first filled whole,
// before any call reads it or draws on it.
bool StandsAlone(const std::vector<DrawCall>& calls) {
    std::vector<int> written;
    for (const DrawCall& call : calls) {
        if (!Holds(written, Written(call))) {
            written.push_back(Written(call));
        }
    }
    std::vector<int> filled;
    for (const DrawCall& call : calls) {
        const int read = Read(call);
        if (Holds(written, read) && !Holds(filled, read)) {
            return false;
        }
        if (!Holds(filled, Written(call))) {
            if (!FillsWhole(call)) {
                return false;
            }
            filled.push_back(Written(call));
        }
    }
    return true;
}

// Whether a call sets every pixel of the image it writes to what does not depend on that
// image: a fill whole of it (as FillsWhole), a filled box or a picture without the key at
// full weight over all of it.
bool Covers(const DrawCall& call) {
    const DrawSettings& s = call.settings;
    const int* v = call.v;
    // The cheap tests first: most calls (a map's tiles) fail them.
    switch (call.kind) {
    case DrawKind::Clear:
    case DrawKind::ScreenCopy:
        return FillsWhole(call);
    case DrawKind::Box:
        if (v[5] == FALSE || v[0] > 0 || v[1] > 0) {
            return false;
        }
        break;
    case DrawKind::Picture:
        if (v[0] > 0 || v[1] > 0 || v[2] < 0 || v[3] < 0 || call.handle == s.target) {
            return false;
        }
        break;
    default:
        return false;
    }
    int64_t width = 0;
    int64_t height = 0;
    const bool fullWeight = s.blendMode != kBlendAlpha || s.blendParam == 255;
    if (!fullWeight || s.areaX1 > 0 || s.areaY1 > 0 || !SizeOf(s.target, &width, &height) ||
        s.areaX2 < width || s.areaY2 < height) {
        return false;
    }
    if (call.kind == DrawKind::Box) {
        return v[2] >= width && v[3] >= height;
    }
    // A picture without the key (or with no keyed pixels), the part drawn inside it, over
    // all the target.
    const Picture* picture = FindPicture(call.handle);
    const int64_t right = int64_t(v[0]) + v[4];
    const int64_t bottom = int64_t(v[1]) + v[5];
    return picture != nullptr && (v[6] == FALSE || picture->opaque) &&
           int64_t(v[2]) + v[4] <= picture->image.width &&
           int64_t(v[3]) + v[5] <= picture->image.height && right >= width && bottom >= height;
}

// Marks the calls whose every pixel a later call overwrites before anything reads it (a
// screen cleared and then covered whole by a picture need not be cleared).
void MarkHidden() {
    const std::vector<DrawCall>& calls = drawing.calls;
    std::vector<char>& hidden = drawing.hidden;
    hidden.assign(calls.size(), 0);
    // The images a later call covers, with nothing reading them in between.
    std::vector<int> covered;
    for (size_t i = calls.size(); i-- > 0;) {
        const DrawCall& call = calls[i];
        const int written = Written(call);
        if (Holds(covered, written)) {
            hidden[i] = 1;
            continue;
        }
        if (Covers(call)) {
            covered.push_back(written);
        }
        const auto read = std::find(covered.begin(), covered.end(), Read(call));
        if (read != covered.end()) {
            covered.erase(read);
        }
    }
}

void CarryOut(const DrawCall& call) {
    CurrentDrawSettings() = call.settings;
    switch (call.kind) {
    case DrawKind::Clear:
        ClearNow();
        break;
    case DrawKind::Box:
        BoxNow(call);
        break;
    case DrawKind::Line:
        LineNow(call);
        break;
    case DrawKind::Picture:
        PictureNow(call);
        break;
    case DrawKind::Transformed:
        TransformedNow(call);
        break;
    case DrawKind::ScreenCopy:
        ScreenCopyNow(call);
        break;
    case DrawKind::Text:
        TextNow(call);
        break;
    }
}

// Carries out the kept calls, each with its own settings; the settings made since the
// last call are kept.
void CarryOutCalls() {
    const DrawSettings now = CurrentDrawSettings();
    if (drawing.shortcuts) {
        MarkHidden();
    } else {
        drawing.hidden.assign(drawing.calls.size(), 0);
    }
    drawing.replaying = true;
    for (size_t i = 0; i < drawing.calls.size(); ++i) {
        if (drawing.hidden[i] == 0) {
            CarryOut(drawing.calls[i]);
        }
    }
    drawing.replaying = false;
    CurrentDrawSettings() = now;
}

} // namespace

void RecordDraw(DrawKind kind, int handle, std::initializer_list<int> v,
                std::initializer_list<double> real, std::u16string text) {
    DrawCall& call = drawing.calls.emplace_back();
    call.kind = kind;
    call.handle = handle;
    std::copy(v.begin(), v.end(), call.v);
    std::copy(real.begin(), real.end(), call.real);
    call.text = std::move(text);
    call.settings = CurrentDrawSettings();
    // Drawn without blending the weight plays no part: calls that differ only in it match.
    if (call.settings.blendMode != kBlendAlpha) {
        call.settings.blendParam = 255;
    }
}

void FlushDrawing() {
    if (drawing.replaying || drawing.calls.empty()) {
        return;
    }
    CarryOutCalls();
    drawing.calls.clear();
    drawing.whole = false;
}

void DrawnDirectly() {
    if (!drawing.replaying) {
        FlushDrawing();
        drawing.whole = false;
    }
}

void FinishFrameDrawing() {
    FrameDrawing& d = drawing;
    const bool same =
        d.shortcuts && d.whole && d.lastValid && d.calls == d.last && StandsAlone(d.calls);
    if (same) {
        ++d.reused;
    } else {
        CarryOutCalls();
        ++d.composed;
    }
    std::swap(d.last, d.calls);
    d.lastValid = d.whole;
    d.asBefore = same;
    d.calls.clear();
    // Room is kept for about as many calls as the last frame made: after the many calls
    // of a frame in game the title's few hold little.
    const size_t room = 2 * d.last.size() + kSpareCalls;
    if (d.last.capacity() > room) {
        d.last.shrink_to_fit();
    }
    if (d.calls.capacity() > room) {
        d.calls = std::vector<DrawCall>();
        d.calls.reserve(d.last.size() + kSpareCalls);
    }
    d.whole = true;
}

void ForgetDrawing() {
    drawing.calls.clear();
    drawing.last.clear();
    drawing.lastValid = false;
    drawing.asBefore = false;
    drawing.whole = true;
    drawing.composed = 0;
    drawing.reused = 0;
}

bool BackScreenAsBefore() {
    return drawing.asBefore;
}

void SetDrawingShortcuts(bool on) {
    drawing.shortcuts = on;
}

void CountFrames(int* composed, int* reused) {
    *composed = drawing.composed;
    *reused = drawing.reused;
}

} // namespace platform
