// Kinds of page controls, as the host compiles against them. The numbers are
// fixed; 3 names no kind and is never produced. Images, embeds, divs, objects
// and every other element are CONTROL_OTHER.
#ifndef KAVRA_CONTROLTYPE_H
#define KAVRA_CONTROLTYPE_H

namespace KAVRA {

/// What KavraHTMLControl::GetControlType answers.
enum ControlType {
    CONTROL_TEXT = 0, ///< text input, and every input type not listed below
    CONTROL_TEXTAREA = 1, ///< multi-line text area
    CONTROL_LABEL = 2, ///< label element
    CONTROL_SELECT = 4, ///< drop-down or list box
    CONTROL_BUTTON = 5, ///< button element; submit, reset, file, image and button inputs
    CONTROL_RADIO = 6, ///< radio button
    CONTROL_CHECKBOX = 7, ///< check box
    CONTROL_LINK = 8, ///< anchor element
    CONTROL_PASSWORD = 9, ///< password input
    CONTROL_OTHER = 10 ///< any other element, and a handle on no element
};

} // namespace KAVRA

#endif
