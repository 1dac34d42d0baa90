/*
 * Builds the list-options window: one check box per list column, a preview box and a label with
 * the width figure. Each box click recomputes the figure into the label. OK rebuilds the ticks
 * from the boxes and prints, unless the label shows zero.
 */
#include "parties/partylistwindow.h"

#include "forms/fieldrules.h"
#include "forms/formlayout.h"
#include "forms/placeonshow.h"
#include "forms/windowroutines.h"
#include "parties/partylist.h"
#include "platform/ui/dialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace Parties {

namespace {

// The boxes' places: the left column, then the right one, top to bottom.
constexpr int BoxesPerColumn = 7;

} // namespace

PartyListWindow::PartyListWindow(Session &session, PartyKind kind, QWidget *parent)
    : QWidget(parent), m_session(session), m_kind(kind)
{
    setWindowTitle(Traits(kind).listCaption);
    // Check2 is indexed by box number, not place, so it is filled with nulls first. Each box is
    // then stored at its column's box index.
    for (int box = 0; box < PartyListColumnCount; ++box)
        Check2.append(nullptr);
    auto *boxes = new QGridLayout;
    const QList<PartyListColumn> &columns = PartyListColumns();
    for (int place = 0; place < columns.size(); ++place) {
        const PartyListColumn &column = columns.at(place);
        auto *check = Forms::Named(new QCheckBox(column.caption, this),
                                   QStringLiteral("Check2_%1").arg(column.box));
        Check2[column.box] = check;
        // Places 0 to 6 fill the first grid column and 7 to 13 the second. For example, place 9
        // lands at row 2, column 1.
        boxes->addWidget(check, place % BoxesPerColumn, place / BoxesPerColumn);
        connect(check, &QCheckBox::clicked, this, &PartyListWindow::Check2_Click);
    }
    Check1 = Forms::NamedControl<QCheckBox>(QStringLiteral("Anteprima di stampa"), "Check1", this);
    Label13 = Forms::Named(new QLabel(this), "Label13");
    command1 = Forms::NamedButton(QStringLiteral("OK"), "command1", this);
    Command2 = Forms::NamedButton(QStringLiteral("&Annulla"), "Command2", this);
    Forms::SetClosingButton(Command2);
    auto *previewRow = new QHBoxLayout;
    previewRow->addWidget(Check1);
    previewRow->addSpacing(24);
    previewRow->addWidget(Label13);
    previewRow->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(boxes);
    layout->addLayout(previewRow);
    layout->addLayout(Forms::ButtonRow({command1, Command2}));
    connect(command1, &QPushButton::clicked, this, &PartyListWindow::command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
    Forms::PlaceWindowOnShow(*this);
    Form_Load();
}

void PartyListWindow::Form_Load()
{
    Forms::ApplyFormBackground(*this, m_session);
}

void PartyListWindow::Check2_Click()
{
    ColumnTicks ticks;
    // Check2 is in box order, so the ticks line up with box indices as ColumnTicks requires.
    for (const QCheckBox *check : Check2)
        ticks.append(check->isChecked());
    // The label shows the raw figure, without the 70 floor.
    Label13->setText(QString::number(SelectedWidth(ticks)));
}

void PartyListWindow::command1_Click()
{
    // Before any click the label is empty, and toInt gives 0, so the message shows. Every counted
    // width is positive, so zero means nothing is ticked.
    if (Label13->text().toInt() == 0) {
        Ui::dialogs().beep();
        Ui::dialogs().message(QStringLiteral("Non è stato selezionato nessun dato da stampare"),
                              QString(), Ui::Icon::Exclamation);
        return;
    }
    ColumnTicks ticks;
    for (const QCheckBox *check : Check2)
        ticks.append(check->isChecked());
    // No date is passed, so the list is dated with today's date.
    PrintPartyList(m_session, m_kind, ticks, Check1->isChecked());
}

} // namespace Parties
