// Runs before the game starts: the save lives in the browser's IndexedDB (mounted at /storage),
// loaded before main and written back after each change the game makes to it.
var Module = typeof Module !== 'undefined' ? Module : {};
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  if (typeof indexedDB === 'undefined') {
    Module.tugbeatStorageProblem = 'This browser keeps no game data: progress lasts until the tab closes.';
    FS.mkdir('/storage');
    return;
  }
  FS.mkdir('/storage');
  FS.mount(IDBFS, {}, '/storage');
  addRunDependency('tugbeat-storage');
  FS.syncfs(true, function (err) {
    if (err) Module.tugbeatStorageProblem = 'Saved games cannot be read here (' + err + ').';
    removeRunDependency('tugbeat-storage');
  });
});
Module.postRun = Module.postRun || [];
Module.postRun.push(function () {
  if (typeof indexedDB === 'undefined') return;
  // Files are written whole and renamed into place, so a copy taken between two writes is
  // always a whole save: copy every second, and when the page is hidden or closed.
  var busy = false, again = false;
  function persist() {
    if (busy) { again = true; return; }
    busy = true;
    FS.syncfs(false, function (err) {
      busy = false;
      if (err && !Module.tugbeatStorageProblem) {
        Module.tugbeatStorageProblem = 'Progress cannot be kept in this browser (' + err + ').';
        if (Module.onStorageProblem) Module.onStorageProblem(Module.tugbeatStorageProblem);
      }
      if (again) { again = false; persist(); }
    });
  }
  Module.tugbeatPersist = persist;
  setInterval(persist, 1000);
  document.addEventListener('visibilitychange', persist);
  window.addEventListener('pagehide', persist);
});
