/*
 * Print window for the journal book of a date range. The constructor adds a next line number, the
 * last-print date, and options for heading, page numbering, year prefix, preview and definitive
 * print to the inherited date-range controls. Form_Load reads the journal book state and proposes
 * the next line and page. It also puts the session's working year into the year-prefix caption.
 * Clicking the heading or numbering box recomputes the page-numbering controls. "OK" commits the
 * fields and checks the dates. It refuses a zero start page when pages are numbered, then prints.
 * After a print that stored new state, the proposals are read again.
 */
#include "journal/STGC.h"

#include "core/session.h"
#include "forms/amountfield.h"
#include "forms/datefield.h"
#include "forms/fieldrules.h"
#include "forms/windowroutines.h"
#include "journal/journalbook.h"
#include "journal/printdates.h"
#include "platform/ui/dialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace Journal {

namespace {

QLineEdit *numberField(const QString &name, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setFont(QFont(QStringLiteral("Courier New")));
    Forms::MakeWholeNumberField(field, 7);
    return field;
}

} // namespace

STGC::STGC(Session &session, QWidget *parent)
    : QWidget(parent), PrintDateRange(session)
{
    setObjectName(QStringLiteral("STGC"));
    setWindowTitle(QStringLiteral("Stampa giornale di contabilità"));

    const auto label = [this](const QString &name, const QString &caption) {
        auto *l = new QLabel(caption, this);
        l->setObjectName(name);
        return l;
    };
    const auto check = [this](const QString &name, const QString &caption) {
        auto *c = new QCheckBox(caption, this);
        c->setObjectName(name);
        return c;
    };
    buildDateRange(this);
    Label3 = label(QStringLiteral("Label3"), QStringLiteral("Numero progr.:"));
    text3 = numberField(QStringLiteral("text3"), this);
    Label5 = label(QStringLiteral("Label5"), QStringLiteral("Data ultima stampa:"));
    Label4 = label(QStringLiteral("Label4"), QString());
    Label4->setFont(QFont(QStringLiteral("Courier New")));
    Check3 = check(QStringLiteral("Check3"), QStringLiteral("Intestazione azienda "));
    Check3->setChecked(true);
    Check4 = check(QStringLiteral("Check4"), QStringLiteral("Numerazione fogli dal n.:"));
    text10 = numberField(QStringLiteral("text10"), this);
    // The page field starts unusable; the checkbox handlers decide its state from then on.
    Forms::SetFieldUsable(text10, false);
    Check5 = check(QStringLiteral("Check5"), QStringLiteral("Stampa: 2000/numero"));
    Check2 = check(QStringLiteral("Check2"), QStringLiteral("Anteprima di stampa"));
    Check1 = check(QStringLiteral("Check1"), QStringLiteral("Stampa definitiva"));
    command1 = new QPushButton(QStringLiteral("OK"), this);
    command1->setObjectName(QStringLiteral("command1"));
    Command2 = new QPushButton(QStringLiteral("&Annulla"), this);
    Forms::SetClosingButton(Command2);
    Command2->setObjectName(QStringLiteral("Command2"));

    auto *grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Text1, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(text2, 1, 1);
    grid->addWidget(Label3, 2, 0);
    grid->addWidget(text3, 2, 1);
    grid->addWidget(Label5, 3, 0);
    grid->addWidget(Label4, 3, 1);
    grid->addWidget(Check3, 4, 0, 1, 2);
    grid->addWidget(Check4, 5, 0);
    grid->addWidget(text10, 5, 1);
    grid->addWidget(Check5, 6, 0, 1, 2);
    grid->addWidget(Check2, 7, 0, 1, 2);
    grid->addWidget(Check1, 8, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(command1);
    buttons->addWidget(Command2);
    grid->addLayout(buttons, 9, 0, 1, 2);

    connect(Check3, &QCheckBox::clicked, this, &STGC::Check3_Click);
    connect(Check4, &QCheckBox::clicked, this, &STGC::Check4_Click);
    connect(command1, &QPushButton::clicked, this, &STGC::command1_Click);
    connect(Command2, &QPushButton::clicked, this, &STGC::Command2_Click);

    Forms::MapNumpadDecimalToComma(*this);
    Form_Load();
}

void STGC::Form_Load()
{
    Forms::ApplyFormBackground(*this, m_session);
    showProposals(ReadJournalBookState(m_session));
    // The caption's fixed year is replaced by the session's working year.
    Check5->setText(QStringLiteral("Stampa: ") + m_session.workingYear + QStringLiteral("/numero"));
}

void STGC::showProposals(const JournalBookState &state)
{
    Label4->setText(PrintedUpToText(state));
    // One is added in qint64 so the proposal cannot wrap at the top of a 32-bit counter; a last
    // line of 1250 proposes 1251.
    text3->setText(QString::number(qint64(state.lastLine) + 1));
    // With no known last page, the page field keeps its current text.
    if (state.lastPageKnown)
        text10->setText(QString::number(qint64(state.lastPage) + 1));
}

void STGC::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    placeOnFirstShow(*this);
}

void STGC::Check3_Click()
{
    Forms::UpdatePageNumbering(Check3, Check4, Check5, text10);
}

void STGC::Check4_Click()
{
    Forms::UpdatePageNumbering(Check3, Check4, Check5, text10);
}

void STGC::command1_Click()
{
    // Fields are committed before anything is read; a failed commit prints nothing.
    if (!Forms::CommitAmountFields(*this))
        return;
    const std::optional<PrintDates> dates = checkedDates();
    if (!dates)
        return;
    // toInt returns 0 for empty or non-numeric text, so an empty start page is refused too when
    // numbering is on.
    if (Check4->isChecked() && text10->text().toInt() == 0) {
        Ui::dialogs().beep();
        Ui::dialogs().message(QStringLiteral("Il numero di pagina iniziale non può essere zero"),
                              QStringLiteral("Errore"), Ui::Icon::Exclamation);
        return;
    }

    JournalBookOptions options;
    options.startYmd = dates->startYmd;
    options.endYmd = dates->endYmd;
    options.firstLineNumber = text3->text().toInt();
    // The page number is copied even with numbering off; pageNumbering is then left at the
    // options' default.
    options.firstPageNumber = text10->text().toInt();
    options.companyHeading = Check3->isChecked();
    if (Check4->isChecked())
        options.pageNumbering = Check5->isChecked() ? PageNumbering::YearAndPage : PageNumbering::Plain;
    options.preview = Check2->isChecked();
    options.definitive = Check1->isChecked();
    const JournalBookOutcome outcome = PrintJournalBook(m_session, options);
    // The next definitive print must go on from this one, not number its lines again.
    if (outcome.stateStored)
        showProposals(ReadJournalBookState(m_session));
}

void STGC::Command2_Click()
{
    close();
}

} // namespace Journal
