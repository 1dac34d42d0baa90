#include "documentsfixture.h"

#include "core/records/duerecords.h"
#include "core/records/vatrecords.h"
#include "documents/documentwindow.h"
#include "purchases/MCFA.h"
#include "purchases/MCFA2.h"
#include "purchases/creditnote.h"
#include "purchases/purchaseinvoice.h"
#include "receipts/dailyreceipts.h"
#include "receipts/mcco.h"
#include "receipts/mcco2.h"
#include "sales/salesdocument.h"
#include "sales/salesentrywindow.h"
#include "sales/salesrevisionwindow.h"
#include "support/fieldevents.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPushButton>

#include <functional>
#include <memory>
#include <ostream>

using namespace Documents;

// The same edit of a row gives the same registration in every VAT document
// window, however "&Registra" is set off: the click (the focus comes to the
// button before it is released), its accelerator Alt+R (the focus stays in
// the cell just typed into), Enter on the button reached by Tab, the click
// after the cell was left by Tab (the row shows its new VAT at once), or the
// click after the user went to another window (no field of the form has the
// focus: nothing leaves the cell, only the save brings the row in line).
namespace {

enum class Family { Purchase, Sales, Receipts };
enum class Start { Click, Accelerator, Enter, ClickAfterTab, ClickFromElsewhere };
enum class Edit {
    TaxableAfterCode,  // the taxable of a row whose VAT was computed, corrected
    VatTyped,          // the VAT typed into the unlocked cell
};

struct WindowCase {
    const char *name;
    Family family;
    bool creditNote;
    bool revision;
    // The entry window, or the revision window of registration `number`.
    std::function<QWidget *(Session &session, const QString &number)> open;
    // How the document a revision opens was registered.
    std::function<SaveOutcome(Session &session, VatDocument &doc)> save;
};

struct Case {
    WindowCase window;
    Start start;
    Edit edit;
};

const char *StartName(Start start)
{
    switch (start) {
    case Start::Click: return "Click";
    case Start::Accelerator: return "AltR";
    case Start::Enter: return "Enter";
    case Start::ClickAfterTab: return "ClickAfterTab";
    case Start::ClickFromElsewhere: return "ClickFromElsewhere";
    }
    return "";
}

void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.window.name << ' ' << StartName(c.start) << ' '
        << (c.edit == Edit::TaxableAfterCode ? "taxable" : "typed VAT");
}

template <class W>
QWidget *entry(Session &session, const QString &)
{
    return new W(session);
}

template <class W>
QWidget *revision(Session &session, const QString &number)
{
    return new W(session, number);
}

const WindowCase Windows[] = {
    {"MCFA", Family::Purchase, false, false, &entry<Purchases::MCFA>, {}},
    {"mcca", Family::Purchase, true, false, &entry<Purchases::mcca>, {}},
    {"mcfv", Family::Sales, false, false, &entry<Sales::mcfv>, {}},
    {"mccv", Family::Sales, true, false, &entry<Sales::mccv>, {}},
    {"mcco", Family::Receipts, false, false, &entry<Receipts::mcco>, {}},
    {"MCFA2", Family::Purchase, false, true, &revision<Purchases::MCFA2>,
     [](Session &s, VatDocument &d) { return Purchases::SavePurchaseInvoice(s, d, true); }},
    {"mcca2", Family::Purchase, true, true, &revision<Purchases::mcca2>,
     &Purchases::SaveSupplierCreditNote},
    {"mcfv2", Family::Sales, false, true, &revision<Sales::mcfv2>,
     [](Session &s, VatDocument &d) {
         return Sales::SaveSalesDocument(s, Sales::SalesKind::Invoice, d);
     }},
    {"mccv2", Family::Sales, true, true, &revision<Sales::mccv2>,
     [](Session &s, VatDocument &d) {
         return Sales::SaveSalesDocument(s, Sales::SalesKind::CreditNote, d);
     }},
    {"mcco2", Family::Receipts, false, true, &revision<Receipts::mcco2>,
     [](Session &s, VatDocument &d) {
         return Receipts::SaveDailyReceipts(s, d, Receipts::SaveUse::NewReceipts);
     }},
};

