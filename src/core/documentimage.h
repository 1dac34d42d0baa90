#pragma once

class Session;

// The side of the document just registered, for the offer of its image.
enum class DocumentImageKind { Purchase = 1, Sales = 2 };

// Called after a purchase or sales invoice or credit note is registered: true
// when the document's image is to be registered, as the setting
// ParametersRecord::documentImageMode says: 1 purchases, 2 sales, 3 both,
// without asking; 11, 12 and 13 the same after the question "Registrare
// l'immagine del documento?", which only Yes answers. Any other mode offers nothing.
// The program has no document-image window: the caller only learns the decision.
bool OfferDocumentImage(const Session &session, DocumentImageKind kind);
