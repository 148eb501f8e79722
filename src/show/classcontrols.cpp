/*
 * Keeps the program-wide parameter library of range names and icons, the named value ranges of a
 * fixture's wheels, and macros of channel/value steps, and reads and writes all of them as XML
 * through pugixml. A range list's Define looks each name up in one library list, adds the names
 * that list lacks along with their icon, and may take a range's colour from one icon pixel. GetXML
 * writes the library's picture back beside each range. One TParameterLibraries lives in a
 * function-local static, and a reset hook registered during static initialisation empties it. A
 * number that does not fit its field stops reading with std::out_of_range.
 */
#include "show/classcontrols.h"

#include "common/dmxpublic.h"
#include "common/xmlutil.h"
#include "show/dmxcolors.h"

#include <cstring>
#include <stdexcept>

namespace {

// Reads an integer attribute that must fit a byte. A value of 256 or -1 throws std::out_of_range
// naming the attribute, so no value is ever wrapped into 0..255.
std::uint8_t byteAttribute(pugi::xml_node node, const char* name)
{
    const std::int32_t v = GetAttributeInteger(node, QString::fromLatin1(name));
    if (v < 0 || v > 255)
        throw std::out_of_range(std::string("attribute ") + name + " out of range 0..255");
    return static_cast<std::uint8_t>(v);
}

// A stored icon is 1024 letters; one letter stands for a one-colour icon; anything
// else reads as a white icon.
QString normalIcon(const QString& icon)
{
    if (icon.size() == ICON_LETTERS)
        return icon;
    // A single letter fills every position, so "K" becomes ICON_LETTERS copies of K.
    if (icon.size() == 1)
        return QString(ICON_LETTERS, icon.at(0));
    return QString(ICON_LETTERS, QChar(u'A'));
}

// The pixel at row 20, column 4 (counted from 1) names a colour wheel slot's colour.
constexpr int ICON_COLOR_LETTER = (20 - 1) * ICON_SIZE + (4 - 1);

TParameterLibraries& libraries()
{
    // Built on the first call. The reset hook only empties it and never destroys it, so references
    // handed out by ParameterLibrary() stay valid.
    static TParameterLibraries library;
    return library;
}

// Runs during static initialisation of this file and registers a global reset that clears all four
// library lists.
const bool registered = [] {
    RegisterGlobalsReset([] { libraries().Clear(); });
    return true;
}();

} // namespace

// ---- parameter library

const TDeviceParameter* TParameterLibrary::Find(const QString& Name) const
{
    // The pointer points into items_, so an Add that grows the vector or a Remove can move the
    // entry; use the pointer before changing the library.
    const int i = IndexOf(Name);
    return i < 0 ? nullptr : &items_[static_cast<std::size_t>(i)];
}

// Gives -1 for an unknown name. With duplicate names the first index wins, because index_ only
// keeps the first.
int TParameterLibrary::IndexOf(const QString& Name) const { return index_.value(Name, -1); }

void TParameterLibrary::Add(const QString& Name, const QString& Image)
{
    // Duplicates are appended so items_ and images_ keep the same length. The index key is the
    // shortened name, and only the first entry of a name gets one.
    items_.push_back({ShortText(Name), Image});
    images_.append(TamorinImageToImage(Image));
    if (!index_.contains(items_.back().ParameterName))
        index_.insert(items_.back().ParameterName, static_cast<int>(items_.size()) - 1);
}

// Rebuilds the name table after a removal has shifted every later index down by one. For example,
// entries A, B, A map A to 0; after Remove(0) the list B, A maps A to 1.
void TParameterLibrary::reindex()
{
    index_.clear();
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (!index_.contains(items_[i].ParameterName))
            index_.insert(items_[i].ParameterName, static_cast<int>(i));
}

void TParameterLibrary::SetImage(int Index, const QString& Image)
{
    // Indices outside 0..Count()-1 are ignored without a message.
    if (Index < 0 || Index >= Count())
        return;
    items_[static_cast<std::size_t>(Index)].Image = Image;
    // The decoded picture is replaced together with the text, so entry k and picture k still
    // match.
    images_[Index] = TamorinImageToImage(Image);
}

