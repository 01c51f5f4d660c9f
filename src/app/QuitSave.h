#pragma once
// The player record is written when the program ends, however it ends that the program can see: the window
// closed, SIGINT or SIGTERM, the end of a headless run, or the system putting the app away. Gold credited by
// the pop-ups since the last save point would be lost otherwise.

union SDL_Event;

namespace app {

// SIGINT and SIGTERM only raise a flag (writing a file inside a signal handler is not safe); the frame loops
// look at it every frame and end as a closed window ends them. A second signal ends the process at once.
void CatchQuitSignals();
bool QuitSignalled();
// Writes the record now when the game has loaded one (an end before the first frame leaves the stored game
// alone); the document is the same as at any save point.
void SaveRecordAtQuit();
// Saves when the event says the system is putting the app in the background or ending it.
void SaveWhenPutAway(const SDL_Event& event);

} // namespace app
