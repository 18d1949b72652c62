// Four items in two rows, each a React component made focusable by norigin
// spatial navigation; the title names the item that has the focus.
import React, { useEffect } from 'react';
import { createRoot } from 'react-dom/client';
import {
    init, setFocus, useFocusable, FocusContext
} from '@noriginmedia/norigin-spatial-navigation';

init();

function Item({ id }) {
    const { ref, focused } = useFocusable({
        focusKey: id,
        onFocus: () => { document.title = `focus ${id}`; }
    });
    return <div ref={ref} id={id} className={focused ? 'item focused' : 'item'} />;
}

function Grid() {
    const { ref, focusKey } = useFocusable({ focusKey: 'grid' });
    useEffect(() => { setFocus('a'); }, []);
    return (
        <FocusContext.Provider value={focusKey}>
            <div ref={ref}>
                <Item id="a" /><Item id="b" /><br /><Item id="c" /><Item id="d" />
            </div>
        </FocusContext.Provider>
    );
}

createRoot(document.getElementById('root')).render(<Grid />);
