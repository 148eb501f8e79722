#pragma once
// The fixtures selected on the fixture buttons, as the functions panel and the
// pad read them. The fixture area answers; a test can give its own.

#include <QString>
#include <QStringList>

class TDevice;

class TFixtureSelection {
public:
    virtual ~TFixtureSelection() = default;
    // The names in selection order, their count and the name at Index.
    virtual QStringList SelectedDevicesList() const = 0;
    virtual int SelectedDevicesCount() const = 0;
    virtual QString SelectedDeviceName(int Index) const = 0;
    // The show's fixture named exactly Name; nullptr when none.
    virtual TDevice* GetDevice(const QString& Name) const = 0;
};
