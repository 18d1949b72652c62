// Drop-down select lists the host draws. The engine asks a platform plugin
// for the object that shows a select element's list; the library's plugin
// hands each list to the browser whose page opened it, as data, and turns
// the host's answer into the engine's selection. Without the plugin the
// engine would open a top-level widget that nobody ever sees.
#ifndef KAVRA_SELECTPOPUPS_H
#define KAVRA_SELECTPOPUPS_H

#include <QRect>
#include <QString>
#include <QVector>
#include <QWebElement>

class QWebPage;

namespace KAVRA {

// One option of a list, as the host sees it.
struct SelectPopupOption
{
    QString text;
    QString group;
    bool enabled = true;
};

// A list that opened: its id, the select element, the options (group
// headings left out), the selected option's index (-1: none) and the
// element's box in view coordinates.
struct SelectPopupData
{
    int id = 0;
    QWebElement element;
    QVector<SelectPopupOption> options;
    int selectedIndex = -1;
    QRect rect;
};

// What a browser is to the lists: its page, whether its host draws lists,
// and where opened and closed lists are told.
class SelectPopupClient
{
public:
    virtual QWebPage *selectPopupPage() const = 0;
    // Without a host to draw them, lists close as soon as they open.
    virtual bool drawsSelectPopups() const = 0;
    // At the event pass after the list opened, if it is still open then.
    virtual void selectPopupShown(const SelectPopupData &popup) = 0;
    // A list the client was shown was closed by the page or the engine, not
    // by an answer; at the event pass after.
    virtual void selectPopupHidden(int popupId) = 0;

protected:
    ~SelectPopupClient() = default;
};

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

class Driving
{
public:
    explicit Driving(SelectPopupClient *client);
    ~Driving();
    Driving(const Driving &) = delete;
    Driving &operator=(const Driving &) = delete;

private:
    SelectPopupClient *m_previous;
};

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
