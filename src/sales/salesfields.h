#pragma once

#include "documents/documentform.h"
#include "sales/salesdocument.h"

class QLineEdit;
class QPushButton;
class QWidget;
class Session;

namespace Documents {
class DocumentForm;
} // namespace Documents

// The header fields of the four sales windows, as one implementation: the
// sales invoice and the customer credit note, each for entry and for
// revision. They differ only in small ways (what an untyped date means, the
// default the number field puts into the document date, the remembered
// defaults on leaving the customer, the credited invoice's fields).
namespace Sales {

// The document form of a sales window: register shown and named, 5-digit
// numbers, the customer search, the credited invoice on credit notes.
Documents::FormOptions SalesFormOptions(SalesKind kind);

class SalesFields {
public:
    // Connects the handlers to the fields of `form`.
    SalesFields(Session &session, SalesKind kind, bool revision, Documents::DocumentForm *form);

private:
    void Text1_LostFocus();
    void register_LostFocus();
    void text2_LostFocus();
    void text3_GotFocus();
    void text3_LostFocus();
    void text5_GotFocus();
    void text5_LostFocus();
    void Text8_GotFocus();   // the credited invoice's date
    void Text8_LostFocus();

    // The text a date field shows when nothing was typed into it.
    QString untypedDate() const;

    Session &m_session;
    SalesKind m_kind;
    bool m_revision;
    Documents::DocumentForm *m_form;
};

} // namespace Sales
