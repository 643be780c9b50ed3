// The page's sound, for the browser version (linked with --js-library):
// the beep, a square tone through Web Audio. The game's side is
// web_audio.cpp.
mergeInto(LibraryManager.library, {
  $webAudio: {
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
});
