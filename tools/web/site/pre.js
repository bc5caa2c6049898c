// The page around the game (put before the game's script by the build): its command
// line, the saved game kept in IndexedDB, the lock that keeps a second tab from
// writing, the page's messages, sharing, the service worker that keeps the site for
// offline visits.
(function () {
  var params = new URLSearchParams(location.search);
  // The saved game lives in /data, the page's file system, read from IndexedDB before
  // the game starts. Without ?lang the language follows the browser's.
  var args = ['--resources', '/resources', '--data-dir', '/data'];
  var lang = params.get('lang');
  if (lang === 'ko' || lang === 'en') args.push('--lang', lang);
  var timeServer = params.get('time-server');
  if (timeServer) args.push('--time-server', timeServer);
  // The canvas fills the page in CSS pixels; the game draws at the device's pixels.
  args.push('--size', Math.max(16, Math.round(window.innerWidth)) + 'x' + Math.max(16, Math.round(window.innerHeight)));
  Module['arguments'] = args;

  // Write-backs of the saved game: one at a time, after every committed set or batch
  // and when the page is hidden or left. `saved` is the last set whose write-back
  // finished: a page closed or killed after it keeps that set.
  var store = {
    committed: 0, saved: 0, running: false, mounted: false, failed: '', writeBacks: 0,
    commit: function (set) {
      store.committed = set;
      store.writeBack();
    },
    writeBack: function () {
      if (!store.mounted || store.running || store.saved >= store.committed) return;
      var set = store.committed;
      store.running = true;
      FS.syncfs(false, function (err) {
        store.running = false;
        if (err) {
          store.failed = String(err);
          console.error('saved game: the write-back to IndexedDB failed: ' + err);
          setTimeout(store.writeBack, 1000);
          return;
        }
        store.failed = '';
        store.saved = set;
        store.writeBacks++;
        store.writeBack();
      });
    }
  };
  Module.fhStore = store;
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') store.writeBack();
  });
  window.addEventListener('pagehide', store.writeBack);

  Module['preRun'] = (Module['preRun'] || []).concat(function () {
    // The page draws through WebGL at the device's pixels (the desktop's default is
    // SDL's software renderer, which a page could only show at CSS pixels).
    ENV['SDL_RENDER_DRIVER'] = 'opengles2';
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    addRunDependency('saved game');
    FS.syncfs(true, function (err) {
      // A saved game that cannot be read is never written over: the game plays, and
      // nothing is written back.
      if (err) console.error('saved game: cannot read it from IndexedDB: ' + err);
      else store.mounted = true;
      removeRunDependency('saved game');
    });
    // One tab plays on the saved game; another is told the game is open elsewhere.
    if (navigator.locks) {
      addRunDependency('saved game lock');
      navigator.locks.request('fernhollow-saved-game', { ifAvailable: true }, function (lock) {
        Module.fhElsewhere = !lock;
        removeRunDependency('saved game lock');
        if (lock) return new Promise(function () {});  // held while the page lives
      });
    }
  });

  Module.fhShowMessage = function (title, text) {
    var box = document.getElementById('message');
    box.querySelector('h1').textContent = title;
    box.querySelector('p').textContent = text;
    box.hidden = false;
  };
  // 1: the share sheet has it; 2: the clipboard is being written, and the game shows
  // its notice once it is; 0: this page can do neither.
  Module.fhShare = function (subject, text, copied) {
    if (navigator.share) {
      navigator.share({ title: subject, text: text }).catch(function () {});
      return 1;
    }
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(copied).then(function () { Module['_fh_share_copied'](); },
                                                 function (e) { console.warn('share: nothing was copied: ' + e); });
      return 2;
    }
    return 0;
  };
  // For the page's tests: what a scenario script's print would say, or a target's
  // rectangle ("rect TARGET").
  Module.fhProbe = function (line) { return Module['ccall']('fh_probe', 'string', ['string'], [line]); };

  Module['onRuntimeInitialized'] = function () { Module.fhStarted = performance.now(); };

  // Keep the browser from evicting the saved game where it lets the page ask.
  if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});
  if ('serviceWorker' in navigator) navigator.serviceWorker.register('sw.js').catch(function (e) {
    console.warn('offline copy: ' + e);
  });
})();
