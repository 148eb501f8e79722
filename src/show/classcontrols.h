#pragma once
// The named value ranges of a fixture's wheels, the parameter library that names
// them program-wide, and macros: named lists of channel/value steps, used both for
// a fixture's own macros (role channels) and for the quick macros F1 to F12
// (absolute channels).

#include "common/dmxcolor.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <vector>

// Reading stops with std::out_of_range when a number does not fit its field; what
// was read before stays.

struct TDeviceParameterValue {
    QString ParameterName;
    std::uint8_t MinValue = 0;
    std::uint8_t MaxValue = 0;
    TColor ColorI = 0; // 0: no colour given
};

// An entry of the parameter library: a range name and its icon text.
struct TDeviceParameter {
    QString ParameterName;
    QString Image;
};

// One list of the parameter library with its pictures: entry k and picture k always
// belong together, so they only change together.
class TParameterLibrary {
public:
    const std::vector<TDeviceParameter>& Items() const { return items_; }
    const QList<QImage>& Images() const { return images_; }
    int Count() const { return static_cast<int>(items_.size()); }
    // The entry of that name (exact), or nullptr.
    const TDeviceParameter* Find(const QString& Name) const;
    int IndexOf(const QString& Name) const;
    // Appends the entry and the picture of its icon.
    void Add(const QString& Name, const QString& Image);
    void SetImage(int Index, const QString& Image);
    void Remove(int Index);
    void Clear();

private:
    void reindex();

    std::vector<TDeviceParameter> items_;
    QList<QImage> images_;
    // The first entry of each name: a show reads one look-up per value range.
    QHash<QString, int> index_;
};

// The four lists of the parameter library. The program keeps one (ParameterLibrary());
// it lasts until the program ends and is emptied by a new show.
struct TParameterLibraries {
    TParameterLibrary Color;
    TParameterLibrary Gobo;
    TParameterLibrary Prisma;
    TParameterLibrary Special;
    void Clear();
};
TParameterLibraries& ParameterLibrary();

class TDeviceParametersValues {
public:
    std::vector<TDeviceParameterValue> ParametersValues;

    void AddParameterValue(const QString& Name, std::uint8_t Min, std::uint8_t Max, TColor Color);
    // Removes the first range of that name.
    void DeleteParameterValues(const QString& Name);
    // MinValue of the first range of that name; 0 when there is none.
    std::uint8_t GetValue(const QString& Name) const;
    bool IsInList(const QString& Name) const;
    const TDeviceParameterValue* GetParameterByName(const QString& Name) const;
    // The first range holding Value.
    const TDeviceParameterValue* GetParameter(std::uint8_t Value) const;

    // Appends an element ElementName holding one "parameter" per range.
    void GetXML(pugi::xml_node Node, const QString& ElementName, const TParameterLibrary& Library) const;
    // Reads the "parameter" children of Node; names the library lacks are added to it.
    // ColorFromIcon: a range without colour takes the colour of its icon's pixel at row 20, column 4.
    void Define(pugi::xml_node Node, TParameterLibrary& Library, bool ColorFromIcon);
};

struct TMacroItem {
    std::uint16_t Channel = 0;
    std::uint8_t Value = 0;

    void Define(pugi::xml_node Node);
    void GetXML(pugi::xml_node Node) const;
};

class TMacro {
public:
    std::vector<TMacroItem> MacroItems;
    QString MacroName;
    QString DisplayName;
    std::uint8_t Mode = 0; // quick macros: 0 channel values, 1 a function, 2 a stored state
    std::uint8_t Func = 0;
    std::int32_t Stage = 0;
    std::int32_t State = 0;
    bool Tag1 = false;
    bool Tag2 = false;
    bool Tag3 = false;
    bool Tag4 = false;

    // Channel must lie in 0..65535 (std::out_of_range otherwise).
    void Add(std::int32_t Channel, std::uint8_t Value);
    // Removes the first step of that channel.
    void Remove(std::int32_t Channel);
    // The last step of that channel, or nullptr.
    const TMacroItem* Get(std::int32_t Channel) const;

    void Define(pugi::xml_node Node);
    void GetXML(pugi::xml_node Node) const;
};

class TMacros {
public:
    std::vector<std::unique_ptr<TMacro>> Macros;

    // The last macro of that name, or nullptr.
    TMacro* Get(const QString& Name) const;
    TMacro* Add(const QString& Name);
    // Removes the first macro of that name.
    void Remove(const QString& Name);
    // Renames the first macro named OldName.
    void Rename(const QString& OldName, const QString& NewName);

    void Define(pugi::xml_node Node);
    // Appends a "macros" element holding every macro.
    void GetXML(pugi::xml_node Node) const;
};
