#include "UnitTestMain.h"

#include "KavraHTMLControl.h"
#include "engines/qtwebkit/ElementControl.h"

#include <QWebFrame>
#include <QWebPage>

using namespace KAVRA;

namespace {

KavraHTMLControl controlFor(const QWebElement &element)
{
    return KavraHTMLControl(new ElementControl(element), true);
}

} // namespace

class tst_HTMLControl : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void classify_data();
    void classify();
    void convert_data();
    void convert();
    void handleIdentity();
    void emptyHandle();
    void controlText_data();
    void controlText();
    void caretAfterMultiByteText();
    void checkedState_data();
    void checkedState();
    void styleProperties();
    void controlRect();
    void mapThroughFramesAndZoom();

private:
    QWebElement element(const QString &selector) const
    {
        return m_page->mainFrame()->findFirstElement(selector);
    }
    void setHtml(const QString &html);

    std::unique_ptr<QWebPage> m_page;
};

void tst_HTMLControl::setHtml(const QString &html)
{
    m_page.reset(new QWebPage);
    m_page->setViewportSize(QSize(640, 480));
    m_page->mainFrame()->setHtml(html);
}

void tst_HTMLControl::classify_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("type");

    QTest::newRow("input-no-type") << "<input>" << int(CONTROL_TEXT);
    QTest::newRow("input-text") << "<input type=text>" << int(CONTROL_TEXT);
    QTest::newRow("input-TEXT") << "<input type=TEXT>" << int(CONTROL_TEXT);
    QTest::newRow("input-empty-type") << "<input type=''>" << int(CONTROL_TEXT);
    QTest::newRow("input-hidden") << "<input type=hidden>" << int(CONTROL_TEXT);
    QTest::newRow("input-email") << "<input type=email>" << int(CONTROL_TEXT);
    QTest::newRow("input-search") << "<input type=search>" << int(CONTROL_TEXT);
    QTest::newRow("input-password") << "<input type=Password>" << int(CONTROL_PASSWORD);
    QTest::newRow("input-checkbox") << "<input type=checkbox>" << int(CONTROL_CHECKBOX);
    QTest::newRow("input-radio") << "<input type=RADIO>" << int(CONTROL_RADIO);
    QTest::newRow("input-submit") << "<input type=submit>" << int(CONTROL_BUTTON);
    QTest::newRow("input-reset") << "<input type=reset>" << int(CONTROL_BUTTON);
    QTest::newRow("input-file") << "<input type=file>" << int(CONTROL_BUTTON);
    QTest::newRow("input-Image") << "<input type=Image>" << int(CONTROL_BUTTON);
    QTest::newRow("input-button") << "<input type=button>" << int(CONTROL_BUTTON);
    QTest::newRow("button") << "<button>b</button>" << int(CONTROL_BUTTON);
    QTest::newRow("select") << "<select><option>o</option></select>" << int(CONTROL_SELECT);
    QTest::newRow("textarea") << "<textarea></textarea>" << int(CONTROL_TEXTAREA);
    QTest::newRow("label") << "<label>l</label>" << int(CONTROL_LABEL);
    QTest::newRow("a-with-href") << "<a href='x'>x</a>" << int(CONTROL_LINK);
    QTest::newRow("a-without-href") << "<a name='x'>x</a>" << int(CONTROL_LINK);
    QTest::newRow("img") << "<img>" << int(CONTROL_IMAGE);
    QTest::newRow("embed") << "<embed type='application/x-none'>" << int(CONTROL_EMBED);
    QTest::newRow("div") << "<div>d</div>" << int(CONTROL_DIV);
    QTest::newRow("DIV-upper") << "<DIV>d</DIV>" << int(CONTROL_DIV);
    QTest::newRow("object") << "<object type='application/x-none'></object>" << int(CONTROL_OBJECT);
    QTest::newRow("span") << "<span>s</span>" << int(CONTROL_OTHER);
    QTest::newRow("table") << "<table><tr><td>t</td></tr></table>" << int(CONTROL_OTHER);
    QTest::newRow("p") << "<p>p</p>" << int(CONTROL_OTHER);
}

void tst_HTMLControl::classify()
{
    QFETCH(QString, html);
    QFETCH(int, type);

    setHtml("<body>" + html + "</body>");
    const QWebElement first = element("body > *");
    QVERIFY(!first.isNull());
    QCOMPARE(int(controlFor(first).GetControlType()), type);
}

