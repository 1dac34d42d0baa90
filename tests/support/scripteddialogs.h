#pragma once

#include "platform/ui/dialogs.h"

#include <QList>
#include <QQueue>

#include <functional>

// One message box or question as the program showed it.
struct ShownBox {
    enum class Kind { Message, Question };
    Kind kind = Kind::Message;
    QString text;
    QString title;                  // as passed: "" stands for the application title
    Ui::Icon icon = Ui::Icon::None;
    Ui::Buttons buttons = Ui::Buttons::Ok;
    Ui::Answer defaultAnswer = Ui::Answer::Ok;
    Ui::Answer answer = Ui::Answer::Ok;
    bool scripted = true;           // false: a question nobody scripted got its default
    int beepsBefore = 0;            // beeps heard before this box, to check their order
};

// A file, folder or colour dialog as the program asked for it.
struct DialogRequest {
    enum class Kind { OpenFile, SaveFile, Folder, Color, Font, Modal };
    Kind kind = Kind::OpenFile;
    QString caption;                // the modal window's objectName for Modal
    QString folder;
    QString filter;
    bool scripted = true;
};

// Dialogs for tests: shows nothing, answers from queues the test fills and
// records everything the program showed.
class ScriptedDialogs final : public Ui::Dialogs {
public:
    using ModalHandler = std::function<int(QDialog &)>;

    void scriptAnswer(Ui::Answer answer) { m_answers.enqueue(answer); }
    void scriptOpenFile(const QString &path) { m_openFiles.enqueue(path); }
    void scriptSaveFile(const QString &path) { m_saveFiles.enqueue(path); }
    void scriptFolder(const QString &path) { m_folders.enqueue(path); }
    void scriptColor(const QColor &color) { m_colors.enqueue(color); }
    void scriptFont(const Ui::FontChoice &choice) { m_fonts.enqueue(choice); }
    // Runs in place of the modal window's event loop; its return value is exec()'s.
    void scriptModal(ModalHandler handler) { m_modals.enqueue(std::move(handler)); }

    const QList<ShownBox> &boxes() const { return m_boxes; }
    const QList<DialogRequest> &requests() const { return m_requests; }
    int beeps() const { return m_beeps; }
    // Questions and dialogs that found no scripted answer.
    int unscripted() const;
    // Scripted answers nobody asked for.
    int pending() const;
    void clear();

    void message(const QString &text, const QString &title, Ui::Icon icon) override;
    Ui::Answer ask(const QString &text, const QString &title, Ui::Buttons buttons,
                   Ui::Answer defaultAnswer, Ui::Icon icon) override;
    void beep() override { ++m_beeps; }
    QString openFile(const QString &caption, const QString &folder, const QString &filter) override;
    QString saveFile(const QString &caption, const QString &proposed, const QString &filter) override;
    QString chooseFolder(const QString &caption, const QString &folder) override;
    QColor chooseColor(const QColor &initial) override;
    // The request's folder holds the initial font's family; no script cancels.
    std::optional<Ui::FontChoice> chooseFont(const Ui::FontChoice &initial) override;
    // Without a scripted handler the window is rejected without being shown.
    int execModal(QDialog &dialog) override;

private:
    QString answerFile(QQueue<QString> &queue, DialogRequest request);

    QQueue<Ui::Answer> m_answers;
    QQueue<QString> m_openFiles;
    QQueue<QString> m_saveFiles;
    QQueue<QString> m_folders;
    QQueue<QColor> m_colors;
    QQueue<Ui::FontChoice> m_fonts;
    QQueue<ModalHandler> m_modals;
    QList<ShownBox> m_boxes;
    QList<DialogRequest> m_requests;
    int m_beeps = 0;
};

// Installs a fresh ScriptedDialogs for its lifetime and puts back the previous one.
class ScopedDialogs {
public:
    ScopedDialogs();
    ~ScopedDialogs();
    ScopedDialogs(const ScopedDialogs &) = delete;
    ScopedDialogs &operator=(const ScopedDialogs &) = delete;

    ScriptedDialogs &get() { return *m_dialogs; }
    ScriptedDialogs *operator->() { return m_dialogs; }
    ScriptedDialogs &operator*() { return *m_dialogs; }

private:
    ScriptedDialogs *m_dialogs;
    std::unique_ptr<Ui::Dialogs> m_previous;
};
