// What the page's own scripts (and the tests) read from the game.

// The same fields as --report; null before the game has started.
window.pincutReport = function () {
  if (!runtimeInitialized) return null;
  return JSON.parse(UTF8ToString(Module._pincut_report()));
};

// The game's own clock (seconds before the time scale); 0 before it has started.
window.pincutGameSeconds = function () {
  return runtimeInitialized ? Module._pincut_game_seconds() : 0;
};

// A point of the level's plane in the page's CSS pixels; null when the main
// camera does not see it.
window.pincutWorldToPage = function (x, y) {
  var at = Module._pincut_world_to_screen(x, y) >> 2;
  if (!HEAPF32[at + 2]) return null;
  var canvas = Module.canvas;
  var rect = canvas.getBoundingClientRect();
  return {
    x: rect.left + HEAPF32[at] * rect.width / canvas.width,
    y: rect.top + (canvas.height - HEAPF32[at + 1]) * rect.height / canvas.height
  };
};

// The page's host (window.pincutHost) answers the game here, as the phone's
// Java host does through its sendMessage.
window.pincut = {
  sendMessage: function (object, method, argument) {
    ccall('pincut_host_message', null, ['string', 'string', 'string'],
          [String(object), String(method), argument === undefined ? '' : String(argument)]);
  }
};

// Once main has returned: a run that did not start (a bad query, ?help or
// ?version, a failed start) shows what the program said, and its exit code, on
// the page. Module.pincutExitCode is that code for the tests.
addOnPostRun(function () {
  var code = typeof EXITSTATUS === 'number' ? EXITSTATUS : 0;
  var started = runtimeInitialized && UTF8ToString(Module._pincut_report()) !== 'null';
  if (code === 0 && started) return;
  Module.pincutExitCode = code;
  Module.pincutEnded = true;
  var lines = code === 0 ? Module.pincutOut : Module.pincutErr.length ? Module.pincutErr : Module.pincutOut;
  if (window.pincutShowOutcome) window.pincutShowOutcome(code, lines.join('\n'));
});
