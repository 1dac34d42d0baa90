/*
 * A dialog listing journal lines over a date range for revision. The range controls and the list
 * refill come from JournalRangeList, which the overrides clearList, showLines and listWidget hand
 * List1 to; showLines fills it from RevisionListRows. Varia passes the selected row to
 * OpenRevisionForm and, by the outcome, refills the list, closes the dialog as accepted, or leaves
 * it as it is. Annulla rejects.
 */
#include "journal/AMC.h"

#include "core/numbers.h"
#include "forms/fieldrules.h"
#include "forms/windowroutines.h"
#include "journal/journalscan.h"
#include "journal/revisiondispatch.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace Journal {

AMC::AMC(Session &session, QWidget *parent)
    : QDialog(parent), JournalRangeList(session, EndDateDefault::StartDate)
{
    setObjectName(QStringLiteral("AMC"));
    setWindowTitle(QStringLiteral("Revisione prima nota"));

    auto *layout = new QGridLayout(this);
    buildRangeControls(this, layout, {1, 2, 3, 4, 5, 6, 7, 8, 9});

    // The captions of the amounts end where their columns do.
    Label3 = new QLabel(QStringLiteral(" Data  N. e Data doc.  Descrizione mov.             "
                                       "Sottoconto                   ")
                            + RightAligned(QStringLiteral("Dare"), RevisionAmountWidth)
                            + RightAligned(QStringLiteral("Avere"), RevisionAmountWidth),
                        this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setFont(listFont());
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setFont(listFont());
    // Wide enough for RevisionRowNumberOffset + 8 zeros in the list font.
    List1->setMinimumWidth(QFontMetrics(listFont())
                               .horizontalAdvance(QString(RevisionRowNumberOffset + 8, u'0')));
    List1->setMinimumHeight(360);
    Command2 = new QPushButton(QStringLiteral("&Varia"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setAutoDefault(false);
    command1 = new QPushButton(QStringLiteral("&Annulla"), this);
    // Marked as a closing button, so moving the focus onto it checks no field.
    Forms::SetClosingButton(command1);
    command1->setObjectName(QStringLiteral("command1"));
    command1->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command2);
    buttons->addWidget(command1);
    layout->addWidget(Label3, 2, 0, 1, 6);
    layout->addWidget(List1, 3, 0, 1, 6);
    layout->addLayout(buttons, 4, 0, 1, 6);

    connect(Command2, &QPushButton::clicked, this, &AMC::Command2_Click);
    connect(command1, &QPushButton::clicked, this, &AMC::command1_Click);

    // Runs once, after every control exists, since loading fills the range controls.
    Form_Load();
}

void AMC::Form_Load()
{
    loadRangeControls(*this);
}

void AMC::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // m_placed makes the dialog centre itself only on its first show; later shows keep where the
    // user moved it.
    if (!m_placed) {
        m_placed = true;
        Forms::CentreWindow(*this);
    }
}

void AMC::FillRevisionList()
{
    refillList();
}

QWidget *AMC::listWidget() const
{
    return List1;
}

void AMC::clearList()
{
    List1->clear();
}

void AMC::showLines(const ListDates &dates, const QString &kind)
{
    List1->addItems(RevisionListRows(m_session, dates.startYmd, dates.endYmd, kind));
}

void AMC::Command2_Click()
{
    const QList<QListWidgetItem *> chosen = List1->selectedItems();
    // With nothing selected an empty row is passed, and OpenRevisionForm's outcome decides what
    // follows.
    const QString row = chosen.isEmpty() ? QString() : chosen.first()->text();
    switch (OpenRevisionForm(m_session, row, this)) {
    case RevisionOutcome::RevisionShown:
    case RevisionOutcome::NotAvailable:
        // After a revision or a line no longer available, the list is refilled to show the present
        // state.
        FillRevisionList();
        break;
    case RevisionOutcome::Cancellation:
        // Cancellation closes the dialog as accepted.
        accept();
        break;
    case RevisionOutcome::NothingChosen:
    case RevisionOutcome::NotFound:
    case RevisionOutcome::DocumentIssue:
    case RevisionOutcome::PrintedForGood:
    case RevisionOutcome::OtherKind:
        break;
    }
}

void AMC::command1_Click()
{
    reject();
}

} // namespace Journal
