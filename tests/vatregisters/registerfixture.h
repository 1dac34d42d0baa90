#pragma once

#include "core/numbers.h"
#include "core/records/counterrecord.h"
#include "core/records/vatrecords.h"
#include "journal/genericentryfixture.h"
#include "platform/print/ANTEP.h"
#include "platform/print/printengine.h"
#include "platform/print/printers.h"
#include "support/expectedpages.h"
#include "vatregisters/registerprint.h"

#include <QDialog>

// Company "AB" in 2024 with a known heading, two customers and two suppliers,
// the standard VAT codes open, and the register files written record by
// record as the postings leave them.
class RegisterTest : public GenericEntryTest {
protected:
    static inline const QString Alfa = QStringLiteral("00070");
    static inline const QString Beta = QStringLiteral("00071");
    static inline const QString Rossi = QStringLiteral("00072");
    static inline const QString Bianchi = QStringLiteral("00073");

    void SetUp() override
    {
        GenericEntryTest::SetUp();
        ASSERT_EQ(OpenDataFile(session, session.vatCodeFile, QStringLiteral("civa"), 0),
                  Isam::StatusOk);
        session.company.name = QStringLiteral("Rossi S.r.l.");
        session.company.address = QStringLiteral("Via Roma 1");
        session.company.city = QStringLiteral("Verona");
        session.company.vatNumber = QStringLiteral("01234567897");
        addParty(Alfa, QStringLiteral("Alfa Srl"), AccountKind::Customer, QString());
        addParty(Beta, QStringLiteral("Beta Spa"), AccountKind::Customer, QString());
        addParty(Rossi, QStringLiteral("Rossi forniture"), AccountKind::Supplier, QString());
        addParty(Bianchi, QStringLiteral("Bianchi Spa"), AccountKind::Supplier, QString());
        Print::engine().setCurrentPrinter(Print::pdfPrinterName());
    }

    static QString rateText(double rate) { return Str(rate); }

    // One sales VAT record: document `number` of register `reg`, registered on
    // `registrationDate` ("dd/mm/yyyy").
    void addSales(int number, const QString &registrationDate, const QString &customer,
                  double taxable, const QString &code, double rate, double vat,
                  const QString &reg = QStringLiteral("1"))
    {
        SalesVatRecord r;
        r.month = registrationDate.mid(3, 2);
        r.documentNumber = VatDocumentNumber(QString::number(number));
        r.documentDate = registrationDate;
        r.customerCode = customer;
        r.taxable = taxable;
        r.vatCode = code;
        r.rateText = rateText(rate);
        r.vat = vat;
        r.registerNumber = reg;
        r.registerDocumentKey = RegisterDocumentKey(reg, QString::number(number));
        r.registrationDate = registrationDate;
        write(QStringLiteral("iv"), r);
    }

    void addPurchase(int protocol, const QString &registrationDate, const QString &supplier,
                     int documentNumber, double taxable, const QString &code, double rate,
                     double vat, const QString &reg = QStringLiteral("1"))
    {
        PurchaseVatRecord r;
        r.month = registrationDate.mid(3, 2);
        r.protocolNumber = ZeroPadded(QString::number(protocol), 5);
        r.documentNumber = ZeroPadded(QString::number(documentNumber), 6);
        r.documentDate = registrationDate;
        r.supplierCode = supplier;
        r.taxable = taxable;
        r.vatCode = code;
        r.rateText = rateText(rate);
        r.vat = vat;
        r.registerNumber = reg;
        r.registerProtocolKey = RegisterProtocolKey(reg, QString::number(protocol));
        r.registrationDate = registrationDate;
        write(QStringLiteral("ia"), r);
    }

