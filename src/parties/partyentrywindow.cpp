/*
 * Base entry form for a customer or supplier, used here by the change window. The constructor
 * creates every field with the window as parent; the tab builders then move the fields into their
 * tabs and set the tab order. The birth fields are created for every kind and are placed in a tab
 * or hidden according to the kind's traits. A subclass must call layOut to give the window its
 * layout, optionally with its own row above the tabs. fieldValues reads the fields into a
 * PartyData and showValues writes one back; emptyFields and selectPaymentTerms reset them, and
 * showRefusal moves to the tab holding the refused field and focuses it.
 */
#include "parties/partyentrywindow.h"

#include "core/dates.h"
#include "core/session.h"
#include "core/vatnumber.h"
#include "forms/amountfield.h"
#include "forms/datefield.h"
#include "forms/fieldrules.h"
#include "forms/fieldwidth.h"
#include "forms/formlayout.h"
#include "forms/placeonshow.h"
#include "forms/windowroutines.h"
#include "parties/partyfields.h"
#include "platform/text/rtf.h"
#include "platform/ui/dialogs.h"
#include "tables/paymentterms.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace Parties {

namespace {

// A named line edit limited to maxLength characters.
QLineEdit *textField(QWidget *parent, QAnyStringView name, int maxLength)
{
    auto *field = Forms::Named(new QLineEdit(parent), name);
    Forms::LimitText(field, maxLength);
    Forms::KeepLengthWhole(field);
    return field;
}

QToolButton *notesButton(QWidget *parent, QAnyStringView name, const QString &tooltip,
                         const QString &icon, const QString &text)
{
    auto *button = Forms::Named(new QToolButton(parent), name);
    button->setToolTip(tooltip);
    button->setIcon(QIcon::fromTheme(icon));
    // When the icon theme has no such icon, the button shows short text instead.
    if (button->icon().isNull())
        button->setText(text);
    button->setAutoRaise(true);
    return button;
}

QLabel *caption(const QString &text, QWidget *parent)
{
    return new QLabel(text, parent);
}

} // namespace

