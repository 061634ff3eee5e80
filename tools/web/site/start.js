// Starts the game once the page's fonts are loaded (it measures its texts from its first paint),
// with the documents that lie beside the page; when the game ends, the page says so.
'use strict';
(function () {
  var faces = ['16px "FOLVANE Sans"', 'bold 16px "FOLVANE Sans"', 'italic 16px "FOLVANE Sans"',
               'italic bold 16px "FOLVANE Sans"'];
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
  // A browser that suspends WebAssembly on a promise itself (JSPI) runs the program as it is
  // built (folvane.js, loaded by the page); another its build through Asyncify, whose loader is
  // loaded here.
  var jspi = typeof WebAssembly.Suspending === 'function' &&
             typeof WebAssembly.promising === 'function';
  var loaded = jspi ? Promise.resolve() : new Promise(function (resolve, reject) {
    var script = document.createElement('script');
    script.src = 'folvane-asyncify.js';
    script.onload = resolve;
    script.onerror = function () {
      reject(new Error('folvane-asyncify.js'));
    };
    document.head.appendChild(script);
  });
  // The program is fetched and compiled while the fonts load; it is started once both are there.
  var program = jspi ? 'folvane.wasm' : 'folvane-asyncify.wasm';
  var compiled = WebAssembly.compileStreaming(fetch(program));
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
  Promise.all(faces.map(function (face) {
    return document.fonts.load(face);
  }).concat([loaded])).then(function () {
    var factory = jspi ? window.Folvane : window.FolvaneAsyncify;
    return factory({documents: documents, instantiateWasm: instantiateWasm});
  }).then(function (program) {
    window.folvane = program;
  }, function (error) {
    document.getElementById('failed-why').textContent = String(error);
    note('failed');
  });
})();
