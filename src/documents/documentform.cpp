/*
 * Builds the header fields and the row grid of a VAT document window, lays them out as the form
 * options say, and moves a document between the fields and a VatDocument. The grid reports its
 * total through totalChanged; showTotal keeps it in m_total and shows it in the locked total
 * field, and document() reads the kept value rather than the field's text. refuse shows a check's
 * refusal and focuses the field that field() maps it to, while leaveFieldFor tells whether moving
 * the focus to a button was let through by the field handlers. KeepDueDates disables the due-dates
 * checkbox and leaves a message to show once, when the window first appears.
 */
#include "documents/documentform.h"

#include "core/numbers.h"
#include "core/session.h"
#include "documents/documentposting.h"
#include "forms/datefield.h"
#include "forms/fieldrules.h"
#include "forms/fieldwidth.h"
#include "forms/formlayout.h"
#include "forms/windowroutines.h"
#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace Documents {
namespace {

// "dd/mm/yyyy"
constexpr int DateTextLength = 10;

// Every field uses this one fixed-pitch font, so widthOf can size a field from a count of
// characters.
QFont fieldFont()
{
    QFont font(QStringLiteral("Courier New"));
    font.setPointSize(9);
    return font;
}

QLineEdit *newField(const QString &name, int maxLength, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setFont(fieldFont());
    // A length of 0 leaves the field unlimited, as for the registration date.
    if (maxLength > 0)
        Forms::LimitText(field, maxLength);
    return field;
}

int widthOf(int characters)
{
    // The width of `characters` zeros in the field font, plus a fixed 14 pixels.
    return QFontMetrics(fieldFont()).horizontalAdvance(QString(characters, u'0')) + 14;
}

} // namespace

