#include "genericentryfixture.h"
#include "journal/posting.h"
#include "support/shownsave.h"

#include "core/records/companyrecords.h"
#include "core/records/vatrecords.h"
#include "journal/journalscan.h"
#include "journal/revisiondispatch.h"
#include "journal/yearendcancel.h"

#include <QDialog>

using namespace Journal;

namespace {

class JournalRevisionTest : public GenericEntryTest {
protected:
    void SetUp() override
    {
        GenericEntryTest::SetUp();
        GenericEntry rent = entry(QStringLiteral("05/03/2024"),
                                  {{QStringLiteral("Spese varie"), QStringLiteral("marzo"), 1234.5, 0},
                                   {QStringLiteral("Banca & C."), QString(), 0, 1234.5}});
        ASSERT_EQ(ShownSave(SaveGenericEntry(session, rent)), 1);
        purchase = writeRegistration(QString(EntryKind::PurchaseInvoiceEntry),
                                     QDate(2024, 3, 5), {{Expenses, 10, 0}, {Cash, 0, 10}},
                                     EntryOrigin::OrdinaryOrigin, QStringLiteral("77"));
        GenericEntry later = entry(QStringLiteral("20/03/2024"),
                                   {{QStringLiteral("Cassa"), QString(), 5, 0},
                                    {QStringLiteral("Banca & C."), QString(), 0, 5}},
                                   QStringLiteral("Prelievo"));
        laterEntry = *ShownSave(SaveGenericEntry(session, later));
    }

    QString rowOf(qint32 registration)
    {
        for (const QString &row :
             RevisionListRows(session, QStringLiteral("20240101"), QStringLiteral("20241231"),
                              QString(AllKinds))) {
            if (RegistrationNumberOfRow(row) == QString::number(registration))
                return row;
        }
        return QString();
    }

    QStringList lineKeys()
    {
        QStringList keys;
        for (const auto &[key, line] : journalLines())
            keys.append(key);
        return keys;
    }

    void setPrintedUpTo(const QString &ymd)
    {
        ASSERT_EQ(WriteRecord(session.counterFile, QStringLiteral("giornale"),
                              CounterRecord{4, ymd}, Isam::PutMode::Write),
                  Isam::StatusOk);
        dialogs().clear();
    }

    qint32 purchase = 0;
    qint32 laterEntry = 0;
};

TEST_F(JournalRevisionTest, BrowserListsADateRangeAndKind)
{
    const QList<QStringList> all = JournalBrowserRows(session, QStringLiteral("20240301"),
                                                      QStringLiteral("20240319"), QString(AllKinds));
    const QStringList blank(8, QString());
    ASSERT_EQ(all.size(), 6);
    EXPECT_EQ(all[0], blank);
    EXPECT_EQ(all[1], (QStringList{"05/03/2024", "0", "05/03/2024", "", "Affitto marzo",
                                   "Spese varie", "1.234,50", ""}));
    EXPECT_EQ(all[2][5], QStringLiteral("Banca & C."));
    EXPECT_EQ(all[2][7], QStringLiteral("1.234,50"));
    EXPECT_EQ(all[3], blank);
    EXPECT_EQ(all[4][1], QStringLiteral("77"));
    EXPECT_EQ(all[4][3], QStringLiteral(""));  // no protocol was given

    const QList<QStringList> generic = JournalBrowserRows(
        session, QStringLiteral("20240301"), QStringLiteral("20241231"), QStringLiteral("mg"));
    ASSERT_EQ(generic.size(), 6);
    EXPECT_EQ(generic[4][4], QStringLiteral("Prelievo "));

    EXPECT_TRUE(JournalBrowserRows(session, QStringLiteral("20240306"), QStringLiteral("20240319"),
                                   QString(AllKinds))
                    .isEmpty());
    EXPECT_TRUE(dialogs().boxes().isEmpty());
}

TEST_F(JournalRevisionTest, RevisionListRowsEndWithTheirNumberAtAFixedOffset)
{
    const QStringList rows = RevisionListRows(session, QStringLiteral("20240305"),
                                              QStringLiteral("20240305"), QStringLiteral("mg"));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0], QStringLiteral(" "));
    // The amounts with their thousands points, as every window shows them.
    EXPECT_EQ(rows[1],
              QStringLiteral("05/03     0 05/03/2024 Affitto marzo               Spese var"
                             "ie                   ")
                  + RightAligned(QStringLiteral("1.234,50"), RevisionAmountWidth)
                  + QString(RevisionAmountWidth + 13, u' ') + QStringLiteral("1"));
    EXPECT_EQ(rows[2].size(), RevisionRowNumberOffset + 1);
    EXPECT_EQ(RegistrationNumberOfRow(rows[2]), QStringLiteral("1"));
    EXPECT_EQ(RegistrationNumberOfRow(rows[0]), QString());
}

