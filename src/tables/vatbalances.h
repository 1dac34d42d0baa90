#pragma once

#include <QDate>

class Session;

// The VAT balances of the company and working year: the single record of "si",
// opened and closed around each use.
namespace Tables {

// Stores the VAT credit carried from the previous year; the period balances
// stay as read. Nothing is written when the record cannot be read, so a failed
// read never overwrites the balances with zeros. True when stored.
bool StorePreviousYearCredit(Session &session, double amount);

enum class SettlementKind { Monthly, Quarterly };

// Overwrites the carried balance of month 1..12 or quarter 1..4; the other
// twelve values stay as read. Nothing is written when the record cannot be
// read. True when stored.
bool StorePeriodBalance(Session &session, SettlementKind kind, int period, double amount);

// The quarter 1..4 of a month 1..12.
int QuarterOfMonth(int month);

} // namespace Tables
