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
  Promise.all(faces.map(function (face) {
    return document.fonts.load(face);
  })).then(function () {
    return Folvane({documents: documents});
  }).then(function (program) {
    window.folvane = program;
  }, function (error) {
    document.getElementById('failed-why').textContent = String(error);
    note('failed');
  });
})();
