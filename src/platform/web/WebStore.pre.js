// The store folder (/store) kept in the page's IndexedDB, as one record every tab of the site
// loads: read back before the game starts, and saved whole after flushes (WebStoreService) and
// when the page is hidden or left. Each save is one read-write transaction, and those run one at
// a time across tabs: it reads the record, brings it into this tab's folder when another tab saved
// it since, lets the game's flushes run (they merge that file with this tab's values) and saves
// the folder. A transaction is all or nothing, so the record is always the folder of one save.
// Saved records are announced to the other tabs, which bring them in when they are newer.
Module['picquizStore'] = (function () {
  var DB = 'picquiz';
  var TABLE = 'folders';
  var DIR = '/store';
  var INCOMING = '/store-incoming';
  var state = {
    db: null, service: 0, saves: 0, saved: 0, failed: 0, broughtIn: 0, last: Promise.resolve(),
    waiting: false, loaded: { token: 'none', seq: 0 }, early: null, channel: null,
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

  function withText(text, f) {
    var size = lengthBytesUTF8(text) + 1;
    var at = _malloc(size);
    stringToUTF8(text, at, size);
    try { return f(at); } finally { _free(at); }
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

  function fileNames(files) {
    return Object.keys(files || {}).filter(function (name) {
      return name.indexOf('/') < 0 && name !== '.' && name !== '..';
    });
  }

  // Brings a record another tab saved into this tab's folder when it holds what this one does
  // not: during a save whenever it is not this tab's own; announced, only when newer too.
  function offer(record, newerOnly) {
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
  }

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
    if (service && state.early) offer(state.early, true);
    state.early = null;
  };

  // Starts a save, or leaves it to the one already waiting to run (it runs every flush asked for
  // until then); 1 when the page keeps data.
  state.save = function () {
    if (!state.db) return 0;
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
            if (state.channel) state.channel.postMessage(record);
          }
        } else {
          state.failed++;
          if (made) tell('_picquiz_store_failed', made.token);
        }
        resolve(ok);
      };
      var tx;
      try {
        tx = state.db.transaction(TABLE, 'readwrite');
        var table = tx.objectStore(TABLE);
        var req = table.get(DIR);
        req.onsuccess = function () {
          // Flushes asked for from here on wait for the next save.
          state.waiting = false;
          try {
            offer(req.result, false);
            made = commit();
            if (made) {
              record = snapshot();
              record.token = made.token;
              record.seq = made.seq;
              table.put(record, DIR);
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

  // Resolves once every save started so far has ended (committed or failed).
  state.idle = function () { return state.last; };

  // Reads the record again (a tab shown again may have missed the others' news).
  function look() {
    if (!state.db || !state.service) return;
    try {
      var req = state.db.transaction(TABLE, 'readonly').objectStore(TABLE).get(DIR);
      req.onsuccess = function () { offer(req.result, true); };
    } catch (e) {}
  }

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
        fileNames(record.files).forEach(function (name) { FS.writeFile(DIR + '/' + name, record.files[name]); });
      }
      state.loaded = { token: tokenOf(record), seq: seqOf(record) };
    }).catch(function (e) {
      console.warn('picquiz: progress is not kept in this browser: ' + e);
      try { FS.mkdirTree(DIR); } catch (e2) {}
    });
  }

  Module['preRun'] = (Module['preRun'] || []).concat([function () {
    // Listening first: a record saved while this page loads is not missed.
    if (typeof BroadcastChannel !== 'undefined') {
      state.channel = new BroadcastChannel('picquiz-store');
      state.channel.onmessage = function (e) {
        if (state.service) offer(e.data, true);
        else if (!state.early || seqOf(e.data) > seqOf(state.early)) state.early = e.data;
      };
    }
    addRunDependency('picquiz-store');
    restore().then(function () { removeRunDependency('picquiz-store'); });
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden') state.save();
      else look();
    });
    window.addEventListener('pagehide', function () { state.save(); });
    window.addEventListener('pageshow', function (e) { if (e.persisted) look(); });
  }]);
  return state;
})();
