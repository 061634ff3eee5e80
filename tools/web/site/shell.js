// The main window as it first shows, pictured by the game itself when the site was built, so that
// the page shows it as soon as it is read; the program, once started and painted, takes its place
// (folvaneShell.remove()), and starts only once the picture is on the screen (folvaneShell.shown).
// The page loads the program once the picture is in (folvaneShell.fetched): it comes first.
// On a screen scale that has no picture, or a page too narrow for the window at its design size,
// nothing is shown until the program paints.
'use strict';
(function () {
  // By screen scale: the picture, its size and the window's in CSS pixels, the page's grid.
  var shots = SHOTS;
  var MARGIN = 16; // CSS pixels of the page around the window's box in each picture (its shadow)
  var shot = shots[String(window.devicePixelRatio || 1)];
  var picture = null;
  var decoded = false;
  var frame = null;
  var done = false;
  var showing;
  var shown = new Promise(function (resolve) {
    showing = resolve;
  });
  var fetching;
  var fetched = new Promise(function (resolve) {
    fetching = resolve;
  });
  var show = function () {
    var desktop = document.getElementById('desktop');
    if (done || frame || !decoded || !desktop) {
      return;
    }
    var page = document.documentElement.clientWidth;
    // Where the program centres the window: on the page, on its grid.
    var onGrid = function (v) {
      return Math.round(Math.max(0, v) / shot.grid) * shot.grid;
    };
    var left = onGrid((page - shot.outerWidth) / 2);
    var top = onGrid((window.innerHeight - shot.outerHeight) / 2);
    // In a frame of the page's width, which cuts off what of the shadow falls outside the page
    // (a phone would otherwise make the page wider for it, and zoom out).
    frame = document.createElement('div');
    frame.id = 'fv-shell';
    frame.setAttribute('aria-hidden', 'true');
    frame.style.height = Math.ceil(top + shot.height) + 'px';
    picture.style.width = shot.width + 'px';
    picture.style.height = shot.height + 'px';
    picture.style.left = left - MARGIN + 'px';
    picture.style.top = top - MARGIN + 'px';
    frame.appendChild(picture);
    desktop.style.minHeight = Math.ceil(top + shot.outerHeight) + 'px';
    desktop.appendChild(frame);
    performance.mark('folvane-first-paint');
    // Once the page has been drawn with it.
    requestAnimationFrame(function () {
      setTimeout(showing, 0);
    });
  };
  window.folvaneShell = {
    shown: shown,
    fetched: fetched,
    // The page's desktop is there (called from the page, after it).
    place: show,
    remove: function () {
      done = true;
      showing();
      if (frame) {
        frame.remove();
        picture.removeAttribute('src'); // its pixels are not needed again
      }
    },
  };
  if (!shot || document.documentElement.clientWidth - 2 < shot.windowWidth) {
    showing();
    fetching();
    return;
  }
  picture = new Image();
  picture.alt = '';
  picture.src = shot.file;
  picture.decode().then(function () {
    decoded = true;
    fetching();
    show();
  }, function () {
    // no picture: the program's own paint is the first
    showing();
    fetching();
  });
})();
