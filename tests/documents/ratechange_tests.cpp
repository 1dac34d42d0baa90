#include "documentkinds.h"

#include "archiveruns/otherworkstation.h"
#include "core/numbers.h"
#include "core/records/exactlookup.h"
#include "support/fieldevents.h"

#include <QTemporaryDir>

#include <memory>
#include <ostream>

using namespace Documents;
using namespace DocumentKindCases;

// A VAT rate that changes under a document of every kind: before a revision
// (the table edited here, or an archive with another table restored by
// another workstation), or while the document is open (the table edited, or
// an archive restored, by another workstation). The rate of code 22 goes from
// 22% to 20%.
namespace {

constexpr int VatCodeIndex = 1;
const QString Code = QStringLiteral("22");

enum class Change {
    TableHere,         // "Iva › Registrazione tabella" on this workstation
    TableElsewhere,    // the table edited by another workstation
    RestoreElsewhere,  // another workstation restores an archive with another table
};

const char *ChangeName(Change change)
{
    switch (change) {
    case Change::TableHere: return "TableHere";
    case Change::TableElsewhere: return "TableElsewhere";
    case Change::RestoreElsewhere: return "RestoreElsewhere";
    }
    return "";
}

struct Case {
    const Kind *kind;
    Change change;
    bool revision = true;  // the revision window, or the entry window
};

void PrintTo(const Case &c, std::ostream *os)
{
    *os << (c.revision ? c.kind->revisionName : c.kind->entryName) << ' '
        << ChangeName(c.change);
}

std::string CaseName(const ::testing::TestParamInfo<Case> &info)
{
    return std::string(info.param.revision ? info.param.kind->revisionName
                                           : info.param.kind->entryName)
        + ChangeName(info.param.change);
}

class RateChangeTest : public KindTest, public ::testing::WithParamInterface<Case> {
protected:
    const Kind &kind() const { return *GetParam().kind; }
    bool receipts() const { return kind().family == Family::Receipts; }

    void setRateHere(double rate)
    {
        VatCodeRecord record;
        QString slot;
        ASSERT_EQ(ReadExactByIndex(session.vatCodeFile, VatCodeIndex, &VatCodeRecord::code, Code,
                                   record, &slot),
                  Isam::StatusOk);
        record.rate = rate;
        ASSERT_EQ(WriteRecord(session.vatCodeFile, slot, record, Isam::PutMode::Update),
                  Isam::StatusOk);
    }

    // Another workstation, at work on the company-year, told `command`.
    void elsewhere(const QByteArray &command)
    {
        OtherWorkstation other(session, {QStringLiteral("work")});
        ASSERT_EQ(other.readLine(), "ready");
        other.send(command);
        EXPECT_EQ(other.readLine(), "ok") << command.constData();
        other.send("quit");
    }

    // An archive of the folder as it is, but with code 22 at 20%, made by
    // another workstation; the table here stays at 22%.
    void makeArchive()
    {
        m_archive = m_archives.filePath(QStringLiteral("Backup AB.zip"));
        setRateHere(20);
        elsewhere("backup " + m_archive.toUtf8());
        setRateHere(22);
    }

    // Code 22 goes to 20%, as the case says.
    void changeRate()
    {
        switch (GetParam().change) {
        case Change::TableHere:
            setRateHere(20);
            break;
        case Change::TableElsewhere:
            elsewhere("rate 22 20");
            break;
        case Change::RestoreElsewhere: {
            ASSERT_FALSE(m_archive.isEmpty()) << "no archive made";
            OtherWorkstation restorer(session,
                                      {QStringLiteral("restore"), m_archive, QStringLiteral("-")});
            ASSERT_EQ(restorer.readLine(), "Ripristino effettuato");
            break;
        }
        }
    }

    // Registered as the kind's save writes it; its registration number.
    QString registerDocument(std::initializer_list<DocumentRow> rows)
    {
        VatDocument doc = documentOf(kind(), rows);
        const std::optional<qint32> number = kind().save(session, doc).registrationNumber;
        EXPECT_TRUE(number.has_value());
        return QString::number(number.value_or(0));
    }

    QWidget *open(const QString &number)
    {
        QWidget *window = GetParam().revision ? kind().revision(session, number)
                                              : kind().entry(session);
        m_window.reset(window);
        return window;
    }

    DocumentWindowCore *core() const { return coreOf(m_window.get()); }
    DocumentGrid *grid() const { return core()->grid; }

