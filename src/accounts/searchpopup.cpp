#include "accounts/searchpopup.h"

#include "accounts/chart.h"
#include "accounts/searchpopupwindow.h"
#include "core/datafiles.h"
#include "core/errorreport.h"
#include "core/memories.h"
#include "core/records/companyrecords.h"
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

// What tells the chart pop-ups apart: the index they read, the start key,
// where the index stops holding their entries, which entries they list.
struct SearchMember {
    int keyNumber;
    QString prefix;          // before the typed text in the start key
    bool usesText;           // false: the start key is the prefix alone
    bool partyRows;
    // The entry still belongs to the member's range of the index.
    bool (*inRange)(const AccountRecord &record, const QString &prefix);
    // The entry is listed (else passed over and not counted); nullptr: all.
    bool (*listed)(const AccountRecord &record);
    bool exactAlwaysListed;  // the exact match is listed whatever its kind
    int extraReads;          // the whole chart reads one entry more than N
    bool unlimited;          // reads the whole range, whatever N
    qint16 position;         // where its positioning is reported; 0: none
    bool selectsFirst;
};

bool kindKeyInRange(const AccountRecord &record, const QString &prefix)
{
    return record.kindSearchKey.startsWith(prefix);
}

bool partyKeyInRange(const AccountRecord &record, const QString &prefix)
{
    return record.partySearchKey.left(2) == prefix;
}

bool isAgent(const AccountRecord &record)
{
    return record.kind == AccountKind::Agent;
}

bool agentInRange(const AccountRecord &record, const QString &)
{
    return isAgent(record);
}

bool isPostable(const AccountRecord &record)
{
    return record.kind == AccountKind::Customer || record.kind == AccountKind::Subaccount
        || record.kind == AccountKind::Supplier || record.kind == AccountKind::Agent;
}

bool isSupplier(const AccountRecord &record)
{
    return record.kind == AccountKind::Supplier;
}

SearchMember member(SearchPopupKind kind)
{
    using K = SearchPopupKind;
    const auto byKind = [](const char *prefix, bool party, qint16 position) {
        return SearchMember{ChartKey::KindSearch, QString::fromLatin1(prefix), true, party,
                            kindKeyInRange, nullptr, false, 0, false, position, true};
    };
    switch (kind) {
    case K::AllEntries:
        return {ChartKey::Description, QString(), true, false, kindKeyInRange, nullptr, false,
                1, false, 1105, true};
    case K::Customers: return byKind("c", true, 1106);
    case K::Suppliers: return byKind("f", true, 1107);
    case K::Subaccounts: return byKind("s", false, 1109);
    case K::PostableEntries:
        return {ChartKey::Description, QString(), true, false, kindKeyInRange, isPostable, false,
                0, false, 1110, true};
    case K::Agents:
        return {ChartKey::Kind, QString(AccountKind::Agent), false, false, agentInRange, isAgent,
                false, 0, true, 0, false};
    case K::Parties:
        return {ChartKey::PartySearch, QStringLiteral("cf"), true, true, partyKeyInRange,
                nullptr, false, 0, false, 1107, true};
    case K::SuppliersWithoutAgents:
        return {ChartKey::KindSearch, QStringLiteral("f"), true, true, kindKeyInRange, isSupplier,
                true, 0, false, 1107, true};
    case K::Favourites:
    case K::Assets:
        break;
    }
    return {ChartKey::Description, QString(), true, false, kindKeyInRange, nullptr, false, 1,
            false, 1105, true};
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

// A favourite row: the description in 40 characters, then the chart code.
constexpr int FavouriteDescriptionColumn = 40;
constexpr int ChartCodeLength = 5;

SearchList favouritesList(Session &session)
{
    SearchList list;
    Isam::File favourites;
    if (OpenQuickSearchFile(session, favourites) != Isam::StatusOk)
        return list;
    favourites.beforeFirst(Isam::PrimaryKey);
    QuickSearchRecord record;
    QString code;
    double highest = 0;
    QString kept;
    while (ReadRecord(favourites, Isam::PrimaryKey, Isam::GetOperation::Next, QString(), record,
                      &code)
           == Isam::StatusOk) {
        // The account look-up keeps its status to itself.
        AccountRecord account;
        QString found;
        if (ReadRecord(session.accountFile, Isam::PrimaryKey, Isam::GetOperation::Equal, code,
                       account, &found)
                != Isam::StatusOk
            || found.trimmed() != code.trimmed())
            continue;
        const QString shown = doubledAmpersands(
            LeftAligned(account.description, FavouriteDescriptionColumn) + code.trimmed());
        list.rows.append(shown);
        if (record.useCount > highest) {
            highest = record.useCount;
            kept = shown;
        }
    }
    CloseQuickSearchFile(session, favourites);
    list.selectedRow = kept.isEmpty() ? -1 : int(list.rows.indexOf(kept));
    return list;
}

// The assets by description, as the whole chart is read: N+1 entries from
// the typed text on.
SearchList assetsList(Session &session, const QString &searchText)
{
    SearchList list;
    Isam::File assets;
    if (OpenAssetsFile(session, assets) != Isam::StatusOk)
        return list;
    constexpr int DescriptionIndex = 1;
    AssetRecord asset;
    QString foundKey;
    Isam::Record record;
    const Isam::Status status =
        assets.get(DescriptionIndex, Isam::GetOperation::Equal, searchText, record, &foundKey);
    bool pendingFirst = false;
    if (status == Isam::StatusOk) {
        asset = AssetRecord::fields().fromIsam(record);
        // A longer description that begins with the text is the first that follows it.
        if (asset.description.trimmed() == searchText.trimmed())
            list.rows.append(doubledAmpersands(asset.description));
        else
            pendingFirst = true;
    }
    const int wanted = qMax(0, int(session.parameters.searchListSize)) + 1;
    for (int reads = 0; reads < wanted; ++reads) {
        if (pendingFirst) {
            pendingFirst = false;
            list.rows.append(doubledAmpersands(asset.description));
            continue;
        }
        if (ReadRecord(assets, DescriptionIndex, Isam::GetOperation::Next, QString(), asset)
            != Isam::StatusOk)
            break;
        list.rows.append(doubledAmpersands(asset.description));
    }
    CloseAssetsFile(session, assets);
    if (!list.rows.isEmpty())
        list.selectedRow = 0;
    return list;
}

// A favourite chosen counts one use more; a failed read or update leaves the
// count as it was and is not reported.
void countFavouriteUse(Session &session, const QString &row)
{
    const QString code = row.right(ChartCodeLength);
    Isam::File favourites;
    if (OpenQuickSearchFile(session, favourites) != Isam::StatusOk)
        return;
    QuickSearchRecord record;
    QString found;
    if (ReadRecord(favourites, Isam::PrimaryKey, Isam::GetOperation::Equal, code, record, &found)
            == Isam::StatusOk
        && found.trimmed() == code) {
        record.useCount += 1;
        WriteRecord(favourites, code, record, Isam::PutMode::Update);
    }
    CloseQuickSearchFile(session, favourites);
}

} // namespace

