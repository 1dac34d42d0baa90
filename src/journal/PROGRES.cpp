/*
 * Window that shows the protocol and receipt counters of each VAT register and lets them be
 * corrected. The constructor lays out a header row and then one row per register. Each row holds a
 * caption, a protocol field, a receipt field, and grey labels for the purchase and sales months.
 * The journal-printed label sits beside the first row. Form_Load reads the counters into m_shown
 * and locks the fields. "&Variazione" unlocks them and disables itself, and that disabled state is
 * what "OK" tests. If it is set, OK commits the fields, collects the numbers, and saves
 * corrections built from m_shown and the new values. In either case OK then closes.
 */
#include "journal/PROGRES.h"

#include "core/session.h"
#include "forms/amountfield.h"
#include "forms/fieldrules.h"
#include "forms/formlayout.h"
#include "forms/placeonshow.h"
#include "forms/windowroutines.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace Journal {

namespace {

const QColor LightGrey(224, 224, 224);

QFont fixedFont()
{
    return QFont(QStringLiteral("Courier New"));
}

QLabel *greyLabel(const QString &name, QWidget *parent)
{
    auto *label = Forms::Named(new QLabel(parent), name);
    label->setFont(fixedFont());
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, LightGrey);
    label->setPalette(palette);
    // The label is at least eleven 'M' widths wide, so a month text fits in the fixed font.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 11);
    return label;
}

QLineEdit *numberField(const QString &name, QWidget *parent)
{
    auto *field = Forms::Named(new QLineEdit(parent), name);
    field->setFont(fixedFont());
    Forms::MakeWholeNumberField(field, 5);
    // The field is capped at eight '0' widths, enough for a five-place number plus margin.
    field->setMaximumWidth(field->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 8);
    return field;
}

} // namespace

PROGRES::PROGRES(Session &session, QWidget *parent)
    : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("PROGRES"));
    setWindowTitle(QStringLiteral("Progressivi contabili"));

    Label1 = Forms::NamedControl<QLabel>(
        QStringLiteral("                     N.protoc.   N.corrisp.         Iva "
                       "acquisti                Iva vendite       Giornale cont."),
        "Label1", this);
    Label1->setFont(fixedFont());

    auto *grid = new QGridLayout;
    grid->addWidget(Label1, 0, 0, 1, 6);
    for (int n = 1; n <= VatRegisterCount; ++n) {
        // Captions are named from index 0 while the fields use the register number: row 1 holds
        // Label3(0), nprot(1) and Ncorr(1).
        auto *caption = Forms::NamedControl<QLabel>(QString::number(n),
                                                    QStringLiteral("Label3(%1)").arg(n - 1), this);
        Label3.append(caption);
        nprot.append(numberField(QStringLiteral("nprot(%1)").arg(n), this));
        Ncorr.append(numberField(QStringLiteral("Ncorr(%1)").arg(n), this));
        ria.append(greyLabel(QStringLiteral("ria(%1)").arg(n), this));
        riv.append(greyLabel(QStringLiteral("riv(%1)").arg(n), this));
        grid->addWidget(caption, n, 0, Qt::AlignRight);
        grid->addWidget(nprot.last(), n, 1);
        grid->addWidget(Ncorr.last(), n, 2);
        grid->addWidget(ria.last(), n, 3);
        grid->addWidget(riv.last(), n, 4);
    }
    Label2 = greyLabel(QStringLiteral("Label2"), this);
    // The journal-printed label takes column 5 of the first register row. Stretching the empty
    // column 6 takes up the extra width, leaving the filled columns at their natural size.
    grid->addWidget(Label2, 1, 5, Qt::AlignTop);
    grid->setColumnStretch(6, 1);

    command1 = Forms::NamedButton(QStringLiteral("&Variazione"), "command1", this);
    Command2 = Forms::NamedButton(QStringLiteral("OK"), "Command2", this);
    Forms::ContentAboveButtons(*this, grid, Forms::ButtonRow({command1, Command2}));

    connect(command1, &QPushButton::clicked, this, &PROGRES::command1_Click);
    connect(Command2, &QPushButton::clicked, this, &PROGRES::Command2_Click);

    Forms::PlaceWindowOnShow(*this);
    Form_Load();
}

void PROGRES::Form_Load()
{
    Forms::ApplyFormBackground(*this, m_session);
    setEditable(false);
    // m_shown is kept, because Command2_Click builds the corrections from it together with the
    // edited numbers.
    m_shown = ReadCountersView(m_session);
    Label2->setText(m_shown.journalPrinted);
    for (int i = 0; i < VatRegisterCount; ++i) {
        Ncorr[i]->setText(QString::number(m_shown.receipts[i]));
        nprot[i]->setText(QString::number(m_shown.protocols[i]));
        ria[i]->setText(m_shown.purchaseMonths[i]);
        riv[i]->setText(m_shown.salesMonths[i]);
    }
}

void PROGRES::setEditable(bool editable)
{
    // The protocol and receipt fields are locked or unlocked together; the grey labels are never
    // editable.
    for (QLineEdit *field : nprot + Ncorr) {
        field->setReadOnly(!editable);
        // Locked, the counters are only read: Tab passes them by.
        field->setFocusPolicy(editable ? Qt::StrongFocus : Qt::ClickFocus);
        QPalette palette = field->palette();
        // Unlocking restores the style's standard base colour; locking paints the same light grey
        // as the labels.
        palette.setColor(QPalette::Base,
                         editable ? style()->standardPalette().color(QPalette::Base) : LightGrey);
        field->setPalette(palette);
    }
}

void PROGRES::command1_Click()
{
    setEditable(true);
    // The disabled state of "&Variazione" is the edit-mode flag that Command2_Click checks.
    command1->setEnabled(false);
    Command2->setFocus();
}

void PROGRES::Command2_Click()
{
    if (!command1->isEnabled()) {
        // If a field does not commit, the window stays open and nothing is saved.
        if (!Forms::CommitAmountFields(*this))
            return;
        std::array<qint32, VatRegisterCount> receipts{};
        std::array<qint32, VatRegisterCount> protocols{};
        for (int i = 0; i < VatRegisterCount; ++i) {
            // toInt gives 0 for text that does not parse, so an emptied field saves as 0.
            receipts[i] = Ncorr[i]->text().toInt();
            protocols[i] = nprot[i]->text().toInt();
        }
        SaveCounterCorrections(m_session, CounterCorrections(m_shown, receipts, protocols));
    }
    // Outside edit mode, "OK" only closes.
    close();
}

} // namespace Journal
