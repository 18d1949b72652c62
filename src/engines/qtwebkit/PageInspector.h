#ifndef KAVRA_PAGEINSPECTOR_H
#define KAVRA_PAGEINSPECTOR_H

class QWebInspector;
class QWebPage;

namespace KAVRA {

// The engine's web inspector on one page, for every contract's inspector
// browser. The page has developer extras on while the inspector lives.
class PageInspector
{
public:
    PageInspector(QWebPage *page, bool show);
    ~PageInspector();
    PageInspector(const PageInspector &) = delete;
    PageInspector &operator=(const PageInspector &) = delete;

    // Null once closed.
    QWebInspector *inspector() const { return m_inspector; }
    // Destroys the inspector window; safe to repeat.
    void close();
    void resize(int width, int height);

private:
    QWebInspector *m_inspector;
};

} // namespace KAVRA

#endif
