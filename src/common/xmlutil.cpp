/*
 * Implements the XML rules over pugixml. Element names match with ASCII case folding through
 * CompareNames, and attribute names match exactly. Numbers are parsed strictly and read 0 on
 * failure, and channel arrays go straight between bytes and hex text. Every getter and setter
 * accepts a null node: the scalar getters then give empty, 0 or false, and the setters write
 * nothing.
 */
#include "common/xmlutil.h"

#include "common/names.h"

#include <QByteArray>
#include <QLocale>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <limits>

bool XmlNestedDeeperThan(pugi::xml_node Node, int MaxDepth)
{
    if (!Node)
        return false;
    // Walks the tree through its links, so a nest of any depth costs no stack.
    int depth = 0;
    pugi::xml_node n = Node.first_child();
    while (n) {
        if (n.type() == pugi::node_element) {
            // An element here sits at depth+1, and one level past MaxDepth decides at once: with
            // MaxDepth 1, any grandchild element returns true.
            if (depth + 1 > MaxDepth)
                return true;
            // Entering an element's children raises depth by one; leaf elements are passed over
            // like any other node.
            if (pugi::xml_node child = n.first_child()) {
                ++depth;
                n = child;
                continue;
            }
        }
        // Climbs out of finished subtrees, lowering depth once per level, but stops at Node's own
        // children so the walk never leaves Node's tree.
        while (n && !n.next_sibling() && n.parent() != Node) {
            n = n.parent();
            --depth;
        }
        n = n ? n.next_sibling() : pugi::xml_node();
    }
    return false;
}

QString XmlTooDeepText()
{
    return QStringLiteral("elements nested deeper than %1").arg(MAX_XML_DEPTH);
}

