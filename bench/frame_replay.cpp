// Replaying a recorded frame through our compositor and through SDL's software renderer.
#include "frame_replay.h"

#include "platform/graphics.h"
#include "platform/platform.h"

#include <SDL.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <map>

namespace {

using nlohmann::json;

// Maps the op names in the trace to the calls a replay can repeat. LoadReplayFrame drops a name
// that is not listed here, so ScreenFlip never becomes a call. A new ReplayOp needs an entry here
// and a case in both DrawReplay and SdlReplay::Draw, and one in PictureArg too if it takes a
// picture handle.
const std::map<std::string, ReplayOp>& OpsByName() {
    static const std::map<std::string, ReplayOp> ops = {
        {"SetDrawScreen", ReplayOp::SetDrawScreen},
        {"ClearDrawScreen", ReplayOp::ClearDrawScreen},
        {"SetDrawBlendMode", ReplayOp::SetDrawBlendMode},
        {"SetDrawBright", ReplayOp::SetDrawBright},
        {"SetDrawArea", ReplayOp::SetDrawArea},
        {"DrawBox", ReplayOp::DrawBox},
        {"DrawLine", ReplayOp::DrawLine},
        {"DrawGraph", ReplayOp::DrawGraph},
        {"DrawTurnGraph", ReplayOp::DrawTurnGraph},
        {"DrawRectGraph", ReplayOp::DrawRectGraph},
        {"DrawRotaGraph", ReplayOp::DrawRotaGraph},
        {"DrawRotaGraph2", ReplayOp::DrawRotaGraph2},
        {"GetDrawScreenGraph", ReplayOp::GetDrawScreenGraph},
        {"DrawStringToHandle", ReplayOp::DrawStringToHandle},
    };
    return ops;
}

// The argument positions that hold a picture or screen handle, and a font handle.
int PictureArg(ReplayOp op) {
    switch (op) {
    case ReplayOp::DrawGraph:
    case ReplayOp::DrawTurnGraph:
        return 2;
    case ReplayOp::DrawRectGraph:
    case ReplayOp::DrawRotaGraph2:
        return 6;
    case ReplayOp::DrawRotaGraph:
    case ReplayOp::GetDrawScreenGraph:
        return 4;
    default:
        // No picture argument: MakeCall then leaves the numbers as they were recorded.
        return -1;
    }
}

// A recorded argument as a number; strings ("BACK", blend mode names) are mapped.
int Number(const json& arg) {
    if (arg.is_string()) {
        const std::string word = arg.get<std::string>();
        // Words other than these two become kBlendNone, and so does the text argument of a string
        // call, which is why MakeCall keeps the text separately.
        return word == "BACK" ? kScreenBack : word == "ALPHA" ? kBlendAlpha : kBlendNone;
    }
    // Fractions are cut off toward zero, so a scale of 0.75 becomes 0 here; MakeCall reads scales
    // and angles again as doubles. Values that are neither strings nor numbers give 0.
    return arg.is_number() ? int(arg.get<double>()) : 0;
}

// Turns one trace entry into a call that can be repeated without the JSON. The arguments are first
// copied by position as integers, then those that integers cannot carry are read again, and last
// the recorded handles are exchanged for the handles of this run. The maps must already hold what
// the call uses, so entries have to be converted in trace order.
ReplayCall MakeCall(ReplayOp op, const json& args, const std::map<int, int>& handles,
                    const std::map<int, int>& fonts) {
    ReplayCall call;
    call.op = op;
    // Nine slots are enough for the longest calls, DrawRectGraph and DrawRotaGraph2, whose last
    // argument is v[8].
    for (size_t i = 0; i < args.size() && i < 9; ++i) {
        call.v[i] = Number(args[i]);
    }
    if (op == ReplayOp::DrawRotaGraph) {
        call.scale = args[2].get<double>();
        call.angle = args[3].get<double>();
    } else if (op == ReplayOp::DrawRotaGraph2) {
        call.scale = args[4].get<double>();
        call.angle = args[5].get<double>();
    } else if (op == ReplayOp::DrawStringToHandle) {
        call.text = Utf8ToCp932(args[2].get<std::string>());
        const auto font = fonts.find(call.v[4]);
        // A font the trace did not create becomes -1 rather than keeping its recorded number,
        // which could belong to a different font in this run.
        call.v[4] = font == fonts.end() ? -1 : font->second;
    }
    const int picture = PictureArg(op);
    if (picture >= 0) {
        const auto found = handles.find(call.v[picture]);
        // If the trace's handle 7 was loaded as 3 in this run, a DrawGraph with 7 in v[2] is
        // stored with 3. Handles that are not in the map become -1.
        call.v[picture] = found == handles.end() ? -1 : found->second;
    }
    // The back screen is a constant, not a handle handed out during a run, so it is kept as it is;
    // other screens go through the map as pictures do.
    if (op == ReplayOp::SetDrawScreen && call.v[0] != kScreenBack) {
        const auto found = handles.find(call.v[0]);
        call.v[0] = found == handles.end() ? -1 : found->second;
    }
    return call;
}

} // namespace

