#pragma once
// The progress window of a long model operation (opening or saving a show, bringing
// linked scenes in line with the library), shown over its owner while it runs.

#include "show/classprogramscene.h"

#include <memory>

class QWidget;
class TfrmProgress;

class TProgressWindow : public TProgressSink {
public:
    explicit TProgressWindow(QWidget* owner);
    ~TProgressWindow() override;
    void Start(const QString& Caption, std::int32_t Max) override;
    void MoveNext(const QString& Text) override;
    void Finish() override;

private:
    QWidget* owner_;
    std::unique_ptr<TfrmProgress> window_;
};
