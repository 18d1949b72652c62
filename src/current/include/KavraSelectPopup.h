// A drop-down list the page wants to open, handed to the host as data so that
// the host draws it (IKavraBrowserEvents::OnSelectPopupShown) and answers with
// IKavraBrowser::AnswerSelectPopup. Plain values: copy what you keep.
#ifndef KAVRA_KAVRASELECTPOPUP_H
#define KAVRA_KAVRASELECTPOPUP_H

#include "KavraHTMLControl.h"

#include <string>
#include <vector>

namespace KAVRA {

/// One choice of a select list, in the order the page lists them.
struct KavraSelectOption
{
    /// What the option shows (its label attribute when it has one), UTF-8,
    /// without the indentation the engine adds inside a group.
    std::string text;
    /// The label of the option group the option sits in, UTF-8; empty
    /// outside any group.
    std::string group;
    /// True when the option or its group is disabled; an answer that chooses
    /// it is ignored.
    bool disabled;
};

/// A select list the page opened and the host is asked to draw.
struct KavraSelectPopup
{
    /// Names this opening of the list; answers name it. Ids are never reused
    /// within the process, so an answer to a list that has closed since
    /// matches nothing and is ignored.
    int popupId;
    /// The select element (CONTROL_SELECT). Copy the handle to keep it.
    KavraHTMLControl element;
    /// The options, without the group headings; AnswerSelectPopup takes an
    /// index into this list.
    std::vector<KavraSelectOption> options;
    /// Index into options of the option selected now, or -1 when none is.
    int selectedIndex;
    /// The element's box in surface pixels (scrolling, frames and zoom
    /// applied): where the host draws the list, usually just below.
    int x;
    /// See x.
    int y;
    /// See x.
    int width;
    /// See x.
    int height;
};

} // namespace KAVRA

#endif
