// The machine as a browser page: one canvas, the page's pointer and key
// events, Web Audio for the beep, the browser's storage for the files.
//
// The game polls; the page's events arrive only while it waits, so every
// wait hands control back to the browser (the program is built with
// ASYNCIFY) and wakes on the next input or when its time has run out. The
// frame goes to the canvas through the palette, at most once per display
// refresh; the page scales the canvas by whole factors with sharp pixels.
#include "platform/platform.h"
#include "platform/local_time.h"
#include "platform/pointer.h"
#include "platform/web.h"
#include "platform/web_keys.h"

#include <emscripten.h>

#include <cstring>
#include <deque>
#include <string>
#include <utility>

namespace {

// Longest wait of an idle pass; longer once nothing has happened for a
// while (input ends the wait at once either way).
constexpr double kIdleWaitMs = 8;
constexpr double kRestWaitMs = 50;
constexpr double kRestAfterMs = 1000;
// Work that does not wait still gives the page its events this often.
constexpr double kWorkSliceMs = 25;
// Busy reads of buttons and keys do the same, more seldom.
constexpr double kBusySliceMs = 50;
constexpr double kRefreshMs = 1000.0 / 60;
// A pointer visibility change waits this long for its undoing before a
// busy loop shows it (idle passes apply it at once).
constexpr double kPointerSettleMs = 20;
constexpr int kKeyNameSize = 64;


struct Page {
    platform::Frame frame{};
    bool open = false;

    // What the canvas shows, to send only what changed.
    uint8_t shown[platform::kHeight][platform::kWidth] = {};
    uint8_t shownPalette[16][3] = {};
    bool repaintAll = true;
    uint32_t rgba[platform::kHeight][platform::kWidth] = {};  // the canvas's pixels

    double lastPresent = -1e9;
    double lastYield = 0;
    double lastActivity = 0;

    platform::Pointer pointer;

    int hideCounter = 0;
    bool cursorShown = true;
    double pointerChanged = 0;

    std::deque<std::string> keys;
    char keyName[kKeyNameSize] = {};

    bool storageOpen = false;
};

Page& page() {
    static Page p;
    return p;
}

// ---- The page's side ----

// Sets up the canvas and the page's event handlers; 0 without a canvas.
EM_JS(int, webOpen, (), {
    var canvas = Module['canvas'] || document.getElementById('screen');
    var ctx = canvas && canvas.getContext('2d', {alpha : false});
    if (!ctx) return 0;
    canvas.width = 640;
    canvas.height = 480;
    var p = Module.vorendal = {canvas : canvas, ctx : ctx, image : null, wake : null,
                               audio : null, beepEnd : 0, closed : false};

    // The largest whole number of device pixels per frame pixel.
    function fit() {
        var dpr = window.devicePixelRatio || 1;
        var s = Math.floor(Math.min(window.innerWidth * dpr / 640, window.innerHeight * dpr / 480));
        if (s < 1) s = 1;
        canvas.style.width = (640 * s / dpr) + 'px';
        canvas.style.height = (480 * s / dpr) + 'px';
    }
    fit();
    window.addEventListener('resize', fit);

    function wake() {
        var w = p.wake;
        p.wake = null;
        if (w) w();
    }
    // Browsers start sound only from a click or a key.
    function unlockAudio() {
        if (!p.audio) {
            var Context = window.AudioContext || window.webkitAudioContext;
            if (Context) {
                try {
                    p.audio = new Context();
                } catch (e) {
                }
            }
        }
        if (p.audio && p.audio.state === 'suspended') p.audio.resume();
    }
    function pointer(e) {
        if (p.closed) return;
        var r = canvas.getBoundingClientRect();
        if (!(r.width > 0 && r.height > 0)) return;
        var x = Math.floor((e.clientX - r.left) * 640 / r.width);
        var y = Math.floor((e.clientY - r.top) * 480 / r.height);
        x = x < 0 ? 0 : (x > 639 ? 639 : x);
        y = y < 0 ? 0 : (y > 479 ? 479 : y);
        Module['_webPointerEvent'](e.buttons & 7, x, y);
        wake();
    }
    canvas.addEventListener('pointerdown', function(e) {
        unlockAudio();
        pointer(e);
        e.preventDefault();
    });
    window.addEventListener('pointermove', pointer);
    window.addEventListener('pointerup', pointer);
    window.addEventListener('pointercancel', pointer);
    canvas.addEventListener('contextmenu', function(e) { e.preventDefault(); });
    window.addEventListener('keydown', function(e) {
        if (p.closed) return;
        unlockAudio();
        stringToUTF8(e.key ? e.key : "", Module['_webKeyName'](), 64);
        var mods = (e.ctrlKey ? 1 : 0) | (e.altKey ? 2 : 0) | (e.shiftKey ? 4 : 0) |
                   (e.getModifierState && e.getModifierState('AltGraph') ? 8 : 0);
        var r = Module['_webKeyEvent'](mods);
        if (r & 1) e.preventDefault();
        if (r & 2) {
            if (document.fullscreenElement) {
                document.exitFullscreen();
            } else if (document.documentElement.requestFullscreen) {
                document.documentElement.requestFullscreen().catch(function() {});
            }
        }
        wake();
    });
    return 1;
});

// The rectangle x, y, w, h of the canvas's pixels at rgba onto the canvas.
EM_JS(void, webPaint, (const void* rgba, int x, int y, int w, int h), {
    var p = Module.vorendal;
    if (!p.image || p.image.data.buffer !== HEAPU8.buffer || p.imageAt !== rgba) {
        p.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, 640 * 480 * 4), 640, 480);
        p.imageAt = rgba;
    }
    p.ctx.putImageData(p.image, 0, 0, x, y, w, h);
});

