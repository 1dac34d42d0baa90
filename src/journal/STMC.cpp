#include "journal/STMC.h"

#include "core/dates.h"
#include "core/records/journalrecords.h"
#include "core/session.h"
#include "forms/windowroutines.h"
#include "journal/bookdatefield.h"
#include "journal/journalbook.h"
#include "platform/ui/dialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace Journal {

namespace {

bool isUntouchedDate(const QString &text, const Session &session)
{
    return text.isEmpty() || text == session.dateFieldTemplate
        || text == QLatin1String(EmptyDateMask);
}

} // namespace

STMC::STMC(Session &session, QWidget *parent)
    : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("STMC"));
    setWindowTitle(QStringLiteral("Stampa Prima Nota"));

    Label1 = new QLabel(QStringLiteral("Dalla data:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Text1 = new BookDateField(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Label2 = new QLabel(QStringLiteral("Alla data:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    text2 = new BookDateField(this);
    text2->setObjectName(QStringLiteral("text2"));

    auto *kinds = new QGroupBox(this);
    auto *kindsLayout = new QGridLayout(kinds);
    const auto option = [&](QRadioButton *&member, const char *name, const QString &caption,
                            const char *kind, int row, int column) {
        member = new QRadioButton(caption, kinds);
        member->setObjectName(QLatin1String(name));
        member->setProperty("kindFilter", QLatin1String(kind));
        kindsLayout->addWidget(member, row, column);
    };
    option(Option1, "Option1", QStringLiteral("Tutti"), "tt", 0, 0);
    option(Option9, "Option9", QStringLiteral("Mov. generico"), "mg", 1, 0);
    option(Option2, "Option2", QStringLiteral("Fattura vendita"), "fv", 2, 0);
    option(Option3, "Option3", QStringLiteral("Fattura acquisto"), "fa", 3, 0);
    option(Option4, "Option4", QStringLiteral("Nota credito forn."), "ca", 4, 0);
    option(Option5, "Option5", QStringLiteral("Nota cred. cliente"), "cv", 0, 1);
    option(Option6, "Option6", QStringLiteral("Incasso fattura"), "if", 1, 1);
    option(Option7, "Option7", QStringLiteral("Pagamento fattura"), "pf", 2, 1);
    option(Option8, "Option8", QStringLiteral("Corrispettivo"), "co", 3, 1);
    Option1->setChecked(true);

    Check2 = new QCheckBox(QStringLiteral("Anteprima di stampa"), this);
    Check2->setObjectName(QStringLiteral("Check2"));
    command1 = new QPushButton(QStringLiteral("OK"), this);
    command1->setObjectName(QStringLiteral("command1"));
    Command2 = new QPushButton(QStringLiteral("&Annulla"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(QIcon::fromTheme(QStringLiteral("document-print")).pixmap(48, 48));

    auto *dates = new QGridLayout;
    dates->addWidget(Label1, 0, 0);
    dates->addWidget(Text1, 0, 1);
    dates->addWidget(Label2, 1, 0);
    dates->addWidget(text2, 1, 1);
    dates->addWidget(Image1, 0, 2, 2, 1, Qt::AlignRight);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Check2);
    buttons->addStretch();
    buttons->addWidget(command1);
    buttons->addWidget(Command2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(dates);
    layout->addWidget(kinds);
    layout->addLayout(buttons);

    connect(Text1, &BookDateField::gotFocus, this, &STMC::Text1_GotFocus);
    connect(Text1, &BookDateField::lostFocus, this, &STMC::Text1_LostFocus, Qt::QueuedConnection);
    connect(Text1, &BookDateField::escapePressed, this, &QWidget::close);
    connect(text2, &BookDateField::gotFocus, this, &STMC::text2_GotFocus);
    connect(text2, &BookDateField::lostFocus, this, &STMC::text2_LostFocus, Qt::QueuedConnection);
    connect(text2, &BookDateField::characterRefused, this, [] { Ui::dialogs().beep(); });
    connect(command1, &QPushButton::clicked, this, &STMC::command1_Click);
    connect(Command2, &QPushButton::clicked, this, &STMC::Command2_Click);

    Form_Load();
}

void STMC::Form_Load()
{
    Shell::ApplyFormBackground(*this, m_session);
}

void STMC::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_placed) {
        m_placed = true;
        Shell::PlaceWindow(*this);
        Text1->setFocus();
    }
}

QString STMC::kindFilter() const
{
    for (const QRadioButton *option : {Option1, Option9, Option2, Option3, Option4, Option5,
                                       Option6, Option7, Option8}) {
        if (option->isChecked())
            return option->property("kindFilter").toString();
    }
    return QString(AllKinds);
}

void STMC::Text1_GotFocus()
{
    Text1->setText(m_session.dateFieldTemplate);
    Text1->setCursorPosition(0);
}

void STMC::Text1_LostFocus()
{
    QString text = Text1->text();
    if (isUntouchedDate(text, m_session))
        text = m_session.today;
    const bool valid = ValidateDateInWorkingYear(text, m_session);
    Text1->setText(text);
    if (!valid)
        Text1->setFocus();
}

void STMC::text2_GotFocus()
{
    text2->setText(m_session.dateFieldTemplate);
    text2->setCursorPosition(0);
}

void STMC::text2_LostFocus()
{
    if (isUntouchedDate(text2->text(), m_session))
        text2->setText(Text1->text());
}

void STMC::command1_Click()
{
    // A start date never checked (the field was not left) is checked here.
    QString start = Text1->text();
    if (!IsValidDateText(start, StandardYears)) {
        if (isUntouchedDate(start, m_session))
            start = m_session.today;
        const bool valid = ValidateDateInWorkingYear(start, m_session);
        Text1->setText(start);
        if (!valid) {
            Text1->setFocus();
            return;
        }
    }
    QString end = text2->text();
    const bool endValid = ValidateDate(end);
    text2->setText(end);
    if (!endValid) {
        text2->setFocus();
        return;
    }
    if (DateTextToYmd(end) < DateTextToYmd(start)) {
        Ui::dialogs().beep();
        Ui::dialogs().message(QStringLiteral("La data finale è minore della data iniziale"),
                              QStringLiteral("Errore"), Ui::Icon::Exclamation);
        text2->setFocus();
        return;
    }
    JournalPrintOptions options;
    options.startYmd = DateTextToYmd(start);
    options.endYmd = DateTextToYmd(end);
    options.kindFilter = kindFilter();
    options.preview = Check2->isChecked();
    PrintJournal(m_session, options);
}

void STMC::Command2_Click()
{
    close();
}

} // namespace Journal
