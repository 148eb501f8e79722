// A ".dmxinputaction" file imported into a DMX-input action table: all or nothing.
#include "interfaces/inputdmxmodel.h"
#include "show/classaction.h"

#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

namespace {
std::string exported(const TActionsList& list)
{
    pugi::xml_document doc;
    list.ExportXML(doc.append_child("dmxinputaction"));
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw);
    return out.str();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TActionsHandler handler;
    TActionsList* list = handler.Add(QStringLiteral("fuzz"));
    InputActions::AddActionString(list, 2, QStringLiteral("[FF01]"), 7);
    const std::string before = exported(*list);
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QString error;
    const auto result = InputActions::ImportBytes(*list, bytes, QStringLiteral("fuzz.dmxinputaction"), error);
    // A failure says why and leaves the table as it was; anything else says nothing.
    if ((result == InputActions::TImportResult::Failed) == error.isEmpty())
        __builtin_trap();
    if (result != InputActions::TImportResult::Imported && exported(*list) != before)
        __builtin_trap();
    return 0;
}
