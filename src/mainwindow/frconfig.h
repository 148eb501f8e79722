#pragma once
// The general options: seven switches of the program, applied on OK.

#include <QDialog>

class QListWidget;
class TBitBtn;

// The switches of the general options that the main window keeps (the other two
// are program-wide settings the window reads and writes itself).
struct TGeneralOptions {
    bool ReloadShow = false;
    bool LockSplitters = false;
    bool LockDevices = false;
    bool StagePanel = false;
    bool ShowSceneNames = false;
};

class TfrmConfig : public QDialog {
    Q_OBJECT
public:
    explicit TfrmConfig(QWidget* parent = nullptr);

    QListWidget* check;
    TBitBtn* btOk;
    TBitBtn* btCancel;

    // Ticks the items from Options, runs the window and, on OK, puts the ticks back
    // into Options; true on OK.
    bool Config(TGeneralOptions& Options);
};
