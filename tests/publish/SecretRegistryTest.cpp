#include "publish/mock/SecretRegistry.h"

#include <gtest/gtest.h>

using namespace Nurvo::Publish::Testing;

// A secret is found plain, percent-encoded in either case of hex digits and form-encoded; a
// near miss or a secret too short to tell from chance is not.
TEST(SecretRegistryTest, FindsEveryShapeOfASecret)
{
    const QStringList secrets = {QStringLiteral("tok en/+=x"), QStringLiteral("abc")};
    struct Case
    {
        QString text;
        bool found;
    } cases[] = {
        {QStringLiteral("token tok en/+=x here"), true},
        {QStringLiteral("?t=tok%20en%2F%2B%3Dx&"), true},
        {QStringLiteral("?t=tok%20en%2f%2b%3dx&"), true},
        {QStringLiteral("t=tok+en%2F%2B%3Dx"), true},
        {QStringLiteral("tok en/+=y"), false},
        {QStringLiteral("abc abc abc"), false},
        {QString(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const QStringList findings = FindSecrets(c.text, secrets, QStringLiteral("the text"));
        EXPECT_EQ(findings.size(), c.found ? 1 : 0);
        for (const QString& finding : findings) {
            EXPECT_EQ(finding, QStringLiteral("secret #0 (10 characters) found in the text"));
            EXPECT_FALSE(finding.contains(secrets[0]));
        }
    }
    RegisterSecret(QStringLiteral("short"));
    RegisterSecret(QStringLiteral("long enough"));
    RegisterSecret(QStringLiteral("long enough"));
    EXPECT_EQ(RegisteredSecrets(), QStringList{QStringLiteral("long enough")});
}
