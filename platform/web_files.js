// The page's files, for the browser version (linked with --js-library):
// files brought onto the page (chosen in the "Files" panel, dropped, or
// launched with), and the files the game writes kept in the browser's
// storage. The game's side is web_files.cpp.
mergeInto(LibraryManager.library, {
  // The files' parts of the page's record p (webPage).
  $webFilesIn__deps: ['malloc', 'free'],
  $webFilesIn: {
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
