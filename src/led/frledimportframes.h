#pragma once
// The frame import dialog: the confirmation step of loading an animated GIF into the
// LED editor. It shows what was read and takes the new program's name, the scene
// time and the dimmer value; on OK the program is created through the main window.

#include "led/classlededit.h"

#include <QDialog>

#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TLedEdit;
class TPrograms;

class TfrmLedImportFrames : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLedImportFrames(QWidget* Parent = nullptr);

    // True when the user confirmed and the new program was created (it is then the
    // scene grid's current program); the scene time (ms) and the dimmer are those of
    // the dialog, confirmed or not. Without LED frames, or with none active (reported),
    // nothing is shown and the result is false.
    static bool Execute(TLedEdit* Editor, TPrograms* Programs, const QString& FileName, std::int32_t Height,
                        std::int32_t Width, std::int32_t FrameCount, TLedFileType Kind, std::int32_t& SceneTime,
                        std::int32_t& Dimmer);

    TLedEdit* WLedEdit = nullptr;
    TPrograms* WPrograms = nullptr;

    QLabel* lbFilename;
    QLineEdit* edFileName;
    QLabel* lbFileType;
    QLineEdit* edFileType;
    QLabel* lbImageHeight;
    QLineEdit* edImageHeight;
    QLabel* lbImageWidth;
    QLineEdit* edImageWidth;
    QLabel* lbFrameCount;
    QLineEdit* edFrameCount;
    QLabel* lbProgramName;
    QLineEdit* edProgramName;
    QLabel* lbFrameTime;
    QSpinBox* edFrameTime;
    QLabel* lbDimmerChannel;
    QSpinBox* edDimmerChannel;
    QLabel* lbErrProgName;
    QPushButton* btOK;
    QPushButton* btCancel;

    void edProgramNameChange();
};
