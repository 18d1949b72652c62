#ifndef KAVRA_COOKIETREE_H
#define KAVRA_COOKIETREE_H

#include <QHash>
#include <QList>
#include <QNetworkCookie>
#include <QStringList>

#include <functional>
#include <list>
#include <memory>
#include <vector>

class QDataStream;

// One node of the cookie store: the cookies of exactly one domain and the
// nodes of its subdomains, one per label. A domain's key is its labels taken
// from the right, so shop.example.com lives under com, example, shop.
class CookieTree
{
public:
    // One stored cookie. lastUse belongs to the tree's owner, which records in
    // it when the cookie was last set or sent; the tree only keeps it.
    class Entry
    {
    public:
        Entry(const QNetworkCookie &cookie, CookieTree *node)
            : cookie(cookie)
            , m_node(node)
        { }
        const QNetworkCookie cookie;
        quint64 lastUse = 0;

    private:
        friend class CookieTree;
        CookieTree *m_node;
    };

    // Name, domain text and path: what makes two cookies the same cookie.
    struct Identity
    {
        QByteArray name;
        QString domain;
        QString path;
        bool operator==(const Identity &other) const
        {
            return name == other.name && domain == other.domain && path == other.path;
        }
    };
    static Identity identityOf(const QNetworkCookie &cookie);

    CookieTree();
    ~CookieTree();
    CookieTree(const CookieTree &) = delete;
    CookieTree &operator=(const CookieTree &) = delete;

    // The key of a domain: its labels, with empty labels dropped at both ends
    // (".example.com" and "example.com." both give example, com) but kept in
    // the middle.
    static QStringList hostLabels(const QString &text);

    // This node's cookies in insertion order.
    QList<QNetworkCookie> cookies() const;
    int cookieCount() const { return int(m_entries.size()); }
    // Appends this node's entries, in insertion order.
    void listEntries(std::vector<Entry *> &into);
    // Kept sorted, so that one binary search finds a child.
    const QStringList &labels() const { return m_labels; }
    int childCount() const { return int(m_children.size()); }
    const CookieTree *child(int index) const { return m_children[size_t(index)].get(); }

    // An empty key names this node.
    const CookieTree *find(const QStringList &key) const;
    CookieTree *find(const QStringList &key);
    CookieTree *findOrCreate(const QStringList &key);
    // Appends the cookie to the key's node. The entry stays where it is, at
    // the same address, until it is erased or the tree cleared.
    Entry *insert(const QStringList &key, const QNetworkCookie &cookie);
    // The first of this node's cookies with the same name, domain text and
    // path as the given one, found without walking the node's list.
    Entry *findSame(const QNetworkCookie &cookie);
    // Removes the first cookie equal to the given one and prunes the chain of
    // nodes it leaves empty. False when there was none.
    bool remove(const QStringList &key, const QNetworkCookie &cookie);
    // Removes an entry of this tree and prunes the chain of nodes it leaves
    // empty. Needs no key, so it also reaches a node that a damaged file put
    // out of order.
    void erase(const Entry *entry);
    void clear();

    // Every entry with the key of the node that holds it (the labels that
    // lead to it), in the order of collect(). The visitor must not change the
    // tree.
    void forEachEntry(const std::function<void(const QStringList &key, Entry &entry)> &visit);

    // Depth first: this node's cookies in insertion order, then each child's
    // in label order.
    void collect(QList<QNetworkCookie> &result) const;

    // The node encoding of the cookie file.
    void write(QDataStream &stream) const;
    // Reads a node written by write() into this (empty) node. The file is
    // untrusted: nothing is reserved from its counts, a list stops at the end
    // of the data, an element cut off by it is dropped, and nesting deeper
    // than any real domain name stops the reading.
    void read(QDataStream &stream);

private:
    using Entries = std::list<Entry>;

    CookieTree *childFor(const QString &label);
    Entry *append(const QNetworkCookie &cookie);
    void eraseHere(const Entry *entry);
    void removeChild(const CookieTree *child);
    void forEachEntry(const QStringList &key,
        const std::function<void(const QStringList &key, Entry &entry)> &visit);
    bool readNode(QDataStream &stream, int depth);

    // Insertion order; a list, so that an entry keeps its address and leaves
    // from the middle at no cost.
    Entries m_entries;
    // Each identity's entries in insertion order. Only a file or an unchecked
    // insert puts more than one cookie under an identity.
    QHash<Identity, QVector<Entries::iterator>> m_index;
    QStringList m_labels;
    std::vector<std::unique_ptr<CookieTree>> m_children;
    // Null for the root.
    CookieTree *m_parent = nullptr;
    QString m_label;
};

uint qHash(const CookieTree::Identity &identity, uint seed = 0);

#endif
