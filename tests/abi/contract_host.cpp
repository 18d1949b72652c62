// A host built as the contract's hosts are: C++03, with the value handles
// declared exactly as the contract declares them (contract/, no const on
// their members). It links against the built library and calls every member
// of both handles on elements of a loaded page.
#include "contract/KavraHTMLControl.h"
#include "contract/KavraPluginWidget.h"

#include <Kavra.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

using namespace KAVRA;

// The contract's declarations are the ones in effect: next to the library's
// const forms these names would be overloaded, and their address ambiguous.
typedef char ContractDeclarationsInEffect[sizeof(&KavraHTMLControl::GetControlType)
    + sizeof(&KavraPluginWidget::GetID)];

namespace {

int failures = 0;

void check(bool ok, const char *what, int line)
{
    if (!ok) {
        std::printf("FAIL line %d: %s\n", line, what);
        ++failures;
    }
}

#define CHECK(condition) check((condition), #condition, __LINE__)

bool loaded(IKavraBrowser *browser)
{
    return browser->ExecuteJavaScript("document.readyState") == "complete"
        && !browser->GetPluginWidgets().empty();
}

void exerciseControl(KavraHTMLControl control)
{
    KavraHTMLControl copy(control);
    CHECK(copy == control);
    CHECK(control.data() != 0);
    CHECK(control.GetControlType() == CONTROL_EMBED);
    CHECK(control.GetControlId() == "movie");
    int x = -1, y = -1, width = -1, height = -1;
    control.GetControlRect(&x, &y, &width, &height);
    CHECK(x == 10 && y == 20 && width == 120 && height == 60);
    width = -1;
    control.GetZoomRect(0, 0, &width, 0);
    CHECK(width > 0);
    CHECK(control.GetControlText().empty());
    control.SetCaretAtEndOfControl();
    CHECK(!control.IsControlSelected());
    CHECK(!control.IsClickable());
    control.Focus();
    control.HasFocus();
    control.SetStyleProperty("left", "15px");
    CHECK(control.GetStyleProperty("left") == "15px");
    std::string tag, inputType;
    CHECK(KavraHTMLControl::ConvertKavraTypeToQTagAndType(CONTROL_PASSWORD, tag, inputType));
    CHECK(tag == "input" && inputType == "password");
}

void exerciseWidget(KavraPluginWidget widget)
{
    KavraPluginWidget copy(widget);
    CHECK(copy == widget);
    CHECK(widget.data() != 0);
    widget.GetHandle();
    CHECK(widget.GetX() == 10);
    CHECK(widget.GetY() == 20);
    CHECK(widget.GetWidth() == 120);
    CHECK(widget.GetHeight() == 60);
    CHECK(widget.GetZIndex() == 0);
    CHECK(widget.GetMimeType() == "application/x-kavra-plugin");
    CHECK(widget.GetName() == "movie-name");
    CHECK(widget.GetTagName() == "EMBED");
    CHECK(widget.GetAttribute("src") == "movie.swf");
    widget.SetAttribute("data-seen", "yes");
    CHECK(widget.HasAttribute("DATA-SEEN"));
    CHECK(widget.ExecuteJS("this.getAttribute('data-seen')") == "yes");
    widget.SetFocus(true);
    widget.SetFocus(false);
    int tag = 0;
    widget.SetUserData(&tag);
    CHECK(copy.GetUserData() == &tag);
    CHECK(!widget.IsFullScreen());
    widget.SetFullScreen(true, false, false);
    CHECK(copy.IsFullScreen());
    widget.SetFullScreen(false, false, false);
    CHECK(widget.IsVisible());
    CHECK(widget.IsDirty());
    CHECK(widget.GetPixelData() == 0);
    CHECK(widget.GetStride() == 0);
    CHECK(widget.GetPixelRGBA(0, 0) == 0);
    widget.MouseMove(1, 1, 0);
    widget.MouseDown(1, 1, 0);
    widget.MouseUp(1, 1, 0);
    widget.MouseClick(1, 1, 0);
    widget.HandleKey(13, 0);
    widget.Dump();
}

} // namespace

int main(int argc, char **argv)
{
    BrowserManager manager;
    manager.Initialize(argc, argv);
    IKavraBrowser *browser = manager.CreateBrowser();
    if (!browser) {
        std::printf("FAIL: no browser\n");
        return 1;
    }
    browser->Init(640, 480, 0, 0, false, 0);
    browser->LoadURL(KAVRA_TEST_PAGE);
    for (int i = 0; i < 1000 && !loaded(browser); ++i) {
        manager.PumpEvents();
        usleep(10000);
    }
    if (!loaded(browser)) {
        std::printf("FAIL: %s did not load\n", KAVRA_TEST_PAGE);
        return 1;
    }

    std::vector<KavraPluginWidget> widgets = browser->GetPluginWidgets();
    KavraPluginWidget movie;
    for (size_t i = 0; i < widgets.size(); ++i) {
        if (widgets[i].GetID() == "movie")
            movie = widgets[i];
    }
    CHECK(movie.GetID() == "movie");
    exerciseWidget(movie);
    exerciseControl(browser->HitTest(20, 30));

    manager.DestroyBrowser(browser, true);
    manager.Shutdown(true);
    if (failures)
        return 1;
    std::printf("contract host ran\n");
    return 0;
}
