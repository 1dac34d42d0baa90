// A second workstation registering daily receipts into the company-year files
// of FOLDER, COMPANY and YEAR:
//   receipts_child post FOLDER COMPANY YEAR COUNT
//       registers COUNT receipts in register 1, each with the number the
//       number field would propose, taking the next free one when asked;
//       prints each number used.
#include "core/session.h"
#include "platform/ui/dialogs.h"
#include "receipts/dailyreceipts.h"
#include "receipts/shopreceipts.h"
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

int post(Session &session, int count)
{
    // A number taken before "&Registra" is refused: the field proposes again.
    int refused = 0;
    for (int n = 0; n < count;) {
        Documents::VatDocument doc = ShopReceipts(session);
        const SaveOutcome outcome =
            Receipts::SaveDailyReceipts(session, doc, Receipts::SaveUse::NewReceipts);
        if (outcome.refused()) {
            if (outcome.refusal.focus.as<Documents::DocumentField>() != Documents::DocumentField::DocumentNumber || ++refused > 100)
                return 2;
            continue;
        }
        ++n;
        std::printf("%s\n", qPrintable(doc.header.documentNumber));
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
    if (arguments.size() != 6 || arguments.at(1) != QLatin1String("post")) {
        std::fprintf(stderr, "usage: receipts_child post FOLDER COMPANY YEAR COUNT\n");
        return 64;
    }
    Session session;
    if (!OpenChildYear(session, arguments))
        return 3;
    return post(session, arguments.at(5).toInt());
}