// Reads the trace from its start, since the frame may use pictures, screens and fonts made long
// before it. Those are created again as they come up, while drawing calls are kept only for the
// wanted frame. Results are appended to replay, so it should come in empty, and the handles stored
// there belong to the run that is configured now. True only when the frame's ScreenFlip was
// reached; a trace that ends earlier gives false.
bool LoadReplayFrame(const std::string& traceFile, int frame, ReplayFrame* replay) {
    std::ifstream in(traceFile);
    std::map<int, int> handles; // recorded picture or screen handle -> ours
    std::map<int, int> fonts;
    std::string line;
    bool flipped = false;
    // The game loads its pictures with the colour key and draws rotations bilinearly.
    SetTransColor(64, 128, 128);
    SetDrawMode(kDrawModeBilinear);
    while (!flipped && std::getline(in, line)) {
        // With exceptions turned off, a line that is not valid JSON comes back as discarded and
        // ends the reading, for example a last line cut short.
        const json entry = json::parse(line, nullptr, false);
        // Entries are expected in frame order: the first one of a later frame ends the search. An
        // entry without a frame number counts as -1 and never stops it.
        if (entry.is_discarded() || entry.value("f", -1) > frame) {
            break;
        }
        const std::string op = entry.value("op", "");
        const json& args = entry["a"];
        const int result = entry.contains("r") ? Number(entry["r"]) : -1;
        // The creating calls are tested before the frame number, so one made within the wanted
        // frame is carried out here and is not part of the replay. One that failed when recorded
        // falls through and is ignored.
        if (op == "LoadGraph" && result != -1) {
            // When the trace hands out the same number again, the new picture takes over the
            // entry. Calls already converted keep the handle they were given.
            handles[result] = LoadGraph(Utf8ToCp932(args[0].get<std::string>()).c_str());
            // Decoded here, as the game decodes it the first time it is drawn, so that the
            // frame measured draws it as every later frame does.
            platform::FindPicture(handles[result]);
            replay->pictures.push_back({handles[result], false, false});
        } else if (op == "MakeScreen" && result != -1) {
            handles[result] = MakeScreen(Number(args[0]), Number(args[1]), Number(args[2]));
            replay->pictures.push_back({handles[result], true, Number(args[2]) != FALSE});
        } else if (op == "CreateFontToHandle" && result != -1) {
            fonts[result] = CreateFontToHandle(Utf8ToCp932(args[0].get<std::string>()).c_str(),
                                               Number(args[1]), Number(args[2]), Number(args[3]));
            replay->fonts.push_back(fonts[result]);
        } else if (entry.value("f", -1) == frame) {
            // The flip closes the frame: the loop ends after this entry, and nothing recorded
            // behind it is read.
            flipped = op == "ScreenFlip";
            const auto known = OpsByName().find(op);
            if (known != OpsByName().end()) {
                replay->calls.push_back(MakeCall(known->second, args, handles, fonts));
            }
        }
    }
    return flipped;
}

