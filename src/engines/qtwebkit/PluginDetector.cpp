#include "engines/qtwebkit/PluginDetector.h"

#include "engines/qtwebkit/FrameAdditions.h"
#include "engines/qtwebkit/PluginPlaceholder.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QTimer>
#include <QWebFrame>
#include <QWebPage>

namespace KAVRA {

namespace {

struct ClaimedType
{
    const char *name;
    const char *description;
    const char *extensions;
};

// Content the engine here cannot play and a media-centre host plays itself:
// Flash, Silverlight, Windows Media, VLC and QuickTime embeds, and a type of
// the library's own for pages and tests that want a plugin element. The last
// three are the names the system's MIME database gives the Flash and Windows
// Media files, which pages may use as well.
const ClaimedType ClaimedTypes[] = {
    { "application/x-shockwave-flash", "Shockwave Flash", "swf" },
    { "application/futuresplash", "FutureSplash", "spl" },
    { "application/x-silverlight", "Silverlight", "" },
    { "application/x-silverlight-2", "Silverlight 2", "" },
    { "application/x-mplayer2", "Windows Media", "" },
    { "video/x-ms-asf", "Windows Media (ASF)", "asf,asx" },
    { "application/x-vlc-plugin", "VLC", "" },
    { "video/quicktime", "QuickTime", "mov" },
    { "application/x-kavra-plugin", "Kavra host plugin", "" },
    { "application/vnd.adobe.flash.movie", "Shockwave Flash", "swf,spl" },
    { "application/vnd.ms-asf", "Windows Media (ASF)", "asf" },
    { "audio/x-ms-asx", "Windows Media playlist", "asx" },
};

void collectFrames(QWebFrame *frame, QList<QWebFrame *> &frames)
{
    frames.append(frame);
    for (QWebFrame *child : frame->childFrames())
        collectFrames(child, frames);
}

// The names and values the engine passes for an element: its attributes,
// and for an object element its param children first, which win over
// attributes of the same name.
QList<QPair<QString, QString>> engineArguments(const QWebElement &element)
{
    QList<QPair<QString, QString>> arguments;
    QStringList seen;
    if (element.localName().compare(QLatin1String("object"), Qt::CaseInsensitive) == 0) {
        for (QWebElement child = element.firstChild(); !child.isNull();
             child = child.nextSibling()) {
            if (child.localName().compare(QLatin1String("param"), Qt::CaseInsensitive) != 0)
                continue;
            const QString name = child.attribute(QStringLiteral("name")).toLower();
            if (name.isEmpty() || seen.contains(name))
                continue;
            seen.append(name);
            arguments.append(qMakePair(name, child.attribute(QStringLiteral("value"))));
        }
    }
    for (const QString &name : element.attributeNames()) {
        if (!seen.contains(name.toLower()))
            arguments.append(qMakePair(name, element.attribute(name)));
    }
    return arguments;
}

bool matches(const QWebElement &element, const QStringList &names, const QStringList &values)
{
    const auto arguments = engineArguments(element);
    for (const auto &argument : arguments) {
        bool found = false;
        for (int i = 0; i < names.size() && !found; ++i)
            found = names.at(i).compare(argument.first, Qt::CaseInsensitive) == 0
                && values.value(i) == argument.second;
        if (!found)
            return false;
    }
    return true;
}

} // namespace

PluginDetector::PluginDetector(QWebPage *page)
    : QWebPluginFactory(page)
    , m_page(page)
{ }

PluginDetector::~PluginDetector() = default;

QStringList PluginDetector::mimeTypes()
{
    QStringList types;
    for (const ClaimedType &type : ClaimedTypes)
        types.append(QString::fromLatin1(type.name));
    return types;
}

QString PluginDetector::claimedType(const QString &mimeType, const QUrl &url)
{
    const QStringList claimed = mimeTypes();
    if (!mimeType.isEmpty())
        return claimed.contains(mimeType.toLower()) ? mimeType.toLower() : QString();

    // An element typed by its file only. The engine offers it without a type
    // when the system's MIME database knows the file's extension as neither
    // an image nor a document; the extension, or what the database calls it,
    // decides.
    const QString suffix = QFileInfo(url.path()).suffix().toLower();
    if (suffix.isEmpty())
        return QString();
    for (const ClaimedType &type : ClaimedTypes) {
        if (QString::fromLatin1(type.extensions).split(QLatin1Char(',')).contains(suffix))
            return QString::fromLatin1(type.name);
    }
    const QMimeType known
        = QMimeDatabase().mimeTypeForFile(url.path(), QMimeDatabase::MatchExtension);
    if (!known.isValid() || known.isDefault())
        return QString();
    for (const QString &name : QStringList(known.name()) + known.aliases()) {
        if (claimed.contains(name))
            return name;
    }
    return QString();
}

QList<QWebPluginFactory::Plugin> PluginDetector::plugins() const
{
    Plugin plugin;
    plugin.name = QStringLiteral("Kavra host plugins");
    plugin.description = QStringLiteral("Plugin content that the host application renders");
    for (const ClaimedType &type : ClaimedTypes) {
        MimeType mimeType;
        mimeType.name = QString::fromLatin1(type.name);
        mimeType.description = QString::fromLatin1(type.description);
        mimeType.fileExtensions
            = QString::fromLatin1(type.extensions).split(QLatin1Char(','), Qt::SkipEmptyParts);
        plugin.mimeTypes.append(mimeType);
    }
    return QList<Plugin>() << plugin;
}

QObject *PluginDetector::create(const QString &mimeType, const QUrl &url,
    const QStringList &argumentNames, const QStringList &argumentValues) const
{
    // The engine offers every plugin type here, not only those listed.
    if (claimedType(mimeType, url).isEmpty())
        return nullptr;

    // Owned by the engine from here on.
    PluginPlaceholder *placeholder = new PluginPlaceholder;
    connect(placeholder, &QObject::destroyed, this,
        [this](QObject *handle) { m_claimed.remove(handle); });

    const Instance instance { placeholder, argumentNames, argumentValues };
    if (!announce(instance)) {
        if (m_unmatched.isEmpty())
            QTimer::singleShot(0, this, [this] { announceUnmatched(); });
        m_unmatched.append(instance);
    }
    return placeholder;
}

bool PluginDetector::announce(const Instance &instance) const
{
    const QWebElement element = findElement(instance);
    if (element.isNull())
        return false;
    m_claimed.insert(instance.handle, element);
    Q_EMIT FrameAdditions::of(element.webFrame())->pluginCreated(element, instance.handle.data());
    return true;
}

void PluginDetector::announceUnmatched() const
{
    // One more look once the engine has finished the pass that created them;
    // an instance whose element is still not there is not announced.
    const QList<Instance> instances = m_unmatched;
    m_unmatched.clear();
    for (const Instance &instance : instances) {
        if (instance.handle)
            announce(instance);
    }
}

QWebElement PluginDetector::findElement(const Instance &instance) const
{
    QList<QWebFrame *> frames;
    collectFrames(m_page->mainFrame(), frames);
    for (QWebFrame *frame : frames) {
        for (const QWebElement &element :
            frame->findAllElements(QStringLiteral("embed, object")).toList()) {
            if (!isClaimed(element) && matches(element, instance.names, instance.values))
                return element;
        }
    }
    return QWebElement();
}

bool PluginDetector::isClaimed(const QWebElement &element) const
{
    for (const QWebElement &claimed : m_claimed) {
        if (claimed == element)
            return true;
    }
    return false;
}

} // namespace KAVRA
