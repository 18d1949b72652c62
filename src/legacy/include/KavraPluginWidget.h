// A value handle on one plugin element (embed, object) or video element of a
// page. Copies share one record, so user data and the full-screen flag set
// through any copy are seen through all. Use only on the library's thread; the
// reference count is not atomic. The element is the live element: geometry,
// attributes and visibility answer for the page as it now is, and a handle
// kept after its page went answers as a detached element (zeros, empty texts).
#ifndef KAVRA_KAVRAPLUGINWIDGET_H
#define KAVRA_KAVRAPLUGINWIDGET_H

#include "KavraExport.h"

#include <string>

namespace KAVRA {

class KavraPluginWidgetPrivate;

/// Announced by IKavraBrowserListener::OnPluginCreated and listed by
/// IKavraBrowser::GetPluginWidgets. Listeners receive it by const reference:
/// copy the handle (cheap, it shares the record) to query it or to keep it.
class KAVRA_EXPORT KavraPluginWidget
{
public:
    /// A handle on no element and no browser.
    KavraPluginWidget();
    /// The library's own constructor. Takes over the record's first reference
    /// when adopt is true, otherwise adds one.
    KavraPluginWidget(KavraPluginWidgetPrivate *d, bool adopt);
    /// Shares the other handle's record.
    KavraPluginWidget(const KavraPluginWidget &other);
    /// Shares the other handle's record; self-assignment is safe.
    KavraPluginWidget &operator=(const KavraPluginWidget &other);
    /// Releases the record; the last handle destroys it.
    virtual ~KavraPluginWidget();

    /// The library's record; opaque to the host.
    KavraPluginWidgetPrivate *data();
    /// True only for handles that share a record.
    bool operator==(const KavraPluginWidget &other) const;

    /// Not implemented: writes a "not implemented!" line to Qt's debug output
    /// and returns null.
    void *GetHandle();
    /// Left edge of the element in page pixels (document coordinates,
    /// unzoomed).
    int GetX();
    /// Top edge of the element in page pixels.
    int GetY();
    /// Width of the element in page pixels.
    int GetWidth();
    /// Height of the element in page pixels.
    int GetHeight();
    /// The computed z-index; 0 when it is not a number (auto).
    int GetZIndex();
    /// The element's type attribute, UTF-8; for an element without one,
    /// typed by its file only (movie.swf), the claimed type its file stands
    /// for; empty when neither.
    std::string GetMimeType();
    /// The element's id attribute, UTF-8; empty when absent.
    std::string GetID();
    /// The element's name attribute, UTF-8; empty when absent.
    std::string GetName();
    /// The tag name as the engine reports it (upper case, e.g. "EMBED").
    std::string GetTagName();
    /// The attribute's value, UTF-8; empty when it is missing. name is
    /// Latin-1; null reads as the empty name.
    std::string GetAttribute(const char *name);
    /// Sets the attribute; both texts are Latin-1, null reads as empty.
    void SetAttribute(const char *name, const char *value);
    /// Whether the element has the attribute, whatever its letter case.
    bool HasAttribute(const char *name);
    /// true gives the element keyboard focus; false gives it back to the page.
    void SetFocus(bool focus);
    /// Stores the host's pointer in the shared record; never dereferenced.
    void SetUserData(void *userData);
    /// The pointer last given to SetUserData through any copy; null before.
    void *GetUserData();
    /// The flag last given to SetFullScreen through any copy.
    bool IsFullScreen() const;
    /// true: from the browser's next paint on, its surface shows this element
    /// alone, its top-left corner at the surface's origin; nothing is painted
    /// at once. false: the surface shows the page again, repainted whole
    /// before the call returns, so each listener hears OnDirty (and its
    /// OnPluginDirty calls) from inside this call and then one more OnDirty.
    /// On a handle whose browser is gone only the flag is stored.
    void SetFullScreen(bool fullScreen);
    /// False when the element lies outside the document or is styled
    /// display: none or visibility: hidden.
    bool IsVisible();
    /// Not implemented: writes a "not implemented!" line to Qt's debug output
    /// and returns true, so the host treats the plugin as changed.
    bool IsDirty();
    /// The element's pixels inside the browser's surface: the address of the
    /// surface pixel at the element's top-left corner in view coordinates,
    /// rows GetStride bytes apart (premultiplied ARGB32, bytes B, G, R, A).
    /// Owned by the browser and valid as long as its surface address is (see
    /// IKavraBrowser::GetSurfaceData). Null when that corner lies outside the
    /// surface; read no further than the surface's own rows and columns.
    const unsigned char *GetPixelData();
    /// Bytes per row of the browser's surface; 0 when it has none.
    int GetStride();
    /// One surface pixel as 0xAARRGGBB (premultiplied), x and y relative to
    /// the element's top-left corner; 0 outside the surface.
    unsigned int GetPixelRGBA(int x, int y);

private:
    KavraPluginWidgetPrivate *d;
};

} // namespace KAVRA

#endif