// Repeats the calls in recorded order on the current run, whose handles they hold. It resets no
// draw settings itself, unlike SdlReplay::Draw, which begins each pass with fresh ones.
void DrawReplay(const ReplayFrame& replay) {
    for (const ReplayCall& c : replay.calls) {
        const int* v = c.v;
        switch (c.op) {
        case ReplayOp::SetDrawScreen:
            SetDrawScreen(v[0]);
            break;
        case ReplayOp::ClearDrawScreen:
            ClearDrawScreen();
            break;
        case ReplayOp::SetDrawBlendMode:
            SetDrawBlendMode(v[0], v[1]);
            break;
        case ReplayOp::SetDrawBright:
            SetDrawBright(v[0], v[1], v[2]);
            break;
        case ReplayOp::SetDrawArea:
            SetDrawArea(v[0], v[1], v[2], v[3]);
            break;
        case ReplayOp::DrawBox:
            DrawBox(v[0], v[1], v[2], v[3], unsigned(v[4]), v[5]);
            break;
        case ReplayOp::DrawLine:
            DrawLine(v[0], v[1], v[2], v[3], unsigned(v[4]), v[5]);
            break;
        case ReplayOp::DrawGraph:
            DrawGraph(v[0], v[1], v[2], v[3]);
            break;
        case ReplayOp::DrawTurnGraph:
            DrawTurnGraph(v[0], v[1], v[2], v[3]);
            break;
        case ReplayOp::DrawRectGraph:
            DrawRectGraph(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
            break;
        case ReplayOp::DrawRotaGraph:
            // v[2] and v[3] hold the scale and angle with their fractions cut off, so the doubles
            // are passed in their place; DrawRotaGraph2 does the same for v[4] and v[5].
            DrawRotaGraph(v[0], v[1], c.scale, c.angle, v[4], v[5], v[6]);
            break;
        case ReplayOp::DrawRotaGraph2:
            DrawRotaGraph2(v[0], v[1], v[2], v[3], c.scale, c.angle, v[6], v[7], v[8]);
            break;
        case ReplayOp::GetDrawScreenGraph:
            GetDrawScreenGraph(v[0], v[1], v[2], v[3], v[4]);
            break;
        case ReplayOp::DrawStringToHandle:
            DrawStringToHandle(v[0], v[1], c.text.c_str(), unsigned(v[3]), v[4], unsigned(v[5]));
            break;
        }
    }
    // The calls are kept until their pixels are needed.
    platform::FlushDrawing();
}

// --- SDL ---

struct SdlReplay::State {
    // The back screen: the renderer draws into this memory, and Save writes it out.
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    // By our handle: the picture as drawn with the colour key (its mask as alpha), and
    // as drawn without (alpha 255). Screens have one target texture for both.
    std::map<int, SDL_Texture*> keyed;
    std::map<int, SDL_Texture*> opaque;
    // Holds an entry for each screen, true when it was made with alpha. A handle without an entry
    // is a loaded picture or the back screen.
    std::map<int, bool> alphaScreens;
    // By call index: a string drawn beforehand, and where it goes.
    std::map<size_t, std::pair<SDL_Texture*, SDL_Rect>> strings;
    // Our own copy, so that the indexes used by strings stay valid whatever becomes of the
    // ReplayFrame.
    std::vector<ReplayCall> calls;
};

namespace {

SDL_Texture* MakeTexture(SDL_Renderer* renderer, const platform::Image& image, bool keepAlpha) {
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STATIC, image.width, image.height);
    if (texture == nullptr) {
        return nullptr;
    }
    // A copy, because the image belongs to the compositor and must keep its mask.
    std::vector<uint32_t> pixels = image.pixels;
    if (!keepAlpha) {
        for (uint32_t& pixel : pixels) {
            // Only the alpha byte changes: 0x00408040 becomes 0xFF408040, so keyed pixels show
            // their colour again.
            pixel |= 0xFF000000;
        }
    }
    // The last argument is the length of a row in bytes, at four bytes a pixel.
    SDL_UpdateTexture(texture, nullptr, pixels.data(), image.width * 4);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

// Draws one string through our text drawing onto a transparent screen and keeps the
// part it covered as a texture of straight (not premultiplied) alpha.
std::pair<SDL_Texture*, SDL_Rect> PrerenderString(SDL_Renderer* renderer, const ReplayCall& c) {
    // The alpha screen has to be selected and cleared before the text is drawn, so that only the
    // glyphs leave alpha behind. The back screen is selected again afterwards, so later drawing
    // does not land on this temporary one.
    const int screen = MakeScreen(800, 600, TRUE);
    SetDrawScreen(screen);
    ClearDrawScreen();
    DrawStringToHandle(c.v[0], c.v[1], c.text.c_str(), unsigned(c.v[3]), c.v[4], unsigned(c.v[5]));
    SetDrawScreen(kScreenBack);
    // A reference into the screen's own picture, so all pixels must be read before DeleteGraph
    // below.
    const platform::Image& image = platform::FindPicture(screen)->image;
    // The box starts inside out, and the first covered pixel pulls all four sides to itself. Right
    // and bottom lie one past the last covered pixel. If nothing was covered the width is 0 - 800
    // = -800, and no texture is made.
    SDL_Rect box = {800, 600, 0, 0};
    int right = 0;
    int bottom = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if ((image.pixels[size_t(y) * image.width + x] >> 24) != 0) {
                box.x = std::min(box.x, x);
                box.y = std::min(box.y, y);
                right = std::max(right, x + 1);
                bottom = std::max(bottom, y + 1);
            }
        }
    }
    box.w = right - box.x;
    box.h = bottom - box.y;
    SDL_Texture* texture = nullptr;
    if (box.w > 0 && box.h > 0) {
        std::vector<uint32_t> pixels;
        for (int y = box.y; y < bottom; ++y) {
            for (int x = box.x; x < right; ++x) {
                const uint32_t pixel = image.pixels[size_t(y) * image.width + x];
                const uint32_t a = pixel >> 24;
                auto straight = [&](int shift) {
                    // Divides the alpha back out: a channel of 64 at alpha 128 becomes 64 * 255 /
                    // 128 = 127. The limit catches a channel larger than its alpha, such as 130 at
                    // 128, which would give 258 and spill into the next channel.
                    return a == 0 ? 0u : std::min(255u, ((pixel >> shift) & 0xFF) * 255 / a);
                };
                pixels.push_back(a << 24 | straight(16) << 16 | straight(8) << 8 | straight(0));
            }
        }
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                    box.w, box.h);
        SDL_UpdateTexture(texture, nullptr, pixels.data(), box.w * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    DeleteGraph(screen);
    return {texture, box};
}

} // namespace

