#pragma once
// What the LED editor and its dialogs need from the main window, which implements it:
// the edit-mode output processor the image is written into, and the creation of a
// new program that becomes the scene grid's current row. The recorded scenes reach
// the main window through the editor's add-scene event (see RecordLedScene).

#include <QString>

class TProcessOutput;
class TTamorinProgram;

class TLedEditHost {
public:
    virtual ~TLedEditHost() = default;
    // The main window's edit-mode processor (WProcessOutput).
    virtual TProcessOutput* LedOutput() = 0;
    // The main window's AddProgram: creates the program, adds it to the sequence and
    // makes it the current row of the scene grid; nil when the name is refused.
    virtual TTamorinProgram* AddProgram(const QString& progName) = 0;
};
