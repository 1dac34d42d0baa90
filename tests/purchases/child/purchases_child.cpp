// A second workstation posting purchase invoices into the company-year files
// of FOLDER, COMPANY and YEAR:
//   purchases_child post FOLDER COMPANY YEAR FIRST COUNT
//       posts COUNT invoices of "Rossi Srl" numbered FIRST, FIRST+1, ..., each
//       with the protocol the field would propose, taking the next free one
//       when asked; prints each protocol used.
#include "core/session.h"
#include "platform/ui/dialogs.h"
#include "purchases/purchaseinvoice.h"
#include "support/workstationchild.h"

#include <QApplication>

#include <cstdio>

namespace {

// The workstation's user: answers every question with its default and shows
// every message on standard error.
class DefaultAnswers final : public Ui::Dialogs {
public:
    void message(const QString &text, const QString &, Ui::Icon) override
    {
        std::fprintf(stderr, "%s\n", qPrintable(text));
    }
    Ui::Answer ask(const QString &, const QString &, Ui::Buttons, Ui::Answer defaultAnswer,
                   Ui::Icon) override
    {
        return defaultAnswer;
    }
    void beep() override {}
    QString openFile(const QString &, const QString &, const QString &) override { return {}; }
    QString saveFile(const QString &, const QString &, const QString &) override { return {}; }
    QString chooseFolder(const QString &, const QString &) override { return {}; }
    QColor chooseColor(const QColor &) override { return {}; }
    int execModal(QDialog &) override { return 0; }
};

int post(Session &session, int first, int count)
{
    for (int n = first; n < first + count; ++n) {
        const Purchases::ProtocolProposal proposal =
            Purchases::ProposeProtocol(session, QStringLiteral("1"));
        Documents::VatDocument doc;
        doc.header.registrationDate = QStringLiteral("15/03/") + session.workingYear;
        doc.header.documentNumber = QString::number(n);
        doc.header.description = QStringLiteral("Fattura acquisto");
        doc.header.protocolNumber = QString::number(proposal.inUse);
        doc.header.party = QStringLiteral("Rossi Srl");
        doc.header.total = 122;
        doc.rows[0] = {QStringLiteral("Merci c/acquisti"), 100, QStringLiteral("22"), 22};
        if (!Purchases::SavePurchaseInvoice(session, doc, true).registrationNumber)
            return 2;
        std::printf("%s\n", qPrintable(doc.header.protocolNumber));
        std::fflush(stdout);
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Ui::installDialogs(std::make_unique<DefaultAnswers>());
    const QStringList arguments = app.arguments();
    if (arguments.size() != 7 || arguments.at(1) != QLatin1String("post")) {
        std::fprintf(stderr, "usage: purchases_child post FOLDER COMPANY YEAR FIRST COUNT\n");
        return 64;
    }
    Session session;
    if (!OpenChildYear(session, arguments))
        return 3;
    return post(session, arguments.at(5).toInt(), arguments.at(6).toInt());
}