PartyEntryWindow::PartyEntryWindow(Session &session, PartyKind kind, const QString &windowCaption,
                                   QWidget *parent)
    : QWidget(parent), m_session(session), m_kind(kind)
{
    setWindowTitle(windowCaption);
    TabPro1 = Forms::Named(new QTabWidget(this), "TabPro1");
    // All fields exist before any tab is built, so fieldValues, showValues and emptyFields can
    // reach them whichever tabs are present.
    Text1 = textField(this, "Text1", FieldLength::Name);
    text2 = textField(this, "text2", FieldLength::NameLine2);
    text3 = textField(this, "text3", FieldLength::Address);
    text5 = textField(this, "text5", FieldLength::City);
    text6 = textField(this, "text6", FieldLength::Province);
    text4 = Forms::Named(new QLineEdit(this), "text4");
    Forms::MakeDigitsField(text4, FieldLength::PostalCode);
    TEXT7 = Forms::Named(new QLineEdit(this), "TEXT7");
    // A VAT number copied from an invoice comes with its country code.
    Forms::MakeDigitsField(TEXT7, FieldLength::VatNumber, {.pastedPrefix = QStringLiteral("IT")});
    text9 = textField(this, "text9", FieldLength::TaxCode);
    text13 = textField(this, "text13", FieldLength::Phone);
    text14 = textField(this, "text14", FieldLength::Phone);
    text20 = textField(this, "text20", FieldLength::Phone);
    text30 = textField(this, "text30", FieldLength::Phone);
    List1 = Forms::Named(new QListWidget(this), "List1");
    saldoiniz = Forms::Named(new QLineEdit(this), "saldoiniz");
    Forms::MakeAmountField(saldoiniz, OpeningBalanceFormat);
    Picture1 = Forms::Named(new QFrame(this), "Picture1");
    XPButton203 = notesButton(Picture1, "XPButton203", QStringLiteral("Font e colore"),
                              QStringLiteral("format-text-bold"), QStringLiteral("Font"));
    XPButton201 = notesButton(Picture1, "XPButton201", QStringLiteral("Allinea a sinistra"),
                              QStringLiteral("format-justify-left"), QStringLiteral("Sx"));
    XPButton202 = notesButton(Picture1, "XPButton202", QStringLiteral("Centra"),
                              QStringLiteral("format-justify-center"), QStringLiteral("Centro"));
    XPButton204 = notesButton(Picture1, "XPButton204", QStringLiteral("Allinea a destra"),
                              QStringLiteral("format-justify-right"), QStringLiteral("Dx"));
    RichTextBox1 = Forms::Named(new QTextEdit(this), "RichTextBox1");
    // Pasted text arrives plain; the notes get formatting only through the four buttons.
    RichTextBox1->setAcceptRichText(false);
    text201 = Forms::Named(new QLineEdit(this), "text201");
    Forms::MakeDateField(text201);
    text202 = textField(this, "text202", FieldLength::BirthPlace);
    text203 = textField(this, "text203", FieldLength::Province);
    command1 = Forms::NamedButton(QStringLiteral("&Registra"), "command1", this);
    Command2 = Forms::NamedButton(QStringLiteral("&Annulla"), "Command2", this);
    // Marks the button that closes the window.
    Forms::SetClosingButton(Command2);

    TabPro1->addTab(anagraficaTab(), QStringLiteral("Anagrafica"));
    TabPro1->addTab(notesTab(), QStringLiteral("Note"));
    // Without the birth tab, the birth fields stay children of the window itself, so they are
    // hidden rather than left floating over it.
    if (Traits(kind).hasBirthData)
        TabPro1->addTab(birthTab(), QStringLiteral("Dati per rit. d'acconto"));
    else
        text201->hide(), text202->hide(), text203->hide();

    UpperCaseOnLeave(text6);
    UpperCaseOnLeave(text9);
    // The VAT check only warns; it never keeps the focus in the field.
    Forms::OnLeave(TEXT7, [this] { TEXT7_LostFocus(); });
    Forms::OnLeave(text201, [this] { text201_LostFocus(); });
    connect(List1, &QListWidget::itemDoubleClicked, this, &PartyEntryWindow::List1_DblClick);
    connect(XPButton203, &QToolButton::clicked, this, &PartyEntryWindow::XPButton203_Click);
    connect(XPButton201, &QToolButton::clicked, this, [this] { alignNotes(Qt::AlignLeft); });
    connect(XPButton202, &QToolButton::clicked, this, [this] { alignNotes(Qt::AlignHCenter); });
    connect(XPButton204, &QToolButton::clicked, this, [this] { alignNotes(Qt::AlignRight); });
    connect(Command2, &QPushButton::clicked, this, &PartyEntryWindow::Command2_Click);
    // The numeric keypad's decimal key types a comma throughout the window.
    Forms::MapNumpadDecimalToComma(*this);
    Forms::PlaceWindowOnShow(*this);
    Text1->setFocus();
    // layOut is not called here; the subclass calls it after adding its own widgets.
    Form_Load();
}