// The widest amount a registration can hold shows whole, with a blank
// before it, and the registration number stays at its offset.
TEST(RevisionListRow, ShowsTheWidestAmountWhole)
{
    JournalLineRecord line = JournalLineRecord::fields().blank();
    line.registrationDate = QStringLiteral("20240305");
    line.registrationNumber = QStringLiteral("7");
    line.debit = 12199999999.99;
    line.credit = 999999999999999;
    const QString row = RevisionListRow(line, QStringLiteral("Fornitore"));
    EXPECT_TRUE(row.contains(QStringLiteral(" 12.199.999.999,99")));
    EXPECT_TRUE(row.contains(QStringLiteral(" 999.999.999.999.999,00")));
    EXPECT_LT(WidestTotalText().size(), RevisionAmountWidth);
    EXPECT_EQ(RegistrationNumberOfRow(row), QStringLiteral("7"));
}

TEST_F(JournalRevisionTest, DispatchOpensTheGenericRevisionAndRefusesWhatItCannotRevise)
{
    RegisterGenericEntryRevision();
    int shown = 0;
    dialogs().scriptModal([&](QDialog &window) {
        EXPECT_EQ(window.objectName(), QStringLiteral("MCMG2"));
        ++shown;
        return 0;
    });
    EXPECT_EQ(OpenRevisionForm(session, rowOf(laterEntry), nullptr), RevisionOutcome::RevisionShown);
    EXPECT_EQ(shown, 1);
    // Opened and closed without saving: the registration is gone.
    EXPECT_TRUE(rowOf(laterEntry).isEmpty());
    EXPECT_EQ(totals(Cash), (Totals{0, 10, -10}));

    EXPECT_EQ(OpenRevisionForm(session, rowOf(purchase), nullptr), RevisionOutcome::NotAvailable);
    EXPECT_EQ(dialogs().boxes().last().text,
              QStringLiteral("La revisione delle registrazioni di tipo \"fattura acquisto\" non è "
                             "ancora disponibile."));
    EXPECT_EQ(OpenRevisionForm(session, QStringLiteral(" "), nullptr), RevisionOutcome::NothingChosen);
    EXPECT_EQ(dialogs().boxes().last().text, QStringLiteral("Non è stato scelto un articolo"));

    const qint32 issued = writeRegistration(QString(EntryKind::SalesInvoiceEntry), QDate(2024, 3, 8),
                                            {{Cash, 1, 0}}, EntryOrigin::DocumentIssueOrigin);
    EXPECT_EQ(OpenRevisionForm(session, rowOf(issued), nullptr), RevisionOutcome::DocumentIssue);
    EXPECT_EQ(dialogs().boxes().last().text,
              QStringLiteral("La registrazione è stata effettuata con l'emissione documenti"));
}