// Does the preparation once, so that Draw does not spend time on uploads of pictures or on text.
// The handles in replay must still exist in the current run. If the surface or renderer cannot be
// made, the maps stay empty and Ready reports false.
SdlReplay::SdlReplay(const ReplayFrame& replay) : state_(new State) {
    State& s = *state_;
    s.calls = replay.calls;
    s.surface = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 32, SDL_PIXELFORMAT_ARGB8888);
    s.renderer = s.surface == nullptr ? nullptr : SDL_CreateSoftwareRenderer(s.surface);
    if (s.renderer == nullptr) {
        return;
    }
    for (const ReplayPicture& picture : replay.pictures) {
        const platform::Picture* source = platform::FindPicture(picture.handle);
        if (source == nullptr) {
            continue;
        }
        if (picture.screen) {
            // SDL can draw only into textures made with target access. The screen's present pixels
            // are not copied; the frame's own calls fill it.
            SDL_Texture* target =
                SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                  source->image.width, source->image.height);
            SDL_SetTextureScaleMode(target, SDL_ScaleModeLinear);
            s.keyed[picture.handle] = target;
            // Both maps share this one texture, so whatever is drawn into the screen is seen with
            // and without the colour key. The destructor relies on the pointers being equal.
            s.opaque[picture.handle] = target;
            s.alphaScreens[picture.handle] = picture.alphaScreen;
        } else {
            s.keyed[picture.handle] = MakeTexture(s.renderer, source->image, true);
            s.opaque[picture.handle] = MakeTexture(s.renderer, source->image, false);
        }
    }
    for (size_t i = 0; i < s.calls.size(); ++i) {
        if (s.calls[i].op == ReplayOp::DrawStringToHandle) {
            // Stored even when the texture is null, so that Draw finds an entry for every string
            // call.
            s.strings[i] = PrerenderString(s.renderer, s.calls[i]);
        }
    }
}

