#include "show/classledframe.h"

#include "common/dmxpublic.h"
#include "common/xmlutil.h"

#include <cstring>

TLedFrameConfig* TLedFramesConfig::Add(const QString& Name, std::int32_t PosX, std::int32_t PosY, bool Active)
{
    auto entry = std::make_unique<TLedFrameConfig>();
    entry->LedFrameName = ShortText(Name);
    entry->PosX = PosX;
    entry->PosY = PosY;
    entry->Active = Active;
    LedFrameConfig.push_back(std::move(entry));
    return LedFrameConfig.back().get();
}

TLedFrameConfig* TLedFramesConfig::GetLedFrameConfigByName(const QString& Name) const
{
    for (const auto& entry : LedFrameConfig)
        if (entry->LedFrameName == Name)
            return entry.get();
    return nullptr;
}

void TLedFramesConfig::Define(pugi::xml_node StateNode)
{
    Clear();
    const pugi::xml_node config = FindNode(StateNode, QStringLiteral("ledFramesConfig"));
    if (!config)
        return;
    for (pugi::xml_node child : ElementChildren(config)) {
        if (std::strcmp(child.name(), "ledFrameConfig") != 0)
            continue;
        Add(GetAttributeString(child, QStringLiteral("ledFrameName")), GetAttributeInteger(child, QStringLiteral("posX")),
            GetAttributeInteger(child, QStringLiteral("posY")), GetAttributeBoolean(child, QStringLiteral("active")));
    }
}

void TLedFramesConfig::GetXML(pugi::xml_node StateNode) const
{
    pugi::xml_node config = AddChild(StateNode, QStringLiteral("ledFramesConfig"));
    for (const auto& entry : LedFrameConfig) {
        pugi::xml_node item = AddChild(config, QStringLiteral("ledFrameConfig"));
        SetAttributeInteger(item, QStringLiteral("posX"), entry->PosX);
        SetAttributeInteger(item, QStringLiteral("posY"), entry->PosY);
        SetAttributeBoolean(item, QStringLiteral("active"), entry->Active);
        SetAttributeString(item, QStringLiteral("ledFrameName"), entry->LedFrameName);
    }
}

bool TLedFramesConfig::operator==(const TLedFramesConfig& other) const
{
    if (LedFrameConfig.size() != other.LedFrameConfig.size())
        return false;
    for (std::size_t i = 0; i < LedFrameConfig.size(); ++i)
        if (!(*LedFrameConfig[i] == *other.LedFrameConfig[i]))
            return false;
    return true;
}