// What the official book holds stays as printed: such a registration is
// neither registered, nor revised, nor cancelled; later ones are.
TEST_F(JournalRevisionTest, NothingChangesOnOrBeforeTheDatePrintedForGood)
{
    setPrintedUpTo(QStringLiteral("20240305"));
    const QStringList before = lineKeys();
    const QString printed = QStringLiteral("Il giornale di contabilità è stato stampato al 05/03/2024\r");

    EXPECT_EQ(OpenRevisionForm(session, rowOf(1), nullptr), RevisionOutcome::PrintedForGood);
    ASSERT_EQ(dialogs().boxes().size(), 1);
    EXPECT_EQ(dialogs().boxes()[0].text,
              printed + QStringLiteral("La registrazione non può essere variata: la sua data non "
                                       "è successiva a quella della stampa definitiva del giornale."));
    EXPECT_EQ(dialogs().beeps(), 1);

    const struct {
        const char *date;
        bool registered;
    } cases[] = {{"01/03/2024", false}, {"05/03/2024", false}, {"06/03/2024", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.date);
        dialogs().clear();
        GenericEntry e = entry(QString::fromLatin1(c.date), {{QStringLiteral("Cassa"), {}, 7, 0},
                                                             {QStringLiteral("Spese varie"), {}, 0, 7}});
        EXPECT_EQ(ShownSave(SaveGenericEntry(session, e)).has_value(), c.registered);
        if (!c.registered) {
            ASSERT_EQ(dialogs().boxes().size(), 1);
            EXPECT_TRUE(dialogs().boxes()[0].text.startsWith(
                printed + QStringLiteral("La registrazione non è stata effettuata")));
            EXPECT_EQ(dialogs().boxes()[0].title, QStringLiteral("ATTENZIONE"));
        }
        GenericEntry revised = e;
        if (!c.registered) {
            EXPECT_FALSE(ShownSave(SaveRevisedGenericEntry(session, revised)));
        }
    }
    EXPECT_EQ(lineKeys().mid(0, before.size()), before);
    EXPECT_EQ(lineKeys().size(), before.size() + 2);

    // A later registration goes on to its revision.
    dialogs().clear();
    EXPECT_NE(OpenRevisionForm(session, rowOf(laterEntry), nullptr), RevisionOutcome::PrintedForGood);
}

TEST_F(JournalRevisionTest, CancellationsOfPrintedRegistrationsAreRefused)
{
    const qint32 opening = writeRegistration(QString(EntryKind::OpeningBalanceEntry),
                                             QDate(2024, 1, 1), {{Cash, 100, 0}, {Bank, 0, 100}},
                                             EntryOrigin::OrdinaryOrigin, QString());
    setPrintedUpTo(QStringLiteral("20240131"));
    const QStringList before = lineKeys();
    EXPECT_EQ(OpenRevisionForm(session, rowOf(opening), nullptr), RevisionOutcome::PrintedForGood);
    ASSERT_EQ(dialogs().boxes().size(), 1);
    EXPECT_TRUE(dialogs().boxes()[0].text.endsWith(
        QStringLiteral("La registrazione non può essere annullata: la sua data non è successiva "
                       "a quella della stampa definitiva del giornale.")));
    EXPECT_EQ(lineKeys(), before);
}

TEST_F(JournalRevisionTest, OpeningEntriesCancelledTakeOnlyTheirCounterLinesOutOfTheTotals)
{
    YearControlRecord control{QStringLiteral("n"), QStringLiteral("n"), QStringLiteral("n"),
                              QStringLiteral("n"), QString(), QStringLiteral("20240101")};
    ASSERT_EQ(WriteRecord(session.yearControlFile, QString(YearControlKey), control,
                          Isam::PutMode::Write),
              Isam::StatusOk);
    const QStringList touched{Cash, Bank, Expenses, LiquidAssets, Receivables};
    const QList<Totals> before = allTotals(touched);
    // Each account's own line is not posted; its counter-line is.
    const qint32 opening = writeRegistration(
        QString(EntryKind::OpeningBalanceEntry), QDate(2024, 1, 1),
        {{Cash, 300, 0, false}, {Expenses, 0, 300}, {Bank, 0, 80, false}, {Expenses, 80, 0}});
    ASSERT_NE(allTotals(touched), before);

    dialogs().scriptAnswer(Ui::Answer::No);
    EXPECT_EQ(OpenRevisionForm(session, rowOf(opening), nullptr), RevisionOutcome::Cancellation);
    EXPECT_FALSE(rowOf(opening).isEmpty());

    dialogs().scriptAnswer(Ui::Answer::Yes);
    EXPECT_EQ(OpenRevisionForm(session, rowOf(opening), nullptr), RevisionOutcome::Cancellation);
    const ShownBox &question = dialogs().boxes().last();
    EXPECT_EQ(question.text,
              QStringLiteral("Si vogliono annullare le registrazioni del bilancio d'apertura ?"));
    EXPECT_EQ(question.title, QStringLiteral("ATTENZIONE"));
    EXPECT_EQ(question.defaultAnswer, Ui::Answer::No);
    EXPECT_TRUE(rowOf(opening).isEmpty());
    EXPECT_EQ(allTotals(touched), before);

    YearControlRecord after;
    ASSERT_EQ(ReadRecord(session.yearControlFile, Isam::PrimaryKey, Isam::GetOperation::Equal,
                         QString(YearControlKey), after),
              Isam::StatusOk);
    EXPECT_EQ(after.economicClosingDone, QStringLiteral("n"));
    EXPECT_EQ(after.patrimonialClosingDone, QStringLiteral("n"));
    EXPECT_EQ(after.openingEntriesDone, QString());
    EXPECT_EQ(after.openItemsCarriedOver, QStringLiteral("n"));
    EXPECT_EQ(after.openingEntriesDate, QString());
}