    // The user goes into `cell` and out of it by Tab, typing nothing.
    void passThrough(QLineEdit *cell)
    {
        ASSERT_TRUE(ShowActive(*m_window));
        cell->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        ASSERT_TRUE(cell->hasFocus());
        pressKey(cell, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }

    // Types `text` over cell `cell` as the user does and leaves it by Tab.
    void typeOver(QLineEdit *cell, const char *text)
    {
        ASSERT_TRUE(ShowActive(*m_window));
        cell->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        ASSERT_TRUE(cell->hasFocus());
        cell->selectAll();
        typeKeys(cell, QString::fromLatin1(text));
        pressKey(cell, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }

    // "&Registra" clicked; the boxes it showed, then forgotten.
    QList<ShownBox> save()
    {
        dialogs().clear();
        core()->command1->click();
        QCoreApplication::processEvents();
        const QList<ShownBox> shown = dialogs().boxes();
        dialogs().clear();
        return shown;
    }

    void expectStored(const QString &rateText, double taxable, double vat)
    {
        const QList<StoredVat> stored = storedVat(kind().family);
        ASSERT_EQ(stored.size(), 1);
        EXPECT_EQ(stored[0].code, Code);
        EXPECT_EQ(stored[0].rateText, rateText);
        EXPECT_NEAR(stored[0].taxable, taxable, 0.001);
        EXPECT_NEAR(stored[0].vat, vat, 0.001);
        EXPECT_NEAR(posted(vatAccountOf(kind().family)), vat, 0.001);
    }

    // The total the window shows, and what the party line posted.
    void expectPostedAsShown()
    {
        EXPECT_EQ(AmountCellText(posted(partyCodeOf(kind().family))), core()->text6->text());
    }

    QTemporaryDir m_archives;
    QString m_archive;
    std::unique_ptr<QWidget> m_window;
};

// --- A registered document revised after its code's rate changed ---

// 500,00 at 22% (110,00 computed) and 100,00 whose VAT 22,29 was typed by
// hand (a rounding correction), both at code 22.
const std::initializer_list<DocumentRow> Registered{
    {QStringLiteral("Merci c/acquisti"), 500, QStringLiteral("22"), 110},
    {QStringLiteral("Merci c/vendite"), 100, QStringLiteral("22"), 22.29},
};

class RevisedAfterRateChange : public RateChangeTest {
protected:
    // `rows` registered at 22%, the rate changed, the revision window open.
    void reviseAfterChange(std::initializer_list<DocumentRow> rows = Registered)
    {
        const QString number = registerDocument(rows);
        if (GetParam().change == Change::RestoreElsewhere)
            makeArchive();
        changeRate();
        open(number);
        ASSERT_TRUE(core());
    }
};

// The VAT computed when registered follows its corrected taxable at the rate
// in force, shown before the save; the VAT typed by hand stands as typed.
TEST_P(RevisedAfterRateChange, TheCorrectedTaxableTakesTheRateInForceAndATypedVatStands)
{
    reviseAfterChange();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(grid()->importoiva[0]->isReadOnly()) << "computed when registered";
    EXPECT_FALSE(grid()->importoiva[1]->isReadOnly()) << "typed when registered";

    // Receipts take the gross: 720,00 is 600,00 and 120,00 at 20%.
    typeOver(grid()->imponibile[0], receipts() ? "720" : "600");
    EXPECT_EQ(grid()->imponibile[0]->text(), QStringLiteral("600,00"));
    EXPECT_EQ(grid()->importoiva[0]->text(), QStringLiteral("120,00"));
    EXPECT_TRUE(grid()->importoiva[0]->isReadOnly());
    EXPECT_EQ(grid()->importoiva[1]->text(), QStringLiteral("22,29"));
    EXPECT_EQ(core()->text6->text(), QStringLiteral("842,29"));

    const auto boxes = save();
    EXPECT_TRUE(boxes.isEmpty()) << boxes.value(0).text.toStdString();
    expectStored(QStringLiteral(" 20"), 700, 142.29);
    EXPECT_NEAR(posted(partyCodeOf(kind().family)), 842.29, 0.001);
}

// A revision that corrects only the description stores the VAT and the rate
// the document was registered with; passing through a row's cells is no
// correction.
TEST_P(RevisedAfterRateChange, ARevisionOfTheDescriptionOnlyStoresTheSameVat)
{
    reviseAfterChange();
    ASSERT_FALSE(HasFatalFailure());
    typeOver(core()->text4, "Corretta");
    passThrough(grid()->imponibile[0]);
    EXPECT_TRUE(grid()->codiva[0]->hasFocus());
    passThrough(grid()->codiva[0]);
    EXPECT_EQ(grid()->imponibile[0]->text(), QStringLiteral("500,00"));
    EXPECT_EQ(grid()->importoiva[0]->text(), QStringLiteral("110,00"));
    EXPECT_EQ(core()->text6->text(), QStringLiteral("732,29"));

    const auto boxes = save();
    EXPECT_TRUE(boxes.isEmpty()) << boxes.value(0).text.toStdString();
    expectStored(QStringLiteral(" 22"), 600, 132.29);
    EXPECT_NEAR(posted(partyCodeOf(kind().family)), 732.29, 0.001);
    ASSERT_FALSE(journalLines().isEmpty());
    EXPECT_EQ(journalLines().first().second.description, QStringLiteral("Corretta"));
}

// A code's VAT is registered at one rate: a row corrected at the rate in
// force takes the rows of its code left as registered with it. They are
// shown recomputed and the user told before anything is stored; the next
// "Registra" stores what is shown.
TEST_P(RevisedAfterRateChange, RowsOfACorrectedCodeFollowItAndTheUserIsTold)
{
    // A third row, 50,00 at 22%: 11,00.
    reviseAfterChange({*Registered.begin(), *(Registered.begin() + 1),
                       {QStringLiteral("Merci c/acquisti"), 50, QStringLiteral("22"), 11}});
    ASSERT_FALSE(HasFatalFailure());

    typeOver(grid()->imponibile[0], receipts() ? "720" : "600");
    EXPECT_EQ(grid()->importoiva[0]->text(), QStringLiteral("120,00"));
    EXPECT_EQ(grid()->importoiva[2]->text(), QStringLiteral("11,00"));

    const auto told = save();
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told[0].title, QStringLiteral("Attenzione"));
    EXPECT_TRUE(told[0].text.contains(QStringLiteral("codice 22: era 22%, ora è 20% (riga 3)")))
        << told[0].text.toStdString();
    EXPECT_TRUE(storedVat(kind().family).isEmpty());
    EXPECT_TRUE(journalLines().isEmpty());
    if (receipts()) {
        // Split again from its gross, 61,00: 50,83 and 10,17.
        EXPECT_EQ(grid()->imponibile[2]->text(), QStringLiteral("50,83"));
        EXPECT_EQ(grid()->importoiva[2]->text(), QStringLiteral("10,17"));
    } else {
        EXPECT_EQ(grid()->importoiva[2]->text(), QStringLiteral("10,00"));
    }
    EXPECT_EQ(core()->text6->text(), receipts() ? QStringLiteral("903,29")
                                                : QStringLiteral("902,29"));

    const auto boxes = save();
    EXPECT_TRUE(boxes.isEmpty()) << boxes.value(0).text.toStdString();
    if (receipts())
        expectStored(QStringLiteral(" 20"), 750.83, 152.46);
    else
        expectStored(QStringLiteral(" 20"), 750, 152.29);
    expectPostedAsShown();
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, RevisedAfterRateChange,
    ::testing::Values(Case{&Kinds[0], Change::TableHere}, Case{&Kinds[1], Change::TableHere},
                      Case{&Kinds[2], Change::TableHere}, Case{&Kinds[3], Change::TableHere},
                      Case{&Kinds[4], Change::TableHere},
                      Case{&Kinds[0], Change::RestoreElsewhere},
                      Case{&Kinds[1], Change::RestoreElsewhere},
                      Case{&Kinds[2], Change::RestoreElsewhere},
                      Case{&Kinds[3], Change::RestoreElsewhere},
                      Case{&Kinds[4], Change::RestoreElsewhere}),
    CaseName);

// --- A document open while another workstation changes the rate ---

class OpenAcrossRateChange : public RateChangeTest {
protected:
    // The entry window with row 1 typed: 100,00 at 22% (receipts: 122,00
    // split into 100,00 and 22,00); or the revision of 500,00 at 22% with
    // its taxable corrected to 600,00 (receipts: 732,00 split into 600,00
    // and 132,00). Either shows its VAT at 22%.
    void openWithRowAt22()
    {
        if (GetParam().change == Change::RestoreElsewhere)
            makeArchive();
        if (GetParam().revision) {
            open(registerDocument({{QStringLiteral("Merci c/acquisti"), 500, Code, 110}}));
            typeOver(grid()->imponibile[0], receipts() ? "732" : "600");
            EXPECT_EQ(grid()->importoiva[0]->text(), QStringLiteral("132,00"));
            return;
        }
        open(QString());
        DocumentForm *form = core()->form;
        form->Text1->setText(QStringLiteral("15/03/2024"));
        form->text2->setText(QStringLiteral("12"));
        form->text3->setText(QStringLiteral("10/03/2024"));
        form->TEXT7->setText(QStringLiteral("1"));
        form->text5->setText(partyOf(kind().family));
        form->referenceNumber->setText(QStringLiteral("5"));
        form->referenceDate->setText(QStringLiteral("01/03/2024"));
        typeRow(0, receipts() ? "122" : "100");
        EXPECT_EQ(grid()->importoiva[0]->text(), QStringLiteral("22,00"));
    }

