/*
 * Read-only window that shows a customer or supplier card. The constructor builds the tabs: the
 * registry and totals grid, one or two due-date lists depending on the kind, read-only notes, and
 * birth data only when the kind's traits include it. It then wires the name field. Leaving the
 * name field, pressing Enter in it, or choosing from its search popup all run Text1_LostFocus.
 * That method empties the due lists, gets the card from LookUpPartyCard and hands it to showCard.
 * m_dueLists and m_dueTotals are built in the same order in which LookUpPartyCard appends its
 * lists, and that shared order is the only thing pairing each list with its widgets.
 */
#include "parties/partycardwindow.h"

#include "forms/fieldrules.h"
#include "accounts/searchpopup.h"
#include "accounts/typeahead.h"
#include "core/accounttotals.h"
#include "core/dates.h"
#include "core/session.h"
#include "forms/fieldwidth.h"
#include "forms/formlayout.h"
#include "forms/placeonshow.h"
#include "forms/windowroutines.h"
#include "parties/partycard.h"
#include "parties/parties.h"
#include "parties/partyfields.h"
#include "platform/text/rtf.h"
#include "platform/ui/dialogs.h"

#include <QCloseEvent>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace Parties {

namespace {

QLabel *valueLabel(QWidget *parent, QAnyStringView name)
{
    // A framed label whose text can be selected with the mouse but not edited.
    auto *label = Forms::Named(new QLabel(parent), name);
    label->setFrameShape(QFrame::StyledPanel);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setMinimumWidth(60);
    return label;
}

QFont fixedPitchFont()
{
    // Due-date lines are padded with blanks into columns, so they need a fixed-pitch font to line
    // up with their heading.
    QFont font(QStringLiteral("Courier New"));
    // The style hint lets Qt fall back to another monospace family when this one is missing.
    font.setStyleHint(QFont::Monospace);
    return font;
}

// A due-date line of the widest reference, dates and amount.
QString widestDueDateLine(PartyKind kind)
{
    // Any eight-digit date gives the same shown width.
    const QString date = QStringLiteral("20001231");
    // The reference is filled with nines to the kind's full width, and the negative amount carries
    // the most digits plus a minus sign, so the line is as wide as any real line can be.
    return DueDateLine(kind, QString(DueReferenceWidth(kind), u'9'), date, -99999999999.99,
                       date);
}

} // namespace

