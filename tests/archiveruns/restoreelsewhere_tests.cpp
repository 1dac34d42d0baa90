#include "archives/archivefixture.h"
#include "archiveruns/otherworkstation.h"

#include "archives/backup.h"
#include "core/companyregistry.h"
#include "core/datafiles.h"
#include "core/parameters.h"
#include "core/records/duerecords.h"
#include "core/records/exactlookup.h"
#include "core/settingsapplied.h"
#include "documents/vatdocument.h"
#include "platform/isam/folderlock.h"
#include "purchases/MCFA.h"
#include "shell/windowregistry.h"
#include "support/replacedfiles.h"
#include "tables/vistiva.h"

#include <QComboBox>
#include <QLabel>
#include <QTemporaryDir>

#include <functional>
#include <memory>

using namespace Archives;

namespace {

constexpr int VatCodeIndex = 1;

// A workstation that has the program running on the company-year, the files
// the program keeps open among them, while another restores an archive over
// them: an archive made before this workstation changed the VAT rate of one
// code, the payment terms, the parameters and the company's name.
class RestoreElsewhereTest : public ArchiveTest {
protected:
    void SetUp() override
    {
        ArchiveTest::SetUp();
        ASSERT_TRUE(ReadParameters(session()));
        ASSERT_TRUE(archives.isValid());
        SettingsApplied::setHandler([this](Session &applied) {
            appliedCompanies.append(applied.company.name);
        });
    }

    void TearDown() override
    {
        SettingsApplied::setHandler(nullptr);
        ArchiveTest::TearDown();
    }

    QString backUp()
    {
        const QString path = archives.filePath(QStringLiteral("Backup AB.zip"));
        BackupChoice choice;
        choice.companyCode = QStringLiteral("AB");
        choice.year = session().workingYear;
        EXPECT_EQ(RunBackup(session(), choice, path, false, Archive::Events()), Archive::Ok);
        return path;
    }

    double rateOf(const QString &code)
    {
        VatCodeRecord record;
        EXPECT_EQ(ReadExactByIndex(session().vatCodeFile, VatCodeIndex, &VatCodeRecord::code, code,
                                   record),
                  Isam::StatusOk);
        return record.rate;
    }

    void setRate(const QString &code, double rate)
    {
        VatCodeRecord record;
        QString slot;
        ASSERT_EQ(ReadExactByIndex(session().vatCodeFile, VatCodeIndex, &VatCodeRecord::code, code,
                                   record, &slot),
                  Isam::StatusOk);
        record.rate = rate;
        ASSERT_EQ(WriteRecord(session().vatCodeFile, slot, record, Isam::PutMode::Update),
                  Isam::StatusOk);
    }

    void renameFirstPaymentTerms(const QString &description)
    {
        Isam::File terms;
        ASSERT_EQ(OpenPaymentTermsFile(session(), terms), Isam::StatusOk);
        PaymentTermsRecord record;
        ASSERT_EQ(ReadRecord(terms, Isam::PrimaryKey, Isam::GetOperation::Equal,
                             PaymentTermsCode(1), record),
                  Isam::StatusOk);
        if (originalTerms.isEmpty())
            originalTerms = record.description;
        record.description = description;
        ASSERT_EQ(WriteRecord(terms, PaymentTermsCode(1), record, Isam::PutMode::Update),
                  Isam::StatusOk);
    }

    void setParameters(const ParametersRecord &parameters)
    {
        Isam::File file;
        ASSERT_EQ(OpenParametersFile(session(), file), Isam::StatusOk);
        ASSERT_EQ(WriteRecord(file, QString(ParametersKey), parameters, Isam::PutMode::Write),
                  Isam::StatusOk);
    }

    void renameCompany(const QString &name)
    {
        CompanyRecord company = session().company;
        company.name = name;
        ASSERT_EQ(WriteRecord(session().companyFile, session().companyCode, company,
                              Isam::PutMode::Update),
                  Isam::StatusOk);
    }

    // The VAT of 100,00 at `code`, as a document's row computes it.
    double rowVat(const QString &code)
    {
        return Documents::ComputeRowVat(session(), code, 100).vat;
    }

    // What the VAT table window shows as the rate of `code`.
    QString rateShown(const Shell::WindowRegistry &registry, const QString &code)
    {
        std::unique_ptr<QWidget> window(registry.create(QStringLiteral("vistiva"), session(), nullptr));
        const QList<QLabel *> codes = window->findChildren<QLabel *>(QStringLiteral("Label1"));
        for (QLabel *label : codes) {
            if (label->text() == code) {
                const int row = label->property("index").toInt();
                for (QLabel *rate : window->findChildren<QLabel *>(QStringLiteral("Label2")))
                    if (rate->property("index").toInt() == row)
                        return rate->text().trimmed();
            }
        }
        return QString();
    }

