#pragma once
// What the show setup computes, apart from its window: the DIP-switch picture of a
// start address, a new fixture made ready for the list, and a fixture renamed
// everywhere the show names it.

#include "show/classdevice.h"

#include <QString>

#include <array>
#include <cstdint>

class TShow;

constexpr int DIP_SWITCH_COUNT = 9;

// The switches of the address Value mod 512: element i (weight 2^i, switch i + 1)
// is up when that bit is set.
std::array<bool, DIP_SWITCH_COUNT> DipSwitchBits(std::int32_t Value);

// A fixture the editor accepted as new: descriptions made from its type and roles
// when it has none (blank ones count as none), and the icon of its type.
void PrepareNewDevice(TDevice& Device);

// Every place of the show that names the fixture OldName names it NewName instead
// (exact comparison): each program's filter, the per-program filter texts, the
// fixture groups and the states (selection, filters, override list, LED frame
// placements). Nothing happens when the names are equal or OldName is empty.
void RenameDeviceInShow(TShow& Show, const QString& OldName, const QString& NewName);
