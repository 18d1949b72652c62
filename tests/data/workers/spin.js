// Runs without end, telling how long it has run now and then; would say
// 'finished' if nothing ended it within the time it was given.
onmessage = function (event) {
    var start = Date.now();
    var last = start;
    for (;;) {
        var now = Date.now();
        if (now - last >= 50) {
            last = now;
            postMessage('ran ' + (now - start));
        }
        if (now - start > event.data) {
            postMessage('finished');
            return;
        }
    }
};