EM_JS(void, webCursor, (int shown), {
    Module.vorendal.canvas.style.cursor = shown ? 'default' : 'none';
});

EM_JS(void, webClose, (), {
    var p = Module.vorendal;
    if (!p) return;
    p.closed = true;
    p.canvas.style.display = 'none';
    var ended = document.getElementById('ended');
    if (ended) ended.hidden = false;
});

// Waits ms milliseconds, or until the next input.
EM_ASYNC_JS(void, webWait, (double ms), {
    await new Promise(function(resolve) {
        var p = Module.vorendal;
        var timer = setTimeout(function() {
            if (p) p.wake = null;
            resolve();
        }, ms);
        if (p) p.wake = function() {
            clearTimeout(timer);
            resolve();
        };
    });
});

// Waits for the next display refresh; a hidden page has none, so not
// longer than a tenth of a second (or what the browser allows it).
EM_ASYNC_JS(void, webNextRefresh, (), {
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

EM_JS(void, webBeep, (), {
    var p = Module.vorendal;
    var a = p && p.audio;
    if (!a || a.state !== 'running') return;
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
});

// The files the game wrote on earlier visits, kept in the browser's
// IndexedDB one record per file, under the name within the game's
// directory. (Not a mounted IDBFS: its fsync stores the whole directory,
// temporary files included, and drops what other pages of the game
// stored meanwhile.)
EM_ASYNC_JS(int, webOpenStorage, (), {
    var ok = 1;
    try {
        var db = await new Promise(function(resolve, reject) {
            var req = indexedDB.open("vorendal", 1);
            req.onupgradeneeded = function() { req.result.createObjectStore("files"); };
            req.onsuccess = function() { resolve(req.result); };
            req.onerror = function() { reject(req.error); };
        });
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
        files.forEach(function(f) {
            if (typeof f[0] !== "string" || !f[0] || f[0].indexOf("/") >= 0) return;
            if (f[0] === "." || f[0] === "..") return;
            if (!(f[1] instanceof Uint8Array)) return;
            try {
                FS.writeFile("/game/" + f[0], f[1]);
            } catch (e) {
            }
        });
        Module.vorendalFiles = db;
    } catch (e) {
        console.warn("Vorendal: no lasting storage for the files:", e);
        ok = 0;
    }
    FS.chdir("/game");
    return ok;
});

// One file of the game's directory into the storage, in a transaction of
// its own: there whole or not at all, the other files left as they are.
EM_ASYNC_JS(int, webStoreFile, (const char* name), {
    var db = Module.vorendalFiles;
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
    return await new Promise(function(resolve) {
        function failed(err) {
            console.warn("Vorendal: storing " + key + " failed:", err);
            resolve(0);
        }
        try {
            var tx = db.transaction([ "files" ], "readwrite");
            tx.oncomplete = function() { resolve(1); };
            tx.onabort = function() { failed(tx.error); };
            tx.objectStore("files").put(data, key);
        } catch (e) {
            failed(e);
        }
    });
});

// ---- Presenting ----

void present(double now) {
    Page& s = page();
    platform::Frame& f = s.frame;
    f.changed = false;
    s.lastPresent = now;
    if (std::memcmp(f.palette, s.shownPalette, sizeof f.palette) != 0) {
        std::memcpy(s.shownPalette, f.palette, sizeof f.palette);
        s.repaintAll = true;
    }
    uint32_t colour[16];
    for (int i = 0; i < 16; ++i) {
        auto v = [&](int c) { return static_cast<uint32_t>(platform::screenLevel(f.palette[i][c])); };
        colour[i] = v(0) | v(1) << 8 | v(2) << 16 | 0xFF000000u;  // bytes R, G, B, A
    }
    int top = 0, bottom = platform::kHeight - 1, left = 0, right = platform::kWidth - 1;
    if (!s.repaintAll) {
        // The rectangle round every pixel that changed.
        top = platform::kHeight;
        bottom = -1;
        left = platform::kWidth;
        right = -1;
        for (int y = 0; y < platform::kHeight; ++y) {
            const uint8_t* a = f.pixels[y];
            const uint8_t* b = s.shown[y];
            if (std::memcmp(a, b, platform::kWidth) == 0) continue;
            int l = 0, r = platform::kWidth - 1;
            while (a[l] == b[l]) ++l;
            while (a[r] == b[r]) --r;
            if (y < top) top = y;
            bottom = y;
            if (l < left) left = l;
            if (r > right) right = r;
        }
        if (bottom < 0) return;
    }
    s.repaintAll = false;
    for (int y = top; y <= bottom; ++y) {
        const uint8_t* src = f.pixels[y];
        for (int x = left; x <= right; ++x) s.rgba[y][x] = colour[src[x] & 15];
        std::memcpy(s.shown[y] + left, src + left, static_cast<size_t>(right - left + 1));
    }
    webPaint(s.rgba, left, top, right - left + 1, bottom - top + 1);
}

void presentIfDue(double now) {
    Page& s = page();
    if ((s.frame.changed || s.repaintAll) && now - s.lastPresent >= kRefreshMs) present(now);
}

void applyPointer(double now, bool settled) {
    Page& s = page();
    const bool want = s.hideCounter == 0;
    if (want == s.cursorShown) return;
    if (!settled && now - s.pointerChanged < kPointerSettleMs) return;
    webCursor(want ? 1 : 0);
    s.cursorShown = want;
}

// Hands control to the browser for ms milliseconds or until input.
void wait(double ms) {
    webWait(ms);
    page().lastYield = emscripten_get_now();
}

// The busy reads: a loop that reads without ever idling still lets the
// page's events in.
void poll() {
    Page& s = page();
    if (!s.open) return;
    const double now = emscripten_get_now();
    if (now - s.lastYield < kBusySliceMs) return;
    applyPointer(now, false);
    presentIfDue(now);
    wait(0);
}

}  // namespace

// ---- Called by the page ----

extern "C" {

EMSCRIPTEN_KEEPALIVE void webPointerEvent(int buttons, int x, int y) {
    Page& s = page();
    s.lastActivity = emscripten_get_now();
    buttonsChanged(s.pointer, buttons & 7, x, y);
}

EMSCRIPTEN_KEEPALIVE char* webKeyName() { return page().keyName; }

// Bit 0: the browser's own action is stopped; bit 1: full screen switches.
EMSCRIPTEN_KEEPALIVE int webKeyEvent(int mods) {
    Page& s = page();
    s.keyName[kKeyNameSize - 1] = '\0';
    s.lastActivity = emscripten_get_now();
    platform::WebModifiers m;
    m.ctrl = mods & 1;
    m.alt = mods & 2;
    m.shift = mods & 4;
    m.altGraph = mods & 8;
    platform::WebKey k = platform::translateWebKey(s.keyName, m);
    if (!k.key.empty()) s.keys.push_back(std::move(k.key));
    return (k.handled ? 1 : 0) | (k.fullScreen ? 2 : 0);
}

}  // extern "C"

namespace platform {

Frame& frame() { return page().frame; }

bool openStorage() {
    page().storageOpen = webOpenStorage() != 0;
    return page().storageOpen;
}

bool storeFile(const std::string& name) {
    return page().storageOpen && webStoreFile(name.c_str()) != 0;
}

bool openDisplay() {
    Page& s = page();
    if (s.open) return true;
    if (!webOpen()) return false;
    s.open = true;
    resetPointer(s.pointer, s.pointer.liveX, s.pointer.liveY);
    s.keys.clear();
    s.hideCounter = 0;
    s.cursorShown = true;
    s.repaintAll = true;
    const double now = emscripten_get_now();
    present(now);
    s.lastYield = now;
    return true;
}

void closeDisplay() {
    Page& s = page();
    if (!s.open) return;
    webClose();
    s.open = false;
}

bool mousePresent() { return true; }

int mouseButtons() {
    poll();
    return readButtons(page().pointer);
}

int mouseX() { return readX(page().pointer); }
int mouseY() { return readY(page().pointer); }

// A page cannot move the pointer; the game sees the position it set
// until the pointer next moves.
void setMousePosition(int x, int y) {
    if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return;
    pointerMoved(page().pointer, x, y);
}

void pointerShow() {
    Page& s = page();
    if (s.hideCounter < 0 && ++s.hideCounter == 0) s.pointerChanged = emscripten_get_now();
}

void pointerHide() {
    Page& s = page();
    if (s.hideCounter-- == 0) s.pointerChanged = emscripten_get_now();
}

bool pointerVisible() { return page().hideCounter == 0; }

std::string readKey() {
    Page& s = page();
    poll();
    if (s.keys.empty()) return {};
    std::string k = std::move(s.keys.front());
    s.keys.pop_front();
    return k;
}

double timeOfDay() { return localSecondsSinceMidnight(); }

void beep() {
    if (page().open) webBeep();
}

void idle(bool workPending) {
    Page& s = page();
    if (!s.open) return;
    const double now = emscripten_get_now();
    applyPointer(now, true);
    presentIfDue(now);
    if (workPending) {
        if (now - s.lastYield >= kWorkSliceMs) wait(0);
        return;
    }
    double ms = now - s.lastActivity < kRestAfterMs ? kIdleWaitMs : kRestWaitMs;
    if (s.frame.changed || s.repaintAll) {
        const double left = s.lastPresent + kRefreshMs - now;
        if (left < ms) ms = left < 0 ? 0 : left;
    }
    wait(ms);
}

void paceFrame() {
    Page& s = page();
    if (!s.open) return;
    webNextRefresh();
    const double now = emscripten_get_now();
    s.lastYield = now;
    applyPointer(now, false);
    if (s.frame.changed || s.repaintAll) present(now);
}

bool stopping() { return false; }

}  // namespace platform
