// Built without RTTI: QtWebKit exports the vtable of QWebSelectMethod but not
// its type information, so a subclass compiled with RTTI does not link. Only
// this file touches the plugin's objects (qobject_cast and plain calls, never
// dynamic_cast or typeid); the rest of the library reaches them through the
// functions of SelectPopups.h.
#include "engines/qtwebkit/SelectPopups.h"

#include "engines/qtwebkit/ElementControl.h"
#include "engines/qtwebkit/WebPage.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWebFrame>
#include <QWebHitTestResult>
#include <QWebPage>
#include <QtPlugin>
#include <QtWebKit/qwebkitplatformplugin.h>

// Made by moc for the plugin class below (this file is compiled as a static
// plugin); registered by hand, at initialisation, rather than at load time.
const QStaticPlugin qt_static_plugin_KavraPlatformPlugin();

namespace KAVRA {

namespace {

class SelectMethod;

QList<SelectPopupClient *> s_clients;
SelectPopupClient *s_driven = nullptr;
int s_lastPopupId = 0;
QHash<int, QPointer<SelectMethod>> s_open;

// The engine indents the options of a group by this much in their text.
const QLatin1String GroupIndent("    ");

bool isSelect(const QWebElement &element)
{
    return element.tagName().compare(QLatin1String("select"), Qt::CaseInsensitive) == 0;
}

// The engine tells the list nothing about its page. The browser being driven
// opened it; failing that, the one browser whose focused select lies under
// the list's box (the engine focuses a select as it opens its list).
SelectPopupClient *ownerOf(const QRect &rect, QWebElement *element)
{
    if (s_driven) {
        QWebPage *page = WebPage::of(s_driven->selectPopupPage());
        const QWebElement hit
            = page ? page->mainFrame()->hitTestContent(rect.center()).element() : QWebElement();
        if (isSelect(hit))
            *element = hit;
        return s_driven;
    }
    SelectPopupClient *owner = nullptr;
    for (SelectPopupClient *client : qAsConst(s_clients)) {
        QWebPage *page = WebPage::of(client->selectPopupPage());
        if (!page)
            continue;
        const QWebElement hit = page->mainFrame()->hitTestContent(rect.center()).element();
        if (!isSelect(hit) || !hit.hasFocus())
            continue;
        if (owner)
            return nullptr;
        owner = client;
        *element = hit;
    }
    return owner;
}

// The engine closes a list while it changes the document or tears the page
// down; the client hears of it at the next event pass, when the host may act
// on the page again, and only if it is still there.
void tellHidden(SelectPopupClient *client, int popupId)
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [client, popupId] {
            if (s_clients.contains(client))
                client->selectPopupHidden(popupId);
        },
        Qt::QueuedConnection);
}

// The object the engine asks to show one select element's list; it keeps it
// for every later opening of the same element and deletes it with the
// element's renderer, without hide() when the page goes.
class SelectMethod : public QWebSelectMethod
{
    Q_OBJECT

public:
    ~SelectMethod() override
    {
        if (m_popupId && m_announced)
            tellHidden(m_client, m_popupId);
        s_open.remove(m_popupId);
    }