PartyCardWindow::PartyCardWindow(Session &session, PartyKind kind, QWidget *parent)
    : QWidget(parent), m_session(session), m_kind(kind)
{
    setWindowTitle(Traits(kind).cardCaption);
    TabPro1 = Forms::Named(new QTabWidget(this), "TabPro1");
    Label3 = Forms::Named(new QLabel(Traits(kind).cardNameCaption, this), "Label3");
    Text1 = Forms::Named(new QLineEdit(this), "Text1");
    // The name field takes at most the length of a stored name.
    Forms::LimitText(Text1, FieldLength::Name);
    Forms::KeepLengthWhole(Text1);

    TabPro1->addTab(anagraficaTab(), QStringLiteral("Anagrafica"));
    TabPro1->addTab(dueDatesTab(), QStringLiteral("Scadenze"));
    TabPro1->addTab(notesTab(), QStringLiteral("Note"));
    // Without this tab, Label201 to Label203 stay null, and showCard checks for that.
    if (Traits(kind).hasBirthData)
        TabPro1->addTab(birthTab(), QStringLiteral("Dati per rit. d'acconto"));

    auto *nameRow = new QVBoxLayout;
    nameRow->addWidget(Label3);
    nameRow->addWidget(Text1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(TabPro1, 1);
    layout->addLayout(nameRow);
    resize(780, 450);
    Text1->setFocus();

    // The lookup can be reached in three ways: through the search popup, by leaving the field, and
    // by pressing Enter, which the event filter handles.
    InstallAccountTypeAheadOfKind(m_session, Text1, Traits(kind).kind);
    InstallSearchField(m_session, Text1, Traits(kind).searchPopup, [this] { Text1_LostFocus(); });
    Forms::OnLeave(Text1, [this] { Text1_LostFocus(); });
    Text1->installEventFilter(this);
    // The filter goes on the viewport because a QTextEdit receives its mouse presses there.
    RichTextBox1->viewport()->installEventFilter(this);
    Forms::PlaceWindowOnShow(*this);
    // Called last because it may run a lookup, and a lookup needs every widget to exist.
    Form_Load();
}

QWidget *PartyCardWindow::anagraficaTab()
{
    auto *tab = new QWidget(TabPro1);
    Label1 = valueLabel(tab, "Label1");
    Label2 = valueLabel(tab, "Label2");
    Label5 = valueLabel(tab, "Label5");
    Label8 = valueLabel(tab, "Label8");
    Label9 = valueLabel(tab, "Label9");
    Label7 = valueLabel(tab, "Label7");
    Label13 = valueLabel(tab, "Label13");
    Label17 = valueLabel(tab, "Label17");
    Label29 = valueLabel(tab, "Label29");
    Label25 = valueLabel(tab, "Label25");
    Label27 = valueLabel(tab, "Label27");
    Label40 = valueLabel(tab, "Label40");
    Label41 = valueLabel(tab, "Label41");
    Label54 = valueLabel(tab, "Label54");
    Label55 = valueLabel(tab, "Label55");
    Label56 = valueLabel(tab, "Label56");
    Label57 = valueLabel(tab, "Label57");
    // The right column holds phone numbers and amounts of up to 14 characters.
    for (QLabel *right : {Label25, Label27, Label40, Label41, Label54, Label55, Label56, Label57})
        right->setMinimumWidth(right->fontMetrics().horizontalAdvance(QStringLiteral("0")) * 20);
    // Amounts are right-aligned so their decimal points line up.
    for (QLabel *amount : {Label54, Label55, Label56, Label57})
        amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *grid = new QGridLayout(tab);
    // The caption goes in the given column and the value in the next one; an empty caption leaves
    // the caption cell blank, as on the second name line.
    const auto row = [grid, tab](int r, int column, const QString &caption, QWidget *value) {
        if (!caption.isEmpty())
            grid->addWidget(new QLabel(caption, tab), r, column);
        grid->addWidget(value, r, column + 1);
    };
    row(0, 0, QStringLiteral("Ragione sociale"), Label1);
    row(1, 0, QString(), Label2);
    row(2, 0, QStringLiteral("Indirizzo"), Label5);
    // City and province share row 3 through a nested row.
    auto *cityRow = new QHBoxLayout;
    cityRow->addWidget(Label8, 1);
    cityRow->addWidget(new QLabel(QStringLiteral("Prov."), tab));
    cityRow->addWidget(Label9);
    grid->addWidget(new QLabel(QStringLiteral("Città"), tab), 3, 0);
    grid->addLayout(cityRow, 3, 1);
    row(4, 0, QStringLiteral("CAP"), Label7);
    row(5, 0, QStringLiteral("Partita iva "), Label13);
    row(6, 0, QStringLiteral("Codice fiscale"), Label17);
    row(7, 0, QStringLiteral("Condizioni di pagamento"), Label29);
    row(0, 2, QStringLiteral("Tel."), Label25);
    row(1, 2, QStringLiteral("Fax"), Label27);
    row(2, 2, QStringLiteral("Cellulare"), Label40);
    row(3, 2, QStringLiteral("e-mail"), Label41);
    row(4, 2, QStringLiteral("Saldo iniziale:"), Label54);
    row(5, 2, QStringLiteral("Prog. dare:"), Label55);
    row(6, 2, QStringLiteral("Prog. avere:"), Label56);
    row(7, 2, QStringLiteral("Saldo finale:"), Label57);
    // The value columns take the spare width, the left one more than the right; row 8 takes the
    // spare height so the rows stay at the top.
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(3, 2);
    grid->setRowStretch(8, 1);
    return tab;
}

QWidget *PartyCardWindow::dueDatesTab()
{
    auto *tab = new QWidget(TabPro1);
    auto *layout = new QHBoxLayout(tab);
    const QFont fixed = fixedPitchFont();
    // Builds one column with an optional caption, the heading, the list and its total. It records
    // the list and total in m_dueLists and m_dueTotals and returns both.
    const auto addList = [&](const QString &caption, const QString &heading, QAnyStringView listName,
                             QAnyStringView totalName) {
        auto *column = new QVBoxLayout;
        if (!caption.isEmpty())
            column->addWidget(new QLabel(caption, tab));
        auto *headingLabel = new QLabel(heading, tab);
        headingLabel->setFont(fixed);
        column->addWidget(headingLabel);
        auto *list = Forms::Named(new QListWidget(tab), listName);
        list->setFont(fixed);
        list->setSelectionMode(QAbstractItemView::NoSelection);
        // The lists are for display only: they take no selection and no focus.
        list->setFocusPolicy(Qt::NoFocus);
        // Wide enough for its heading and a line of the largest amount a
        // collection or payment settles; a wider line widens it when shown.
        list->addItems({heading, widestDueDateLine(m_kind)});
        Forms::KeepItemsWhole(list);
        // The sample lines were only needed for sizing; the list starts empty.
        list->clear();
        column->addWidget(list, 1);
        auto *totalRow = new QHBoxLayout;
        totalRow->addStretch();
        totalRow->addWidget(new QLabel(QStringLiteral("Totale"), tab));
        auto *total = valueLabel(tab, totalName);
        total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        total->setMinimumWidth(120);
        totalRow->addWidget(total);
        column->addLayout(totalRow);
        layout->addLayout(column);
        // The order of appending here must match the order in which LookUpPartyCard appends its
        // lists.
        m_dueLists.append(list);
        m_dueTotals.append(total);
        return std::pair{list, total};
    };
    const QString heading = DueDateHeading(m_kind);
    if (m_kind == PartyKind::Customer) {
        std::tie(List2, Label83) = addList(QStringLiteral("Rimesse dir."), heading, "List2", "Label83");
        std::tie(List3, Label85) = addList(QStringLiteral("Ric. bancarie"), heading, "List3", "Label85");
    } else {
        // For a supplier, List3 and Label85 stay null, and the loops use only m_dueLists and
        // m_dueTotals.
        std::tie(List2, Label83) = addList(QString(), heading, "List2", "Label83");
    }
    return tab;
}

QWidget *PartyCardWindow::notesTab()
{
    auto *tab = new QWidget(TabPro1);
    RichTextBox1 = Forms::Named(new QTextEdit(tab), "RichTextBox1");
    // The card only shows the notes; they cannot be edited here.
    RichTextBox1->setReadOnly(true);
    auto *layout = new QVBoxLayout(tab);
    layout->addWidget(RichTextBox1);
    return tab;
}

QWidget *PartyCardWindow::birthTab()
{
    auto *tab = new QWidget(TabPro1);
    Label201 = valueLabel(tab, "Label201");
    Label202 = valueLabel(tab, "Label202");
    Label203 = valueLabel(tab, "Label203");
    auto *grid = new QGridLayout(tab);
    grid->addWidget(new QLabel(QStringLiteral("Data di nascita"), tab), 0, 0);
    grid->addWidget(Label201, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Comune di nascita"), tab), 1, 0);
    grid->addWidget(Label202, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Prov."), tab), 2, 0);
    grid->addWidget(Label203, 2, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(3, 1);
    return tab;
}

void PartyCardWindow::Form_Load()
{
    Forms::ApplyFormBackground(*this, m_session);
    // Sets every total to a formatted empty amount before any party is shown.
    emptyDueDates();
    // A supplier code preset in the session is used once: it is cleared before the lookup so it is
    // not used again when a window opens later.
    if (m_kind == PartyKind::Supplier && !m_session.presetPartyCode.isEmpty()) {
        Text1->setText(m_session.presetPartyCode);
        m_session.presetPartyCode.clear();
        Text1_LostFocus();
    }
}

void PartyCardWindow::emptyDueDates()
{
    for (QListWidget *list : m_dueLists)
        list->clear();
    for (QLabel *total : m_dueTotals)
        total->setText(CardAmount(CurrencyTotal()));
}

void PartyCardWindow::Text1_LostFocus()
{
    Forms::ClearSearchHint();
    // An empty name does nothing, and whatever card was shown stays.
    if (Text1->text().isEmpty())
        return;
    // Emptied before the lookup because showCard appends lines; without this, a second lookup
    // would add its lines under the first one's. If the lookup fails, the lists stay empty while
    // the labels keep the last party.
    emptyDueDates();
    const std::optional<PartyCard> card = LookUpPartyCard(
        m_session, m_kind, Text1->text(), DateToYmd(QDate::currentDate()));
    if (!card) {
        Ui::dialogs().beep();
        // Deferred to the event loop so it runs after the focus change that triggered this call.
        // Using the field as the context object drops the call if the field is destroyed first.
        QTimer::singleShot(0, Text1, [field = Text1] { field->setFocus(); });
        return;
    }
    showCard(*card);
}

void PartyCardWindow::showCard(const PartyCard &card)
{
    const AccountRecord &r = card.party.record;
    Label1->setText(r.description);
    Label2->setText(r.nameLine2);
    Label5->setText(r.address);
    Label8->setText(r.city);
    Label9->setText(r.province);
    Label7->setText(r.postalCode);
    Label13->setText(r.vatNumber);
    Label17->setText(r.taxCode);
    Label29->setText(r.paymentTerms);
    Label25->setText(r.phone);
    Label27->setText(r.fax);
    Label40->setText(r.mobilePhone);
    Label41->setText(r.email);
    // The opening balance, progressive debit and credit, and balance are all taken from the
    // record's held totals.
    const HeldTotals totals = HeldTotalsOf(r);
    Label54->setText(CardAmount(totals.openingBalance));
    Label55->setText(CardAmount(totals.progressiveDebit));
    Label56->setText(CardAmount(totals.progressiveCredit));
    Label57->setText(CardAmount(totals.balance));
    RichText::FromRtf(r.notes, *RichTextBox1->document());
    // The birth labels exist only when the birth tab was built.
    if (Label201) {
        Label201->setText(r.birthDate);
        Label202->setText(r.birthPlace);
        Label203->setText(r.birthProvince);
    }
    // Pairs lists by position and stops at the shorter of the two collections, so any extra list
    // or widget is left alone.
    for (int i = 0; i < card.dueDates.size() && i < m_dueLists.size(); ++i) {
        m_dueLists.at(i)->addItems(card.dueDates.at(i).lines);
        // Sized again after filling so that a line wider than the sample widens the list.
        Forms::KeepItemsWhole(m_dueLists.at(i));
        m_dueTotals.at(i)->setText(CardAmount(card.dueDates.at(i).total));
    }
    // The name field is set to the stored description and replaces what was typed.
    Text1->setText(r.description);
    // Called after everything is filled, so the asterisks are already on screen when the notice
    // appears.
    TellCardOverflow(card);
}

bool PartyCardWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Text1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter runs the lookup, and the key press still goes on to the field.
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            Text1_LostFocus();
    } else if (watched == RichTextBox1->viewport() && event->type() == QEvent::MouseButtonPress) {
        Text1->setFocus();
        // The click is consumed, so the notes never get a cursor; focus goes back to the name
        // field.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void PartyCardWindow::keyPressEvent(QKeyEvent *event)
{
    // Esc closes the window from any child that passes the key up.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PartyCardWindow::closeEvent(QCloseEvent *event)
{
    // The search hint is cleared both on close and at every lookup.
    Forms::ClearSearchHint();
    QWidget::closeEvent(event);
}

} // namespace Parties
