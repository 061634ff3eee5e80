// The browser's side of the loop: the page's listeners only put events in a queue, and the one
// wait of the program (loop_wait, an Asyncify import) hands them over one at a time. Every loop of
// the program waits there, on the one wasm stack; a second wait while one is under way is refused.
// Painting, timers, frames and the dialog are plain calls that never wait.
mergeInto(LibraryManager.library, {
  $Loop__deps: ['$Asyncify'],
  $Loop: {
    queue: [],
    waiting: false, // from the suspension of the program to its resumption
    wake: null, // what resumes it, until an event comes
    waits: 0, // the waits that suspended the program
    refused: 0, // second waits refused
    notes: [], // what the program said it did, in order
    canvas: null,
    context: null,
    kinds: {down: 1, up: 2, key: 3, timer: 4, frame: 5, command: 6},
    // The keys the program knows, as the game's keys are named: the digit row and the keypad's
    // digits 1 to 4, Enter, Escape, P.
    keys: {
      Digit1: 49, Digit2: 50, Digit3: 51, Digit4: 52,
      Numpad1: 49, Numpad2: 50, Numpad3: 51, Numpad4: 52,
      Enter: 13, NumpadEnter: 13, Escape: 27, KeyP: 80,
    },
    post: function (kind, x, y, code) {
      Loop.queue.push([kind, x | 0, y | 0, code | 0]);
      if (Loop.wake) {
        var wake = Loop.wake;
        Loop.wake = null;
        // From a listener of its own, never from inside the program.
        Promise.resolve().then(function () {
          wake(1);
        });
      }
    },
    // The canvas's backing store at the screen's own pixels, its drawing in CSS pixels.
    fit: function () {
      var ratio = window.devicePixelRatio || 1;
      var box = Loop.canvas.getBoundingClientRect();
      Loop.canvas.width = Math.round(box.width * ratio);
      Loop.canvas.height = Math.round(box.height * ratio);
      Loop.context.setTransform(ratio, 0, 0, ratio, 0, 0);
    },
    colour: function (rgb) {
      return '#' + (0x1000000 | rgb).toString(16).slice(1);
    },
  },

  loop_start__deps: ['$Loop'],
  loop_start: function () {
    Loop.canvas = document.getElementById('board');
    Loop.context = Loop.canvas.getContext('2d');
    Loop.fit();
    var at = function (e) {
      var box = Loop.canvas.getBoundingClientRect();
      return [e.clientX - box.left, e.clientY - box.top];
    };
    Loop.canvas.addEventListener('pointerdown', function (e) {
      var p = at(e);
      Loop.post(Loop.kinds.down, p[0], p[1], 0);
    });
    Loop.canvas.addEventListener('pointerup', function (e) {
      var p = at(e);
      Loop.post(Loop.kinds.up, p[0], p[1], 0);
    });
    window.addEventListener('keydown', function (e) {
      var key = Loop.keys[e.code];
      if (key && !e.ctrlKey && !e.altKey && !e.metaKey) {
        e.preventDefault(); // the program's, not the browser's
        Loop.post(Loop.kinds.key, 0, 0, key);
      }
    });
    var dialog = document.getElementById('about');
    dialog.addEventListener('cancel', function (e) {
      e.preventDefault(); // the program closes it, when its loop ends
    });
    document.getElementById('close').addEventListener('click', function () {
      Loop.post(Loop.kinds.command, 0, 0, 1);
    });
    Module['loop'] = Loop;
  },

  // The one wait: the next event, the program suspended until there is one.
  loop_wait__deps: ['$Loop'],
  loop_wait: function (out) {
    if (Asyncify.state === Asyncify.State.Normal && Loop.waiting) {
      Loop.refused++;
      throw new Error('a second wait while the program waits');
    }
    var woken = Asyncify.handleSleep(function (wakeUp) {
      if (Loop.queue.length > 0) {
        wakeUp(1); // no need to sleep
      } else {
        Loop.waits++;
        Loop.waiting = true;
        Loop.wake = wakeUp;
      }
    });
    if (Asyncify.state === Asyncify.State.Normal) { // not suspending: woken, or never asleep
      Loop.waiting = false;
      var e = Loop.queue.shift();
      for (var i = 0; i < 4; ++i) {
        HEAP32[(out >> 2) + i] = e[i];
      }
    }
    return woken;
  },

  loop_timer__deps: ['$Loop'],
  loop_timer: function (milliseconds, id) {
    setTimeout(function () {
      Loop.post(Loop.kinds.timer, 0, 0, id);
    }, milliseconds);
  },

  loop_request_frame__deps: ['$Loop'],
  loop_request_frame: function () {
    requestAnimationFrame(function () {
      Loop.post(Loop.kinds.frame, 0, 0, 0);
    });
  },

  loop_note__deps: ['$Loop'],
  loop_note: function (text) {
    var said = UTF8ToString(text);
    Loop.notes.push(said);
    document.getElementById('said').textContent = said;
  },

  loop_fill__deps: ['$Loop'],
  loop_fill: function (x, y, w, h, rgb) {
    Loop.context.fillStyle = Loop.colour(rgb);
    Loop.context.fillRect(x, y, w, h);
  },

  loop_disc__deps: ['$Loop'],
  loop_disc: function (x, y, r, rgb) {
    var c = Loop.context;
    c.beginPath();
    c.ellipse(x, y, r, r, 0, 0, 2 * Math.PI);
    c.fillStyle = Loop.colour(rgb);
    c.fill();
    c.lineWidth = 1;
    c.strokeStyle = '#000000';
    c.stroke();
  },

  loop_text__deps: ['$Loop'],
  loop_text: function (x, y, text, size, bold) {
    var c = Loop.context;
    c.font = (bold ? 'bold ' : '') + size + 'px "FOLVANE Sans"';
    c.fillStyle = '#000000';
    c.textBaseline = 'top';
    c.fillText(UTF8ToString(text), x, y);
  },

  loop_dialog: function (shown) {
    var dialog = document.getElementById('about');
    if (shown) {
      dialog.showModal();
    } else {
      dialog.close();
    }
  },
});
