// The page's loader (platform/web_shell.html): no script or style of the
// page is inline, so that it runs under a strict Content-Security-Policy
// (script-src 'self' 'wasm-unsafe-eval').
var Module = {
  canvas: document.getElementById('screen'),
  print: function (text) { console.log(text); },
  printErr: function (text) { console.warn(text); },
  setStatus: function (text) {
    document.getElementById('status').textContent = text;
    document.getElementById('loading').hidden = !text;
  },
  onRuntimeInitialized: function () { Module.setStatus(''); },
};
// Only the game's own failure stops it: its abort, a trap of its code,
// an exception it threw, an error of a script of this page's address;
// not an error of another script on the page (an extension's, say).
function gameFailure(error, file) {
  if (error instanceof WebAssembly.RuntimeError || typeof error === 'number') return true;
  var stack = error && typeof error.stack === 'string' ? error.stack : '';
  if (/wasm-function\[/.test(stack)) return true;  // thrown through the game's code
  if (!file && stack) {
    var top = /[a-z][a-z0-9+.-]*:\/\/[^\s()]*?(?=:\d+:\d+)/.exec(stack);
    file = top ? top[0] : '';
  }
  return !!file && (file.indexOf(location.origin + '/') === 0 || file.indexOf('blob:' + location.origin + '/') === 0);
}
function stopped() {
  document.getElementById('progress').hidden = true;
  Module.setStatus('Vorendal stopped with an error (see the console).');
}
Module.onAbort = stopped;
window.addEventListener('error', function (e) { if (gameFailure(e.error, e.filename)) stopped(); });
window.addEventListener('unhandledrejection', function (e) { if (gameFailure(e.reason, '')) stopped(); });

// The program's code and data fetched here with one progress over them
// and the program's script; the script then runs with them at hand and
// fetches nothing more.
(function () {
  var src = document.getElementById('program').content.querySelector('script').getAttribute('src');
  var names = [src.replace(/\.js$/, '.wasm'), src.replace(/\.js$/, '.data'), src];
  var loaded = names.map(function () { return 0; });
  // -1 until known; the build writes in the script's own size.
  var sizes = [-1, -1, Number('@SCRIPT_BYTES@') || 0];
  var progress = document.getElementById('progress');
  // Shown once the sizes of all the files are known.
  function show() {
    if (sizes.some(function (n) { return n < 0; })) return;
    var total = sizes.reduce(function (a, b) { return a + b; }, 0);
    var done = loaded.reduce(function (a, b) { return a + b; }, 0);
    if (!(total > 0)) return;
    var part = Math.min(1, done / total);
    progress.value = part;
    document.getElementById('status').textContent = 'Loading Vorendal... ' + Math.floor(part * 100) + ' %';
  }
  function failed(e) {
    console.warn('Vorendal: loading failed:', e);
    Module.setStatus('Vorendal could not be loaded. Reload the page to try again.');
  }
  function fetchOne(i) {
    return fetch(names[i]).then(function (r) {
      if (!r.ok) throw new Error(names[i] + ': ' + r.status);
      sizes[i] = Number(r.headers.get('Content-Length')) || 0;
      // Without a size the file counts once it is there.
      if (!r.body || !sizes[i]) {
        return r.arrayBuffer().then(function (b) {
          loaded[i] = sizes[i] = b.byteLength;
          show();
          return new Uint8Array(b);
        });
      }
      show();
      var reader = r.body.getReader(), parts = [];
      return (function next() {
        return reader.read().then(function (step) {
          if (step.done) {
            var all = new Uint8Array(loaded[i]), at = 0;
            parts.forEach(function (p) { all.set(p, at); at += p.length; });
            return all;
          }
          parts.push(step.value);
          loaded[i] += step.value.length;
          show();
          return next();
        });
      })();
    });
  }
  var code = fetchOne(0);
  // The script asks for the data as it starts, and for the code once it
  // wants it: it is loaded once the data is there.
  var data = fetchOne(1);
  Module.instantiateWasm = function (imports, done) {
    code.then(function (bytes) { return WebAssembly.instantiate(bytes, imports); })
      .then(function (r) { done(r.instance, r.module); }, failed);
    return {};
  };
  var script = data.then(function (bytes) {
    Module.getPreloadedPackage = function () { return bytes.buffer; };
    return new Promise(function (resolve, reject) {
      var s = document.createElement('script');
      s.src = src;
      s.onload = function () {
        loaded[2] = sizes[2];
        show();
        resolve();
      };
      s.onerror = function () { reject(new Error(src + ': not loaded')); };
      document.body.appendChild(s);
    });
  });
  Promise.all([code, script]).then(function () {
    document.getElementById('status').textContent = 'Starting Vorendal...';
    // Kept by the browser for playing offline. Registered once the page
    // has its files, so that the service worker finds them in the
    // browser's cache: a first visit downloads each file once.
    if ('serviceWorker' in navigator) {
      navigator.serviceWorker.register('vorendal-sw.js').catch(function (e) {
        console.log('No offline copy: ' + e);
      });
    }
  }, failed);
})();
