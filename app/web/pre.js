// Before the game starts: the preferences' folder on IndexedDB, read back in
// full (the browser's storage answers only asynchronously, the game reads
// synchronously). When the storage cannot be read the folder stays plain
// memory and nothing is written back, so a passing fault never overwrites
// the progress kept there.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/prefs');
  try {
    FS.mount(IDBFS, {}, '/prefs');
  } catch (e) {
    console.error('pincut: no IndexedDB in this browser: ' + e);
    return;
  }
  addRunDependency('pincut-prefs');
  FS.syncfs(true, function (error) {
    if (error) console.error('pincut: reading the preferences from IndexedDB failed: ' + error);
    else Module.pincutStorageLasting = true;
    removeRunDependency('pincut-prefs');
  });
});
