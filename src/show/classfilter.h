#pragma once
// A program's channel filter: which channels a running program may write, chosen as
// all channels or as named fixtures and channel groups combined by OR or AND, and
// optionally only the non-zero values of a scene. Its one-line text form travels
// through the program list, the states and the show file.

#include "common/dmxpublic.h"
#include "common/sharedchannels.h"
#include "show/classdevice.h"

#include <QString>
#include <QStringList>

class TGroups;

class TFilter {
public:
    // The fields are read by the filter's users; the filter editor sets the name
    // lists directly and then calls RefreshMask.
    bool FAllChannels = false;
    bool FGreaterThan0 = true;
    bool FIsOr = true;
    QStringList WDeviceNames; // matched against fixture names ignoring letter case
    QStringList WGroupNames;  // looked up with TGroups::GetGroup
    // The show's fixtures and groups, not owned; none for a filter that only rewrites a text.
    const TDeviceList* WDeviceList = nullptr;
    const TGroups* WGroups = nullptr;
    // The text form, "AND;ALL;fixtures;groups;>0;", or empty when nothing is selected.
    // Not cut at 255 characters: a cut text would lose names and later fields.
    QString FAsText;
    QString Description;
    // The selected channels; RefreshMask rebuilds it after the selection changed.
    // Copies of a filter share it, and every all-channel filter shares one block.
    TSharedChannelFlags Mask;

    TFilter() = default;
    TFilter(const TDeviceList* devices, const TGroups* groups) : WDeviceList(devices), WGroups(groups) {}

    QString AsText() const { return FAsText; }
    void SetAsText(const QString& Value);
    void SetAllChannels(bool AValue);
    void SetGreaterThan0(bool AValue);
    void SetIsOr(bool AValue);
    void ClearFilter();
    void Duplicate(TFilter* Target) const;
    void RefreshMask();
    void RefreshDescription();
    // Writes the scene's value into DMX for every selected channel; with greater-than-0
    // only where the scene's value is above 0.
    void ProcessDMXData(TDMXArray& DMX, const TDMXArray& DMX_Scene) const;
    // Whether ProcessDMXData copies the scene whole (every channel, zeros included).
    bool CopiesWhole() const { return FSelectsAll && !FGreaterThan0; }
    void RenameDevice(const QString& pOldName, const QString& pNewName);
    void RenameGroup(const QString& pOldName, const QString& pNewName);

private:
    void refreshMask();
    // Every channel selected: without greater-than-0 the scene is copied whole.
    bool FSelectsAll = false;
};
