// The node runner sees the process's environment, as the desktop program does (XDG_DATA_HOME,
// HOME and PICQUIZ_DATA_ROOT pick the store and data folders).
Module['preRun'] = (Module['preRun'] || []).concat([function () {
  Object.assign(ENV, process.env);
}]);
