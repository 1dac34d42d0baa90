/*
 * Builds the collection or payment settlement form: a header of registration and document fields,
 * a grid of invoice rows, and buttons, all laid out in one vertical layout. The constructor must
 * call buildHeader first, then buildRows, then connectHandlers: buildRows places the header
 * fields, and connectHandlers needs every pointer set. In Entry mode the form also gets a due-date
 * column, the open-items list and extra buttons; in Revision mode those pointers stay null, and
 * the code checks for that. Typed values are validated and reformatted by the leave handlers,
 * which run through m_guard, then gathered by rows() and settlement() for save(). showSettlement
 * fills the fields back in while the guard is paused.
 */
#include "settlements/settlementform.h"

#include "accounts/accountentryopener.h"
#include "accounts/searchpopup.h"
#include "core/dates.h"
#include "core/numbers.h"
#include "core/records/accountrecord.h"
#include "core/session.h"
#include "documents/windowopener.h"
#include "forms/amountfield.h"
#include "forms/datefield.h"
#include "forms/fieldrules.h"
#include "forms/fieldwidth.h"
#include "forms/formlayout.h"
#include "forms/windowroutines.h"
#include "journal/entryfields.h"
#include "platform/ui/dialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <cmath>

namespace Settlements {
namespace {

// "dd/mm/yyyy"
constexpr int DateTextLength = 10;

// The ranges of the number fields, in digits before the comma: a positive
// amount's and a negative one's (0: no negative amount).
struct AmountRange {
    // Digits before the comma that a positive amount may have; zero leaves the field with no
    // integer digits.
    int digits = 0;
    // Zero turns negative input off entirely, as newAmountField passes allowNegative only when
    // this is above zero.
    int negativeDigits = 0;
    // The largest amount the digits hold, whole euros.
    double highest() const { return std::pow(10.0, digits) - 1; }
};
// Row amounts take eleven digits and never a sign; highest() is 10^11 - 1 = 99,999,999,999.
constexpr AmountRange AmountFieldRange{11, 0};
// Entry discounts on a collection take up to nine digits, or eight when negative.
constexpr AmountRange CollectionDiscountRange{9, 8};
// Entry discounts on a payment take up to eleven digits, or ten when negative.
constexpr AmountRange PaymentDiscountRange{11, 10};
// Revision uses this range for both kinds, as buildRows only picks between the other two in entry.
constexpr AmountRange RevisionDiscountRange{11, 9};

// Every field and the list use one fixed-pitch font, so widthOf can size a field by its character
// count.
QFont fieldFont()
{
    QFont font(QStringLiteral("Courier New"));
    font.setPointSize(9);
    return font;
}

int widthOf(int characters)
{
    // The pixel width of that many '0' characters in the field font, plus a fixed 14.
    return QFontMetrics(fieldFont()).horizontalAdvance(QString(characters, u'0')) + 14;
}

QLineEdit *newField(const QString &name, int length, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setFont(fieldFont());
    // The length limit is applied before the caller adds any mask or digit rule.
    Forms::LimitText(field, length);
    return field;
}

QLineEdit *newAmountField(const QString &name, const AmountRange &range, QWidget *parent)
{
    // newField's length of 1 is passed before MakeAmountField sets the amount rules from the
    // range.
    QLineEdit *field = newField(name, 1, parent);
    // The width is taken from the positive digits only, which is enough because the negative range
    // never has more.
    const int digits = range.digits;
    Forms::MakeAmountField(field, {.integerDigits = digits,
                                   .allowNegative = range.negativeDigits > 0,
                                   .negativeIntegerDigits = range.negativeDigits});
    // The digits, their thousands points, the sign, the comma and two decimals.
    field->setFixedWidth(widthOf(digits + (digits - 1) / 3 + 4));
    // Worked number: with 11 digits the width is 11 + 10/3 + 4 = 18 characters; with 9 digits it
    // is 9 + 2 + 4 = 15.
    return field;
}

// "Importo:" is the sum of the rows, never typed: read-only on grey, out of
// the Tab order, and as wide as the sum of ten rows of the largest amount.
QLineEdit *newTotalField(const QString &name, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setFont(fieldFont());
    field->setAlignment(Qt::AlignRight);
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::NoFocus);
    QPalette grey = field->palette();
    grey.setColor(QPalette::Base, QColor(0xC0, 0xC0, 0xC0));
    field->setPalette(grey);
    // The widest text is the formatted sum of every row at its largest amount; with ten rows that
    // is 999,999,999,990.
    const QString widest = Journal::AmountCellText(InvoiceRowCount * AmountFieldRange.highest());
    Forms::LimitText(field, int(widest.size()));
    field->setFixedWidth(Forms::FieldWidthFor(*field, widest));
    return field;
}

QString rowName(const char *column, int i)
{
    // For example, ("nfatt", 3) gives "nfatt(3)", which becomes the widget's object name.
    return QStringLiteral("%1(%2)").arg(QLatin1String(column)).arg(i);
}

// The date a field shows; an untouched one (empty, the template, the bare
// mask) is no date.
QString typedDate(const QLineEdit *field, const Session &session)
{
    const QString text = Forms::DateFieldText(field);
    return Forms::IsUntouchedDate(text, session) ? QString() : text;
}

void clearDateField(QLineEdit *field)
{
    // The input mask is dropped first; under a mask, clearing would still leave the mask's literal
    // characters in text().
    field->setInputMask(QString());
    field->clear();
}

} // namespace

