// Before the game starts: the preferences' folder on IndexedDB, read back in
// full (the browser's storage answers only asynchronously, the game reads
// synchronously). When the storage cannot be read the folder stays plain
// memory and nothing is written back, so a passing fault never overwrites
// the progress kept there.
//
// One tab of the site at a time owns the store: a second one would read the
// progress as it was when it opened and then write it back over the first
// tab's passes. The second tab says so and waits; it starts, with the first
// one's progress, once that one has closed.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var store = Module.pincutStore = {
    mount: '/prefs',
    lasting: false,  // the folder was read from IndexedDB and is written back to it
    known: {},       // the paths IndexedDB holds, as of the last copy sent to it
    pending: 0,      // copies sent and not yet stored
    failed: 0,
    flushes: 0
  };
  FS.mkdir(store.mount);
  try {
    FS.mount(IDBFS, {}, store.mount);
  } catch (e) {
    console.error('pincut: no IndexedDB in this browser: ' + e);
    return;
  }
  addRunDependency('pincut-prefs');
  pincutOwnTheStore(function () {
    FS.syncfs(true, function (error) {
      if (error) {
        console.error('pincut: reading the preferences from IndexedDB failed: ' + error);
      } else {
        store.lasting = true;
        store.known = pincutLocalEntries();
      }
      removeRunDependency('pincut-prefs');
    });
  });
  if (navigator.storage && navigator.storage.persist) {
    // Without it a browser short of space may clear the site's storage, progress and all.
    navigator.storage.persist().then(function (granted) { store.persisted = granted; },
                                     function () { store.persisted = false; });
  }
  // A tab closed or put away gets the last copy sent at once (a copy in flight
  // is already with the browser's storage, which finishes it).
  addEventListener('pagehide', function () { pincutFlushStore(); });
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') pincutFlushStore();
  });
});

// The files and folders under the mount, by path, as IDBFS lists them.
function pincutLocalEntries() {
  var entries = {};
  IDBFS.getLocalSet(FS.lookupPath(Module.pincutStore.mount).node.mount, function (error, local) {
    if (!error) entries = local.entries;
  });
  return entries;
}

// Sends the whole folder to IndexedDB now, in one transaction (so the store,
// its log and its index always arrive together), in IDBFS's own records, so
// that the next start reads it back as before. Called after every write of the
// store: everything is handed to the browser in the same task as the write, and
// a tab closed a moment later loses nothing. IDBFS's own syncfs first asks the
// database what it holds, and a tab closed in the meantime lost the write.
function pincutFlushStore() {
  var store = Module.pincutStore;
  if (!store || !store.lasting) return;
  var db = IDBFS.dbs[store.mount];
  if (!db) return;
  var local = pincutLocalEntries();
  var transaction;
  try {
    transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
    var files = transaction.objectStore(IDBFS.DB_STORE_NAME);
    // Folders before the files in them, as IDBFS reads them back.
    Object.keys(local).sort().forEach(function (path) {
      IDBFS.loadLocalEntry(path, function (error, entry) {
        if (error) throw error;
        // A copy of the bytes: the file may change before the browser has read them.
        if (entry.contents) entry.contents = new Uint8Array(entry.contents);
        files.put(entry, path);
      });
    });
    Object.keys(store.known).forEach(function (path) {
      if (!local[path]) files.delete(path);
    });
  } catch (e) {
    store.failed++;
    console.error('pincut: saving the preferences to IndexedDB failed: ' + e);
    if (transaction) try { transaction.abort(); } catch (ignored) {}
    return;
  }
  var before = store.known;
  store.known = local;
  store.pending++;
  store.flushes++;
  transaction.oncomplete = function () { store.pending--; };
  transaction.onabort = transaction.onerror = function (e) {
    if (e) e.preventDefault();
    if (transaction.pincutCounted) return;
    transaction.pincutCounted = true;
    store.pending--;
    store.failed++;
    // What this copy would have deleted is still there: the next one deletes it.
    Object.keys(before).forEach(function (path) { store.known[path] = before[path]; });
    console.error('pincut: saving the preferences to IndexedDB failed: ' + (transaction.error || 'aborted'));
  };
  // Sent now rather than when this task ends.
  if (transaction.commit) transaction.commit();
}

// Runs `start` once this tab owns the store. Web Locks where the page has them
// (a secure origin); else a BroadcastChannel on which the owner answers.
function pincutOwnTheStore(start) {
  var shown = false;
  function waiting() {
    if (shown) return;
    shown = true;
    Module.pincutStoreElsewhere = true;
    if (Module.pincutShowNotice) Module.pincutShowNotice('elsewhere');
  }
  function owned() {
    if (shown) {
      Module.pincutStoreElsewhere = false;
      if (Module.pincutShowNotice) Module.pincutShowNotice(null);
    }
    start();
  }
  if (navigator.locks && navigator.locks.request) {
    navigator.locks.request('pincut-store', { ifAvailable: true }, function (lock) {
      if (lock) {
        owned();
        return new Promise(function () {});  // held until the page goes
      }
      waiting();
      return navigator.locks.request('pincut-store', function () {
        owned();
        return new Promise(function () {});
      });
    });
    return;
  }
  if (typeof BroadcastChannel !== 'function') {
    start();
    return;
  }
  var channel = new BroadcastChannel('pincut-store');
  var mine = false, answered = false;
  channel.onmessage = function (e) {
    if (e.data === 'who') {
      if (mine) channel.postMessage('here');
    } else if (e.data === 'here') {
      answered = true;
    }
  };
  (function ask() {
    answered = false;
    channel.postMessage('who');
    setTimeout(function () {
      if (answered) {
        waiting();
        setTimeout(ask, 1000);
      } else {
        mine = true;
        owned();
      }
    }, 300);
  })();
}