void tst_HTMLControl::convert_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("known");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("inputType");

    QTest::newRow("text") << int(CONTROL_TEXT) << true << "input"
                          << "text";
    QTest::newRow("textarea") << int(CONTROL_TEXTAREA) << true << "textarea"
                              << "";
    QTest::newRow("label") << int(CONTROL_LABEL) << true << "label"
                           << "";
    QTest::newRow("select") << int(CONTROL_SELECT) << true << "select"
                            << "";
    QTest::newRow("button") << int(CONTROL_BUTTON) << true << "input"
                            << "submit";
    QTest::newRow("radio") << int(CONTROL_RADIO) << true << "input"
                           << "radio";
    QTest::newRow("checkbox") << int(CONTROL_CHECKBOX) << true << "input"
                              << "checkbox";
    QTest::newRow("link") << int(CONTROL_LINK) << true << "a"
                          << "";
    QTest::newRow("password") << int(CONTROL_PASSWORD) << true << "input"
                              << "password";
    QTest::newRow("image") << int(CONTROL_IMAGE) << true << "img"
                           << "";
    QTest::newRow("embed") << int(CONTROL_EMBED) << true << "embed"
                           << "";
    QTest::newRow("div") << int(CONTROL_DIV) << true << "div"
                         << "";
    // Rejected kinds leave the tag alone.
    QTest::newRow("object") << int(CONTROL_OBJECT) << false << "untouched"
                            << "";
    QTest::newRow("other") << int(CONTROL_OTHER) << false << "untouched"
                           << "";
    QTest::newRow("3") << 3 << false << "untouched"
                       << "";
    QTest::newRow("15") << 15 << false << "untouched"
                        << "";
    QTest::newRow("negative") << -1 << false << "untouched"
                              << "";
}

void tst_HTMLControl::convert()
{
    QFETCH(int, type);
    QFETCH(bool, known);
    QFETCH(QString, tag);
    QFETCH(QString, inputType);

    std::string tagOut = "untouched";
    std::string inputTypeOut = "stale";
    QCOMPARE(
        KavraHTMLControl::ConvertKavraTypeToQTagAndType(ControlType(type), tagOut, inputTypeOut),
        known);
    QCOMPARE(QString::fromStdString(tagOut), tag);
    QCOMPARE(QString::fromStdString(inputTypeOut), inputType);
}

void tst_HTMLControl::handleIdentity()
{
    setHtml("<body><input id=a></body>");
    const QWebElement input = element("#a");

    KavraHTMLControl first = controlFor(input);
    const KavraHTMLControl second = controlFor(input);
    QVERIFY(!(first == second));

    KavraHTMLControl copy(first);
    QVERIFY(copy == first);
    QCOMPARE(first.data()->ref, 2);
    {
        KavraHTMLControl assigned;
        assigned = first;
        QVERIFY(assigned == first);
        QCOMPARE(first.data()->ref, 3);
        assigned = assigned;
        QCOMPARE(first.data()->ref, 3);
    }
    QCOMPARE(first.data()->ref, 2);

    // A handle that does not adopt adds its own reference.
    KavraHTMLControl shared(first.data(), false);
    QCOMPARE(first.data()->ref, 3);
    QVERIFY(shared == first);

    first = second;
    QCOMPARE(copy.data()->ref, 2);
    QCOMPARE(second.data()->ref, 2);
    QCOMPARE(copy.GetControlId(), std::string("a"));
}

void tst_HTMLControl::emptyHandle()
{
    const KavraHTMLControl empty;
    QCOMPARE(empty.GetControlType(), CONTROL_OTHER);
    QCOMPARE(empty.GetControlId(), std::string());
    QCOMPARE(empty.GetControlText(), std::string());
    QVERIFY(!empty.IsControlSelected());
    QVERIFY(!empty.IsClickable());
    QVERIFY(!empty.HasFocus());
    QCOMPARE(empty.GetStyleProperty("color"), std::string());
    empty.Focus();
    empty.SetCaretAtEndOfControl();
    empty.SetStyleProperty("color", "red");
    int x = -1, y = -1, width = -1, height = -1;
    empty.GetControlRect(&x, &y, &width, &height);
    QCOMPARE(QRect(x, y, width, height), QRect(0, 0, 0, 0));
    empty.GetControlRect(nullptr, nullptr, nullptr, nullptr);
    empty.GetZoomRect(&x, &y, &width, &height);
    QCOMPARE(QRect(x, y, width, height), QRect(0, 0, 1024, 768));
}