QWidget *PartyEntryWindow::anagraficaTab()
{
    auto *tab = new QWidget(TabPro1);
    auto *grid = new QGridLayout(tab);
    // Places the caption in the given column and the field in the next; an empty caption leaves
    // the caption cell blank.
    const auto row = [grid](int r, int column, const QString &text, QWidget *field) {
        if (!text.isEmpty())
            grid->addWidget(caption(text, field->parentWidget()), r, column);
        grid->addWidget(field, r, column + 1);
    };
    row(0, 0, QStringLiteral("Ragione sociale"), Text1);
    row(1, 0, QString(), text2);
    row(2, 0, QStringLiteral("Indirizzo"), text3);
    row(3, 0, QStringLiteral("Città"), text5);
    row(4, 0, QStringLiteral("Prov."), text6);
    row(5, 0, QStringLiteral("CAP"), text4);
    row(6, 0, QStringLiteral("Partita iva"), TEXT7);
    row(7, 0, QStringLiteral("Codice fiscale"), text9);
    row(0, 2, QStringLiteral("Tel."), text13);
    row(1, 2, QStringLiteral("Fax"), text14);
    row(2, 2, QStringLiteral("Cellulare"), text20);
    row(3, 2, QStringLiteral("e-mail"), text30);
    // The payment terms caption spans the two right-hand columns, and the list below it spans two
    // rows.
    grid->addWidget(caption(QStringLiteral("Condizioni di pagamento"), tab), 4, 2, 1, 2);
    grid->addWidget(List1, 5, 2, 2, 2);
    // The list is tall enough for about six lines of text.
    List1->setMinimumHeight(List1->fontMetrics().height() * 6);
    row(7, 2, QStringLiteral("Saldo iniziale"), saldoiniz);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    for (QWidget *w : {static_cast<QWidget *>(Text1), static_cast<QWidget *>(text2),
                       static_cast<QWidget *>(text3), static_cast<QWidget *>(text5),
                       static_cast<QWidget *>(text6), static_cast<QWidget *>(text4),
                       static_cast<QWidget *>(TEXT7), static_cast<QWidget *>(text9),
                       static_cast<QWidget *>(text13), static_cast<QWidget *>(text14),
                       static_cast<QWidget *>(text20), static_cast<QWidget *>(text30),
                       static_cast<QWidget *>(List1), static_cast<QWidget *>(saldoiniz)})
        w->setParent(tab);
    // Tab goes down the left column and then down the right one, in this order, ending at the
    // opening balance.
    const QList<QWidget *> order{Text1,  text2,  text3,  text5,  text6, text4, TEXT7,
                                 text9,  text13, text14, text20, text30, List1, saldoiniz};
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
    // Leaving the opening balance leads to "&Registra".
    setTabOrder(saldoiniz, command1);
    return tab;
}

QWidget *PartyEntryWindow::notesTab()
{
    auto *tab = new QWidget(TabPro1);
    Picture1->setParent(tab);
    RichTextBox1->setParent(tab);
    auto *buttons = new QHBoxLayout(Picture1);
    buttons->setContentsMargins(0, 0, 0, 0);
    // The font button comes first, then the three alignment buttons; the stretch pushes them all
    // to the left.
    for (QToolButton *b : {XPButton203, XPButton201, XPButton202, XPButton204})
        buttons->addWidget(b);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(tab);
    layout->addWidget(Picture1);
    layout->addWidget(RichTextBox1, 1);
    return tab;
}

