#ifndef KAVRA_PLUGINDETECTOR_H
#define KAVRA_PLUGINDETECTOR_H

#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWebElement>
#include <QWebPluginFactory>

class QWebPage;

namespace KAVRA {

// Stock QtWebKit tells nobody which elements host plugins. This factory,
// installed on a page, claims the plugin types a media-centre host renders
// itself; for every instance the engine creates it hands the engine an empty
// placeholder widget and announces the instance through the element's
// FrameAdditions::pluginCreated, with the placeholder as the opaque handle.
class PluginDetector : public QWebPluginFactory
{
    Q_OBJECT

public:
    explicit PluginDetector(QWebPage *page);
    ~PluginDetector() override;

    // The MIME types claimed, in lower case.
    static QStringList mimeTypes();
    // The claimed type an element of this type, or with no type from this
    // URL, stands for; empty when the element is not claimed.
    static QString claimedType(const QString &mimeType, const QUrl &url);

    QList<Plugin> plugins() const override;
    QObject *create(const QString &mimeType, const QUrl &url, const QStringList &argumentNames,
        const QStringList &argumentValues) const override;

private:
    struct Instance
    {
        QPointer<QObject> handle;
        QStringList names;
        QStringList values;
    };

    // Finds the instance's element and announces it; false when no element
    // matches yet.
    bool announce(const Instance &instance) const;
    void announceUnmatched() const;
    QWebElement findElement(const Instance &instance) const;
    bool isClaimed(const QWebElement &element) const;

    QWebPage *m_page;
    // The engine's interface is const; this bookkeeping is not.
    // The element each live placeholder stands for: an element hosts one
    // instance at a time, and a destroyed placeholder frees it again.
    mutable QHash<QObject *, QWebElement> m_claimed;
    // Instances whose element was not found when they were created.
    mutable QList<Instance> m_unmatched;
};

} // namespace KAVRA

#endif
