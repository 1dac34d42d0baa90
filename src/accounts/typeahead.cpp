/*
 * Works out, for one typed key, how a description field should look when the chart proposes a
 * completion, and installs a key filter that applies that result to a QLineEdit. The key is first
 * turned into the typed text, with early returns for keys typed before the end, Backspace, Tab,
 * Enter and texts shorter than TypeAheadMinimumLength. Only then is a ChartIndexCursor positioned
 * and its entry compared with the text. The filter acts only while autoCompleteDescriptions is 1.
 * It leaves non-printable and Ctrl or Meta keys to the field, and it writes text, caret and
 * selection back only when the edit is consumed.
 */
#include "accounts/typeahead.h"

#include "accounts/chart.h"
#include "accounts/searchpopup.h"
#include "core/session.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <variant>

namespace {

// As many characters as the field can hold are selected after the caret.
constexpr int ProposalSelection = 50;

// An edit that keeps the text as given, with the caret at its end and nothing selected.
TypeAheadEdit typed(const QString &text, bool consumed)
{
    return {consumed, text, int(text.size()), 0};
}

} // namespace

namespace {

// The typed text after one key, or the edit to return at once.
std::variant<QString, TypeAheadEdit> typedAfterKey(const QString &text, int caret, QChar key,
                                                   bool &consumed)
{
    // A caret, or a selection start, before the end means the field handles the key itself; for
    // example, a key over a proposal's selected rest replaces that rest.
    if (caret < text.size())
        return typed(text, false);
    QString typedText = text;
    consumed = true;
    // Backspace at the end drops the last character and is consumed at once with no lookup, so
    // deleting never brings a proposal back.
    if (key == QLatin1Char('\b')) {
        if (!typedText.isEmpty()) {
            typedText.chop(1);
            return typed(typedText, true);
        }
        // On an empty field Backspace is not consumed; the empty text then always fails the length
        // check below, so the key reaches the field.
        consumed = false;
    } else if (key == QLatin1Char('\t') || key == QLatin1Char('\r')) {
        return typed(text, false);
    } else {
        typedText.append(key);
    }
    // Short texts skip the lookup: "a" plus key "b" returns "ab", consumed, with the caret at 2,
    // while "ab" plus "c" gives "abc" and goes on to the lookup.
    if (typedText.size() < TypeAheadMinimumLength)
        return typed(typedText, consumed);
    // Returning the text rather than an edit tells the caller to look it up.
    return typedText;
}

} // namespace

TypeAheadEdit AccountTypeAheadOfKind(Session &session, const QString &kindLetter,
                                     const QString &text, int caret, QChar key)
{
    bool consumed = false;
    const auto step = typedAfterKey(text, caret, key, consumed);
    if (const auto *edit = std::get_if<TypeAheadEdit>(&step))
        return *edit;
    const QString typedText = std::get<QString>(step);

    // The start key is the kind letter followed by the typed text, so "f" and "ros" seek "fros".
    ChartIndexCursor cursor(session, ChartKey::KindSearch);
    const std::optional<ChartEntry> exact = cursor.seek(kindLetter + typedText);
    // An entry of this kind named exactly as typed leaves the text unchanged, with nothing
    // proposed.
    if (exact && exact->record.kind == kindLetter)
        return typed(typedText, consumed);
    // Without an exact match, the cursor's next entry is the first one after the start key.
    const std::optional<ChartEntry> next = exact ? exact : cursor.next();
    // The entries of other kinds follow the last entry of this kind, so an entry of another kind
    // or the end of the index means no proposal.
    if (!next || next->record.kind != kindLetter)
        return typed(typedText, consumed);
    const QString &description = next->record.description;
    // The comparison ignores case, so typing "ros" can propose "Rossi Srl".
    if (description.left(typedText.size()).toUpper() != typedText.toUpper())
        return typed(typedText, consumed);
    // The selected rest is capped at ProposalSelection. For "ros" and "Rossi Srl" (9 characters),
    // the caret stays at 3 and 6 characters are selected.
    const int selection = qMin(ProposalSelection, int(description.size() - typedText.size()));
    return {consumed, description, int(typedText.size()), selection};
}

