#pragma once
// The settings file "config.xml" and the other decisions of start-up and
// shut-down that need no window: the version text of "ver.dat", the splash
// label, panel sizes, the caption and where the show of the first argument lies.

#include <QByteArray>
#include <QString>
#include <pugixml.hpp>

#include <cstdint>
#include <string>

class TInterfacesInfo;

// The settings document: read once at start, kept whole in memory (unknown
// attributes and children included), written once at the orderly close.
class TSettings {
public:
    TSettings();
    TSettings(const TSettings&) = delete;
    TSettings& operator=(const TSettings&) = delete;

    // Reads FileName. A missing file gives an empty root "config". A file that
    // cannot be read also gives an empty root, but is logged as an error and is
    // kept beside the new one as FileName + ".bad" when Save writes.
    void Load(const QString& FileName);
    // The same for the bytes of the file FileName, already read; ReadError, when not
    // empty, says why the file could not be read (Bytes are then not looked at).
    void LoadBytes(const QByteArray& Bytes, const QString& FileName, const QString& ReadError);
    // The document as Save writes it.
    std::string Text() const;
    // Writes the whole document through a temporary file renamed into place.
    // False (and a log line) on failure; the previous file then stays as it was.
    bool Save(const QString& FileName);

    // The root element "config" (WPConfigNode).
    pugi::xml_node Root() const { return root_; }
    pugi::xml_document& Document() { return doc_; }
    // The file given to Load could not be read.
    bool Unreadable() const { return unreadable_; }

    // Attribute values with the default taken when the attribute is missing. A
    // present attribute reads as the common XML helpers read it ("42 " is 0).
    bool Bool(const char* Name, bool Default) const;
    std::int32_t Int(const char* Name, std::int32_t Default) const;
    QString String(const char* Name) const;
    bool Has(const char* Name) const;
    void SetBool(const char* Name, bool Value);
    void SetInt(const char* Name, std::int32_t Value);
    void SetString(const char* Name, const QString& Value);

    // The child "interfaces" (found ignoring case); null when there is none.
    pugi::xml_node InterfacesNode() const;
    // Removes every "interfaces" child and appends a new one, filled by Interfaces.
    void ReplaceInterfaces(const TInterfacesInfo& Interfaces);

    static QString BadFileName(const QString& FileName) { return FileName + QStringLiteral(".bad"); }
    static QString TempFileName(const QString& FileName) { return FileName + QStringLiteral(".tmp"); }

private:
    pugi::xml_document doc_;
    pugi::xml_node root_;
    bool unreadable_ = false;
    QString unreadableFile_;
};

// The first line of BaseDir + "ver.dat" (at most 255 characters), "200?" when
// the file does not exist.
QString ReadVersion(const QString& BaseDir);
// The version text of the first line of Text (the bytes of "ver.dat").
QString VersionFromText(const QByteArray& Text);
// The splash label: first character, ".", characters 2 to 4; missing ones are empty.
QString VersionLabel(const QString& Version);
// A stored panel size when it is a non-zero number, else trunc(0.2 x Total) or
// trunc(0.3 x Total) as the caller's Fraction (in tenths) says.
std::int32_t PanelSize(std::int32_t Stored, std::int32_t Total, int Tenths);
// The window caption: the program title alone, or with " | " and the open show.
QString MainCaption(const QString& Program, const QString& FileName);
// The show file the first argument names: the argument itself when it is a
// file, else the file of that name in BaseDir + "shows/"; a name without extension
// is then tried with ".korvshow" appended, the same two ways; empty when none is.
QString FirstShowFile(const QString& Argument, const QString& BaseDir);