std::vector<Case> allCases()
{
    std::vector<Case> cases;
    for (const WindowCase &window : Windows)
        for (Start start : {Start::Click, Start::Accelerator})
            for (Edit edit : {Edit::TaxableAfterCode, Edit::VatTyped})
                cases.push_back({window, start, edit});
    // Enter on the button, in an entry window and in a revision dialog.
    cases.push_back({Windows[0], Start::Enter, Edit::TaxableAfterCode});
    cases.push_back({Windows[7], Start::Enter, Edit::TaxableAfterCode});
    // A corrected taxable left by Tab, or not left at all.
    for (const WindowCase &window : Windows)
        for (Start start : {Start::ClickAfterTab, Start::ClickFromElsewhere})
            cases.push_back({window, start, Edit::TaxableAfterCode});
    return cases;
}

// Every kind's rows take either sub-account.
class RowVatSave : public DocumentsTest, public ::testing::WithParamInterface<Case> {
protected:
    const WindowCase &kind() const { return GetParam().window; }

    QString party() const
    {
        switch (kind().family) {
        case Family::Purchase: return QStringLiteral("Rossi Srl");
        case Family::Sales: return QStringLiteral("Alfa Srl");
        case Family::Receipts: return QStringLiteral("Cassa");
        }
        return {};
    }

    QString partyCode() const
    {
        switch (kind().family) {
        case Family::Purchase: return Supplier;
        case Family::Sales: return Customer;
        case Family::Receipts: return Cash;
        }
        return {};
    }

    QString vatAccount() const
    {
        switch (kind().family) {
        case Family::Purchase: return QString(DeductibleVatAccount);
        case Family::Sales: return QString(SalesVatAccount);
        case Family::Receipts: return QString(ReceiptsVatAccount);
        }
        return {};
    }

    // The registered document a revision opens: 500,10 and 35,90 at 22%.
    VatDocument registered() const
    {
        VatDocument doc;
        DocumentHeader &h = doc.header;
        h.registrationDate = QStringLiteral("15/03/2024");
        h.documentNumber = QStringLiteral("12");
        h.documentDate = QStringLiteral("10/03/2024");
        h.description = QStringLiteral("Documento");
        h.protocolNumber = kind().family == Family::Purchase ? QStringLiteral("1") : QString();
        h.party = party();
        if (kind().creditNote) {
            h.referenceNumber = QStringLiteral("5");
            h.referenceDate = QStringLiteral("01/03/2024");
        }
        h.total = 653.92;
        doc.rows[0] = {QStringLiteral("Merci c/acquisti"), 500.10, QStringLiteral("22"), 110.02};
        doc.rows[1] = {QStringLiteral("Merci c/vendite"), 35.90, QStringLiteral("22"), 7.90};
        return doc;
    }

    // The window open on its document: a new one typed through its fields
    // (100,00 at 22%, or 122,00 split into 100,00 and 22,00 on receipts), or
    // the registered one in revision.
    QWidget *openWindow()
    {
        QString number;
        if (kind().revision) {
            VatDocument doc = registered();
            const std::optional<qint32> saved = kind().save(session, doc).registrationNumber;
            EXPECT_TRUE(saved.has_value());
            number = QString::number(saved.value_or(0));
        }
        QWidget *window = kind().open(session, number);
        DocumentWindowCore *core = coreOf(window);
        if (!kind().revision) {
            DocumentForm *form = core->form;
            form->Text1->setText(QStringLiteral("15/03/2024"));
            form->text2->setText(QStringLiteral("12"));
            form->text3->setText(QStringLiteral("10/03/2024"));
            form->TEXT7->setText(QStringLiteral("1"));
            form->text5->setText(party());
            form->referenceNumber->setText(QStringLiteral("5"));
            form->referenceDate->setText(QStringLiteral("01/03/2024"));
            fill(core->grid->controp[0], QStringLiteral("Merci c/acquisti"));
            fill(core->grid->imponibile[0],
                 kind().family == Family::Receipts ? QStringLiteral("122") : QStringLiteral("100"));
            fill(core->grid->codiva[0], QStringLiteral("22"));
            EXPECT_EQ(core->grid->importoiva[0]->text(), QStringLiteral("22,00"));
        }
        return window;
    }

