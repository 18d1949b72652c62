/// \file
/// A value handle on one plugin element (embed, object) of a page. Copies
/// share one record, so user data and the full-screen flag set through any
/// copy are seen through all. Use only on the library's thread.
#ifndef KAVRA_KAVRAPLUGINWIDGET_H
#define KAVRA_KAVRAPLUGINWIDGET_H

#include "KavraExport.h"

#include <string>

namespace KAVRA {

class KavraPluginWidgetPrivate;

/// One plugin element, as IKavraBrowserListener::OnPluginCreated announces it
/// and IKavraBrowser::GetPluginWidgets lists it.
///
/// The handle holds the live element: position, attributes, style and
/// visibility answer for the page as it is now. A handle kept after its page
/// changed or its browser went answers for an element in no page (a zero
/// rectangle, empty script results) and keeps its own user data and
/// full-screen flag. The library does not draw plugin content of its own
/// (the engine paints it into the browser's surface), so the pixel and input
/// operations have nothing to work on; they are kept for hosts built against
/// them.
///
/// Every operation runs on the library's thread and may be called from inside
/// any listener, events or timer callback. ExecuteJS runs page script
/// synchronously, which may itself call the listeners.
///
/// Hosts built against the original declarations, whose members (but
/// operator== and IsFullScreen) are not const, link to the contract forms at
/// the end of the class; each does exactly what its const form does.
class KAVRA_EXPORT KavraPluginWidget
{
public:
    /// A handle on no element, of no browser: geometry 0, empty strings,
    /// SetFullScreen only stores the flag.
    KavraPluginWidget();
    /// Wraps a record of the library's own making. Takes over the record's
    /// first reference when adopt is true, otherwise adds one. Hosts have no
    /// records to pass; d must not be null.
    KavraPluginWidget(KavraPluginWidgetPrivate *d, bool adopt);
    /// Shares the other handle's record.
    KavraPluginWidget(const KavraPluginWidget &other);
    /// Shares the other handle's record and lets go of the old one;
    /// assigning a handle to itself is safe.
    KavraPluginWidget &operator=(const KavraPluginWidget &other);
    /// Releases the record; the last handle on it frees it.
    virtual ~KavraPluginWidget();

    /// The shared record, owned by the handles that share it; never null.
    /// Only the library can read it.
    KavraPluginWidgetPrivate *data() const;
    /// True only for handles that share a record. Every handle the library
    /// gives out for one plugin instance shares its record, so the widget of
    /// OnPluginCreated equals its entry in GetPluginWidgets.
    bool operator==(const KavraPluginWidget &other) const;

    /// The engine's opaque handle of the plugin instance, null for a handle on
    /// no element. The host never dereferences or frees it.
    void *GetHandle() const;
    /// Left edge of the element in page coordinates: pixels of the main
    /// frame's document, unzoomed, as KavraHTMLControl::GetControlRect; 0 in
    /// no page.
    int GetX() const;
    /// Top edge, in the units of GetX.
    int GetY() const;
    /// Width in pixels, in the units of GetX.
    int GetWidth() const;
    /// Height in pixels, in the units of GetX.
    int GetHeight() const;
    /// The element's computed z-index; 0 when it is not a number (auto).
    int GetZIndex() const;
    /// The element's type attribute as UTF-8 (the MIME type the page asked
    /// for). An element without one, typed by its file only (an embed's src,
    /// an object's data such as movie.swf), gives the claimed type its file
    /// stands for (application/x-shockwave-flash); empty when neither.
    std::string GetMimeType() const;
    /// The id attribute as UTF-8; empty when it has none.
    std::string GetID() const;
    /// The name attribute as UTF-8; empty when it has none.
    std::string GetName() const;
    /// The tag name as the engine reports it ("EMBED", "OBJECT").
    std::string GetTagName() const;
    /// The value of the attribute name (read as Latin-1; null reads as the
    /// empty name) as UTF-8; empty when the element has no such attribute.
    std::string GetAttribute(const char *name) const;
    /// Sets the attribute name to value (both Latin-1; a null value sets the
    /// empty value).
    void SetAttribute(const char *name, const char *value) const;
    /// Whether the element has an attribute of that name, compared without
    /// regard to case.
    bool HasAttribute(const char *name) const;
    /// Runs script (Latin-1) with the element as this and answers its value
    /// as text, converted to Latin-1; empty on script errors, for undefined,
    /// and for a null script.
    std::string ExecuteJS(const char *script) const;
    /// true gives the element keyboard focus; false gives it to the main
    /// frame of the element's page (nothing when the element is in no page).
    void SetFocus(bool focus) const;
    /// Stores the host's pointer in the shared record, seen through every
    /// copy. The library never reads or frees it.
    void SetUserData(void *userData) const;
    /// The pointer of the last SetUserData; null at first.
    void *GetUserData() const;
    /// The flag of the last SetFullScreen through any copy; false at first.
    bool IsFullScreen() const;
    /// Stores the flag and, with fullScreen true, switches this element's
    /// browser to rendering the element alone: from then on
    /// IKavraBrowser::GetSurfaceData and GetSurfaceStride describe an image
    /// of the element's size (a new one, at a new address, each time an
    /// element goes full screen), painted and announced with OnDirty as the
    /// page is. fullScreen false returns the browser to the page, whichever
    /// of its widgets is asked. copy also copies each rendering into the
    /// element's image. The third argument is not read. A handle whose
    /// browser is gone (or that has none) only stores the flag.
    void SetFullScreen(bool fullScreen, bool copy, bool reserved) const;
    /// False when the element lies outside its frame's contents, or its
    /// computed display is none or visibility hidden; true otherwise (also
    /// when it is scrolled out of view).
    bool IsVisible() const;
    /// Always true: treat the plugin as changed whenever asked.
    bool IsDirty() const;
    /// Null: plugins have no pixels of their own in this library; read them
    /// from the browser's surface.
    const unsigned char *GetPixelData() const;
    /// 0, as there is no plugin image (see GetPixelData).
    int GetStride() const;
    /// 0, as there is no plugin image (see GetPixelData).
    unsigned int GetPixelRGBA(int x, int y) const;
    /// Does nothing: send pointer input to the page with IKavraBrowser::MouseMove.
    void MouseMove(int x, int y, int reserved) const;
    /// Does nothing: see IKavraBrowser::MouseDown.
    void MouseDown(int x, int y, int reserved) const;
    /// Does nothing: see IKavraBrowser::MouseUp.
    void MouseUp(int x, int y, int reserved) const;
    /// Does nothing: see IKavraBrowser::MouseClick.
    void MouseClick(int x, int y, int reserved) const;
    /// Does nothing: focus the element (SetFocus) and use IKavraBrowser::KeyDown.
    void HandleKey(int key, int modifiers) const;
    /// Does nothing.
    void Dump() const;

    /// \name Contract forms
    /// The members as hosts built against the original declarations call
    /// them: without const.
    //@{
    /// Does exactly what the const form of the same name does.
    KavraPluginWidgetPrivate *data();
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
    //@}

private:
    KavraPluginWidgetPrivate *d;
};

} // namespace KAVRA

#endif
