// The whole schema of a records file against the one its layout creates.
#include "platform/isam/schemacheck.h"

#include "platform/isam/isam.h"
#include "platform/isam/isam_p.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>

#include <sqlite3.h>

namespace Isam {

namespace {

using namespace Detail;

struct SchemaObject {
    QString type;    // table, index, trigger, view
    QString table;   // the table it belongs to
    QString sql;     // its definition as SQLite keeps it; empty for its own indexes
    bool operator==(const SchemaObject &) const = default;
};

// Every object of a database by name; empty when it cannot be read.
using Schema = QMap<QString, SchemaObject>;

Schema schemaOf(sqlite3 *db)
{
    Schema schema;
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name, type, tbl_name, sql FROM sqlite_master", -1,
                           &statement, nullptr)
        != SQLITE_OK)
        return schema;
    const auto text = [statement](int column) {
        return QString::fromUtf8(
            reinterpret_cast<const char *>(sqlite3_column_text(statement, column)));
    };
    while (sqlite3_step(statement) == SQLITE_ROW)
        schema.insert(text(0), {text(1), text(2), text(3)});
    sqlite3_finalize(statement);
    return schema;
}

bool run(sqlite3 *db, const QString &sql)
{
    return sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// What the program makes for `layout`, with the search indexes among `found`
// that a run could have made on one of its fields.
Schema expectedSchema(const Layout &layout, const Schema &found)
{
    static const QRegularExpression searchIndex(QStringLiteral("^search([1-9][0-9]*)$"));
    sqlite3 *db = nullptr;
    Schema schema;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
            == SQLITE_OK
        && run(db, createTableSql(layout))) {
        for (auto object = found.cbegin(); object != found.cend(); ++object) {
            const QRegularExpressionMatch match = searchIndex.match(object.key());
            const int field = match.hasMatch() ? match.captured(1).toInt() : 0;
            if (field >= 1 && field <= layout.fieldCount())
                run(db, searchIndexSql(field));
        }
        schema = schemaOf(db);
    }
    sqlite3_close(db);
    return schema;
}

enum class Match { Same, IndexesMissing, Different };

// Compares the database at `data` with what `layout` creates; `missing`
// receives the definitions of the declared indexes it lacks.
Match compare(const QString &data, const Layout &layout, QStringList &missing)
{
    sqlite3 *db = nullptr;
    Schema found;
    if (sqlite3_open_v2(QFile::encodeName(data).constData(), &db, SQLITE_OPEN_READONLY, nullptr)
        == SQLITE_OK)
        found = schemaOf(db);
    sqlite3_close(db);
    const Schema expected = expectedSchema(layout, found);
    if (found.isEmpty() || expected.isEmpty())
        return Match::Different;
    for (auto object = found.cbegin(); object != found.cend(); ++object) {
        if (expected.value(object.key()) != object.value())
            return Match::Different;
    }
    missing.clear();
    for (auto object = expected.cbegin(); object != expected.cend(); ++object) {
        if (found.contains(object.key()))
            continue;
        if (object->type != QLatin1String("index") || object->sql.isEmpty())
            return Match::Different;
        missing.append(object->sql);
    }
    return missing.isEmpty() ? Match::Same : Match::IndexesMissing;
}

bool build(const QString &data, const QStringList &definitions)
{
    sqlite3 *db = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(data).constData(), &db, SQLITE_OPEN_READWRITE,
                              nullptr)
            == SQLITE_OK
        && run(db, QStringLiteral("BEGIN IMMEDIATE"));
    for (const QString &definition : definitions)
        ok = ok && run(db, definition);
    ok = ok && run(db, QStringLiteral("COMMIT"));
    sqlite3_close(db);
    return ok;
}

} // namespace

bool conformsToLayout(const QString &baseName, const QString &layoutText)
{
    const std::optional<Layout> layout = Layout::parse(layoutText);
    const QString data = findDiskFiles(baseName).data;
    if (!layout || data.isEmpty())
        return false;
    QStringList missing;
    switch (compare(data, *layout, missing)) {
    case Match::Same:
        return true;
    case Match::Different:
        return false;
    case Match::IndexesMissing:
        break;
    }
    return build(data, missing) && compare(data, *layout, missing) == Match::Same;
}

} // namespace Isam
