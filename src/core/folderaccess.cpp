#include "core/folderaccess.h"

using Result = Isam::FolderLock::Result;

CheckResult FolderRefusal(const QString &folder, Result result, const QString &outcome)
{
    const QString title = QStringLiteral("ATTENZIONE");
    switch (result) {
    case Result::Held:
        return std::nullopt;
    case Result::RestoreRunning:
        return RestoreElsewhereRefusal(outcome, Isam::FolderLock::holderOf(folder));
    case Result::FolderHeld:
    case Result::WorkRunning:
        return Refusal{QStringLiteral("La cartella degli archivi è riservata da un'altra "
                                      "postazione: ")
                           + outcome + QStringLiteral(".\rRiprovare più tardi."),
                       title, {}};
    case Result::Unusable:
        return Refusal{QStringLiteral("Il file di blocco della cartella degli archivi (\"%1\") non "
                                      "è utilizzabile: ")
                               .arg(Isam::FolderLock::fileName())
                           + outcome
                           + QStringLiteral(".\rDeve essere un file ordinario a sé stante, non un "
                                            "collegamento ad altri file, che possa leggere e "
                                            "scrivere chi scrive nella cartella: rimuoverlo o "
                                            "correggerne i permessi, poi riprovare."),
                       title, {}};
    case Result::Interrupted:
        return Refusal{QStringLiteral("Un ripristino degli archivi è stato interrotto e non è stato "
                                      "possibile completarlo né annullarlo: ")
                           + outcome
                           + QStringLiteral(".\rVerificare che la cartella degli archivi e i suoi "
                                            "file siano scrivibili, poi riavviare il programma: "
                                            "il ripristino interrotto sarà completato o "
                                            "annullato."),
                       title, {}};
    }
    return std::nullopt;
}

CheckResult HoldFolderForWork(Isam::FolderLock &lock, const QString &folder,
                              const QString &outcome)
{
    return FolderRefusal(folder, lock.take(folder, Isam::FolderLock::Mode::Work), outcome);
}

std::optional<Result> FolderResultOf(Isam::Status status)
{
    switch (status) {
    case Isam::StatusRestoreRunning: return Result::RestoreRunning;
    case Isam::StatusFolderHeld: return Result::FolderHeld;
    case Isam::StatusFolderUnusable: return Result::Unusable;
    case Isam::StatusRestoreInterrupted: return Result::Interrupted;
    default: return std::nullopt;
    }
}

Refusal RestoreElsewhereRefusal(const QString &outcome, const QString &holder)
{
    const QString who = holder.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(holder);
    return Refusal{QStringLiteral("È in corso un ripristino degli archivi da un'altra postazione")
                       + who + QStringLiteral(": ") + outcome
                       + QStringLiteral(".\rRiprovare al termine del ripristino."),
                   QStringLiteral("ATTENZIONE"), {}};
}
