// The choice menu: which box the mouse is on or the arrows stepped to, the click delay
// after opening, the blink after a choice, and cancelling with the right button.
#include "ui/choice_menu.h"

#include <cstdlib>

#include "platform/platform.h"

ChoiceMenu choiceMenu;

namespace {

bool OnBox(const MenuBox& box, int mx, int my) {
    return box.x <= mx && mx <= box.x + box.width && box.y <= my && my <= box.y + box.height;
}

// The last box under the mouse, or -1.
int BoxUnderMouse(const ChoiceMenu& menu) {
    int under = -1;
    for (size_t i = 0; i < menu.boxes.size(); ++i) {
        if (OnBox(menu.boxes[i], menu.mouseX, menu.mouseY)) {
            under = static_cast<int>(i);
        }
    }
    return under;
}

// The nearest box whose centre lies in the direction (dx, dy) from box `from`'s centre,
// distance along the direction counted less than distance across it; `from` when none.
int StepFrom(const std::vector<MenuBox>& boxes, int from, int dx, int dy) {
    if (from < 0) {
        return boxes.empty() ? -1 : 0;
    }
    auto centre = [&](int i, int* x, int* y) {
        const MenuBox& box = boxes[static_cast<size_t>(i)];
        *x = box.x * 2 + box.width; // doubled to stay in whole pixels
        *y = box.y * 2 + box.height;
    };
    int fx = 0;
    int fy = 0;
    centre(from, &fx, &fy);
    int best = from;
    long bestScore = 0;
    for (int i = 0; i < static_cast<int>(boxes.size()); ++i) {
        int x = 0;
        int y = 0;
        centre(i, &x, &y);
        const long along = static_cast<long>(x - fx) * dx + static_cast<long>(y - fy) * dy;
        const long across = dx != 0 ? std::labs(y - fy) : std::labs(x - fx);
        if (i == from || along <= 0) {
            continue;
        }
        const long score = along + 4 * across;
        if (best == from || score < bestScore) {
            best = i;
            bestScore = score;
        }
    }
    return best;
}

// The arrows step keyIndex from the box marked now.
void StepWithArrows(ChoiceMenu& menu, int marked) {
    const InputState& in = menu.input;
    struct Arrow {
        KeyState state;
        int dx, dy;
    };
    const Arrow arrows[] = {{in.up, 0, -1}, {in.down, 0, 1}, {in.left, -1, 0}, {in.right, 1, 0}};
    for (const Arrow& arrow : arrows) {
        if (arrow.state == KeyState::Pressed) {
            menu.keyIndex = StepFrom(menu.boxes, marked, arrow.dx, arrow.dy);
            return;
        }
    }
}

// The choosing tick: track the box under the mouse or the arrows' box, take a left click
// on a box or Enter on the marked one, or cancel. False when the menu closed.
bool UpdateChoosing() {
    ChoiceMenu& menu = choiceMenu;
    const int lastX = menu.mouseX;
    const int lastY = menu.mouseY;
    GetMousePoint(&menu.mouseX, &menu.mouseY);
    // Moving the mouse hands the mark back to it.
    if (menu.mouseX != lastX || menu.mouseY != lastY) {
        menu.keyIndex = -1;
    }
    const int underMouse = BoxUnderMouse(menu);
    if (menu.arrowsStep) {
        StepWithArrows(menu, menu.keyIndex != -1 ? menu.keyIndex : underMouse);
    }
    menu.index = menu.keyIndex != -1 ? menu.keyIndex : underMouse;
    // Clicks right after opening belong to whatever opened the menu.
    if (menu.ticksOpen <= kMenuClickDelay) {
        return true;
    }
    const bool leftPressed = menu.input.mouseLeft == KeyState::Pressed;
    const bool enterPressed = menu.input.enter == KeyState::Pressed;
    // A click chooses the box under the mouse, Enter the marked box.
    const bool byMouse = underMouse != -1 && leftPressed;
    const bool byKey = !byMouse && menu.index != -1 && enterPressed;
    if (byMouse || byKey) {
        menu.index = byMouse ? underMouse : menu.index;
        menu.keyboardInUse = byKey;
        menu.state = kMenuChosen;
        menu.ticksChosen = 0;
    }
    const bool rightPressed = menu.input.mouseRight == KeyState::Pressed;
    const bool confirmPressed = leftPressed || enterPressed;
    if (menu.cancelable && (rightPressed || (menu.boxes.empty() && confirmPressed))) {
        menu.index = -1;
        menu.open = false;
        return false;
    }
    return true;
}

} // namespace

void MenuOpen(const std::vector<MenuBox>& boxes, bool cancelable) {
    choiceMenu.ticksOpen = 0;
    choiceMenu.ticksChosen = 0;
    choiceMenu.cancelable = cancelable;
    choiceMenu.open = true;
    choiceMenu.state = kMenuChoosing;
    choiceMenu.index = -1;
    choiceMenu.boxes = boxes;
    choiceMenu.arrowsStep = true;
    choiceMenu.keyIndex = choiceMenu.keyboardInUse && !boxes.empty() ? 0 : -1;
}

bool MenuUpdate() {
    ChoiceMenu& menu = choiceMenu;
    if (!menu.open) {
        return false;
    }
    UpdateInput(menu.input, ReadPad());
    if (menu.state == kMenuChoosing) {
        if (!UpdateChoosing()) {
            return false;
        }
    } else if (menu.ticksChosen >= kMenuBlinkTicks) {
        menu.open = false;
        return false;
    }
    menu.ticksOpen += 1;
    menu.ticksChosen += 1;
    return true;
}

void MenuChoose(int i) {
    ChoiceMenu& menu = choiceMenu;
    if (!menu.open || menu.state != kMenuChoosing || i < 0 ||
        i >= static_cast<int>(menu.boxes.size())) {
        return;
    }
    menu.index = i;
    menu.keyIndex = -1;
    menu.state = kMenuChosen;
    menu.ticksChosen = 0;
}

bool MenuFramesBox(int i) {
    if (choiceMenu.index != i || i < 0) {
        return false;
    }
    return choiceMenu.state == kMenuChoosing || (choiceMenu.ticksChosen / 4) % 2 == 0;
}

void ResetChoiceMenu() {
    choiceMenu = ChoiceMenu{};
}
