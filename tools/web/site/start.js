// Starts the program once the page's fonts are loaded: it measures its texts from its first paint.
'use strict';
(function () {
  var faces = ['16px "FOLVANE Sans"', 'bold 16px "FOLVANE Sans"', 'italic 16px "FOLVANE Sans"',
               'italic bold 16px "FOLVANE Sans"'];
  Promise.all(faces.map(function (face) {
    return document.fonts.load(face);
  })).then(function () {
    return FolvaneLoop();
  }).then(function (program) {
    window.folvane = program;
  }, function (error) {
    document.getElementById('said').textContent = 'Le jeu n\'a pas pu démarrer : ' + error;
  });
})();
