#pragma once

#include "core/records/companyrecords.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

class Session;

// Looking companies up in the registry "dataz" and finding their working years.

// The company registered under `name` exactly, with its code; nullopt when
// none is. The status of the read is stored and, when position is not 0,
// reported at `position`.
std::optional<std::pair<QString, CompanyRecord>> FindCompanyByName(Session &session,
                                                                   const QString &name,
                                                                   qint16 position);

// Reads the company in use into session.company (the read reported at 446);
// false when it could not be read.
bool ReadCompanyInUse(Session &session);

// The names of every company of the registry, in the order of its name index;
// companies whose slot is free (empty name) are left out.
QStringList ListRegisteredCompanies(Session &session);

// The working years of a company from 1990 to 2030: those whose year control
// file "ct" opens.
QStringList ProbeWorkingYears(const QString &programFolder, const QString &companyCode);
