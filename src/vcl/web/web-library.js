// The browser's side of the web back end: the page's windows, their canvases, the list, the push
// button, the menus, the message box, what a screen reader finds (ARIA), and the one wait of the
// program. The page's listeners only put events in a queue and wake the program from a microtask;
// every loop of the program takes its events from web_wait, the only call that suspends it.
// Nothing here decides what an input does: the program is told, and tells the page what to show.
//
// Coordinates: a window's own pixels are the screen's (device) pixels when the layer lays the
// window out at the screen's scale, CSS pixels times the page's fit when it does not; `k` turns
// them into CSS pixels, `ratio` into the device pixels of its canvas.
mergeInto(LibraryManager.library, {
#if ASYNCIFY
  $Web__deps: ['$Asyncify', '$FS'],
#else
  $Web__deps: ['$FS'],
#endif
  $Web: {
    // What the program waits for, as it numbers it (WebBackend.h, Kind).
    kinds: {pointer: 1, wheel: 2, key: 3, menu: 4, close: 5, clicked: 6, scrolled: 7, focus: 8,
            hover: 9, scale: 10, timer: 11, frame: 12, turn: 13, answered: 14, action: 15,
            activate: 16},
    queue: [],
    wake: null, // what resumes the suspended program, until an event comes
    waking: false,
    waiting: false, // from the program's suspension to its resumption
    waits: 0, // times the program was suspended
    refused: 0, // second waits refused
    objects: {}, // windows, controls and message boxes by the program's numbers
    order: [], // the windows shown, the last one on top
    active: 0, // the window the keys go to
    boxes: [], // the message boxes up, the last one on top
    menu: null, // the menu bar walked or open: {win, index, open, item}
    texts: {fr: {close: 'Fermer', ok: 'OK', menu: 'Menu'}, en: {close: 'Close', ok: 'OK', menu: 'Menu'}},
    language: 'fr',
    look: '12px "FOLVANE Sans", sans-serif',
    pressedOn: null, // the canvas a pointer went down on, with its time and place: a double click
    bitmaps: {},
    bitmapCount: 0,
    contexts: {}, // the canvases painted, by their window's or list's number
    painted: false, // a window was painted on the page once
    started: false, // the program has painted and has nothing left to do but wait
    coming: 0, // frames and turns asked for and not yet come: the program is not settled
    desktop: null,
    ratioWatch: null,

    post: function (kind, target, a, b, c, d, e, f) {
      if (kind === Web.kinds.scale && Web.queue.some(function (q) {
        return q[0] === kind;
      })) {
        return; // the program looks at the scale once, whatever changed meanwhile
      }
      Web.queue.push([kind, target | 0, a | 0, b | 0, c | 0, d | 0, e | 0, f | 0]);
      if (Web.wake && !Web.waking) {
        Web.waking = true;
        // From a microtask of the page's own, never from inside the program.
        Promise.resolve().then(function () {
          Web.waking = false;
          var wake = Web.wake;
          if (wake) {
            Web.wake = null;
            wake(1);
          }
        });
      }
    },
    // A pointer's move is told once, where it is when the program looks.
    postHover: function (win, x, y) {
      for (var i = 0; i < Web.queue.length; ++i) {
        var q = Web.queue[i];
        if (q[0] === Web.kinds.hover && q[1] === win) {
          q[2] = x;
          q[3] = y;
          return;
        }
      }
      Web.post(Web.kinds.hover, win, x, y);
    },
    take: function (out) {
      var e = Web.queue.shift();
      for (var i = 0; i < 8; ++i) {
        HEAP32[(out >> 2) + i] = e[i];
      }
    },

    // The screen's scale as the program was last told of it: a new one is told once the pictures
    // the program draws at it are in (Module.pictures fetches them), so that it never draws at a
    // scale whose pictures it lacks.
    ratio: 0, // (the screen's, until a change)
    rescales: 0,
    dpr: function () {
      if (!Web.ratio) {
        Web.ratio = window.devicePixelRatio || 1;
      }
      return Web.ratio;
    },
    rescale: function () {
      var ratio = window.devicePixelRatio || 1;
      var n = ++Web.rescales;
      var tell = function () {
        if (n === Web.rescales) {
          Web.ratio = ratio;
          Web.post(Web.kinds.scale, 0);
        }
      };
      if (ratio === Web.dpr() || !Module['pictures']) {
        tell();
        return;
      }
      Module['pictures'](ratio).then(function (files) {
        // Those not handed over yet (a handed one's bytes are gone).
        var waiting = Module['files'] || [];
        Module['files'] = waiting.concat(files.filter(function (file) {
          return file.bytes && waiting.indexOf(file) < 0;
        }));
      }).then(tell, tell);
    },
    // A text of the program's (UTF-8, ended by a zero), decoded by the browser at once rather
    // than byte by byte: a paint hands over a few of them, and a loop of the page's own would soon
    // be hot enough for the browser to compile it again, optimised, with memory to match.
    str: function (p) {
      return p ? Web.utf8().decode(HEAPU8.subarray(p, HEAPU8.indexOf(0, p))) : '';
    },
    utf8: function () {
      return Web.decoder || (Web.decoder = new TextDecoder());
    },
    decoder: null,
    // A length of n device pixels, in CSS pixels.
    dev: function (n) {
      return Math.round(n * Web.dpr()) / Web.dpr();
    },
    // The smallest whole number of CSS pixels that is a whole number of the screen's (2 at
    // 150 %, 4 at 125 %): a canvas placed and sized on it shows its pixels as they are, where the
    // page's layout units (1/64 of a CSS pixel) cannot hold two thirds of one.
    grid: function () {
      var dpr = Web.dpr();
      for (var n = 1; n <= 16; ++n) {
        if (Math.abs(n * dpr - Math.round(n * dpr)) < 1e-4) {
          return n;
        }
      }
      return 1;
    },
    onGrid: function (v, g) {
      return Math.max(g, Math.round(v / g) * g);
    },
    colour: function (rgb) {
      return '#' + (0x1000000 | (rgb & 0xFFFFFF)).toString(16).slice(1);
    },
    face: function (face, px, style) {
      // The layer's stand-in for the designed faces is shipped with the page under its own name.
      var family = face === 'Liberation Sans' ? '"FOLVANE Sans"' : '"' + face + '", "FOLVANE Sans"';
      return ((style & 2) ? 'italic ' : '') + ((style & 1) ? 'bold ' : '') + px + 'px ' + family;
    },
    text: function (key) {
      return (Web.texts[Web.language] || Web.texts.en)[key];
    },
    element: function (tag, cls, parent) {
      var e = document.createElement(tag);
      if (cls) {
        e.className = cls;
      }
      if (parent) {
        parent.appendChild(e);
      }
      return e;
    },
    // A caption's text with its access key underlined ("&Fichier"; "&&" is one "&").
    caption: function (el, caption) {
      el.textContent = '';
      var plain = '';
      for (var i = 0; i < caption.length; ++i) {
        var c = caption[i];
        if (c === '&' && i + 1 < caption.length) {
          c = caption[++i];
          if (c !== '&') {
            if (plain) {
              el.appendChild(document.createTextNode(plain));
              plain = '';
            }
            Web.element('u', '', el).textContent = c;
            continue;
          }
        }
        plain += c;
      }
      if (plain) {
        el.appendChild(document.createTextNode(plain));
      }
    },
    accessKey: function (caption) {
      for (var i = 0; i + 1 < caption.length; ++i) {
        if (caption[i] === '&') {
          if (caption[i + 1] !== '&') {
            return caption[i + 1].toUpperCase();
          }
          ++i;
        }
      }
      return '';
    },

    placeControl: function (o) {
      var win = Web.objects[o.win];
      if (!o.bounds || !win) {
        return;
      }
      var dpr = Web.dpr();
      var snap = function (v) {
        return Math.round(v * win.k * dpr) / dpr;
      };
      var b = o.bounds;
      o.el.style.left = snap(b[0]) + 'px';
      o.el.style.top = snap(b[1]) + 'px';
      o.el.style.width = (snap(b[2]) - snap(b[0])) + 'px';
      o.el.style.height = (snap(b[3]) - snap(b[1])) + 'px';
      if (o.font) {
        o.el.style.font = Web.face(o.font[0], Math.abs(o.font[1]) * win.k, o.font[2]);
      }
      if (o.kind === 'list') {
        Web.placeList(o);
      }
    },
    // The list's scrolling element inside its frame (the frame and the rows are painted on the
    // window's canvas under it), the bar's range, the rows' area in the window's pixels and the
    // options where the rows are shown.
    placeList: function (list) {
      var win = Web.objects[list.win];
      if (!list.bounds || !win) {
        return;
      }
      var b = list.bounds;
      var frame = list.frame;
      var k = win.k;
      list.rows.style.left = (frame * k) + 'px';
      list.rows.style.top = (frame * k) + 'px';
      list.rows.style.right = (frame * k) + 'px';
      list.rows.style.bottom = (frame * k) + 'px';
      var bar = list.count > list.visible;
      list.rows.style.overflowY = bar ? 'scroll' : 'hidden';
      var barWidth = bar ? (list.rows.offsetWidth - list.rows.clientWidth) / k : 0;
      var w = b[2] - b[0];
      var h = b[3] - b[1];
      list.area = [frame, frame, Math.max(frame, Math.round(w - frame - barWidth)),
                   Math.max(frame, h - frame)];
      var shown = (h - 2 * frame) * k;
      list.step = list.visible > 0 ? shown / list.visible : shown;
      var range = Math.max(0, list.count - list.visible);
      list.spacer.style.height = (shown + range * list.step) + 'px';
      var want = Math.min(list.first, range) * list.step;
      if (Math.abs(list.rows.scrollTop - want) > 0.5) {
        list.setting = true;
        list.rows.scrollTop = want;
      }
      var pitch = list.pitch ? list.pitch * k : list.step;
      for (var i = 0; i < list.options.length; ++i) {
        var o = list.options[i];
        o.style.top = ((i - list.first) * pitch + list.first * list.step) + 'px';
        o.style.height = pitch + 'px';
        Web.setAttribute(o, 'aria-selected', i === list.current ? 'true' : 'false');
      }
    },
    // ---- keys ----
    // The key the layer numbers a keyboard event by (Types.h), or 0: letters as the layout
    // types them, the digit row and the keypad by where they are.
    virtualKey: function (e) {
      var code = e.code || '';
      var m = /^Digit([0-9])$/.exec(code);
      if (m) {
        return 48 + (+m[1]);
      }
      m = /^Numpad([0-9])$/.exec(code);
      if (m && /^[0-9]$/.test(e.key)) {
        return 0x60 + (+m[1]);
      }
      if (e.key && e.key.length === 1 && /[a-z]/i.test(e.key)) {
        return e.key.toUpperCase().charCodeAt(0);
      }
      m = /^Key([A-Z])$/.exec(code);
      if (m) {
        return m[1].charCodeAt(0);
      }
      m = /^F([0-9]+)$/.exec(e.key);
      if (m && +m[1] >= 1 && +m[1] <= 12) {
        return 0x6F + (+m[1]);
      }
      var named = {Enter: 0x0D, Escape: 0x1B, Tab: 0x09, ' ': 0x20, Spacebar: 0x20,
                   PageUp: 0x21, PageDown: 0x22, End: 0x23, Home: 0x24, ArrowLeft: 0x25,
                   ArrowUp: 0x26, ArrowRight: 0x27, ArrowDown: 0x28};
      return named[e.key] || 0;
    },
    shiftOf: function (e) {
      return (e.shiftKey ? 1 : 0) | (e.altKey ? 2 : 0) | (e.ctrlKey ? 4 : 0);
    },
    // The browser keeps its own keys: those held with Ctrl or the system key, F5 to F12, and
    // Alt with anything but a letter or a digit (Alt+Left goes back a page).
    browsers: function (e, vk) {
      if (e.ctrlKey || e.metaKey || (vk >= 0x74 && vk <= 0x7B)) {
        return true;
      }
      return e.altKey && !((vk >= 0x30 && vk <= 0x39) || (vk >= 0x41 && vk <= 0x5A));
    },
    onKey: function (e) {
      if (e.isComposing) {
        return;
      }
      var vk = Web.virtualKey(e);
      if (Web.boxes.length) {
        Web.boxKey(e, vk);
        return;
      }
      if (Web.menu && Web.menuKey(e, vk)) {
        return;
      }
      if (vk === 0 || Web.browsers(e, vk)) {
        return;
      }
      var win = Web.objects[Web.active];
      if (!win || !win.shown || Web.blocked(win)) {
        return;
      }
      e.preventDefault(); // the window's, not the browser's
      if (e.altKey && Web.menuAccess(win, vk)) {
        return;
      }
      if (vk === 0x79 && !e.shiftKey && Web.menuStart(win, 0, false)) { // F10
        return;
      }
      Web.post(Web.kinds.key, win.id, vk, Web.shiftOf(e));
    },

    // ---- windows ----
    blocked: function (win) {
      if (Web.boxes.length) {
        return true;
      }
      for (var i = Web.order.length - 1; i >= 0; --i) {
        var w = Web.objects[Web.order[i]];
        if (w.modal) {
          return w !== win;
        }
      }
      return false;
    },
    // Only the window on top of a modal stack, or the box, takes input; the others are inert,
    // which the browser also tells screen readers.
    updateInert: function () {
      for (var id in Web.objects) {
        var o = Web.objects[id];
        if (o.kind === 'window') {
          o.el.inert = Web.blocked(o);
        }
      }
      if (Web.menu && Web.blocked(Web.objects[Web.menu.win])) {
        Web.menuEnd();
      }
    },
    layout: function (win) {
      var dpr = Web.dpr();
      var g = Web.grid();
      var tool = win.frame === 3;
      var caption = win.frame ? Web.onGrid(tool ? 18 : 21, g) : 0;
      var bar = win.bar.childElementCount ? Web.onGrid(20, g) : 0;
      // The client area at its own size; its canvas a little larger where its size is off the
      // grid, the rest of it cut off.
      var cw = Math.round(win.w * win.ratio) / dpr;
      var ch = Math.round(win.h * win.ratio) / dpr;
      var canvasW = Math.ceil(cw / g - 1e-6) * g;
      var canvasH = Math.ceil(ch / g - 1e-6) * g;
      win.pixels = {w: Math.max(1, Math.round(canvasW * dpr)),
                    h: Math.max(1, Math.round(canvasH * dpr))};
      win.canvas.style.width = canvasW + 'px';
      win.canvas.style.height = canvasH + 'px';
      // The frame is drawn around the window, outside its layout.
      var line = Math.max(1, Math.round(dpr)) / dpr;
      win.el.style.boxShadow = win.frame ? '0 0 0 ' + line + 'px #767676, 0 2px 10px rgba(0,0,0,.35)'
                                         : 'none';
      win.captionEl.style.height = caption + 'px';
      win.captionEl.hidden = !win.frame;
      win.bar.style.top = caption + 'px';
      win.bar.style.height = bar + 'px';
      win.bar.hidden = !bar;
      win.client.style.top = (caption + bar) + 'px';
      win.client.style.width = cw + 'px';
      win.client.style.height = ch + 'px';
      win.el.style.width = cw + 'px';
      win.el.style.height = (caption + bar + ch) + 'px';
      var border = win.frame ? line : 0;
      win.outer = {w: cw + 2 * border, h: caption + bar + ch + 2 * border};
      Web.sizeSurface(win);
      for (var id in Web.objects) {
        var o = Web.objects[id];
        if (o.win === win.id && o.bounds) {
          Web.placeControl(o);
        }
      }
      Web.place(win);
    },
    // The client area's canvas holds its pixels only while the window is shown (a window made
    // ahead, as the about window is, costs nothing until then); sized again, it is blank until
    // the window is painted, which a window shown is before the page is next drawn.
    sizeSurface: function (win) {
      var w = win.shown ? win.pixels.w : 1;
      var h = win.shown ? win.pixels.h : 1;
      if (win.canvas.width !== w || win.canvas.height !== h) {
        win.canvas.width = w;
        win.canvas.height = h;
      }
      Web.contexts[win.id].setTransform(win.ratio, 0, 0, win.ratio, 0, 0);
    },
    // The window where it was asked to be: centred on the page, or at its place; the page grows
    // to hold every window shown.
    place: function (win) {
      if (!win.shown) {
        return;
      }
      var left;
      var top;
      if (win.centred) {
        left = Math.max(0, (document.documentElement.clientWidth - win.outer.w) / 2);
        top = Math.max(0, (window.innerHeight - win.outer.h) / 2);
      } else {
        left = win.left * win.k;
        top = win.top * win.k;
      }
      var g = Web.grid();
      win.el.style.left = (Math.round(left / g) * g) + 'px';
      win.el.style.top = (Math.round(top / g) * g) + 'px';
      var bottom = 0;
      for (var i = 0; i < Web.order.length; ++i) {
        var w = Web.objects[Web.order[i]];
        bottom = Math.max(bottom, parseFloat(w.el.style.top) + w.outer.h);
      }
      Web.desktop.style.minHeight = Math.ceil(bottom) + 'px';
    },
    activate: function (win) {
      if (Web.active !== win.id) {
        Web.active = win.id;
        Web.post(Web.kinds.activate, win.id);
      }
    },
    // A point of a canvas's page box in its window's pixels.
    inWindow: function (win, box, e) {
      return [Math.floor((e.clientX - box.left) / win.k), Math.floor((e.clientY - box.top) / win.k)];
    },
    pointer: function (target, win, el, e, action) {
      var p = Web.inWindow(win, el.getBoundingClientRect(), e);
      var button = e.button === 2 ? 1 : e.button === 1 ? 2 : 0;
      var held = (e.buttons & 1 ? 8 : 0) | (e.buttons & 2 ? 16 : 0) | (e.buttons & 4 ? 32 : 0);
      Web.post(Web.kinds.pointer, target, action, button, Web.shiftOf(e) | held, p[0], p[1]);
    },
    // A press on a surface the program answers (a window's canvas, the list's rows): the mouse's
    // as the browser counts its clicks (a second one soon after at the same place is a double
    // click), a finger's or a pen's by the same measure, taken here.
    press: function (target, win, el, e) {
      if (Web.menu) {
        Web.menuEnd();
      }
      Web.activate(win);
      try {
        el.setPointerCapture(e.pointerId);
      } catch (ignored) {
        // a pointer the page no longer has
      }
      if (e.pointerType === 'mouse') {
        el.fvMouse = true; // told once its mousedown says how many clicks it makes
        return;
      }
      var last = Web.pressedOn;
      var twice = last && last.el === el && last.button === e.button &&
                  e.timeStamp - last.time < 500 && Math.abs(e.clientX - last.x) <= 8 &&
                  Math.abs(e.clientY - last.y) <= 8;
      Web.pressedOn = twice ? null : {el: el, button: e.button, time: e.timeStamp, x: e.clientX,
                                      y: e.clientY};
      Web.pointer(target, win, el, e, twice ? 1 : 0);
    },
    // The pointer's press, its release wherever it ends, as the program's; the browser's own
    // press (focus, selection, the context menu) is kept from it.
    // A finger on a list that scrolls presses nothing until it is lifted without having scrolled:
    // a tap is a click there.
    listen: function (target, win, el, inside, tapOnly) {
      el.addEventListener('pointerdown', function (e) {
        if (inside && !inside(e)) {
          return;
        }
        if (tapOnly && e.pointerType === 'touch') {
          el.fvTap = true;
          return;
        }
        el.fvDown = true;
        Web.press(target, win, el, e);
      });
      el.addEventListener('mousedown', function (e) {
        if (!inside || inside(e)) {
          e.preventDefault();
        }
        if (el.fvMouse) {
          el.fvMouse = false;
          Web.pointer(target, win, el, e, e.detail >= 2 && e.detail % 2 === 0 ? 1 : 0);
        }
      });
      el.addEventListener('pointerup', function (e) {
        if (el.fvTap) {
          el.fvTap = false;
          Web.press(target, win, el, e);
          el.fvDown = true;
        }
        if (el.fvDown) {
          el.fvDown = false;
          Web.pointer(target, win, el, e, 2);
        }
      });
      el.addEventListener('pointercancel', function (e) {
        el.fvTap = false; // the finger scrolled
        if (el.fvDown) {
          el.fvDown = false;
          Web.pointer(target, win, el, e, 2);
        }
      });
      el.addEventListener('contextmenu', function (e) {
        e.preventDefault();
      });
    },

    // ---- the menu bar and its drop-downs ----
    menuItems: function (win) {
      return win.bar.querySelectorAll(':scope > [role=menuitem]');
    },
    menuStart: function (win, index, open) {
      var items = Web.menuItems(win);
      if (!items.length) {
        return false;
      }
      Web.menu = {win: win.id, index: index, open: false, item: -1};
      Web.menuShow(open);
      return true;
    },
    menuShow: function (open) {
      var m = Web.menu;
      var win = Web.objects[m.win];
      var items = Web.menuItems(win);
      for (var i = 0; i < items.length; ++i) {
        var top = items[i];
        var drop = top.fvDrop;
        var here = i === m.index;
        top.classList.toggle('fv-hot', here);
        if (drop) {
          top.setAttribute('aria-expanded', here && open ? 'true' : 'false');
          drop.hidden = !(here && open);
        }
      }
      m.open = open && !!items[m.index].fvDrop;
      if (m.open) {
        var drop2 = items[m.index].fvDrop;
        drop2.style.left = items[m.index].offsetLeft + 'px';
        drop2.style.top = (win.bar.offsetTop + win.bar.offsetHeight) + 'px';
        if (m.item < 0) {
          m.item = Web.menuNext(drop2, -1, 1);
        }
      } else {
        m.item = -1;
      }
      Web.menuFocus();
    },
    menuFocus: function () {
      var m = Web.menu;
      var win = Web.objects[m.win];
      var top = Web.menuItems(win)[m.index];
      var target = top;
      if (m.open) {
        var entries = top.fvDrop.children;
        for (var i = 0; i < entries.length; ++i) {
          entries[i].classList.toggle('fv-hot', i === m.item);
        }
        target = entries[m.item] || top;
      }
      target.focus({preventScroll: true});
    },
    menuNext: function (drop, from, step) {
      var entries = drop.children;
      for (var n = 0; n < entries.length; ++n) {
        from = (from + step + entries.length) % entries.length;
        if (entries[from].getAttribute('role') === 'menuitem') {
          return from;
        }
      }
      return -1;
    },
    menuEnd: function () {
      var m = Web.menu;
      if (!m) {
        return;
      }
      Web.menu = null;
      var win = Web.objects[m.win];
      if (win) {
        var items = Web.menuItems(win);
        for (var i = 0; i < items.length; ++i) {
          items[i].classList.remove('fv-hot');
          if (items[i].fvDrop) {
            items[i].fvDrop.hidden = true;
            items[i].setAttribute('aria-expanded', 'false');
          }
        }
        Web.readerFocus(win);
      }
    },
    menuChoose: function (el) {
      var win = Web.objects[Web.menu ? Web.menu.win : el.fvWin];
      Web.menuEnd();
      if (win && !Web.blocked(win)) {
        Web.post(Web.kinds.menu, win.id, el.fvCommand);
      }
    },
    // Alt with a letter: the entry of the bar it marks, its drop-down opened.
    menuAccess: function (win, vk) {
      var items = Web.menuItems(win);
      for (var i = 0; i < items.length; ++i) {
        if (items[i].fvKey === String.fromCharCode(vk)) {
          if (items[i].fvDrop) {
            Web.menuStart(win, i, true);
          } else {
            Web.menuChoose(items[i]);
          }
          return true;
        }
      }
      return false;
    },
    // The keys while the menu is walked, as a desktop's menus take them; true when used.
    menuKey: function (e, vk) {
      var m = Web.menu;
      var win = Web.objects[m.win];
      var items = Web.menuItems(win);
      var top = items[m.index];
      e.preventDefault();
      if (vk === 0x1B) { // Escape: the drop-down closes, then the bar is left
        if (m.open) {
          Web.menuShow(false);
        } else {
          Web.menuEnd();
        }
      } else if (vk === 0x25 || vk === 0x27) { // Left, Right: along the bar
        m.index = (m.index + (vk === 0x25 ? items.length - 1 : 1)) % items.length;
        m.item = -1;
        Web.menuShow(m.open);
      } else if (vk === 0x26 || vk === 0x28) { // Up, Down: within the drop-down
        if (!m.open) {
          Web.menuShow(true);
        } else {
          m.item = Web.menuNext(top.fvDrop, m.item, vk === 0x26 ? -1 : 1);
          Web.menuFocus();
        }
      } else if (vk === 0x0D || vk === 0x20) { // Enter, Space: the entry chosen
        if (m.open && top.fvDrop.children[m.item]) {
          Web.menuChoose(top.fvDrop.children[m.item]);
        } else if (top.fvDrop) {
          Web.menuShow(true);
        } else {
          Web.menuChoose(top);
        }
      } else if (vk === 0x12 || e.key === 'Alt' || vk === 0x79) { // Alt, F10: the menu is left
        Web.menuEnd();
      } else if (vk >= 0x30 && vk <= 0x5A) { // an access key, in the drop-down or on the bar
        var key = String.fromCharCode(vk);
        var among = m.open ? top.fvDrop.children : items;
        for (var i = 0; i < among.length; ++i) {
          if (among[i].fvKey === key) {
            if (!m.open && among[i].fvDrop) {
              m.index = i;
              m.item = -1;
              Web.menuShow(true);
            } else {
              Web.menuChoose(among[i]);
            }
            return true;
          }
        }
      } else if (vk !== 0x09 && !e.ctrlKey && !e.metaKey) {
        return true; // the menu keeps the others from the window
      } else {
        return false;
      }
      return true;
    },
    menuEntry: function (win, parent, entry) {
      var el;
      if (entry.line) {
        el = Web.element('div', 'fv-line', parent);
        el.setAttribute('role', 'separator');
        return el;
      }
      el = Web.element('div', 'fv-entry', parent);
      el.setAttribute('role', 'menuitem');
      el.tabIndex = -1;
      el.fvCaption = entry.caption;
      el.fvKey = Web.accessKey(entry.caption);
      el.fvCommand = entry.command;
      el.fvWin = win.id;
      Web.caption(el, entry.caption);
      // Named as shown, the access key's mark left out (an underlined letter would split it).
      el.setAttribute('aria-label', el.textContent);
      el.addEventListener('click', function (e) {
        e.stopPropagation();
        if (el.fvDrop) {
          var items = Web.menuItems(win);
          var index = Array.prototype.indexOf.call(items, el);
          if (Web.menu && Web.menu.open && Web.menu.index === index) {
            Web.menuEnd();
          } else {
            Web.activate(win);
            Web.menuStart(win, index, true);
          }
        } else {
          Web.menuChoose(el);
        }
      });
      el.addEventListener('pointerenter', function () {
        var m = Web.menu;
        if (!m || m.win !== win.id) {
          return;
        }
        var items = Web.menuItems(win);
        var index = Array.prototype.indexOf.call(items, el);
        if (index >= 0 && index !== m.index && m.open) {
          m.index = index;
          m.item = -1;
          Web.menuShow(true);
        } else if (index < 0 && m.open) {
          m.item = Array.prototype.indexOf.call(el.parentNode.children, el);
          Web.menuFocus();
        }
      });
      el.addEventListener('mousedown', function (e) {
        e.preventDefault();
      });
      return el;
    },

    // ---- the message box ----
    boxKey: function (e, vk) {
      var box = Web.boxes[Web.boxes.length - 1];
      if (vk === 0x0D || vk === 0x1B || vk === 0x20) {
        e.preventDefault();
        Web.post(Web.kinds.answered, box.id);
      } else if (vk !== 0 && !Web.browsers(e, vk)) {
        e.preventDefault();
      }
    },

    // ---- what a screen reader finds ----
    roles: ['', 'application', 'dialog', 'button', 'link', '', 'img', 'listbox', 'option'],
    // Flags of a node (WebReader.cpp): 1 focusable, 2 unavailable, 4 invisible, 8 modal,
    // 16 selected.
    // The program waits with nothing asked of the page: once its window has been painted, it
    // has started; the window's picture the page showed meanwhile gives way to it, before the
    // page is next drawn.
    settled: function () {
      if (Web.started || !Web.painted || Web.coming > 0) {
        return;
      }
      Web.started = true;
      if (window.folvaneShell) {
        window.folvaneShell.remove();
      }
      performance.mark('folvane-started');
    },
    readerFocus: function (win) {
      if (!win || !win.shown || Web.menu || Web.boxes.length || win.id !== Web.active ||
          Web.blocked(win)) {
        return;
      }
      var el = win.focusEl;
      if (el && el.isConnected && document.activeElement !== el) {
        Web.focusing = true;
        el.focus({preventScroll: true});
        Web.focusing = false;
      }
    },
    setAttribute: function (el, name, value) {
      if (value === null || value === undefined || value === '') {
        if (el.hasAttribute(name)) {
          el.removeAttribute(name);
        }
      } else if (el.getAttribute(name) !== String(value)) {
        el.setAttribute(name, value);
      }
    },
  },

  web_start__deps: ['$Web'],
  web_start: function () {
    Web.desktop = document.getElementById('desktop') || document.body;
    Web.desktop.classList.add('fv-desktop');
    var style = document.createElement('style');
    style.textContent = [
      '.fv-desktop{position:relative}',
      '.fv-window{position:absolute;box-sizing:content-box;background:#efefef;',
      'color:#000;box-shadow:0 2px 10px rgba(0,0,0,.35);font:' + Web.look + '}',
      '.fv-window[hidden]{display:none}',
      '.fv-caption{position:absolute;left:0;right:0;top:0;display:flex;align-items:center;',
      'background:#1d4f7a;color:#fff;font-weight:bold;overflow:hidden;white-space:nowrap;',
      'padding-left:5px;box-sizing:border-box;user-select:none}',
      '.fv-caption[hidden]{display:none}',
      '.fv-close{margin-left:auto;margin-right:2px;height:80%;aspect-ratio:1;padding:0;border:0;',
      'background:transparent;color:#fff;font:inherit;line-height:1;cursor:default}',
      '.fv-close:hover{background:#c42b1c}',
      '.fv-bar{position:absolute;left:0;right:0;display:flex;align-items:stretch;',
      'border-bottom:1px solid #cacaca;box-sizing:border-box;user-select:none}',
      '.fv-bar[hidden]{display:none}',
      '.fv-bar>.fv-entry{display:flex;align-items:center;padding:0 7px}',
      '.fv-entry.fv-hot,.fv-bar>.fv-entry:hover{background:#308cc6;color:#fff}',
      '.fv-drop{position:absolute;z-index:2;background:#fff;border:1px solid #9f9f9f;padding:2px 0;',
      'box-shadow:1px 2px 5px rgba(0,0,0,.3);min-width:9em;user-select:none}',
      '.fv-drop[hidden]{display:none}',
      '.fv-drop>.fv-entry{padding:3px 24px 3px 20px;white-space:nowrap}',
      '.fv-drop>.fv-entry:hover{background:#308cc6;color:#fff}',
      '.fv-line{border-top:1px solid #cacaca;margin:3px 0}',
      '.fv-entry:focus,.fv-node:focus{outline:none}',
      '.fv-client{position:absolute;left:0;overflow:hidden}',
      // A canvas's CSS size is its device pixels over a ratio such as 1.5, which the page's layout
      // units only nearly hold: drawn pixel for pixel all the same, never smoothed.
      '.fv-surface{position:absolute;left:0;top:0;touch-action:none;image-rendering:pixelated;',
      '-webkit-tap-highlight-color:transparent}',
      '.fv-node{position:absolute;opacity:0;pointer-events:none;margin:0;overflow:hidden;white-space:pre;',
      'font-size:1px;color:#000}',
      '.fv-list{position:absolute;overflow:hidden;outline:none;',
      '-webkit-tap-highlight-color:transparent}',
      '.fv-rows{position:absolute;overflow-x:hidden;overflow-y:auto;',
      'touch-action:pan-y;outline:none;-webkit-tap-highlight-color:transparent}',
      '.fv-rows::-webkit-scrollbar{width:16px}',
      '.fv-rows::-webkit-scrollbar-track{background:#e3e3e3}',
      '.fv-rows::-webkit-scrollbar-thumb{background:#cacaca;border:1px solid #9f9f9f}',
      '.fv-spacer{position:relative;pointer-events:none}',
      '.fv-spacer>.fv-node{left:0;right:0}',
      '.fv-button{position:absolute;box-sizing:border-box;margin:0;padding:0 4px;color:#000;',
      'background:#efefef;border:1px solid #767676;border-radius:2px;',
      'box-shadow:inset -1px -1px #9f9f9f,inset 1px 1px #fff;cursor:default;',
      '-webkit-tap-highlight-color:transparent}',
      '.fv-button:active{box-shadow:inset 1px 1px #9f9f9f;padding-top:1px;padding-left:5px}',
      '.fv-button:focus-visible{outline:1px dotted #000;outline-offset:-4px}',
      '.fv-box{min-width:220px;max-width:calc(100vw - 24px)}',
      '.fv-box-body{display:flex;align-items:center;gap:12px;padding:16px 18px 10px}',
      '.fv-box-text{margin:0;white-space:pre-wrap}',
      '.fv-sign{flex:none;width:30px;height:30px;border-radius:50%;background:#c42b1c;color:#fff;',
      'display:flex;align-items:center;justify-content:center;font-weight:bold;font-size:18px}',
      '.fv-box-buttons{display:flex;justify-content:center;padding:4px 0 12px}',
      '.fv-box-buttons>button{position:relative;min-width:75px;height:25px;font:inherit}',
      '.fv-live{position:absolute;width:1px;height:1px;overflow:hidden;clip:rect(0 0 0 0);white-space:nowrap}',
    ].join('');
    document.head.appendChild(style);

    window.addEventListener('keydown', Web.onKey, true);
    // A press outside an open menu closes it, and goes no further.
    document.addEventListener('pointerdown', function (e) {
      if (Web.menu && !(e.target.closest && e.target.closest('.fv-bar,.fv-drop'))) {
        Web.menuEnd();
        e.stopPropagation();
        e.preventDefault();
      }
    }, true);
    window.addEventListener('focus', function () {
      var win = Web.objects[Web.active];
      if (win && win.shown) {
        Web.post(Web.kinds.activate, win.id);
      }
    });
    window.addEventListener('resize', Web.rescale);
    // The screen's scale (another screen, the browser's zoom): the program lays its windows out
    // again.
    var watch = function () {
      var query = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
      var changed = function () {
        query.removeEventListener('change', changed);
        watch();
        Web.rescale();
      };
      query.addEventListener('change', changed);
    };
    watch();
    // The documents the page carries beside it, which the program looks for in its folder.
    var documents = Module['documents'] || [];
    for (var i = 0; i < documents.length; ++i) {
      FS.writeFile('/' + documents[i], '');
    }
    Module['web'] = Web;
  },

  web_wait__deps: ['$Web'],
#if ASYNCIFY
  web_wait: function (out) {
    if (Asyncify.state === Asyncify.State.Normal && Web.waiting) {
      Web.refused++;
      throw new Error('a second wait while the program waits');
    }
    var woken = Asyncify.handleSleep(function (wakeUp) {
      if (Web.queue.length > 0) {
        wakeUp(1); // no need to sleep
      } else {
        Web.waits++;
        Web.waiting = true;
        Web.wake = wakeUp;
        Web.settled();
      }
    });
    if (Asyncify.state === Asyncify.State.Normal) { // woken, or never asleep
      Web.waiting = false;
      Web.take(out);
    }
    return woken;
  },
#else
  // The browser suspends the program on the promise this returns (JSPI), and resumes it with the
  // event in place once the promise is kept; with an event already there it goes on at once. The
  // program's main is the call the browser may suspend (WebAssembly.promising), and this its only
  // import that does (WebAssembly.Suspending): both wrapped before the program is instantiated.
  web_wait__postset: '_web_wait = new WebAssembly.Suspending(_web_wait);' +
    '__ATMAIN__.push(function () {' +
    '  Module["_main"] = WebAssembly.promising(Module["asm"]["main"]);' +
    '});',
  web_wait: function (out) {
    if (Web.waiting) {
      Web.refused++;
      throw new Error('a second wait while the program waits');
    }
    if (Web.queue.length > 0) {
      Web.take(out);
      return 1;
    }
    Web.waits++;
    Web.waiting = true;
    Web.settled();
    return new Promise(function (resolve) {
      Web.wake = function () {
        Web.waiting = false;
        Web.take(out);
        resolve(1);
      };
    });
  },
#endif

  web_poll__deps: ['$Web'],
  web_poll: function (out) {
    if (Web.queue.length === 0) {
      return 0;
    }
    Web.take(out);
    return 1;
  },

  web_timer__deps: ['$Web'],
  web_timer: function (milliseconds, id) {
    setTimeout(function () {
      Web.post(Web.kinds.timer, 0, id);
    }, milliseconds);
  },

  // The next frame, once what was painted is on the screen; at once on a page nobody sees.
  web_frame__deps: ['$Web'],
  web_frame: function (id) {
    if (document.visibilityState === 'hidden') {
      Web.post(Web.kinds.frame, 0, id);
      return;
    }
    Web.coming++;
    requestAnimationFrame(function () {
      Web.coming--;
      Web.post(Web.kinds.frame, 0, id);
    });
  },

  // A turn of the page's own loop: what it has to deliver is delivered before this comes.
  web_turn__deps: ['$Web'],
  web_turn: function (id) {
    var channel = new MessageChannel();
    Web.coming++;
    channel.port1.onmessage = function () {
      Web.coming--;
      channel.port1.close();
      Web.post(Web.kinds.turn, 0, id);
    };
    channel.port2.postMessage(0);
  },

  web_ended__deps: ['$Web'],
  web_ended: function () {
    Web.menuEnd();
    window.dispatchEvent(new Event('folvane-ended'));
  },

  web_language__deps: ['$Web'],
  web_language: function (locale) {
    Web.language = Web.str(locale).slice(0, 2);
  },

  web_look__deps: ['$Web'],
  web_look: function (face, height) {
    Web.look = Web.face(Web.str(face), Math.abs(height), 0);
  },

  web_ratio__deps: ['$Web'],
  web_ratio: function () {
    return Web.dpr();
  },

  // The files the page fetched for the program and has not handed it yet, [{name, bytes}]
  // (start.js, Web.rescale): the first one's name and size, then its bytes, after which the page
  // lets it go.
  web_page_files: function () {
    return (Module['files'] || []).length;
  },

  web_page_file: function (name, capacity) {
    var file = Module['files'][0];
    stringToUTF8(file.name, name, capacity);
    return file.bytes.byteLength;
  },

  web_page_file_take: function (bytes) {
    var file = Module['files'].shift();
    HEAPU8.set(new Uint8Array(file.bytes), bytes);
    // The program holds them now: the page's copy goes at once, not when the browser next
    // collects what is no longer used.
    if (typeof file.bytes.transfer === 'function') {
      file.bytes.transfer(0);
    }
    file.bytes = null;
  },

  web_page_width: function () {
    return document.documentElement.clientWidth || window.innerWidth;
  },

  web_now: function () {
    return performance.now();
  },

  // ---- windows ----

  web_window_new__deps: ['$Web'],
  web_window_new: function (id) {
    var el = Web.element('div', 'fv-window', Web.desktop);
    el.hidden = true;
    el.id = 'fv-w' + id;
    var captionEl = Web.element('div', 'fv-caption', el);
    captionEl.setAttribute('aria-hidden', 'true');
    var title = Web.element('span', 'fv-title', captionEl);
    var close = Web.element('button', 'fv-close', captionEl);
    close.type = 'button';
    close.tabIndex = -1;
    close.textContent = '\u00d7';
    close.hidden = true;
    var bar = Web.element('div', 'fv-bar', el);
    bar.setAttribute('role', 'menubar');
    bar.hidden = true;
    var client = Web.element('div', 'fv-client', el);
    var canvas = Web.element('canvas', 'fv-surface', client);
    canvas.setAttribute('aria-hidden', 'true');
    var live = Web.element('div', 'fv-live', el);
    live.setAttribute('role', 'status');
    live.setAttribute('aria-live', 'polite');
    var win = {kind: 'window', id: id, el: el, captionEl: captionEl, title: title, close: close,
               bar: bar, client: client, canvas: canvas, live: live, w: 0, h: 0, ratio: 1,
               k: 1, frame: 1, shown: false, modal: false, centred: true, left: 0, top: 0,
               outer: {w: 0, h: 0, top: 0, left: 0}, nodes: {}, focusEl: null,
               pixels: {w: 1, h: 1}};
    Web.objects[id] = win;
    Web.contexts[id] = canvas.getContext('2d', {alpha: false});
    Web.listen(id, win, canvas);
    canvas.addEventListener('pointermove', function (e) {
      if (e.pointerType !== 'touch' && !e.buttons) {
        var p = Web.inWindow(win, canvas.getBoundingClientRect(), e);
        Web.postHover(id, p[0], p[1]);
      }
    });
    close.addEventListener('click', function () {
      if (!Web.blocked(win)) {
        Web.post(Web.kinds.close, id);
      }
    });
    el.addEventListener('pointerdown', function () {
      Web.activate(win);
    });
    el.addEventListener('focusin', function (e) {
      // A control the browser gave the keys to (a press on the button): the program is told.
      var target = e.target.fvControl;
      if (target && !target.focused && !Web.focusing) {
        Web.post(Web.kinds.focus, target.id, 1);
      }
    });
  },

  web_window_delete__deps: ['$Web'],
  web_window_delete: function (id) {
    var win = Web.objects[id];
    if (Web.menu && Web.menu.win === id) {
      Web.menuEnd();
    }
    win.el.remove();
    delete Web.objects[id];
    delete Web.contexts[id];
    Web.order = Web.order.filter(function (w) {
      return w !== id;
    });
    Web.updateInert();
  },

  web_window_caption__deps: ['$Web'],
  web_window_caption: function (id, text) {
    var win = Web.objects[id];
    win.title.textContent = Web.str(text);
  },

  // The window's client area, in its own pixels; `ratio`: the screen's pixels to one of them.
  web_window_client__deps: ['$Web'],
  web_window_client: function (id, width, height, ratio) {
    var win = Web.objects[id];
    win.w = width;
    win.h = height;
    win.ratio = ratio;
    win.k = ratio / Web.dpr();
    Web.layout(win);
  },

  // kind: 0 none, 1 normal, 2 dialog, 3 tool.
  web_window_frame__deps: ['$Web'],
  web_window_frame: function (id, kind, closeBox) {
    var win = Web.objects[id];
    win.frame = kind;
    win.close.hidden = !closeBox;
    win.close.setAttribute('aria-label', Web.text('close'));
    win.close.title = Web.text('close');
    Web.layout(win);
  },

  web_menu_clear__deps: ['$Web'],
  web_menu_clear: function (id) {
    var win = Web.objects[id];
    if (Web.menu && Web.menu.win === id) {
      Web.menuEnd();
    }
    win.bar.textContent = '';
    var drops = win.el.querySelectorAll('.fv-drop');
    for (var i = 0; i < drops.length; ++i) {
      drops[i].remove();
    }
  },

  // An entry of the menu bar (depth 0) or of the drop-down of the last entry of the bar.
  web_menu_entry__deps: ['$Web'],
  web_menu_entry: function (id, depth, caption, command, line, opens) {
    var win = Web.objects[id];
    var entry = {caption: Web.str(caption), command: command, line: !!line};
    if (depth === 0) {
      var top = Web.menuEntry(win, win.bar, entry);
      if (opens) {
        var drop = Web.element('div', 'fv-drop', win.el);
        drop.setAttribute('role', 'menu');
        drop.hidden = true;
        drop.id = 'fv-w' + id + '-m' + win.bar.childElementCount;
        top.fvDrop = drop;
        top.setAttribute('aria-haspopup', 'menu');
        top.setAttribute('aria-expanded', 'false');
        top.setAttribute('aria-controls', drop.id);
      }
      Web.layout(win);
    } else {
      var items = Web.menuItems(win);
      var parent = items[items.length - 1].fvDrop;
      var el = Web.menuEntry(win, parent, entry);
      if (entry.line) {
        el.fvCaption = '';
      }
    }
  },

  web_window_show__deps: ['$Web'],
  web_window_show: function (id, centred, left, top, modal) {
    var win = Web.objects[id];
    var again = win.shown;
    win.shown = true;
    win.modal = !!modal;
    win.centred = !!centred;
    win.left = left;
    win.top = top;
    win.el.hidden = false;
    Web.sizeSurface(win);
    win.opener = again ? win.opener : Web.active;
    Web.order = Web.order.filter(function (w) {
      return w !== id;
    });
    Web.order.push(id);
    win.el.style.zIndex = String(Web.order.length);
    Web.place(win);
    Web.activate(win);
    Web.updateInert();
  },

  web_window_hide__deps: ['$Web'],
  web_window_hide: function (id) {
    var win = Web.objects[id];
    if (!win.shown) {
      return;
    }
    if (Web.menu && Web.menu.win === id) {
      Web.menuEnd();
    }
    win.shown = false;
    win.modal = false;
    win.el.hidden = true;
    Web.sizeSurface(win);
    Web.order = Web.order.filter(function (w) {
      return w !== id;
    });
    Web.updateInert();
    if (Web.active === id) {
      // The window that opened it, else the one shown last, takes the keys.
      var next = Web.objects[win.opener];
      if (!next || !next.shown) {
        next = Web.objects[Web.order[Web.order.length - 1]];
      }
      Web.active = 0;
      if (next) {
        Web.activate(next);
        Web.readerFocus(next);
      }
    }
  },

  web_window_active__deps: ['$Web'],
  web_window_active: function (id) {
    var win = Web.objects[id];
    return win.shown && Web.active === id ? 1 : 0;
  },

  // The window takes the keys again (a modal window or a message box above it went).
  web_window_activate__deps: ['$Web'],
  web_window_activate: function (id) {
    var win = Web.objects[id];
    if (win.shown && !Web.blocked(win)) {
      Web.activate(win);
      Web.readerFocus(win);
    }
  },

  web_window_pointer__deps: ['$Web'],
  web_window_pointer: function (id, hand, hint) {
    var win = Web.objects[id];
    var cursor = hand ? 'pointer' : '';
    if (win.canvas.style.cursor !== cursor) {
      win.canvas.style.cursor = cursor;
    }
    var text = Web.str(hint);
    if (win.canvas.title !== text) {
      win.canvas.title = text;
    }
  },

  // ---- painting ----

  web_paint_begin__deps: ['$Web'],
  web_paint_begin: function (canvas, left, top, right, bottom) {
    var c = Web.contexts[canvas];
    c.save();
    c.beginPath();
    c.rect(left, top, right - left, bottom - top);
    c.clip();
  },

  web_paint_end__deps: ['$Web'],
  web_paint_end: function (canvas) {
    Web.contexts[canvas].restore();
    // The first paint of a window on the page (the whole of its client area, its controls over
    // it): marked for whoever times the page's start.
    if (!Web.painted && Web.objects[canvas] && Web.objects[canvas].shown) {
      Web.painted = true;
      if (performance.getEntriesByName('folvane-first-paint').length === 0) {
        performance.mark('folvane-first-paint');
      }
    }
  },

  web_part_begin__deps: ['$Web'],
  web_part_begin: function (canvas, left, top, right, bottom) {
    var c = Web.contexts[canvas];
    c.save();
    c.translate(left, top);
    c.beginPath();
    c.rect(0, 0, right - left, bottom - top);
    c.clip();
  },

  web_fill__deps: ['$Web'],
  web_fill: function (canvas, left, top, right, bottom, rgb) {
    var c = Web.contexts[canvas];
    c.fillStyle = Web.colour(rgb);
    c.fillRect(left, top, right - left, bottom - top);
  },

  // One line of text from its top-left corner: `ascent` down to its baseline; `accel`, the UTF-16
  // index of the letter to underline, or -1; style 4 underlines it all, 8 strikes it out.
  web_text__deps: ['$Web'],
  web_text: function (canvas, x, y, text, face, px, style, rgb, ascent, accel) {
    var c = Web.contexts[canvas];
    var s = Web.str(text);
    c.font = Web.face(Web.str(face), px, style);
    c.fontKerning = 'none';
    c.textBaseline = 'alphabetic';
    c.fillStyle = Web.colour(rgb);
    var baseline = y + ascent;
    c.fillText(s, x, baseline);
    var thick = Math.max(1, Math.round(px * 0.073));
    var under = baseline + Math.max(1, Math.round(px * 0.105));
    if (style & 4) {
      c.fillRect(x, under, Math.round(c.measureText(s).width), thick);
    }
    if (style & 8) {
      c.fillRect(x, baseline - Math.round(px * 0.26), Math.round(c.measureText(s).width), thick);
    }
    if (accel >= 0 && accel < s.length) {
      var from = c.measureText(s.slice(0, accel)).width;
      var to = c.measureText(s.slice(0, accel + 1)).width;
      c.fillRect(Math.round(x + from), under, Math.max(1, Math.round(to - from)), thick);
    }
  },

  web_measure__deps: ['$Web'],
  web_measure: function (text, face, px, style) {
    var c = Web.measurer || (Web.measurer = document.createElement('canvas').getContext('2d'));
    c.font = Web.face(Web.str(face), px, style);
    c.fontKerning = 'none';
    return c.measureText(Web.str(text)).width;
  },

  // The font's ascent and descent, as its metrics give them, in `out` (two doubles). The browser
  // gives them rounded to whole pixels (a descent of 2 for the 2.33 of 11 pixels): taken at 1000
  // pixels, where that rounding is lost, and brought to the size.
  web_font_metrics__deps: ['$Web'],
  web_font_metrics: function (face, px, style, out) {
    var c = Web.measurer || (Web.measurer = document.createElement('canvas').getContext('2d'));
    c.font = Web.face(Web.str(face), 1000, style);
    var m = c.measureText('Hg');
    HEAPF64[out >> 3] = m.fontBoundingBoxAscent * px / 1000;
    HEAPF64[(out >> 3) + 1] = m.fontBoundingBoxDescent * px / 1000;
  },

  // A figure with edges on whole pixels, row by row, as the desktops draw them unsmoothed: an
  // ellipse (round) or a rectangle in the box, filled when fill >= 0, outlined `width` pixels wide
  // in `pen` when pen >= 0.
  web_figure__deps: ['$Web'],
  web_figure: function (canvas, round, left, top, right, bottom, fill, pen, width) {
    var c = Web.contexts[canvas];
    var shape = function (l, t, r, b, rgb) {
      if (r <= l || b <= t) {
        return;
      }
      c.fillStyle = Web.colour(rgb);
      if (!round) {
        c.fillRect(l, t, r - l, b - t);
        return;
      }
      var cx = (l + r) / 2;
      var cy = (t + b) / 2;
      var rx = (r - l) / 2;
      var ry = (b - t) / 2;
      for (var y = t; y < b; ++y) {
        var dy = (y + 0.5 - cy) / ry;
        var half = rx * Math.sqrt(Math.max(0, 1 - dy * dy));
        var x0 = Math.round(cx - half);
        var x1 = Math.round(cx + half);
        if (x1 > x0) {
          c.fillRect(x0, y, x1 - x0, 1);
        }
      }
    };
    if (pen >= 0 && width > 0) {
      shape(left, top, right, bottom, pen);
      if (fill >= 0) {
        shape(left + width, top + width, right - width, bottom - width, fill);
      } else if (!round) {
        c.clearRect(left + width, top + width, right - left - 2 * width, bottom - top - 2 * width);
      }
    } else if (fill >= 0) {
      shape(left, top, right, bottom, fill);
    }
  },

  // The dotted frame that inverts what is under it: drawn twice, it is gone.
  web_focus_rect__deps: ['$Web'],
  web_focus_rect: function (canvas, left, top, right, bottom) {
    var c = Web.contexts[canvas];
    c.save();
    c.globalCompositeOperation = 'difference';
    c.fillStyle = '#ffffff';
    for (var x = left; x < right; x += 2) {
      c.fillRect(x, top, 1, 1);
      if (bottom - 1 > top && ((bottom - 1 - top) & 1) === 0) {
        c.fillRect(x, bottom - 1, 1, 1);
      }
    }
    if (((bottom - 1 - top) & 1) !== 0) {
      for (var x2 = left + 1; x2 < right; x2 += 2) {
        c.fillRect(x2, bottom - 1, 1, 1);
      }
    }
    for (var y = top + 2; y < bottom - 1; y += 2) {
      c.fillRect(left, y, 1, 1);
    }
    var odd = ((right - 1 - left) & 1) !== 0 ? 1 : 0;
    for (var y2 = top + 2 - odd; y2 < bottom - 1; y2 += 2) {
      if (y2 > top && right - 1 > left) {
        c.fillRect(right - 1, y2, 1, 1);
      }
    }
    c.restore();
  },

  // A picture's pixels (red, green, blue and alpha bytes, as an image's data has them) kept by
  // the page for drawing; its number. Read where the program holds them, with no copy of them
  // on the way.
  web_bitmap_new__deps: ['$Web'],
  web_bitmap_new: function (pixels, width, height) {
    var image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, 4 * width * height),
                              width, height);
    var canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    canvas.getContext('2d').putImageData(image, 0, 0);
    var id = ++Web.bitmapCount;
    Web.bitmaps[id] = canvas;
    return id;
  },

  web_bitmap_delete__deps: ['$Web'],
  web_bitmap_delete: function (id) {
    delete Web.bitmaps[id];
  },

  // Each of the picture's pixels one of the screen's, from (x, y) of the paint.
  web_bitmap_draw__deps: ['$Web'],
  web_bitmap_draw: function (canvas, id, x, y) {
    var c = Web.contexts[canvas];
    var b = Web.bitmaps[id];
    var m = c.getTransform();
    c.save();
    c.imageSmoothingEnabled = false;
    c.setTransform(1, 0, 0, 1, 0, 0);
    c.drawImage(b, Math.round(m.a * x + m.e), Math.round(m.d * y + m.f));
    c.restore();
  },

  // ---- the windowed controls ----

  web_list_new__deps: ['$Web'],
  web_list_new: function (id, window) {
    var win = Web.objects[window];
    // The list box is the element of the list's frame, its rows' scrolling element inside it.
    var el = Web.element('div', 'fv-list', win.client);
    el.setAttribute('role', 'listbox');
    el.tabIndex = 0;
    var rows = Web.element('div', 'fv-rows', el);
    var spacer = Web.element('div', 'fv-spacer', rows);
    var list = {kind: 'list', id: id, win: window, el: el, rows: rows, spacer: spacer,
                options: [], count: 0, visible: 0, first: 0, step: 1, frame: 2, bounds: null,
                current: -1, setting: false};
    el.fvControl = list;
    Web.objects[id] = list;
    // Not on the scroll bar, which is the browser's.
    Web.listen(id, win, rows, function (e) {
      var box = rows.getBoundingClientRect();
      return e.clientX - box.left < rows.clientWidth;
    }, true);
    // The wheel scrolls as the list decides (three rows a notch); a finger and the scroll bar
    // scroll the browser's way, and the list is told which row is first.
    rows.addEventListener('wheel', function (e) {
      e.preventDefault();
      var unit = e.deltaMode === 1 ? 40 : e.deltaMode === 2 ? 120 * 3 : 1.2;
      Web.post(Web.kinds.wheel, id, Math.round(-e.deltaY * unit));
    }, {passive: false});
    rows.addEventListener('scroll', function () {
      if (list.setting) {
        list.setting = false;
        return;
      }
      var first = Math.round(rows.scrollTop / list.step);
      if (first !== list.first) {
        list.first = first;
        Web.post(Web.kinds.scrolled, id, first);
      }
    });
  },

  web_button_new__deps: ['$Web'],
  web_button_new: function (id, window) {
    var win = Web.objects[window];
    var el = Web.element('button', 'fv-button', win.client);
    el.type = 'button';
    var button = {kind: 'button', id: id, win: window, el: el, bounds: null};
    el.fvControl = button;
    Web.objects[id] = button;
    el.addEventListener('click', function () {
      if (!Web.blocked(win)) {
        Web.post(Web.kinds.clicked, id);
      }
    });
    el.addEventListener('pointerdown', function () {
      Web.activate(win);
    });
    el.addEventListener('contextmenu', function (e) {
      e.preventDefault();
    });
  },

  web_control_delete__deps: ['$Web'],
  web_control_delete: function (id) {
    var o = Web.objects[id];
    o.el.remove();
    delete Web.objects[id];
    delete Web.contexts[id];
  },

  web_control_bounds__deps: ['$Web'],
  web_control_bounds: function (id, left, top, right, bottom) {
    var o = Web.objects[id];
    o.bounds = [left, top, right, bottom];
    Web.placeControl(o);
  },

  web_control_visible__deps: ['$Web'],
  web_control_visible: function (id, visible) {
    Web.objects[id].el.hidden = !visible;
  },

  web_control_font__deps: ['$Web'],
  web_control_font: function (id, face, px, style) {
    var o = Web.objects[id];
    o.font = [Web.str(face), px, style];
    Web.placeControl(o);
  },

  web_control_focused__deps: ['$Web'],
  web_control_focused: function (id, focused) {
    Web.objects[id].focused = !!focused;
  },

  web_button_caption__deps: ['$Web'],
  web_button_caption: function (id, caption) {
    Web.caption(Web.objects[id].el, Web.str(caption));
  },

  // The scroll bar: `rows` rows of which `visible` fit, `first` at the top; none while they fit.
  web_list_bar__deps: ['$Web'],
  web_list_bar: function (id, rows, visible, first, frame) {
    var list = Web.objects[id];
    list.frame = frame;
    list.count = rows;
    list.visible = visible;
    list.first = first;
    Web.placeList(list);
  },

  // The rows' area, in the window's pixels of the list: inside its frame, beside its bar.
  web_list_area__deps: ['$Web'],
  web_list_area: function (id, out) {
    var list = Web.objects[id];
    var a = list.area || [0, 0, 0, 0];
    for (var i = 0; i < 4; ++i) {
      HEAP32[(out >> 2) + i] = a[i];
    }
  },

  // ---- the message box ----

  web_box_show__deps: ['$Web'],
  web_box_show: function (id, title, text, error) {
    var el = Web.element('div', 'fv-window fv-box', Web.desktop);
    el.setAttribute('role', 'alertdialog');
    el.setAttribute('aria-modal', 'true');
    el.setAttribute('aria-labelledby', 'fv-b' + id + '-t');
    el.setAttribute('aria-describedby', 'fv-b' + id + '-x');
    var dpr = Web.dpr();
    var border = Math.max(1, Math.round(dpr)) / dpr;
    el.style.borderWidth = border + 'px';
    var caption = Web.element('div', 'fv-caption', el);
    caption.style.position = 'relative';
    caption.style.height = Web.dev(21) + 'px';
    var t = Web.element('span', '', caption);
    t.id = 'fv-b' + id + '-t';
    t.textContent = Web.str(title);
    var body = Web.element('div', 'fv-box-body', el);
    if (error) {
      var sign = Web.element('span', 'fv-sign', body);
      sign.setAttribute('aria-hidden', 'true');
      sign.textContent = '\u00d7';
    }
    var p = Web.element('p', 'fv-box-text', body);
    p.id = 'fv-b' + id + '-x';
    p.textContent = Web.str(text);
    var buttons = Web.element('div', 'fv-box-buttons', el);
    var ok = Web.element('button', 'fv-button', buttons);
    ok.type = 'button';
    ok.textContent = Web.text('ok');
    ok.addEventListener('click', function () {
      Web.post(Web.kinds.answered, id);
    });
    var box = {kind: 'box', id: id, el: el, ok: ok, focus: document.activeElement};
    Web.objects[id] = box;
    Web.boxes.push(box);
    Web.menuEnd();
    Web.updateInert();
    el.style.zIndex = '1000';
    // Over the window that was active, else in the middle of the page.
    var over = Web.objects[Web.active];
    var w = el.offsetWidth;
    var h = el.offsetHeight;
    var left = (document.documentElement.clientWidth - w) / 2;
    var top = (window.innerHeight - h) / 2;
    if (over && over.shown) {
      var r = over.el.getBoundingClientRect();
      left = r.left + (r.width - w) / 2 + window.scrollX;
      top = r.top + (r.height - h) / 2 + window.scrollY;
    }
    el.style.left = (Math.round(Math.max(0, left) * dpr) / dpr) + 'px';
    el.style.top = (Math.round(Math.max(0, top) * dpr) / dpr) + 'px';
    ok.focus({preventScroll: true});
  },

  web_box_close__deps: ['$Web'],
  web_box_close: function (id) {
    var box = Web.objects[id];
    box.el.remove();
    delete Web.objects[id];
    Web.boxes = Web.boxes.filter(function (b) {
      return b !== box;
    });
    Web.updateInert();
    var win = Web.objects[Web.active];
    if (win) {
      win.focusEl = win.focusEl && win.focusEl.isConnected ? win.focusEl : null;
      Web.readerFocus(win);
    }
  },

  // ---- documents and links ----

  // A document beside the page, in a tab of its own; a link, as a link opens.
  web_open__deps: ['$Web'],
  web_open: function (target, tab) {
    var a = document.createElement('a');
    a.href = Web.str(target);
    if (tab) {
      a.target = '_blank';
      a.rel = 'noopener';
    }
    // Followed from the page, as a link of its own is.
    a.hidden = true;
    document.body.appendChild(a);
    a.click();
    a.remove();
  },

  // ---- what a screen reader finds ----

  // The window's own node: its role, name, description and flags.
  web_reader_window__deps: ['$Web'],
  web_reader_window: function (id, role, name, description, flags) {
    var win = Web.objects[id];
    var el = win.el;
    Web.setAttribute(el, 'role', Web.roles[role] || null);
    Web.setAttribute(el, 'aria-label', Web.str(name));
    // What the window says after its name (a dialog's texts) is the text of an element of its
    // own, hidden, that it is described by.
    var text = Web.str(description);
    if (!win.described) {
      win.described = Web.element('div', null, el);
      win.described.id = 'fv-w' + id + '-d';
      win.described.hidden = true;
    }
    win.described.textContent = text;
    Web.setAttribute(el, 'aria-describedby', text ? win.described.id : null);
    Web.setAttribute(el, 'aria-modal', flags & 8 ? 'true' : null);
    Web.setAttribute(el, 'aria-disabled', flags & 2 ? 'true' : null);
  },

  // A node for one of the window's elements, in its place: a windowed control's own element
  // (peer > 0), or one of its own over the canvas; `order`, its place among the window's.
  web_reader_node__deps: ['$Web'],
  web_reader_node: function (id, key, peer, order, role, name, description, flags, left, top,
                             right, bottom) {
    var win = Web.objects[id];
    var node = win.nodes[key];
    var text = Web.str(name);
    var el;
    if (peer > 0) {
      var control = Web.objects[peer];
      el = control.el;
      if (!node || node.el !== el) {
        node = win.nodes[key] = {el: el, outer: control.el, peer: true};
      }
      control.readerKey = key;
      Web.setAttribute(el, 'aria-label', text);
    } else {
      var tag = Web.roles[role] ? 'div' : 'span';
      if (!node || node.tag !== tag) {
        if (node) {
          node.el.remove();
        }
        el = Web.element(tag, 'fv-node', null);
        node = win.nodes[key] = {el: el, outer: el, tag: tag, peer: false};
        el.addEventListener('click', function () {
          // A screen reader's press: the program runs the element's action.
          Web.post(Web.kinds.action, id, key, -1);
        });
      }
      el = node.el;
      if (Web.roles[role]) {
        Web.setAttribute(el, 'role', Web.roles[role]);
        Web.setAttribute(el, 'aria-label', text);
      } else if (el.textContent !== text) {
        el.textContent = text;
      }
      var k = win.k;
      el.style.left = (left * k) + 'px';
      el.style.top = (top * k) + 'px';
      el.style.width = ((right - left) * k) + 'px';
      el.style.height = ((bottom - top) * k) + 'px';
      Web.setAttribute(el, 'tabindex', flags & 1 ? '-1' : null);
    }
    Web.setAttribute(el, 'aria-description', Web.str(description));
    Web.setAttribute(el, 'aria-disabled', flags & 2 ? 'true' : null);
    node.outer.hidden = !!(flags & 4);
    node.order = order;
  },

  web_reader_remove__deps: ['$Web'],
  web_reader_remove: function (id, key) {
    var win = Web.objects[id];
    var node = win.nodes[key];
    if (node && !node.peer) {
      node.el.remove();
    }
    delete win.nodes[key];
  },

  // The nodes in the order a screen reader meets them, after the canvas.
  web_reader_arrange__deps: ['$Web'],
  web_reader_arrange: function (id) {
    var win = Web.objects[id];
    var kept = [];
    for (var key in win.nodes) {
      kept.push(win.nodes[key]);
    }
    kept.sort(function (a, b) {
      return a.order - b.order;
    });
    var prev = win.canvas;
    for (var i = 0; i < kept.length; ++i) {
      var el = kept[i].outer;
      if (prev.nextSibling !== el) {
        win.client.insertBefore(el, prev.nextSibling);
      }
      prev = el;
    }
  },

  // The list's rows for a screen reader: from `from` on, `count` names (NUL-separated), the
  // rows after them gone; the current row and where the first row shown stands.
  web_reader_rows__deps: ['$Web'],
  web_reader_rows: function (id, from, count, names, current, pitch) {
    var list = Web.objects[id];
    while (list.options.length > from) {
      list.options.pop().remove();
    }
    var at = names;
    for (var i = 0; i < count; ++i) {
      var end = HEAPU8.indexOf(0, at);
      var name = Web.utf8().decode(HEAPU8.subarray(at, end));
      at = end + 1;
      var option = Web.element('div', 'fv-node', list.spacer);
      option.setAttribute('role', 'option');
      option.id = 'fv-o' + id + '-' + list.options.length;
      option.textContent = name;
      option.fvRow = list.options.length;
      option.addEventListener('click', function (e) {
        Web.post(Web.kinds.action, list.win, list.readerKey, e.target.fvRow);
      });
      list.options.push(option);
    }
    list.current = current;
    list.pitch = pitch;
    Web.placeList(list);
  },

  // The element the screen reader's focus is on: the page's focus, or the list's current
  // option for a row.
  web_reader_focus__deps: ['$Web'],
  web_reader_focus: function (id, key, row) {
    var win = Web.objects[id];
    var node = win.nodes[key];
    win.focusEl = node ? node.el : null;
    if (node && node.peer && node.el.getAttribute('role') === 'listbox') {
      var list = node.el.fvControl;
      var option = row >= 0 ? list.options[row] : null;
      Web.setAttribute(node.el, 'aria-activedescendant', option ? option.id : null);
    }
    Web.readerFocus(win);
  },

  // What the screen reader is to say, in the window's live region.
  web_reader_say__deps: ['$Web'],
  web_reader_say: function (id, text) {
    var win = Web.objects[id];
    // The same words again are a change too, for the region to be read again.
    var words = Web.str(text);
    win.live.textContent = win.live.textContent === words ? words + '\u00a0' : words;
  },

});
