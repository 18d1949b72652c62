// KavraPluginWidget exactly as the original contract declares it: every
// member but operator== and IsFullScreen without const. It carries the
// library header's include guard, so a host that includes it first compiles
// against these declarations alone and links to the symbols they name.
#ifndef KAVRA_KAVRAPLUGINWIDGET_H
#define KAVRA_KAVRAPLUGINWIDGET_H

#include "KavraExport.h"

#include <string>

namespace KAVRA {

class KavraPluginWidgetPrivate;

class KAVRA_EXPORT KavraPluginWidget
{
public:
    KavraPluginWidget();
    KavraPluginWidget(KavraPluginWidgetPrivate *d, bool adopt);
    KavraPluginWidget(const KavraPluginWidget &other);
    KavraPluginWidget &operator=(const KavraPluginWidget &other);
    virtual ~KavraPluginWidget();

    KavraPluginWidgetPrivate *data();
    bool operator==(const KavraPluginWidget &other) const;

    void *GetHandle();
    int GetX();
    int GetY();
    int GetWidth();
    int GetHeight();
    int GetZIndex();
    std::string GetMimeType();
    std::string GetID();
    std::string GetName();
    std::string GetTagName();
    std::string GetAttribute(const char *name);
    void SetAttribute(const char *name, const char *value);
    bool HasAttribute(const char *name);
    std::string ExecuteJS(const char *script);
    void SetFocus(bool focus);
    void SetUserData(void *userData);
    void *GetUserData();
    bool IsFullScreen() const;
    void SetFullScreen(bool fullScreen, bool copy, bool reserved);
    bool IsVisible();
    bool IsDirty();
    const unsigned char *GetPixelData();
    int GetStride();
    unsigned int GetPixelRGBA(int x, int y);
    void MouseMove(int x, int y, int reserved);
    void MouseDown(int x, int y, int reserved);
    void MouseUp(int x, int y, int reserved);
    void MouseClick(int x, int y, int reserved);
    void HandleKey(int key, int modifiers);
    void Dump();

private:
    KavraPluginWidgetPrivate *d;
};

} // namespace KAVRA

#endif
