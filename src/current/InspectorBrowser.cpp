#include "current/InspectorBrowser.h"

InspectorBrowser::InspectorBrowser(QObject *inspected, KAVRA::EngineInspector *inspector)
    : QObject(inspected)
    , m_inspector(inspector)
{ }

InspectorBrowser::~InspectorBrowser() = default;

void InspectorBrowser::Close()
{
    m_inspector->close();
}

void InspectorBrowser::Resize(int width, int height)
{
    m_inspector->resize(width, height);
}

void InspectorBrowser::GetSurfaceSize(int *width, int *height)
{
    if (width)
        *width = 0;
    if (height)
        *height = 0;
}
