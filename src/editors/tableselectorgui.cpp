/*
 * Selector helpers built on Qt widgets and the program's input and error dialogs. A combo box is
 * refilled silently, and asking for a new name runs the input dialog, the caller's check and the
 * error report, in that order.
 */
#include "editors/tableselectorgui.h"

#include "common/language.h"
#include "common/reporter.h"

#include <QSignalBlocker>

void FillSelector(QComboBox* Selector, const QStringList& Names)
{
    // Signals stay blocked for this scope, so clearing and refilling fire no index-change
    // handlers.
    const QSignalBlocker block(Selector);
    Selector->clear();
    for (const QString& name : Names)
        Selector->addItem(name);
    Selector->setCurrentIndex(-1);
}

std::optional<QString> AskNewTableName(const QString& Title,
                                       const std::function<TNewTableName(const QString&)>& Check)
{
    QString typed;
    if (AskInput(Title, LTableName, typed) != mrOk)
        return std::nullopt;
    const TNewTableName name = Check(typed);
    if (name.Result == TNewTableName::Empty) {
        PErr(LErrTableNameEmpty);
        return std::nullopt;
    }
    if (name.Result == TNewTableName::InUse) {
        PErr(LErrTableNameAllreadyInUse);
        return std::nullopt;
    }
    return name.Name;
}