void TParameterLibrary::Remove(int Index)
{
    if (Index < 0 || Index >= Count())
        return;
    items_.erase(items_.begin() + Index);
    images_.removeAt(Index);
    reindex();
}

void TParameterLibrary::Clear()
{
    items_.clear();
    images_.clear();
    index_.clear();
}

void TParameterLibraries::Clear()
{
    // Empties each of the four lists; the object itself stays, since ParameterLibrary() hands it
    // out by reference.
    Color.Clear();
    Gobo.Clear();
    Prisma.Clear();
    Special.Clear();
}

TParameterLibraries& ParameterLibrary()
{
    (void)registered;
    return libraries();
}

// ---- value ranges

void TDeviceParametersValues::AddParameterValue(const QString& Name, std::uint8_t Min, std::uint8_t Max,
                                                TColor Color)
{
    // No check is made for duplicate names or overlapping ranges. Name lookups then find the first
    // match, and GetParameter finds the first range in stored order.
    ParametersValues.push_back({ShortText(Name), Min, Max, Color});
}

void TDeviceParametersValues::DeleteParameterValues(const QString& Name)
{
    // Only the first match is erased. The loop returns at once, so the erased iterator is never
    // advanced.
    for (auto it = ParametersValues.begin(); it != ParametersValues.end(); ++it)
        if (it->ParameterName == Name) {
            ParametersValues.erase(it);
            return;
        }
}

std::uint8_t TDeviceParametersValues::GetValue(const QString& Name) const
{
    const TDeviceParameterValue* p = GetParameterByName(Name);
    // Returns the lower bound and not a value inside the range, so a result of 0 cannot tell a
    // missing name from a range that starts at 0.
    return p ? p->MinValue : 0;
}

bool TDeviceParametersValues::IsInList(const QString& Name) const { return GetParameterByName(Name) != nullptr; }

const TDeviceParameterValue* TDeviceParametersValues::GetParameterByName(const QString& Name) const
{
    for (const TDeviceParameterValue& p : ParametersValues)
        if (p.ParameterName == Name)
            return &p;
    return nullptr;
}

const TDeviceParameterValue* TDeviceParametersValues::GetParameter(std::uint8_t Value) const
{
    // Ranges are checked in stored order. With ranges 0..10 and 5..20, a value of 7 gives the
    // first one.
    for (const TDeviceParameterValue& p : ParametersValues)
        if (p.MinValue <= Value && Value <= p.MaxValue)
            return &p;
    return nullptr;
}

void TDeviceParametersValues::GetXML(pugi::xml_node Node, const QString& ElementName,
                                     const TParameterLibrary& Library) const
{
    pugi::xml_node list = AddChild(Node, ElementName);
    for (const TDeviceParameterValue& p : ParametersValues) {
        pugi::xml_node e = AddChild(list, QStringLiteral("parameter"));
        SetAttributeString(e, QStringLiteral("name"), p.ParameterName);
        SetAttributeInteger(e, QStringLiteral("value"), p.MinValue);
        SetAttributeInteger(e, QStringLiteral("maxvalue"), p.MaxValue);
        SetAttributeInteger(e, QStringLiteral("colori"), static_cast<std::int32_t>(p.ColorI));
        // The image written is the library's picture, and only for names the library holds, so a
        // range's own icon is never written without it.
        if (const TDeviceParameter* entry = Library.Find(p.ParameterName))
            SetAttributeString(e, QStringLiteral("image"), entry->Image);
    }
}

