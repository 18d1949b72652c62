// Four items in two rows, navigated by Enact's Spotlight; the title names
// the item that has the focus.
import Spotlight from '@enact/spotlight';

const root = document.getElementById('root');
for (const id of ['a', 'b', 'c', 'd']) {
    const item = document.createElement('div');
    item.id = id;
    item.className = 'item spottable';
    item.tabIndex = -1;
    root.appendChild(item);
    if (id === 'b')
        root.appendChild(document.createElement('br'));
}
document.addEventListener('focus', (event) => { document.title = `focus ${event.target.id}`; }, true);

Spotlight.initialize({ selector: '.spottable' });
Spotlight.focus(document.getElementById('a'));
