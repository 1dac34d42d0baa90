#include "platform/ui/busycursor.h"
#include "platform/ui/dialogs.h"
#include "support/scripteddialogs.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTimer>
#include <QElapsedTimer>
#include <QLabel>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPointer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs the event loop until `done` holds or a second has passed.
template <class Done>
bool processUntil(Done done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// The program's own dialogs, not a test's scripted ones, for the duration of a test.
class QtDialogsTest : public testing::Test {
protected:
    void SetUp() override { m_previous = Ui::installDialogs(nullptr); }
    void TearDown() override { Ui::installDialogs(std::move(m_previous)); }

private:
    std::unique_ptr<Ui::Dialogs> m_previous;
};

TEST(MessageBoxWidth, TheWholeTitleFitsAboveAShortText)
{
    for (const QString &title : {QStringLiteral("SBILANCIO"), QStringLiteral("Errore"),
                                QStringLiteral("Attenzione: archivio non disponibile")}) {
        SCOPED_TRACE(title.toStdString());
        QMessageBox box(QMessageBox::Warning, title, QStringLiteral("0,01"));
        Ui::FitBoxToTitle(box);
        box.show();
        QFont bold = QApplication::font("QMdiSubWindowTitleBar");
        bold.setBold(true);
        // The title, and the close, minimise and maximise buttons beside it.
        const int titleWidth = QFontMetrics(bold).horizontalAdvance(title);
        EXPECT_GE(box.width(), titleWidth + 3 * QFontMetrics(bold).height());
    }
}

TEST_F(QtDialogsTest, ABeepFlashesTheActiveWindowBriefly)
{
    QWidget window;
    window.resize(300, 200);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(processUntil([&] { return QApplication::activeWindow() == &window; }));

    Ui::dialogs().beep();

    QPointer<QWidget> flash = window.findChild<QWidget *>(QStringLiteral("beepFlash"));
    ASSERT_TRUE(flash);
    EXPECT_TRUE(flash->isVisible());
    EXPECT_EQ(flash->geometry(), window.rect());
    EXPECT_TRUE(processUntil([&] { return flash.isNull(); }));
}

// Without a window manager nobody gives the activation back when a box or a
// modal window goes; the field below would then take keys without its leave
// checks ever running.
TEST_F(QtDialogsTest, TheWindowBelowIsActiveAgainWhenABoxOrModalWindowGoes)
{
    QWidget window;
    auto *field = new QLineEdit(&window);
    window.show();
    window.activateWindow();
    field->setFocus();
    ASSERT_TRUE(processUntil([&] { return QApplication::activeWindow() == &window; }));

    const auto closeTheModal = [] {
        QTimer::singleShot(50, [] {
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        });
    };
    closeTheModal();
    Ui::dialogs().message(QStringLiteral("La data inserita non è valida"));
    EXPECT_TRUE(processUntil([&] { return QApplication::activeWindow() == &window; }));

    QDialog popup(&window, Qt::Popup);
    closeTheModal();
    Ui::dialogs().execModal(popup);
    EXPECT_TRUE(processUntil([&] { return QApplication::activeWindow() == &window; }));
    EXPECT_TRUE(field->hasFocus());
}

// What a box showed, read while it was up.
struct ShownBox {
    Qt::TextFormat format = Qt::AutoText;
    QString text;
    QString title;
    bool shown = false;
};

// Reads the box the next event-loop pass finds up, then closes it.
void readAndCloseTheNextBox(ShownBox &seen)
{
    QTimer::singleShot(0, [&seen] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen = {box->textFormat(), box->text(), box->windowTitle(), true};
        box->close();
    });
}

