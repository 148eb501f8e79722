#pragma once
// What the functions panel and the pad read from the areas beside them. The
// fixture area answers for the selection; a test can give its own.

#include <QString>
#include <QStringList>

#include <vector>

class TDevice;
class TTamorinProgram;

class TFixtureSelection {
public:
    virtual ~TFixtureSelection() = default;
    // The names in selection order, their count and the name at Index.
    virtual QStringList SelectedDevicesList() const = 0;
    virtual int SelectedDevicesCount() const = 0;
    virtual QString SelectedDeviceName(int Index) const = 0;
    // The show's fixture named exactly Name; nullptr when none.
    virtual TDevice* GetDevice(const QString& Name) const = 0;
    // GetDevice for many names at once, the names that find none left out: a large
    // selection looked up name by name would cost its size times the show's.
    virtual std::vector<TDevice*> GetDevices(const QStringList& Names) const = 0;
};

// Makes a new program named Name, or by the operator when Name is empty; nullptr
// when cancelled or refused. The programs panel answers.
class TProgramMaker {
public:
    virtual ~TProgramMaker() = default;
    virtual TTamorinProgram* AddProgram(const QString& Name) = 0;
};
