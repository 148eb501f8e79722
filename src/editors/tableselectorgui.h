#pragma once
// The selector of the table editors (min/max tables, patch profiles, channel
// groups): a combo box over the show's list, picked by position, with a new
// entry added under a name the operator types.

#include "editors/channeltables.h"

#include <QComboBox>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The item of the selector's entry, or none when nothing is selected. By position,
// not by name: items read from a file may share a name ignoring case, and each
// entry must edit its own item.
template <typename Item>
Item* SelectedByPosition(const QComboBox* Selector, const std::vector<std::unique_ptr<Item>>* Items)
{
    const int index = Selector->currentIndex();
    if (!Items || index < 0 || index >= static_cast<int>(Items->size()))
        return nullptr;
    return (*Items)[static_cast<std::size_t>(index)].get();
}

// Replaces the entries by Names with none selected, without signalling the change.
void FillSelector(QComboBox* Selector, const QStringList& Names);

// Asks for the name of a new entry under Title and checks it with Check, telling
// the operator when it is empty or taken. The cleaned name, or none after Cancel
// or an error.
std::optional<QString> AskNewTableName(const QString& Title,
                                       const std::function<TNewTableName(const QString&)>& Check);
