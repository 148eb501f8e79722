#include "mainwindow/settings.h"

#include "common/classlog.h"
#include "common/dmxpublic.h"
#include "common/names.h"
#include "common/xmlutil.h"
#include "interfaces/classinterfaceinfo.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <string>
#include <vector>

namespace {
QString name(const char* n) { return QString::fromLatin1(n); }

// Replaces To in one step, so there is never a moment without the file.
bool replaceFile(const QString& From, const QString& To)
{
    return std::rename(QFile::encodeName(From).constData(), QFile::encodeName(To).constData()) == 0;
}
} // namespace

TSettings::TSettings()
{
    root_ = doc_.append_child("config");
}

void TSettings::Load(const QString& FileName)
{
    QFile file(FileName);
    if (!file.exists()) {
        doc_.reset();
        unreadable_ = false;
        unreadableFile_.clear();
        root_ = AddChild(doc_, pugi::xml_node(), QStringLiteral("config"));
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        LoadBytes(QByteArray(), FileName, file.errorString());
        return;
    }
    LoadBytes(file.readAll(), FileName, QString());
}

void TSettings::LoadBytes(const QByteArray& Bytes, const QString& FileName, const QString& ReadError)
{
    doc_.reset();
    unreadable_ = false;
    unreadableFile_.clear();
    QString why = ReadError;
    if (why.isEmpty()) {
        const pugi::xml_parse_result result = doc_.load_buffer(Bytes.constData(), static_cast<size_t>(Bytes.size()));
        if (!result)
            why = QString::fromUtf8(result.description());
        else if (XmlNestedDeeperThan(doc_))
            why = XmlTooDeepText();
    }
    if (!why.isEmpty()) {
        doc_.reset();
        // Starting from defaults is right, but the operator's file must not vanish
        // silently at the next close: it is set aside then.
        unreadable_ = true;
        unreadableFile_ = FileName;
        LogError(QStringLiteral("SETTINGS: ") + FileName + QStringLiteral(": ") + why);
    }
    root_ = doc_.document_element();
    if (!root_)
        root_ = AddChild(doc_, pugi::xml_node(), QStringLiteral("config"));
}

std::string TSettings::Text() const
{
    // What the program writes (the root's attributes, the interface list) is indented;
    // everything else was only read to be written back, and goes out as compact as it
    // can be, so no file ever grows with indentation it did not have. Each such node
    // stands in as a placeholder first; the document read holds no processing
    // instructions and escapes every "<" in its texts, so nothing else looks like one.
    pugi::xml_document shell;
    pugi::xml_node root = shell.append_child(root_.name());
    for (pugi::xml_attribute a : root_.attributes())
        root.append_copy(a);
    std::vector<pugi::xml_node> kept;
    for (pugi::xml_node child : root_.children()) {
        const bool own = child.type() == pugi::node_element
            && CompareNames(std::string_view(child.name()), std::string_view("interfaces")) == 0;
        if (own) {
            root.append_copy(child);
            continue;
        }
        root.append_child(pugi::node_pi).set_name(("korvane-kept-" + std::to_string(kept.size())).c_str());
        kept.push_back(child);
    }
    std::string indented;
    TXmlStringWriter toIndented(indented);
    shell.save(toIndented, "  ", pugi::format_default, pugi::encoding_utf8);
    // One pass: the text between placeholders is copied and each kept node printed
    // straight into the result, so the close costs what the file holds.
    std::string text;
    TXmlStringWriter toText(text);
    std::size_t from = 0;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const std::string placeholder = "<?korvane-kept-" + std::to_string(i) + "?>";
        const std::size_t at = indented.find(placeholder, from);
        if (at == std::string::npos)
            continue;
        text.append(indented, from, at - from);
        kept[i].print(toText, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
        from = at + placeholder.size();
    }
    text.append(indented, from, std::string::npos);
    return text;
}

bool TSettings::Save(const QString& FileName)
{
    if (unreadable_ && unreadableFile_ == FileName && QFile::exists(FileName)) {
        const QString bad = BadFileName(FileName);
        if (!replaceFile(FileName, bad))
            LogError(QStringLiteral("SETTINGS: cannot keep ") + FileName + QStringLiteral(" as ") + bad);
        unreadable_ = false;
    }
    const std::string text = Text();
    const QString temp = TempFileName(FileName);
    QFile file(temp);
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    ok = ok && file.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size());
    ok = file.flush() && ok;
    file.close();
    // The old file goes only once the new one is whole.
    ok = ok && replaceFile(temp, FileName);
    if (!ok) {
        LogError(QStringLiteral("SETTINGS: cannot write ") + FileName);
        QFile::remove(temp);
    }
    return ok;
}

bool TSettings::Has(const char* Name) const { return HasAttribute(root_, name(Name)); }

bool TSettings::Bool(const char* Name, bool Default) const
{
    return Has(Name) ? GetAttributeBoolean(root_, name(Name)) : Default;
}

std::int32_t TSettings::Int(const char* Name, std::int32_t Default) const
{
    return Has(Name) ? GetAttributeInteger(root_, name(Name)) : Default;
}

QString TSettings::String(const char* Name) const { return GetAttributeString(root_, name(Name)); }

void TSettings::SetBool(const char* Name, bool Value) { SetAttributeBoolean(root_, name(Name), Value); }
void TSettings::SetInt(const char* Name, std::int32_t Value) { SetAttributeInteger(root_, name(Name), Value); }
void TSettings::SetString(const char* Name, const QString& Value) { SetAttributeString(root_, name(Name), Value); }

pugi::xml_node TSettings::InterfacesNode() const { return FindNode(root_, QStringLiteral("interfaces")); }

void TSettings::ReplaceInterfaces(const TInterfacesInfo& Interfaces)
{
    for (pugi::xml_node old = InterfacesNode(); old; old = InterfacesNode())
        root_.remove_child(old);
    Interfaces.GetXML(AddChild(root_, QStringLiteral("interfaces")));
}

QString ReadVersion(const QString& BaseDir)
{
    QFile file(BaseDir + QStringLiteral("ver.dat"));
    if (!file.exists())
        return QStringLiteral("200?");
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return VersionFromText(file.readLine());
}

QString VersionFromText(const QByteArray& Text)
{
    const qsizetype end = Text.indexOf('\n');
    QString line = QString::fromUtf8(end < 0 ? Text : Text.left(end + 1));
    while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    return ShortText(line);
}

QString VersionLabel(const QString& Version)
{
    return Version.left(1) + QStringLiteral(".") + Version.mid(1, 3);
}

std::int32_t PanelSize(std::int32_t Stored, std::int32_t Total, int Tenths)
{
    if (Stored != 0)
        return Stored;
    return static_cast<std::int32_t>(static_cast<std::int64_t>(Total) * Tenths / 10);
}

QString MainCaption(const QString& Program, const QString& FileName)
{
    return FileName.isEmpty() ? Program : Program + QStringLiteral(" | ") + FileName;
}

QString FirstShowFile(const QString& Argument, const QString& BaseDir)
{
    if (Argument.isEmpty())
        return QString();
    // A bare name also stands for the show file of that name, as points files are named.
    QStringList names{Argument};
    if (QFileInfo(Argument).suffix().isEmpty())
        names.append(Argument + QStringLiteral(".korvshow"));
    for (const QString& name : names) {
        if (QFileInfo(name).isFile())
            return name;
        const QString inShows = BaseDir + QStringLiteral("shows/") + name;
        if (QFileInfo(inShows).isFile())
            return inShows;
    }
    return QString();
}