void tst_HTMLControl::controlText_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("text");

    QTest::newRow("input-attribute") << "<input id=c value='abc'>"
                                     << ""
                                     << "abc";
    QTest::newRow("input-typed-value") << "<input id=c value='abc'>"
                                       << "this.value = 'typed'"
                                       << "typed";
    QTest::newRow("textarea") << "<textarea id=c>some notes</textarea>"
                              << ""
                              << "some notes";
    QTest::newRow("select-selected-option")
        << "<select id=c><option value=a>A</option><option value=b selected>B</option></select>"
        << ""
        << "b";
    QTest::newRow("utf8") << "<input id=c>" << QString::fromUtf8("this.value = 'Grüße €'")
                          << QString::fromUtf8("Grüße €");
    // A div has no value property: the attribute answers.
    QTest::newRow("div-attribute") << "<div id=c value='from attribute'></div>"
                                   << ""
                                   << "from attribute";
    QTest::newRow("div-no-value") << "<div id=c>text</div>"
                                  << ""
                                  << "";
}

void tst_HTMLControl::controlText()
{
    QFETCH(QString, html);
    QFETCH(QString, script);
    QFETCH(QString, text);

    setHtml("<body>" + html + "</body>");
    QWebElement control = element("#c");
    if (!script.isEmpty())
        control.evaluateJavaScript(script);
    QCOMPARE(QString::fromStdString(controlFor(control).GetControlText()), text);
}

void tst_HTMLControl::caretAfterMultiByteText()
{
    setHtml(QString::fromUtf8("<body><input id=c value='abcdé'><textarea id=t>x€</textarea>"
                              "<input id=box type=checkbox></body>"));
    QWebElement input = element("#c");
    QCOMPARE(controlFor(input).GetControlText().size(), size_t(6));
    input.evaluateJavaScript("this.setSelectionRange(1, 2)");
    controlFor(input).SetCaretAtEndOfControl();
    QCOMPARE(input.evaluateJavaScript("this.selectionStart").toInt(), 5);
    QCOMPARE(input.evaluateJavaScript("this.selectionEnd").toInt(), 5);

    QWebElement area = element("#t");
    controlFor(area).SetCaretAtEndOfControl();
    QCOMPARE(area.evaluateJavaScript("this.selectionStart").toInt(), 2);
    QCOMPARE(area.evaluateJavaScript("this.selectionEnd").toInt(), 2);

    // No selection support: nothing happens, nothing fails.
    controlFor(element("#box")).SetCaretAtEndOfControl();
}

void tst_HTMLControl::checkedState_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("checked");

    QTest::newRow("checkbox-unchecked") << "<input id=c type=checkbox>"
                                        << "" << false;
    QTest::newRow("checkbox-attribute") << "<input id=c type=checkbox checked>"
                                        << "" << true;
    QTest::newRow("checkbox-checked-by-script") << "<input id=c type=checkbox>"
                                                << "this.checked = true" << true;
    // The property wins over the attribute once script has changed it.
    QTest::newRow("checkbox-unchecked-by-script") << "<input id=c type=checkbox checked>"
                                                  << "this.checked = false" << false;
    QTest::newRow("radio-checked") << "<input id=c type=radio checked>"
                                   << "" << true;
    QTest::newRow("div-checked-attribute") << "<div id=c checked='checked'></div>"
                                           << "" << true;
    QTest::newRow("div-empty-checked-attribute") << "<div id=c checked=''></div>"
                                                 << "" << false;
    QTest::newRow("div-no-attribute") << "<div id=c></div>"
                                      << "" << false;
}

void tst_HTMLControl::checkedState()
{
    QFETCH(QString, html);
    QFETCH(QString, script);
    QFETCH(bool, checked);

    setHtml("<body>" + html + "</body>");
    QWebElement control = element("#c");
    if (!script.isEmpty())
        control.evaluateJavaScript(script);
    QCOMPARE(controlFor(control).IsControlSelected(), checked);
}

