/*
 * Shows the VAT code table read-only: the constructor builds a grid with a heading row and four
 * label columns for each of the 25 rows. Form_Load then fills those labels from one read of the
 * table. Escape closes the window, and other keys go to QWidget.
 */
#include "tables/vistiva.h"

#include "core/records/companyrecords.h"
#include "core/session.h"
#include "forms/formlayout.h"
#include "forms/placeonshow.h"
#include "forms/windowroutines.h"
#include "tables/tablewidgets.h"
#include "tables/vatcodes.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>

namespace Tables {

vistiva::vistiva(Session &session, QWidget *parent) : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("vistiva"));
    setWindowTitle(QStringLiteral("Tabella Iva"));
    setFocusPolicy(Qt::StrongFocus);

    auto *grid = new QGridLayout(this);
    grid->setVerticalSpacing(2);
    grid->setHorizontalSpacing(16);
    const QStringList headings{QStringLiteral("Codice"), QStringLiteral("Aliquota"),
                               QStringLiteral("Indetraibile"), QStringLiteral("Descrizione")};
    for (int column = 0; column < headings.size(); ++column) {
        auto *heading = new QLabel(headings.at(column), this);
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        grid->addWidget(heading, 0, column);
    }
    const auto label = [this](const char *name, int row) {
        auto *l = Forms::Named(new QLabel(this), name);
        l->setProperty("index", row);
        return l;
    };
    for (int row = 0; row < VatCodeRowCount; ++row) {
        Label1.append(label("Label1", row));
        Label2.append(label("Label2", row));
        Label3.append(label("Label3", row));
        Label4.append(label("Label4", row));
        Label2.last()->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Label3.last()->setText(QStringLiteral("X"));
        Label3.last()->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        Label3.last()->hide();
        Label4.last()->setMinimumWidth(260);
        // Grid row 0 holds the headings, so table row n sits on grid row n + 1.
        grid->addWidget(Label1.last(), row + 1, 0);
        grid->addWidget(Label2.last(), row + 1, 1);
        grid->addWidget(Label3.last(), row + 1, 2);
        grid->addWidget(Label4.last(), row + 1, 3);
    }

    // Runs after every label exists, because Form_Load indexes all four lists by row.
    Form_Load();
}

void vistiva::Form_Load()
{
    Forms::ApplyFormBackground(*this, m_session);
    const QPoint at(400, 0);
    Forms::PlaceWindowOnShow(*this, &at);

    // Each row's read is reported at 114 + row, so row 3 is reported at 117.
    const QList<VatCodeRecord> rows = ReadVatCodeTable(m_session, VatCodeViewReadPosition);
    for (int row = 0; row < rows.size(); ++row) {
        const VatCodeRecord &record = rows.at(row);
        // A blank code marks a free or unreadable row: its labels stay empty and its "X" stays
        // hidden.
        if (record.code.isEmpty())
            continue;
        Label1[row]->setText(record.code);
        Label2[row]->setText(VatRateText(record.rate));
        // Only exactly 100 shows the "X"; a row at 50 leaves it hidden.
        Label3[row]->setVisible(record.nonDeductiblePercent == 100);
        Label4[row]->setText(record.description);
    }
}

void vistiva::keyPressEvent(QKeyEvent *event)
{
    Form_KeyDown(event);
    // Form_KeyDown accepts only Escape, so every other key still reaches the base handler.
    if (!event->isAccepted())
        QWidget::keyPressEvent(event);
}

void vistiva::Form_KeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        event->accept();
        return;
    }
    event->ignore();
}

} // namespace Tables
