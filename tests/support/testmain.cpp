/*
 * Runs every registered Google Test inside one Qt core application.
 */
#include "support/testsupport.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    KorvaneTestInit();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
