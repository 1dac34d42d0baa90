/*
 * Stands in for the program's dialogs in tests without showing anything. Each box or dialog call
 * is recorded as a ShownBox or DialogRequest, and its answer is taken from the queue the test
 * filled for that kind. An empty queue gives a fallback answer and marks the record unscripted.
 * ScopedDialogs installs a fresh instance for its lifetime and puts back the one it replaced.
 */
#include "support/scripteddialogs.h"

#include <QDialog>

// Messages keep scripted at its default true, so only questions and dialog requests can count. For
// example, two unanswered questions and one open-file call with an empty queue give 3.
int ScriptedDialogs::unscripted() const
{
    int count = 0;
    for (const ShownBox &box : m_boxes)
        count += box.scripted ? 0 : 1;
    for (const DialogRequest &request : m_requests)
        count += request.scripted ? 0 : 1;
    return count;
}

int ScriptedDialogs::pending() const
{
    return int(m_answers.size() + m_openFiles.size() + m_saveFiles.size() + m_folders.size()
               + m_colors.size() + m_modals.size());
}

// Leaves the scripted queues as they are, so answers queued earlier still serve later calls.
void ScriptedDialogs::clear()
{
    m_boxes.clear();
    m_requests.clear();
    m_beeps = 0;
}

void ScriptedDialogs::message(const QString &text, const QString &title, Ui::Icon icon)
{
    ShownBox box;
    box.kind = ShownBox::Kind::Message;
    box.text = text;
    box.title = title;
    box.icon = icon;
    // Snapshot of the beep count, so a test can tell whether a beep came before or after this box.
    box.beepsBefore = m_beeps;
    m_boxes.append(box);
}

Ui::Answer ScriptedDialogs::ask(const QString &text, const QString &title, Ui::Buttons buttons,
                                Ui::Answer defaultAnswer, Ui::Icon icon)
{
    ShownBox box;
    box.kind = ShownBox::Kind::Question;
    box.text = text;
    box.title = title;
    box.icon = icon;
    box.buttons = buttons;
    box.defaultAnswer = defaultAnswer;
    box.beepsBefore = m_beeps;
    // With no queued answer the question gets the caller's default answer.
    box.scripted = !m_answers.isEmpty();
    box.answer = box.scripted ? m_answers.dequeue() : defaultAnswer;
    m_boxes.append(box);
    return box.answer;
}

QString ScriptedDialogs::answerFile(QQueue<QString> &queue, DialogRequest request)
{
    // The request is recorded even when unanswered; an empty queue yields an empty path.
    request.scripted = !queue.isEmpty();
    m_requests.append(request);
    return request.scripted ? queue.dequeue() : QString();
}

QString ScriptedDialogs::openFile(const QString &caption, const QString &folder,
                                  const QString &filter)
{
    return answerFile(m_openFiles, {DialogRequest::Kind::OpenFile, caption, folder, filter});
}

QString ScriptedDialogs::saveFile(const QString &caption, const QString &proposed,
                                  const QString &filter)
{
    return answerFile(m_saveFiles, {DialogRequest::Kind::SaveFile, caption, proposed, filter});
}

QString ScriptedDialogs::chooseFolder(const QString &caption, const QString &folder)
{
    return answerFile(m_folders, {DialogRequest::Kind::Folder, caption, folder, QString()});
}

QColor ScriptedDialogs::chooseColor(const QColor &initial)
{
    // The initial colour's name goes in the folder field; with no script the result is a
    // default-constructed, invalid QColor.
    DialogRequest request{DialogRequest::Kind::Color, QString(), initial.name(), QString()};
    request.scripted = !m_colors.isEmpty();
    m_requests.append(request);
    return request.scripted ? m_colors.dequeue() : QColor();
}

std::optional<Ui::FontChoice> ScriptedDialogs::chooseFont(const Ui::FontChoice &initial)
{
    DialogRequest request{DialogRequest::Kind::Font, QString(), initial.font.family(), QString()};
    request.scripted = !m_fonts.isEmpty();
    m_requests.append(request);
    if (!request.scripted)
        return std::nullopt;
    return m_fonts.dequeue();
}

int ScriptedDialogs::execModal(QDialog &dialog)
{
    DialogRequest request{DialogRequest::Kind::Modal, dialog.objectName(), QString(), QString()};
    request.scripted = !m_modals.isEmpty();
    m_requests.append(request);
    if (!request.scripted) {
        // Rejecting leaves the dialog's own result matching the returned Rejected.
        dialog.reject();
        return QDialog::Rejected;
    }
    const ModalHandler handler = m_modals.dequeue();
    return handler(dialog);
}

ScopedDialogs::ScopedDialogs()
{
    auto dialogs = std::make_unique<ScriptedDialogs>();
    // The raw pointer is taken before the move, since the unique_ptr is empty afterwards.
    m_dialogs = dialogs.get();
    m_previous = Ui::installDialogs(std::move(dialogs));
}

ScopedDialogs::~ScopedDialogs()
{
    // The value installDialogs returns here is dropped at once.
    Ui::installDialogs(std::move(m_previous));
}