TEST_F(JournalRevisionTest, ClosingEntriesCancelledLeaveTheTotalsAsBeforeTheClosing)
{
    const QStringList touched{Cash, Bank, Expenses, LiquidAssets, Receivables};
    const QList<Totals> before = allTotals(touched);
    const qint32 closing = writeRegistration(QString(EntryKind::EconomicAccountsClosingEntry),
                                             QDate(2024, 12, 31),
                                             {{Expenses, 0, 1244.5}, {Cash, 1244.5, 0}});
    dialogs().scriptAnswer(Ui::Answer::Yes);
    EXPECT_TRUE(CancelYearEndRegistrations(session, QStringLiteral("ce"), QString::number(closing)));
    EXPECT_EQ(allTotals(touched), before);
    EXPECT_TRUE(rowOf(closing).isEmpty());
    EXPECT_FALSE(rowOf(1).isEmpty());
}

TEST_F(JournalRevisionTest, DeferredVatCollectionCancelledReopensOnlyTheFirstMatchingInvoice)
{
    const qint32 collection =
        writeRegistration(QString(EntryKind::InvoiceCollectionEntry), QDate(2024, 3, 9),
                          {{Cash, 122, 0}, {Bank, 0, 122}}, EntryOrigin::DeferredVatOrigin,
                          QStringLiteral("15"));
    Isam::File deferred;
    ASSERT_EQ(OpenDeferredVatFile(session, deferred), Isam::StatusOk);
    auto invoice = [](const char *register_) {
        DeferredVatRecord r = DeferredVatRecord::fields().blank();
        r.documentNumber = QStringLiteral("00015");
        r.documentDate = QStringLiteral("20240309");
        r.registerNumber = QString::fromLatin1(register_);
        r.collectionDate = QStringLiteral("20240309");
        return r;
    };
    // The collection's lines carry no register: only an invoice without one matches.
    WriteRecord(deferred, QStringLiteral("1"), invoice("2"), Isam::PutMode::Write);
    WriteRecord(deferred, QStringLiteral("2"), invoice(""), Isam::PutMode::Write);
    WriteRecord(deferred, QStringLiteral("3"), invoice(""), Isam::PutMode::Write);
    CloseDeferredVatFile(session, deferred);

    dialogs().scriptAnswer(Ui::Answer::Yes);
    EXPECT_EQ(OpenRevisionForm(session, rowOf(collection), nullptr), RevisionOutcome::Cancellation);
    EXPECT_TRUE(rowOf(collection).isEmpty());

    ASSERT_EQ(OpenDeferredVatFile(session, deferred), Isam::StatusOk);
    QStringList collected;
    for (const char *key : {"1", "2", "3"}) {
        DeferredVatRecord r;
        ReadRecord(deferred, Isam::PrimaryKey, Isam::GetOperation::Equal, QString::fromLatin1(key), r);
        collected.append(r.collectionDate);
    }
    CloseDeferredVatFile(session, deferred);
    EXPECT_EQ(collected, (QStringList{"20240309", "", "20240309"}));
}

} // namespace
