// The engine's play() returns nothing, so video.play().then(...) throws.
// The wrapper calls the engine's play and, when that gives no promise, gives
// one that settles with the element: fulfilled when it starts playing,
// rejected when it fails to load or is paused before it starts. Whether the
// engine returns a promise is only known by calling play, so the test is
// made at each call rather than at document start.
(function () {
    if (typeof HTMLMediaElement === 'undefined' || typeof Promise === 'undefined')
        return;
    var enginePlay = HTMLMediaElement.prototype.play;
    if (typeof enginePlay !== 'function' || enginePlay.kavraPromise)
        return;

    function failure(name, message) {
        var error = new Error(message);
        error.name = name;
        return error;
    }

    function settle(media) {
        return new Promise(function (resolve, reject) {
            if (!media.paused && media.readyState >= 3) {
                resolve();
                return;
            }
            // The source failed before play() was called: nothing will come.
            if (media.error || media.networkState === 3) {
                reject(failure('NotSupportedError', 'The element has no supported sources.'));
                return;
            }
            function done(event) {
                media.removeEventListener('playing', done);
                media.removeEventListener('error', done, true);
                media.removeEventListener('pause', done);
                if (event.type === 'playing')
                    resolve();
                else if (event.type === 'pause')
                    reject(failure('AbortError', 'The play() request was interrupted by pause().'));
                else
                    reject(failure('NotSupportedError', 'The element has no supported sources.'));
            }
            media.addEventListener('playing', done);
            // Errors of a <source> child do not bubble: they are caught on
            // the way down.
            media.addEventListener('error', done, true);
            media.addEventListener('pause', done);
        });
    }

    function play() {
        var result = enginePlay.apply(this, arguments);
        if (result && typeof result.then === 'function')
            return result;
        return settle(this);
    }
    play.kavraPromise = true;
    HTMLMediaElement.prototype.play = play;
})();
