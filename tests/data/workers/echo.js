// Answers once when it starts, then echoes what it is sent.
postMessage('ready');
onmessage = function (event) { postMessage('echo ' + event.data); };
