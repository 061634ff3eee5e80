// Starts the game once the page's fonts are loaded (it measures its texts from its first paint),
// its pictures fetched and its program compiled (the page began all three), with the documents
// that lie beside the page; when the game ends, the page says so.
'use strict';
(function start() {
  // Loaded by the page as soon as it can be, maybe before the page is all read.
  if (document.readyState === 'loading') {
    document.addEventListener('DOMContentLoaded', start);
    return;
  }
  var documents = (document.body.getAttribute('data-documents') || '').split('|').filter(Boolean);
  var note = function (id) {
    document.getElementById('desktop').hidden = true;
    document.getElementById(id).hidden = false;
  };
  // « Quitter »: the game's windows go; a tab that a page of the player's opened for it closes,
  // any other says that the game is over and how to play again.
  window.addEventListener('folvane-ended', function () {
    note('ended');
    window.close();
  });
  // The program the page began to fetch and compile: as it is built, for a browser that suspends
  // WebAssembly on a promise itself (JSPI), else its build through Asyncify.
  var compiled = window.folvaneCompiled || Promise.reject(new Error('WebAssembly.compileStreaming'));
  var instantiateWasm = function (imports, receive) {
    compiled.then(function (module) {
      return WebAssembly.instantiate(module, imports).then(function (instance) {
        receive(instance, module);
      });
    }).catch(function (error) {
      document.getElementById('failed-why').textContent = String(error);
      note('failed');
    });
    return {};
  };
  // The window's picture, where the page shows one, is on the screen before the program runs.
  var shown = window.folvaneShell ? window.folvaneShell.shown : null;
  Promise.all([window.folvaneFonts, window.folvanePictures, shown]).then(function (loaded) {
    var missing = loaded[1].filter(function (picture) {
      return picture.error;
    })[0];
    if (missing) {
      throw new Error(missing.error);
    }
    var factory = window.folvaneJspi ? window.Folvane : window.FolvaneAsyncify;
    return factory({documents: documents, files: loaded[1], pictures: window.folvaneFetchPictures,
                    instantiateWasm: instantiateWasm});
  }).then(function (program) {
    window.folvane = program;
  }, function (error) {
    document.getElementById('failed-why').textContent = String(error);
    note('failed');
  });
})();
