// KavraHTMLControl exactly as the original contract declares it: every member
// but operator== without const. It carries the library header's include
// guard, so a host that includes it first compiles against these
// declarations alone and links to the symbols they name.
#ifndef KAVRA_KAVRAHTMLCONTROL_H
#define KAVRA_KAVRAHTMLCONTROL_H

#include "ControlType.h"
#include "KavraExport.h"

#include <string>

namespace KAVRA {

class KavraHTMLControlPrivate;

class KAVRA_EXPORT KavraHTMLControl
{
public:
    KavraHTMLControl();
    KavraHTMLControl(KavraHTMLControlPrivate *d, bool adopt);
    KavraHTMLControl(const KavraHTMLControl &other);
    KavraHTMLControl &operator=(const KavraHTMLControl &other);
    virtual ~KavraHTMLControl();

    KavraHTMLControlPrivate *data();
    bool operator==(const KavraHTMLControl &other) const;

    ControlType GetControlType();
    void GetControlRect(int *x, int *y, int *width, int *height);
    void GetZoomRect(int *x, int *y, int *width, int *height);
    std::string GetControlId();
    std::string GetControlText();
    void SetCaretAtEndOfControl();
    bool IsControlSelected();
    bool IsClickable();
    void Focus();
    bool HasFocus();
    std::string GetStyleProperty(std::string name);
    void SetStyleProperty(std::string name, std::string value);

    static bool ConvertKavraTypeToQTagAndType(
        ControlType type, std::string &tag, std::string &inputType);

private:
    KavraHTMLControlPrivate *d;
};

} // namespace KAVRA

#endif
