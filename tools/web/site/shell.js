// The main window as it first shows, pictured by the game itself when the site was built, so that
// the page shows it as soon as it is read; the program, once started and painted, takes its place
// (folvaneShell.remove()), and starts only once the picture is on the screen (folvaneShell.shown).
// The page loads the program once the picture is in (folvaneShell.fetched): it comes first.
// The picture is the window's box, without the frame and shadow that are drawn around it as the
// program draws them: the colour most of the box has, and over it the pieces of the box that are
// not all that colour, from one sheet (tools/web/shell.mjs), so that the page holds few of the
// window's pixels while the program starts. On a screen scale that has no picture, or a page too
// narrow for the window at its design size, nothing is shown until the program paints.
'use strict';
(function () {
  // By screen scale: the sheet, the window's box in CSS pixels, its frame and shadow, how far
  // outside the box the pieces begin (CSS pixels), its colour, the sheet's size and the pieces in
  // the screen's pixels ([x, y, width, height, x and y in the sheet]), the window's size with its
  // frame, the page's grid.
  var shots = SHOTS;
  var ratio = window.devicePixelRatio || 1;
  var shot = shots[String(ratio)];
  var SHADOW = 16; // CSS pixels of the page below the window that its shadow may fall on
  var sheet = null;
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
  var css = function (v) {
    return v / ratio + 'px';
  };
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
    frame.style.height = Math.ceil(top + shot.outerHeight + SHADOW) + 'px';
    // The box in its colour, with the program's frame and shadow around it; the pieces over it,
    // from a little outside it. At a whole scale, on a layer of its own: the page's tiles under
    // it are not drawn, and the layer's go with it (at another scale, a layer of its own would
    // not lie on the screen's pixels).
    var box = document.createElement('div');
    box.style.cssText = 'position:absolute;left:' + left + 'px;top:' + top + 'px;width:' +
                        shot.width + 'px;height:' + shot.height + 'px;background:' + shot.face +
                        ';box-shadow:' + shot.shadow +
                        (ratio === Math.round(ratio) ? ';will-change:transform' : '');
    var inside = document.createElement('div');
    inside.style.cssText = 'position:absolute;left:' + -shot.margin + 'px;top:' + -shot.margin +
                           'px';
    box.appendChild(inside);
    var from = 'url("' + shot.file + '") no-repeat ';
    var size = css(shot.sheet[0]) + ' ' + css(shot.sheet[1]);
    shot.pieces.forEach(function (p) {
      var piece = document.createElement('div');
      piece.style.cssText = 'position:absolute;left:' + css(p[0]) + ';top:' + css(p[1]) +
                            ';width:' + css(p[2]) + ';height:' + css(p[3]) + ';background:' +
                            from + css(-p[4]) + ' ' + css(-p[5]) + '/' + size +
                            ';image-rendering:pixelated';
      inside.appendChild(piece);
    });
    frame.appendChild(box);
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
      }
      if (sheet) {
        sheet.removeAttribute('src'); // its pixels are not needed again
      }
    },
  };
  if (!shot || document.documentElement.clientWidth - 2 < shot.width) {
    showing();
    fetching();
    return;
  }
  sheet = new Image();
  sheet.src = shot.file;
  sheet.decode().then(function () {
    decoded = true;
    fetching();
    show();
  }, function () {
    // no picture: the program's own paint is the first
    showing();
    fetching();
  });
})();
