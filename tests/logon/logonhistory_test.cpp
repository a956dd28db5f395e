// Every successful logon leaves one row in the logon history, written by the
// logon dialog itself, and a row that cannot be written never stops the logon.
#include "logondialogtest.h"
#include "reports/securityreports.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Adds to the dialog fixture a helper that reads the dormant-user report, so a test can see a
// logon take effect in it.
class LogonHistoryTest : public LogonDialogTest
{
protected:
    // Returns the first column of every row the dormant report gives, with fixed arguments and the
    // fixture clock's time, so two calls can differ only by what the data holds.
    QStringList dormantCodes()
    {
        QStringList codes;
        for (const QStringList& row : Reports::dormant(*dm.DmCfg, 90, clock.now(), false).rows)
            codes.append(row.first());
        return codes;
    }
};

TEST_F(LogonHistoryTest, ALogonWritesOneRowAndTheUserLeavesTheDormantList)
{
    // The report reads through the configuration connection, so that connection is opened before
    // the first call.
    dm.DmCfg->open();
    EXPECT_TRUE(dormantCodes().contains(QStringLiteral("BOB")));

    logOn(QStringLiteral("bob"), QStringLiteral("bob"));
    // Stops here if the logon was refused, since the history checks below would then mean nothing.
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(site.configScalar(QStringLiteral("select count(*) from LogonHistory")).toInt(), 1);
    // The code was typed as "bob" but the row holds "BOB", so the history stores the user's code
    // and not the typed text.
    EXPECT_EQ(site.configScalar(QStringLiteral("select UserCode + '|' + Workstation + '|' + DatabaseName from LogonHistory where UserId = %1")
                                    .arg(LogonFixture::userId(site, QStringLiteral("BOB"))))
                  .toString(),
        QStringLiteral("BOB|WS01|A2026"));
    EXPECT_FALSE(dormantCodes().contains(QStringLiteral("BOB")));

    // A wrong password, an unknown code and a cancelled choice are no logons.
    dialog = std::make_unique<TFrLogon>(&target);
    dialog->show();
    logOn(QStringLiteral("ANN"), QStringLiteral("wrong"));
    logOn(QStringLiteral("NOBODY"), QStringLiteral("x"));
    // The password is right, but ANN has more than one database to choose from, so the dialog
    // waits for a choice; Escape then cancels it.
    logOn(QStringLiteral("ANN"), QStringLiteral("ann1"));
    ASSERT_TRUE(dialog->choosingDatabase());
    QTest::keyClick(dialog->DatabaseList, Qt::Key_Escape);
    EXPECT_EQ(site.configScalar(QStringLiteral("select count(*) from LogonHistory")).toInt(), 1);
}

TEST_F(LogonHistoryTest, ARowThatCannotBeWrittenGoesToTheErrorLogAndTheLogonGoesOn)
{
    logOn(QStringLiteral("ANN"), QStringLiteral("ann1"));
    ASSERT_TRUE(dialog->choosingDatabase());
    // The table is dropped after the password check but before the database choice, so only the
    // history write fails.
    site.config(QStringLiteral("Drop Table LogonHistory"));
    dialog->DatabaseList->setCurrentIndex(2);
    QTest::mouseClick(dialog->BtOk, Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dm.DatabaseNames.value(1), QStringLiteral("B2026"));
    // No message box may be shown; the failure must reach only the error log.
    EXPECT_TRUE(prompts.allTexts().isEmpty()) << prompts.allTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(site.configScalar(QStringLiteral("select errormsg from errorlog where menu = 0 and username = %1").arg(LogonFixture::userId(site, QStringLiteral("ANN"))))
                    .toString()
                    .startsWith(QStringLiteral("The logon was not written to the logon history: ")));
}

} // namespace
