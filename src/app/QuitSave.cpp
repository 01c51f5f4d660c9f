#include "app/QuitSave.h"

#include "game/data/DataManager.h"

#include <SDL.h>
#include <csignal>

namespace app {

namespace {

volatile std::sig_atomic_t quitSignal = 0;

extern "C" void RaiseQuitFlag(int signal) {
    quitSignal = signal;
}

} // namespace

void CatchQuitSignals() {
    struct sigaction action {};
    action.sa_handler = RaiseQuitFlag;
    sigemptyset(&action.sa_mask);
    // The default comes back after the first signal: a hung loop still ends on the second.
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool QuitSignalled() {
    return quitSignal != 0;
}

void SaveRecordAtQuit() {
    game::DataManager* data = game::DataManager::Registered();
    if (data && data->RecordLoaded()) {
        data->DataCenter.SaveData();
    }
}

void SaveWhenPutAway(const SDL_Event& event) {
    if (event.type == SDL_APP_WILLENTERBACKGROUND || event.type == SDL_APP_TERMINATING) {
        SaveRecordAtQuit();
    }
}

} // namespace app
