// Built with warnings as errors and never run: the tables of the program list
// these records leaving their trailing members out, and such a table must
// build without a word from the compiler.
#include "core/catalogue.h"
#include "documents/documentposting.h"

namespace {

[[maybe_unused]] const DataFileInfo FileWithoutCaselessKeys{
    "xx", FileScope::CompanyYear, "Record", 1, 8, "$", {0}};

[[maybe_unused]] const Documents::VatDocumentKind KindWithoutPartyText{
    EntryKind::PurchaseInvoiceEntry,
    Documents::PartySide::Credit,
    Documents::VatRegister::Purchases,
    {},
    {},
    {},
    {},
    {},
    false,
};

} // namespace
