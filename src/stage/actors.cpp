// Actors: the order queue, steps and hops, balloons, player control, doors and drawing.
#include "stage/actors.h"

#include <algorithm>
#include <cstdio>

#include "audio/se.h"
#include "platform/platform.h"
#include "stage/stage_internal.h"

namespace {

// Ticks a balloon shows and a hop lasts.
constexpr int kBalloonTicks = 100;
constexpr int kHopTicks = 8;
// Pixels per tick of a step the player takes.
constexpr int kPlayerSpeed = 2;
// Chip frame sizes beyond this are refused as broken input.
constexpr int kMaxChipSide = 4096;

// The sounds of a door opening and closing.
constexpr const char* kDoorOpenSound = "sei_ge_doa_tuyoku_op01.mp3";
constexpr const char* kDoorCloseSound = "sei_ge_doa_tuyoku_cl01.mp3";

std::string DoorSound(const char* file) {
    return ContentPath(".\\sound\\ドア関係（音人）\\") + file;
}

bool IsIdle(const Actor& actor) {
    return actor.slide == 0 && actor.pause == 0;
}

// Begins a one-cell step from the actor's cell in the direction (dx, dy).
void StartStep(Actor* actor, int dx, int dy, int facing, int speed) {
    actor->prevX = actor->x;
    actor->prevY = actor->y;
    actor->x = ClampCell(static_cast<long long>(actor->x) + dx);
    actor->y = ClampCell(static_cast<long long>(actor->y) + dy);
    actor->facing = facing;
    actor->slide = kCellSize;
    actor->speed = speed;
}

int Opposite(int facing) {
    switch (facing) {
    case kFaceDown:
        return kFaceUp;
    case kFaceUp:
        return kFaceDown;
    case kFaceLeft:
        return kFaceRight;
    default:
        return kFaceLeft;
    }
}

// Takes the next step of a Walk or BackOff order: all x steps first, then the y steps,
// each one sliding.
void StepAlong(ActorOrder* order, Actor* actor) {
    int dx = 0;
    int dy = 0;
    int facing = kFaceDown;
    if (order->p1 != 0) {
        dx = order->p1 > 0 ? 1 : -1;
        facing = dx > 0 ? kFaceRight : kFaceLeft;
        order->p1 -= dx;
    } else if (order->p2 != 0) {
        dy = order->p2 > 0 ? 1 : -1;
        facing = dy > 0 ? kFaceDown : kFaceUp;
        order->p2 -= dy;
    } else {
        return;
    }
    if (order->kind == ActorOrderKind::BackOff) {
        facing = Opposite(facing);
    }
    StartStep(actor, dx, dy, facing, order->p3);
}

// The first actor with the order's uid, or null: looked up again only when the actors
// have changed since the order last looked.
Actor* OrderActor(ActorOrder* order) {
    StageMap& stage = EditStage();
    if (order->actorsSeen != stage.actorsVersion) {
        order->actorIndex = FindActor(order->uid);
        order->actorsSeen = stage.actorsVersion;
    }
    return order->actorIndex == -1 ? nullptr : &stage.actors[order->actorIndex];
}

// Carries out one order as far as it can this tick; true when it is finished.
bool RunOrder(ActorOrder* order) {
    Actor* actor = OrderActor(order);
    switch (order->kind) {
    case ActorOrderKind::Walk:
    case ActorOrderKind::BackOff:
        if (actor == nullptr) {
            return false;
        }
        if (IsIdle(*actor)) {
            StepAlong(order, actor);
        }
        // Finished in the tick its last step begins.
        return order->p1 == 0 && order->p2 == 0;
    case ActorOrderKind::Turn:
        if (actor == nullptr || !IsIdle(*actor)) {
            return false;
        }
        actor->facing = order->p1;
        return true;
    case ActorOrderKind::Place:
        // A pause does not hold a Place; only a step in progress does.
        if (actor == nullptr || actor->slide != 0) {
            return false;
        }
        actor->x = ClampCell(order->p1);
        actor->y = ClampCell(order->p2);
        actor->facing = order->p3;
        return true;
    case ActorOrderKind::Pause:
        if (actor != nullptr) {
            actor->pause = order->p1;
        }
        return true;
    case ActorOrderKind::Hop:
        if (actor != nullptr) {
            actor->hop = kHopTicks;
        }
        return true;
    }
    // Kinds the script cannot produce are dropped.
    return true;
}

// Starts a player step in the first held arrow's direction, if that cell is free.
void RunPlayerControl(Actor* actor, const InputState& input) {
    struct Direction {
        KeyState key;
        int facing;
        int dx;
        int dy;
    };
    const Direction directions[] = {
        {input.up, kFaceUp, 0, -1},
        {input.down, kFaceDown, 0, 1},
        {input.left, kFaceLeft, -1, 0},
        {input.right, kFaceRight, 1, 0},
    };
    for (const Direction& direction : directions) {
        if (!IsDown(direction.key)) {
            continue;
        }
        actor->facing = direction.facing;
        if (!IsCellBlocked(actor->x + direction.dx, actor->y + direction.dy)) {
            StartStep(actor, direction.dx, direction.dy, direction.facing, kPlayerSpeed);
        }
        return;
    }
}

void UpdateActor(Actor* actor, const InputState& input) {
    if (--actor->balloonTimer < 0) {
        actor->balloonTimer = 0;
        actor->balloon = kBalloonNone;
    }
    if (actor->pause > 0) {
        --actor->pause;
    } else if (actor->hop > 0) {
        --actor->hop;
    } else if (actor->slide != 0) {
        ++actor->anim;
        actor->slide -= actor->speed;
        if (actor->slide <= 0) {
            actor->slide = 0;
            actor->prevX = actor->x;
            actor->prevY = actor->y;
        }
    } else {
        if (actor->control == kControlPlayer) {
            RunPlayerControl(actor, input);
        }
        if (actor->slide == 0) {
            actor->anim = 0;
        }
    }
}

int ChipPicture(const std::string& name) {
    auto& cache = EditStage().chipCache;
    auto found = cache.find(name);
    if (found != cache.end()) {
        return found->second;
    }
    char path[260];
    std::snprintf(path, sizeof path, "%s%s.bmp", ContentPath(".\\graphic\\キャラチップ\\").c_str(),
                  name.c_str());
    // A picture that cannot be loaded is remembered as -1 and draws nothing.
    const int handle = LoadGraph(path);
    cache.emplace(name, handle);
    return handle;
}

// Top-left corner of the actor's chip frame on the screen.
void ChipScreenPosition(const Actor& actor, int* sx, int* sy) {
    const StageMap& stage = CurrentStage();
    *sx = ActorPixelX(actor) + 400 - (actor.sizeX - 32) / 2 - stage.cameraX;
    *sy = ActorPixelY(actor) + 330 - actor.sizeY - stage.cameraY;
    if (actor.hop > 0) {
        *sy -= 2;
    }
    if (actor.hop > 2) {
        *sy -= 2;
    }
    if (actor.hop > 5) {
        *sy += 2;
    }
}

} // namespace

