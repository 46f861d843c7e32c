// Runs before the game starts: the save lives in the browser's IndexedDB (mounted at /storage),
// loaded before main and written back after each change the game makes to it.
var Module = typeof Module !== 'undefined' ? Module : {};
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/storage');
  function noStorage() {
    Module.tugbeatNoStorage = true;
    Module.tugbeatStorageProblem = 'This browser keeps no game data: progress lasts until the tab closes.';
  }
  if (typeof indexedDB === 'undefined') return noStorage();
  addRunDependency('tugbeat-storage');
  // A browser can have IndexedDB and refuse to open it (a private window). Emscripten's own open
  // loses that refusal and every later copy would fail and retry, each save write waiting on
  // it: the refusal is asked for here first, and then the game plays from memory.
  var probe = null;
  try { probe = indexedDB.open('tugbeat-probe'); } catch (e) { /* refused at once */ }
  if (!probe) {
    noStorage();
    removeRunDependency('tugbeat-storage');
    return;
  }
  probe.onerror = function (e) {
    if (e && e.preventDefault) e.preventDefault();
    noStorage();
    removeRunDependency('tugbeat-storage');
  };
  probe.onsuccess = function () {
    probe.result.close();
    answerEveryCopy();
    FS.mount(IDBFS, {}, '/storage');
    FS.syncfs(true, function (err) {
      if (err) Module.tugbeatStorageProblem = 'Saved games cannot be read here (' + err + ').';
      removeRunDependency('tugbeat-storage');
    });
  };
});
// Emscripten's copy between the files and IndexedDB loses the browser's refusals: its error
// handlers read the error from the wrong object and never answer, and a transaction that the
// browser aborts (a full quota) has no handler at all. Such a copy never ends, and every later
// one (and each save write waiting for one) waits behind it. Here a copy answers once, with the
// browser's error, and a copy that failed part way is aborted whole: IndexedDB keeps the last
// whole copy rather than some files of a new one.
function answerEveryCopy() {
  var reconcile = IDBFS.reconcile;
  IDBFS.reconcile = function (src, dst, callback) {
    var db = src.type === 'remote' ? src.db : dst.db;
    var tx = null, answered = false;
    function answer(err) {
      if (answered) return;
      answered = true;
      if (err && tx) {
        try { tx.abort(); } catch (e) { /* already over */ }
      }
      callback(err);
    }
    // The copy opens one transaction, at once: it is caught on its way out to be watched.
    db.transaction = function () {
      delete db.transaction;
      tx = db.transaction.apply(db, arguments);
      tx.addEventListener('error', function (e) { answer(tx.error || e.target.error); });
      tx.addEventListener('abort', function () {
        answer(tx.error || new DOMException('The copy was abandoned.', 'AbortError'));
      });
      return tx;
    };
    try {
      reconcile(src, dst, answer);
    } finally {
      delete db.transaction;
    }
  };
}
Module.postRun = Module.postRun || [];
Module.postRun.push(function () {
  if (Module.tugbeatNoStorage) return;
  // Files are written whole and renamed into place, so a copy taken between two writes is
  // always a whole save. The game asks for a copy after each write it makes (and counts the
  // write as done only when the copy is in IndexedDB); the rest is copied every second, and
  // when the page is hidden or closed.
  // A copy can meet a file that a writer renames away under it (a file-system error): that copy
  // is dropped and the next one takes the file. An error of the browser's own storage (quota,
  // private mode) is the one the player is told about, and counts as done: the game plays on
  // with what it has in memory.
  var busy = false, again = false, waiting = [];
  function persist(done) {
    if (typeof done === 'function') waiting.push(done);
    if (busy) { again = true; return; }
    busy = true;
    again = false;
    // A copy started now holds every write finished before this call.
    var running = waiting;
    waiting = [];
    FS.syncfs(false, function (err) {
      busy = false;
      var refused = !!err && typeof DOMException !== 'undefined' && err instanceof DOMException;
      if (refused && !Module.tugbeatStorageProblem) {
        Module.tugbeatStorageProblem = 'Progress cannot be kept in this browser (' + err + ').';
        if (Module.onStorageProblem) Module.onStorageProblem(Module.tugbeatStorageProblem);
      }
      if (err && !refused) {
        waiting = running.concat(waiting);
        setTimeout(persist, 250);
        return;
      }
      running.forEach(function (f) { f(); });
      if (again || waiting.length) setTimeout(persist, 0);
    });
  }
  Module.tugbeatPersist = persist;
  setInterval(function () { persist(); }, 1000);
  document.addEventListener('visibilitychange', function () { persist(); });
  window.addEventListener('pagehide', function () { persist(); });
});
// The screen stays awake while the game asks it to (Screen Wake Lock, where the browser has
// it). The browser drops the lock when the page is hidden; it is taken again on the way back.
(function () {
  var want = false, lock = null, asking = false;
  function take() {
    if (!want || lock || asking || document.hidden) return;
    if (typeof navigator === 'undefined' || !navigator.wakeLock) return;
    asking = true;
    navigator.wakeLock.request('screen').then(function (l) {
      asking = false;
      lock = l;
      l.addEventListener('release', function () { if (lock === l) lock = null; });
      if (!want) { lock = null; l.release(); }
    }, function () { asking = false; });
  }
  Module.tugbeatKeepAwake = function (on) {
    want = on;
    if (on) take();
    else if (lock) { var l = lock; lock = null; l.release(); }
  };
  if (typeof document !== 'undefined')
    document.addEventListener('visibilitychange', take);
})();
// How long the browser held each input event before the page saw it: the game dates a touch
// or a key by when it happened (the event's own time stamp), not by when it was delivered.
(function () {
  if (typeof window === 'undefined' || typeof performance === 'undefined') return;
  function note(e) { Module.tugbeatInputLag = Math.max(0, (performance.now() - e.timeStamp) / 1000); }
  ['touchstart', 'touchend', 'touchcancel', 'keydown', 'keyup', 'mousedown', 'mouseup'].forEach(
    function (type) { window.addEventListener(type, note, {capture: true, passive: true}); });
})();
// The packaged assets come in two parts (scripts/web-pack.py). What the game needs up to the
// song list is fetched at once and is in before main; the stages (opponents, backgrounds, the
// packaged songs' music) are fetched once the first screen shows, so that it shows sooner. A
// battle waits for them (Module.tugbeatStage, read by the game), and a failed or cut download
// leaves no file behind and is tried again when the game asks (the next battle).
(function () {
  if (typeof document === 'undefined') return;  // a worker: the files live on the main thread

  // The package's index and its bytes, checked whole; `progress(loaded, total)` as it comes.
  function fetchPackage(name, progress) {
    return fetch(name + '.json').then(function (r) {
      if (!r.ok) throw new Error(name + '.json: ' + r.status);
      return r.json();
    }).then(function (meta) {
      return fetch(name + '.data').then(function (r) {
        if (!r.ok) throw new Error(name + '.data: ' + r.status);
        var total = meta.remote_package_size, bytes = new Uint8Array(total), loaded = 0;
        var reader = r.body.getReader();
        function next() {
          return reader.read().then(function (part) {
            if (part.done) {
              if (loaded !== total) throw new Error(name + '.data: ' + loaded + ' of ' + total + ' bytes');
              return {meta: meta, bytes: bytes};
            }
            if (loaded + part.value.length > total) throw new Error(name + '.data: longer than its index');
            bytes.set(part.value, loaded);
            loaded += part.value.length;
            progress(loaded, total);
            return next();
          });
        }
        return next();
      });
    });
  }

  function install(pkg) {
    pkg.meta.files.forEach(function (f) {
      var slash = f.filename.lastIndexOf('/');
      var folder = f.filename.slice(0, slash);
      FS.createPath('/', folder.slice(1), true, true);
      // A try that stopped half way left some: this one's bytes replace them.
      try { FS.unlink(f.filename); } catch (e) {}
      // canOwn: the file reads straight from the downloaded bytes.
      FS.createDataFile(folder, f.filename.slice(slash + 1), pkg.bytes.subarray(f.start, f.end),
                        true, true, true);
    });
  }

  var boot = fetchPackage('tugbeat-boot', function (loaded, total) {
    if (Module.setStatus) Module.setStatus('Downloading data... (' + loaded + '/' + total + ')');
  });
  Module.preRun.push(function () {
    addRunDependency('tugbeat-boot');
    boot.then(function (pkg) {
      install(pkg);
      removeRunDependency('tugbeat-boot');
    }).catch(function (e) {
      console.warn('tugbeat-boot: ' + e);
      if (Module.onDownloadFailed) Module.onDownloadFailed();
    });
  });

  var stage = Module.tugbeatStage = {state: 'waiting', loaded: 0, total: 0};
  stage.start = function () {
    if (stage.state === 'coming' || stage.state === 'in') return;
    stage.state = 'coming';
    stage.loaded = 0;
    fetchPackage('tugbeat-stage', function (loaded, total) {
      stage.loaded = loaded;
      stage.total = total;
    }).then(function (pkg) {
      install(pkg);
      stage.state = 'in';
      if (Module.onStageIn) Module.onStageIn();
    }).catch(function (e) {
      console.warn('tugbeat-stage: ' + e);
      stage.state = 'failed';
    });
  };
  // After the first frames: the first screen is on before this download competes with it.
  Module.postRun.push(function () {
    requestAnimationFrame(function () { requestAnimationFrame(stage.start); });
  });
})();
