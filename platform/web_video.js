// What the page shows, for the browser version (linked with --js-library):
// the frame painted onto the canvas, the pointer shown or hidden, the
// game's words in the live region. The game's side is web_video.cpp.
mergeInto(LibraryManager.library, {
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

  webCursor: function(shown) {
    Module.vorendal.canvas.style.cursor = shown ? 'default' : 'none';
  },
});
