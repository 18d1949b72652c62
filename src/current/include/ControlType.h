/// \file
/// Kinds of page controls, as the host compiles against them.
#ifndef KAVRA_CONTROLTYPE_H
#define KAVRA_CONTROLTYPE_H

namespace KAVRA {

/// The kind of a KavraHTMLControl (KavraHTMLControl::GetControlType) and the
/// kind IKavraBrowser::GetHTMLControls lists. The numbers are fixed; 3 names
/// no kind and is never produced.
enum ControlType {
    /// A text input; also every input type not named below (hidden, search,
    /// email, ...) and an input without a type. GetHTMLControls lists every
    /// input for it.
    CONTROL_TEXT = 0,
    /// A multi-line text area.
    CONTROL_TEXTAREA = 1,
    /// A label element.
    CONTROL_LABEL = 2,
    /// A drop-down or list box (select element).
    CONTROL_SELECT = 4,
    /// Any button: inputs of type submit, reset, file, image and button, and
    /// the button element. GetHTMLControls lists every input for it.
    CONTROL_BUTTON = 5,
    /// A radio button. GetHTMLControls lists every input for it.
    CONTROL_RADIO = 6,
    /// A check box. GetHTMLControls lists every input for it.
    CONTROL_CHECKBOX = 7,
    /// An anchor element.
    CONTROL_LINK = 8,
    /// A password input. GetHTMLControls lists every input for it.
    CONTROL_PASSWORD = 9,
    /// An image element.
    CONTROL_IMAGE = 10,
    /// An embed element.
    CONTROL_EMBED = 11,
    /// A div element.
    CONTROL_DIV = 12,
    /// An object element; GetHTMLControls lists none (it has no tag to look
    /// up, see KavraHTMLControl::ConvertKavraTypeToQTagAndType).
    CONTROL_OBJECT = 13,
    /// Any other element, and a handle on no element; GetHTMLControls lists
    /// none.
    CONTROL_OTHER = 14
};

} // namespace KAVRA

#endif
