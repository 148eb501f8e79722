#pragma once
// Small stateless helpers: name cleaners, file listing, action codes in their
// descriptions, hint breaking, and channel values and times for display.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

QString Clear(const QString& SS);
QString ClearSpaces(const QString& SS);
QString ValidateComponentName(const QString& SS);

// Appends the full path of every file under DirStr (recursively) whose extension
// is exactly "." + Mask, or of every file when Mask is "*". Symbolic links to
// folders are not followed.
void GetFiles(const QString& DirStr, const QString& Mask, QStringList& ListBox);

QString GetAction(const QString& S);
QString GetActionDescription(const QString& ActionsDescriptions, const QString& S);

QString FBreakHint(const QString& S);
QString FShowDMXValue(std::uint8_t B);
QString FormatTime(std::int32_t Ms);

// Port texts: "USB (3)", "IP (192.168.0.10)". Both take the text after the first "("
// (the whole text when there is none) up to the first ")" in it (empty when none).
QString GetIPPort(const QString& Port);
// The port number, with a leading "COM" dropped; the empty text gives 0. A text
// that is no number gives nullopt, so the caller can fail the port's connection.
std::optional<std::int32_t> GetIntPort(const QString& Port);

std::uint16_t GetDeviceLocation(const QString& S);
QString FloatToXML(double R);
double XMLToFloat(const QString& S);
QString FormatFloatTo3D(double R);
QString FormatStrFloatTo3D(const QString& S);
