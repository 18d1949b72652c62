// Kinds of page controls, as the host compiles against them. The numbers are
// fixed; 3 names no kind and is never produced.
#ifndef KAVRA_CONTROLTYPE_H
#define KAVRA_CONTROLTYPE_H

namespace KAVRA {

enum ControlType {
    CONTROL_TEXT = 0,
    CONTROL_TEXTAREA = 1,
    CONTROL_LABEL = 2,
    CONTROL_SELECT = 4,
    CONTROL_BUTTON = 5,
    CONTROL_RADIO = 6,
    CONTROL_CHECKBOX = 7,
    CONTROL_LINK = 8,
    CONTROL_PASSWORD = 9,
    CONTROL_IMAGE = 10,
    CONTROL_EMBED = 11,
    CONTROL_DIV = 12,
    CONTROL_OBJECT = 13,
    CONTROL_OTHER = 14
};

} // namespace KAVRA

#endif
