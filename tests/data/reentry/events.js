// What the events pages make the browser report while they load.
console.log("console");
alert("alert");
confirm("confirm");
prompt("prompt", "default");
if (window.kavra)
    kavra.exec("exec");
