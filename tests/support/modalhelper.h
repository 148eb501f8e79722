#pragma once
// Drives a real modal window from inside its own event loop: schedule the
// handler, then call the code that runs exec(). The handler gets the active
// modal window once it is on screen and must close it (click a button, press
// Escape, close()). Should no modal window appear, the handler is never called.
//
//     AnswerNextModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
//     EXPECT_EQ(dialog.exec(), mrCancel);

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace modalhelper_detail {
inline void poll(std::function<void(QWidget*)> handler, int delayMs, int triesLeft)
{
    QTimer::singleShot(delayMs, [handler = std::move(handler), triesLeft]() mutable {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible())
            handler(modal);
        else if (triesLeft > 0)
            poll(std::move(handler), 10, triesLeft - 1);
    });
}
} // namespace modalhelper_detail

inline void AnswerNextModal(std::function<void(QWidget*)> handler)
{
    modalhelper_detail::poll(std::move(handler), 0, 200);
}

// The first child of w of type T named name, or nullptr.
template <typename T>
T* Child(QWidget* w, const char* name)
{
    return w ? w->findChild<T*>(QString::fromLatin1(name)) : nullptr;
}
