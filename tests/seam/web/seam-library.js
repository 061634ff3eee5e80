// The window tests' requests that wait for the browser driving the page (SeamWeb.cpp), with JSPI:
// the browser suspends the tests on the promise of each, as it suspends the program on its one
// wait (src/vcl/web/web-library.js). Their work is seam-pre.js's.
mergeInto(LibraryManager.library, {
  seam_drive__postset: '_seam_drive = new WebAssembly.Suspending(_seam_drive);',
  seam_drive: function (request) {
    return Module['seam'].drive(JSON.parse(UTF8ToString(request)));
  },
  seam_grab__postset: '_seam_grab = new WebAssembly.Suspending(_seam_grab);',
  seam_grab: function (x, y, w, h) {
    return Module['seam'].grab({x: x, y: y, width: w, height: h});
  },
});