DocumentForm::DocumentForm(Session &session, const FormOptions &options, QWidget *parent)
    : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("DocumentForm"));
    Text1 = newField(QStringLiteral("Text1"), 0, this);
    Forms::MakeDateField(Text1);
    Text1->setFixedWidth(widthOf(11));
    // The register field takes its object name from the options and holds one digit, starting at
    // "1", whose lowest accepted digit is '1'.
    Text8 = newField(options.registerName, 1, this);
    Text8->setText(QStringLiteral("1"));
    Text8->setFixedWidth(widthOf(2));
    Forms::MakeDigitsField(Text8, 1, {.lowest = u'1'});
    text2 = newField(QStringLiteral("text2"), options.documentNumberLength, this);
    text2->setFixedWidth(widthOf(7));
    Forms::MakeDigitsField(text2, options.documentNumberLength);
    text3 = newField(QStringLiteral("text3"), DateTextLength, this);
    text3->setFixedWidth(widthOf(11));
    text4 = newField(QStringLiteral("text4"), options.descriptionLength, this);
    Forms::KeepLengthWhole(text4);
    // Created even when not shown, then given an empty object name, so the tab order and field()
    // can still refer to it.
    TEXT7 = newField(options.protocolShown ? QStringLiteral("TEXT7") : QString(), ProtocolLength,
                     this);
    TEXT7->setFixedWidth(widthOf(6));
    Forms::MakeDigitsField(TEXT7, ProtocolLength);
    text5 = newField(QStringLiteral("text5"), PartyLength, this);
    // A name as long as the field takes shows whole, from its first letter.
    Forms::KeepLengthWhole(text5);
    InstallSearchField(session, text5, options.partySearch);
    InstallAccountTypeAheadOfKind(session, text5, options.partyTypeAhead);
    // The total is never typed: as long and as wide as the largest total the
    // rows can make.
    text6 = newField(QStringLiteral("text6"), int(WidestTotalText().size()), this);
    text6->setAlignment(Qt::AlignRight);
    text6->setFocusPolicy(Qt::NoFocus);
    text6->setFixedWidth(Forms::FieldWidthFor(*text6, WidestTotalText()));
    ShowLocked(text6, true);
    // The reference fields are always created; when not shown they are hidden and lose their
    // object names further on.
    referenceNumber =
        newField(options.referenceNumberName, options.referenceNumberLength, this);
    referenceNumber->setFixedWidth(widthOf(options.referenceNumberLength + 1));
    Forms::MakeDigitsField(referenceNumber, options.referenceNumberLength);
    referenceDate = newField(options.referenceDateName, DateTextLength, this);
    referenceDate->setFixedWidth(widthOf(11));
    grid = new DocumentGrid(session, options.grid, this);

    auto *header = new QGridLayout;
    auto label = [this](const QString &caption) { return new QLabel(caption, this); };
    // `column` counts the columns used by the header's first row, and every later row places its
    // widgets relative to it. With the register shown it ends at 8: the description spans columns
    // 1..5 (column - 3), the protocol caption sits at 6 and its field at 7; without the register
    // every position moves two columns left.
    int column = 0;
    header->addWidget(label(QStringLiteral("Data reg.:")), 0, column++);
    header->addWidget(Text1, 0, column++);
    if (options.registerShown) {
        header->addWidget(label(QStringLiteral("Registro:")), 0, column++, Qt::AlignRight);
        header->addWidget(Text8, 0, column++);
    } else {
        Text8->hide();
    }
    header->addWidget(label(QStringLiteral("N. doc.:")), 0, column++, Qt::AlignRight);
    header->addWidget(text2, 0, column++);
    header->addWidget(label(QStringLiteral("Data doc.:")), 0, column++, Qt::AlignRight);
    header->addWidget(text3, 0, column++);
    header->addWidget(label(QStringLiteral("Descrizione:")), 1, 0);
    // Beside a reference on its own the description ends a column earlier,
    // where the reference's caption begins.
    const bool referenceBeside = options.referenceShown && !options.protocolShown;
    // With column 8 and a reference beside it, the description spans columns 1..4 and the
    // reference row takes columns 5..7 (column - 3, three wide).
    header->addWidget(text4, 1, 1, 1, referenceBeside ? column - 4 : column - 3);
    if (options.protocolShown) {
        header->addWidget(label(QStringLiteral("Protocollo:")), 1, column - 2, Qt::AlignRight);
        header->addWidget(TEXT7, 1, column - 1);
    } else {
        TEXT7->hide();
    }
    if (options.referenceShown && options.protocolShown) {
        // Right of the protocol: the caption over the number and the date.
        auto *reference = new QGridLayout;
        reference->addWidget(label(QStringLiteral("Riferimento partita:")), 0, 0, 1, 4);
        reference->addWidget(label(QStringLiteral("N.")), 1, 0);
        reference->addWidget(referenceNumber, 1, 1);
        reference->addWidget(label(options.referenceDateCaption), 1, 2);
        reference->addWidget(referenceDate, 1, 3);
        // The two-line reference block takes column `column` across the first two rows, past the
        // first row's last field.
        header->addLayout(reference, 0, column, 2, 1, Qt::AlignBottom | Qt::AlignLeft);
    } else if (options.referenceShown) {
        auto *reference = new QHBoxLayout;
        reference->addWidget(label(QStringLiteral("Riferimento partita")));
        reference->addWidget(label(QStringLiteral("N.")));
        reference->addWidget(referenceNumber);
        reference->addWidget(label(options.referenceDateCaption));
        reference->addWidget(referenceDate);
        header->addLayout(reference, 1, column - 3, 1, 3, Qt::AlignRight);
    } else {
        referenceNumber->hide();
        referenceDate->hide();
        referenceNumber->setObjectName(QString());
        referenceDate->setObjectName(QString());
    }
    header->addWidget(label(options.partyCaption), 2, 0);
    header->addWidget(text5, 2, 1, 1, column - 3);
    header->addWidget(label(options.totalCaption), 2, column - 2, Qt::AlignRight);
    header->addWidget(text6, 2, column - 1);
    // The column after the last used one stretches, so extra width goes to the right; with the
    // reference block at `column`, the stretch moves one column further.
    header->setColumnStretch(column + (options.referenceShown && options.protocolShown ? 1 : 0), 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(header);
    layout->addSpacing(6);
    layout->addWidget(grid);
    layout->addStretch(1);

    // The tab order names hidden fields too; Qt's focus chain skips widgets that are hidden.
    QWidget::setTabOrder(Text1, Text8);
    QWidget::setTabOrder(Text8, text2);
    QWidget::setTabOrder(text2, text3);
    QWidget::setTabOrder(text3, text4);
    QWidget::setTabOrder(text4, TEXT7);
    QWidget::setTabOrder(TEXT7, referenceNumber);
    QWidget::setTabOrder(referenceNumber, referenceDate);
    QWidget::setTabOrder(referenceDate, text5);
    // Tab from the party enters the grid at its first account cell.
    QWidget::setTabOrder(text5, grid->controp.first());

    // Every total the grid computes passes through showTotal.
    connect(grid, &DocumentGrid::totalChanged, this, &DocumentForm::showTotal);
}

void DocumentForm::showTotal(double total)
{
    // Kept as a number so that document() never parses the formatted text.
    m_total = total;
    text6->setText(AmountCellText(total));
}

