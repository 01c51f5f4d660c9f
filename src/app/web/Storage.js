// Joined to the front of gridmill.js. The save folder lives in the browser's persistent storage (IndexedDB):
// read back before the game starts, and written back after every save and when the page is hidden (the game
// writes its record then, as when a phone puts it away), so a closed tab keeps what was played.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('gridmill-save');
  FS.syncfs(true, function (error) {
    if (error) console.warn('gridmill: the saved game could not be read from the browser storage: ' + error);
    gridmillRestoreKept();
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
  var keptBefore = gridmillKeptCount;
  gridmillSyncing = new Promise(function (resolve) {
    FS.syncfs(false, function (error) {
      if (error) console.warn('gridmill: the game could not be saved in the browser storage: ' + error);
      else if (keptBefore === gridmillKeptCount) gridmillDropKept();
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

// A page that is left (a reload, a closed tab) runs no task after its last event, and a write-back to
// IndexedDB takes several: it never ends. So the files are also kept, at once, in localStorage, which
// writes before the call returns. The next start takes every kept file newer than its stored copy, and a
// write-back that began after the last keeping drops them.
var gridmillKeptName = 'gridmill-save-kept';
var gridmillKeptCount = 0;

function gridmillKeep() {
  var kept = {};
  FS.readdir('/save').forEach(function (name) {
    var path = '/save/' + name;
    var stat = FS.stat(path);
    if (!FS.isFile(stat.mode)) return;
    var bytes = FS.readFile(path);
    var text = '';
    for (var i = 0; i < bytes.length; i += 8192) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
    kept[path] = { mtime: stat.mtime.getTime(), bytes: btoa(text) };
  });
  try {
    localStorage.setItem(gridmillKeptName, JSON.stringify(kept));
    ++gridmillKeptCount;
  } catch (error) {
    console.warn('gridmill: the game could not be kept in the browser storage: ' + error);
  }
}

function gridmillDropKept() {
  try {
    localStorage.removeItem(gridmillKeptName);
  } catch (error) {
    // Without localStorage nothing was kept.
  }
}

// Writes one kept file over its stored copy when it is newer; true when it did.
function gridmillRestoreFile(path, file) {
  if (!/^\/save\/[^/]+$/.test(path) || !file || typeof file.bytes !== 'string' || typeof file.mtime !== 'number') {
    throw new Error('not a kept file of the save folder');
  }
  if (FS.analyzePath(path).exists && FS.stat(path).mtime.getTime() >= file.mtime) return false;
  var text = atob(file.bytes);
  var bytes = new Uint8Array(text.length);
  for (var i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
  FS.writeFile(path, bytes);
  FS.utime(path, file.mtime, file.mtime);
  return true;
}

function gridmillRestoreKept() {
  var kept = null;
  try {
    kept = JSON.parse(localStorage.getItem(gridmillKeptName));
  } catch (error) {
    console.warn('gridmill: the game kept at the last leave cannot be read: ' + error);
  }
  if (!kept || typeof kept !== 'object') return;
  var restored = false;
  Object.keys(kept).forEach(function (path) {
    try {
      if (gridmillRestoreFile(path, kept[path])) restored = true;
    } catch (error) {
      console.warn('gridmill: the kept copy of ' + path + ' cannot be restored: ' + error);
    }
  });
  // Stored with the first write-back; until then the kept copy stays.
  if (restored) Module['gridmillSync']();
  else gridmillDropKept();
}

// A hidden page may be closed or killed without another word: the game writes its record, and its files go
// to the browser's storage at once, while the page still runs.
function gridmillPutAway() {
  if (Module['calledRun']) Module['_gridmill_put_away']();
  gridmillKeep();
  Module['gridmillSync']();
}
document.addEventListener('visibilitychange', function () {
  if (document.visibilityState === 'hidden') gridmillPutAway();
});
window.addEventListener('pagehide', gridmillPutAway);

// What the run did so far, the object `--report` writes; null before the game has started.
window.gridmillReport = function () {
  if (!Module['calledRun']) return null;
  return JSON.parse(UTF8ToString(Module['_gridmill_report']()));
};

// The screens shown, the controls a player can press and where the crusher is; null before the start.
window.gridmillProbe = function () {
  if (!Module['calledRun']) return null;
  return JSON.parse(UTF8ToString(Module['_gridmill_probe']()));
};