    void show(const QWebSelectData &data) override
    {
        if (m_popupId) {
            if (m_announced)
                tellHidden(m_client, m_popupId);
            forget();
        }
        SelectPopupData popup;
        QWebElement element;
        SelectPopupClient *client = ownerOf(m_geometry, &element);
        if (!client || !client->drawsSelectPopups()) {
            // Nobody draws it: closed at once, so nothing stays open and keys
            // go on stepping the value.
            Q_EMIT didHide();
            return;
        }
        popup.id = ++s_lastPopupId;
        popup.element = ElementControl::maker(element);
        popup.rect = m_geometry;
        m_listIndexes.clear();
        m_enabledOptions.clear();
        QString group;
        for (int i = 0; i < data.itemCount(); ++i) {
            if (data.itemType(i) == QWebSelectData::Group)
                group = data.itemText(i);
            if (data.itemType(i) != QWebSelectData::Option)
                continue;
            SelectPopupOption option;
            option.text = data.itemText(i);
            // Option texts come stripped of white space, so an indent is the
            // engine's and marks a member of the last group.
            if (option.text.startsWith(GroupIndent)) {
                option.text.remove(0, GroupIndent.size());
                option.group = group;
            }
            option.enabled = data.itemIsEnabled(i);
            if (data.itemIsSelected(i) && popup.selectedIndex < 0)
                popup.selectedIndex = popup.options.size();
            popup.options.append(option);
            m_listIndexes.append(i);
            m_enabledOptions.append(option.enabled);
        }
        m_popupId = popup.id;
        m_client = client;
        m_announced = false;
        s_open.insert(popup.id, this);
        // Told at the next event pass: the engine is in the middle of the
        // click or key that opened the list, and what the host may do in
        // answer (close the page, navigate away) would pull the engine's
        // objects from under its own code.
        const QPointer<SelectMethod> self(this);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, popup] {
                if (!self || self->m_popupId != popup.id)
                    return;
                self->m_announced = true;
                self->m_client->selectPopupShown(popup);
            },
            Qt::QueuedConnection);
    }

    void hide() override
    {
        if (!m_popupId)
            return;
        if (m_announced)
            tellHidden(m_client, m_popupId);
        forget();
        Q_EMIT didHide();
    }

    void setGeometry(const QRect &geometry) override { m_geometry = geometry; }
    void setFont(const QFont &) override { }

    SelectPopupClient *client() const { return m_client; }
    // Whether the client has been told of the open list.
    bool announced() const { return m_popupId && m_announced; }

    // The engine checks nothing: it would select a disabled option, or none
    // for an index past the end, and still fire change.
    bool choose(int optionIndex)
    {
        if (optionIndex < -1 || optionIndex >= m_listIndexes.size())
            return false;
        if (optionIndex >= 0 && !m_enabledOptions.at(optionIndex))
            return false;
        const int listIndex = optionIndex >= 0 ? m_listIndexes.at(optionIndex) : -1;
        forget();
        // The page's change handler runs inside selectItem and may take the
        // element, and this object with it, away.
        QPointer<SelectMethod> self(this);
        if (listIndex >= 0)
            Q_EMIT selectItem(listIndex, false, false);
        if (self)
            Q_EMIT didHide();
        return true;
    }

    // Closed without telling the client.
    void close()
    {
        forget();
        Q_EMIT didHide();
    }

private:
    void forget()
    {
        s_open.remove(m_popupId);
        m_popupId = 0;
        m_client = nullptr;
    }

    QRect m_geometry;
    int m_popupId = 0;
    SelectPopupClient *m_client = nullptr;
    bool m_announced = false;
    QVector<int> m_listIndexes;
    QVector<bool> m_enabledOptions;
};

class KavraPlatformPlugin : public QObject, public QWebKitPlatformPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.WebKit.PlatformPlugin/1.9")
    Q_INTERFACES(QWebKitPlatformPlugin)

public:
    bool supportsExtension(Extension extension) const override
    {
        return extension == MultipleSelections;
    }

    // Everything else keeps the engine's own behaviour.
    QObject *createExtension(Extension extension) const override
    {
        return extension == MultipleSelections ? new SelectMethod : nullptr;
    }
};

} // namespace

namespace SelectPopups {

void registerPlatformPlugin()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    qRegisterStaticPluginFunction(qt_static_plugin_KavraPlatformPlugin());
}

void addClient(SelectPopupClient *client)
{
    if (!s_clients.contains(client))
        s_clients.append(client);
}

void removeClient(SelectPopupClient *client)
{
    closeAll(client, false);
    s_clients.removeAll(client);
    if (s_driven == client)
        s_driven = nullptr;
}

SelectPopupClient *startDriving(SelectPopupClient *client)
{
    SelectPopupClient *previous = s_driven;
    s_driven = client;
    return previous;
}

void stopDriving(SelectPopupClient *previous)
{
    s_driven = previous;
}

bool answer(SelectPopupClient *client, int popupId, int optionIndex)
{
    SelectMethod *method = s_open.value(popupId);
    if (!method || method->client() != client)
        return false;
    return method->choose(optionIndex);
}

void closeAll(SelectPopupClient *client, bool tell)
{
    const QList<int> ids = s_open.keys();
    for (int id : ids) {
        SelectMethod *method = s_open.value(id);
        if (!method || method->client() != client)
            continue;
        if (tell && method->announced())
            tellHidden(client, id);
        method->close();
    }
}

} // namespace SelectPopups
} // namespace KAVRA

#include "SelectPopups.moc"
