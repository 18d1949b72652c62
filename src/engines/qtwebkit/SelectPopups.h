// Drop-down select lists the host draws. The engine asks a platform plugin
// for the object that shows a select element's list; the library's plugin
// hands each list to the browser whose page opened it, as data, and turns
// the host's answer into the engine's selection. Without the plugin the
// engine would open a top-level widget that nobody ever sees.
#ifndef KAVRA_SELECTPOPUPS_H
#define KAVRA_SELECTPOPUPS_H

#include "core/engine/SelectPopupClient.h"

namespace KAVRA {

namespace SelectPopups {

// Installs the plugin for the process. Pages look the plugin up once, when
// they first open a list, so this must come before any page exists.
void registerPlatformPlugin();

// A client is offered the lists its page opens while it is registered.
// Removing it closes its open lists without telling it.
void addClient(SelectPopupClient *client);
void removeClient(SelectPopupClient *client);

// While one exists, lists that open belong to its client: the browser the
// host is driving (a click, a key). A list that opens outside any such call
// (a page script's own mousedown) goes to the one browser whose focused
// select element lies under the list's box, or closes.
// The same without a scope: startDriving returns the client that drove
// before, for stopDriving to restore.
SelectPopupClient *startDriving(SelectPopupClient *client);
void stopDriving(SelectPopupClient *previous);

// The host's answer for one of the client's open lists: the index of an
// enabled option, or -1 to close it unchanged. False, and the list left as it
// is, for any other index, a list that is not open or another client's list.
bool answer(SelectPopupClient *client, int popupId, int optionIndex);
// Closes every open list of the client; tell: the client hears of those it
// had been shown, at the next event pass.
void closeAll(SelectPopupClient *client, bool tell);

} // namespace SelectPopups
} // namespace KAVRA

#endif
