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