void TDeviceParametersValues::Define(pugi::xml_node Node, TParameterLibrary& Library, bool ColorFromIcon)
{
    // Replaces the list entirely: earlier ranges are lost even when Node holds no parameter
    // children.
    ParametersValues.clear();
    for (pugi::xml_node e : ElementChildren(Node)) {
        // Children with any other element name are skipped.
        if (std::strcmp(e.name(), "parameter") != 0)
            continue;
        const QString name = ShortText(GetAttributeString(e, QStringLiteral("name")));
        // The picture (a kilobyte of text) is read only when something needs it:
        // most ranges name an entry the library already has.
        const pugi::xml_attribute image = e.attribute("image");
        auto icon = [&image] { return normalIcon(image ? QString::fromUtf8(image.value()) : QString()); };
        const std::uint8_t min = byteAttribute(e, "value");
        // A missing maxvalue makes a one-value range, so value 12 alone gives 12..12. An
        // out-of-range value throws and keeps the ranges read so far.
        const std::uint8_t max = HasAttribute(e, QStringLiteral("maxvalue")) ? byteAttribute(e, "maxvalue") : min;
        // 0 stands for no colour, so a stored colour of 0 counts as missing and may be replaced
        // from the icon.
        TColor color = 0;
        if (HasAttribute(e, QStringLiteral("colori")))
            color = static_cast<TColor>(GetAttributeInteger(e, QStringLiteral("colori")));
        // A name the library already holds shows, and is written with, the library's
        // picture, not this element's: the colour comes from that picture, so a range
        // written without a colour reads back with the colour it had.
        const TDeviceParameter* known = Library.Find(name);
        if (ColorFromIcon && color == 0)
            color = TamorinCToC((known ? normalIcon(known->Image) : icon()).at(ICON_COLOR_LETTER));
        if (!known)
            Library.Add(name, icon());
        ParametersValues.push_back({name, min, max, color});
    }
}

// ---- macros

void TMacroItem::Define(pugi::xml_node Node)
{
    // Both attributes are optional; a missing one leaves its field as it was.
    if (HasAttribute(Node, QStringLiteral("channel"))) {
        std::int64_t channel = GetAttributeInteger(Node, QStringLiteral("channel"));
        const std::int32_t universe = GetAttributeInteger(Node, QStringLiteral("universe"));
        // The universe is folded into one flat channel, in 64-bit arithmetic, before the range
        // check. For example, universe 1 and channel 3 give UNIVERSE_SIZE + 3.
        channel += static_cast<std::int64_t>(universe) * UNIVERSE_SIZE;
        if (channel < 0 || channel > 65535)
            throw std::out_of_range("macro item channel out of range 0..65535");
        Channel = static_cast<std::uint16_t>(channel);
    }
    if (HasAttribute(Node, QStringLiteral("value")))
        Value = byteAttribute(Node, "value");
}

void TMacroItem::GetXML(pugi::xml_node Node) const
{
    pugi::xml_node e = AddChild(Node, QStringLiteral("item"));
    // Only the flat channel is written; no universe attribute is written.
    SetAttributeInteger(e, QStringLiteral("channel"), Channel);
    SetAttributeInteger(e, QStringLiteral("value"), Value);
}

void TMacro::Add(std::int32_t Channel, std::uint8_t Value)
{
    if (Channel < 0 || Channel > 65535)
        throw std::out_of_range("macro step channel out of range 0..65535");
    MacroItems.push_back({static_cast<std::uint16_t>(Channel), Value});
}

void TMacro::Remove(std::int32_t Channel)
{
    // Removes only the first step on that channel; other steps on the same channel stay.
    for (auto it = MacroItems.begin(); it != MacroItems.end(); ++it)
        if (it->Channel == Channel) {
            MacroItems.erase(it);
            return;
        }
}

const TMacroItem* TMacro::Get(std::int32_t Channel) const
{
    // Searched from the back, so with two steps on channel 7 the later one is returned. That is
    // the value a replay in order leaves on the channel.
    for (auto it = MacroItems.rbegin(); it != MacroItems.rend(); ++it)
        if (it->Channel == Channel)
            return &*it;
    return nullptr;
}