VatDocument DocumentForm::document() const
{
    VatDocument doc;
    DocumentHeader &h = doc.header;
    // The date fields are read through DateFieldText, and the total from m_total rather than from
    // text6.
    h.registrationDate = Forms::DateFieldText(Text1);
    h.registerNumber = Text8->text();
    h.documentNumber = text2->text();
    h.documentDate = Forms::DateFieldText(text3);
    h.description = text4->text();
    h.protocolNumber = TEXT7->text();
    h.party = text5->text();
    h.total = m_total;
    h.referenceNumber = referenceNumber->text();
    h.referenceDate = Forms::DateFieldText(referenceDate);
    doc.rows = grid->rows();
    doc.rates = grid->rates();
    return doc;
}

void DocumentForm::showDocument(const VatDocument &doc)
{
    const DocumentHeader &h = doc.header;
    Text1->setText(h.registrationDate);
    Text8->setText(h.registerNumber);
    text2->setText(h.documentNumber);
    // The document date field is made a date field only when there is a date to show; an empty
    // date leaves the field as it is.
    if (!h.documentDate.isEmpty())
        Forms::MakeDateField(text3);
    text3->setText(h.documentDate);
    text4->setText(h.description);
    TEXT7->setText(h.protocolNumber);
    text5->setText(h.party);
    referenceNumber->setText(h.referenceNumber);
    if (!h.referenceDate.isEmpty())
        Forms::MakeDateField(referenceDate);
    referenceDate->setText(h.referenceDate);
    // The rows and rates go to the grid first, and the header's stored total is shown after them.
    grid->setRows(doc.rows, doc.rates);
    showTotal(h.total);
}

QLineEdit *DocumentForm::field(const FieldRef &ref) const
{
    switch (ref.as<DocumentField>()) {
    case DocumentField::None: return nullptr;
    case DocumentField::RegistrationDate: return Text1;
    case DocumentField::Register: return Text8;
    case DocumentField::DocumentNumber: return text2;
    case DocumentField::DocumentDate: return text3;
    case DocumentField::Description: return text4;
    case DocumentField::Protocol: return TEXT7;
    case DocumentField::Party: return text5;
    case DocumentField::ReferenceNumber: return referenceNumber;
    case DocumentField::ReferenceDate: return referenceDate;
    // The total is never typed: the user corrects the rows.
    case DocumentField::Total: return grid->imponibile.first();
    // Every remaining value (Account, Taxable, VatCode, Vat) names a grid cell, found by the field
    // and ref.row.
    default: return grid->cell(ref.as<DocumentField>(), ref.row);
    }
}

void DocumentForm::refuse(const Refusal &refusal)
{
    // The box comes first, then the focus; DocumentField::None maps to nullptr, so the focus
    // stays.
    ShowRefusal(refusal);
    if (QLineEdit *target = field(refusal.focus))
        target->setFocus(Qt::OtherFocusReason);
}

void DocumentForm::setHandlersEnabled(bool enabled)
{
    // Both the header's guard and the grid's handlers are switched together.
    m_guard.setEnabled(enabled);
    grid->setHandlersEnabled(enabled);
}

bool DocumentForm::leaveFieldFor(QWidget *button)
{
    const QWidget *focused = QApplication::focusWidget();
    // When the focus is outside this form, there is no field to leave.
    if (!focused || !isAncestorOf(focused))
        return true;
    // Compares refocus requests before and after moving the focus to the button: a leave handler
    // that refuses its field asks to refocus, so a count of 3 before and 4 after returns false.
    const int refusals = m_guard.refocusRequests() + grid->refocusRequests();
    button->setFocus(Qt::ShortcutFocusReason);
    return m_guard.refocusRequests() + grid->refocusRequests() == refusals;
}

namespace {

// Tells the user, over the window and once, as soon as it first shows.
class ShowMessageOnShow : public QObject {
public:
    // Parented to the window, so it is deleted with the window even if the window never shows.
    ShowMessageOnShow(QWidget &window, QString text)
        : QObject(&window), m_window(window), m_text(std::move(text))
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter is removed at the first Show, so the message comes only once. The zero-delay
        // timer puts the box after the show event has been handled, and returning false lets the
        // window show normally.
        if (watched == &m_window && event->type() == QEvent::Show) {
            m_window.removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                Ui::dialogs().message(m_text, QStringLiteral("Attenzione"),
                                      Ui::Icon::Information);
                // Deletes itself once the message has been shown.
                deleteLater();
            });
        }
        return false;
    }

private:
    QWidget &m_window;
    QString m_text;
};

} // namespace

void KeepDueDates(QWidget &window, QCheckBox *Check1, DueParty party)
{
    // The box is unchecked and disabled at once, and the message built for `party` waits for the
    // window to show.
    Check1->setChecked(false);
    Check1->setEnabled(false);
    new ShowMessageOnShow(window, DueDatesKeptMessage(party));
}

} // namespace Documents