    static DocumentWindowCore *coreOf(QWidget *window)
    {
        return dynamic_cast<DocumentWindowCore *>(window);
    }

    // Shown, active and with the focus in `field`.
    static void focusIn(QWidget *window, QLineEdit *field)
    {
        ASSERT_TRUE(ShowActive(*window));
        field->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        ASSERT_TRUE(field->hasFocus());
        field->selectAll();
    }

    // The user's edit; answers the VAT of code 22 and the total it must give.
    std::pair<double, double> edit(QWidget *window)
    {
        DocumentGrid *grid = coreOf(window)->grid;
        const bool revision = kind().revision;
        const bool receipts = kind().family == Family::Receipts;
        if (GetParam().edit == Edit::TaxableAfterCode) {
            focusIn(window, grid->imponibile[0]);
            // Receipts take the gross: 732,00 is 600,00 and 132,00.
            typeKeys(grid->imponibile[0], revision ? (receipts ? "732" : "600")
                                                   : (receipts ? "244" : "200"));
            leaveTaxable(grid);
            return revision ? std::pair{139.90, 775.80} : std::pair{44.0, 244.0};
        }
        QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPointF(4, 4), QPointF(4, 4),
                                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(grid->importoiva[0], &doubleClick);
        focusIn(window, grid->importoiva[0]);
        typeKeys(grid->importoiva[0], revision ? "110,00" : "21,99");
        return revision ? std::pair{117.90, 653.90} : std::pair{21.99, 121.99};
    }

    // The corrected taxable left, before the save, as the start says.
    void leaveTaxable(DocumentGrid *grid)
    {
        const bool revision = kind().revision;
        if (GetParam().start == Start::ClickAfterTab) {
            pressKey(grid->imponibile[0], Qt::Key_Tab);
            QCoreApplication::processEvents();
            // The row shows at once what the save will store.
            EXPECT_TRUE(grid->codiva[0]->hasFocus());
            EXPECT_EQ(grid->imponibile[0]->text(), revision ? "600,00" : "200,00");
            EXPECT_EQ(grid->importoiva[0]->text(), revision ? "132,00" : "44,00");
        } else if (GetParam().start == Start::ClickFromElsewhere) {
            // Going to another window is no leave of the cell: the row still
            // shows its old VAT, and only the save can bring it in line.
            ASSERT_TRUE(ShowActive(m_elsewhere));
            m_elsewhere.setFocus(Qt::MouseFocusReason);
            EXPECT_EQ(QApplication::focusWidget(), &m_elsewhere);
            EXPECT_EQ(grid->importoiva[0]->text(), revision ? "110,02" : "22,00");
        }
    }

