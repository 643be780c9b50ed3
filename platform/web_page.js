// The page's set-up, for the browser version (linked with --js-library,
// as are the page's video, input, audio, files and kept games beside it:
// web_video.js, web_input.js, web_audio.js, web_files.js, web_kept.js):
// the page's record, the frame's fit, opening and closing, and the waits
// that give the browser its turn. The game's side is web.cpp and the
// files beside it, which declare these functions.
mergeInto(LibraryManager.library, {
  // The page's parts, each set up once by webOpen on the page's record p
  // (Module.vorendal): the fit here, the input's (webInput), the files'
  // (webFilesIn) and the keeping (webKept). What they share: p.canvas;
  // p.wakeGame() wakes the waiting game; p.key(name, mods) presses a key;
  // p.bringIn(files) brings files onto the page; p.fit() fits the frame
  // again; p.filesKey(e) and p.focusTyping() of the Files panel and of the
  // typing; p.focusFrame() gives the game the keys, p.tabKey(e) walks the
  // page's stops.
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
  },

  // Sets up the canvas and the page's parts; 0 without a canvas.
  webOpen__deps: ['$takeLaunchedFiles', '$webPage', '$webInput', '$webFilesIn', '$webKept'],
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
    webInput.pointer(p);
    webInput.keys(p);
    webFilesIn.bringIn(p);
    webFilesIn.filesPanel(p);
    webFilesIn.drop(p);
    takeLaunchedFiles(p.bringIn);
    webKept.keep(p);
    webInput.typing(p);
    webInput.tabStops(p);
    return 1;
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
});
