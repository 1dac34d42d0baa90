/*
 * Builds, once on first use, the field tables that link the descriptions memory and entry-defaults
 * memory records to their stored layouts.
 */
#include "core/records/memoryrecords.h"

const RecordFields<DescriptionRecord> &DescriptionRecord::fields()
{
    using R = DescriptionRecord;
    // Member order is layout order, so text is field 1.
    static const RecordFields<R> f(QStringLiteral("X50$,#"), {&R::text, &R::reserved2});
    return f;
}

const RecordFields<EntryDefaultsRecord> &EntryDefaultsRecord::fields()
{
    using R = EntryDefaultsRecord;
    static const RecordFields<R> f(QStringLiteral("$,$,$,$,#,#"),
                                   {&R::accountCode, &R::vatCode, &R::partyCode, &R::reserved4,
                                    &R::reserved5, &R::reserved6});
    return f;
}
