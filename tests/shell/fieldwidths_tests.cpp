/*
 * Checks that the line edits and list widgets of several data-entry windows are wide enough for
 * their longest content as the current font draws it. The fixture opens company "AB", year 2024,
 * fixes today's date and opens the VAT code file; its helpers register a customer and write that
 * customer's due records under rising keys. The test pairs a factory for each window with an
 * accessor for one of its widgets and the text that widget must hold. It then shows each window,
 * lets pending events run, and compares the text's horizontal advance with the room the widget
 * leaves.
 */
#include "shellfixture.h"

#include "core/datafiles.h"
#include "core/numbers.h"
#include "core/records/duerecords.h"
#include "parties/RCLIENTE.h"
#include "parties/VARCLI.h"
#include "parties/VISCLI.h"
#include "parties/parties.h"
#include "purchases/MCFA.h"
#include "settlements/creditnoteremovalwindow.h"
#include "settlements/settlementform.h"
#include "settlements/settlementwindow.h"
#include "support/fieldevents.h"
#include "support/textroom.h"
#include "tables/REGPAG.h"
#include "tables/rtiva.h"
#include "tables/vatcodes.h"

#include <QListWidget>
#include <QStyle>
#include <QTabWidget>

#include <functional>
#include <memory>

namespace {

// A name of the longest length a party's name takes, in the widest capital.
QString longestName()
{
    return QString(Parties::FieldLength::Name, u'W');
}

// Three passes let events posted while earlier ones are handled, such as layouts after show(), run
// before a width is measured.
void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Whether `list` shows every item's text whole beside its vertical scroll
// bar: the item's text and the margins the style keeps around it.
bool listShowsWhole(const QListWidget *list, const QString &text)
{
    // One margin per side: a focus frame margin of 2 gives 2 * (2 + 1) = 6 pixels.
    const int margins = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
    const int scrollBar = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The scroll bar's extent is always subtracted, whether or not the bar is shown, so a list
    // that passes still passes once the bar appears.
    const int room = list->width() - 2 * list->frameWidth() - scrollBar;
    // A text exactly as wide as the room counts as shown whole.
    return list->fontMetrics().horizontalAdvance(text) + margins <= room;
}

// Opens the company files of a 2024 working year and builds the records the windows under test
// list.
class FieldWidthsTest : public ShellTest {
protected:
    void SetUp() override
    {
        // Each ASSERT ends the set-up at the first failure, so no later step runs on files that
        // were never opened.
        ASSERT_TRUE(folder.setUpData(QStringLiteral("2024")));
        folder.chooseCompany(QStringLiteral("AB"), QStringLiteral("2024"));
        ASSERT_TRUE(folder.openCompanyFiles());
        // A fixed date keeps date-dependent content the same on every run.
        session().today = QStringLiteral("20/03/2024");
        ASSERT_EQ(OpenDataFile(session(), session().vatCodeFile, QStringLiteral("civa"), 112),
                  Isam::StatusOk);
    }

    // Registers a customer with the given description and returns the code the registration
    // assigned. On a refusal the expectation fails and reports the refusal text, but the test goes
    // on with whatever code the outcome holds.
    QString customer(const QString &name)
    {
        Parties::PartyData data;
        data.description = name;
        const Parties::PartyOutcome outcome =
            Parties::RegisterParty(session(), Parties::PartyKind::Customer, data);
        EXPECT_TRUE(outcome.saved) << outcome.refusal.text.toStdString();
        return outcome.code;
    }

    // Writes one due record for `code`. Its customer due key is the code followed by the due date,
    // so code "C1" and "20241130" give "C120241130".
    void customerDue(const QString &code, double amount, const QString &dueDate)
    {
        CustomerDueRecord r = CustomerDueRecord::fields().blank();
        r.documentRef = QStringLiteral("1999999");
        r.documentDate = QStringLiteral("20240301");
        r.customerCode = code;
        r.amount = amount;
        r.dueDate = dueDate;
        r.customerDueKey = code + r.dueDate;
        Isam::File file;
        ASSERT_EQ(OpenCustomerDueFile(session(), file), Isam::StatusOk);
        // The counter is incremented before use, so the first due gets key 1 and the second key 2.
        // Insert mode makes a repeated key fail the assertion.
        ASSERT_EQ(WriteRecord(file, DueRecordKey(++m_dueKey), r, Isam::PutMode::Insert),
                  Isam::StatusOk);
        CloseCustomerDueFile(session(), file);
    }