void TMacro::Define(pugi::xml_node Node)
{
    if (HasAttribute(Node, QStringLiteral("macroname")))
        MacroName = ShortText(GetAttributeString(Node, QStringLiteral("macroname")));
    // The four tags and Func are set on every read. The name, display name, mode, stage and state
    // keep their previous values when their attribute is absent.
    Tag1 = GetAttributeBoolean(Node, QStringLiteral("tag1"));
    Tag2 = GetAttributeBoolean(Node, QStringLiteral("tag2"));
    Tag3 = GetAttributeBoolean(Node, QStringLiteral("tag3"));
    Tag4 = GetAttributeBoolean(Node, QStringLiteral("tag4"));
    Func = 0;
    if (HasAttribute(Node, QStringLiteral("func")))
        Func = byteAttribute(Node, "func");
    if (HasAttribute(Node, QStringLiteral("displayname")))
        DisplayName = ShortText(GetAttributeString(Node, QStringLiteral("displayname")));
    // What a quick macro does is kept too; files without it read as before.
    if (HasAttribute(Node, QStringLiteral("mode")))
        Mode = byteAttribute(Node, "mode");
    if (HasAttribute(Node, QStringLiteral("stage")))
        Stage = GetAttributeInteger(Node, QStringLiteral("stage"));
    if (HasAttribute(Node, QStringLiteral("state")))
        State = GetAttributeInteger(Node, QStringLiteral("state"));
    // Steps are replaced entirely, and every element child of items is read as a step, whatever
    // its name.
    MacroItems.clear();
    for (pugi::xml_node e : ElementChildren(FindNode(Node, QStringLiteral("items")))) {
        TMacroItem item;
        item.Define(e);
        MacroItems.push_back(item);
    }
}

void TMacro::GetXML(pugi::xml_node Node) const
{
    // Every attribute is written, even empty ones, so Define finds each of them on the way back.
    pugi::xml_node e = AddChild(Node, QStringLiteral("macro"));
    SetAttributeString(e, QStringLiteral("macroname"), MacroName);
    SetAttributeBoolean(e, QStringLiteral("tag1"), Tag1);
    SetAttributeBoolean(e, QStringLiteral("tag2"), Tag2);
    SetAttributeBoolean(e, QStringLiteral("tag3"), Tag3);
    SetAttributeBoolean(e, QStringLiteral("tag4"), Tag4);
    SetAttributeInteger(e, QStringLiteral("func"), Func);
    SetAttributeString(e, QStringLiteral("displayname"), DisplayName);
    SetAttributeInteger(e, QStringLiteral("mode"), Mode);
    SetAttributeInteger(e, QStringLiteral("stage"), Stage);
    SetAttributeInteger(e, QStringLiteral("state"), State);
    pugi::xml_node items = AddChild(e, QStringLiteral("items"));
    for (const TMacroItem& item : MacroItems)
        item.GetXML(items);
}

TMacro* TMacros::Get(const QString& Name) const
{
    // Add allows duplicate names; the last macro of a name is found because the search runs from
    // the back.
    for (auto it = Macros.rbegin(); it != Macros.rend(); ++it)
        if ((*it)->MacroName == Name)
            return it->get();
    return nullptr;
}

TMacro* TMacros::Add(const QString& Name)
{
    // Each macro is held by unique_ptr, so the returned pointer stays valid when later macros are
    // added. It lasts until Remove or Define erases the macro.
    auto macro = std::make_unique<TMacro>();
    macro->MacroName = ShortText(Name);
    Macros.push_back(std::move(macro));
    return Macros.back().get();
}

void TMacros::Remove(const QString& Name)
{
    for (auto it = Macros.begin(); it != Macros.end(); ++it)
        if ((*it)->MacroName == Name) {
            // Removes only the first macro of that name, while Get returns the last one.
            Macros.erase(it);
            return;
        }
}

void TMacros::Rename(const QString& OldName, const QString& NewName)
{
    for (auto& m : Macros)
        if (m->MacroName == OldName) {
            // The new name is shortened like any other name. No check is made against names
            // already in use.
            m->MacroName = ShortText(NewName);
            return;
        }
}

void TMacros::Define(pugi::xml_node Node)
{
    // Old macros are destroyed first, which ends any pointer obtained from Get or Add. Every
    // element child becomes a macro, whatever its element name.
    Macros.clear();
    for (pugi::xml_node e : ElementChildren(Node)) {
        auto macro = std::make_unique<TMacro>();
        macro->Define(e);
        Macros.push_back(std::move(macro));
    }
}

void TMacros::GetXML(pugi::xml_node Node) const
{
    pugi::xml_node e = AddChild(Node, QStringLiteral("macros"));
    for (const auto& m : Macros)
        m->GetXML(e);
}