    // "&Registra" set off as the case says, and its work let run.
    void startSave(QWidget *window)
    {
        QPushButton *button = coreOf(window)->command1;
        if (GetParam().start != Start::Enter && GetParam().start != Start::Accelerator) {
            // The press takes the focus, the loop runs, then the release.
            button->setFocus(Qt::MouseFocusReason);
            // Coming back from the other window, the focus goes straight to
            // the button.
            if (GetParam().start == Start::ClickFromElsewhere) {
                ASSERT_TRUE(ShowActive(*window));
                EXPECT_EQ(QApplication::focusWidget(), button);
            }
            const QPointF at(button->width() / 2.0, button->height() / 2.0);
            QMouseEvent press(QEvent::MouseButtonPress, at, button->mapToGlobal(at),
                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(button, &press);
            QCoreApplication::processEvents();
            QMouseEvent release(QEvent::MouseButtonRelease, at, button->mapToGlobal(at),
                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(button, &release);
        } else if (GetParam().start == Start::Enter) {
            button->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
            pressKey(QApplication::focusWidget(), Qt::Key_Return, QStringLiteral("\r"));
        } else {
            QKeyEvent altR(QEvent::KeyPress, Qt::Key_R, Qt::AltModifier, QStringLiteral("r"));
            QCoreApplication::sendEvent(QApplication::focusWidget(), &altR);
        }
        // The accelerator clicks once the button has shown itself pressed.
        QElapsedTimer clock;
        clock.start();
        while (journalLines().isEmpty() && dialogs().boxes().isEmpty() && clock.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::processEvents();
    }

    template <class R>
    double storedVat(const QString &file)
    {
        double vat = 0;
        for (const R &record : allRecords<R>(file)) {
            EXPECT_EQ(record.vatCode, QStringLiteral("22"));
            vat += record.vat;
        }
        // A credit note's VAT is stored with the sign of a credit.
        return std::abs(vat);
    }

    double storedVat()
    {
        switch (kind().family) {
        case Family::Purchase: return storedVat<PurchaseVatRecord>(QStringLiteral("ia"));
        case Family::Sales: return storedVat<SalesVatRecord>(QStringLiteral("iv"));
        case Family::Receipts: return storedVat<ReceiptsVatRecord>(QStringLiteral("ic"));
        }
        return 0;
    }

    // What the journal moves on `account`, whichever side.
    double posted(const QString &account)
    {
        double amount = 0;
        for (const auto &[key, line] : journalLines())
            if (line.accountCode == account)
                amount += line.debit + line.credit;
        return amount;
    }

    template <class R>
    double dueTotal(const QString &file)
    {
        double total = 0;
        for (const R &record : allRecords<R>(file))
            total += record.amount;
        return std::abs(total);
    }

    // Another window of the user's, where the focus goes meanwhile.
    QLineEdit m_elsewhere;
};

TEST_P(RowVatSave, TheStoredVatIsTheOneTheRowShows)
{
    std::unique_ptr<QWidget> window(openWindow());
    ASSERT_TRUE(window);
    const auto [vat, total] = edit(window.get());
    startSave(window.get());

    EXPECT_TRUE(dialogs().boxes().isEmpty())
        << dialogs().boxes().value(0).title.toStdString() << ": "
        << dialogs().boxes().value(0).text.toStdString();
    ASSERT_FALSE(journalLines().isEmpty());
    EXPECT_NEAR(storedVat(), vat, 0.001);
    EXPECT_NEAR(posted(vatAccount()), vat, 0.001);
    EXPECT_NEAR(posted(partyCode()), total, 0.001);
    // An entry window goes back to the registration date, selected: the next
    // date typed replaces it.
    if (!kind().revision) {
        QLineEdit *date = coreOf(window.get())->Text1;
        EXPECT_TRUE(date->hasFocus());
        EXPECT_EQ(date->selectedText(), QStringLiteral("15/03/2024"));
    }
    // A revision builds its due dates again, on the total it posts.
    if (kind().revision && kind().family == Family::Purchase) {
        EXPECT_NEAR(dueTotal<SupplierDueRecord>(QStringLiteral("sf")), total, 0.001);
    } else if (kind().revision && kind().family == Family::Sales) {
        EXPECT_NEAR(dueTotal<CustomerDueRecord>(QStringLiteral("sd")), total, 0.001);
    }
}

INSTANTIATE_TEST_SUITE_P(TenWindows, RowVatSave, ::testing::ValuesIn(allCases()),
                         [](const ::testing::TestParamInfo<Case> &info) {
                             const Case &c = info.param;
                             return std::string(c.window.name) + StartName(c.start)
                                 + (c.edit == Edit::TaxableAfterCode ? "Taxable" : "TypedVat");
                         });

} // namespace
