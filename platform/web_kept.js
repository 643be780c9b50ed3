// The kept games, for the browser version (linked with --js-library):
// the game in progress kept whenever the page may be going away, one
// record a page, with the locks that keep two pages from offering one
// game. The game's side is web_kept.cpp.
mergeInto(LibraryManager.library, {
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
});