// session is kept by reference and must outlive the form.
SettlementForm::SettlementForm(Session &session, SettlementKind kind, Mode mode, QWidget *parent)
    : QWidget(parent), m_session(session), m_kind(kind), m_mode(mode)
{
    setObjectName(QStringLiteral("SettlementForm"));
    buildHeader();
    buildRows();
    connectHandlers();
    // In entry the list starts hidden (Command5 shows it), and the registration date starts from
    // the session's template.
    if (m_mode == Mode::Entry) {
        text4->setText(DefaultDescription(kind));
        List1->hide();
        Text1->setText(session.dateFieldTemplate);
    }
}

void SettlementForm::buildHeader()
{
    const bool entry = m_mode == Mode::Entry;
    const bool collection = m_kind == SettlementKind::Collection;

    // The registration date is masked from the start in both modes.
    Text1 = newField(QStringLiteral("Text1"), DateTextLength, this);
    Forms::MakeDateField(Text1);
    Text1->setFixedWidth(widthOf(11));
    text2 = newField(QStringLiteral("text2"), DocumentNumberLength, this);
    text2->setFixedWidth(widthOf(DocumentNumberLength + 1));
    Forms::MakeDigitsField(text2, DocumentNumberLength);
    text3 = newField(QStringLiteral("text3"), DateTextLength, this);
    text3->setFixedWidth(widthOf(11));
    // In entry the document date stays unmasked until it is entered (text3_GotFocus) or left
    // untouched (text3_LostFocus).
    if (!entry)
        Forms::MakeDateField(text3);
    text4 = newField(QStringLiteral("text4"), DescriptionLength, this);
    text5 = newField(QStringLiteral("text5"), PartyLength, this);
    text5->setMinimumWidth(widthOf(PartyLength));
    // The party search and type-ahead list customers for a collection and suppliers for a payment.
    InstallSearchField(m_session, text5,
                       collection ? SearchPopupKind::Customers : SearchPopupKind::Suppliers);
    InstallAccountTypeAheadOfKind(m_session, text5,
                                  collection ? QStringLiteral("c") : QStringLiteral("f"));
    text6 = newTotalField(QStringLiteral("text6"), this);
    TEXT7 = newField(QStringLiteral("TEXT7"), AccountLength, this);
    TEXT7->setMinimumWidth(widthOf(AccountLength));
    InstallSearchField(m_session, TEXT7, SearchPopupKind::Subaccounts);
    InstallAccountTypeAheadOfKind(m_session, TEXT7, QString(AccountKind::Subaccount));
    if (entry)
        Journal::InstallDescriptionTypeAhead(m_session, text4);
}

