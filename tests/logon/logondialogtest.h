#pragma once
// The logon dialog over a fresh fixture site, with the workstation, clock and
// message boxes of a test: what every logon test starts from.
#include "config/dmconfig.h"
#include "fakeworkstation.h"
#include "fixedclock.h"
#include "logon/frlogon.h"
#include "logon/logontarget.h"
#include "logonfixture.h"
#include "scriptedprompts.h"
#include "testapp.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// Keeps what the dialog hands to the main window.
struct RecordingLogonTarget : LogonTarget
{
    int userId = 0;
    QString fullName, hint, panel;
    void setUserId(int id) override { userId = id; }
    void setFullNameText(const QString& t) override { fullName = t; }
    void setHeaderHint(const QString& t) override { hint = t; }
    void setCompanyPanelText(const QString& t) override { panel = t; }
};

class LogonDialogTest : public ::testing::Test
{
protected:
    LogonDialogTest()
    {
        testApp();
        LogonFixture::build(site);
        DmConfig = &dm;
        dialog = std::make_unique<TFrLogon>(&target);
        dialog->show();
    }
    ~LogonDialogTest() override { dialog.reset(); }

    void logOn(const QString& code, const QString& password)
    {
        dialog->UserName->setText(code);
        dialog->Password->setText(password);
        QTest::mouseClick(dialog->BtLogon, Qt::LeftButton);
    }

    FixtureSite site;
    ScriptedPrompts prompts;
    FixedClock clock { QDateTime(QDate(2026, 12, 10), QTime(9, 0)) };
    FakeWorkstation workstation;
    TDMConfig dm;
    RecordingLogonTarget target;
    std::unique_ptr<TFrLogon> dialog;
};
