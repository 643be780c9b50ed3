// The page's input, for the browser version (linked with --js-library):
// the pointer, the keys and Tab's stops, the typing of a name, game
// controllers and a touch screen's own controls. The game's side is
// web_input.cpp (the keys' translation web_keys.cpp).
mergeInto(LibraryManager.library, {
  // The input's parts of the page's record p (webPage).
  $webInput__deps: ['$webAudio'],
  $webInput: {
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
            webAudio.unlockAudio(p);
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
            webAudio.unlockAudio(p);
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
  // The controls are the list at `list` of length bytes, a line
  // "LABEL\tKEY\tACTS_IN\tNEEDS" each (platform/touch_controls.h): the
  // button's label, the key it presses, where it acts (bit 0 the board, 1
  // another screen, 2 a dialog or a menu, 3 the title) and, on the board,
  // the history it needs (webFocus).
  webControlsOpen: function(list, length) {
    var p = Module.vorendal;
    if (!p || p.controls || !window.matchMedia || !window.matchMedia('(pointer: coarse)').matches) return;
    var bar = document.createElement('div');
    bar.id = 'controls';
    document.body.classList.add('controlled');
    bar.setAttribute('role', 'toolbar');
    bar.setAttribute('aria-label', 'Game keys');
    var keys = UTF8ToString(list, length).split('\n').filter(Boolean).map(function(line) {
        var k = line.split('\t');
        return [k[0], k[1], Number(k[2]), Number(k[3])];
    });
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
  // dialog or a menu, 3 the title: a TouchPlace) and on the board what
  // history there is (bit 0 Left undoes, bit 1 Right redoes): the page's
  // controls that act there are shown.
  webFocus: function(focus, history) {
    var p = Module.vorendal;
    if (!p || !p.controls) return;
    p.controls.forEach(function(b) {
        var acts = (b.actsIn >> focus & 1) !== 0 && (!b.needs || (history & b.needs) !== 0);
        b.classList.toggle('idle', !acts);
        b.setAttribute('aria-hidden', acts ? 'false' : 'true');
    });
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
});
