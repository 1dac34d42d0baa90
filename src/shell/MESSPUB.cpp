/*
 * Shows a fixed information text in a modal dialog, one label per line, with a centred OK button
 * that accepts it. SCELTA builds it on the stack and runs it when the choice counter reaches an
 * information count.
 */
#include "shell/MESSPUB.h"

#include "forms/windowroutines.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace Shell {

MESSPUB::MESSPUB(Session &session, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MESSPUB"));
    setWindowTitle(QStringLiteral("Messaggio informativo"));

    auto *layout = new QVBoxLayout(this);
    // Each entry becomes its own label, and the empty strings give blank lines between the
    // paragraphs.
    static const char *const lines[] = {
        "Grazie per utilizzare Ledrano.",
        "",
        "Ricordiamo di effettuare con regolarità il backup degli archivi",
        "(menu Varie - Backup archivi) e di conservarne una copia",
        "su un supporto diverso dal disco del computer.",
        "",
        "Le stampe definitive del giornale e dei registri iva",
        "aggiornano i progressivi di stampa: verificare le date",
        "prima di confermarle.",
    };
    for (const char *line : lines)
        layout->addWidget(new QLabel(QString::fromUtf8(line), this));

    command1 = new QPushButton(QStringLiteral("OK"), this);
    command1->setObjectName(QStringLiteral("command1"));
    command1->setDefault(true);
    layout->addWidget(command1, 0, Qt::AlignHCenter);
    connect(command1, &QPushButton::clicked, this, &MESSPUB::command1_Click);

    Forms::ApplyFormBackground(*this, session);
    // Sizing comes before centring so that the window is centred at its final size.
    adjustSize();
    Forms::CentreWindow(*this);
}

void MESSPUB::command1_Click()
{
    accept();
}

} // namespace Shell
