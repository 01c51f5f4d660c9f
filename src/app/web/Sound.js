// Joined to the front of gridmill.js. Browsers start sound only from a user's gesture, and a touch counts
// only when the finger lifts (touchend), not when it lands, which is all emscripten's OpenAL listens for:
// every gesture resumes the game's sound until it plays.
function gridmillResumeSound() {
  var context = typeof AL === 'object' && AL.currentCtx ? AL.currentCtx.audioCtx : null;
  if (context && context.state === 'suspended') context.resume();
}
['pointerup', 'touchend', 'mousedown', 'keydown'].forEach(function (gesture) {
  document.addEventListener(gesture, gridmillResumeSound, true);
});
