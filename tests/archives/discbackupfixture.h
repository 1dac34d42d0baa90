#pragma once

#include "archivefixture.h"

// The backup window's disc writers are the test's: `drives` lists them, and
// `last` is the one the window made last.
class DiscBackupTest : public ArchiveTest {
protected:
    void SetUp() override
    {
        ArchiveTest::SetUp();
        previous = Disc::setWriterFactory([this] {
            auto writer = std::make_unique<FakeWriter>();
            writer->drives = drives;
            writer->speed = 48;
            last = writer.get();
            return std::unique_ptr<Disc::Writer>(std::move(writer));
        });
    }
    void TearDown() override
    {
        Disc::setWriterFactory(previous);
        ArchiveTest::TearDown();
    }

    QStringList drives;
    FakeWriter *last = nullptr;
    Disc::WriterFactory previous;
};
