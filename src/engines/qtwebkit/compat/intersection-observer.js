// IntersectionObserver, which lazy lists and players use to learn what is on
// screen. No package of the platform has one, so this is the library's own:
// it measures its targets against the root (the viewport when none is given)
// when a target is observed and then every PollInterval milliseconds while
// any is observed, and reports each target whose threshold crossed. Nothing
// runs for pages that observe nothing. rootMargin is not applied.
(function () {
    if (typeof window === 'undefined' || 'IntersectionObserver' in window)
        return;

    var PollInterval = 100;
    var observers = [];
    var timer = null;

    function now() {
        return window.performance && performance.now ? performance.now() : Date.now();
    }

    function rect(top, left, bottom, right) {
        return {
            top: top, left: left, bottom: bottom, right: right,
            width: Math.max(0, right - left), height: Math.max(0, bottom - top),
            x: left, y: top
        };
    }

    function rootBounds(root) {
        if (!root)
            return rect(0, 0, window.innerHeight, window.innerWidth);
        var r = root.getBoundingClientRect();
        return rect(r.top, r.left, r.bottom, r.right);
    }

    function measure(observer, target, bounds, time) {
        var r = target.getBoundingClientRect();
        var box = rect(r.top, r.left, r.bottom, r.right);
        var top = Math.max(box.top, bounds.top);
        var left = Math.max(box.left, bounds.left);
        var bottom = Math.min(box.bottom, bounds.bottom);
        var right = Math.min(box.right, bounds.right);
        var connected = document.documentElement.contains(target)
            && (!observer.root || observer.root.contains(target));
        var intersecting = connected && bottom >= top && right >= left;
        var inside = intersecting ? rect(top, left, bottom, right) : rect(0, 0, 0, 0);
        var area = box.width * box.height;
        var ratio = intersecting ? (area ? inside.width * inside.height / area : 1) : 0;
        return {
            time: time, target: target, rootBounds: bounds, boundingClientRect: box,
            intersectionRect: inside, isIntersecting: intersecting, intersectionRatio: ratio
        };
    }

    // Which of the thresholds the entry has passed; a change is reported.
    function crossing(observer, entry) {
        if (!entry.isIntersecting)
            return -1;
        var passed = 0;
        for (var i = 0; i < observer.thresholds.length; ++i) {
            if (entry.intersectionRatio >= observer.thresholds[i])
                passed = i + 1;
        }
        return passed;
    }

    function check() {
        var time = now();
        observers.slice().forEach(function (observer) {
            var entries = observer._take(time);
            if (entries.length)
                observer._callback.call(observer, entries, observer);
        });
    }

    function schedule() {
        if (!timer && observers.length)
            timer = setInterval(check, PollInterval);
        if (timer && !observers.length) {
            clearInterval(timer);
            timer = null;
        }
    }

    function IntersectionObserver(callback, options) {
        if (typeof callback !== 'function')
            throw new TypeError('IntersectionObserver: the callback is not a function');
        options = options || {};
        var thresholds = options.threshold === undefined ? [0] : [].concat(options.threshold);
        thresholds.forEach(function (t) {
            if (typeof t !== 'number' || t < 0 || t > 1)
                throw new RangeError('IntersectionObserver: thresholds lie between 0 and 1');
        });
        this._callback = callback;
        this._targets = [];
        this._passed = [];
        this._queue = [];
        this.root = options.root || null;
        this.rootMargin = options.rootMargin || '0px 0px 0px 0px';
        this.thresholds = thresholds.sort(function (a, b) { return a - b; });
    }

    IntersectionObserver.prototype._take = function (time) {
        var bounds = rootBounds(this.root);
        for (var i = 0; i < this._targets.length; ++i) {
            var entry = measure(this, this._targets[i], bounds, time);
            var passed = crossing(this, entry);
            if (passed !== this._passed[i]) {
                this._passed[i] = passed;
                this._queue.push(entry);
            }
        }
        var entries = this._queue;
        this._queue = [];
        return entries;
    };

    IntersectionObserver.prototype.observe = function (target) {
        if (!target || target.nodeType !== 1)
            throw new TypeError('IntersectionObserver.observe: the target is not an element');
        if (this._targets.indexOf(target) >= 0)
            return;
        this._targets.push(target);
        // Unknown until measured: the first check reports the target
        // whether it intersects or not.
        this._passed.push(undefined);
        if (observers.indexOf(this) < 0)
            observers.push(this);
        setTimeout(check, 0);
        schedule();
    };

    IntersectionObserver.prototype.unobserve = function (target) {
        var i = this._targets.indexOf(target);
        if (i < 0)
            return;
        this._targets.splice(i, 1);
        this._passed.splice(i, 1);
        if (!this._targets.length)
            this.disconnect();
    };

    IntersectionObserver.prototype.disconnect = function () {
        this._targets = [];
        this._passed = [];
        var i = observers.indexOf(this);
        if (i >= 0)
            observers.splice(i, 1);
        schedule();
    };

    IntersectionObserver.prototype.takeRecords = function () {
        var entries = this._queue;
        this._queue = [];
        return entries;
    };

    window.IntersectionObserver = IntersectionObserver;
})();
