// A value handle on one plugin element (embed, object) of a page. Copies
// share one record, so user data and the full-screen flag set through any
// copy are seen through all. Use only on the library's thread.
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
    /// Takes over the record's first reference when adopt is true, otherwise
    /// adds one.
    KavraPluginWidget(KavraPluginWidgetPrivate *d, bool adopt);
    KavraPluginWidget(const KavraPluginWidget &other);
    KavraPluginWidget &operator=(const KavraPluginWidget &other);
    virtual ~KavraPluginWidget();

    KavraPluginWidgetPrivate *data() const;
    bool operator==(const KavraPluginWidget &other) const;

    /// The engine's opaque handle of the plugin instance.
    void *GetHandle() const;
    int GetX() const;
    int GetY() const;
    int GetWidth() const;
    int GetHeight() const;
    int GetZIndex() const;
    std::string GetMimeType() const;
    std::string GetID() const;
    std::string GetName() const;
    std::string GetTagName() const;
    std::string GetAttribute(const char *name) const;
    void SetAttribute(const char *name, const char *value) const;
    bool HasAttribute(const char *name) const;
    std::string ExecuteJS(const char *script) const;
    void SetFocus(bool focus) const;
    void SetUserData(void *userData) const;
    void *GetUserData() const;
    bool IsFullScreen() const;
    /// Renders this element alone into the browser's surface (or back to the
    /// page). The third argument is not read.
    void SetFullScreen(bool fullScreen, bool copy, bool reserved) const;
    bool IsVisible() const;
    bool IsDirty() const;
    const unsigned char *GetPixelData() const;
    int GetStride() const;
    unsigned int GetPixelRGBA(int x, int y) const;
    void MouseMove(int x, int y, int reserved) const;
    void MouseDown(int x, int y, int reserved) const;
    void MouseUp(int x, int y, int reserved) const;
    void MouseClick(int x, int y, int reserved) const;
    void HandleKey(int key, int modifiers) const;
    void Dump() const;

private:
    KavraPluginWidgetPrivate *d;
};

} // namespace KAVRA

#endif
