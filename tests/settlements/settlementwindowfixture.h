#pragma once

#include "core/datafiles.h"
#include "core/records/duerecords.h"
#include "journal/genericentryfixture.h"
#include "settlements/settlement.h"
#include "support/fieldevents.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>

// The generic entry's company and chart ("Cassa", "Banca & C.") with a
// customer, a supplier and an agent, and their due dates written as the
// documents would.
class SettlementWindowTest : public GenericEntryTest {
protected:
    static inline const QString Customer = QStringLiteral("00070");
    static inline const QString Supplier = QStringLiteral("00071");
    static inline const QString Agent = QStringLiteral("00072");

    void SetUp() override
    {
        GenericEntryTest::SetUp();
        addParty(Customer, QStringLiteral("Neri cliente"), AccountKind::Customer, QString());
        addParty(Supplier, QStringLiteral("Rossi Srl"), AccountKind::Supplier, QString());
        addParty(Agent, QStringLiteral("Verdi agente"), AccountKind::Agent, QString());
    }

    // What differs between the twins, for the tables of cases.
    struct Side {
        Settlements::SettlementKind kind;
        QString party;       // its customer or supplier
        QString partyCode;
        QString dueFile;     // "sd" or "sf"
        QString reference;   // a due date's reference of invoice 12
    };
    static QList<Side> sides()
    {
        using Settlements::SettlementKind;
        return {{SettlementKind::Collection, QStringLiteral("Neri cliente"), Customer,
                 QStringLiteral("sd"), QStringLiteral("100012")},
                {SettlementKind::Payment, QStringLiteral("Rossi Srl"), Supplier,
                 QStringLiteral("sf"), QStringLiteral("000012")}};
    }

    // A due date in the side's file; an empty paid date leaves it open.
    void addDue(const Side &side, const QString &key, const QString &partyCode,
                const QString &reference, double amount, const QString &dueDate,
                const QString &paidDate = QString())
    {
        Isam::File file;
        ASSERT_EQ(OpenDataFile(session, file, side.dueFile, 0), Isam::StatusOk);
        const QString dueKey = partyCode + dueDate;
        Isam::Status status;
        if (side.kind == Settlements::SettlementKind::Collection) {
            CustomerDueRecord due = CustomerDueRecord::fields().blank();
            due.documentRef = reference;
            due.documentDate = QStringLiteral("20240215");
            due.customerCode = partyCode;
            due.amount = amount;
            due.dueDate = dueDate;
            due.collectionDate = paidDate;
            due.customerDueKey = dueKey;
            status = WriteRecord(file, key, due, Isam::PutMode::Insert);
        } else {
            SupplierDueRecord due = SupplierDueRecord::fields().blank();
            due.documentRef = reference;
            due.documentDate = QStringLiteral("20240215");
            due.supplierCode = partyCode;
            due.amount = amount;
            due.dueDate = dueDate;
            due.paymentDate = paidDate;
            due.supplierDueKey = dueKey;
            due.collectionType = QStringLiteral("rd");
            status = WriteRecord(file, key, due, Isam::PutMode::Insert);
        }
        EXPECT_EQ(status, Isam::StatusOk);
        CloseDataFile(session, file, side.dueFile, 0);
    }

    // Key and paid date of every due date of the side's file, in key order.
    QList<QPair<QString, QString>> paidDates(const Side &side)
    {
        QList<QPair<QString, QString>> out;
        Isam::File file;
        EXPECT_EQ(OpenDataFile(session, file, side.dueFile, 0), Isam::StatusOk);
        file.beforeFirst(Isam::PrimaryKey);
        QString key;
        if (side.kind == Settlements::SettlementKind::Collection) {
            CustomerDueRecord due;
            while (ReadRecord(file, Isam::PrimaryKey, Isam::GetOperation::Next, QString(), due,
                              &key)
                   == Isam::StatusOk)
                out.append({key, due.collectionDate});
        } else {
            SupplierDueRecord due;
            while (ReadRecord(file, Isam::PrimaryKey, Isam::GetOperation::Next, QString(), due,
                              &key)
                   == Isam::StatusOk)
                out.append({key, due.paymentDate});
        }
        CloseDataFile(session, file, side.dueFile, 0);
        return out;
    }

    QStringList dueKeys(const Side &side)
    {
        QStringList keys;
        for (const auto &[key, paid] : paidDates(side))
            keys << key;
        return keys;
    }
};

// --- Driving the controls as a user does ---

// A mouse click, or a double-click, on line `row` of a list that is shown.
inline void clickLine(QListWidget *list, int row, bool twice = false)
{
    // The list lays itself out once shown.
    QCoreApplication::processEvents();
    const QPoint at = list->visualItemRect(list->item(row)).center();
    const QPoint global = list->viewport()->mapToGlobal(at);
    auto send = [&](QEvent::Type type) {
        QMouseEvent event(type, at, global, Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(list->viewport(), &event);
    };
    send(QEvent::MouseButtonPress);
    send(QEvent::MouseButtonRelease);
    if (twice) {
        send(QEvent::MouseButtonDblClick);
        send(QEvent::MouseButtonRelease);
    }
}
