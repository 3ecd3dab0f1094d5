#include "platform/richtext/RtfReader.h"
#include "platform/richtext/RtfWriter.h"
#include "platform/richtext/ExactText.h"
#include <QTextDocument>
#include <gtest/gtest.h>
TEST(Rtf, Smoke)
{
    QTextDocument d;
    vx::richtext::ReadRtf(d, u"{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 a\\b b\\par c}");
    EXPECT_EQ(vx::richtext::ExactText(d), QStringLiteral("ab\r\nc"));
    qDebug().noquote() << vx::richtext::WriteRtf(d);
}
