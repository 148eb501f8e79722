#pragma once
// Attribute access over pugixml with the program-wide rules: child elements are
// found without regard to ASCII case, attributes with case; a missing or malformed
// number reads 0; booleans are "True" and "False". The only place that converts
// between QString and the document's UTF-8.

#include "common/dmxpublic.h"

#include <QString>
#include <pugixml.hpp>

#include <cstdint>
#include <optional>
#include <string>

// Collects what pugixml writes, appended to Out.
class TXmlStringWriter : public pugi::xml_writer {
public:
    explicit TXmlStringWriter(std::string& Out) : out_(Out) {}
    void write(const void* Data, size_t Size) override { out_.append(static_cast<const char*>(Data), Size); }

private:
    std::string& out_;
};

// The first element child of Node named Name (ASCII letters compared without case).
pugi::xml_node FindNode(pugi::xml_node Node, const QString& Name);
bool HasAttribute(pugi::xml_node Node, const QString& Name);
// Appends a new element Name to Node (Node may be the document itself).
pugi::xml_node AddChild(pugi::xml_node Node, const QString& Name);
// Appends a new element Name to Node, or to Doc itself when Node is null.
pugi::xml_node AddChild(pugi::xml_document& Doc, pugi::xml_node Node, const QString& Name);

QString GetAttributeString(pugi::xml_node Node, const QString& Name);
std::int32_t GetAttributeInteger(pugi::xml_node Node, const QString& Name);
bool GetAttributeBoolean(pugi::xml_node Node, const QString& Name);
double GetAttributeFloat(pugi::xml_node Node, const QString& Name);

void SetAttributeString(pugi::xml_node Node, const QString& Name, const QString& Value);
// A channel array as the hex text of DMXArrayToString and StringToDMXArray, without
// going through a QString (a show holds thousands of them).
void SetAttributeDMXArray(pugi::xml_node Node, const QString& Name, const TDMXArray& Values);
// The same for names that are ASCII literals, without converting the name: a show
// writes these for each of its thousands of scenes.
void SetAttributeDMXArray(pugi::xml_node Node, const char* Name, const TDMXArray& Values);
void SetAttributeInteger(pugi::xml_node Node, const char* Name, std::int32_t Value);
void GetAttributeDMXArray(pugi::xml_node Node, const QString& Name, TDMXArray& Values);
void SetAttributeInteger(pugi::xml_node Node, const QString& Name, std::int32_t Value);
void SetAttributeBoolean(pugi::xml_node Node, const QString& Name, bool Value);
void SetAttributeFloat(pugi::xml_node Node, const QString& Name, double Value);

// Writers for an element this code has just created, each name written once: the
// attribute is appended without first looking for one of that name, which the Set
// writers do and which grows with the square of an element's attribute count. The
// text written is the same as the Set writers'.
void AppendAttributeString(pugi::xml_node Node, const char* Name, const QString& Value);
void AppendAttributeInteger(pugi::xml_node Node, const char* Name, std::int32_t Value);
void AppendAttributeBoolean(pugi::xml_node Node, const char* Name, bool Value);
void AppendAttributeDMXArray(pugi::xml_node Node, const char* Name, const TDMXArray& Values);

// The element children of Node in document order; comments, processing
// instructions and text are never items of a list.
class TElementRange {
public:
    explicit TElementRange(pugi::xml_node node) : node_(node) {}
    class iterator {
    public:
        explicit iterator(pugi::xml_node n) : n_(n) {}
        pugi::xml_node operator*() const { return n_; }
        iterator& operator++()
        {
            n_ = n_.next_sibling();
            while (n_ && n_.type() != pugi::node_element)
                n_ = n_.next_sibling();
            return *this;
        }
        bool operator!=(const iterator& o) const { return n_ != o.n_; }
        bool operator==(const iterator& o) const { return n_ == o.n_; }

    private:
        pugi::xml_node n_;
    };
    iterator begin() const
    {
        pugi::xml_node n = node_.first_child();
        while (n && n.type() != pugi::node_element)
            n = n.next_sibling();
        return iterator(n);
    }
    iterator end() const { return iterator(pugi::xml_node()); }

private:
    pugi::xml_node node_;
};
inline TElementRange ElementChildren(pugi::xml_node node) { return TElementRange(node); }

// Parses an integer the way the attribute reader does: optional leading blanks
// and tabs, an optional sign, then digits to the end of the text; 0 otherwise.
std::int32_t StrToIntDef0(const QString& text);
// The same reading, but telling a malformed or out-of-range text apart (nullopt);
// the empty text is no number either.
std::optional<std::int32_t> StrToIntStrict(const QString& text);

// No file of ours nests elements deeper than a few levels; a document nested deeper
// than this is refused as unreadable, so nothing read from outside can make a
// written-back file grow with its indentation.
constexpr int MAX_XML_DEPTH = 64;
// True when Node holds elements more than MaxDepth deep (Node's own element
// children are at depth 1; a document's root element is at depth 1). Never recursive.
bool XmlNestedDeeperThan(pugi::xml_node Node, int MaxDepth = MAX_XML_DEPTH);
// The reason given for such a document.
QString XmlTooDeepText();

// Conversions used by the XML layer and by callers holding raw UTF-8 names.
inline QString FromUtf8(const char* s) { return QString::fromUtf8(s); }