// Texts read from the files reach the boxes: a holder's note, a party's name,
// a description. Whatever markup they hold is shown as typed, in every kind
// of box, never rendered as a bold word, a link or a 30-point heading.
TEST_F(QtDialogsTest, EveryKindOfBoxShowsItsTextAsTyped)
{
    const QString note = QStringLiteral("La cartella è riservata da <b>AMMINISTRATORE</b> "
                                        "(<a href=x>Clicca qui</a> per sbloccare)");
    const QString party = QStringLiteral("<font size=30>Rossi & Figli</font> S.r.l.");
    const struct {
        const char *kind;
        std::function<void()> show;
        QString text;
        QString title;
    } kinds[] = {
        {"a message without an icon",
         [&] { Ui::dialogs().message(note); }, note, QStringLiteral("Ledrano")},
        {"an information",
         [&] { Ui::dialogs().message(party, party, Ui::Icon::Information); }, party, party},
        {"a warning",
         [&] { Ui::dialogs().message(note, QStringLiteral("Errore"), Ui::Icon::Exclamation); },
         note, QStringLiteral("Errore")},
        {"a refusal",
         [&] { Ui::dialogs().message(note, QString(), Ui::Icon::Critical); }, note,
         QStringLiteral("Ledrano")},
        {"a yes or no question",
         [&] { Ui::dialogs().ask(party + QStringLiteral("\rRegistrare?")); },
         party + QStringLiteral("\nRegistrare?"), QStringLiteral("Ledrano")},
        {"an ok or cancel question",
         [&] {
             Ui::dialogs().ask(note, QStringLiteral("ATTENZIONE"), Ui::Buttons::OkCancel,
                               Ui::Answer::Ok, Ui::Icon::Exclamation);
         },
         note, QStringLiteral("ATTENZIONE")},
        {"a yes, no or cancel question",
         [&] {
             Ui::dialogs().ask(party, QString(), Ui::Buttons::YesNoCancel, Ui::Answer::Cancel);
         },
         party, QStringLiteral("Ledrano")},
    };
    for (const auto &kind : kinds) {
        SCOPED_TRACE(kind.kind);
        ShownBox seen;
        readAndCloseTheNextBox(seen);
        kind.show();
        ASSERT_TRUE(seen.shown);
        EXPECT_EQ(seen.format, Qt::PlainText);
        EXPECT_EQ(seen.text, kind.text);
        EXPECT_EQ(seen.title, kind.title);
    }
}

// Labels carry names, descriptions and captions read from the files in every
// window: each shows its text as typed, while one that asks for rich text
// itself keeps it.
TEST_F(QtDialogsTest, EveryLabelShowsItsTextAsTyped)
{
    QWidget window;
    auto *name = new QLabel(&window);
    auto *caption = new QLabel(QStringLiteral("<b>AMMINISTRATORE</b>"), &window);
    auto *formatted = new QLabel(&window);
    formatted->setTextFormat(Qt::RichText);
    window.show();
    name->setText(QStringLiteral("<a href=x>Clicca qui</a>"));

    EXPECT_EQ(name->textFormat(), Qt::PlainText);
    EXPECT_EQ(caption->textFormat(), Qt::PlainText);
    EXPECT_EQ(formatted->textFormat(), Qt::RichText);
    // Shown as typed, the text takes the room of all its characters.
    EXPECT_GE(caption->sizeHint().width(),
              caption->fontMetrics().horizontalAdvance(caption->text()));
}

// The core reaches the user through Ui::messages() alone; whatever dialogs are
// installed, the program's or a test's, answer for it, and the hourglass is
// the program's either way.
TEST_F(QtDialogsTest, TheInstalledDialogsAnswerTheCoresMessages)
{
    EXPECT_EQ(&Ui::messages(), static_cast<Ui::Messages *>(&Ui::dialogs()));
    {
        ScopedDialogs scripted;
        EXPECT_EQ(&Ui::messages(), static_cast<Ui::Messages *>(&scripted.get()));
        scripted->scriptAnswer(Ui::Answer::Yes);
        EXPECT_EQ(Ui::messages().ask(QStringLiteral("Registrare l'immagine del documento?")),
                  Ui::Answer::Yes);
        Ui::messages().beep();
        Ui::messages().message(QStringLiteral("La data inserita non è valida"),
                               QStringLiteral("Errore"), Ui::Icon::Exclamation);
        ASSERT_EQ(scripted->boxes().size(), 2);
        EXPECT_EQ(scripted->boxes().at(1).title, QStringLiteral("Errore"));
        EXPECT_EQ(scripted->boxes().at(1).beepsBefore, 1);

        Ui::BusyCursor busy;
        EXPECT_TRUE(busy.isShown());
        EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(&Ui::messages(), static_cast<Ui::Messages *>(&Ui::dialogs()));
}

} // namespace
