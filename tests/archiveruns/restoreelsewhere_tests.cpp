#include "archives/archivefixture.h"
#include "archiveruns/otherworkstation.h"

#include "accounts/accountentryopener.h"
#include "accounts/searchpopup.h"
#include "archives/BACK1.h"
#include "archives/BACK2.h"
#include "archives/backup.h"
#include "core/companyregistry.h"
#include "core/datafiles.h"
#include "core/parameters.h"
#include "core/records/duerecords.h"
#include "core/records/exactlookup.h"
#include "core/records/journalrecords.h"
#include "core/registration.h"
#include "core/settingsapplied.h"
#include "documents/vatdocument.h"
#include "documents/windowopener.h"
#include "journal/journalscan.h"
#include "journal/revisiondispatch.h"
#include "journal/revisionregistry.h"
#include "platform/isam/folderlock.h"
#include "platform/isam/folderswap.h"
#include "platform/print/ANTEP.h"
#include "platform/print/printengine.h"
#include "purchases/MCFA.h"
#include "shell/MDIForm1.h"
#include "shell/startup.h"
#include "shell/windowregistry.h"
#include "support/replacedfiles.h"
#include "tables/vistiva.h"
#include "vatregisters/registerprint.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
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

    void setRate(const QString &code, double rate) { setRate(session().vatCodeFile, code, rate); }

    static void setRate(Isam::File &vatCodes, const QString &code, double rate)
    {
        VatCodeRecord record;
        QString slot;
        ASSERT_EQ(ReadExactByIndex(vatCodes, VatCodeIndex, &VatCodeRecord::code, code, record,
                                   &slot),
                  Isam::StatusOk);
        record.rate = rate;
        ASSERT_EQ(WriteRecord(vatCodes, slot, record, Isam::PutMode::Update), Isam::StatusOk);
    }

    // One registration of one generic-entry line, as the revision list shows it.
    QString registeredRow()
    {
        Registration registration(session());
        EXPECT_TRUE(registration.isStarted());
        JournalLineRecord line = JournalLineRecord::fields().blank();
        line.registrationDate = session().workingYear + QStringLiteral("0315");
        line.accountCode = QStringLiteral("00060");
        line.entryKind = QString(EntryKind::GenericEntry);
        line.debit = 10;
        registration.addJournalLine(line, {224, 225, 227},
                                    Registration::RunningTotals::Untouched);
        EXPECT_TRUE(registration.commit(2001));
        line.registrationNumber = QString::number(registration.number());
        return Journal::RevisionListRow(line, QString());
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
    const QString revised = registeredRow();
    const QString archive = backUp();
    const QString otherTerms = QStringLiteral("Rimessa diretta a 45 giorni");
    // What the revision window of a generic entry reads as it opens.
    double rateAtRevision = 0;
    RevisionRegistry::registerOpener(QString(EntryKind::GenericEntry),
                                     [&](Session &, const QString &, QWidget *) {
                                         rateAtRevision = rateOf(QStringLiteral("22"));
                                     });
    const auto realRevision = qScopeGuard([] { Journal::RegisterGenericEntryRevision(); });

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
        {"a search pop-up",
         [&] {
             double rate = 0;
             dialogs().scriptModal([&](QDialog &) {
                 rate = rateOf(QStringLiteral("22"));
                 return 0;
             });
             SearchPopup(session(), SearchPopupKind::AllEntries, QString());
             return rate;
         }},
        {"a revision opening",
         [&] {
             rateAtRevision = 0;
             EXPECT_EQ(Journal::OpenRevisionForm(session(), revised, nullptr),
                       Journal::RevisionOutcome::RevisionShown);
             return rateAtRevision;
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

// A file that no kept handle holds, replaced on disk (a restore elsewhere, or
// one killed and then finished): the idle connection kept for its next
// opening goes with the next piece of work, though every kept file is current.
TEST_F(RestoreElsewhereTest, AnIdleConnectionOnAReplacedFileGoesWithTheNextPieceOfWork)
{
    const QString records = Isam::diskFileName(yearFile("ia"), QStringLiteral(".ISD"));
    {
        Isam::File purchaseVat;
        ASSERT_EQ(OpenPurchaseVatFile(session(), purchaseVat), Isam::StatusOk);
        ClosePurchaseVatFile(session(), purchaseVat);
    }
    const QString copy = records + QStringLiteral(".copia");
    ASSERT_TRUE(QFile::copy(records, copy));
    ASSERT_EQ(::rename(QFile::encodeName(copy).constData(), QFile::encodeName(records).constData()),
              0);
    ASSERT_FALSE(ReplacedFilesHeldOpen(folder.path()).isEmpty());

    FollowKeptFiles(session());
    EXPECT_EQ(ReplacedFilesHeldOpen(folder.path()), QStringList());
    EXPECT_TRUE(appliedCompanies.isEmpty());
}

// A restore that died halfway left its swap where it can be neither finished
// nor undone (a link stands where the old VAT codes must go back): the kept
// files never follow onto that half-done set. Once it can be undone, the
// next piece of work undoes it and goes on with the old files.
TEST_F(RestoreElsewhereTest, AHalfDoneSwapIsNeverFollowed)
{
    const QDir dir(folder.path());
    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    // The half-done set's VAT codes: code 22 at 5%.
    for (const char *suffix : {".ISM", ".ISD", ".ISF"})
        ASSERT_TRUE(QFile::copy(dir.filePath(QStringLiteral("civa") + suffix),
                                QDir(other.path()).filePath(QStringLiteral("civa") + suffix)));
    {
        Isam::File otherCodes;
        ASSERT_EQ(otherCodes.open(QDir(other.path()).filePath(QStringLiteral("civa"))),
                  Isam::StatusOk);
        setRate(otherCodes, QStringLiteral("22"), 5);
    }
    {
        Isam::FolderSwap swap(folder.path());
        ASSERT_TRUE(swap.isValid());
        ASSERT_TRUE(QFile::copy(QDir(other.path()).filePath(QStringLiteral("civa.ISD")),
                                swap.newFilePath(QStringLiteral("civa.ISD"))));
        // Stopped where a kill stops it: the new file in, the record not yet
        // saying so; its owner gone with this object.
        struct Killed {};
        Isam::SetSwapStepHook([](int step) {
            if (step == 2)
                throw Killed();
            return true;
        });
        EXPECT_THROW(swap.swapIn({QStringLiteral("civa.ISD")}), Killed);
        Isam::SetSwapStepHook({});
    }
    const QString records = dir.filePath(QStringLiteral("civa.ISD"));
    const QString outside = QDir(other.path()).filePath(QStringLiteral("halfway.ISD"));
    ASSERT_TRUE(QFile::rename(records, outside));
    ASSERT_TRUE(QFile::link(outside, records));
    ASSERT_FALSE(session().vatCodeFile.isCurrent());

    FollowKeptFiles(session());
    EXPECT_DOUBLE_EQ(rateOf(QStringLiteral("22")), 22) << "the half-done set was followed";
    EXPECT_FALSE(session().vatCodeFile.isCurrent());
    EXPECT_TRUE(Isam::SwapRecordStands(folder.path()));
    EXPECT_TRUE(appliedCompanies.isEmpty());

    ASSERT_TRUE(QFile::remove(records));
    FollowKeptFiles(session());
    EXPECT_FALSE(Isam::SwapRecordStands(folder.path()));
    EXPECT_TRUE(session().vatCodeFile.isCurrent());
    EXPECT_DOUBLE_EQ(rateOf(QStringLiteral("22")), 22);
    EXPECT_TRUE(dialogs().boxes().isEmpty());
}

// After a restore made here through its window with the company registry
// ticked, as after one made on another workstation, the restored company is
// the one shown: in the status bar, in a print's heading, and in the backup
// window, which proposes it with the year in use and backs it up.
TEST_F(RestoreElsewhereTest, AfterARestoreHereOrElsewhereTheRestoredCompanyIsShown)
{
    Shell::WindowRegistry windows;
    Shell::RegisterProgramWindows(windows);
    Shell::MDIForm1 window(session(), std::move(windows));
    Shell::ConnectShellCommands(window, session(), [] {});
    const auto hooksGone = qScopeGuard([] {
        DocumentWindows::setOpener({});
        AccountEntryOpener::setOpener({});
        Print::setFormDecorator({});
    });
    const QString restoredName = session().company.name;
    const QString archive = backUp();
    const QString otherName = QStringLiteral("Ditta prima del ripristino");

    const struct {
        const char *where;
        std::function<void()> restore;
        bool shownAtOnce;   // before any other piece of work begins
    } restores[] = {
        {"here, through the restore window",
         [&] {
             dialogs().scriptModal([&](QDialog &dialog) {
                 auto &restoring = dynamic_cast<Archives::BACK2 &>(dialog);
                 restoring.Text1->setText(archive);
                 EXPECT_TRUE(restoring.Check1->isChecked()) << "the registry ticked";
                 restoring.Command2->click();
                 return int(QDialog::Accepted);
             });
             window.menuAction(QStringLiteral("v17"))->trigger();
             ASSERT_EQ(dialogs().boxes().size(), 1);
             EXPECT_EQ(dialogs().boxes().first().text, "Ripristino effettuato");
         },
         true},
        {"elsewhere",
         [&] {
             OtherWorkstation restorer(session(), {"restore", archive, "-1"});
             EXPECT_EQ(restorer.readLine(), "Ripristino effettuato");
         },
         false},
    };
    for (const auto &restore : restores) {
        SCOPED_TRACE(restore.where);
        renameCompany(otherName);
        ASSERT_TRUE(ReadCompanyInUse(session()));
        SettingsApplied::notify(session());
        ASSERT_EQ(window.Label4->text(), otherName);
        dialogs().clear();

        restore.restore();
        EXPECT_EQ(window.Label4->text(), restore.shownAtOnce ? restoredName : otherName);

        // A print's heading: the VAT register's.
        VatRegisters::RegisterPrintOptions options;
        options.headingText = QStringLiteral("REGISTRO IVA ACQUISTI");
        options.preview = true;
        VatRegisters::PrintVatRegister(session(), VatRegisters::RegisterKind::Purchase, options);
        const QList<QStringList> pages = Print::engine().document().pages();
        ASSERT_FALSE(pages.isEmpty());
        EXPECT_TRUE(pages.first().contains(restoredName)) << pages.first().join(u'|').toStdString();
        EXPECT_FALSE(pages.first().contains(otherName));
        EXPECT_EQ(window.Label4->text(), restoredName);

        QStringList proposed;
        QTemporaryDir saved;
        dialogs().clear();
        dialogs().scriptModal([&](QDialog &dialog) {
            auto &backup = dynamic_cast<Archives::BACK1 &>(dialog);
            proposed = {backup.Combo1->currentText(), backup.Combo2->currentText()};
            backup.setChosenFolder(saved.path());
            backup.command1->click();
            return int(QDialog::Accepted);
        });
        window.menuAction(QStringLiteral("v16"))->trigger();
        EXPECT_EQ(proposed, (QStringList{restoredName, session().workingYear}));
        ASSERT_EQ(dialogs().boxes().size(), 1);
        EXPECT_EQ(dialogs().boxes().first().text, "Operazione effettuata");
        EXPECT_EQ(QDir(saved.path()).entryList({QStringLiteral("*.zip")}).size(), 1);
        if (HasFatalFailure())
            return;
    }
}

} // namespace
