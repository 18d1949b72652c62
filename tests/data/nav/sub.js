var request = new XMLHttpRequest();
request.open("GET", "data.txt?from=xhr");
request.onload = function () { document.title = "xhr " + request.responseText; };
request.send();