    // Last due-record key written; zero before any due.
    qint32 m_dueKey = 0;
};

// Every field and list of these windows shows its longest content whole, as
// the font draws it.
TEST_F(FieldWidthsTest, FieldsAndListsShowTheirLongestContentWhole)
{
    const QString code = customer(QStringLiteral("Sacramenta Rossi & Figli S.r.l"));
    // The largest positive and negative amounts with eleven integer digits give the due-date list
    // its widest rows of either sign.
    customerDue(code, 99999999999.99, QStringLiteral("20241130"));
    customerDue(code, -99999999999.99, QStringLiteral("20241231"));
    QString longestDescription;
    // Keeps the first of several equally long descriptions.
    for (const VatCodeRecord &row : Tables::ReadVatCodeTable(session(), 0)) {
        if (row.description.size() > longestDescription.size())
            longestDescription = row.description;
    }
    // A description of 40 characters or fewer would make the VAT-code check too weak to mean
    // anything.
    ASSERT_GT(longestDescription.size(), 40);

    // The static_cast in `field` is correct only for the concrete window type that `open` builds
    // in the same entry.
    struct Field {
        const char *name;
        std::function<std::unique_ptr<QWidget>()> open;
        std::function<QLineEdit *(QWidget *)> field;
        QString content;
    };
    const QList<Field> fields{
        {"party entry, name", [&] { return std::make_unique<RCLIENTE>(session()); },
         [](QWidget *w) { return static_cast<RCLIENTE *>(w)->Text1; }, longestName()},
        {"party change, party", [&] { return std::make_unique<VARCLI>(session()); },
         [](QWidget *w) { return static_cast<VARCLI *>(w)->text17; }, longestName()},
        {"party change, name", [&] { return std::make_unique<VARCLI>(session()); },
         [](QWidget *w) { return static_cast<VARCLI *>(w)->Text1; }, longestName()},
        {"party card, name", [&] { return std::make_unique<VISCLI>(session()); },
         [](QWidget *w) { return static_cast<VISCLI *>(w)->Text1; }, longestName()},
        {"VAT codes, description", [&] { return std::make_unique<Tables::rtiva>(session()); },
         [](QWidget *w) { return static_cast<Tables::rtiva *>(w)->text4.at(20); },
         longestDescription},
        {"purchase invoice, supplier",
         [&] { return std::make_unique<Purchases::MCFA>(session()); },
         [](QWidget *w) { return static_cast<Purchases::MCFA *>(w)->text5; },
         QString(Documents::PartyLength, u'W')},
        {"purchase invoice, description",
         [&] { return std::make_unique<Purchases::MCFA>(session()); },
         [](QWidget *w) { return static_cast<Purchases::MCFA *>(w)->text4; },
         QString(Documents::DescriptionLength, u'W')},
        {"purchase invoice, counter-account",
         [&] { return std::make_unique<Purchases::MCFA>(session()); },
         [](QWidget *w) { return static_cast<Purchases::MCFA *>(w)->grid->controp.at(8); },
         QString(Documents::AccountLength, u'W')},
        {"purchase invoice, total",
         [&] { return std::make_unique<Purchases::MCFA>(session()); },
         [](QWidget *w) { return static_cast<Purchases::MCFA *>(w)->text6; }, WidestTotalText()},
        {"collection, amount", [&] { return std::make_unique<Settlements::MCIF>(session()); },
         [](QWidget *w) { return static_cast<Settlements::MCIF *>(w)->form->text6; },
         QStringLiteral("999.999.999.990,00")},
    };
    for (const Field &f : fields) {
        SCOPED_TRACE(f.name);
        // Each window is destroyed at the end of its iteration, before the next one opens.
        const std::unique_ptr<QWidget> window = f.open();
        window->show();
        settle();
        QLineEdit *field = f.field(window.get());
        EXPECT_TRUE(ShowsWhole(field, f.content))
            << field->fontMetrics().horizontalAdvance(f.content) << " > " << TextRoom(field);
    }

    // Lists are checked row by row against their own texts, so they need no expected content.
    struct List {
        const char *name;
        std::function<std::unique_ptr<QWidget>()> open;
        std::function<QListWidget *(QWidget *)> list;
    };
    const QList<List> lists{
        {"payment terms", [&] { return std::make_unique<Tables::REGPAG>(session()); },
         [](QWidget *w) { return static_cast<Tables::REGPAG *>(w)->List1; }},
        {"party entry, payment terms", [&] { return std::make_unique<RCLIENTE>(session()); },
         [](QWidget *w) { return static_cast<RCLIENTE *>(w)->List1; }},
        {"credit notes after a collection",
         [&] { return std::make_unique<Settlements::SCADNC2>(session(), code); },
         [](QWidget *w) { return static_cast<Settlements::SCADNC2 *>(w)->List1; }},
        {"customer card, due dates",
         [&] {
             // Typing the customer's name into the card, then selecting tab index 1, happens
             // before the window is shown, so the card's content is in place when it is measured.
             auto card = std::make_unique<VISCLI>(session());
             fill(card->Text1, QStringLiteral("Sacramenta Rossi & Figli S.r.l"));
             card->TabPro1->setCurrentIndex(1);
             return card;
         },
         [](QWidget *w) { return static_cast<VISCLI *>(w)->List2; }},
    };
    for (const List &l : lists) {
        SCOPED_TRACE(l.name);
        const std::unique_ptr<QWidget> window = l.open();
        window->show();
        settle();
        QListWidget *list = l.list(window.get());
        // An empty list would pass its row checks without checking anything; ASSERT stops the test
        // at the first empty list.
        ASSERT_GT(list->count(), 0);
        for (int row = 0; row < list->count(); ++row) {
            const QString text = list->item(row)->text();
            EXPECT_TRUE(listShowsWhole(list, text)) << text.toStdString();
        }
    }
}

} // namespace