QString SearchPopupWindowName(SearchPopupKind kind)
{
    switch (kind) {
    case SearchPopupKind::AllEntries: return QStringLiteral("ricerca1");
    case SearchPopupKind::Customers: return QStringLiteral("ricerca2");
    case SearchPopupKind::Suppliers: return QStringLiteral("ricerca3");
    case SearchPopupKind::Agents: return QStringLiteral("ricerca4");
    case SearchPopupKind::Subaccounts: return QStringLiteral("ricerca5");
    case SearchPopupKind::PostableEntries: return QStringLiteral("ricerca6");
    case SearchPopupKind::Parties: return QStringLiteral("ricerca7");
    case SearchPopupKind::SuppliersWithoutAgents: return QStringLiteral("ricerca8");
    case SearchPopupKind::Favourites: return QStringLiteral("RICERCAF");
    case SearchPopupKind::Assets: return QStringLiteral("ricercab");
    }
    return QString();
}

SearchList FillSearchList(Session &session, SearchPopupKind kind, const QString &searchText)
{
    if (kind == SearchPopupKind::Favourites)
        return favouritesList(session);
    if (kind == SearchPopupKind::Assets)
        return assetsList(session, searchText);

    const SearchMember m = member(kind);
    SearchList list;
    if (m.position != 0) {
        session.lastIsamStatus = session.accountFile.beforeFirst(m.keyNumber);
        ReportFileError(session, OperationRead, AccountFileNumber, m.position);
    }

    ChartIndexCursor cursor(session, m.keyNumber);
    const QString startKey = m.usesText ? m.prefix + searchText : m.prefix;
    if (const std::optional<ChartEntry> exact = cursor.seek(startKey)) {
        if (m.exactAlwaysListed || !m.listed || m.listed(exact->record))
            list.rows.append(row(m, exact->record));
    }
    const int wanted = qMax(0, int(session.parameters.searchListSize)) + m.extraReads;
    // Members that pass entries over read on until N rows are listed.
    const bool countsListed = m.listed && !m.unlimited;
    int listed = 0;
    int reads = 0;
    while (m.unlimited || (countsListed ? listed < wanted : reads < wanted)) {
        ++reads;
        const std::optional<ChartEntry> entry = cursor.next();
        // An index lists other kinds after this member's last entry.
        if (!entry || !m.inRange(entry->record, m.prefix))
            break;
        if (m.listed && !m.listed(entry->record))
            continue;
        list.rows.append(row(m, entry->record));
        ++listed;
    }
    if (m.selectsFirst && !list.rows.isEmpty())
        list.selectedRow = 0;
    return list;
}

QString SearchChoice(SearchPopupKind kind, const QString &row)
{
    const QString text = singleAmpersands(row);
    if (kind == SearchPopupKind::Favourites)
        return singleAmpersands(row.left(PartyResultLength).trimmed());
    if (kind == SearchPopupKind::Assets || !member(kind).partyRows)
        return text;
    // The description is cut from the row once its "&" are single again, so a
    // full-length name with "&" still comes back whole and is found again.
    return LeftAligned(text.left(PartyResultLength), PartyResultLength);
}

QString ChooseSearchRow(Session &session, SearchPopupKind kind, const QString &row)
{
    if (kind == SearchPopupKind::Favourites)
        countFavouriteUse(session, row);
    return SearchChoice(kind, row);
}

QString SearchPopup(Session &session, SearchPopupKind kind, const QString &searchText,
                    QWidget *parent)
{
    // The list comes from the files now on disk.
    FollowKeptFiles(session);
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
