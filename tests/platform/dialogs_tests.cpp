#include "platform/ui/busycursor.h"
#include "platform/ui/dialogs.h"
#include "support/scripteddialogs.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTimer>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPointer>

#include <gtest/gtest.h>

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
