#pragma once
// The general options: seven switches of the program, applied on OK.

#include <QDialog>

class QListWidget;
class TBitBtn;
class TfrmMain;

class TfrmConfig : public QDialog {
    Q_OBJECT
public:
    explicit TfrmConfig(QWidget* parent = nullptr);

    QListWidget* check;
    TBitBtn* btOk;
    TBitBtn* btCancel;

    // Ticks the items from Main's settings, runs the window and, on OK, applies them.
    void Config(TfrmMain& Main);
};