    // The payment terms a new purchase invoice offers.
    QStringList termsOffered(const Shell::WindowRegistry &registry)
    {
        std::unique_ptr<QWidget> window(registry.create(QStringLiteral("MCFA"), session(), nullptr));
        auto *combo = window->findChild<QComboBox *>(QStringLiteral("Combo1"));
        QStringList offered;
        for (int i = 0; combo && i < combo->count(); ++i)
            offered.append(combo->itemText(i));
        return offered;
    }

    QTemporaryDir archives;
    QString originalTerms;
    QStringList appliedCompanies;
};

// The other workstation's restore brings back another rate for code 22, other
// payment terms, other parameters and another company name while this one
// keeps the VAT table, the company registry and the chart open. Whichever
// piece of work comes first after it - a document's computation, a window
// opening, a print - uses the restored ones; the copies of the parameters and
// of the company are read again and shown once, and no replaced file stays
// open.
TEST_F(RestoreElsewhereTest, TheNextPieceOfWorkUsesWhatARestoreElsewhereBrought)
{
    Shell::WindowRegistry registry;
    registry.add(QStringLiteral("vistiva"), Shell::windowFactory<Tables::vistiva>());
    registry.add(QStringLiteral("MCFA"), Shell::windowFactory<Purchases::MCFA>());
    const QString restoredName = session().company.name;
    const ParametersRecord restored = session().parameters;
    const QString archive = backUp();
    const QString otherTerms = QStringLiteral("Rimessa diretta a 45 giorni");

    const struct {
        const char *piece;
        std::function<double()> rate;  // the rate of code 22 the work uses
    } pieces[] = {
        {"a document's computation", [&] { return rowVat(QStringLiteral("22")); }},
        {"a window opening",
         [&] { return rateShown(registry, QStringLiteral("22")).toDouble(); }},
        {"a print",
         [&] {
             const Print::Settings settings = StartPrint(session(), QStringLiteral("Prova"));
             EXPECT_EQ(settings.linesPerPage, session().print.linesPerPage);
             return rateOf(QStringLiteral("22"));
         }},
    };
    for (const auto &piece : pieces) {
        SCOPED_TRACE(piece.piece);
        setRate(QStringLiteral("22"), 20);
        renameFirstPaymentTerms(otherTerms);
        ParametersRecord other = restored;
        other.minimumVatPayable = restored.minimumVatPayable + 100;
        other.printRowsPerPage = 48;
        setParameters(other);
        ASSERT_TRUE(ReadParameters(session()));
        ApplyParametersAtStartup(session());
        renameCompany(QStringLiteral("Ditta prima del ripristino"));
        ASSERT_TRUE(ReadCompanyInUse(session()));
        // This workstation at work on what it has now.
        ASSERT_DOUBLE_EQ(piece.rate(), 20);
        ASSERT_TRUE(termsOffered(registry).contains(otherTerms));
        appliedCompanies.clear();

        OtherWorkstation restorer(session(), {"restore", archive, "-1"});
        ASSERT_EQ(restorer.readLine(), "Ripristino effettuato");
        ASSERT_FALSE(ReplacedFilesHeldOpen(folder.path()).isEmpty())
            << "the restore replaced files this workstation holds";

        EXPECT_DOUBLE_EQ(piece.rate(), 22);
        EXPECT_DOUBLE_EQ(session().parameters.minimumVatPayable, restored.minimumVatPayable);
        EXPECT_EQ(session().print.linesPerPage,
                  PrintSettingsFromParameters(restored).linesPerPage);
        EXPECT_EQ(session().company.name, restoredName);
        EXPECT_EQ(appliedCompanies, QStringList{restoredName}) << "shown once, as restored";
        EXPECT_EQ(ReplacedFilesHeldOpen(folder.path()), QStringList());
        const QStringList offered = termsOffered(registry);
        EXPECT_TRUE(offered.contains(originalTerms)) << offered.join(u',').toStdString();
        EXPECT_FALSE(offered.contains(otherTerms));
        if (HasFatalFailure())
            return;
    }
}

// Nothing replaced, nothing read again: the copies stay as they are and
// nothing is applied, however often the work begins.
TEST_F(RestoreElsewhereTest, WithNothingReplacedTheCopiesStayAsTheyAre)
{
    session().parameters.minimumVatPayable = 1234.5;
    for (int i = 0; i < 3; ++i)
        FollowKeptFiles(session());
    EXPECT_DOUBLE_EQ(session().parameters.minimumVatPayable, 1234.5);
    EXPECT_TRUE(appliedCompanies.isEmpty());
}

} // namespace
