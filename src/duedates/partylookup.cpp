/*
 * Finds the chart entry that a party name field names, and proposes completions while a name is
 * typed. FindParty looks the name up in the description index. PartyTypeAhead seeks the kind
 * letter followed by the typed text in the kind search index, so it only ever proposes parties of
 * one side.
 */
#include "duedates/partylookup.h"

#include "accounts/chart.h"
#include "accounts/typeahead.h"
#include "core/records/accountrecord.h"
#include "core/session.h"

namespace DueDates {

namespace {

// As many characters as the field can hold are selected after the caret.
constexpr int ProposalSelection = 50;

// The supplier side also takes agents, so FindParty accepts an agent even though kindLetter keeps
// the completion from proposing one.
bool isPartyOf(const AccountRecord &record, bool customers)
{
    if (customers)
        return record.kind == AccountKind::Customer;
    return record.kind == AccountKind::Supplier || record.kind == AccountKind::Agent;
}

QString kindLetter(bool customers)
{
    return customers ? QString(AccountKind::Customer) : QString(AccountKind::Supplier);
}

} // namespace

PartyLookup FindParty(Session &session, const QString &name, bool customers)
{
    PartyLookup lookup;
    // The description index compares names without regard to letter case.
    const std::optional<ChartEntry> entry = FindAccountByDescription(session, name);
    if (!entry)
        return lookup;
    // An entry of the other side still counts as found and carries its code, so the caller can
    // tell a wrong kind from an unknown name.
    lookup.found = true;
    lookup.rightKind = isPartyOf(entry->record, customers);
    lookup.code = entry->code;
    return lookup;
}

PartyTypeAheadEdit PartyTypeAhead(Session &session, bool customers, const QString &text,
                                  int caret, QChar key)
{
    auto typed = [](const QString &t, bool consumed) {
        return PartyTypeAheadEdit{consumed, t, int(t.size()), 0};
    };
    // If the caret is anywhere but at the end, no completion is made and the key goes to the
    // field.
    if (caret < text.size())
        return typed(text, false);
    QString s = text;
    bool consumed = true;
    if (key == QLatin1Char('\b')) {
        if (!s.isEmpty()) {
            s.chop(1);
            return typed(s, true);
        }
        // Backspace on an empty text is left to the field.
        consumed = false;
    } else if (key == QLatin1Char('\t') || key == QLatin1Char('\r')) {
        return typed(text, false);
    } else {
        s.append(key);
    }
    if (s.size() < TypeAheadMinimumLength)
        return typed(s, consumed);

    const QString letter = kindLetter(customers);
    ChartIndexCursor cursor(session, ChartKey::KindSearch);
    const std::optional<ChartEntry> exact = cursor.seek(letter + s);
    // A text that already names a party of this side stands as typed, with nothing proposed.
    if (exact && exact->record.kind == letter)
        return typed(s, consumed);
    const std::optional<ChartEntry> next = cursor.next();
    if (!next || next->record.kind != letter
        || next->record.description.left(s.size()).toUpper() != s.toUpper())
        return typed(s, consumed);
    const QString &description = next->record.description;
    // The proposal uses the entry's own letter case. The caret stays after the typed length and
    // the rest is selected, so the next key replaces it: "ros" against "Rossi Mario" gives caret 3
    // and 8 selected characters.
    return {consumed, description, int(s.size()),
            qMin(ProposalSelection, int(description.size() - s.size()))};
}

} // namespace DueDates