void AppearActor(int uid, int control, int sizeX, int sizeY, const std::string& name, int x, int y,
                 int facing) {
    Actor actor;
    actor.x = actor.prevX = ClampCell(x);
    actor.y = actor.prevY = ClampCell(y);
    actor.facing = facing;
    actor.control = control;
    actor.uid = uid;
    actor.name = name;
    actor.sizeX = std::clamp(sizeX, 0, kMaxChipSide);
    actor.sizeY = std::clamp(sizeY, 0, kMaxChipSide);
    EditStage().actors.push_back(actor);
    ++EditStage().actorsVersion;
}

void LeaveActor(int uid) {
    const int index = FindActor(uid);
    if (index != -1) {
        auto& actors = EditStage().actors;
        actors.erase(actors.begin() + index);
        ++EditStage().actorsVersion;
    }
}

void EnqueueOrder(const ActorOrder& order) {
    EditStage().orders.push_back(order);
}

void ClearActorOrders() {
    EditStage().orders.clear();
}

void SetBalloon(int uid, int exceptUid, int kind) {
    auto& actors = EditStage().actors;
    for (Actor& actor : actors) {
        const bool chosen = uid == -1 ? actor.uid != exceptUid : actor.uid == uid;
        if (chosen) {
            actor.balloon = kind;
            actor.balloonTimer = kBalloonTicks;
            if (uid != -1) {
                return;
            }
        }
    }
}

