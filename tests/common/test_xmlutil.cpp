/*
 * Tests the pugixml helpers: finding children by name without case, walking only element children,
 * reading and writing typed attributes, channel arrays stored as hex text, append writers that
 * must match the set writers, and calls on null nodes. The parse helper loads literal XML; the
 * save helper writes raw text so that whole documents can be compared as strings.
 */
#include "support/testsupport.h"

#include "common/xmlutil.h"

#include <limits>
#include <sstream>
#include <string>

namespace {

pugi::xml_document parse(const char* text)
{
    pugi::xml_document doc;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
    // returning void.
    EXPECT_TRUE(doc.load_string(text));
    return doc;
}

std::string save(const pugi::xml_document& doc)
{
    std::ostringstream out;
    // Raw output without the XML declaration leaves no indentation or header, so saved documents
    // compare as exact strings.
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration);
    return out.str();
}

TEST(XmlFindNode, MatchesElementNamesWithoutCaseAndReturnsTheFirst)
{
    // The comment comes first and two case variants follow; FindNode skips the comment and returns
    // the first element matching without case, so both lookups read n=1.
    const auto doc = parse("<r><!--devices--><devices n='1'/><DEVICES n='2'/><other/></r>");
    const pugi::xml_node root = doc.first_child();
    EXPECT_EQ(GetAttributeInteger(FindNode(root, QStringLiteral("DEVICES")), QStringLiteral("n")), 1);
    EXPECT_EQ(GetAttributeInteger(FindNode(root, QStringLiteral("devices")), QStringLiteral("n")), 1);
    EXPECT_FALSE(FindNode(root, QStringLiteral("devs")));
    EXPECT_FALSE(FindNode(pugi::xml_node(), QStringLiteral("devices")));
    // An element with no children finds nothing, just like a null node.
    EXPECT_FALSE(FindNode(root.child("other"), QStringLiteral("x")));
}

