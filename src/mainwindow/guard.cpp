/*
 * Both Guarded overloads pass into one template that runs Work and reports any exception through
 * PErr.
 */
#include "mainwindow/guard.h"

#include "common/reporter.h"

#include <exception>

namespace {

QString whereText(const QString& Where) { return Where; }
QString whereText(const char* Where) { return QString::fromLatin1(Where); }

template <typename W>
void run(const W& Where, const std::function<void()>& Work)
{
    try {
        Work();
    } catch (const std::exception& e) {
        // The text of e.what() is read as local 8-bit text; a thrown value that is no
        // std::exception still gets a report line, with no detail.
        PErr(whereText(Where) + QStringLiteral(": ") + QString::fromLocal8Bit(e.what()));
    } catch (...) {
        PErr(whereText(Where) + QStringLiteral(": unknown error"));
    }
}

} // namespace

void Guarded(const QString& Where, const std::function<void()>& Work) { run(Where, Work); }
void Guarded(const char* Where, const std::function<void()>& Work) { run(Where, Work); }
