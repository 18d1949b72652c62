// The larger part of the compatibility layer, which a document runs the
// first time its scripts reach one of the features (index.js). Each part
// installs itself only where the engine lacks the feature: core-js and
// whatwg-fetch test for it themselves, and so does the library's own
// IntersectionObserver. text-encoding is not bundled here but runs after
// this as the plain script it is (see CMakeLists.txt).
// Order matters: fetch looks for URLSearchParams and Promise when it loads.
import 'core-js/modules/es.global-this.js';
import 'core-js/modules/es.object.values.js';
import 'core-js/modules/es.object.entries.js';
import 'core-js/modules/es.object.from-entries.js';
import 'core-js/modules/es.array.flat.js';
import 'core-js/modules/es.array.flat-map.js';
import 'core-js/modules/es.array.unscopables.flat.js';
import 'core-js/modules/es.array.unscopables.flat-map.js';
import 'core-js/modules/es.string.pad-start.js';
import 'core-js/modules/es.string.pad-end.js';
// The engine's promises report no rejection that nobody handles; core-js's
// constructor, which replaces them for that alone, fires unhandledrejection.
import 'core-js/modules/es.promise.js';
import 'core-js/modules/es.promise.finally.js';
import 'core-js/modules/es.promise.all-settled.js';
import 'core-js/modules/web.url-search-params.js';
// NodeList and the other collections as iterables (spread, for-of,
// Array.from) and NodeList.forEach, which the engine lacks and Enact spreads.
import 'core-js/modules/web.dom-collections.iterator.js';
import 'core-js/modules/web.dom-collections.for-each.js';
import 'whatwg-fetch';
import './intersection-observer.js';