TEST(XmlElementChildren, SkipsCommentsTextAndProcessingInstructions)
{
    pugi::xml_document doc;
    // parse_pi and parse_comments are needed so those nodes exist in the tree at all; otherwise
    // skipping them would prove nothing.
    ASSERT_TRUE(doc.load_string("<r> text <!--c--><a/><?pi x?>\n<b/> tail </r>", pugi::parse_default | pugi::parse_pi
                                                                                        | pugi::parse_comments));
    QStringList names;
    for (pugi::xml_node n : ElementChildren(doc.first_child()))
        names << QString::fromUtf8(n.name());
    EXPECT_EQ(names, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    int count = 0;
    // A null node gives an empty range, so the loop body never runs.
    for (pugi::xml_node n : ElementChildren(pugi::xml_node())) {
        (void)n;
        ++count;
    }
    EXPECT_EQ(count, 0);
}

TEST(XmlAttributes, NamesAreCaseSensitive)
{
    const auto doc = parse("<e name='x'/>");
    const pugi::xml_node e = doc.first_child();
    EXPECT_TRUE(HasAttribute(e, QStringLiteral("name")));
    EXPECT_FALSE(HasAttribute(e, QStringLiteral("Name")));
    // A missing attribute, including one differing only in case, reads as an empty string.
    EXPECT_EQ(GetAttributeString(e, QStringLiteral("Name")), QString());
    EXPECT_EQ(GetAttributeString(e, QStringLiteral("name")), QStringLiteral("x"));
}

TEST(XmlAttributes, IntegerReading)
{
    struct Case {
        const char* text;
        int expected;
    } cases[] = {
        {"42", 42}, {" 42", 42}, {"\t42", 42}, {"-7", -7}, {"+8", 8}, {"0", 0},
        {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
        {"42 ", 0}, {"", 0}, {"   ", 0}, {"abc", 0}, {"1.5", 0}, {"2147483648", 0},
        {"-2147483649", 0}, {"99999999999999999999999", 0}, {"0x10", 0}, {"$10", 0}, {"-", 0}, {"+", 0},
        {"- 5", 0}, {"4 2", 0},
    };
    // The rows accept leading whitespace and a sign, but the rest must be plain decimal digits.
    // Trailing spaces, inner spaces, fractions, hex forms and values outside the int32 range all
    // read 0. The minimum is written as -2147483647 - 1 because the literal 2147483648 does not
    // fit an int.
    for (const Case& c : cases) {
        pugi::xml_document doc;
        pugi::xml_node e = doc.append_child("e");
        e.append_attribute("v").set_value(c.text);
        EXPECT_EQ(GetAttributeInteger(e, QStringLiteral("v")), c.expected) << '"' << c.text << '"';
    }
    const auto doc = parse("<e/>");
    EXPECT_EQ(GetAttributeInteger(doc.first_child(), QStringLiteral("v")), 0);
}

TEST(XmlAttributes, BooleanReading)
{
    struct Case {
        const char* text;
        bool expected;
    } cases[] = {
        {"True", true}, {"TRUE", true}, {"true", true}, {"tRuE", true},
        {"1", false}, {"yes", false}, {" True", false}, {"True ", false}, {"", false}, {"False", false},
    };
    // Only "true" in any letter case reads true; there is no trimming, and "1" and "yes" read
    // false.
    for (const Case& c : cases) {
        pugi::xml_document doc;
        pugi::xml_node e = doc.append_child("e");
        e.append_attribute("v").set_value(c.text);
        EXPECT_EQ(GetAttributeBoolean(e, QStringLiteral("v")), c.expected) << '"' << c.text << '"';
    }
    EXPECT_FALSE(GetAttributeBoolean(parse("<e/>").first_child(), QStringLiteral("v")));
}

TEST(XmlAttributes, WritingFormsAndRoundTrips)
{
    pugi::xml_document doc;
    // A null parent makes the new element the document root.
    pugi::xml_node e = AddChild(doc, pugi::xml_node(), QStringLiteral("root"));
    SetAttributeInteger(e, QStringLiteral("i"), -15);
    SetAttributeBoolean(e, QStringLiteral("t"), true);
    SetAttributeBoolean(e, QStringLiteral("f"), false);
    SetAttributeString(e, QStringLiteral("s"), QString::fromUtf8("Açaí \"<&>\"\n\ttab"));
    SetAttributeFloat(e, QStringLiteral("x"), 1.5);
    // Setting an existing attribute replaces its value in place, which is why i comes first in the
    // expected text with 7.
    SetAttributeInteger(e, QStringLiteral("i"), 7); // replaces, keeps its place
    // Booleans are written as True and False, and accented letters as raw UTF-8 bytes. The literal
    // is split after each escape because a hex escape would otherwise swallow the following "a",
    // which is itself a hex digit.
    const std::string start("<root i=\"7\" t=\"True\" f=\"False\" s=\"A\xC3\xA7" "a\xC3\xAD");
    EXPECT_EQ(save(doc).substr(0, start.size()), start);

    pugi::xml_document back;
    ASSERT_TRUE(back.load_string(save(doc).c_str()));
    const pugi::xml_node r = back.first_child();
    EXPECT_EQ(GetAttributeInteger(r, QStringLiteral("i")), 7);
    EXPECT_TRUE(GetAttributeBoolean(r, QStringLiteral("t")));
    EXPECT_FALSE(GetAttributeBoolean(r, QStringLiteral("f")));
    EXPECT_EQ(GetAttributeString(r, QStringLiteral("s")), QString::fromUtf8("Açaí \"<&>\"\n\ttab"));
    EXPECT_DOUBLE_EQ(GetAttributeFloat(r, QStringLiteral("x")), 1.5);
    // Reloading and saving again gives identical text, so nothing is lost or re-escaped
    // differently.
    EXPECT_EQ(save(back), save(doc));
}

TEST(XmlAttributes, ChannelArraysAsHexText)
{
    pugi::xml_document doc;
    pugi::xml_node n = doc.append_child("scene");
    TDMXArray a;
    a[2] = 0xAB;
    a[4096] = 1;
    SetAttributeDMXArray(n, "value", a);
    SetAttributeDMXArray(n, QStringLiteral("other"), TDMXArray());
    SetAttributeInteger(n, "time", -12);
    EXPECT_EQ(std::string(n.attribute("value").value()), DMXArrayToString(a).toStdString());
    EXPECT_EQ(std::string(n.attribute("other").value()), "");
    EXPECT_EQ(std::string(n.attribute("time").value()), "-12");
    TDMXArray back;
    // Prefilled with 5 so the read has to overwrite every element; the missing attribute then
    // resets the array to its default rather than leaving it as it was.
    back.fill(5);
    GetAttributeDMXArray(n, QStringLiteral("value"), back);
    EXPECT_EQ(back, a);
    GetAttributeDMXArray(n, QStringLiteral("missing"), back);
    EXPECT_EQ(back, TDMXArray());
    // Text beyond ASCII reads as its characters, as the QString form does: "é" is one
    // character (two bytes), so "0é" is an even text whose second digit reads as 15.
    n.append_attribute("accented").set_value("0\xC3\xA9");
    GetAttributeDMXArray(n, QStringLiteral("accented"), back);
    TDMXArray expected;
    StringToDMXArray(expected, QString::fromUtf8("0\xC3\xA9"));
    EXPECT_EQ(back, expected);
    EXPECT_EQ(back[1], 15);
}

TEST(XmlAttributes, AppendWritersWriteWhatTheSetWritersWrite)
{
    TDMXArray partial;
    partial[1] = 0x0F;
    partial[17] = 0xA0;
    TDMXArray full;
    full.fill(0xFF);
    full[4096] = 1;
    pugi::xml_document set;
    pugi::xml_document append;
    pugi::xml_node s = set.append_child("e");
    pugi::xml_node a = append.append_child("e");
    int n = 0;
    // Both documents get the same names a0, a1 and so on in the same order, so their saved texts
    // can be compared directly.
    const auto name = [&] { return "a" + std::to_string(n++); };
    for (std::int32_t v : {0, -15, 255, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()}) {
        const std::string k = name();
        SetAttributeInteger(s, QString::fromStdString(k), v);
        AppendAttributeInteger(a, k.c_str(), v);
    }
    for (bool v : {true, false}) {
        const std::string k = name();
        SetAttributeBoolean(s, QString::fromStdString(k), v);
        AppendAttributeBoolean(a, k.c_str(), v);
    }
    // The second value mixes escapable characters with a four-byte UTF-8 character, which QString
    // holds as a surrogate pair.
    for (const QString& v : {QString(), QString::fromUtf8("A\xC3\xA7" "a\xC3\xAD \"<&>'\n\ttab \xF0\x9F\x8E\xAD")}) {
        const std::string k = name();
        SetAttributeString(s, QString::fromStdString(k), v);
        AppendAttributeString(a, k.c_str(), v);
    }
    for (const TDMXArray* v : {&partial, &full}) {
        const std::string k = name();
        // The set side writes the array through DMXArrayToString, so the append writer must
        // produce exactly that text.
        SetAttributeString(s, QString::fromStdString(k), DMXArrayToString(*v));
        AppendAttributeDMXArray(a, k.c_str(), *v);
    }
    const std::string k = name();
    SetAttributeDMXArray(s, QString::fromStdString(k), TDMXArray());
    AppendAttributeDMXArray(a, k.c_str(), TDMXArray());
    // Every kind of value must come out as the same text from both writer families.
    EXPECT_EQ(save(append), save(set));

    const pugi::xml_node none;
    // On a null node the append writers only have to return without crashing.
    AppendAttributeString(none, "a", QStringLiteral("b"));
    AppendAttributeInteger(none, "a", 1);
    AppendAttributeBoolean(none, "a", true);
    AppendAttributeDMXArray(none, "a", full);
}

TEST(XmlAttributes, FloatsReadEitherSeparator)
{
    for (const char* text : {"1,5", "1.5"}) {
        pugi::xml_document doc;
        doc.append_child("e").append_attribute("v").set_value(text);
        EXPECT_DOUBLE_EQ(GetAttributeFloat(doc.first_child(), QStringLiteral("v")), 1.5) << text;
    }
    pugi::xml_document doc;
    doc.append_child("e").append_attribute("v").set_value("abc");
    // Text that is not a number and a missing attribute both read 0.
    EXPECT_EQ(GetAttributeFloat(doc.first_child(), QStringLiteral("v")), 0.0);
    EXPECT_EQ(GetAttributeFloat(doc.first_child(), QStringLiteral("missing")), 0.0);
}

TEST(XmlAttributes, NullNodesAreHarmless)
{
    const pugi::xml_node none;
    SetAttributeString(none, QStringLiteral("a"), QStringLiteral("b"));
    SetAttributeInteger(none, QStringLiteral("a"), 1);
    SetAttributeBoolean(none, QStringLiteral("a"), true);
    SetAttributeFloat(none, QStringLiteral("a"), 1.0);
    EXPECT_EQ(GetAttributeString(none, QStringLiteral("a")), QString());
    EXPECT_EQ(GetAttributeInteger(none, QStringLiteral("a")), 0);
    EXPECT_FALSE(GetAttributeBoolean(none, QStringLiteral("a")));
    EXPECT_FALSE(HasAttribute(none, QStringLiteral("a")));
    // A null parent gives back a null node.
    EXPECT_FALSE(AddChild(none, QStringLiteral("a")));
}

TEST(XmlAddChild, AppendsToTheNodeOrMakesTheRoot)
{
    pugi::xml_document doc;
    pugi::xml_node root = AddChild(doc, pugi::xml_node(), QStringLiteral("tamorin"));
    AddChild(root, QStringLiteral("a"));
    // With a parent given, the element goes under that parent instead of becoming a second root.
    AddChild(doc, root, QStringLiteral("b"));
    EXPECT_EQ(save(doc), std::string("<tamorin><a/><b/></tamorin>"));
    pugi::xml_document doc2;
    // Used as a plain node, the document itself is the parent, so the two-argument form creates
    // the root element.
    AddChild(static_cast<pugi::xml_node>(doc2), QStringLiteral("config"));
    EXPECT_EQ(save(doc2), std::string("<config/>"));
}

} // namespace
