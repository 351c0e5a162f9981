// Characters on the stage: their order queue, steps, hops, balloons, player control,
// and the doors that sound when someone steps onto or off them.
#pragma once

#include <cstdint>
#include <string>

#include "core/input.h"

// Facings; also the row of the character chip picture.
inline constexpr int kFaceDown = 0;
inline constexpr int kFaceLeft = 1;
inline constexpr int kFaceUp = 2;
inline constexpr int kFaceRight = 3;

// Actor control.
inline constexpr int kControlPlayer = 1; // moved by the arrow keys
inline constexpr int kControlScript = 2; // moved only by the script

// Balloon kinds.
inline constexpr int kBalloonNone = 0;
inline constexpr int kBalloonSilence = 1;
inline constexpr int kBalloonSurprise = 2;
inline constexpr int kBalloonQuestion = 3;

struct Actor {
    int x = 0, y = 0;         // current cell; during a step already the destination
    int prevX = 0, prevY = 0; // cell the current step started from
    int slide = 0;            // pixels of the step still to cover; 0 when standing
    int pause = 0;            // ticks the actor still waits, frozen
    int hop = 0;              // ticks of the current hop still to run
    int facing = kFaceDown;   // kFace*; the script may give other values
    int anim = 0;             // walk animation counter
    int speed = 0;            // pixels per tick of the current step
    int control = kControlScript;
    int uid = 0;                // script identifier
    std::string name;           // character chip name
    int sizeX = 32, sizeY = 48; // size of one chip frame
    int balloon = kBalloonNone;
    int balloonTimer = 0; // ticks the balloon still shows
};

// Kinds of ActorOrder.
enum class ActorOrderKind : int {
    Walk = 1,    // p1, p2: signed steps along x and y; p3: speed
    Turn = 2,    // p1: facing
    BackOff = 3, // like Walk, but facing away from the direction of each step
    Place = 5,   // p1, p2: cell; p3: facing
    Pause = 6,   // p1: ticks
    Hop = 7,
};

struct ActorOrder {
    ActorOrderKind kind = ActorOrderKind::Walk;
    int uid = -1;
    int p1 = 0, p2 = 0, p3 = 0; // what each holds depends on the kind (see ActorOrderKind)
    // The index FindActor gave for uid, and the stage's actorsVersion then: the order looks
    // its actor up again only once actors have appeared or left.
    int actorIndex = -1;
    uint64_t actorsSeen = 0;
};

struct Door {
    int x = 0, y = 0; // cell
    bool open = false;
};

// Adds an actor standing on (x, y); a uid already in use is not refused.
void AppearActor(int uid, int control, int sizeX, int sizeY, const std::string& name, int x, int y,
                 int facing);
// Removes the first actor with that uid, if any.
void LeaveActor(int uid);
// Appends an order to the queue that ProcessActorOrders works off.
void EnqueueOrder(const ActorOrder& order);
// Empties the order queue (when an act is loaded).
void ClearActorOrders();
// Shows a balloon for 100 ticks on the first actor with uid, or with uid -1 on every
// actor whose uid differs from exceptUid; kind 0 clears it.
void SetBalloon(int uid, int exceptUid, int kind);

// Per tick, in this order: works the order queue; moves, pauses, hops and player control
// with the arrow keys of the in-game input; opens and closes doors with their sounds.
void ProcessActorOrders();
void UpdateActors(const InputState& input);
void UpdateDoors();

// Draws an actor's body or its balloon; called by DrawStage.
void DrawActorBody(const Actor& actor);
void DrawActorBalloon(const Actor& actor);

// Index of the first actor with that uid, or -1.
int FindActor(int uid);
// The actor at that index of the stage's actor list.
const Actor& ActorAt(int index);
// True when some actor's current cell is (column, row).
bool IsActorOnCell(int column, int row);
// True when a Walk, Turn, BackOff or Place order for uid is queued.
bool HasPendingOrder(int uid);
// True when the actor with uid (any actor for uid -1) is in the middle of a step.
bool IsActorSliding(int uid);
// True when the order queue holds any order.
bool AnyActorOrderPending();
// The actor's top-left corner in map pixels, taking the current step into account.
int ActorPixelX(const Actor& actor);
int ActorPixelY(const Actor& actor);
