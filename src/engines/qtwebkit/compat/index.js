// The compatibility layer every frame of a current-library page runs at
// document start, before the page's own scripts. Running all of it there
// would cost about ten milliseconds a document (core-js alone is most of it),
// so the start installs only what is small, and in place of each other
// feature the engine lacks a property that, when a script first reaches
// any of them, puts the engine's own properties back and runs the rest
// (lazy.js and Debian's text-encoding, carried here as text). A feature
// test such as `'fetch' in window` sees the feature without running it.
import lazyParts from 'kavra-compat-lazy.txt';
import textEncoding from 'kavra-text-encoding.txt';
import './key-names.js';
import './media-play.js';

(function () {
    var stubs = [];
    var loaded = false;

    function load() {
        if (loaded)
            return;
        loaded = true;
        stubs.forEach(function (stub) {
            if (stub.original)
                Object.defineProperty(stub.owner, stub.name, stub.original);
            else
                delete stub.owner[stub.name];
        });
        // Indirect eval: the parts run in the global scope, as scripts.
        var run = eval;
        run(lazyParts);
        run(textEncoding);
    }

    // replace: the engine has the feature but the layer replaces it
    // (Promise, for unhandledrejection).
    function stub(owner, name, replace) {
        if (!owner)
            return;
        var original = Object.getOwnPropertyDescriptor(owner, name);
        if (original && !replace)
            return;
        stubs.push({ owner: owner, name: name, original: original });
        Object.defineProperty(owner, name, {
            configurable: true,
            enumerable: original ? original.enumerable : false,
            get: function () {
                load();
                return this[name];
            },
            set: function (value) {
                load();
                Object.defineProperty(this, name,
                    { configurable: true, enumerable: true, writable: true, value: value });
            }
        });
    }

    ['globalThis', 'URLSearchParams', 'TextEncoder', 'TextDecoder', 'fetch', 'Headers',
        'Request', 'Response', 'IntersectionObserver'].forEach(function (name) {
        stub(window, name);
    });
    stub(window, 'Promise', !window.PromiseRejectionEvent);
    ['values', 'entries', 'fromEntries'].forEach(function (name) { stub(Object, name); });
    stub(Array.prototype, 'flat');
    stub(Array.prototype, 'flatMap');
    stub(String.prototype, 'padStart');
    stub(String.prototype, 'padEnd');
    if (typeof NodeList !== 'undefined') {
        stub(NodeList.prototype, 'forEach');
        if (typeof Symbol !== 'undefined' && Symbol.iterator)
            stub(NodeList.prototype, Symbol.iterator);
    }
})();
