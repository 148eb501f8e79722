#pragma once
// The change channel wizard: moves a fixture to a new start channel and its channel
// data with it in every scene (the scene library's too), channel group and state.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TDevice;
class TShow;
class TTamorinProgram;

class TfrmShowSetupWizardChangeChannel : public QDialog {
    Q_OBJECT
public:
    explicit TfrmShowSetupWizardChangeChannel(QWidget* parent = nullptr);

    // The wizard on the fixture named Name of the show; SceneLibrary is the main
    // window's library program (none allowed). Returns at once, showing nothing, when
    // no fixture bears the name. On OK the fixture and its channels move and the
    // counts are shown with PMsg.
    void ChangeChannel(TShow& Show, TTamorinProgram* SceneLibrary, const QString& Name);
    // The first half, without showing the window: false when no fixture bears the name.
    bool Load(TShow& Show, TTamorinProgram* SceneLibrary, const QString& Name);
    // What OK does.
    void Apply();

    TDevice* Device = nullptr; // the fixture being moved; not owned

    QLabel* lbDeviceName;
    QLineEdit* edDeviceName;
    QLabel* lbStartChannel;
    QSpinBox* edStartChannel;
    QLabel* lbChannel;
    QSpinBox* edChannel;
    QPushButton* btOK;
    QPushButton* btCancel;

    void edChannelChange();

private:
    TShow* show_ = nullptr;
    TTamorinProgram* library_ = nullptr;
};
