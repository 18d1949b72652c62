#include "InspectorBrowser.h"

#include <QWebInspector>
#include <QWebPage>
#include <QWebSettings>

InspectorBrowser::InspectorBrowser(QObject *inspected, QWebPage *page, bool show)
    : QObject(inspected)
    , m_inspector(new QWebInspector)
{
    page->settings()->setAttribute(QWebSettings::DeveloperExtrasEnabled, true);
    m_inspector->setPage(page);
    if (show)
        m_inspector->show();
}

InspectorBrowser::~InspectorBrowser()
{
    Close();
}

void InspectorBrowser::Close()
{
    if (!m_inspector)
        return;
    if (QWebPage *page = m_inspector->page())
        page->settings()->setAttribute(QWebSettings::DeveloperExtrasEnabled, false);
    delete m_inspector;
    m_inspector = nullptr;
}

void InspectorBrowser::Resize(int width, int height)
{
    if (m_inspector)
        m_inspector->resize(width, height);
}

void InspectorBrowser::GetSurfaceSize(int *width, int *height)
{
    if (width)
        *width = 0;
    if (height)
        *height = 0;
}
