// The game in its window, as the real program plays it, with a game
// controller that the test plays: SDL's virtual joystick, driven by lines
// read from the named pipe $VORENDAL_PAD_PIPE:
//   attach          plugs the controller in
//   detach          pulls it out
//   press BUTTON    a, b, x, y, back, start, leftshoulder, rightshoulder,
//                   dpup, dpdown, dpleft, dpright: held a moment, let go
//   stick X Y       the left stick at X, Y (-32768..32767), held
// Each line is answered, once done, by a line of its own in the file
// named like the pipe with ".done" after it: the line, or the line and
// " FAILED".
#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "app/dispatcher.h"
#include "app/session.h"
#include "files/game_dirs.h"

namespace {

const std::map<std::string, SDL_GameControllerButton> kButtons = {
    {"a", SDL_CONTROLLER_BUTTON_A},
    {"b", SDL_CONTROLLER_BUTTON_B},
    {"x", SDL_CONTROLLER_BUTTON_X},
    {"y", SDL_CONTROLLER_BUTTON_Y},
    {"back", SDL_CONTROLLER_BUTTON_BACK},
    {"start", SDL_CONTROLLER_BUTTON_START},
    {"leftshoulder", SDL_CONTROLLER_BUTTON_LEFTSHOULDER},
    {"rightshoulder", SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
    {"dpup", SDL_CONTROLLER_BUTTON_DPAD_UP},
    {"dpdown", SDL_CONTROLLER_BUTTON_DPAD_DOWN},
    {"dpleft", SDL_CONTROLLER_BUTTON_DPAD_LEFT},
    {"dpright", SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
};

struct Pad {
    SDL_Joystick* joystick = nullptr;
    int device = -1;
};

int virtualDevice() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickIsVirtual(i)) return i;
    return -1;
}

bool attach(Pad& pad) {
    if (pad.joystick) return false;
    // A controller's buttons and axes, numbered as SDL numbers them.
    if (SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                  SDL_CONTROLLER_BUTTON_MAX, 0) < 0)
        return false;
    pad.device = virtualDevice();
    pad.joystick = pad.device >= 0 ? SDL_JoystickOpen(pad.device) : nullptr;
    return pad.joystick != nullptr;
}

bool detach(Pad& pad) {
    if (!pad.joystick) return false;
    SDL_JoystickClose(pad.joystick);
    pad.joystick = nullptr;
    return SDL_JoystickDetachVirtual(virtualDevice()) == 0;
}

bool act(Pad& pad, const std::string& line) {
    std::istringstream in(line);
    std::string what;
    in >> what;
    if (what == "attach") return attach(pad);
    if (what == "detach") return detach(pad);
    if (!pad.joystick) return false;
    if (what == "press") {
        std::string name;
        in >> name;
        const auto b = kButtons.find(name);
        if (b == kButtons.end()) return false;
        SDL_JoystickSetVirtualButton(pad.joystick, b->second, 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(80));
        SDL_JoystickSetVirtualButton(pad.joystick, b->second, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        return true;
    }
    if (what == "stick") {
        int x = 0, y = 0;
        in >> x >> y;
        SDL_JoystickSetVirtualAxis(pad.joystick, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(x));
        SDL_JoystickSetVirtualAxis(pad.joystick, SDL_CONTROLLER_AXIS_LEFTY, static_cast<Sint16>(y));
        std::this_thread::sleep_for(std::chrono::milliseconds(80));
        return true;
    }
    return false;
}

// Plays the lines of the pipe until it is closed for good.
void drive(const std::string& pipe) {
    Pad pad;
    for (;;) {
        std::ifstream in(pipe);
        if (!in) return;
        std::string line;
        while (std::getline(in, line)) {
            const bool done = act(pad, line);
            std::ofstream(pipe + ".done", std::ios::app) << line << (done ? "" : " FAILED") << std::endl;
        }
    }
}

}  // namespace

int main() {
    const char* pipe = std::getenv("VORENDAL_PAD_PIPE");
    if (!pipe) {
        std::fprintf(stderr, "pad_game: no VORENDAL_PAD_PIPE\n");
        return 2;
    }
    std::string error;
    if (!vorendal::enterGameDir(vorendal::chooseGameDir(vorendal::currentStartPlace()), error)) {
        std::fprintf(stderr, "pad_game: %s\n", error.c_str());
        return 1;
    }
    std::thread(drive, std::string(pipe)).detach();
    const auto session = std::make_unique<vorendal::Session>();
    return vorendal::runProgram(*session);
}