void tst_HTMLControl::styleProperties()
{
    setHtml("<head><style>#c { color: rgb(0, 128, 0); }</style></head>"
            "<body><div id=c>c</div></body>");
    const KavraHTMLControl control = controlFor(element("#c"));
    QCOMPARE(control.GetStyleProperty("color"), std::string("rgb(0, 128, 0)"));
    control.SetStyleProperty("color", "rgb(255, 0, 0)");
    QCOMPARE(control.GetStyleProperty("color"), std::string("rgb(255, 0, 0)"));
    QCOMPARE(element("#c").attribute("style"), QString("color: rgb(255, 0, 0);"));
    QCOMPARE(control.GetStyleProperty("no-such-property"), std::string());
}

void tst_HTMLControl::controlRect()
{
    setHtml("<body style='margin: 0'><div id=c style='position: absolute; left: 30px; top: "
            "60px; width: 100px; height: 40px'></div>"
            "<div style='height: 3000px'></div></body>");
    const KavraHTMLControl control = controlFor(element("#c"));
    int x = -1, y = -1, width = -1, height = -1;
    control.GetControlRect(&x, &y, &width, &height);
    QCOMPARE(QRect(x, y, width, height), QRect(30, 60, 100, 40));

    // Page coordinates: the main frame's scrolling does not move them.
    m_page->mainFrame()->setScrollPosition(QPoint(0, 50));
    control.GetControlRect(&x, &y, &width, &height);
    QCOMPARE(QRect(x, y, width, height), QRect(30, 60, 100, 40));

    // Only the pointers given are written.
    int onlyWidth = -1;
    control.GetControlRect(nullptr, nullptr, &onlyWidth, nullptr);
    QCOMPARE(onlyWidth, 100);
    control.GetControlRect(nullptr, nullptr, nullptr, nullptr);

    // At zoom 2.0 the engine lays the element out 200 by 80 pixels; the
    // rectangle stays in unzoomed units.
    m_page->mainFrame()->setScrollPosition(QPoint(0, 0));
    m_page->mainFrame()->setZoomFactor(2.0);
    QCOMPARE(element("#c").geometry(), QRect(60, 120, 200, 80));
    control.GetControlRect(&x, &y, &width, &height);
    QCOMPARE(QRect(x, y, width, height), QRect(30, 60, 100, 40));
    m_page->mainFrame()->setZoomFactor(0.5);
    control.GetControlRect(&x, &y, &width, &height);
    QCOMPARE(QRect(x, y, width, height), QRect(30, 60, 100, 40));
}

void tst_HTMLControl::mapThroughFramesAndZoom()
{
    setHtml("<body style='margin: 0'><div style='height: 100px'></div>"
            "<iframe style='position: absolute; left: 40px; top: 30px; width: 300px; "
            "height: 200px; border: 0' srcdoc=\"<body style='margin: 0'>"
            "<div style='height: 500px'></div><input id=inner style='margin: 0'>"
            "<div style='height: 500px'></div></body>\"></iframe>"
            "<div style='height: 3000px'></div></body>");
    QVERIFY(QTest::qWaitFor([&] { return m_page->mainFrame()->childFrames().size() == 1; }));
    QWebFrame *child = m_page->mainFrame()->childFrames().at(0);
    QVERIFY(QTest::qWaitFor([&] { return !child->findFirstElement("#inner").isNull(); }));
    const QWebElement inner = child->findFirstElement("#inner");
    const QRect own = inner.geometry();
    QCOMPARE(own.topLeft(), QPoint(0, 500));

    child->setScrollPosition(QPoint(0, 450));
    m_page->mainFrame()->setScrollPosition(QPoint(0, 20));
    const QRect page = ElementControl::mapElementRect(inner, own, ElementControl::PageCoordinates);
    QCOMPARE(page, own.translated(40, 30 - 450));
    const QRect view = ElementControl::mapElementRect(inner, own, ElementControl::ViewCoordinates);
    QCOMPARE(view, own.translated(40, 30 - 450 - 20));

    // The zoom scales the frames too; the mapping takes it out again.
    child->setScrollPosition(QPoint(0, 0));
    m_page->mainFrame()->setScrollPosition(QPoint(0, 0));
    m_page->mainFrame()->setZoomFactor(2.0);
    QCOMPARE(inner.geometry().topLeft(), QPoint(0, 1000));
    QCOMPARE(
        ElementControl::mapElementRect(inner, inner.geometry(), ElementControl::PageCoordinates)
            .topLeft(),
        QPoint(40, 530));
}

KAVRA_UNIT_TEST_MAIN(tst_HTMLControl)

#include "tst_htmlcontrol.moc"
