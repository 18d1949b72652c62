// Four items in two rows, navigated by js-spatial-navigation; the title
// names the item that has the focus.
import 'js-spatial-navigation';

const root = document.getElementById('root');
for (const id of ['a', 'b', 'c', 'd']) {
    const item = document.createElement('div');
    item.id = id;
    item.className = 'item';
    root.appendChild(item);
    if (id === 'b')
        root.appendChild(document.createElement('br'));
}
document.addEventListener('focus', (event) => { document.title = `focus ${event.target.id}`; }, true);

SpatialNavigation.init();
SpatialNavigation.add({ selector: '.item' });
SpatialNavigation.makeFocusable();
SpatialNavigation.focus();