void ProcessActorOrders() {
    // The orders that stay move up over the finished ones in one pass, in queue order, so
    // that a tick costs what the queue holds however many orders finish in it.
    auto& orders = EditStage().orders;
    size_t kept = 0;
    for (size_t i = 0; i < orders.size(); ++i) {
        if (!RunOrder(&orders[i])) {
            orders[kept++] = orders[i];
        }
    }
    orders.resize(kept);
}

void UpdateActors(const InputState& input) {
    for (Actor& actor : EditStage().actors) {
        UpdateActor(&actor, input);
    }
}

void UpdateDoors() {
    for (Door& door : EditStage().doors) {
        const bool occupied = IsActorOnCell(door.x, door.y);
        if (!door.open && occupied) {
            PlaySe(DoorSound(kDoorOpenSound).c_str(), false);
            door.open = true;
        } else if (door.open && !occupied) {
            PlaySe(DoorSound(kDoorCloseSound).c_str(), false);
            door.open = false;
        }
    }
}

void DrawActorBody(const Actor& actor) {
    const int picture = ChipPicture(actor.name);
    int sx = 0;
    int sy = 0;
    ChipScreenPosition(actor, &sx, &sy);
    const int column = actor.slide != 0 ? (actor.anim / 8 + 1) % 4 : 0;
    // A facing the chip has no row for is drawn facing down.
    const int row =
        actor.facing >= kFaceDown && actor.facing <= kFaceRight ? actor.facing : kFaceDown;
    DrawRectGraph(sx, sy, column * actor.sizeX, row * actor.sizeY, actor.sizeX, actor.sizeY,
                  picture, TRUE, FALSE);
}

void DrawActorBalloon(const Actor& actor) {
    ChipPicture(actor.name);
    if (actor.balloon == kBalloonNone) {
        return;
    }
    int sx = 0;
    int sy = 0;
    ChipScreenPosition(actor, &sx, &sy);
    DrawRectGraph(sx + 10, sy - 20, 0, (actor.balloon - 1) * kCellSize, kCellSize, kCellSize,
                  CurrentStage().balloonPicture, TRUE, FALSE);
}

int FindActor(int uid) {
    const auto& actors = CurrentStage().actors;
    for (size_t i = 0; i < actors.size(); ++i) {
        if (actors[i].uid == uid) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

const Actor& ActorAt(int index) {
    return CurrentStage().actors.at(static_cast<size_t>(index));
}

bool IsActorOnCell(int column, int row) {
    const auto& actors = CurrentStage().actors;
    return std::any_of(actors.begin(), actors.end(),
                       [&](const Actor& a) { return a.x == column && a.y == row; });
}

bool HasPendingOrder(int uid) {
    const auto& orders = CurrentStage().orders;
    return std::any_of(orders.begin(), orders.end(), [&](const ActorOrder& order) {
        return order.uid == uid &&
               (order.kind == ActorOrderKind::Walk || order.kind == ActorOrderKind::Turn ||
                order.kind == ActorOrderKind::BackOff || order.kind == ActorOrderKind::Place);
    });
}

bool IsActorSliding(int uid) {
    const auto& actors = CurrentStage().actors;
    return std::any_of(actors.begin(), actors.end(),
                       [&](const Actor& a) { return a.slide != 0 && (uid == -1 || a.uid == uid); });
}

bool AnyActorOrderPending() {
    return !CurrentStage().orders.empty();
}

int ActorPixelX(const Actor& actor) {
    return actor.x * kCellSize - (actor.x - actor.prevX) * actor.slide;
}

int ActorPixelY(const Actor& actor) {
    return actor.y * kCellSize - (actor.y - actor.prevY) * actor.slide;
}
