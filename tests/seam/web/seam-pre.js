// The page's side of the window tests' seam on the web back end, run before the test program:
// where the windows and their parts stand on the page, and the player's input, the screen's
// pixels and the screen's scale asked of the browser that drives the page (window.folvaneSeam,
// given by tests/web/windows.test.mjs), so that input comes as the browser delivers it. The test
// program's arguments and environment come from the page's address (?args=...&env=NAME=VALUE).
Module['arguments'] = Module['arguments'] || [];
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var query = new URLSearchParams(location.search);
  query.getAll('env').forEach(function (pair) {
    var at = pair.indexOf('=');
    ENV[pair.slice(0, at)] = pair.slice(at + 1);
  });
});
(function () {
  var query = new URLSearchParams(location.search);
  query.getAll('arg').forEach(function (a) {
    Module['arguments'].push(a);
  });
})();

Module['seam'] = {
  web: function () {
    return Module['web'];
  },
  // A point of a window's client area in the screen's pixels, on the page in CSS pixels.
  page: function (window, x, y) {
    var win = Module['web'].objects[window];
    var box = win.client.getBoundingClientRect();
    var dpr = window_ratio();
    return {x: box.left + (x + 0.5) / dpr, y: box.top + (y + 0.5) / dpr};
  },
  // The client area, or a part of it, as the page places it, in CSS pixels.
  area: function (window, x, y, w, h) {
    var win = Module['web'].objects[window];
    var box = win.client.getBoundingClientRect();
    var dpr = window_ratio();
    if (w < 0) {
      return {x: box.left, y: box.top, width: Math.round(win.w * win.ratio) / dpr,
              height: Math.round(win.h * win.ratio) / dpr};
    }
    return {x: box.left + x / dpr, y: box.top + y / dpr, width: w / dpr, height: h / dpr};
  },
  drive: function (request) {
    return window.folvaneSeam(request);
  },
  // A screenshot of a part of the page into the program's memory: its width and height, then
  // its pixels, 0x00RRGGBB each; a pointer the program frees.
  grab: async function (clip) {
    var shot = await window.folvaneSeam({op: 'shot', clip: clip, ratio: window_ratio()});
    var bytes = atob(shot.data);
    var n = shot.width * shot.height;
    var at = _malloc(8 + 4 * n);
    HEAP32[at >> 2] = shot.width;
    HEAP32[(at >> 2) + 1] = shot.height;
    var out = (at >> 2) + 2;
    for (var i = 0; i < n; ++i) {
      HEAPU32[out + i] = (bytes.charCodeAt(4 * i) << 16) | (bytes.charCodeAt(4 * i + 1) << 8) |
                         bytes.charCodeAt(4 * i + 2);
    }
    return at;
  },
};

function window_ratio() {
  return window.devicePixelRatio || 1;
}
