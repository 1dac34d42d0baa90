#pragma once

#include "sales/salesfixture.h"

#include "core/records/counterrecord.h"
#include "sales/salesdocument.h"

// A sales register printed for good up to a month takes no new, revised or
// cancelled invoice or credit note of that month or before.
class SalesRegisterRefusalTest : public SalesTest {
protected:
    void setPrintedMonth(const QString &counter, const QString &month)
    {
        CounterRecord record;
        record.text = month;
        ASSERT_EQ(WriteRecord(session.counterFile, counter, record, Isam::PutMode::Write),
                  Isam::StatusOk);
    }

    static Documents::VatDocument documentOf(Sales::SalesKind kind,
                                             const QString &registrationDate,
                                             const QString &number,
                                             const QString &registerNumber = "1")
    {
        Documents::VatDocument doc = kind == Sales::SalesKind::Invoice
            ? document({{"Merci c/vendite", 100, "22", 22}}, 122, "Alfa Srl", number,
                       registerNumber)
            : creditNote({{"Merci c/vendite", 100, "22", 22}}, 122, "Alfa Srl", number);
        doc.header.registerNumber = registerNumber;
        doc.header.registrationDate = registrationDate;
        doc.header.documentDate = registrationDate;
        return doc;
    }

    bool warned(const QString &month)
    {
        for (const ShownBox &box : dialogs().boxes()) {
            if (box.text.startsWith(
                    QStringLiteral("Il registro iva vendite è stato stampato al mese di ") + month))
                return box.title == QStringLiteral("ATTENZIONE");
        }
        return false;
    }
};
