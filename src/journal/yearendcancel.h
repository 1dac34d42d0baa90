#pragma once

#include <QString>

class Session;

// The registrations that have no revision window are cancelled whole after a
// question: the closing of the economic ("ce") and of the patrimonial ("cp")
// accounts, the opening entries ("ap") and the collection of an invoice with
// deferred VAT ("if" of the deferred-VAT origin). Their lines leave the
// running totals and the journal, and the mark that the step was done is
// removed, so that the step can be run again. Nothing is posted anew.
namespace Journal {

// The question of the kind, then the cancellation of the registration
// `registrationNumber` of kind "ce", "cp" or "ap". Returns false when the
// user declined, the kind is none of the three or the cancellation failed
// (told; nothing changed).
bool CancelYearEndRegistrations(Session &session, const QString &kind,
                                const QString &registrationNumber);

// The question, then the cancellation of the deferred-VAT collection
// `registrationNumber`: its lines leave the totals and the journal, and the
// first matching deferred-VAT record of the company gets an empty collection
// date again. Customer due dates are not touched. False when declined or
// failed (told).
bool CancelDeferredVatCollection(Session &session, const QString &registrationNumber);

} // namespace Journal