    void addReceipts(const QDate &date, double taxable, const QString &code, double rate,
                     double vat, const QString &reg = QStringLiteral("1"))
    {
        ReceiptsVatRecord r;
        r.month = date.toString(QStringLiteral("MM"));
        r.documentNumber = VatDocumentNumber(QString::number(++m_receipts));
        r.documentDate = date.toString(QStringLiteral("yyyyMMdd"));
        r.taxable = taxable;
        r.vatCode = code;
        r.rateText = rateText(rate);
        r.vat = vat;
        r.registerNumber = reg;
        r.registerDocumentKey = RegisterDocumentKey(reg, QString::number(m_receipts));
        write(QStringLiteral("ic"), r);
    }

    // Invoice `number` of register 1 dated `documentDate` in the deferred-VAT memory.
    void addDeferred(int number, const QDate &documentDate, double taxable, double vat)
    {
        DeferredVatRecord r = DeferredVatRecord::fields().blank();
        r.documentKey = DeferredVatDocumentKey(QStringLiteral("1"), QString::number(number),
                                               documentDate);
        r.documentNumber = VatDocumentNumber(QString::number(number));
        r.documentDate = documentDate.toString(QStringLiteral("yyyyMMdd"));
        r.registerNumber = QStringLiteral("1");
        r.taxable = taxable;
        r.vat = vat;
        write(QStringLiteral("is"), r);
    }

    void setPrintedMonth(const QString &counter, const QString &month)
    {
        CounterRecord record;
        record.text = month;
        ASSERT_EQ(WriteRecord(session.counterFile, counter, record, Isam::PutMode::Write),
                  Isam::StatusOk);
    }
    QString printedMonth(const QString &counter)
    {
        CounterRecord record;
        ReadRecord(session.counterFile, Isam::PrimaryKey, Isam::GetOperation::Equal, counter,
                   record);
        return record.text;
    }

    static VatRegisters::RegisterPrintOptions ofMonth(VatRegisters::RegisterKind kind, int month)
    {
        VatRegisters::RegisterPrintOptions o;
        o.month = month;
        o.headingText = VatRegisters::RegisterHeading(kind, month, QStringLiteral("2024"));
        return o;
    }
    static VatRegisters::RegisterPrintOptions march(VatRegisters::RegisterKind kind)
    {
        return ofMonth(kind, 3);
    }

    // The PDF printer's file chosen, so a direct print reaches "paper".
    void answerPdfFile(const QString &name = QStringLiteral("registro.pdf"))
    {
        folder.dialogs->scriptSaveFile(folder.filePath(name));
    }
    // The preview closed with "&Stampa" (printed) or "&Annulla".
    void answerPreview(bool print)
    {
        folder.dialogs->scriptModal([print](QDialog &dialog) {
            if (print)
                static_cast<Print::ANTEP &>(dialog).command1_Click();
            return int(print ? QDialog::Accepted : QDialog::Rejected);
        });
    }

    static QList<QStringList> printedPages() { return Print::engine().document().pages(); }

    ScriptedDialogs &boxesShown() { return folder.dialogs.get(); }
    // The boxes of the run itself, without the PDF printer's "saved" note.
    QList<ShownBox> runBoxes()
    {
        QList<ShownBox> boxes;
        for (const ShownBox &box : boxesShown().boxes()) {
            if (!box.text.startsWith(QStringLiteral("La stampa è stata salvata")))
                boxes.append(box);
        }
        return boxes;
    }
    // Every box shown, for a failure's message.
    std::string boxTexts()
    {
        QStringList texts;
        for (const ShownBox &box : boxesShown().boxes())
            texts << box.title + QStringLiteral(": ") + box.text;
        return texts.join(QStringLiteral(" | ")).toStdString();
    }

    template <class R>
    void write(const QString &code, const R &record)
    {
        Isam::File file;
        const Isam::Status opened = code == QStringLiteral("is")
            ? OpenDeferredVatFile(session, file)
            : OpenDataFile(session, file, code, 0);
        ASSERT_EQ(opened, Isam::StatusOk);
        ASSERT_EQ(WriteRecord(file, VatRecordKey(++m_keys), record, Isam::PutMode::Insert),
                  Isam::StatusOk);
        file.close();
    }

private:
    qint32 m_keys = 0;
    int m_receipts = 0;
};