pugi::xml_node FindNode(pugi::xml_node Node, const QString& Name)
{
    if (!Node)
        return {};
    // Name is encoded once and then matched byte-wise against each element child; the first match
    // in document order wins.
    const QByteArray utf8 = Name.toUtf8();
    const std::string_view name(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    for (pugi::xml_node child : ElementChildren(Node))
        if (CompareNames(std::string_view(child.name()), name) == 0)
            return child;
    return {};
}

bool HasAttribute(pugi::xml_node Node, const QString& Name)
{
    return Node && Node.attribute(Name.toUtf8().constData());
}

pugi::xml_node AddChild(pugi::xml_node Node, const QString& Name)
{
    if (!Node)
        return {};
    return Node.append_child(Name.toUtf8().constData());
}

pugi::xml_node AddChild(pugi::xml_document& Doc, pugi::xml_node Node, const QString& Name)
{
    // A null Node means the document itself, so the first call creates the root element.
    pugi::xml_node parent = Node ? Node : static_cast<pugi::xml_node>(Doc);
    return parent.append_child(Name.toUtf8().constData());
}

QString GetAttributeString(pugi::xml_node Node, const QString& Name)
{
    if (!Node)
        return {};
    pugi::xml_attribute a = Node.attribute(Name.toUtf8().constData());
    return a ? QString::fromUtf8(a.value()) : QString();
}

std::optional<std::int32_t> StrToIntStrict(const QString& text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    // Only leading blanks and tabs are skipped; any other character, trailing blanks included,
    // makes the text no number.
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    if (i >= n)
        return std::nullopt;
    std::int64_t value = 0;
    // The limit is 2147483648 for a negative number, so "-2147483648" is accepted while
    // "2147483648" is refused.
    const std::int64_t limit = negative ? -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min())
                                        : std::numeric_limits<std::int32_t>::max();
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // The value is accumulated in 64 bits and checked after each digit, so even a long run of
        // digits cannot overflow before it is refused.
        value = value * 10 + (c - u'0');
        if (value > limit)
            return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

std::int32_t StrToIntDef0(const QString& text)
{
    // Blank text reads 0 at once; otherwise any failure of the strict reading, such as "12x", also
    // gives 0.
    if (text.trimmed().isEmpty())
        return 0;
    return StrToIntStrict(text).value_or(0);
}

std::int32_t GetAttributeInteger(pugi::xml_node Node, const QString& Name)
{
    return StrToIntDef0(GetAttributeString(Node, Name));
}

bool GetAttributeBoolean(pugi::xml_node Node, const QString& Name)
{
    if (!Node)
        return false;
    pugi::xml_attribute a = Node.attribute(Name.toUtf8().constData());
    // Any ASCII case of "true" reads true; every other value, or no attribute at all, reads false.
    return a && CompareNames(std::string_view(a.value()), std::string_view("TRUE")) == 0;
}

double GetAttributeFloat(pugi::xml_node Node, const QString& Name)
{
    QString text = GetAttributeString(Node, Name);
    // A decimal comma becomes a point and the C locale parses, so "1,5" and "1.5" both read 1.5 on
    // any machine; a failed parse reads 0.0.
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok ? value : 0.0;
}

void SetAttributeString(pugi::xml_node Node, const QString& Name, const QString& Value)
{
    if (!Node)
        return;
    const QByteArray name = Name.toUtf8();
    pugi::xml_attribute a = Node.attribute(name.constData());
    if (!a)
        a = Node.append_attribute(name.constData());
    a.set_value(Value.toUtf8().constData());
}

void SetAttributeDMXArray(pugi::xml_node Node, const QString& Name, const TDMXArray& Values)
{
    SetAttributeDMXArray(Node, Name.toUtf8().constData(), Values);
}

void SetAttributeDMXArray(pugi::xml_node Node, const char* Name, const TDMXArray& Values)
{
    if (!Node)
        return;
    // Two hex characters per channel plus the terminator; the converter returns how many it wrote,
    // which is where the null goes.
    char text[2 * CHANNEL_COUNT + 1];
    text[ChannelValuesToHexAscii(Values.data(), CHANNEL_COUNT, text)] = '\0';
    pugi::xml_attribute a = Node.attribute(Name);
    if (!a)
        a = Node.append_attribute(Name);
    a.set_value(text);
}

void SetAttributeInteger(pugi::xml_node Node, const char* Name, std::int32_t Value)
{
    if (!Node)
        return;
    pugi::xml_attribute a = Node.attribute(Name);
    if (!a)
        a = Node.append_attribute(Name);
    // Sixteen bytes hold the longest 32-bit value (eleven characters with its sign) plus the
    // terminator written at the returned end.
    char text[16];
    *std::to_chars(text, text + sizeof text - 1, Value).ptr = '\0';
    a.set_value(text);
}

void GetAttributeDMXArray(pugi::xml_node Node, const QString& Name, TDMXArray& Values)
{
    const pugi::xml_attribute a = Node ? Node.attribute(Name.toUtf8().constData()) : pugi::xml_attribute();
    const char* text = a ? a.value() : "";
    std::size_t length = 0;
    bool ascii = true;
    // Text whose bytes are all below 0x80 goes straight to the hex reader; any multi-byte UTF-8
    // takes the QString route.
    for (; text[length] != '\0'; ++length)
        ascii = ascii && static_cast<unsigned char>(text[length]) < 0x80;
    if (ascii)
        HexAsciiToChannelValues(Values.data(), CHANNEL_COUNT, text, length);
    else // the length counts characters, not bytes
        StringToDMXArray(Values, QString::fromUtf8(text, static_cast<qsizetype>(length)));
}

void SetAttributeInteger(pugi::xml_node Node, const QString& Name, std::int32_t Value)
{
    SetAttributeString(Node, Name, QString::number(Value));
}

void SetAttributeBoolean(pugi::xml_node Node, const QString& Name, bool Value)
{
    SetAttributeString(Node, Name, Value ? QStringLiteral("True") : QStringLiteral("False"));
}

void SetAttributeFloat(pugi::xml_node Node, const QString& Name, double Value)
{
    // Always "." in the file, whatever the locale.
    SetAttributeString(Node, Name, QString::number(Value, 'g', 15));
}

void AppendAttributeString(pugi::xml_node Node, const char* Name, const QString& Value)
{
    // There is no search for an existing attribute, so two calls with one name leave two
    // attributes.
    if (Node)
        Node.append_attribute(Name).set_value(Value.toUtf8().constData());
}

void AppendAttributeInteger(pugi::xml_node Node, const char* Name, std::int32_t Value)
{
    if (!Node)
        return;
    char text[16];
    *std::to_chars(text, text + sizeof text - 1, Value).ptr = '\0';
    Node.append_attribute(Name).set_value(text);
}

void AppendAttributeBoolean(pugi::xml_node Node, const char* Name, bool Value)
{
    if (Node)
        Node.append_attribute(Name).set_value(Value ? "True" : "False");
}

void AppendAttributeDMXArray(pugi::xml_node Node, const char* Name, const TDMXArray& Values)
{
    if (!Node)
        return;
    char text[2 * CHANNEL_COUNT + 1];
    text[ChannelValuesToHexAscii(Values.data(), CHANNEL_COUNT, text)] = '\0';
    Node.append_attribute(Name).set_value(text);
}
