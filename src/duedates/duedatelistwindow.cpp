/*
 * Builds and runs the parts that the list window and the change window share. The constructor only
 * stores the row layout, so a subclass must call buildListControls before using any control, and
 * it then adds its own rows below the returned grid. The option buttons choose which list
 * FillDueDateList reads and which heading is shown. Each new choice empties the window through the
 * subclass's ClearDueDateWindow and then calls afterOptionChosen.
 */
#include "duedates/duedatelistwindow.h"

#include "core/dates.h"
#include "core/session.h"
#include "forms/datefield.h"
#include "forms/formlayout.h"
#include "platform/ui/busycursor.h"

#include <QButtonGroup>
#include <QFontMetrics>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>

namespace DueDates {

DueDateListWindow::DueDateListWindow(Session &session, QWidget *parent, RowLayout layout)
    : DueWindow(session, parent), m_layout(layout)
{
}

QGridLayout *DueDateListWindow::buildListControls()
{
    Label1 = Forms::NamedControl<QLabel>(QStringLiteral("Dalla scadenza:"), "Label1", this);
    Text1 = Forms::Named(new Forms::DateField(this), "Text1");
    Option1 = Forms::NamedControl<QRadioButton>(QStringLiteral("Clienti rimesse dirette"),
                                                "Option1", this);
    Option2 = Forms::NamedControl<QRadioButton>(QStringLiteral("Clienti ricevute bancarie"),
                                                "Option2", this);
    Option3 = Forms::NamedControl<QRadioButton>(QStringLiteral("Fornitori"), "Option3", this);
    // The first heading is the one for customer remittances, which matches Option1, checked
    // further down.
    Label2 = Forms::Named(new QLabel(ListHeading(DueDateListKind::CustomerRemittance, m_layout),
                                     this),
                          "Label2");
    List1 = Forms::Named(new QListWidget(this), "List1");

    const QFont font = listFont();
    Label2->setFont(font);
    List1->setFont(font);
    List1->setUniformItemSizes(true);
    // The list's minimum width is measured in its own font, so the padded columns of a row fit the
    // list.
    const int rowWidth = QFontMetrics(font).horizontalAdvance(QString(95, QLatin1Char('0')));
    List1->setMinimumWidth(rowWidth);
    Text1->setFixedWidth(QFontMetrics(Text1->font()).horizontalAdvance(QStringLiteral("00/00/00000")) + 12);

    // The button group makes the three options exclusive, so chosenKind sees at most one checked
    // option.
    auto *options = new QButtonGroup(this);
    auto *optionRow = new QHBoxLayout;
    for (QRadioButton *option : {Option1, Option2, Option3}) {
        options->addButton(option);
        optionRow->addWidget(option);
        connect(option, &QRadioButton::clicked, this, &DueDateListWindow::Option_Click);
    }
    optionRow->addStretch();
    Option1->setChecked(true);

    auto *grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Text1, 0, 1, Qt::AlignLeft);
    grid->addLayout(optionRow, 1, 0, 1, 4);
    grid->addWidget(Label2, 2, 0, 1, 4);
    grid->addWidget(List1, 3, 0, 1, 4);
    grid->setColumnStretch(3, 1);
    connect(Text1, &Forms::DateField::escapePressed, this, &QWidget::close);
    return grid;
}

DueDateListKind DueDateListWindow::chosenKind() const
{
    if (Option3->isChecked())
        return DueDateListKind::Supplier;
    // Option1 is the fallback, so the remittance list is chosen whenever neither of the other two
    // is checked.
    return Option2->isChecked() ? DueDateListKind::CustomerBankReceipt
                                : DueDateListKind::CustomerRemittance;
}

QString DueDateListWindow::rowText(int row) const
{
    const QListWidgetItem *item = List1->item(row);
    return item ? item->data(Qt::UserRole).toString() : QString();
}

void DueDateListWindow::FillDueDateList()
{
    Ui::BusyCursor busy;
    // Rows are appended to whatever the list already holds, so callers clear it first when they
    // want a fresh list.
    const QStringList rows = DueDates::FillDueDateList(
        m_session, chosenKind(), m_layout, DateTextToYmd(Forms::DateFieldText(Text1)));
    List1->setUpdatesEnabled(false);
    for (const QString &row : rows) {
        // The shown text turns each doubled "&" back into one, while the stored text keeps the
        // doubled form that ReadChangeRow expects.
        auto *item = new QListWidgetItem(QString(row).replace(QStringLiteral("&&"),
                                                              QStringLiteral("&")));
        item->setData(Qt::UserRole, row);
        List1->addItem(item);
    }
    List1->setUpdatesEnabled(true);
}

QString DueDateListWindow::startDateText()
{
    // An untouched field and an empty short mask both count as no date, and either is replaced by
    // today's date before the field is read back.
    if (Forms::IsUntouchedDate(Forms::DateFieldText(Text1), m_session)
        || Forms::DateFieldText(Text1) == QLatin1String(EmptyShortDateMask))
        Text1->setText(m_session.today);
    return Forms::DateFieldText(Text1);
}

void DueDateListWindow::Option_Click()
{
    Label2->setText(ListHeading(chosenKind(), m_layout));
    ClearDueDateWindow();
    afterOptionChosen();
}

void DueDateListWindow::keyPressEvent(QKeyEvent *event)
{
    // Escape closes the window from any control, and every other key goes on to DueWindow.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    DueWindow::keyPressEvent(event);
}

} // namespace DueDates
