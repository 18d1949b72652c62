// Text in any language, as an on-screen keyboard or an input method types
// it: InsertText commits UTF-8 text into the focused element, and
// SetCompositionText shows the text being composed until it is committed or
// cancelled. Bytes that are not UTF-8 type nothing at all.
#include "LoadedPage.h"

#include <Kavra.h>

#include <QtTest>

using namespace KAVRA;
using namespace KAVRA::Test;

namespace {

const char Mixed[] = "\xe2\x82\xac \xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82 "
                     "\xe6\xbc\xa2\xe5\xad\x97"; // "€ Привет 漢字"

struct Fields : LoadedPage
{
    Fields()
        : LoadedPage("text/fields.html")
    { }

    // The element's text as UTF-8 bytes.
    std::string valueOf(const QString &id)
    {
        return browser->ExecuteJavaScript(("valueOf('" + id + "')").toLatin1().constData());
    }
    void focus(const QString &id) { js("document.getElementById('" + id + "').focus()"); }
    QString seen() { return js("seen.join(' ')"); }
};

} // namespace

Q_DECLARE_METATYPE(std::string)

class tst_TextInput : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void textReachesEveryKindOfField_data();
    void textReachesEveryKindOfField();
    void compositionThenCommit();
    void emptyCompositionCancels();
    void nothingFocusedTypesNothing();
    void invalidUtf8TypesNothing_data();
    void invalidUtf8TypesNothing();
};

void tst_TextInput::textReachesEveryKindOfField_data()
{
    QTest::addColumn<QString>("id");
    QTest::newRow("input") << "input";
    QTest::newRow("textarea") << "textarea";
    QTest::newRow("contenteditable") << "editable";
}

void tst_TextInput::textReachesEveryKindOfField()
{
    QFETCH(QString, id);
    Fields page;
    QVERIFY(page.loaded);
    page.focus(id);
    page.browser->InsertText(Mixed);
    QCOMPARE(page.valueOf(id), std::string(Mixed));
    // An input method's commit: text events, no keys.
    QCOMPARE(page.seen(), QStringLiteral("textInput input"));
    // Eleven characters, then one outside the basic plane: two UTF-16 units,
    // as in any browser.
    page.browser->InsertText("\xf0\x9f\x98\x80");
    QCOMPARE(page.valueOf(id), std::string(Mixed) + "\xf0\x9f\x98\x80");
    QCOMPARE(page.js("valueOf('" + id + "').length"), QStringLiteral("13"));
}

void tst_TextInput::compositionThenCommit()
{
    Fields page;
    QVERIFY(page.loaded);
    page.focus("input");
    page.browser->SetCompositionText("\xe6\xbc\xa2\xe5\xad\x97"); // 漢字
    QCOMPARE(page.valueOf("input"), std::string("\xe6\xbc\xa2\xe5\xad\x97"));
    page.browser->SetCompositionText("\xe6\xbc\xa2"); // 漢 replaces it
    QCOMPARE(page.valueOf("input"), std::string("\xe6\xbc\xa2"));
    page.browser->InsertText("\xe6\xbc\xa2\xe5\xad\x97!");
    QCOMPARE(page.valueOf("input"), std::string("\xe6\xbc\xa2\xe5\xad\x97!"));
    const QString seen = page.seen();
    QVERIFY2(seen.startsWith("compositionstart compositionupdate"), qPrintable(seen));
    QVERIFY2(seen.contains("compositionend"), qPrintable(seen));
    QVERIFY2(seen.endsWith("input"), qPrintable(seen));
    QVERIFY2(!seen.contains("keydown"), qPrintable(seen));
}

void tst_TextInput::emptyCompositionCancels()
{
    Fields page;
    QVERIFY(page.loaded);
    page.focus("textarea");
    page.browser->InsertText("x");
    page.browser->SetCompositionText("abc");
    QCOMPARE(page.valueOf("textarea"), std::string("xabc"));
    page.browser->SetCompositionText("");
    QCOMPARE(page.valueOf("textarea"), std::string("x"));
    // With nothing being composed an empty composition changes nothing.
    page.browser->SetCompositionText("");
    QCOMPARE(page.valueOf("textarea"), std::string("x"));
    page.browser->InsertText("y");
    QCOMPARE(page.valueOf("textarea"), std::string("xy"));
}

void tst_TextInput::nothingFocusedTypesNothing()
{
    Fields page;
    QVERIFY(page.loaded);
    page.browser->InsertText(Mixed);
    page.browser->SetCompositionText("abc");
    page.browser->SetCompositionText("");
    QCOMPARE(page.valueOf("input"), std::string());
    QCOMPARE(page.valueOf("editable"), std::string());
    QCOMPARE(page.js("document.getElementById('plain').textContent"), QStringLiteral("plain"));
    QCOMPARE(page.seen(), QString());
}

void tst_TextInput::invalidUtf8TypesNothing_data()
{
    QTest::addColumn<std::string>("bytes");
    QTest::newRow("stray continuation byte") << std::string("a\x80z");
    QTest::newRow("truncated at the end") << std::string("ok\xe2\x82");
    QTest::newRow("truncated in the middle") << std::string("\xe2\x82z");
    QTest::newRow("encoded zero (overlong)") << std::string("a\xc0\x80z");
    QTest::newRow("overlong slash") << std::string("\xe0\x80\xaf");
    QTest::newRow("surrogate half") << std::string("\xed\xa0\x80");
    QTest::newRow("beyond U+10FFFF") << std::string("\xf4\x90\x80\x80");
    QTest::newRow("byte 0xff") << std::string("\xff");
    QTest::newRow("Latin-1, not UTF-8") << std::string("caf\xe9");
}

void tst_TextInput::invalidUtf8TypesNothing()
{
    QFETCH(std::string, bytes);
    Fields page;
    QVERIFY(page.loaded);
    page.focus("input");
    page.browser->InsertText(bytes.c_str());
    page.browser->SetCompositionText(bytes.c_str());
    QCOMPARE(page.valueOf("input"), std::string());
    QCOMPARE(page.seen(), QString());
    // The field still takes valid text afterwards.
    page.browser->InsertText("ok");
    QCOMPARE(page.valueOf("input"), std::string("ok"));
}

KAVRA_HOST_TEST_MAIN(tst_TextInput)
#include "tst_textinput.moc"
