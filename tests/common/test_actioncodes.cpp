/*
 * Checks the action code table. Every entry has a four-character code, and the 67 codes are
 * distinct. Each description holds its own code, so GetAction recovers the code from it.
 * ActionsDescriptionText joins all the descriptions with commas, and GetActionDescription finds
 * each one by its code and returns an empty string for an unknown code.
 */
#include "support/testsupport.h"

#include "common/actioncodes.h"
#include "common/dmxutils.h"

#include <QSet>
#include <QStringList>

namespace {

class ActionCodeTable : public KorvaneTest {};

TEST_F(ActionCodeTable, HoldsSixtySevenDistinctCodes)
{
    QSet<QString> codes;
    for (const TActionCode& a : ActionCodes) {
        const QString code = QString::fromUtf8(a.Code);
        EXPECT_EQ(code.size(), 4) << a.Code;
        codes.insert(code);
    }
    // The set drops repeats, so a size of 67 proves that no two entries share a code.
    EXPECT_EQ(codes.size(), 67);
    EXPECT_STREQ(ActionCodes[0].Code, "GC01");
    EXPECT_STREQ(ActionCodes[66].Code, "XF16");
}

TEST_F(ActionCodeTable, EachDescriptionReadsBackItsCode)
{
    for (const TActionCode& a : ActionCodes) {
        const QString description = QString::fromUtf8(a.Description);
        // A comma inside a description would split it in two when the joined text is cut at
        // commas, and the count of 67 in the next test would fail.
        EXPECT_FALSE(description.contains(QLatin1Char(','))) << a.Code;
        EXPECT_EQ(GetAction(description), QString::fromUtf8(a.Code)) << a.Code;
    }
}

TEST_F(ActionCodeTable, JoinedTextGivesBackEachDescription)
{
    const QString text = ActionsDescriptionText();
    EXPECT_FALSE(text.endsWith(QLatin1Char(',')));
    EXPECT_EQ(text.split(QLatin1Char(',')).size(), 67);
    EXPECT_TRUE(text.startsWith(QStringLiteral("ZUDE PLAYBACK - GENERAL - Copy input value to the channel [GC01],")));
    for (const TActionCode& a : ActionCodes)
        EXPECT_EQ(GetActionDescription(text, QString::fromUtf8(a.Code)), QString::fromUtf8(a.Description)) << a.Code;
    EXPECT_EQ(GetActionDescription(text, QStringLiteral("ZZ99")), QString());
}

} // namespace
