// The choice menu: which box the mouse is on, the click delay after opening, the blink
// after a choice, and cancelling with the right button.
#include "menus/choice_menu.h"

#include "platform/platform.h"

ChoiceMenu choiceMenu;

namespace {

bool OnBox(const MenuBox& box, int mx, int my) {
    return box.x <= mx && mx <= box.x + box.width && box.y <= my && my <= box.y + box.height;
}

// The choosing tick: track the box under the mouse, take a left click on it, or cancel.
// False when the menu closed.
bool UpdateChoosing() {
    ChoiceMenu& menu = choiceMenu;
    GetMousePoint(&menu.mouseX, &menu.mouseY);
    menu.index = -1;
    for (size_t i = 0; i < menu.boxes.size(); ++i) {
        if (OnBox(menu.boxes[i], menu.mouseX, menu.mouseY)) {
            menu.index = static_cast<int>(i);
        }
    }
    // Clicks right after opening belong to whatever opened the menu.
    if (menu.ticksOpen <= kMenuClickDelay) {
        return true;
    }
    const bool leftPressed = menu.input.mouseLeft == KeyState::Pressed;
    if (menu.index != -1 && leftPressed) {
        menu.state = kMenuChosen;
        menu.ticksChosen = 0;
    }
    const bool rightPressed = menu.input.mouseRight == KeyState::Pressed;
    if (menu.cancelable && (rightPressed || (menu.boxes.empty() && leftPressed))) {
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

bool MenuFramesBox(int i) {
    if (choiceMenu.index != i || i < 0) {
        return false;
    }
    return choiceMenu.state == kMenuChoosing || (choiceMenu.ticksChosen / 4) % 2 == 0;
}
