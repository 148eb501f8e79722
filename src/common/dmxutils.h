#pragma once
// Small stateless helpers: name cleaners, file listing, action codes in their
// descriptions, hint breaking, and channel values and times for display.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// S without the blanks and control characters (code 32 and below) at either end.
QString Trim(const QString& S);

QString Clear(const QString& SS);
QString ClearSpaces(const QString& SS);
QString ValidateComponentName(const QString& SS);

// Appends the full path of every file under DirStr (recursively) whose extension
// is exactly "." + Mask, or of every file when Mask is "*". Each folder's entries
// are taken in name order (bytes compared), a subfolder's files where the subfolder
// comes. Symbolic links to folders are not followed; pipes, devices and sockets
// are skipped.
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

// ---- Lookups and labels

// The output monitor's name of a channel 1..4096, trimmed; empty for any other
// channel or without a monitor.
QString GetChannelDescription(std::uint16_t Channel);
// "Fix1, Fix2 - Dimmer": the names of the fixtures covering a channel 1..4096 and
// the channel's name, either alone when the other is empty.
QString GetFullChannelDescription(std::uint16_t Channel);
// Only the characters "+", "-", "<", ">" and "A" to "Z" of S: the key-command code
// kept in a control's hint.
QString GetCommand(const QString& S);
// R + G * 256 + B * 65536.
std::uint32_t RGB(std::uint8_t R, std::uint8_t G, std::uint8_t B);
// The label of stage 0..39 ("1".."10", "S1".., "C1".., "CS1".."CS10"), the letters
// above the number when CR; every index outside 0..38 gives the last label.
QString GetStateStageDescription(std::int32_t Stage, bool CR);
// The stage label and, for State 0..15, a blank and the state's key letter ("1 S").
QString GetStateDescription(std::int32_t Stage, std::int32_t State);
// "[S3 A] - Intro": the state's label and its trimmed name when it has one.
QString GetStateDescriptionForQuickMacro(std::int32_t Stage, std::int32_t State, const QString& Name);
// A number from free text: "." and "," both mark the decimals, other characters are
// dropped; negative only when AllowMinus and the text holds "-".
double RealValue(const QString& S, bool AllowMinus);
