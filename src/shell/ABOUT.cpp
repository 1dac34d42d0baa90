/*
 * Builds the modal about box: four picture buttons with captions in a grid, two text labels, a
 * read-only legal notice and an OK button that accepts the dialog. Each picture button takes the
 * theme icon named for it when the platform has one, and the bundled resource otherwise. The help
 * picture opens the help file found in the session's program folder. The two mail pictures call
 * the free functions MailHelpRequest and MailSuggestion, which open a mail link with a fixed
 * subject. The update picture only reports that the update is not available.
 */
#include "shell/ABOUT.h"

#include "core/session.h"
#include "platform/ui/dialogs.h"
#include "shell/desktopservices.h"
#include "shell/resources.h"
#include "forms/windowroutines.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace Shell {

namespace {

const QString HelpRequestAddress = QStringLiteral("assistenza@ledrano.example");
const QString SuggestionAddress = QStringLiteral("suggerimenti@ledrano.example");

// LegalNotice holds UTF-8 text with accented letters, so it reaches the text box through
// QString::fromUtf8; read as Latin-1, those letters would come out garbled.
const char LegalNotice[] =
    "Ledrano - contabilità in partita doppia per piccole imprese.\n"
    "\n"
    "Il programma è concesso in uso così com'è, senza garanzia di alcun tipo, "
    "espressa o implicita. L'utente è responsabile della correttezza delle "
    "registrazioni e delle stampe prodotte e della conservazione delle copie "
    "di sicurezza degli archivi.\n"
    "\n"
    "È vietata la riproduzione o la distribuzione non autorizzata del programma "
    "o di parte di esso.";

// Auto-raise and a hand cursor make the icon read as a clickable picture rather than a framed
// button; the icon is shown at 48 pixels whatever sizes the theme offers.
QToolButton *picture(QWidget *parent, const char *name, const QString &themeIcon,
                     const QString &bundled)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(QIcon::fromTheme(themeIcon,
                                     QIcon(QStringLiteral(":/ledrano/icons/%1.png").arg(bundled))));
    button->setIconSize(QSize(48, 48));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// Captions wrap and are capped at 140 pixels, so a long caption grows taller instead of widening
// its grid column and pushing the pictures apart.
QLabel *caption(QWidget *parent, const char *name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setMaximumWidth(140);
    return label;
}

} // namespace

QString HelpFileName(const Session &session)
{
    // The file name is appended with no separator, so programFolder must already end with one for
    // the path to be right.
    return session.programFolder + QStringLiteral("tessaro.hlp");
}

void MailHelpRequest()
{
    OpenMailLink(HelpRequestAddress, QStringLiteral("Richiesta assistenza per Ledrano"));
}

void MailSuggestion()
{
    OpenMailLink(SuggestionAddress, QStringLiteral("Invio suggerimento per Ledrano"));
}

ABOUT::ABOUT(Session &session, QWidget *parent) : QDialog(parent), m_session(session)
{
    LoadResources();
    setObjectName(QStringLiteral("ABOUT"));
    setWindowTitle(Ui::applicationTitle());

    Image1 = picture(this, "Image1", QStringLiteral("help-browser"), QStringLiteral("help"));
    Image2 = picture(this, "Image2", QStringLiteral("mail-message-new"), QStringLiteral("mailhelp"));
    Image4 = picture(this, "Image4", QStringLiteral("mail-send"), QStringLiteral("suggestion"));
    Image3 = picture(this, "Image3", QStringLiteral("system-software-update"),
                     QStringLiteral("update"));

    auto *help = new QVBoxLayout;
    help->addWidget(caption(this, "Label6", QStringLiteral("Avvia la")));
    help->addWidget(caption(this, "Label7", QStringLiteral("GUIDA IN LINEA")));

    auto *grid = new QGridLayout;
    grid->addWidget(Image1, 0, 0);
    // The two help captions span columns 1 to 3 of row 0 beside the help picture; the other three
    // pictures share row 1, with their captions directly below them in row 2.
    grid->addLayout(help, 0, 1, 1, 3);
    grid->addWidget(Image2, 1, 0, Qt::AlignHCenter);
    grid->addWidget(Image4, 1, 1, Qt::AlignHCenter);
    grid->addWidget(Image3, 1, 2, Qt::AlignHCenter);
    grid->addWidget(caption(this, "Label3", QStringLiteral("Richiedi Assistenza!")), 2, 0);
    grid->addWidget(caption(this, "Label4", QStringLiteral("Invia Suggerimento!")), 2, 1);
    grid->addWidget(
        caption(this, "Label5", QStringLiteral("   Aggiorna      via Internet  il programma!")), 2, 2);

    Label2 = new QLabel(QStringLiteral("  Versione: 1.0.1"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label1 = new QLabel(QStringLiteral("  Filename: Tessaro.exe"), this);
    Label1->setObjectName(QStringLiteral("Label1"));

    Text1 = new QPlainTextEdit(QString::fromUtf8(LegalNotice), this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setMinimumHeight(110);

    command1 = new QPushButton(QStringLiteral("OK"), this);
    command1->setObjectName(QStringLiteral("command1"));
    command1->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(Label2);
    layout->addWidget(Label1);
    layout->addWidget(Text1);
    layout->addWidget(command1, 0, Qt::AlignRight);

    connect(Image1, &QToolButton::clicked, this, &ABOUT::Image1_Click);
    // The mail buttons connect straight to free functions, with this as context, so the
    // connections end when the dialog is destroyed.
    connect(Image2, &QToolButton::clicked, this, &MailHelpRequest);
    connect(Image4, &QToolButton::clicked, this, &MailSuggestion);
    connect(Image3, &QToolButton::clicked, this, &ABOUT::Image3_Click);
    connect(command1, &QPushButton::clicked, this, &ABOUT::command1_Click);

    Forms::ApplyFormBackground(*this, session);
    resize(460, 420);
    // The size is set before centring so that the window is centred at its final size rather than
    // at its default one.
    Forms::CentreWindow(*this);
}

void ABOUT::Image1_Click()
{
    OpenHelpFile(HelpFileName(m_session));
}

void ABOUT::Image3_Click()
{
    Ui::dialogs().message(QStringLiteral("L'aggiornamento via Internet non è disponibile in "
                                         "questa versione del programma."),
                          QString(), Ui::Icon::Information);
}

void ABOUT::command1_Click()
{
    accept();
}

} // namespace Shell
