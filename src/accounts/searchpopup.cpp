#include "accounts/searchpopup.h"

#include "accounts/chart.h"
#include "accounts/searchpopupwindow.h"
#include "core/errorreport.h"
#include "core/numbers.h"
#include "core/session.h"
#include "forms/windowroutines.h"
#include "platform/ui/dialogs.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

constexpr qint16 OperationRead = 5;
constexpr qint16 AccountFileNumber = 1;
// A party row holds the description and its blanks in this many characters,
// then the city; a choice hands back the first PartyResultLength of them.
constexpr int PartyDescriptionColumn = 31;
constexpr int PartyResultLength = 30;

// What tells the pop-ups apart: the index they read, the start key, the rows.
struct SearchMember {
    int keyNumber;
    QString prefix;       // before the typed text in the start key; also the stop test
    bool partyRows;
    bool postableOnly;    // lists customers, suppliers, agents and sub-accounts only
    int extraReads;       // the whole chart reads one entry more than N
    qint16 position;      // where its positioning is reported
};

SearchMember member(SearchPopupKind kind)
{
    switch (kind) {
    case SearchPopupKind::AllEntries:
        return {ChartKey::Description, QString(), false, false, 1, 1105};
    case SearchPopupKind::Customers:
        return {ChartKey::KindSearch, QStringLiteral("c"), true, false, 0, 1106};
    case SearchPopupKind::Suppliers:
        return {ChartKey::KindSearch, QStringLiteral("f"), true, false, 0, 1107};
    case SearchPopupKind::Subaccounts:
        return {ChartKey::KindSearch, QStringLiteral("s"), false, false, 0, 1109};
    case SearchPopupKind::PostableEntries:
        return {ChartKey::Description, QString(), false, true, 0, 1110};
    }
    return {ChartKey::Description, QString(), false, false, 1, 1105};
}

bool isPostable(const AccountRecord &record)
{
    return record.kind == AccountKind::Customer || record.kind == AccountKind::Subaccount
        || record.kind == AccountKind::Supplier || record.kind == AccountKind::Agent;
}

QString doubledAmpersands(QString text)
{
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QString singleAmpersands(QString text)
{
    return text.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

QString row(const SearchMember &m, const AccountRecord &record)
{
    if (!m.partyRows)
        return doubledAmpersands(record.description);
    return doubledAmpersands(LeftAligned(record.description, PartyDescriptionColumn)
                             + record.city);
}

} // namespace

QString SearchPopupWindowName(SearchPopupKind kind)
{
    switch (kind) {
    case SearchPopupKind::AllEntries: return QStringLiteral("ricerca1");
    case SearchPopupKind::Customers: return QStringLiteral("ricerca2");
    case SearchPopupKind::Suppliers: return QStringLiteral("ricerca3");
    case SearchPopupKind::Subaccounts: return QStringLiteral("ricerca5");
    case SearchPopupKind::PostableEntries: return QStringLiteral("ricerca6");
    }
    return QString();
}

SearchList FillSearchList(Session &session, SearchPopupKind kind, const QString &searchText)
{
    const SearchMember m = member(kind);
    SearchList list;
    session.lastIsamStatus = session.accountFile.beforeFirst(m.keyNumber);
    ReportFileError(session, OperationRead, AccountFileNumber, m.position);

    ChartIndexCursor cursor(session, m.keyNumber);
    if (const std::optional<ChartEntry> exact = cursor.seek(m.prefix + searchText)) {
        if (!m.postableOnly || isPostable(exact->record))
            list.rows.append(row(m, exact->record));
    }
    const int wanted = qMax(0, int(session.parameters.searchListSize)) + m.extraReads;
    int listed = 0;
    int reads = 0;
    while (m.postableOnly ? listed < wanted : reads < wanted) {
        ++reads;
        const std::optional<ChartEntry> entry = cursor.next();
        // The kind-prefixed index lists other kinds after this one's last entry.
        if (!entry || !entry->record.kindSearchKey.startsWith(m.prefix))
            break;
        if (m.postableOnly && !isPostable(entry->record))
            continue;
        list.rows.append(row(m, entry->record));
        ++listed;
    }
    if (!list.rows.isEmpty())
        list.selectedRow = 0;
    return list;
}

QString SearchChoice(SearchPopupKind kind, const QString &row)
{
    const QString text = singleAmpersands(row);
    if (!member(kind).partyRows)
        return text;
    // The description is cut from the row once its "&" are single again, so a
    // full-length name with "&" still comes back whole and is found again.
    return LeftAligned(text.left(PartyResultLength), PartyResultLength);
}

QString SearchPopup(Session &session, SearchPopupKind kind, const QString &searchText,
                    QWidget *parent)
{
    SearchPopupWindow window(session, kind, searchText, parent);
    Ui::dialogs().execModal(window);
    return window.searchResult();
}

QString OpenSearchPopup(Session &session, SearchPopupKind kind, QLineEdit *field)
{
    const QString searchText = field->text();
    field->clear();
    const QString result = SearchPopup(session, kind, searchText, field->window());
    field->setText(result);
    return result;
}

namespace {

// F5 in a search field runs the pop-up sequence.
class SearchFieldFilter : public QObject {
public:
    SearchFieldFilter(Session &session, QLineEdit *field, SearchPopupKind kind,
                      std::function<void()> afterChoice)
        : QObject(field), m_session(session), m_field(field), m_kind(kind),
          m_afterChoice(std::move(afterChoice))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_field || event->type() != QEvent::KeyPress
            || static_cast<QKeyEvent *>(event)->key() != Qt::Key_F5)
            return false;
        OpenSearchPopup(m_session, m_kind, m_field);
        if (m_afterChoice)
            m_afterChoice();
        return true;
    }

private:
    Session &m_session;
    QLineEdit *m_field;
    SearchPopupKind m_kind;
    std::function<void()> m_afterChoice;
};

} // namespace

void InstallSearchField(Session &session, QLineEdit *field, SearchPopupKind kind,
                        std::function<void()> afterChoice)
{
    if (!field)
        return;
    Forms::InstallSearchHint(field);
    field->installEventFilter(new SearchFieldFilter(session, field, kind, std::move(afterChoice)));
}
