#pragma once
// Shared test fixture: every test starts from the program's start values, in a
// fresh temporary base folder.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class KorvaneTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The fresh base folder of this test, ending in "/".
    QString baseDir() const;
    static QByteArray readFile(const QString& path);
    static void writeFile(const QString& path, const QByteArray& bytes);
    // A file of tests/data.
    static QString dataFile(const QString& name);
    // A loopback address (127.x.y.z, never 127.0.0.1) of this test program alone, so a
    // test may hold a fixed port on it while other programs and tests hold the same
    // port on their own addresses.
    static QString ownLoopbackAddress();

private:
    std::unique_ptr<QTemporaryDir> dir_;
};

// Called by both test mains: pinned locale, KORVANE_BASE_DIR in a temporary folder.
void KorvaneTestInit();
