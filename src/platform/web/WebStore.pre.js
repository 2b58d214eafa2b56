// The store folders kept in the page's IndexedDB: the data folder (/store) and each player's folder
// inside it (/store/players/<name>), each as one record of its own that every tab of the site
// loads: read back before the game starts, and saved whole after flushes (WebStoreService) and
// when the page is hidden or left. A record holds a folder's own files, never its sub-folders.
// Each save is one read-write transaction, and those run one at a time across tabs: it reads the
// folder's record, brings it into this tab's folder when another tab saved it since, lets the
// game's flushes run (they merge that file with this tab's values) and saves the folder. A
// transaction is all or nothing, so a record is always the folder of one save. Saved records are
// announced to the other tabs, which bring them in when they are newer.
Module['picquizStores'] = (function () {
  var DB = 'picquiz';
  var TABLE = 'folders';
  var ROOT = '/store';
  var INCOMING = '/store-incoming';
  var shared = {
    db: null, channel: null, keepers: {},
    // This tab's own name, the start of its records' tokens.
    copy: Date.now().toString(36) + '-' + Math.random().toString(36).slice(2, 10),
  };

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

  // Which save made a record; a record of an earlier version of the page has no token of its own.
  function tokenOf(record) { return !record ? 'none' : record.token || 'old-' + (record.when || 0); }
  function seqOf(record) { return (record && record.seq) || 0; }
  // The folders this page keeps: the data folder and the folders inside it.
  function isFolder(dir) { return typeof dir === 'string' && (dir === ROOT || dir.indexOf(ROOT + '/') === 0) && dir.indexOf('..') < 0; }

  function withText(text, f) {
    var size = lengthBytesUTF8(text) + 1;
    var at = _malloc(size);
    stringToUTF8(text, at, size);
    try { return f(at); } finally { _free(at); }
  }

  function fileNames(files) {
    return Object.keys(files || {}).filter(function (name) {
      return name.indexOf('/') < 0 && name !== '.' && name !== '..';
    });
  }

  function keeper(dir) {
    if (!shared.keepers[dir]) shared.keepers[dir] = makeKeeper(dir);
    return shared.keepers[dir];
  }

  function makeKeeper(dir) {
    var state = {
      dir: dir, service: 0, saves: 0, saved: 0, failed: 0, broughtIn: 0, last: Promise.resolve(),
      waiting: false, loaded: { token: 'none', seq: 0 }, early: null, copy: shared.copy, dropped: false,
    };

    function snapshot() {
      var files = {};
      FS.readdir(dir).forEach(function (name) {
        if (name === '.' || name === '..') return;
        var path = dir + '/' + name;
        if (FS.isFile(FS.stat(path).mode)) files[name] = FS.readFile(path);
      });
      return { files: files, when: Date.now() };
    }

    // Brings a record another tab saved into this tab's folder when it holds what this one does
    // not: during a save whenever it is not this tab's own; announced, only when newer too.
    state.offer = function (record, newerOnly) {
      if (!state.service || !record || !record.files) return false;
      var token = tokenOf(record);
      var seq = seqOf(record);
      if (!withText(token, function (t) { return Module._picquiz_store_needs(state.service, t, seq, newerOnly ? 1 : 0); })) return false;
      FS.mkdirTree(INCOMING);
      FS.readdir(INCOMING).forEach(function (name) { if (name !== '.' && name !== '..') FS.unlink(INCOMING + '/' + name); });
      fileNames(record.files).forEach(function (name) { FS.writeFile(INCOMING + '/' + name, record.files[name]); });
      withText(token, function (t) { Module._picquiz_store_bring_in(state.service, t, seq); });
      state.broughtIn++;
      return true;
    };

    // Runs the flushes that wait; the token and seq to save the folder under, or null.
    function commit() {
      if (!state.service) return null;
      var out = Module._picquiz_store_commit(state.service);
      var text = UTF8ToString(out);
      _free(out);
      if (!text) return null;
      var parts = text.split(' ');
      return { token: parts[0], seq: Number(parts[1]) };
    }

    function tell(name, token) {
      if (state.service) withText(token, function (t) { Module[name](state.service, t); });
    }

    state.attach = function (service) {
      state.service = service;
      if (service && state.early) state.offer(state.early, true);
      state.early = null;
    };

    // Starts a save, or leaves it to the one already waiting to run (it runs every flush asked
    // for until then); 1 when the page keeps data.
    state.save = function () {
      if (!shared.db || state.dropped) return 0;
      if (state.waiting) return 1;
      state.waiting = true;
      state.saves++;
      state.last = new Promise(function (resolve) {
        var made = null;
        var record = null;
        var ended = false;
        var end = function (ok) {
          if (ended) return;
          ended = true;
          state.waiting = false;
          if (ok) {
            state.saved++;
            if (made) {
              tell('_picquiz_store_saved', made.token);
              if (shared.channel) shared.channel.postMessage({ dir: dir, record: record });
            }
          } else {
            state.failed++;
            if (made) tell('_picquiz_store_failed', made.token);
          }
          resolve(ok);
        };
        var tx;
        try {
          tx = shared.db.transaction(TABLE, 'readwrite');
          var table = tx.objectStore(TABLE);
          var req = table.get(dir);
          req.onsuccess = function () {
            // Flushes asked for from here on wait for the next save.
            state.waiting = false;
            try {
              state.offer(req.result, false);
              made = commit();
              if (made) {
                record = snapshot();
                record.token = made.token;
                record.seq = made.seq;
                table.put(record, dir);
              }
            } catch (e) {
              try { tx.abort(); } catch (e2) {}
            }
          };
        } catch (e) {
          return end(false);
        }
        tx.oncomplete = function () { end(true); };
        tx.onabort = function () { end(false); };
      });
      return 1;
    };

    // Reads the record again (a tab shown again may have missed the others' news).
    state.look = function () {
      if (!shared.db || !state.service) return;
      try {
        var req = shared.db.transaction(TABLE, 'readonly').objectStore(TABLE).get(dir);
        req.onsuccess = function () { state.offer(req.result, true); };
      } catch (e) {}
    };

    // Resolves once every save started so far has ended (committed or failed).
    state.idle = function () { return state.last; };
    return state;
  }

  function restore() {
    return openDb().then(function (db) {
      shared.db = db;
      return new Promise(function (resolve) {
        var found = [];
        var req = db.transaction(TABLE, 'readonly').objectStore(TABLE).openCursor();
        req.onsuccess = function () {
          var cursor = req.result;
          if (!cursor) return resolve(found);
          if (isFolder(cursor.key)) found.push([cursor.key, cursor.value]);
          cursor.continue();
        };
        req.onerror = function () { resolve(found); };
      });
    }).then(function (found) {
      FS.mkdirTree(ROOT);
      found.forEach(function (entry) {
        var dir = entry[0], record = entry[1];
        FS.mkdirTree(dir);
        if (record && record.files) {
          fileNames(record.files).forEach(function (name) { FS.writeFile(dir + '/' + name, record.files[name]); });
        }
        keeper(dir).loaded = { token: tokenOf(record), seq: seqOf(record) };
      });
    }).catch(function (e) {
      console.warn('picquiz: progress is not kept in this browser: ' + e);
      try { FS.mkdirTree(ROOT); } catch (e2) {}
    });
  }

  // A removed player's folder: its record goes from IndexedDB, its files from memory.
  function drop(dir) {
    if (!isFolder(dir) || dir === ROOT) return;
    var k = keeper(dir);
    k.dropped = true;
    k.service = 0;
    try {
      FS.readdir(dir).forEach(function (name) { if (name !== '.' && name !== '..') FS.unlink(dir + '/' + name); });
      FS.rmdir(dir);
    } catch (e) {}
    if (shared.db) {
      try { shared.db.transaction(TABLE, 'readwrite').objectStore(TABLE).delete(dir); } catch (e) {}
    }
  }

  function each(f) { Object.keys(shared.keepers).forEach(function (dir) { f(shared.keepers[dir]); }); }

  Module['preRun'] = (Module['preRun'] || []).concat([function () {
    // Listening first: a record saved while this page loads is not missed. A message names its
    // folder; one from an earlier version of the page is a record of the data folder.
    if (typeof BroadcastChannel !== 'undefined') {
      shared.channel = new BroadcastChannel('picquiz-store');
      shared.channel.onmessage = function (e) {
        var data = e.data || {};
        var dir = data.dir || ROOT;
        var record = data.dir ? data.record : data;
        if (!isFolder(dir)) return;
        var k = keeper(dir);
        if (k.service) k.offer(record, true);
        else if (!k.early || seqOf(record) > seqOf(k.early)) k.early = record;
      };
    }
    addRunDependency('picquiz-store');
    restore().then(function () { removeRunDependency('picquiz-store'); });
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden') each(function (k) { k.save(); });
      else each(function (k) { k.look(); });
    });
    window.addEventListener('pagehide', function () { each(function (k) { k.save(); }); });
    window.addEventListener('pageshow', function (e) { if (e.persisted) each(function (k) { k.look(); }); });
  }]);
  return {
    keeper: keeper, drop: drop,
    // Resolves once every folder's saves started so far have ended.
    idle: function () {
      var all = [];
      each(function (k) { all.push(k.last); });
      return Promise.all(all);
    },
    // Every folder's counts at once (the page's tests).
    counts: function () {
      var out = { saves: 0, saved: 0, failed: 0 };
      each(function (k) { out.saves += k.saves; out.saved += k.saved; out.failed += k.failed; });
      return out;
    },
  };
})();
// The data folder's keeper, as the page and its tests have always named it.
Module['picquizStore'] = Module['picquizStores'].keeper('/store');
