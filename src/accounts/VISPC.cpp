/*
 * Shows the running totals of one chart entry and where it stands in the hierarchy. The user types
 * a description in Text1. Leaving the field, pressing Return, Enter or Tab, or choosing from the
 * search popup runs Text1_LostFocus. That method looks the entry up with LookUpAccountView and
 * fills the value labels with four totals plus the group and account lines. The window's event
 * filter on Text1 sees keys before the type-ahead does, and Escape there closes the window. After
 * all four totals are shown, a SumOverflowNotice speaks for any that could not be shown.
 */
#include "accounts/VISPC.h"

#include "accounts/chart.h"
#include "accounts/searchpopup.h"
#include "core/accounttotals.h"
#include "core/numbers.h"
#include "core/session.h"
#include "core/sumoverflow.h"
#include "forms/fieldrules.h"
#include "forms/formlayout.h"
#include "forms/placeonshow.h"
#include "forms/windowroutines.h"
#include "platform/ui/dialogs.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

QLabel *label(QWidget *parent, const char *name, const QString &text = QString())
{
    return Forms::Named(new QLabel(text, parent), name);
}

// A running total as the whole cents the chart keeps, asterisks for one the
// record cannot hold to the cent.
QString amount(const CurrencyTotal &total)
{
    const QString mask = QString::fromLatin1(NumberMask::AmountShort);
    // The mask length is passed as the width, so every total comes out at the same width inside
    // the right-aligned labels.
    return FormatTotal(total, mask, int(mask.size()));
}

} // namespace

VISPC::VISPC(Session &session, QWidget *parent) : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("VISPC"));
    setWindowTitle(QStringLiteral("Piano dei Conti"));

    Label1 = label(this, "Label1", QStringLiteral("Descrizione "));
    Text1 = Forms::Named(new QLineEdit(this), "Text1");
    Forms::LimitText(Text1, ChartDescriptionLength);
    // Wide enough for a description of the full allowed length, measured with a run of the letter
    // 'n'.
    Text1->setMinimumWidth(Text1->fontMetrics().horizontalAdvance(QString(ChartDescriptionLength, QLatin1Char('n'))));
    Label2 = label(this, "Label2", QStringLiteral("Saldo iniziale:"));
    Label3 = label(this, "Label3", QStringLiteral("Prog. Dare:"));
    Label4 = label(this, "Label4", QStringLiteral("Prog. Avere:"));
    Label5 = label(this, "Label5", QStringLiteral("Saldo finale:"));
    Label6 = label(this, "Label6", QStringLiteral("Mastro:"));
    Label7 = label(this, "Label7", QStringLiteral("Conto:"));
    Label8 = label(this, "Label8");
    Label9 = label(this, "Label9");
    Label10 = label(this, "Label10");
    Label11 = label(this, "Label11");
    Label12 = label(this, "Label12");
    Label13 = label(this, "Label13");
    // Only the four amount labels are right-aligned, so the figures line up on their last digit.
    for (QLabel *value : {Label8, Label9, Label10, Label11})
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto *layout = new QGridLayout(this);
    layout->addWidget(Label1, 0, 0);
    layout->addWidget(Text1, 0, 1, 1, 2);
    const QList<QPair<QLabel *, QLabel *>> lines = {
        {Label2, Label8}, {Label3, Label9}, {Label4, Label10}, {Label5, Label11},
        {Label6, Label12}, {Label7, Label13}};
    for (int i = 0; i < lines.size(); ++i) {
        layout->addWidget(lines.at(i).first, i + 1, 0);
        layout->addWidget(lines.at(i).second, i + 1, 1);
    }
    layout->setColumnStretch(2, 1);
    // The third column and an empty row below the last line take the spare space, so the lines
    // stay packed at the top left when the window grows.
    layout->setRowStretch(int(lines.size()) + 1, 1);
    resize(460, 260);

    // Filters run last-installed first: the window's own keys come before
    // the type-ahead's.
    InstallAccountTypeAhead(m_session, Text1);
    // The callback given here runs the same lookup when an entry is picked from the popup.
    InstallSearchField(m_session, Text1, SearchPopupKind::AllEntries,
                       [this] { Text1_LostFocus(); });
    Text1->installEventFilter(this);
    Forms::OnLeave(Text1, [this] { Text1_LostFocus(); });

    Forms::PlaceWindowOnShow(*this);
    Form_Load();
}

void VISPC::Form_Load()
{
    Forms::ApplyFormBackground(*this, m_session);
}

void VISPC::closeEvent(QCloseEvent *event)
{
    Forms::ClearSearchHint();
    QWidget::closeEvent(event);
}

bool VISPC::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Text1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        Text1_KeyPress(key);
        // Escape is consumed after the window closes, so neither the type-ahead nor the field sees
        // it. Other keys go on to the field, so Tab still moves the focus after the lookup.
        if (key == Qt::Key_Escape)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void VISPC::Text1_KeyPress(int key)
{
    switch (key) {
    case Qt::Key_Escape:
        close();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        Text1_LostFocus();
        break;
    default:
        break;
    }
}

void VISPC::Text1_LostFocus()
{
    Forms::ClearSearchHint();
    // The labels are cleared first, so an empty or unknown description leaves no figures from the
    // previous entry.
    for (QLabel *value : {Label8, Label9, Label10, Label11, Label12, Label13})
        value->clear();
    if (Text1->text().isEmpty())
        return;
    const std::optional<AccountView> view = LookUpAccountView(m_session, Text1->text());
    if (!view) {
        // An unknown description only beeps. The cleared labels and the unchanged text are all the
        // user sees.
        Ui::dialogs().beep();
        return;
    }
    const AccountRecord &r = view->entry.record;
    // The four totals come in the order of Label8 to Label11: opening balance, progressive debit,
    // progressive credit, final balance.
    const std::array<CurrencyTotal, 4> totals = HeldTotalsOf(r).inOrder();
    SumOverflowNotice notice;
    QLabel *const shown[] = {Label8, Label9, Label10, Label11};
    for (size_t i = 0; i < totals.size(); ++i) {
        shown[i]->setText(amount(totals[i]));
        // Every total passes through the notice, and the tell call below speaks once for all of
        // them after they are shown.
        notice.note(totals[i]);
    }
    Label12->setText(view->groupLine);
    Label13->setText(view->accountLine);
    // LookUpAccountView sets showsAccountLine only for entries that are neither groups nor
    // accounts, so only those show the Conto line.
    Label7->setVisible(view->showsAccountLine);
    Label13->setVisible(view->showsAccountLine);
    notice.tell(QStringLiteral("I totali del conto non possono essere mostrati."),
                SumOverflowNotice::Shown::OnScreen);
}