// Textures go first, because destroying the renderer frees them as well and would leave these
// pointers dangling. The surface goes after the renderer that draws into it.
SdlReplay::~SdlReplay() {
    for (auto& [handle, texture] : state_->keyed) {
        // A screen has the same texture in both maps and must be destroyed only once.
        if (state_->opaque[handle] != texture) {
            SDL_DestroyTexture(state_->opaque[handle]);
        }
        SDL_DestroyTexture(texture);
    }
    for (auto& [index, string] : state_->strings) {
        SDL_DestroyTexture(string.first);
    }
    if (state_->renderer != nullptr) {
        SDL_DestroyRenderer(state_->renderer);
    }
    SDL_FreeSurface(state_->surface);
    delete state_;
}

bool SdlReplay::Ready() const {
    // Looks at the renderer alone; a single picture without a texture does not make this false.
    return state_->renderer != nullptr;
}

namespace {

// The draw settings our compositor keeps, applied to SDL per call.
struct SdlSettings {
    // Our handle rather than the SDL texture, because ClearDrawScreen looks it up in alphaScreens.
    int target = kScreenBack;
    bool blend = false;
    int alpha = 255;
    int bright[3] = {255, 255, 255};
    SDL_Rect area = {0, 0, 800, 600};
};

// A picture draw with the settings: the keyed or plain texture, alpha and colour mods.
SDL_Texture* PrepareTexture(const SdlReplay::State& s, const SdlSettings& settings, int handle,
                            bool trans) {
    const auto found = (trans ? s.keyed : s.opaque).find(handle);
    if (found == (trans ? s.keyed : s.opaque).end() || found->second == nullptr) {
        // Unknown pictures give null, which SDL's copy calls refuse, so nothing is drawn for them.
        return nullptr;
    }
    SDL_Texture* texture = found->second;
    const auto screen = s.alphaScreens.find(handle);
    // A loaded picture has alpha whenever it is drawn with its key. A screen also needs to have
    // been made with alpha; otherwise it is copied solid.
    const bool hasAlpha = screen == s.alphaScreens.end() ? trans : screen->second && trans;
    // These modes stay on the texture, so each draw sets all of them again; otherwise an earlier
    // draw of the same picture would show through.
    SDL_SetTextureBlendMode(texture,
                            hasAlpha || settings.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetTextureAlphaMod(texture, Uint8(settings.blend ? settings.alpha : 255));
    SDL_SetTextureColorMod(texture, Uint8(settings.bright[0]), Uint8(settings.bright[1]),
                           Uint8(settings.bright[2]));
    return texture;
}

// Must follow a change of render target, since SDL keeps the clip rectangle per target.
void SetArea(SDL_Renderer* renderer, const SdlSettings& settings) {
    SDL_RenderSetClipRect(renderer, &settings.area);
}

// Places the picture so that its point (cx, cy) lands on (v[0], v[1]) and turns it about that
// point. A 100 x 60 picture at (400, 300) with scale 2 and centre (50, 30) covers 200 x 120 from
// (300, 240), with its pivot at (100, 60) inside that. The recorded angle is in radians, while SDL
// wants degrees.
void Rota(SDL_Renderer* renderer, SDL_Texture* texture, const ReplayCall& c, double cx, double cy,
          bool turn) {
    int w = 0;
    int h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    const SDL_FRect dst = {float(c.v[0] - cx * c.scale), float(c.v[1] - cy * c.scale),
                           float(w * c.scale), float(h * c.scale)};
    const SDL_FPoint centre = {float(cx * c.scale), float(cy * c.scale)};
    SDL_RenderCopyExF(renderer, texture, nullptr, &dst, c.angle * 180.0 / M_PI, &centre,
                      turn ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
}

} // namespace

// Walks the same calls as DrawReplay, but holds the draw settings in a local SdlSettings and hands
// them to SDL as each call needs them. Every pass starts on the back screen with default settings,
// so repeated passes do not inherit from each other. Call it only when Ready is true.
void SdlReplay::Draw() const {
    const State& s = *state_;
    SDL_Renderer* renderer = s.renderer;
    SdlSettings settings;
    SDL_SetRenderTarget(renderer, nullptr);
    SetArea(renderer, settings);
    for (size_t i = 0; i < s.calls.size(); ++i) {
        const ReplayCall& c = s.calls[i];
        const int* v = c.v;
        switch (c.op) {
        case ReplayOp::SetDrawScreen: {
            const auto found = s.keyed.find(v[0]);
            SDL_SetRenderTarget(
                renderer, v[0] == kScreenBack || found == s.keyed.end() ? nullptr : found->second);
            settings.target = v[0];
            int w = 800;
            int h = 600;
            // Asked after the target is set, so it gives the new target's size: selecting a 200 x
            // 100 screen sets the area to that size. Blend and brightness carry over.
            SDL_GetRendererOutputSize(renderer, &w, &h);
            settings.area = {0, 0, w, h};
            SetArea(renderer, settings);
            break;
        }
        case ReplayOp::ClearDrawScreen: {
            const bool clear =
                s.alphaScreens.count(settings.target) != 0 && s.alphaScreens.at(settings.target);
            // Without blending the fill replaces the pixels, alpha included; a blended fill with
            // alpha 0 would leave the old picture standing.
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, clear ? 0 : 255);
            SDL_RenderFillRect(renderer, &settings.area);
            break;
        }
        case ReplayOp::SetDrawBlendMode:
            settings.blend = v[0] == kBlendAlpha;
            settings.alpha = v[1];
            break;
        case ReplayOp::SetDrawBright:
            for (int k = 0; k < 3; ++k) {
                settings.bright[k] = v[k];
            }
            break;
        case ReplayOp::SetDrawArea:
            // The call gives two corners, SDL takes a size: (100, 50, 300, 250) becomes 200 x 200
            // at (100, 50).
            settings.area = {v[0], v[1], v[2] - v[0], v[3] - v[1]};
            SetArea(renderer, settings);
            break;
        case ReplayOp::DrawBox:
        case ReplayOp::DrawLine: {
            const uint32_t colour = uint32_t(v[4]);
            SDL_SetRenderDrawBlendMode(renderer,
                                       settings.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            // There is no texture to carry a colour mod here, so brightness is multiplied in by
            // hand: a channel of 200 at brightness 128 gives 200 * 128 / 255 = 100.
            SDL_SetRenderDrawColor(renderer,
                                   Uint8(((colour >> 16) & 0xFF) * settings.bright[0] / 255),
                                   Uint8(((colour >> 8) & 0xFF) * settings.bright[1] / 255),
                                   Uint8((colour & 0xFF) * settings.bright[2] / 255),
                                   Uint8(settings.blend ? settings.alpha : 255));
            if (c.op == ReplayOp::DrawLine) {
                SDL_RenderDrawLine(renderer, v[0], v[1], v[2], v[3]);
                break;
            }
            const SDL_Rect box = {v[0], v[1], v[2] - v[0], v[3] - v[1]};
            v[5] != FALSE ? SDL_RenderFillRect(renderer, &box) : SDL_RenderDrawRect(renderer, &box);
            break;
        }
        case ReplayOp::DrawGraph:
        case ReplayOp::DrawTurnGraph: {
            SDL_Texture* texture = PrepareTexture(s, settings, v[2], v[3] != FALSE);
            int w = 0;
            int h = 0;
            SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
            const SDL_Rect dst = {v[0], v[1], w, h};
            SDL_RenderCopyEx(renderer, texture, nullptr, &dst, 0, nullptr,
                             c.op == ReplayOp::DrawTurnGraph ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
            break;
        }
        case ReplayOp::DrawRectGraph: {
            SDL_Texture* texture = PrepareTexture(s, settings, v[6], v[7] != FALSE);
            const SDL_Rect src = {v[2], v[3], v[4], v[5]};
            // Source and destination have the same size, so a part of a picture is never scaled.
            const SDL_Rect dst = {v[0], v[1], v[4], v[5]};
            if (v[8] != FALSE) {
                SDL_RenderCopyEx(renderer, texture, &src, &dst, 0, nullptr, SDL_FLIP_HORIZONTAL);
            } else {
                SDL_RenderCopy(renderer, texture, &src, &dst);
            }
            break;
        }
        case ReplayOp::DrawRotaGraph: {
            SDL_Texture* texture = PrepareTexture(s, settings, v[4], v[5] != FALSE);
            int w = 0;
            int h = 0;
            SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
            // Turns about the middle, in whole pixels: a width of 25 gives 12.
            Rota(renderer, texture, c, w / 2, h / 2, v[6] != FALSE);
            break;
        }
        case ReplayOp::DrawRotaGraph2:
            Rota(renderer, PrepareTexture(s, settings, v[6], v[7] != FALSE), c, v[2], v[3],
                 v[8] != FALSE);
            break;
        case ReplayOp::GetDrawScreenGraph: {
            // v[4] is the picture that receives the pixels; they are read from whichever target is
            // selected at this point.
            const auto found = s.keyed.find(v[4]);
            if (found == s.keyed.end()) {
                break;
            }
            int w = 0;
            int h = 0;
            SDL_QueryTexture(found->second, nullptr, nullptr, &w, &h);
            const SDL_Rect rect = {v[0], v[1], std::min(v[2] - v[0], w), std::min(v[3] - v[1], h)};
            std::vector<uint32_t> pixels(size_t(rect.w) * rect.h);
            SDL_RenderReadPixels(renderer, &rect, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                                 rect.w * 4);
            SDL_UpdateTexture(found->second, nullptr, pixels.data(), rect.w * 4);
            break;
        }
        case ReplayOp::DrawStringToHandle: {
            const auto& [texture, box] = s.strings.at(i);
            // Null for a string that covered no pixel. The others already hold their colour and
            // place, so the current settings are not applied to them.
            if (texture != nullptr) {
                SDL_RenderCopy(renderer, texture, nullptr, &box);
            }
            break;
        }
        }
    }
}

// Writes the back screen as the last Draw left it; screens drawn into textures are not saved
// themselves. False when SDL cannot write the file.
bool SdlReplay::Save(const std::string& bmpFile) const {
    return SDL_SaveBMP(state_->surface, bmpFile.c_str()) == 0;
}