    // Row `row` typed through its cells: an account, `taxable` and code 22.
    void typeRow(int row, const char *taxable)
    {
        fill(grid()->controp[row], QStringLiteral("Merci c/acquisti"));
        typeOver(grid()->imponibile[row], taxable);
        fill(grid()->codiva[row], Code);
    }
};

// What is stored is what the screen showed: the row shown at 22% is shown
// recomputed at 20% and the user told, with nothing stored; the next
// "Registra" stores what is shown.
TEST_P(OpenAcrossRateChange, TheRowsShownAtTheOldRateAreShownRecomputedBeforeAnythingIsStored)
{
    openWithRowAt22();
    ASSERT_FALSE(HasFatalFailure());
    changeRate();
    ASSERT_FALSE(HasFatalFailure());
    const bool revision = GetParam().revision;
    // A second row typed now takes the rate in force: 50,00 gives 10,00.
    typeRow(1, receipts() ? "60" : "50");
    EXPECT_EQ(grid()->importoiva[1]->text(), QStringLiteral("10,00"));
    EXPECT_EQ(core()->text6->text(), revision ? QStringLiteral("792,00") : QStringLiteral("182,00"));

    const auto told = save();
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told[0].title, QStringLiteral("Attenzione"));
    EXPECT_TRUE(told[0].text.contains(QStringLiteral("codice 22: era 22%, ora è 20% (riga 1)")))
        << told[0].text.toStdString();
    EXPECT_TRUE(told[0].text.contains(QStringLiteral("non è stato registrato")));
    EXPECT_TRUE(journalLines().isEmpty());
    EXPECT_TRUE(storedVat(kind().family).isEmpty());
    // Receipts split the same gross again: 122,00 is 101,67 and 20,33; 732,00
    // is 610,00 and 122,00.
    const char *taxable = receipts() ? (revision ? "610,00" : "101,67")
                                     : (revision ? "600,00" : "100,00");
    const char *vat = receipts() ? (revision ? "122,00" : "20,33")
                                 : (revision ? "120,00" : "20,00");
    EXPECT_EQ(grid()->imponibile[0]->text(), QString::fromLatin1(taxable));
    EXPECT_EQ(grid()->importoiva[0]->text(), QString::fromLatin1(vat));
    const QString shownTotal = core()->text6->text();
    EXPECT_EQ(shownTotal, receipts() ? (revision ? QStringLiteral("792,00")
                                                 : QStringLiteral("182,00"))
                                     : (revision ? QStringLiteral("780,00")
                                                 : QStringLiteral("180,00")));

