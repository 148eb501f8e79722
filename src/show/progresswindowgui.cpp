/*
 * Shows a progress form over its owner. Start creates and shows it with its maximum, MoveNext
 * passes each step's text on while the form exists, and Finish destroys it.
 */
#include "show/progresswindowgui.h"

#include "common/frprogress.h"

#include <QProgressBar>

TProgressWindow::TProgressWindow(QWidget* owner) : owner_(owner) {}

TProgressWindow::~TProgressWindow() = default;

void TProgressWindow::Start(const QString& Caption, std::int32_t Max)
{
    window_ = std::make_unique<TfrmProgress>(owner_);
    window_->setWindowTitle(Caption);
    window_->progress->setMaximum(Max);
    window_->show();
}

void TProgressWindow::MoveNext(const QString& Text)
{
    if (window_)
        window_->MoveNext(Text);
}

void TProgressWindow::Finish() { window_.reset(); }
