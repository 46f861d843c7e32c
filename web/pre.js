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
  // A copy can meet a file that a writer renames away under it (a file-system error): that copy
  // is dropped and the next one takes the file. An error of the browser's own storage (quota,
  // private mode) is the one the player is told about.
  var busy = false, again = false;
  function persist() {
    if (busy) { again = true; return; }
    busy = true;
    FS.syncfs(false, function (err) {
      busy = false;
      var refused = !!err && typeof DOMException !== 'undefined' && err instanceof DOMException;
      if (refused && !Module.tugbeatStorageProblem) {
        Module.tugbeatStorageProblem = 'Progress cannot be kept in this browser (' + err + ').';
        if (Module.onStorageProblem) Module.onStorageProblem(Module.tugbeatStorageProblem);
      }
      if (again || (err && !refused)) { again = false; setTimeout(persist, 250); }
    });
  }
  Module.tugbeatPersist = persist;
  setInterval(persist, 1000);
  document.addEventListener('visibilitychange', persist);
  window.addEventListener('pagehide', persist);
});
