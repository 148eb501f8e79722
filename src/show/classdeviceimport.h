#pragma once
// Fixture descriptions written for other consoles: Avolites personalities (".R20")
// and Regia fixture texts (".FXT"). The readers are TDevice::LoadFromAvolites and
// TDevice::LoadFromRegia (defined in classdeviceimport.cpp); this header holds what
// they are built from.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

// The text of a fixture file's bytes. These files come from many programs and years:
// a byte-order mark (UTF-8, UTF-16) decides; otherwise valid UTF-8 reads as UTF-8 and
// anything else as Latin-1, so every byte gives a character and no name is mangled.
QString DecodeFixtureText(const QByteArray& Bytes);
// The decoded text of a fixture file; nullopt when it cannot be read.
std::optional<QString> ReadFixtureTextFile(const QString& FileName);

// Field C (from 1) of a line: fields are separated by blanks (a run of blanks counts
// once; a tab is an ordinary character), a double-quoted part keeps its blanks, and
// the field comes back without surrounding blanks and control characters. Only the
// line's first 255 characters count. The empty text when the line has fewer fields.
QString GetStringByPosition(const QString& Source, std::int32_t C);
// The same after every "=" and "," became a blank, so "KEY=value", "KEY, value" and
// "KEY value" read alike.
QString GetRegiaStringByPosition(const QString& Source, std::int32_t C);

// The icon of an imported range name: one colour when Desc holds a colour word
// ("WHITE", "RED", "DARK" with "GREEN", ...), else the number Seq.
QString NewImage(std::int32_t Seq, const QString& Desc);
