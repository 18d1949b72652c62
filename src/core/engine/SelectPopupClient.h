#ifndef KAVRA_SELECTPOPUPCLIENT_H
#define KAVRA_SELECTPOPUPCLIENT_H

#include <QRect>
#include <QString>
#include <QVector>

#include <functional>

namespace KAVRA {

class Engine;
class EnginePage;
class KavraHTMLControlPrivate;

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
    // A new record of the select element, for a handle to adopt.
    std::function<KavraHTMLControlPrivate *()> element;
    QVector<SelectPopupOption> options;
    int selectedIndex = -1;
    QRect rect;
};

// What a browser is to the engine's drop-down lists: its page, whether its
// host draws lists, and where opened and closed lists are told.
class SelectPopupClient
{
public:
    virtual EnginePage *selectPopupPage() const = 0;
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

// While one exists, lists that open belong to its client: the browser the
// host is driving (a click, a key), through the engine in use.
class SelectPopupDriving
{
public:
    explicit SelectPopupDriving(SelectPopupClient *client);
    ~SelectPopupDriving();
    SelectPopupDriving(const SelectPopupDriving &) = delete;
    SelectPopupDriving &operator=(const SelectPopupDriving &) = delete;

private:
    Engine *m_engine;
    SelectPopupClient *m_previous;
};

} // namespace KAVRA

#endif