    const auto boxes = save();
    EXPECT_TRUE(boxes.isEmpty()) << boxes.value(0).text.toStdString();
    const double storedVatSum = Val(QString::fromLatin1(vat).replace(u',', u'.')) + 10;
    const QList<StoredVat> stored = storedVat(kind().family);
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].rateText, QStringLiteral(" 20"));
    EXPECT_NEAR(stored[0].vat, storedVatSum, 0.001);
    EXPECT_EQ(AmountCellText(posted(partyCodeOf(kind().family))), shownTotal);
}

std::vector<Case> openCases()
{
    std::vector<Case> cases;
    for (const Kind &kind : Kinds) {
        cases.push_back({&kind, Change::TableElsewhere, false});
        cases.push_back({&kind, Change::RestoreElsewhere, false});
        cases.push_back({&kind, Change::TableElsewhere, true});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryKind, OpenAcrossRateChange, ::testing::ValuesIn(openCases()),
                         CaseName);

// What the save tells: each code with its rates, the rows it recomputed; the
// focus on the first of them. Nothing when no rate changed.
TEST(RatesChangedMessage, NamesEachCodeItsOldAndNewRateAndItsRows)
{
    EXPECT_FALSE(CheckRatesUnchanged({}));
    const CheckResult told =
        CheckRatesUnchanged({{QStringLiteral("22"), 22, 20, {2, 4}},
                             {QStringLiteral("10"), 10, 10.5, {1}}});
    ASSERT_TRUE(told);
    EXPECT_EQ(told->text,
              QStringLiteral("L'aliquota iva con cui era calcolata l'iva mostrata è cambiata "
                             "nella tabella iva:\rcodice 22: era 22%, ora è 20% (righe 3 e 5)"
                             "\rcodice 10: era 10%, ora è 10,5% (riga 2)\rL'iva di queste righe "
                             "è stata ricalcolata con l'aliquota in vigore e il totale "
                             "aggiornato.\rIl documento non è stato registrato: controllare gli "
                             "importi mostrati e premere di nuovo \"Registra\"."));
    EXPECT_EQ(told->title, QStringLiteral("Attenzione"));
    EXPECT_EQ(told->focus, FieldRef(DocumentField::Taxable, 1));
}

} // namespace
