#pragma once

#include <QChar>
#include <QString>

class Session;

// The completion of a chart description while it is typed: from the third
// character on, the first description that begins with the typed text is
// proposed, its rest selected so the next key replaces it.

// How the field looks after one key.
struct TypeAheadEdit {
    bool consumed = false;    // false: the key goes to the field as it is
    QString text;
    int caret = 0;
    int selectionLength = 0;  // selected from the caret on
};

// Lookups start at this many typed characters.
inline constexpr int TypeAheadMinimumLength = 3;

// One key typed into a field holding `text` with the caret (or the start of the
// selection) at `caret`. `key` is the character typed, '\b' for Backspace,
// '\t' for Tab and '\r' for Enter. Runs whatever the settings say; the field's
// installation checks them.
TypeAheadEdit AccountTypeAhead(Session &session, const QString &text, int caret, QChar key);

// The same over the entries of one kind only ("f" suppliers, "s" sub-accounts),
// read on the kind-and-name index: an entry of that kind named exactly as
// typed stays as typed; otherwise the entry that follows in the index is
// proposed when it is of that kind and begins with the text.
TypeAheadEdit AccountTypeAheadOfKind(Session &session, const QString &kindLetter,
                                     const QString &text, int caret, QChar key);
