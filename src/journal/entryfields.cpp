#include "journal/entryfields.h"

#include "core/memories.h"
#include "core/numbers.h"
#include "core/session.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTimer>

namespace Journal {
namespace {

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
            m_field->setSelection(typed.size() + rest, -rest);
        } else {
            m_field->setText(typed);
        }
        return true;
    }

private:
    Session &m_session;
    QLineEdit *m_field;
};

// A date field taking the focus puts the caret on its first blank digit, so
// that typing starts with the day.
class DateCaret : public QObject {
public:
    explicit DateCaret(QLineEdit *field) : QObject(field), m_field(field) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_field
            && (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonRelease)) {
            // After the click that may have brought the focus has placed the caret.
            QTimer::singleShot(0, m_field, [field = m_field] {
                const qsizetype blank = field->displayText().indexOf(QLatin1Char('_'));
                if (blank >= 0) {
                    field->deselect();
                    field->setCursorPosition(int(blank));
                }
            });
        }
        return false;
    }

private:
    QLineEdit *m_field;
};

} // namespace

void MakeDateField(QLineEdit *field)
{
    if (!field->inputMask().isEmpty())
        return;
    field->setInputMask(QStringLiteral("00/00/0000;_"));
    if (!field->findChild<DateCaret *>(QString(), Qt::FindDirectChildrenOnly))
        field->installEventFilter(new DateCaret(field));
}

QString FieldText(const QLineEdit *field)
{
    return field->inputMask().isEmpty() ? field->text() : field->displayText();
}

void MakeAmountCell(QLineEdit *field)
{
    static const QRegularExpression typing(QStringLiteral("-?[0-9.]{0,13}(,[0-9]{0,2})?"));
    field->setValidator(new QRegularExpressionValidator(typing, field));
    field->setAlignment(Qt::AlignRight);
}

QString AmountCellText(double value)
{
    return value == 0 ? QString() : FormatNumber(value, QStringLiteral("0.00"));
}

std::optional<double> AmountCellValue(const QString &text)
{
    if (text.trimmed().isEmpty())
        return 0.0;
    return ParseItalianNumber(text);
}

void InstallDescriptionTypeAhead(Session &session, QLineEdit *field)
{
    field->installEventFilter(new DescriptionTypeAhead(session, field));
}

} // namespace Journal
