#ifndef KAVRA_COOKIETREE_H
#define KAVRA_COOKIETREE_H

#include <QList>
#include <QNetworkCookie>
#include <QStringList>

#include <memory>
#include <vector>

class QDataStream;

// One node of the cookie store: the cookies of exactly one domain and the
// nodes of its subdomains, one per label. A domain's key is its labels taken
// from the right, so shop.example.com lives under com, example, shop.
class CookieTree
{
public:
    CookieTree();
    ~CookieTree();
    CookieTree(const CookieTree &) = delete;
    CookieTree &operator=(const CookieTree &) = delete;

    // The key of a domain: its labels, with empty labels dropped at both ends
    // (".example.com" and "example.com." both give example, com) but kept in
    // the middle.
    static QStringList hostLabels(const QString &text);

    const QList<QNetworkCookie> &cookies() const { return m_cookies; }
    // Kept sorted, so that one binary search finds a child.
    const QStringList &labels() const { return m_labels; }
    int childCount() const { return int(m_children.size()); }
    const CookieTree *child(int index) const { return m_children[size_t(index)].get(); }

    // An empty key names this node.
    const CookieTree *find(const QStringList &key) const;
    CookieTree *find(const QStringList &key);
    CookieTree *findOrCreate(const QStringList &key);
    void insert(const QStringList &key, const QNetworkCookie &cookie);
    // Removes the first cookie equal to the given one and prunes the chain of
    // nodes it leaves empty. False when there was none.
    bool remove(const QStringList &key, const QNetworkCookie &cookie);
    void clear();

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
    CookieTree *childFor(const QString &label);
    bool readNode(QDataStream &stream, int depth);

    QList<QNetworkCookie> m_cookies;
    QStringList m_labels;
    std::vector<std::unique_ptr<CookieTree>> m_children;
};

#endif
