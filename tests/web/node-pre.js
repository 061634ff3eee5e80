// The start of a test program of the browser build under node, before the loader runs. Node is no
// browser: its own fetch cannot read the program's .wasm from a file name, so the loader is left
// to read it as a file; and the program sees the environment of the process (a test that sets the
// screen's pixels per inch through it would otherwise run at 96).
if (typeof process == 'object' && typeof process.versions == 'object' && process.versions.node) {
  delete globalThis.fetch;
  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    if (typeof ENV == 'object') {
      Object.keys(process.env).forEach(function (name) {
        ENV[name] = process.env[name];
      });
    }
  });
}
