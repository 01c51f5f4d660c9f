// Joined to the front of gridmill.js. The save folder lives in the browser's persistent storage (IndexedDB):
// read back before the game starts, and written back after every save and when the page is hidden, so a
// closed tab keeps the last save.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('gridmill-save');
  FS.syncfs(true, function (error) {
    if (error) console.warn('gridmill: the saved game could not be read from the browser storage: ' + error);
    removeRunDependency('gridmill-save');
  });
});

// One write-back at a time; a save made meanwhile is written by one more pass when it ends. The promise
// settles when everything saved so far is stored.
var gridmillSyncing = null;
var gridmillSyncAgain = false;
Module['gridmillSync'] = function () {
  if (gridmillSyncing) {
    gridmillSyncAgain = true;
    return gridmillSyncing;
  }
  gridmillSyncing = new Promise(function (resolve) {
    FS.syncfs(false, function (error) {
      if (error) console.warn('gridmill: the game could not be saved in the browser storage: ' + error);
      resolve();
    });
  }).then(function () {
    gridmillSyncing = null;
    if (gridmillSyncAgain) {
      gridmillSyncAgain = false;
      return Module['gridmillSync']();
    }
  });
  return gridmillSyncing;
};

document.addEventListener('visibilitychange', function () {
  if (document.visibilityState === 'hidden') Module['gridmillSync']();
});
window.addEventListener('pagehide', function () { Module['gridmillSync'](); });

// What the run did so far, the object `--report` writes; null before the game has started.
window.gridmillReport = function () {
  if (!Module['calledRun']) return null;
  return JSON.parse(UTF8ToString(Module['_gridmill_report']()));
};
