// KeyboardEvent.key and .code, which every current framework reads and the
// engine does not have, from the key code the engine gives each key the
// library sends (KeyEventBuilder's keys, as the engine numbers them).
(function () {
    if (typeof KeyboardEvent === 'undefined' || 'key' in KeyboardEvent.prototype)
        return;

    var NUMPAD = 3;
    // key code: [key, code]
    var named = {
        8: ['Backspace', 'Backspace'],
        9: ['Tab', 'Tab'],
        13: ['Enter', 'Enter'],
        27: ['Escape', 'Escape'],
        32: [' ', 'Space'],
        33: ['PageUp', 'PageUp'],
        34: ['PageDown', 'PageDown'],
        35: ['End', 'End'],
        36: ['Home', 'Home'],
        37: ['ArrowLeft', 'ArrowLeft'],
        38: ['ArrowUp', 'ArrowUp'],
        39: ['ArrowRight', 'ArrowRight'],
        40: ['ArrowDown', 'ArrowDown'],
        45: ['Insert', 'Insert'],
        46: ['Delete', 'Delete'],
        106: ['*', 'NumpadMultiply'],
        107: ['+', 'NumpadAdd'],
        109: ['-', 'NumpadSubtract'],
        110: ['.', 'NumpadDecimal'],
        111: ['/', 'NumpadDivide']
    };

    function location(event) {
        return event.location !== undefined ? event.location : event.keyLocation;
    }

    function keyOf(event) {
        // A keypress carries the character typed.
        if (event.type === 'keypress' && event.charCode)
            return event.charCode === 13 ? 'Enter' : String.fromCharCode(event.charCode);
        var code = event.keyCode;
        if (named[code])
            return named[code][0];
        if (code >= 48 && code <= 57)
            return String(code - 48);
        if (code >= 65 && code <= 90)
            return String.fromCharCode(event.shiftKey ? code : code + 32);
        if (code >= 96 && code <= 105)
            return String(code - 96);
        var identifier = /^U\+([0-9A-F]{4,6})$/i.exec(event.keyIdentifier || '');
        return identifier ? String.fromCharCode(parseInt(identifier[1], 16)) : 'Unidentified';
    }

    function codeOf(event) {
        var code = event.keyCode;
        if (code === 13 && location(event) === NUMPAD)
            return 'NumpadEnter';
        if (named[code])
            return named[code][1];
        if (code >= 48 && code <= 57)
            return 'Digit' + (code - 48);
        if (code >= 65 && code <= 90)
            return 'Key' + String.fromCharCode(code);
        if (code >= 96 && code <= 105)
            return 'Numpad' + (code - 96);
        return '';
    }

    Object.defineProperty(KeyboardEvent.prototype, 'key', {
        configurable: true,
        enumerable: true,
        get: function () { return keyOf(this); }
    });
    Object.defineProperty(KeyboardEvent.prototype, 'code', {
        configurable: true,
        enumerable: true,
        get: function () { return codeOf(this); }
    });
})();
