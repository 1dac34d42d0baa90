#pragma once

#include "core/catalogue.h"
#include "core/datafiles.h"
#include "support/programfolder.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

// A program folder set up as `ledrano-admin init` leaves it, with the company
// "AB" chosen and the files the start-up and the company choice keep open.
class TablesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.setUpData(QStringLiteral("2008")));
        chooseCompany(QStringLiteral("AB"));
        ASSERT_EQ(OpenDataFile(session, session.companyFile, QStringLiteral("dataz"), 113),
                  Isam::StatusOk);
        ASSERT_EQ(OpenDataFile(session, session.vatCodeFile, QStringLiteral("civa"), 112),
                  Isam::StatusOk);
    }

    void chooseCompany(const QString &code)
    {
        folder.chooseCompany(code, QStringLiteral("2008"));
        ASSERT_TRUE(folder.openCompanyFiles());
    }

    ScriptedDialogs &dialogs() { return folder.dialogs.get(); }

    QStringList messages()
    {
        QStringList texts;
        for (const ShownBox &box : dialogs().boxes())
            texts.append(box.text);
        return texts;
    }

    // The positions of the record-manager error reports shown so far.
    QList<int> reportedPositions()
    {
        static const QRegularExpression position(QStringLiteral("Posizione: +(-?\\d+)"));
        QList<int> positions;
        for (const ShownBox &box : dialogs().boxes()) {
            const QRegularExpressionMatch match = position.match(box.text);
            if (match.hasMatch())
                positions.append(match.captured(1).toInt());
        }
        return positions;
    }

    // Every record of a program-wide or company-year file, by primary key.
    template <class R>
    QList<std::pair<QString, R>> records(const QString &code)
    {
        Isam::File file;
        EXPECT_EQ(file.open(DataFileName(session, code)), Isam::StatusOk);
        QList<std::pair<QString, R>> out;
        file.beforeFirst(Isam::PrimaryKey);
        R record;
        QString key;
        while (ReadRecord(file, Isam::PrimaryKey, Isam::GetOperation::Next, QString(), record,
                          &key)
               == Isam::StatusOk)
            out.append({key, record});
        return out;
    }

    TestProgramFolder folder;
    Session &session = folder.session;
};