QWidget *PartyEntryWindow::birthTab()
{
    auto *tab = new QWidget(TabPro1);
    auto *grid = new QGridLayout(tab);
    for (QLineEdit *field : {text201, text202, text203})
        field->setParent(tab);
    grid->addWidget(caption(QStringLiteral("Data di nascita"), tab), 0, 0);
    grid->addWidget(text201, 0, 1);
    grid->addWidget(caption(QStringLiteral("Comune di nascita"), tab), 1, 0);
    grid->addWidget(text202, 1, 1);
    grid->addWidget(caption(QStringLiteral("Prov."), tab), 2, 0);
    grid->addWidget(text203, 2, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(3, 1);
    // The width fits the date mask plus a small margin.
    text201->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
    return tab;
}

void PartyEntryWindow::layOut(QLayout *above)
{
    auto *layout = new QVBoxLayout(this);
    // A null row is skipped, leaving only the tabs and the button row.
    if (above)
        layout->addLayout(above);
    layout->addWidget(TabPro1, 1);
    layout->addLayout(Forms::ButtonRow({command1, Command2}));
    // Called once per window: the layout is installed on the window here.
    resize(780, 470);
}

void PartyEntryWindow::Form_Load()
{
    Forms::ApplyFormBackground(*this, m_session);
    fillPaymentTerms();
}

void PartyEntryWindow::fillPaymentTerms()
{
    List1->clear();
    List1->addItems(Tables::ListPaymentTerms(m_session));
    Forms::KeepItemsWhole(List1);
    // No row is current or selected, so no payment terms are chosen until the user picks one.
    List1->setCurrentRow(-1);
    List1->clearSelection();
}

void PartyEntryWindow::List1_DblClick()
{
    // A double click reloads the list from the table, which also drops the current choice.
    fillPaymentTerms();
}

void PartyEntryWindow::closeEvent(QCloseEvent *event)
{
    Forms::ClearSearchHint();
    QWidget::closeEvent(event);
}

void PartyEntryWindow::TEXT7_LostFocus()
{
    WarnIfInvalidVatNumber(TEXT7->text());
}

void PartyEntryWindow::text201_LostFocus()
{
    QString text = Forms::DateFieldText(text201);
    // A date field still showing only its empty mask counts as left blank and is accepted.
    if (text == QLatin1String(EmptyDateMask))
        return;
    // An invalid date sends the focus back to the field once the current focus change is over.
    if (!ValidateDateWideRange(text))
        focusLater(text201);
}

void PartyEntryWindow::XPButton203_Click()
{
    QTextCursor cursor = RichTextBox1->textCursor();
    const QTextCharFormat current = cursor.charFormat();
    // The dialog opens on the font and colour under the cursor.
    Ui::FontChoice initial{current.font(), current.foreground().color()};
    const std::optional<Ui::FontChoice> chosen = Ui::dialogs().chooseFont(initial);
    if (!chosen)
        return;
    // A fresh format carries only the chosen properties, so merging it leaves all others
    // untouched.
    QTextCharFormat format;
    format.setFontFamilies(QStringList{chosen->font.family()});
    format.setFontPointSize(chosen->font.pointSizeF());
    format.setFontWeight(chosen->font.bold() ? QFont::Bold : QFont::Normal);
    format.setFontItalic(chosen->font.italic());
    format.setFontUnderline(chosen->font.underline());
    format.setFontStrikeOut(chosen->font.strikeOut());
    // An invalid colour means none was chosen, and the text keeps its own colour.
    if (chosen->colour.isValid())
        format.setForeground(chosen->colour);
    cursor.mergeCharFormat(format);
    // Merged into the current format too, so text typed next at the cursor uses it even when
    // nothing was selected.
    RichTextBox1->mergeCurrentCharFormat(format);
    // Focus goes back to the notes so the user can keep typing there.
    RichTextBox1->setFocus();
}

void PartyEntryWindow::alignNotes(Qt::Alignment alignment)
{
    RichTextBox1->setAlignment(alignment);
    RichTextBox1->setFocus();
}

void PartyEntryWindow::Command2_Click()
{
    close();
}

PartyData PartyEntryWindow::fieldValues() const
{
    PartyData data;
    data.description = Text1->text();
    data.nameLine2 = text2->text();
    data.address = text3->text();
    data.city = text5->text();
    // In capitals as leaving their fields leaves them, however the save is reached.
    data.province = text6->text().toUpper();
    data.postalCode = text4->text();
    data.vatNumber = TEXT7->text();
    data.taxCode = text9->text().toUpper();
    data.phone = text13->text();
    data.fax = text14->text();
    data.mobilePhone = text20->text();
    data.email = text30->text();
    const QList<QListWidgetItem *> chosen = List1->selectedItems();
    // Only the first selected item is used; with nothing selected the terms are empty.
    data.paymentTerms = chosen.isEmpty() ? QString() : chosen.first()->text();
    data.openingBalance = saldoiniz->text();
    // An empty document gives an empty string rather than the RTF of an empty document.
    data.notes = RichTextBox1->document()->isEmpty() ? QString()
                                                     : RichText::ToRtf(*RichTextBox1->document());
    // Kinds without birth data keep PartyData's defaults for these fields.
    if (Traits(m_kind).hasBirthData) {
        const QString date = Forms::DateFieldText(text201);
        data.birthDate = IsEmptyDateText(date) ? QString() : date;
        data.birthPlace = text202->text();
        data.birthProvince = text203->text();
    }
    return data;
}

void PartyEntryWindow::showValues(const PartyData &data)
{
    Text1->setText(data.description);
    text2->setText(data.nameLine2);
    text3->setText(data.address);
    text5->setText(data.city);
    text6->setText(data.province);
    text4->setText(data.postalCode);
    TEXT7->setText(data.vatNumber);
    text9->setText(data.taxCode);
    text13->setText(data.phone);
    text14->setText(data.fax);
    text20->setText(data.mobilePhone);
    text30->setText(data.email);
    // A description that no list row matches leaves nothing selected, so fieldValues then reads
    // empty terms.
    selectPaymentTerms(data.paymentTerms);
    saldoiniz->setText(data.openingBalance);
    RichText::FromRtf(data.notes, *RichTextBox1->document());
    if (Traits(m_kind).hasBirthData) {
        // An empty stored date leaves the field blank instead of showing the mask's text.
        text201->setText(IsEmptyDateText(data.birthDate) ? QString() : data.birthDate);
        text202->setText(data.birthPlace);
        text203->setText(data.birthProvince);
    }
}

void PartyEntryWindow::selectPaymentTerms(const QString &description)
{
    // Clears the previous choice first, so an empty or unmatched description ends with no
    // selection.
    List1->clearSelection();
    List1->setCurrentRow(-1);
    if (description.isEmpty())
        return;
    for (int row = 0; row < List1->count(); ++row) {
        if (List1->item(row)->text() == description) {
            // In the list's default single-selection mode, making a row current also selects it,
            // and that selection is what fieldValues reads. Only the first exact match is used.
            List1->setCurrentRow(row);
            return;
        }
    }
}

void PartyEntryWindow::emptyFields(bool paymentTerms)
{
    // The birth fields are cleared even when they are hidden.
    for (QLineEdit *field : {Text1, text2, text3, text5, text6, text4, TEXT7, text9, text13,
                             text14, text20, text30, saldoiniz, text201, text202, text203})
        field->clear();
    RichTextBox1->clear();
    // With false, the payment terms selection stays as it was.
    if (paymentTerms)
        selectPaymentTerms(QString());
}

void PartyEntryWindow::showRefusal(const Refusal &refusal)
{
    ShowRefusal(refusal);
    QWidget *field = nullptr;
    switch (refusal.focus.as<PartyField>()) {
    case PartyField::Name: field = Text1; break;
    case PartyField::OpeningBalance: field = saldoiniz; break;
    case PartyField::BirthDate: field = text201; break;
    // The party's name field depends on the window: Text1 here, or whatever field a subclass
    // returns.
    case PartyField::PartyName: field = partyNameField(); break;
    case PartyField::None: break;
    }
    if (!field)
        return;
    // A field outside the tabs, such as a subclass's party field above them, matches no tab, so
    // the current tab stays.
    for (int tab = 0; tab < TabPro1->count(); ++tab) {
        if (TabPro1->widget(tab)->isAncestorOf(field))
            TabPro1->setCurrentIndex(tab);
    }
    focusLater(field);
}

QWidget *PartyEntryWindow::partyNameField()
{
    return Text1;
}

void PartyEntryWindow::focusLater(QWidget *field)
{
    // Deferred to the event loop so the focus is set after any focus change in progress. Using the
    // field as the context object drops the call if the field is destroyed first.
    QTimer::singleShot(0, field, [field] { field->setFocus(); });
}

} // namespace Parties
