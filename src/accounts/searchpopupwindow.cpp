/*
 * Shows a modal, frameless pop-up that lists the rows FillSearchList gives for the typed text and
 * returns what ChooseSearchRow makes of the chosen row. The constructor builds the list and then
 * calls Form_Load to fill it. Enter, Return or a double-click go through choose, which stores the
 * result and accepts the dialog. Esc clears the result and rejects. Each item shows its row with
 * single "&" but keeps the stored, doubled form under RowRole, so the choice is always worked out
 * from the form the list was built from.
 */
#include "accounts/searchpopupwindow.h"

#include "core/session.h"
#include "forms/windowroutines.h"

#include <QFont>
#include <QKeyEvent>
#include <QListWidget>
#include <QVBoxLayout>

namespace {
constexpr int RowRole = Qt::UserRole;
}

SearchPopupWindow::SearchPopupWindow(Session &session, SearchPopupKind kind,
                                     const QString &searchText, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_session(session), m_kind(kind)
{
    setObjectName(SearchPopupWindowName(kind));
    setModal(true);

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    // Rows are padded to fixed columns with LeftAligned, so a fixed-width font keeps a party's
    // city or a favourite's code lined up under each other.
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    List1->setFont(font);
    // The window filters the list's keys, so its eventFilter sees Enter and Esc before the list
    // handles them.
    List1->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(List1);
    resize(460, 380);

    connect(List1, &QListWidget::itemDoubleClicked, this, &SearchPopupWindow::List1_DblClick);
    Form_Load(searchText);
}

void SearchPopupWindow::Form_Load(const QString &searchText)
{
    Forms::ApplyFormBackground(*this, m_session);
    // Cleared first, so closing the window without a choice leaves an empty result.
    m_searchResult.clear();
    const SearchList list = FillSearchList(m_session, m_kind, searchText);
    for (const QString &row : list.rows) {
        // The list shows each "&" once; the row keeps its stored form.
        auto *item = new QListWidgetItem(QString(row).replace(QStringLiteral("&&"), QStringLiteral("&")),
                                         List1);
        item->setData(RowRole, row);
    }
    // A selectedRow of -1 leaves no row current; choose then finds no item and accepts with an
    // empty result.
    if (list.selectedRow >= 0)
        List1->setCurrentRow(list.selectedRow);
    if (parentWidget())
        Forms::CentreWindow(*this);
}

void SearchPopupWindow::List1_DblClick()
{
    choose();
}

void SearchPopupWindow::choose()
{
    // With no current item the result stays empty, but the dialog still accepts.
    if (QListWidgetItem *item = List1->currentItem())
        m_searchResult = ChooseSearchRow(m_session, m_kind, item->data(RowRole).toString());
    accept();
}

bool SearchPopupWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == List1 && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            choose();
            return true;
        case Qt::Key_Escape:
            m_searchResult.clear();
            reject();
            return true;
        default:
            break;
        }
    }
    // Other keys, and events for other objects, get QDialog's usual handling.
    return QDialog::eventFilter(watched, event);
}
