#pragma once
// What the copy-properties dialog and the two show-setup wizards do to the show,
// apart from their windows: which fixtures they offer, giving fixtures another's
// definition, and moving or copying a fixture's channels in every scene (the scene
// library's too), channel group and state.

#include "show/classdevice.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class TShow;
class TTamorinProgram;

// ---- Copy properties

struct TCopyCandidate {
    QString Name;
    bool Checked = false; // same manufacturer and model as the source
};
// Every fixture but those named Name, in list order.
std::vector<TCopyCandidate> CopyPropertiesCandidates(const TDeviceList& Devices, const QString& Name);
// Gives each fixture named in Targets (first of that name; missing names skipped) the
// whole definition of the fixture named Source; each keeps its name, start channel and
// panel place, its start lowered when its new channel count would run past 4096.
// Returns the number of fixtures changed.
std::int32_t CopyDeviceProperties(TDeviceList& Devices, const QString& Source, const QStringList& Targets);
// The same on the show, marking it modified when a fixture changed.
std::int32_t CopyDeviceProperties(TShow& Show, const QString& Source, const QStringList& Targets);

// ---- Wizards

// What a wizard changed: fixtures, and the show's scenes, groups and states as the
// block operations count them (program scenes; the library's are not counted).
struct TWizardCounts {
    std::int32_t Fixtures = 0;
    std::int32_t Scenes = 0;
    std::int32_t Groups = 0;
    std::int32_t States = 0;
};

// The highest start channel a fixture of Count channels can take (its last channel on 4096).
std::int32_t MaxStartChannel(std::int32_t Count);
// Moves Device to NewChannel and its Device.ChannelCount channels from the old start
// along with it in every scene of every program and of Library (may be none), in every
// channel group and in every state. Marks the show modified.
TWizardCounts WizardChangeChannel(TShow& Show, TTamorinProgram* Library, TDevice& Device, std::int32_t NewChannel);

// The fixtures the duplicate wizard offers: every other fixture of the source's
// manufacturer and model, in list order.
QStringList DuplicateSceneCandidates(const TDeviceList& Devices, const QString& Name);
// Copies Source's channels (its channel count from its start) onto each fixture
// named in Targets (missing names skipped) in every scene of every program and of
// Library, every group and every state. The scene, group and state counts are the
// show's totals; Fixtures counts the targets found. Marks the show modified when one was.
TWizardCounts WizardDuplicateScenes(TShow& Show, TTamorinProgram* Library, const TDevice& Source,
                                    const QStringList& Targets);

// Text with "%1", "%2", ... replaced by Values[0], Values[1], ... wherever they stand;
// other "%" signs stay as they are.
QString FillPlaceholders(const QString& Text, const QStringList& Values);
QString WizardChangeChannelMessage(const TWizardCounts& Counts);
QString WizardDuplicateScenesMessage(const TWizardCounts& Counts);
