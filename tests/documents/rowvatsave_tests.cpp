#include "documentkinds.h"

#include "core/records/duerecords.h"
#include "support/fieldevents.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPushButton>

#include <functional>
#include <memory>
#include <ostream>

using namespace Documents;
using namespace DocumentKindCases;

// The same edit of a row gives the same registration in every VAT document
// window, however "&Registra" is set off: the click (the focus comes to the
// button before it is released), its accelerator Alt+R (the focus stays in
// the cell just typed into), Enter on the button reached by Tab, the click
// after the cell was left by Tab (the row shows its new VAT at once), or the
// click after the user went to another window (no field of the form has the
// focus: nothing leaves the cell, only the save brings the row in line).
namespace {

enum class Start { Click, Accelerator, Enter, ClickAfterTab, ClickFromElsewhere };
enum class Edit {
    TaxableAfterCode,  // the taxable of a row whose VAT was computed, corrected
    VatTyped,          // the VAT typed into the unlocked cell
};

// A kind's entry window, or its revision window.
struct WindowCase {
    const Kind *kind;
    bool revision;
    const char *name() const { return revision ? kind->revisionName : kind->entryName; }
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
    *os << c.window.name() << ' ' << StartName(c.start) << ' '
        << (c.edit == Edit::TaxableAfterCode ? "taxable" : "typed VAT");
}

// The five entry windows, then the five revision windows.
std::vector<WindowCase> windows()
{
    std::vector<WindowCase> windows;
    for (bool revision : {false, true})
        for (const Kind &kind : Kinds)
            windows.push_back({&kind, revision});
    return windows;
}

std::vector<Case> allCases()
{
    const std::vector<WindowCase> Windows = windows();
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
class RowVatSave : public KindTest, public ::testing::WithParamInterface<Case> {
protected:
    // The window's kind, and whether it revises.
    struct Shown {
        const Kind &kind;
        bool revision;
        Family family;
        bool creditNote;
    };
    Shown kind() const
    {
        const WindowCase &window = GetParam().window;
        return {*window.kind, window.revision, window.kind->family, window.kind->creditNote};
    }

    QString party() const { return partyOf(kind().family); }
    QString partyCode() const { return partyCodeOf(kind().family); }
    QString vatAccount() const { return vatAccountOf(kind().family); }

    // The registered document a revision opens: 500,10 and 35,90 at 22%.
    VatDocument registered() const
    {
        return documentOf(kind().kind,
                          {{QStringLiteral("Merci c/acquisti"), 500.10, QStringLiteral("22"), 110.02},
                           {QStringLiteral("Merci c/vendite"), 35.90, QStringLiteral("22"), 7.90}});
    }

    // The window open on its document: a new one typed through its fields
    // (100,00 at 22%, or 122,00 split into 100,00 and 22,00 on receipts), or
    // the registered one in revision.
    QWidget *openWindow()
    {
        QString number;
        if (kind().revision) {
            VatDocument doc = registered();
            const std::optional<qint32> saved =
                kind().kind.save(session, doc).registrationNumber;
            EXPECT_TRUE(saved.has_value());
            number = QString::number(saved.value_or(0));
        }
        QWidget *window = kind().revision ? kind().kind.revision(session, number)
                                          : kind().kind.entry(session);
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

    // The VAT stored, all at code 22.
    double storedVat()
    {
        double vat = 0;
        for (const StoredVat &record : KindTest::storedVat(kind().family)) {
            EXPECT_EQ(record.code, QStringLiteral("22"));
            vat += record.vat;
        }
        return vat;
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
                             return std::string(c.window.name()) + StartName(c.start)
                                 + (c.edit == Edit::TaxableAfterCode ? "Taxable" : "TypedVat");
                         });

} // namespace
