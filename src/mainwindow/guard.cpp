#include "mainwindow/guard.h"

#include "common/reporter.h"

#include <exception>

void Guarded(const QString& Where, const std::function<void()>& Work)
{
    try {
        Work();
    } catch (const std::exception& e) {
        PErr(Where + QStringLiteral(": ") + QString::fromLocal8Bit(e.what()));
    } catch (...) {
        PErr(Where + QStringLiteral(": unknown error"));
    }
}