TypeAheadEdit AccountTypeAhead(Session &session, const QString &text, int caret, QChar key)
{
    if (caret < text.size())
        return typed(text, false);
    QString typedText = text;
    bool consumed = true;
    if (key == QLatin1Char('\b')) {
        if (!typedText.isEmpty()) {
            typedText.chop(1);
            return typed(typedText, true);
        }
        consumed = false;
    } else if (key == QLatin1Char('\t') || key == QLatin1Char('\r')) {
        return typed(text, false);
    } else {
        typedText.append(key);
    }
    if (typedText.size() < TypeAheadMinimumLength)
        return typed(typedText, consumed);

    ChartIndexCursor cursor(session, ChartKey::Description);
    // An exact description match needs no proposal.
    if (cursor.seek(typedText))
        return typed(typedText, consumed);
    const std::optional<ChartEntry> next = cursor.next();
    if (!next)
        return typed(typedText, consumed);
    const QString &description = next->record.description;
    if (description.left(typedText.size()).toUpper() != typedText.toUpper())
        return typed(typedText, consumed);
    const int selection = qMin(ProposalSelection, int(description.size() - typedText.size()));
    return {consumed, description, int(typedText.size()), selection};
}

namespace {

class TypeAheadFilter : public QObject {
public:
    TypeAheadFilter(Session &session, QLineEdit *field, const QString &kindLetter = QString())
        : QObject(field), m_session(session), m_field(field), m_kindLetter(kindLetter)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The setting is read on every key, so a changed value applies from the next key on.
        if (watched != m_field || event->type() != QEvent::KeyPress
            || m_session.parameters.autoCompleteDescriptions != 1)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        QChar typedKey;
        // Backspace with a modifier is left to the field.
        if (key->key() == Qt::Key_Backspace && key->modifiers() == Qt::NoModifier) {
            typedKey = QLatin1Char('\b');
        } else {
            // Only printable characters are completed: shortcuts and control
            // characters (Ctrl+V, Esc) keep their meaning in the field and
            // never end up inside a description.
            const QString text = key->text();
            if (text.size() != 1 || !text.at(0).isPrint()
                || (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
                return false;
            typedKey = text.at(0);
        }
        // With a selection, its start is the caret, so a selected proposal counts as lying after
        // the caret.
        const int caret = m_field->hasSelectedText() ? m_field->selectionStart()
                                                     : m_field->cursorPosition();
        const TypeAheadEdit edit =
            m_kindLetter.isEmpty()
                ? AccountTypeAhead(m_session, m_field->text(), caret, typedKey)
                : AccountTypeAheadOfKind(m_session, m_kindLetter, m_field->text(), caret, typedKey);
        // An unconsumed key returns false, so the field handles it as usual.
        if (!edit.consumed)
            return false;
        // QLineEdit::setText moves the caret to the end, so the selection or caret is set after
        // it.
        m_field->setText(edit.text);
        if (edit.selectionLength > 0)
            m_field->setSelection(edit.caret, edit.selectionLength);
        else
            m_field->setCursorPosition(edit.caret);
        // Returning true stops the field from also inserting the key.
        return true;
    }

private:
    Session &m_session;
    QLineEdit *m_field;
    QString m_kindLetter;
};

} // namespace

void InstallAccountTypeAhead(Session &session, QLineEdit *field)
{
    // The filter is made a child of the field, so it is destroyed with the field; a null field is
    // ignored.
    if (field)
        field->installEventFilter(new TypeAheadFilter(session, field));
}

void InstallAccountTypeAheadOfKind(Session &session, QLineEdit *field, const QString &kindLetter)
{
    if (field)
        field->installEventFilter(new TypeAheadFilter(session, field, kindLetter));
}
