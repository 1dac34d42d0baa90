#pragma once

#include "core/datafiles.h"
#include "journal/genericentryfixture.h"

// The generic entry's company and chart, with the VAT codes open as the
// program keeps them, a customer "Alfa Srl" and a supplier "Rossi Srl" both
// paying in two instalments at 30/60 days end of month, a revenue account
// "Merci c/vendite" and a cost account "Merci c/acquisti".
class DocumentsTest : public GenericEntryTest {
protected:
    static inline const QString Customer = QStringLiteral("00070");
    static inline const QString Supplier = QStringLiteral("00071");

    void SetUp() override
    {
        GenericEntryTest::SetUp();
        ASSERT_EQ(OpenDataFile(session, session.vatCodeFile, QStringLiteral("civa"), 0),
                  Isam::StatusOk);
        const QString terms = QStringLiteral("Rimessa diretta 30/60 gg. f.m.");
        addParty(Customer, QStringLiteral("Alfa Srl"), AccountKind::Customer, terms);
        addParty(Supplier, QStringLiteral("Rossi Srl"), AccountKind::Supplier, terms);
        addAccount(QStringLiteral("00080"), QStringLiteral("Merci c/vendite"),
                   AccountKind::Subaccount, QString(RevenuesAccount),
                   QString(SundryRevenuesAccount));
        addAccount(QStringLiteral("00081"), QStringLiteral("Merci c/acquisti"),
                   AccountKind::Subaccount, QString(CostsAccount), QString(SundryCostsAccount));
    }
};
