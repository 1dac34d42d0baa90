/*
 * Print window for the journal of a date range, either every kind of entry or one. The constructor
 * adds a group of kind options to the inherited date-range controls, plus a preview box, a print
 * icon and the buttons. "OK" checks the dates and takes the kind filter from the selected option.
 * It then prints with the preview choice and leaves the window open for further prints. "&Annulla"
 * closes.
 */
#include "journal/STMC.h"

#include "core/records/journalrecords.h"
#include "core/session.h"
#include "forms/datefield.h"
#include "forms/fieldrules.h"
#include "forms/windowroutines.h"
#include "journal/journalbook.h"
#include "journal/listdates.h"
#include "journal/printdates.h"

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

STMC::STMC(Session &session, QWidget *parent)
    : QWidget(parent), PrintDateRange(session)
{
    setObjectName(QStringLiteral("STMC"));
    setWindowTitle(QStringLiteral("Stampa Prima Nota"));

    buildDateRange(this);

    auto *kinds = new QGroupBox(this);
    auto *kindsLayout = new QGridLayout(kinds);
    // The kind codes are given in display order, with 9 second, and the options flow five to a
    // column.
    m_kinds = AddKindOptions(kinds, kindsLayout, {1, 9, 2, 3, 4, 5, 6, 7, 8}, *this,
                             KindOptionsFlow::FiveToAColumn);

    Check2 = new QCheckBox(QStringLiteral("Anteprima di stampa"), this);
    Check2->setObjectName(QStringLiteral("Check2"));
    command1 = new QPushButton(QStringLiteral("OK"), this);
    command1->setObjectName(QStringLiteral("command1"));
    Command2 = new QPushButton(QStringLiteral("&Annulla"), this);
    Forms::SetClosingButton(Command2);
    Command2->setObjectName(QStringLiteral("Command2"));
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    // A themed icon that the current theme does not provide gives a null pixmap, and the label
    // stays blank.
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

    connect(command1, &QPushButton::clicked, this, &STMC::command1_Click);
    connect(Command2, &QPushButton::clicked, this, &STMC::Command2_Click);

    Form_Load();
}

void STMC::Form_Load()
{
    Forms::ApplyFormBackground(*this, m_session);
}

void STMC::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    placeOnFirstShow(*this);
}

QString STMC::kindFilter() const
{
    return ChosenKind(m_kinds);
}

void STMC::command1_Click()
{
    const std::optional<PrintDates> dates = checkedDates();
    // Invalid dates stop the print here.
    if (!dates)
        return;
    JournalPrintOptions options;
    options.startYmd = dates->startYmd;
    options.endYmd = dates->endYmd;
    options.kindFilter = kindFilter();
    options.preview = Check2->isChecked();
    // The window stays open after printing, so another range or kind can be printed.
    PrintJournal(m_session, options);
}

void STMC::Command2_Click()
{
    close();
}

} // namespace Journal
