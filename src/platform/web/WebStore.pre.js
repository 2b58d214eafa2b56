// The store folder (/store) kept in the page's IndexedDB: read back before the game starts, and
// saved whole, as one record in one transaction, after each flush (WebStoreService) and when the
// page is hidden or left. A transaction is all or nothing, so the saved folder is always the
// snapshot of one moment.
Module['picquizStore'] = (function () {
  var DB = 'picquiz';
  var TABLE = 'folders';
  var DIR = '/store';
  var state = { db: null, saves: 0, saved: 0, failed: 0, last: Promise.resolve() };

  function openDb() {
    return new Promise(function (resolve, reject) {
      if (typeof indexedDB === 'undefined') return reject(new Error('no IndexedDB'));
      var req = indexedDB.open(DB, 1);
      req.onupgradeneeded = function () { req.result.createObjectStore(TABLE); };
      req.onsuccess = function () { resolve(req.result); };
      req.onerror = function () { reject(req.error); };
      req.onblocked = function () { reject(new Error('IndexedDB blocked')); };
    });
  }

  function snapshot() {
    var files = {};
    FS.readdir(DIR).forEach(function (name) {
      if (name === '.' || name === '..') return;
      var path = DIR + '/' + name;
      if (FS.isFile(FS.stat(path).mode)) files[name] = FS.readFile(path);
    });
    return { files: files, when: Date.now() };
  }

  // Starts saving the folder as it is now; 1 when a save could start (the page keeps data).
  state.save = function () {
    if (!state.db) return 0;
    var record;
    try {
      record = snapshot();
    } catch (e) {
      return 0;
    }
    state.saves++;
    state.last = new Promise(function (resolve) {
      var tx;
      try {
        tx = state.db.transaction(TABLE, 'readwrite');
        tx.objectStore(TABLE).put(record, DIR);
      } catch (e) {
        state.failed++;
        return resolve(false);
      }
      tx.oncomplete = function () { state.saved++; resolve(true); };
      tx.onerror = tx.onabort = function () { state.failed++; resolve(false); };
    });
    return 1;
  };

  // Resolves once every save started so far has ended (committed or failed).
  state.idle = function () { return state.last; };

  function restore() {
    return openDb().then(function (db) {
      state.db = db;
      return new Promise(function (resolve) {
        var req = db.transaction(TABLE, 'readonly').objectStore(TABLE).get(DIR);
        req.onsuccess = function () { resolve(req.result); };
        req.onerror = function () { resolve(null); };
      });
    }).then(function (record) {
      FS.mkdirTree(DIR);
      if (record && record.files) {
        Object.keys(record.files).forEach(function (name) {
          if (name.indexOf('/') < 0 && name !== '.' && name !== '..') FS.writeFile(DIR + '/' + name, record.files[name]);
        });
      }
    }).catch(function (e) {
      console.warn('picquiz: progress is not kept in this browser: ' + e);
      try { FS.mkdirTree(DIR); } catch (e2) {}
    });
  }

  Module['preRun'] = (Module['preRun'] || []).concat([function () {
    addRunDependency('picquiz-store');
    restore().then(function () { removeRunDependency('picquiz-store'); });
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});
    var again = function () { if (document.visibilityState === 'hidden') state.save(); };
    document.addEventListener('visibilitychange', again);
    window.addEventListener('pagehide', function () { state.save(); });
  }]);
  return state;
})();