void SettlementForm::buildRows()
{
    const bool entry = m_mode == Mode::Entry;
    const bool collection = m_kind == SettlementKind::Collection;
    // Revision always takes RevisionDiscountRange; entry picks by kind.
    const AmountRange discountRange =
        !entry ? RevisionDiscountRange
               : (collection ? CollectionDiscountRange : PaymentDiscountRange);

    auto *rowsGrid = new QGridLayout;
    rowsGrid->setVerticalSpacing(1);
    QStringList captions{QStringLiteral("N. fattura"), QStringLiteral("Data fattura"),
                         QStringLiteral("Importo")};
    // The due-date caption is inserted before "Abbuono" only in entry, so it stays in step with
    // the c++ column counter below.
    if (entry)
        captions << QStringLiteral("Scadenza");
    captions << QStringLiteral("Abbuono");
    for (int c = 0; c < captions.size(); ++c)
        rowsGrid->addWidget(new QLabel(captions[c], this), 0, c);

    // Grid row 0 holds the captions, so invoice row i sits in grid row i + 1.
    for (int i = 0; i < InvoiceRowCount; ++i) {
        int c = 0;
        nfatt[i] = newField(rowName("nfatt", i), InvoiceNumberLength, this);
        nfatt[i]->setFixedWidth(widthOf(InvoiceNumberLength + 1));
        Forms::MakeDigitsField(nfatt[i], InvoiceNumberLength);
        rowsGrid->addWidget(nfatt[i], i + 1, c++);
        dfatt[i] = newField(rowName("dfatt", i), DateTextLength, this);
        dfatt[i]->setFixedWidth(widthOf(11));
        rowsGrid->addWidget(dfatt[i], i + 1, c++);
        impfatt[i] = newAmountField(rowName("impfatt", i), AmountFieldRange, this);
        rowsGrid->addWidget(impfatt[i], i + 1, c++);
        // Skipping this in revision leaves dscad[i] null; rows(), connectHandlers, showRowDate,
        // field() and clearForNextRegistration all allow for that.
        if (entry) {
            dscad[i] = newField(rowName("dscad", i), DateTextLength, this);
            dscad[i]->setFixedWidth(widthOf(11));
            rowsGrid->addWidget(dscad[i], i + 1, c++);
        }
        abbuono[i] = newAmountField(rowName("abbuono", i), discountRange, this);
        rowsGrid->addWidget(abbuono[i], i + 1, c++);
    }

    command1 = Forms::EntryButton(QStringLiteral("&Registra"), "command1", this);
    command4 = Forms::EntryButton(entry ? QStringLiteral("&Annulla") : QStringLiteral("&Elimina"),
                                  "command4", this);
    // Leaving by it keeps nothing typed (the revision stays deleted): no field
    // is checked on the way.
    Forms::SetClosingButton(command4);
    if (entry) {
        // The open due dates lie over the lower rows while they are shown.
        List1 = Forms::Named(new QListWidget(this), "List1");
        List1->setFont(fieldFont());
        // The list starts at grid row 5, which is invoice row 4, and spans InvoiceRowCount - 4
        // rows down to the last row. With ten rows it covers grid rows 5 to 10, in the same cells
        // as the row fields.
        rowsGrid->addWidget(List1, 5, 0, InvoiceRowCount - 4, captions.size());
        // Raising the list makes it paint over the row fields that share its cells.
        List1->raise();
        Command5 = Forms::EntryButton(QStringLiteral("&Scadenzario"), "Command5", this);
        // ClickFocus keeps the button out of the Tab chain; it is also left out of the order list
        // below.
        Command5->setFocusPolicy(Qt::ClickFocus);
        rowsGrid->addWidget(Command5, 1, captions.size(), Qt::AlignTop);
        command2 = Forms::EntryButton(m_kind == SettlementKind::Collection
                                          ? QStringLiteral("&Nuovo cliente")
                                          : QStringLiteral("Nuovo &fornitore"),
                                      "command2", this);
        command3 = Forms::EntryButton(QStringLiteral("Nuovo &sottoc."), "command3", this);
    }
    // The stretch goes in the column after Command5's, so the rows keep their fixed widths at the
    // left.
    rowsGrid->setColumnStretch(captions.size() + 1, 1);

    auto *header = new QGridLayout;
    auto label = [this](const QString &caption) { return new QLabel(caption, this); };
    header->addWidget(label(QStringLiteral("Data reg.:")), 0, 0);
    header->addWidget(Text1, 0, 1);
    header->addWidget(label(QStringLiteral("N. doc.:")), 0, 2, Qt::AlignRight);
    header->addWidget(text2, 0, 3);
    header->addWidget(label(QStringLiteral("Data doc.:")), 0, 4, Qt::AlignRight);
    header->addWidget(text3, 0, 5);
    header->addWidget(label(QStringLiteral("Descrizione:")), 1, 0);
    header->addWidget(text4, 1, 1, 1, 5);
    header->addWidget(label(m_kind == SettlementKind::Collection ? QStringLiteral("Cliente:")
                                                                 : QStringLiteral("Fornitore:")),
                      2, 0);
    header->addWidget(text5, 2, 1, 1, 3);
    header->addWidget(label(QStringLiteral("Importo:")), 2, 4, Qt::AlignRight);
    header->addWidget(text6, 2, 5);
    header->addWidget(label(QStringLiteral("Contropartita:")), 3, 0);
    header->addWidget(TEXT7, 3, 1, 1, 3);
    header->setColumnStretch(6, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    // command2 and command3 are null in revision and are skipped.
    for (QPushButton *button : {command1, command2, command3, command4}) {
        if (button)
            buttons->addWidget(button);
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(header);
    layout->addSpacing(6);
    layout->addLayout(rowsGrid);
    layout->addStretch(1);
    layout->addLayout(buttons);

    // text6 is left out because its focus policy is NoFocus.
    QList<QWidget *> order{Text1, text2, text3, text4, text5, TEXT7};
    for (int i = 0; i < InvoiceRowCount; ++i) {
        order << nfatt[i] << dfatt[i] << impfatt[i];
        if (dscad[i])
            order << dscad[i];
        order << abbuono[i];
    }
    for (QPushButton *button : {command1, command2, command3, command4}) {
        if (button)
            order << button;
    }
    if (List1)
        order << List1;
    // Each widget is chained to the one before it, so Tab runs through the header, each row left
    // to right, the buttons, and in entry the list last.
    for (qsizetype k = 1; k < order.size(); ++k)
        QWidget::setTabOrder(order[k - 1], order[k]);
}

void SettlementForm::connectHandlers()
{
    const bool entry = m_mode == Mode::Entry;
    // Wraps a member handler so it reaches the field only through m_guard, which can pause,
    // disable or defer every handler.
    auto onLeave = [this](QWidget *field, void (SettlementForm::*handler)()) {
        m_guard.onLeave(field, this, handler);
    };
    auto onEnter = [this](QWidget *field, void (SettlementForm::*handler)()) {
        m_guard.onEnter(field, this, handler);
    };
    onLeave(Text1, &SettlementForm::Text1_LostFocus);
    // Only entry needs this, because in revision text3 is masked from construction.
    if (entry)
        onEnter(text3, &SettlementForm::text3_GotFocus);
    onLeave(text3, &SettlementForm::text3_LostFocus);
    onEnter(text5, &SettlementForm::text5_GotFocus);
    onLeave(text5, &SettlementForm::text5_LostFocus);
    onLeave(TEXT7, &SettlementForm::TEXT7_LostFocus);
    for (QLineEdit *field : {text2, text4, TEXT7})
        Forms::OnEnter(field, [field] { field->selectAll(); });

    for (int i = 0; i < InvoiceRowCount; ++i) {
        QLineEdit *number = nfatt[i];
        Forms::OnEnter(number, [number] { number->selectAll(); });
        for (QLineEdit *date : {dfatt[i], dscad[i]}) {
            if (!date)
                continue;
            // The field pointer is captured, so one pair of handlers serves both the invoice-date
            // and the due-date column.
            m_guard.onEnter(date, [this, date] { rowDate_GotFocus(date); });
            m_guard.onLeave(date, [this, date] { rowDate_LostFocus(date); });
        }
        // i is captured by value, so each lambda keeps its own row index.
        m_guard.onLeave(impfatt[i], [this, i] { impfatt_LostFocus(i); });
        m_guard.onLeave(abbuono[i], [this, i] { abbuono_LostFocus(i); });
    }

    connect(command1, &QPushButton::clicked, this, [this] {
        // Disabling the guard also stops "&Registra", but command4 below still closes, because it
        // is connected directly.
        if (m_guard.enabled())
            emit registerRequested();
    });
    connect(command4, &QPushButton::clicked, this, &SettlementForm::closeRequested);
    if (entry) {
        connect(List1, &QListWidget::itemDoubleClicked, this, [this] {
            if (m_guard.enabled())
                List1_DblClick();
        });
        connect(Command5, &QPushButton::clicked, this, &SettlementForm::Command5_Click);
        connect(command2, &QPushButton::clicked, this, &SettlementForm::command2_Click);
        connect(command3, &QPushButton::clicked, this, &SettlementForm::command3_Click);
    }
}

// --- The header ---

void SettlementForm::Text1_LostFocus()
{
    // A refused date keeps the focus; refocus defers this until the current focus move has
    // finished.
    if (!Forms::CommitRegistrationDate(Text1, m_session))
        refocus(Text1);
}

void SettlementForm::text3_GotFocus()
{
    Forms::EnterDateField(text3, m_session);
}

void SettlementForm::text3_LostFocus()
{
    // If the document date was left untouched, it takes the registration date. The mask is applied
    // first because in entry the field may have none yet.
    if (Forms::IsUntouchedDate(Forms::DateFieldText(text3), m_session)) {
        Forms::MakeDateField(text3);
        text3->setText(Forms::DateFieldText(Text1));
    }
    QString checked = Forms::DateFieldText(text3);
    if (!ValidateDate(checked))
        refocus(text3);
}

void SettlementForm::text5_GotFocus()
{
    // In entry, the previous party's open items are dropped while a party is being chosen; they
    // reload only when one is accepted on leaving.
    if (m_mode == Mode::Entry)
        List1->clear();
    else
        text5->selectAll();
}

void SettlementForm::text5_LostFocus()
{
    Forms::ClearSearchHint();
    const QString name = text5->text();
    // An empty party is let through with no lookup; the empty name is left for save to refuse.
    if (name.isEmpty())
        return;
    const std::optional<NamedAccount> party = FindParty(m_session, m_kind, name);
    if (!party) {
        Ui::dialogs().beep();
        refocus(text5);
        return;
    }
    // In revision a found party is only checked: no code is kept and no list is loaded.
    if (m_mode == Mode::Entry)
        AcceptParty(*party);
}

void SettlementForm::AcceptParty(const NamedAccount &party)
{
    // The code must be set before LoadOpenItems, which reads it.
    m_chosenPartyCode = party.code;
    LoadOpenItems();
    // When nothing is remembered for the party, the counter-account keeps whatever it held.
    if (const std::optional<QString> account =
            RememberedCounterAccount(m_session, m_kind, m_chosenPartyCode))
        TEXT7->setText(*account);
}

void SettlementForm::LoadOpenItems()
{
    List1->clear();
    // List1 is null in revision, so this is reached only from entry, through AcceptParty.
    List1->addItems(OpenItemLines(m_session, m_kind, m_chosenPartyCode));
}

void SettlementForm::TEXT7_LostFocus()
{
    Forms::ClearSearchHint();
    const QString name = TEXT7->text();
    if (name.isEmpty())
        return;
    // An unknown counter-account beeps and keeps the focus; an empty one is let through.
    if (!FindCounterAccount(m_session, name)) {
        Ui::dialogs().beep();
        refocus(TEXT7);
    }
}

// --- The rows ---

void SettlementForm::rowDate_GotFocus(QLineEdit *field)
{
    // A date already there (typed, copied from a due date, reloaded) stays.
    Forms::EnterDateField(field, m_session);
}

void SettlementForm::rowDate_LostFocus(QLineEdit *field)
{
    const QString text = Forms::DateFieldText(field);
    // Nothing typed, or a day of 00: the row has no date.
    if (Forms::IsUntouchedDate(text, m_session) || IsEmptyDateText(text)) {
        // The field is unmasked and emptied, so rows() and typedDate read no date for it.
        clearDateField(field);
        return;
    }
    QString checked = text;
    if (!ValidateDate(checked))
        refocus(field);
}

void SettlementForm::impfatt_LostFocus(int i)
{
    commitNumberText(impfatt[i]);
    // Only a row amount changes the total; abbuono_LostFocus reformats the discount but does not
    // recompute.
    RecomputeTotalAmount();
}

void SettlementForm::abbuono_LostFocus(int i)
{
    commitNumberText(abbuono[i]);
}

void SettlementForm::commitNumberText(QLineEdit *field)
{
    // Empty or unreadable text becomes the formatted amount 0, so a field that was left always
    // holds a formatted amount.
    field->setText(Journal::AmountCellText(Forms::AmountFieldAmount(field).value_or(0)));
}

void SettlementForm::RecomputeTotalAmount()
{
    showAmount(RowsTotal(rows()));
}

void SettlementForm::showAmount(double amount)
{
    // settlement() reads this value, not text6's text.
    m_amount = amount;
    text6->setText(Journal::AmountCellText(amount));
}

void SettlementForm::List1_DblClick()
{
    FillRowFromOpenItem();
}

void SettlementForm::FillRowFromOpenItem()
{
    // With no current line nothing is filled, but the total is still recomputed.
    if (QListWidgetItem *item = List1->currentItem()) {
        // The free function works on a copy of the current rows, returns the index of the one row
        // it filled, and only that row's number, dates and amount are copied back. Its discount is
        // left as typed.
        InvoiceRows filled = rows();
        if (const std::optional<int> row =
                Settlements::FillRowFromOpenItem(m_session, m_kind, item->text(), filled)) {
            const InvoiceRow &r = filled[*row];
            nfatt[*row]->setText(r.invoiceNumber);
            showRowDate(dfatt[*row], r.invoiceDate);
            impfatt[*row]->setText(r.amountText);
            showRowDate(dscad[*row], r.dueDate);
        }
    }
    RecomputeTotalAmount();
}

void SettlementForm::Command5_Click()
{
    // This toggles the list: hidden becomes visible and visible becomes hidden.
    List1->setVisible(List1->isHidden());
    if (List1->isVisible())
        List1->raise();
}

void SettlementForm::command2_Click()
{
    DocumentWindows::open(m_kind == SettlementKind::Collection ? QStringLiteral("RCLIENTE")
                                                               : QStringLiteral("regforn"));
}

void SettlementForm::command3_Click()
{
    AccountEntryOpener::open();
}

void SettlementForm::keyPressEvent(QKeyEvent *event)
{
    // F6 works only in entry with the handlers running; any other key, or F6 in revision, goes to
    // QWidget's default handling.
    if (m_mode == Mode::Entry && event->key() == Qt::Key_F6 && m_guard.enabled()) {
        RecomputeTotalAmount();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// --- What the fields hold ---

InvoiceRows SettlementForm::rows() const
{
    // Each of the InvoiceRowCount entries is filled; amounts and discounts are passed as their raw
    // text, not as parsed numbers.
    InvoiceRows out;
    for (int i = 0; i < InvoiceRowCount; ++i) {
        InvoiceRow &r = out[i];
        r.invoiceNumber = nfatt[i]->text();
        r.invoiceDate = typedDate(dfatt[i], m_session);
        r.amountText = impfatt[i]->text();
        r.discountText = abbuono[i]->text();
        // In revision there is no due-date field, and dueDate keeps its default.
        if (dscad[i])
            r.dueDate = typedDate(dscad[i], m_session);
    }
    return out;
}

SaveOutcome SettlementForm::save(SaveUse use)
{
    // When an amount field cannot be committed, the refusal is marked alreadyTold and the method
    // returns before ShowRefusal, so no second message is shown.
    if (!Forms::CommitAmountFields(*this))
        return SaveOutcome::refusedWith(Refusal::alreadyTold());
    Settlement s = settlement();
    // The Settlement built from the fields goes to SaveSettlement, and the document date is read
    // back from s afterwards.
    const SaveOutcome outcome = SaveSettlement(m_session, s, use);
    if (outcome.refused())
        ShowRefusal(outcome.refusal);
    // A non-empty document date is written back even when the save is refused. The field is
    // re-masked first because in entry it may still be unmasked.
    if (!s.header.documentDate.isEmpty()) {
        Forms::MakeDateField(text3);
        text3->setText(s.header.documentDate);
    }
    // Focus moves only after the refusal has been shown, and only when the refusal names a field
    // that exists in this mode.
    if (outcome.refused()) {
        if (QLineEdit *refused = field(outcome.refusal.focus))
            refused->setFocus(Qt::OtherFocusReason);
    }
    return outcome;
}

Settlement SettlementForm::settlement() const
{
    Settlement s;
    s.kind = m_kind;
    SettlementHeader &h = s.header;
    h.registrationDate = typedDate(Text1, m_session);
    h.documentNumber = text2->text();
    h.documentDate = typedDate(text3, m_session);
    h.description = text4->text();
    h.party = text5->text();
    // The total is the stored amount, so a reloaded total stands until a row amount is left or F6
    // recomputes it.
    h.amount = m_amount;
    h.counterAccount = TEXT7->text();
    s.rows = rows();
    return s;
}

void SettlementForm::showRowDate(QLineEdit *field, const QString &date)
{
    // Null in revision for the due-date column, so the call does nothing there.
    if (!field)
        return;
    if (date.isEmpty()) {
        clearDateField(field);
        return;
    }
    // The mask is applied before the text, so the date is laid into its slots.
    Forms::MakeDateField(field);
    field->setText(date);
}

void SettlementForm::showSettlement(const Settlement &s)
{
    // Handlers are paused for as long as filling is not in its scope, so setting fields fires no
    // validation, lookup or recompute; the pause ends when the scope does.
    const Forms::EntryFormGuard::Pause filling(m_guard);
    const SettlementHeader &h = s.header;
    Text1->setText(h.registrationDate);
    text2->setText(h.documentNumber);
    Forms::MakeDateField(text3);
    text3->setText(h.documentDate);
    text4->setText(h.description);
    text5->setText(h.party);
    // The given total is stored and shown as it is, with no recomputation from the rows.
    showAmount(h.amount);
    TEXT7->setText(h.counterAccount);
    for (int i = 0; i < InvoiceRowCount; ++i) {
        const InvoiceRow &r = s.rows[i];
        nfatt[i]->setText(r.invoiceNumber);
        showRowDate(dfatt[i], r.invoiceDate);
        impfatt[i]->setText(r.amountText);
        showRowDate(dscad[i], r.dueDate);
        abbuono[i]->setText(r.discountText);
    }
}

QLineEdit *SettlementForm::field(const FieldRef &ref) const
{
    // A row index outside 0 to InvoiceRowCount - 1 gives nullptr for any row field.
    const bool row = ref.row >= 0 && ref.row < InvoiceRowCount;
    switch (ref.as<SettlementField>()) {
    case SettlementField::None: return nullptr;
    case SettlementField::RegistrationDate: return Text1;
    case SettlementField::DocumentNumber: return text2;
    case SettlementField::DocumentDate: return text3;
    case SettlementField::Description: return text4;
    case SettlementField::Party: return text5;
    case SettlementField::Amount: return text6;
    case SettlementField::CounterAccount: return TEXT7;
    case SettlementField::InvoiceNumber: return row ? nfatt[ref.row] : nullptr;
    case SettlementField::InvoiceDate: return row ? dfatt[ref.row] : nullptr;
    case SettlementField::InvoiceAmount: return row ? impfatt[ref.row] : nullptr;
    // In revision this is null, so a due-date refusal names no field there.
    case SettlementField::DueDate: return row ? dscad[ref.row] : nullptr;
    case SettlementField::Discount: return row ? abbuono[ref.row] : nullptr;
    }
    // This covers values outside the listed cases.
    return nullptr;
}

void SettlementForm::clearForNextRegistration()
{
    // Handlers are off while fields are emptied and the focus moves, so no leave handler validates
    // or beeps on the way.
    m_guard.setEnabled(false);
    // The registration date and the description are kept for the next registration.
    text2->clear();
    clearDateField(text3);
    text5->clear();
    showAmount(0);
    TEXT7->clear();
    for (int i = 0; i < InvoiceRowCount; ++i) {
        nfatt[i]->clear();
        clearDateField(dfatt[i]);
        impfatt[i]->clear();
        if (dscad[i])
            clearDateField(dscad[i]);
        abbuono[i]->clear();
    }
    // List1 exists only in entry.
    if (List1)
        List1->hide();
    focusFirstField();
    m_guard.setEnabled(true);
}

// --- Handlers and focus ---

void SettlementForm::focusFirstField()
{
    Text1->setFocus(Qt::OtherFocusReason);
    // The cursor goes to the start, so typing begins in the first slot of the date mask.
    Text1->setCursorPosition(0);
}

} // namespace Settlements
