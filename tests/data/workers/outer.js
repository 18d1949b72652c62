// Starts a worker of its own and passes its answers on; where workers
// cannot start workers, says so.
if (typeof Worker === 'undefined') {
    postMessage('no nested workers');
} else {
    var inner = new Worker('echo.js');
    inner.onmessage = function (event) { postMessage('inner ' + event.data); };
}
