// The page's side of the browser version (linked with --js-library): the
// canvas and its events, the beep, the files' lasting storage. The game's
// side is web.cpp, which declares these functions.
mergeInto(LibraryManager.library, {
  // The page's parts, each set up once by webOpen on the page's record p
  // (Module.vorendal). What they share: p.canvas; p.wakeGame() wakes the
  // waiting game; p.key(name, mods) presses a key; p.bringIn(files) brings
  // files onto the page; p.fit() fits the frame again; p.filesKey(e) and
  // p.focusTyping() of the Files panel and of the typing; p.focusFrame()
  // gives the game the keys, p.tabKey(e) walks the page's stops.
  $webPage: {
    // The frame as large as the window lets it be beside the "Files"
    // button in its corner and the touch controls (p.controlsRoom, once
    // they are there): platform/page_fit.h. p.fit() fits it again.
    fit: function(p) {
        var canvas = p.canvas;
        var corner = document.getElementById('files-button');
        function fit() {
            var dpr = window.devicePixelRatio || 1;
            var v = window.visualViewport;
            var room = p.controlsRoom ? p.controlsRoom() : [0, 0];
            var w = (v ? v.width : window.innerWidth) * dpr;
            var h = (v ? v.height : window.innerHeight) * dpr;
            // The button's corner with a gap.
            var bw = 0, bh = 0;
            if (corner) {
                var b = corner.getBoundingClientRect();
                bw = (document.documentElement.clientWidth - b.left + 4) * dpr;
                bh = (b.bottom + 4) * dpr;
            }
            var f = HEAPF64.subarray(Module['_webFitFrame'](w, h, bw, bh, room[0] * dpr, room[1] * dpr) >> 3);
            canvas.style.width = (f[0] / dpr) + 'px';
            canvas.style.height = (f[1] / dpr) + 'px';
            canvas.style.imageRendering = f[2] ? 'pixelated' : 'auto';
            // Off the corner, the frame and the controls centred in less.
            document.body.style.paddingRight = (2 * f[3] / dpr) + 'px';
            document.body.style.paddingTop = (2 * f[4] / dpr) + 'px';
            if (v) document.body.style.height = v.height + 'px';
        }
        p.fit = fit;
        fit();
        window.addEventListener('resize', fit);
        if (window.visualViewport) window.visualViewport.addEventListener('resize', fit);
    },

    // Browsers start sound only from a click or a key. A running audio
    // context costs the machine even when silent: it sleeps between beeps.
    unlockAudio: function(p) {
        if (p.audio) return;
        var Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) return;
        try {
            p.audio = new Context();
            p.audio.suspend();
        } catch (e) {
        }
    },

    // The pointer on the canvas as the game's mouse, in frame pixels; a
    // press there also gives the game the keys (the typing focus while it
    // asks for a name).
    pointer: function(p) {
        var canvas = p.canvas;
        function pointer(e) {
            if (p.closed) return;
            var r = canvas.getBoundingClientRect();
            if (!(r.width > 0 && r.height > 0)) return;
            var x = Math.floor((e.clientX - r.left) * 640 / r.width);
            var y = Math.floor((e.clientY - r.top) * 480 / r.height);
            x = x < 0 ? 0 : (x > 639 ? 639 : x);
            y = y < 0 ? 0 : (y > 479 ? 479 : y);
            Module['_webPointerEvent'](e.buttons & 7, x, y);
            p.wakeGame();
        }
        canvas.addEventListener('pointerdown', function(e) {
            webPage.unlockAudio(p);
            pointer(e);
            e.preventDefault();
            p.focusFrame();
        });
        window.addEventListener('pointermove', pointer);
        window.addEventListener('pointerup', pointer);
        window.addEventListener('pointercancel', pointer);
        canvas.addEventListener('contextmenu', function(e) { e.preventDefault(); });
    },

    // The page's keys to the game (their translation is
    // platform/web_keys.cpp), but those the Files panel takes and those on
    // the page's own controls. p.key(name, mods) presses one.
    keys: function(p) {
        p.key = function(name, mods) {
            stringToUTF8(name, Module['_webKeyName'](), 64);
            return Module['_webKeyEvent'](mods);
        };
        window.addEventListener('keydown', function(e) {
            if (p.closed) return;
            if (p.filesKey && p.filesKey(e)) return;
            if (p.tabKey(e)) return;
            // Keys on the page's own controls are theirs.
            if (e.target && e.target !== p.typing && e.target.closest && e.target.closest('button, a, input, #files'))
                return;
            webPage.unlockAudio(p);
            // On-screen keyboards name few keys; their text comes as input.
            if (e.isComposing || e.keyCode === 229 || e.key === 'Unidentified') return;
            var mods = (e.ctrlKey ? 1 : 0) | (e.altKey ? 2 : 0) | (e.shiftKey ? 4 : 0) |
                       (e.getModifierState && e.getModifierState('AltGraph') ? 8 : 0) | (e.metaKey ? 16 : 0);
            var r = p.key(e.key ? e.key : "", mods);
            if (r & 1) e.preventDefault();
            if (r & 2) {
                if (document.fullscreenElement) {
                    document.exitFullscreen();
                } else if (document.documentElement.requestFullscreen) {
                    document.documentElement.requestFullscreen().catch(function() {});
                }
            }
            p.wakeGame();
        });
    },

    // The frame, where the game has the keys (p.focusFrame()): the canvas,
    // or the editable element while the game asks for a name. Tab walks
    // the page's two stops round, the frame and the "Files" button last,
    // so that one Tab or Shift+Tab gives the keys back (p.tabKey(e), true
    // for a Tab taken, which the game never reads); in a name Tab does
    // nothing, and the open Files panel keeps it inside.
    tabStops: function(p) {
        var filesButton = document.getElementById('files-button');
        p.focusFrame = function() {
            if (p.textWanted) p.focusTyping();
            else p.canvas.focus({preventScroll : true});
        };
        p.tabKey = function(e) {
            if (e.key !== 'Tab' || e.ctrlKey || e.altKey || e.metaKey || !filesButton) return false;
            var at = document.activeElement;
            if (at === filesButton) p.focusFrame();
            else if (!(p.textWanted && at === p.typing)) filesButton.focus();
            else return false;
            e.preventDefault();
            return true;
        };
        if (!document.activeElement || document.activeElement === document.body) p.focusFrame();
    },

    // Saved games and boards into the browser (p.bringIn(files)): the
    // files brought in at once, each its name and bytes, to the game
    // together, once all are read; one that cannot be read comes empty.
    bringIn: function(p) {
        p.bringIn = function(files) {
            files = Array.prototype.slice.call(files || []);
            if (!files.length) return;
            Promise.all(files.map(function(f) {
                return f.arrayBuffer().then(function(b) { return new Uint8Array(b); },
                                            function() { return new Uint8Array(0); });
            })).then(function(contents) {
                if (p.closed) return;
                files.forEach(function(f, i) {
                    var bytes = contents[i];
                    var name = _malloc(lengthBytesUTF8(f.name) + 1);
                    var data = _malloc(bytes.length + 1);
                    stringToUTF8(f.name, name, lengthBytesUTF8(f.name) + 1);
                    HEAPU8.set(bytes, data);
                    Module['_webFileIn'](name, data, bytes.length, i === 0 ? 1 : 0);
                    _free(name);
                    _free(data);
                });
                p.wakeGame();
            });
        };
    },

    // The "Files" button's panel: the saved games and boards to download,
    // and a file chooser. While it is open, Escape closes it, back to the
    // button, and Tab walks round its controls only (p.filesKey(e), true
    // for a key taken). Closed otherwise, it gives the game the keys.
    filesPanel: function(p) {
        var filesButton = document.getElementById('files-button');
        var filesPanel = document.getElementById('files');
        var links = [];
        function closeFiles(toButton) {
            var f = document.activeElement;
            var inside = f && (f === filesButton || filesPanel.contains(f));
            filesPanel.hidden = true;
            links.forEach(function(u) { URL.revokeObjectURL(u); });
            links = [];
            if (toButton) filesButton.focus();
            else if (inside || p.textWanted) p.focusFrame();
        }
        // The panel's controls, in the order Tab walks them.
        function filesControls() {
            return Array.prototype.filter.call(filesPanel.querySelectorAll('a[href], input, button'),
                                               function(c) { return !c.disabled; });
        }
        p.filesKey = function(e) {
            if (!filesPanel || filesPanel.hidden) return false;
            if (e.key === 'Escape') {
                closeFiles(true);
            } else if (e.key === 'Tab') {
                var controls = filesControls();
                var at = controls.indexOf(document.activeElement);
                var next = e.shiftKey ? (at <= 0 ? controls.length - 1 : at - 1) : (at + 1) % controls.length;
                if (controls.length) controls[next].focus();
            } else {
                return false;
            }
            e.preventDefault();
            return true;
        };
        function openFiles() {
            var list = document.getElementById('files-list');
            list.textContent = '';
            var names = [];
            try {
                names = FS.readdir('/game').filter(function(n) { return /\.(tgm|brd)$/i.test(n); }).sort();
            } catch (e) {
            }
            names.forEach(function(n) {
                var a = document.createElement('a');
                var u = URL.createObjectURL(new Blob([ FS.readFile('/game/' + n) ], {type : 'application/octet-stream'}));
                links.push(u);
                a.href = u;
                a.download = n;
                a.textContent = n;
                var li = document.createElement('li');
                li.appendChild(a);
                list.appendChild(li);
            });
            if (!names.length) list.innerHTML = '<li>none yet</li>';
            filesPanel.hidden = false;
            document.getElementById('files-close').focus();
        }
        if (filesButton && filesPanel) {
            filesButton.addEventListener('click', function() {
                if (filesPanel.hidden) openFiles(); else closeFiles(false);
            });
            document.getElementById('files-close').addEventListener('click', function() { closeFiles(false); });
            document.getElementById('file-in').addEventListener('change', function(e) {
                p.bringIn(e.target.files);
                e.target.value = '';
                closeFiles(false);
            });
        }
    },

    // Files dropped onto the page are brought in.
    drop: function(p) {
        document.addEventListener('dragover', function(e) { e.preventDefault(); });
        document.addEventListener('drop', function(e) {
            e.preventDefault();
            if (e.dataTransfer) p.bringIn(e.dataTransfer.files);
        });
    },

    // The game in progress is kept whenever the page may be going away.
    keep: function(p) {
        function keep() {
            if (!p.closed) Module['_webKeepGame']();
        }
        document.addEventListener('visibilitychange', function() {
            if (document.visibilityState === 'hidden') keep();
        });
        window.addEventListener('pagehide', keep);
    },

    // While the game asks for text (p.textWanted), an editable element
    // (p.typing) has the focus so that phones show their keyboard; what is
    // typed into it goes to the game as keys, and the element is set back.
    // It holds the text typed so far (p.typedText), or while there is none
    // a little of its own, for a Backspace to delete: p.typingValue().
    // p.focusTyping() focuses it again. A word a phone's keyboard (or an
    // input method) composes is typed as it grows, each change only what
    // changed; meanwhile (p.composing) the element keeps what it composes.
    typing: function(p) {
        var typing = document.getElementById('typing');
        var kept = '    ';
        // The composition under way: its characters so far, each with
        // whether the game took it, so that only those are rubbed out.
        var composed = null;
        // What an input event put into the element beside its own text.
        function insertedText(e) {
            if (e.data != null) return e.data;
            var held = p.typingValue(), v = typing.value;
            return v.indexOf(held) === 0 ? v.slice(held.length) : v.replace(/^ +/, '');
        }
        function compose(text) {
            var was = composed || {chars : [], took : []};
            var chars = Array.from(text || '');
            var same = 0;
            while (same < was.chars.length && same < chars.length && was.chars[same] === chars[same]) ++same;
            for (var i = was.chars.length - 1; i >= same; --i)
                if (was.took[i]) p.key('Backspace', 0);
            var took = was.took.slice(0, same);
            for (var j = same; j < chars.length; ++j) took.push((p.key(chars[j], 0) & 1) !== 0);
            composed = {chars : chars, took : took};
        }
        function setBack() {
            typing.value = p.typingValue();
            typing.setSelectionRange(typing.value.length, typing.value.length);
        }
        p.typing = typing;
        p.textWanted = false;
        p.typedText = '';
        p.composing = false;
        p.typingValue = function() { return p.typedText || kept; };
        if (typing) {
            typing.value = kept;
            typing.addEventListener('compositionstart', function() {
                composed = null;
                p.composing = true;
            });
            typing.addEventListener('compositionend', function(e) {
                if (p.closed) return;
                // Ended by the name's end (the focus gone), it types no more.
                if (p.textWanted) compose(e.data);
                composed = null;
                p.composing = false;
                setBack();
                p.wakeGame();
            });
            typing.addEventListener('input', function(e) {
                if (p.closed) return;
                var t = e.inputType || '';
                if (t === 'insertCompositionText' || t === 'insertFromComposition') {
                    p.composing = true;
                    compose(e.data);
                    p.wakeGame();
                    return;
                }
                // A composition's own text taken out before it is put in for good.
                if (t === 'deleteCompositionText') return;
                if (t.indexOf('delete') === 0) {
                    p.key('Backspace', 0);
                } else if (t === 'insertLineBreak' || t === 'insertParagraph') {
                    p.key('Enter', 0);
                } else if (t === 'insertFromPaste' || t === 'insertFromDrop') {
                    // Pasted text types its characters; a line break in it is no Enter.
                    for (var c of insertedText(e)) if (c >= ' ') p.key(c, 0);
                } else {
                    for (var c of insertedText(e)) p.key(c === '\n' ? 'Enter' : c, 0);
                }
                setBack();
                p.wakeGame();
            });
        }
        // Also on each tap of the game while it asks, should the focus have gone.
        p.focusTyping = function() {
            if (!typing || !p.textWanted) return;
            if (!p.composing) typing.value = p.typingValue();
            typing.focus({preventScroll : true});
            if (!p.composing) typing.setSelectionRange(typing.value.length, typing.value.length);
        };
    },
  },

  // Sets up the canvas and the page's parts; 0 without a canvas.
  webOpen__deps: ['malloc', 'free', '$takeLaunchedFiles', '$webPage'],
  webOpen: function() {
    var canvas = Module['canvas'] || document.getElementById('screen');
    var ctx = canvas && canvas.getContext('2d', {alpha : false});
    if (!ctx) return 0;
    canvas.width = 640;
    canvas.height = 480;
    var p = Module.vorendal = {canvas : canvas, ctx : ctx, image : null, wake : null,
                               audio : null, beepEnd : 0, closed : false};
    // The game waiting (webWait) wakes.
    p.wakeGame = function() {
        var w = p.wake;
        p.wake = null;
        if (w) w();
    };
    webPage.fit(p);
    webPage.pointer(p);
    webPage.keys(p);
    webPage.bringIn(p);
    webPage.filesPanel(p);
    webPage.drop(p);
    takeLaunchedFiles(p.bringIn);
    webPage.keep(p);
    webPage.typing(p);
    webPage.tabStops(p);
    return 1;
  },

  // Game controllers (the Gamepad API's standard layout), read once a
  // display frame while one is connected: a button that goes down, and
  // the first one's left stick, go to the game, which reads them as its
  // keys and clicks.
  webWatchGamepads: function() {
    var p = Module.vorendal;
    if (!p || !navigator.getGamepads || p.watchingGamepads) return;
    p.watchingGamepads = true;
    var held = {};
    var polling = false;
    function poll() {
        polling = false;
        if (p.closed) return;
        var pads = navigator.getGamepads() || [];
        var any = false, acted = false, stick = false;
        for (var i = 0; i < pads.length; ++i) {
            var g = pads[i];
            if (!g || !g.connected || g.mapping !== 'standard') continue;
            any = true;
            for (var b = 0; b < g.buttons.length; ++b) {
                var down = !!g.buttons[b].pressed, k = g.index + ':' + b;
                if (down && !held[k] && Module['_webPadButton'](b)) acted = true;
                held[k] = down;
            }
            if (!stick && g.axes.length >= 2) {
                stick = true;
                if (Module['_webPadStick'](Math.round(g.axes[0] * 32767), Math.round(g.axes[1] * 32767))) acted = true;
            }
        }
        if (acted) p.wakeGame();
        if (any) watch();
    }
    function watch() {
        if (polling) return;
        polling = true;
        requestAnimationFrame(poll);
    }
    window.addEventListener('gamepadconnected', watch);
    watch();
  },

  // On a touch screen, buttons of the page's own beside the frame (below
  // it upright, right of it turned) for what a finger has no other way to
  // do: each acts as its key, and is shown only where that key acts.
  webControlsOpen: function() {
    var p = Module.vorendal;
    if (!p || p.controls || !window.matchMedia || !window.matchMedia('(pointer: coarse)').matches) return;
    var bar = document.createElement('div');
    bar.id = 'controls';
    document.body.classList.add('controlled');
    bar.setAttribute('role', 'toolbar');
    bar.setAttribute('aria-label', 'Game keys');
    // Name, key, where it acts (0 the board, 1 another screen, 2 a dialog
    // or a menu; none on the title, 3, where any key goes on) and, on the
    // board, the history it needs (webFocus).
    var keys = [['Hint', 't', [0], 0], ['Undo', 'ArrowLeft', [0], 1], ['Redo', 'ArrowRight', [0], 2],
                ['Escape', 'Escape', [1, 2], 0]];
    p.controls = keys.map(function(k) {
        var b = document.createElement('button');
        b.type = 'button';
        b.textContent = k[0];
        // Not on Tab's way: the keys they stand for are there already.
        b.tabIndex = -1;
        b.actsIn = k[2];
        b.needs = k[3];
        // A tap leaves the focus where it was.
        b.addEventListener('pointerdown', function(e) { e.preventDefault(); });
        b.addEventListener('click', function() {
            if (p.closed || b.classList.contains('idle')) return;
            p.key(k[1], 0);
            p.wakeGame();
        });
        bar.appendChild(b);
        return b;
    });
    p.canvas.parentNode.insertBefore(bar, p.canvas.nextSibling);
    var note = turnNote(bar);
    // The room the bar (and the note) take: below the frame upright,
    // beside it turned.
    p.controlsRoom = function() {
        var r = bar.getBoundingClientRect();
        if (window.matchMedia('(orientation: landscape)').matches) return [r.width + 8, 0];
        return [0, r.height + 8 + (note && note.isConnected ? note.getBoundingClientRect().height : 0)];
    };
    p.fit();
    window.addEventListener('resize', p.fit);

    // Once, on the first visit held upright: turned, the tiles are bigger.
    // The note goes when the phone is turned.
    function turnNote(after) {
        var told = 'vorendal-turn-told';
        try {
            if (localStorage.getItem(told) || !window.matchMedia('(orientation: portrait)').matches) return null;
            localStorage.setItem(told, '1');
        } catch (e) {
            return null;
        }
        var n = document.createElement('p');
        n.id = 'turn-note';
        n.setAttribute('role', 'note');
        n.textContent = 'Turn the phone for bigger tiles.';
        after.parentNode.insertBefore(n, after.nextSibling);
        window.matchMedia('(orientation: landscape)').addEventListener('change', function(e) {
            if (!e.matches || !n.isConnected) return;
            n.remove();
            p.fit();
        });
        return n;
    }
  },

  // What the player is asked for now (0 the board, 1 another screen, 2 a
  // dialog or a menu, 3 the title) and on the board what history there is (bit 0 Left
  // undoes, bit 1 Right redoes): the page's controls that act there are
  // shown.
  webFocus: function(focus, history) {
    var p = Module.vorendal;
    if (!p || !p.controls) return;
    p.controls.forEach(function(b) {
        var acts = b.actsIn.indexOf(focus) >= 0 && (!b.needs || (history & b.needs) !== 0);
        b.classList.toggle('idle', !acts);
        b.setAttribute('aria-hidden', acts ? 'false' : 'true');
    });
  },

  // The rectangle x, y, w, h of the canvas's pixels at rgba onto the canvas.
  webPaint: function(rgba, x, y, w, h) {
    var p = Module.vorendal;
    if (!p.image || p.image.data.buffer !== HEAPU8.buffer || p.imageAt !== rgba) {
        p.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, 640 * 480 * 4), 640, 480);
        p.imageAt = rgba;
    }
    p.ctx.putImageData(p.image, 0, 0, x, y, w, h);
  },

  // The live region says one thing at a time, each emptied first so that
  // the same words twice are read out twice, and left a moment before the
  // next, so that words said one right after the other are all heard; of
  // a backlog (a key held down), the last few.
  webAnnounce: function(text, length) {
    var p = Module.vorendal;
    var region = document.getElementById('said');
    if (!p || !region) return;
    var waiting = p.toSay || (p.toSay = []);
    waiting.push(UTF8ToString(text, length).trim());
    if (waiting.length > 4) waiting.splice(0, waiting.length - 4);
    if (p.saying) return;
    p.saying = true;
    (function next() {
        if (!waiting.length) {
            p.saying = false;
            return;
        }
        region.textContent = '';
        setTimeout(function() {
            region.textContent = waiting.shift();
            setTimeout(next, 50);
        }, 50);
    })();
  },

  webTextWanted: function(wanted) {
    var p = Module.vorendal;
    if (!p) return;
    p.textWanted = !!wanted;
    if (wanted) {
        p.focusTyping();
    } else {
        textGone(p);
        if (p.typing && document.activeElement === p.typing) p.focusFrame();
    }
    // The element is seen by screen readers only while the game asks.
    function textGone(p) {
        p.typedText = '';
        if (!p.typing) return;
        p.typing.setAttribute('aria-hidden', 'true');
        p.typing.removeAttribute('aria-label');
        p.typing.value = p.typingValue();
    }
  },

  // While the game asks for text: its prompt as the editable element's
  // label, the text typed so far as its value (UTF-8 each, of the lengths
  // given), but while a composition is under way.
  webTextTyped: function(prompt, promptLength, text, textLength) {
    var p = Module.vorendal;
    if (!p || !p.typing) return;
    p.typedText = UTF8ToString(text, textLength);
    p.typing.setAttribute('aria-label', UTF8ToString(prompt, promptLength).trim());
    p.typing.removeAttribute('aria-hidden');
    if (p.composing) return;
    p.typing.value = p.typingValue();
    if (document.activeElement === p.typing) p.typing.setSelectionRange(p.typing.value.length, p.typing.value.length);
  },

  // The kept games live in localStorage, which a page can still write
  // while it goes away: one record a page, under the page's own id, with
  // the time it was kept; one character a byte. A page holds the Web Lock
  // of its own record while it is open, and of a record it offers, so
  // that no other page offers that game meanwhile. An older page's one
  // record, under no id, is offered last.
  $webKept: {
    id: null,
    release: {},  // lock name -> letting go of it, for the locks this page holds
    answer: '',   // what the last call read, for webKeptAnswer
    key: function(id) { return id ? 'vorendal.kept.' + id : 'vorendal.kept'; },
    // This page's own id, fresh for every page; its lock taken at once.
    ownId: function() {
        if (!webKept.id) {
            webKept.id = Date.now().toString(36) + Math.random().toString(36).slice(2, 10);
            webKept.hold(webKept.id);
        }
        return webKept.id;
    },
    // The lock of record id for as long as this page lives or lets go of
    // it; true when taken, false when another page holds it.
    hold: function(id) {
        var name = webKept.key(id);
        if (webKept.release[name]) return Promise.resolve(true);
        if (!navigator.locks) return Promise.resolve(true);
        return new Promise(function(taken) {
            navigator.locks.request(name, {ifAvailable : true}, function(lock) {
                taken(!!lock);
                if (!lock) return;
                return new Promise(function(release) { webKept.release[name] = release; });
            }).catch(function() { taken(false); });
        });
    },
    letGo: function(id) {
        var name = webKept.key(id);
        var release = webKept.release[name];
        delete webKept.release[name];
        if (release) release();
    },
    // The names of the records that other open pages hold.
    heldByOthers: async function() {
        var held = {};
        if (!navigator.locks) return held;
        try {
            var state = await navigator.locks.query();
            (state.held || []).forEach(function(l) {
                if (!webKept.release[l.name]) held[l.name] = true;
            });
        } catch (e) {
        }
        return held;
    },
    // Every record stored: its id, when it was kept and its text.
    records: function() {
        var out = [];
        try {
            for (var i = 0; i < localStorage.length; ++i) {
                var k = localStorage.key(i);
                if (k !== 'vorendal.kept' && k.indexOf('vorendal.kept.') !== 0) continue;
                var r = webKept.decode(localStorage.getItem(k) || '');
                r.id = k === 'vorendal.kept' ? '' : k.slice(14);
                out.push(r);
            }
        } catch (e) {
        }
        return out;
    },
    // "KEPT_AT\n" and the text; the older page's record is the text alone.
    decode: function(s) {
        var m = /^([0-9]+)\n/.exec(s);
        return m ? {at : Number(m[1]), text : s.slice(m[0].length)} : {at : 0, text : s};
    },
    bytes: function(text, length) {
        var s = '';
        for (var i = 0; i < length; i += 0x4000)
            s += String.fromCharCode.apply(null, HEAPU8.subarray(text + i, text + Math.min(length, i + 0x4000)));
        return s;
    },
  },

  // This page's own record: bytes text to length, or none (dropped).
  webKeptStore__deps: ['$webKept'],
  webKeptStore: function(text, length) {
    var key = webKept.key(webKept.ownId());
    try {
        if (!text) localStorage.removeItem(key);
        else localStorage.setItem(key, Date.now() + '\n' + webKept.bytes(text, length));
    } catch (e) {
        console.warn('Vorendal: keeping the game failed:', e);
    }
  },

  // The list of the records, a line "ID KEPT_AT HELD" each, for
  // webKeptAnswer; its length.
  webKeptList__deps: ['$Asyncify', '$webKept'],
  webKeptList: function() {
    return Asyncify.handleAsync(async function() {
      webKept.ownId();
      var held = await webKept.heldByOthers();
      webKept.answer = webKept.records().map(function(r) {
          return r.id + ' ' + Math.floor(r.at) + ' ' + (held[webKept.key(r.id)] ? 1 : 0) + '\n';
      }).join('');
      return webKept.answer.length;
    });
  },

  // Record id held by this page: 1, or 0 when another page holds it.
  webKeptHold__deps: ['$Asyncify', '$webKept'],
  webKeptHold: function(id) {
    var name = UTF8ToString(id);
    return Asyncify.handleAsync(async function() { return (await webKept.hold(name)) ? 1 : 0; });
  },

  // The text of record id, for webKeptAnswer; its length.
  webKeptRead__deps: ['$webKept'],
  webKeptRead: function(id) {
    var name = UTF8ToString(id);
    var r = webKept.records().filter(function(r) { return r.id === name; })[0];
    webKept.answer = r ? r.text : '';
    return webKept.answer.length;
  },

  // What the last call read, into at most size bytes at to.
  webKeptAnswer__deps: ['$webKept'],
  webKeptAnswer: function(to, size) {
    var s = webKept.answer;
    for (var i = 0; i < s.length && i < size; ++i) HEAPU8[to + i] = s.charCodeAt(i) & 255;
  },

  // Record id dropped, and let go of.
  webKeptDrop__deps: ['$webKept'],
  webKeptDrop: function(id) {
    var name = UTF8ToString(id);
    try {
        localStorage.removeItem(webKept.key(name));
    } catch (e) {
    }
    if (name !== webKept.id) webKept.letGo(name);
  },

  webCursor: function(shown) {
    Module.vorendal.canvas.style.cursor = shown ? 'default' : 'none';
  },

  webClose: function() {
    var p = Module.vorendal;
    if (!p) return;
    p.closed = true;
    p.canvas.style.display = 'none';
    var ended = document.getElementById('ended');
    if (ended) ended.hidden = false;
  },

  // Waits ms milliseconds (without end when below 0), or until the next input.
  webWait__deps: ['$Asyncify'],
  webWait: function(ms) {
    return Asyncify.handleAsync(async function() {
      await new Promise(function(resolve) {
          var p = Module.vorendal;
          var timer = ms < 0 ? null : setTimeout(function() {
              if (p) p.wake = null;
              resolve();
          }, ms);
          if (p) p.wake = function() {
              if (timer !== null) clearTimeout(timer);
              resolve();
          };
      });
    });
  },

  // Waits for the next display refresh; a hidden page has none, so not
  // longer than a tenth of a second (or what the browser allows it).
  webNextRefresh__deps: ['$Asyncify'],
  webNextRefresh: function() {
    return Asyncify.handleAsync(async function() {
      await new Promise(function(resolve) {
          var done = false;
          function go() {
              if (!done) {
                  done = true;
                  resolve();
              }
          }
          requestAnimationFrame(go);
          setTimeout(go, 100);
      });
    });
  },

  webBeep: function() {
    var p = Module.vorendal;
    var a = p && p.audio;
    if (!a || a.state === 'closed') return;
    if (a.state !== 'running') {
        a.resume().then(function() { if (a.state === 'running') play(); }, function() {});
    } else {
        play();
    }
    function play() {
        var length = 0.15;
        var start = Math.max(a.currentTime, p.beepEnd);
        // Beeps close together do not pile up.
        if (start > a.currentTime + length) return;
        var tone = a.createOscillator();
        var level = a.createGain();
        tone.type = 'square';
        tone.frequency.value = 800;
        // 5 ms at each end, against clicks.
        level.gain.setValueAtTime(0, start);
        level.gain.linearRampToValueAtTime(0.08, start + 0.005);
        level.gain.setValueAtTime(0.08, start + length - 0.005);
        level.gain.linearRampToValueAtTime(0, start + length);
        tone.connect(level);
        level.connect(a.destination);
        tone.start(start);
        tone.stop(start + length);
        p.beepEnd = start + length;
        clearTimeout(p.quiet);
        p.quiet = setTimeout(function() { a.suspend(); }, (p.beepEnd - a.currentTime) * 1000 + 250);
    }
  },

  // The files the game wrote on earlier visits, kept in the browser's
  // IndexedDB one record per file, under the name within the game's
  // directory. (Not a mounted IDBFS: its fsync stores the whole directory,
  // temporary files included, and drops what other pages of the game
  // stored meanwhile.)
  //
  // Copies of the stored files in the game's directory, kept as they are
  // in the storage: every page of the game tells the others of each file
  // it stores, and a page shown again reads them all anew (it may have
  // missed news while it slept).
  $webFiles: {
    db: null,
    channel: null,
    // One stored file into the game's directory.
    put: function(name, data) {
        if (typeof name !== "string" || !name || name.indexOf("/") >= 0) return;
        if (name === "." || name === "..") return;
        if (!(data instanceof Uint8Array)) return;
        try {
            FS.writeFile("/game/" + name, data);
        } catch (e) {
        }
    },
    // The storage opened; a connection the browser closes (the site's data
    // cleared while the page is open, say) is let go, to be opened anew.
    open: function() {
        return new Promise(function(resolve, reject) {
            var req = indexedDB.open("vorendal", 1);
            req.onupgradeneeded = function() { req.result.createObjectStore("files"); };
            req.onsuccess = function() {
                var db = req.result;
                db.onclose = function() {
                    if (webFiles.db === db) webFiles.db = null;
                };
                resolve(db);
            };
            req.onerror = function() { reject(req.error); };
        });
    },
    // One file whole into the storage, in a transaction of its own.
    store: function(db, key, data) {
        return new Promise(function(resolve, reject) {
            var tx = db.transaction([ "files" ], "readwrite");
            tx.oncomplete = function() { resolve(); };
            tx.onabort = function() { reject(tx.error); };
            tx.objectStore("files").put(data, key);
        });
    },
    // The same on the open connection, or on a new one when that is gone.
    storeOnce: async function(key, data) {
        if (!webFiles.db) webFiles.db = await webFiles.open();
        await webFiles.store(webFiles.db, key, data);
    },
    readAll: async function() {
        var db = webFiles.db;
        if (!db) return;
        var files = await new Promise(function(resolve, reject) {
            var out = [];
            var req = db.transaction([ "files" ], "readonly").objectStore("files").openCursor();
            req.onsuccess = function() {
                var c = req.result;
                if (!c) return resolve(out);
                out.push([ c.key, c.value ]);
                c.continue();
            };
            req.onerror = function() { reject(req.error); };
        });
        files.forEach(function(f) { webFiles.put(f[0], f[1]); });
    },
  },

  webOpenStorage__deps: ['$Asyncify', '$webFiles'],
  webOpenStorage: function() {
    return Asyncify.handleAsync(async function() {
      var ok = 1;
      try {
          webFiles.db = await webFiles.open();
          await webFiles.readAll();
          if (typeof BroadcastChannel === "function") {
              webFiles.channel = new BroadcastChannel("vorendal-files");
              webFiles.channel.onmessage = function(e) {
                  if (e.data) webFiles.put(e.data.name, e.data.data);
              };
          }
          document.addEventListener("visibilitychange", function() {
              if (document.visibilityState === "visible") webFiles.readAll().catch(function() {});
          });
      } catch (e) {
          console.warn("Vorendal: no lasting storage for the files:", e);
          webFiles.db = null;
          ok = 0;
      }
      FS.chdir("/game");
      return ok;
    });
  },


  // One file of the game's directory into the storage, in a transaction of
  // its own: there whole or not at all, the other files left as they are.
  webStoreFile__deps: ['$Asyncify', '$webFiles'],
  webStoreFile: function(name) {
    return Asyncify.handleAsync(async function() {
      var key;
      var data;
      try {
          var path = FS.lookupPath(UTF8ToString(name)).path;
          key = path.slice(6);
          if (path.slice(0, 6) !== "/game/" || !key || key.indexOf("/") >= 0) return 0;
          data = FS.readFile(path);
      } catch (e) {
          return 0;
      }
      try {
          await webFiles.storeOnce(key, data);
      } catch (e) {
          // A connection closed under the page: once more, on a new one.
          if (webFiles.db) webFiles.db.close();
          webFiles.db = null;
          try {
              await webFiles.storeOnce(key, data);
          } catch (again) {
              console.warn("Vorendal: storing " + key + " failed:", again);
              return 0;
          }
      }
      if (webFiles.channel) webFiles.channel.postMessage({name : key, data : data});
      return 1;
    });
  },

  // The files the installed page is opened with (a file manager's "Open
  // with" a saved game or a board, by the manifest's file handlers), each
  // brought in as if dropped on the page.
  $takeLaunchedFiles: function(bringIn) {
    if (!('launchQueue' in window)) return;
    window.launchQueue.setConsumer(function(launch) {
      var handles = (launch && launch.files) || [];
      Promise.all(Array.prototype.map.call(handles, function(h) { return h.getFile(); })).then(bringIn, function() {});
    });
  },
});
