/*
 * Wraps the amount cell helpers and installs an event filter that completes description fields.
 * The filter is parented to its field, so it lives exactly as long as the field. It acts on key
 * presses only while autoCompleteDescriptions is 1 and the caret sits at the end of the text with
 * nothing selected.
 */
#include "journal/entryfields.h"

#include "core/memories.h"
#include "core/numbers.h"
#include "core/session.h"
#include "forms/amountfield.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace Journal {
namespace {

// Caps how many characters of a proposal's rest are selected.
constexpr int ProposalSelection = 50;

class DescriptionTypeAhead : public QObject {
public:
    DescriptionTypeAhead(Session &session, QLineEdit *field)
        : QObject(field), m_session(session), m_field(field)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_field || event->type() != QEvent::KeyPress
            || m_session.parameters.autoCompleteDescriptions != 1)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        // Keys typed inside the text, or over a proposal's selected rest, are
        // the field's own editing.
        if (m_field->hasSelectedText() || m_field->cursorPosition() < m_field->text().size())
            return false;
        QString typed = m_field->text();
        // Backspace removes the last character here and consumes the key, so the shortened text is
        // not completed again.
        if (key->key() == Qt::Key_Backspace && key->modifiers() == Qt::NoModifier) {
            if (typed.isEmpty())
                return false;
            typed.chop(1);
            m_field->setText(typed);
            return true;
        }
        // Only printable characters are completed: shortcuts keep their meaning.
        const QString text = key->text();
        if (text.size() != 1 || !text.at(0).isPrint()
            || (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
            return false;
        typed += text;
        const QString completion = DescriptionCompletion(m_session, typed);
        if (completion.size() > typed.size()) {
            m_field->setText(completion);
            // The caret stays after what was typed, the rest selected.
            const int rest = qMin<int>(ProposalSelection, completion.size() - typed.size());
            // Example: with "Aff" typed and the completion "Affitto sede", the rest is 9
            // characters, indexes 3-11 are selected and the caret stays at 3. With more than 50
            // extra characters, only the first 50 are selected.
            m_field->setSelection(typed.size() + rest, -rest);
        } else {
            // Without a longer proposal the character is appended here, because returning true
            // keeps the field from inserting it itself.
            m_field->setText(typed);
        }
        return true;
    }

private:
    Session &m_session;
    QLineEdit *m_field;
};

} // namespace

void MakeAmountCell(QLineEdit *field)
{
    Forms::MakeAmountField(field, {});
}

QString AmountCellText(double value)
{
    return TypedAmountText(value, ZeroShown::Blank);
}

std::optional<double> AmountCellValue(const QString &text)
{
    return AmountTextValue(text);
}

void InstallDescriptionTypeAhead(Session &session, QLineEdit *field)
{
    field->installEventFilter(new DescriptionTypeAhead(session, field));
}

} // namespace Journal
